// The whole course against its baselines: the parent's command line, and the children it starts.
//
// Figures of the whole course, each next to a baseline measured in the same
// run: start-up to the cover video's first frame, a phrase row's click to its
// video's first frame, a vocabulary arrow step, a click sound, peak memory
// after a walk through every part, and CPU while idling after a video.
//
//     bench_course [--course DIR] [--runs N] [--log FILE] [--only start|clicks|walk]
//
// The parent only starts processes and prints. Every course figure comes
// from a child of this same program that does what main.cpp does in the
// course folder, so no measurement inherits another's memory, caches or mpv
// players; the bare Qt window is bench_bare_window, a program of its own
// (bare_window.cpp), and mpv is the command-line player, timed by its JSON
// IPC events (mpv_player.cpp). Start-up is timed from the parent's clock just
// before it spawns the child (CLOCK_MONOTONIC, shared by both), so exec and
// dynamic linking count. A frame is "on screen" once the video window's paint
// of it is over and the window's backing store has been flushed (the next
// turn of the event loop); mpv's is its "playback-restart" event, sent once
// its first frame has been shown.
//
// The click sound is timed to mpv's playback-restart event of the sound
// player's own core, read through a second client on that core, which the
// sound call hands over as it starts the core (platform::setSoundCoreHook).
//
// harness.cpp holds the processes, statistics and report lines,
// course_driver.cpp the course driven as a learner would, figures.cpp what
// each figure measures and how it is reported.
#include "bench/figures.h"
#include "bench/harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        // Qt sees only the program's name, as the course does.
        return bench::runChild(argv[2], 1, argv);
    }

    bench::Bench b;
    b.self = std::filesystem::read_symlink("/proc/self/exe").string();
    b.bareWindow = (std::filesystem::path(b.self).parent_path() / "bench_bare_window").string();
    std::string course = ".";
    std::string log = "/dev/null";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--course" && i + 1 < argc)
            course = argv[++i];
        else if (a == "--runs" && i + 1 < argc)
            b.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--log" && i + 1 < argc)
            log = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            b.only = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_course [--course DIR] [--runs N] [--log FILE] [--only start|clicks|walk]\n");
            return 2;
        }
    }
    b.logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (b.logFd < 0 || chdir(course.c_str()) != 0 || !std::filesystem::exists("portada.mpg")) {
        std::fprintf(stderr, "bench_course: no course in %s (portada.mpg), or cannot write %s\n", course.c_str(),
                     log.c_str());
        return 2;
    }
    b.course = std::filesystem::current_path().string();
    return bench::runParent(b);
}
