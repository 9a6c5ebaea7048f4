// The course benchmark's figures: what each child measures, and the parent's report of them beside their baselines.
#include "bench/figures.h"

#include "bench/course_driver.h"
#include "bench/mpv_player.h"
#include "platform/controls.h"
#include "platform/sound.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

#include <mpv/client.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>
#include <utility>

namespace bench {
namespace {

const char* verdict(bool met) { return met ? "met" : "not met"; }

// ---- the children ----------------------------------------------------------------

int childStart(int argc, char** argv)
{
    // Each stage is measured from the same t0, so the figures add up and are not separate slices:
    // with main() at 30 ms and QApplication taking 20 ms, to_app reads 50.
    const std::int64_t t0 = spawnedAt();
    const std::int64_t mainNs = nowNs();
    QApplication app(argc, argv);
    const std::int64_t appNs = nowNs();
    // The constructor returns only once the cover's first frame has been painted, or fails, so the
    // times read below are all set.
    Course course;
    report("platform", QGuiApplication::platformName().toStdString());
    report("to_main", ms(mainNs - t0));
    report("to_app", ms(appNs - t0));
    report("to_loaded", ms(course.loadedNs - t0));
    report("to_shown", ms(course.shownNs - t0));
    report("to_frame", ms(course.frames().frameNs - t0));
    report("to_painted", ms(course.frames().paintedNs - t0));
    // Read right after the first paint, so this peak covers start-up and nothing later.
    report("vmhwm_kb", double(statusKb("VmHWM")));
    return 0;
}

// libmpv on its own, the way the sound call uses it: a file loaded into a
// player kept open, to its playback start.
struct RawSound {
    platform::MpvHandle mpv;

    // Options have to be set before mpv_initialize. idle keeps the core running with no file
    // loaded, and keep-open holds a file at its end instead of unloading it, so one core serves
    // every play() call.
    bool start()
    {
        mpv.reset(mpv_create());
        if (!mpv)
            return false;
        for (const auto& [name, value] : {std::pair{"config", "no"}, {"terminal", "no"}, {"vid", "no"},
                                          {"idle", "yes"}, {"keep-open", "yes"}, {"audio-fallback-to-null", "yes"},
                                          {"load-scripts", "no"}, {"ytdl", "no"}})
            mpv_set_option_string(mpv.get(), name, value);
        return mpv_initialize(mpv.get()) >= 0;
    }
    // Loads the file and waits for its playback start; its time, or 0.
    std::int64_t play(const std::string& path)
    {
        int no = 0;
        // With keep-open, mpv pauses when a file reaches its end. Without clearing pause here, the
        // next file would load paused.
        mpv_set_property_async(mpv.get(), 0, "pause", MPV_FORMAT_FLAG, &no);
        const char* args[] = {"loadfile", path.c_str(), "replace", nullptr};
        mpv_command_async(mpv.get(), 0, args);
        const std::int64_t deadline = nowNs() + 3'000'000'000;
        while (nowNs() < deadline) {
            // Each wait lasts at most half a second so that the deadline is looked at again. A
            // wait begun at 2.9 s may run to 3.4 s before play() gives up and returns 0.
            const mpv_event* e = mpv_wait_event(mpv.get(), 0.5);
            if (e->event_id == MPV_EVENT_PLAYBACK_RESTART)
                return nowNs();
        }
        return 0;
    }
};

void measureSound(SoundWatch& sounds)
{
    // Both the sound call and libmpv alone are repeated this many times, so their medians rest on
    // equally many samples.
    constexpr int kWarm = 15;
    // The first call also starts the sound player: watch the core it starts.
    sounds.watchNextPlayer();
    // Stamped before the call, so both cold figures start from the same moment: if the call
    // returns after 2 ms and playback starts at 40 ms, they read 2 and 40.
    std::int64_t t = nowNs();
    const std::int32_t started = sndPlaySoundA("son2.wav", SND_ASYNC);
    const std::int64_t callNs = nowNs() - t;
    if (!started || !sounds.attached())
        fail("the click sound did not start (son2.wav)");
    std::int64_t start = sounds.startAfter(t, 5000);
    if (!start)
        fail("the click sound reported no playback start");
    report("sound_cold_ms", ms(start - t));
    report("sound_cold_call_ms", ms(callNs));
    report("sound_output", sounds.audioOutput());
    for (int i = 0; i < kWarm; ++i) {
        // The event loop runs during the gap, so the course's timers and paints go on as they
        // would between a learner's clicks.
        idleFor(250);
        t = nowNs();
        sndPlaySoundA("son2.wav", SND_ASYNC);
        // The return is stamped before waiting for the start, because the call is asynchronous and
        // may come back before the sound is heard.
        const std::int64_t returned = nowNs();
        // Passing t makes the watch ignore the start of the sound before this one.
        start = sounds.startAfter(t, 3000);
        if (!start)
            fail("a click sound reported no playback start");
        report("sound_warm_ms", ms(start - t));
        report("sound_call_us", double(returned - t) / 1e3);
    }

    const std::string path = QFileInfo(QStringLiteral("son2.wav")).absoluteFilePath().toStdString();
    // A second player in the same process, started after the course's own, so its cold figure
    // covers creating a core and loading the file but not loading the libmpv library.
    RawSound raw;
    t = nowNs();
    if (!raw.start() || !(start = raw.play(path)))
        fail("libmpv alone did not play son2.wav");
    report("rawsound_cold_ms", ms(start - t));
    for (int i = 0; i < kWarm; ++i) {
        idleFor(250);
        t = nowNs();
        if (!(start = raw.play(path)))
            fail("libmpv alone did not play son2.wav again");
        report("rawsound_warm_ms", ms(start - t));
    }
}

void measurePhraseClicks(Course& course)
{
    // These clicks have to come in this order: click() fails on a control that isn't on show, so
    // each one must have brought up the part or list the next one is in.
    course.click(QStringLiteral("BComienzo"));
    course.click(QStringLiteral("BFrases"));
    course.click(QStringLiteral("Frases_0"));
    // Row 1 first, not counted: the cover's picture, kept on show, is drawn
    // again at the phrase size as the file starts, and would pass for its
    // first frame. From then on every picture on show is a phrase's.
    course.clickVideo(QStringLiteral("LabelFrases_0"));
    if (!course.waitEnded(30000))
        fail("a phrase video never ended");
    // Indexes count from 0, so 1 to 7 are rows 2 to 8, the ones named in the parent's heading;
    // index 0 was the uncounted click above.
    for (int row = 1; row <= 7; ++row) {
        const QString name = platform::elementName("LabelFrases", row);
        // control() returns a plain QWidget, but the clock connects to the clicked signal of the
        // concrete class, hence the cast. A new clock for each row starts at zero and needs no
        // arm(), and it disconnects itself at the end of the pass.
        HandlerClock handler(static_cast<platform::TransparentLabel*>(course.control(name)));
        course.frames().arm();
        const std::int64_t t = nowNs();
        course.click(name);
        if (!course.frames().wait(10000))
            fail("no frame after a click at " + name.toStdString());
        // The time is -1 when either the release or the clicked signal never reached the control.
        if (handler.handlerNs() < 0)
            fail("the click at " + name.toStdString() + " reached no handler");
        report("phrase_handler_ms", ms(handler.handlerNs()));
        // Both this and the painted time run from just before the click, so the painted figure
        // includes the frame's.
        report("phrase_frame_ms", ms(course.frames().frameNs - t));
        report("phrase_painted_ms", ms(course.frames().paintedNs - t));
        report("phrase_redraws", double(course.frames().redraws));
        // The parent gives these paths to mpv, so both sides open the same files in the same
        // order.
        report("phrase_file", course.playing());
        // As a learner watching it: the next click comes after its end.
        if (!course.waitEnded(30000))
            fail("a phrase video never ended");
        idleFor(100);
    }
}

void measureArrows(Course& course)
{
    course.click(QStringLiteral("BVocabulario"));
    course.click(QStringLiteral("Vocab_0"));
    // The first number is the lesson and the second the block, so lesson 2, block 3 is
    // dibujos/dibu2-3.gif.
    const QString pageFormat = QStringLiteral("dibujos/dibu%1-%2.gif");
    PaintWatch drawing(course.control(QStringLiteral("Dibujos")));
    // One clock for each arrow, kept for the whole walk and rearmed at every step, since a new one
    // each time would only repeat the connection.
    HandlerClock back(static_cast<platform::PictureControl*>(course.control(QStringLiteral("Flecha_0"))));
    HandlerClock forth(static_cast<platform::PictureControl*>(course.control(QStringLiteral("Flecha_1"))));
    std::vector<QString> pages;  // the drawing each step loads
    // The page is counted here and not read from the course. The count starts at 1-1, the page the
    // first lesson opens on.
    int lesson = 1, block = 1;
    // Forward to the last page, back to the first, twice: 284 steps.
    for (int pass = 0; pass < 4; ++pass) {
        const bool forward = pass % 2 == 0;
        const QString arrow = platform::elementName("Flecha", forward ? 1 : 0);
        HandlerClock& handler = forward ? forth : back;
        // 71 steps join 72 pages, four to a lesson: from 1-1, 68 steps reach 18-1 and three more
        // reach 18-4. The backward pass undoes them.
        for (int step = 0; step < 71; ++step) {
            drawing.arm();
            handler.arm();
            const std::int64_t t = nowNs();
            course.click(arrow);
            // The click has already returned here, but the drawing's paint is only stamped on a
            // later turn of the event loop, so the loop has to run before the time can be read.
            if (!runUntil([&] { return drawing.paintedNs != 0; }, 2000))
                fail("the drawing was not painted after an arrow step");
            if (handler.handlerNs() < 0)
                fail("an arrow click reached no handler");
            report("arrow_handler_us", double(handler.handlerNs()) / 1e3);
            report("arrow_painted_us", double(drawing.paintedNs - t) / 1e3);
            // The block carries into the lesson at both ends: forward from 1-4 it becomes 5 and
            // wraps to 2-1, and back from 2-1 it becomes 0 and wraps to 1-4.
            block += forward ? 1 : -1;
            if (block == 5)
                block = 1, ++lesson;
            if (block == 0)
                block = 4, --lesson;
            // Noted after the count has moved, so this is the page the step arrived at, not the
            // one it left. Pages repeat across the passes, and the load below is timed once for
            // each entry.
            pages.push_back(pageFormat.arg(lesson).arg(block));
        }
    }
    // Two equal passes each way must end where they began; a change to the pass or step numbers
    // that breaks this is caught here.
    if (lesson != 1 || block != 1)
        fail("the arrow walk did not come back to the first page");
    // The drawing's load alone, on the same pages.
    for (const QString& page : pages) {
        // The clock covers opening, decoding and the conversion to a pixmap. The check for a bad
        // file comes after it has stopped.
        const std::int64_t t = nowNs();
        QImageReader reader(page);
        const QPixmap pixmap = QPixmap::fromImage(reader.read());
        const std::int64_t loaded = nowNs();
        if (pixmap.isNull())
            fail("cannot read " + page.toStdString());
        report("drawing_load_us", double(loaded - t) / 1e3);
    }
}

// The sounds are measured first because the cold figure needs a sound player that hasn't started
// yet; a course click that played a sound before it would start the player unwatched.
int childLatency(int argc, char** argv)
{
    QApplication app(argc, argv);
    Course course;
    SoundWatch sounds;
    measureSound(sounds);
    measurePhraseClicks(course);
    measureArrows(course);
    // Ends the sound player, so the watching client hears the core's end.
    platform::setSoundBackend(nullptr);
    // The watch's thread must be joined before the watch is destroyed, since destroying a
    // std::thread that is still joinable ends the program. The join returns only after the core
    // has shut down, so the player has to be dropped first.
    sounds.join();
    return 0;
}

int childWalk(int argc, char** argv)
{
    QApplication app(argc, argv);
    Course course;
    // The cover starts by itself, without clickVideo(), so it is added by hand. With the five
    // videos clicked below, the list holds six.
    course.played.push_back(QFileInfo(QStringLiteral("portada.mpg")).absoluteFilePath().toStdString());
    course.click(QStringLiteral("BComienzo"));
    // Phrases: a lesson, a phrase, zoom and speed, the next lesson's phrase.
    course.click(QStringLiteral("BFrases"));
    course.click(QStringLiteral("Frases_0"));
    course.clickVideo(QStringLiteral("LabelFrases_0"));
    // Plain clicks, with no wait for a frame: they change the view or the speed, and add nothing
    // to the list of played videos.
    for (const char* name : {"BZoomActiva", "BVelocidadLenta", "BVelocidadNormal", "BZoomDesactiva", "Flecha_1"})
        course.click(QString::fromLatin1(name));
    course.clickVideo(QStringLiteral("LabelFrases_3"));
    // Vocabulary: a lesson, a word, the arrows across a lesson, another word.
    course.click(QStringLiteral("BVocabulario"));
    course.click(QStringLiteral("Vocab_0"));
    course.clickVideo(QStringLiteral("ImagenVocab_0"));
    // Four steps go past the lesson's four pages, by the count measureArrows keeps: from 1-1 to
    // 2-1.
    for (int i = 0; i < 4; ++i)
        course.click(QStringLiteral("Flecha_1"));
    course.clickVideo(QStringLiteral("ImagenVocab_6"));
    course.click(QStringLiteral("Flecha_0"));
    // The introduction, one of its videos, the help and credits cards.
    course.click(QStringLiteral("BIntroduccion"));
    course.clickVideo(QStringLiteral("BvideoIntroduccion_0"));
    // The cards are opened without waiting for the introduction video to end; that wait comes
    // after them, so the idle figures below start from a finished video.
    course.clickCard(QStringLiteral("BAyuda"));
    course.clickCard(QStringLiteral("BCreditos"));
    if (!course.waitEnded(120000))
        fail("the introduction video never ended");
    idleFor(200);
    // Both memory figures are read before the idle stretch, so they describe the walk alone.
    report("walk_vmhwm_kb", double(statusKb("VmHWM")));
    report("walk_vmrss_kb", double(statusKb("VmRSS")));
    for (const std::string& file : course.played)
        report("walk_file", file);

    // Idle after the video's end: count what the process does meanwhile.
    int events = 0;
    // Installed on the application, this filter sees the events delivered to every object in the
    // main thread. It returns false so that each one still reaches its receiver and the count
    // changes nothing.
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent*) override
        {
            ++*n;
            return false;
        }
    } counter(&events);
    app.installEventFilter(&counter);
    // The samples sit right around the idle stretch, so the report lines and the filter's set-up
    // stay out of the difference.
    const CpuSample before = selfCpu();
    idleFor(5000);
    const CpuSample after = selfCpu();
    app.removeEventFilter(&counter);
    report("idle_cpu_ms", ms(after.cpuNs - before.cpuNs));
    report("idle_switches", double(after.switches - before.switches));
    // idleFor() ends through a timer event of its own, which is taken off: 13 counted events are
    // reported as 12. The floor at 0 keeps an empty count from turning negative.
    report("idle_events", double(std::max(0, events - 1)));  // less the bench's own timer
    return 0;
}

// ---- the parent's report ---------------------------------------------------------

// Start-up, runs interleaved so that drifts hit all three alike. Returns the
// course's peak RSS at start-up.
long startFigures(Bench& b, const MpvPlayer& player)
{
    std::printf("Start of the process to the first frame of the cover video on screen\n");
    std::vector<double> course, bare, mpv;
    std::map<std::string, std::vector<double>> stages;
    std::string platformName;
    long courseRss = 0;
    for (int run = 0; run < b.runs; ++run) {
        const Results c = b.child({"start"}, &courseRss);
        // A failed course run stops the loop and marks the whole benchmark as failed, but the runs
        // already gathered are still reported. A failed bare window or mpv run only leaves out its
        // own sample.
        if (failed(c, "course start")) {
            b.ok = false;
            break;
        }
        platformName = text(c, "platform");
        course.push_back(number(c, "to_painted"));
        for (const char* s : {"to_main", "to_app", "to_loaded", "to_shown", "to_frame"})
            stages[s].push_back(number(c, s));
        const Results w = b.bare(false);
        if (!failed(w, "bare window")) {
            bare.push_back(number(w, "to_painted"));
            // The bare window's time to main() shares the map under its own key, so it can be set
            // beside the course's to_main as the cost of linking more libraries.
            stages["bare_main"].push_back(number(w, "to_main"));
        }
        if (const auto m = player.start("portada.mpg"))
            mpv.push_back(*m);
    }
    // The spreads are taken before it is known that there are samples; the checks for empty lists
    // below decide which of them are printed.
    const Spread sc = spreadOf(course), sm = spreadOf(mpv), sb = spreadOf(bare);
    if (!course.empty()) {
        line("course (main.cpp's steps), first frame painted", sc, "ms");
        line("  exec and dynamic linking, to main()", spreadOf(stages["to_main"]), "ms");
        line("  QApplication constructed", spreadOf(stages["to_app"]), "ms");
        line("  Form_Load returned (cover file given)", spreadOf(stages["to_loaded"]), "ms");
        line("  window shown", spreadOf(stages["to_shown"]), "ms");
        line("  first frame from libmpv", spreadOf(stages["to_frame"]), "ms");
    }
    if (!mpv.empty())
        line("mpv portada.mpg, first frame shown", sm, "ms", ratio("course/mpv", sc.median, sm.median));
    else
        std::printf("  mpv portada.mpg: FAILED (no first frame; see the log)\n");
    if (!bare.empty()) {
        line("bare Qt window 800x600, shown and painted", sb, "ms", ratio("course/bare", sc.median, sb.median));
        line("  exec and dynamic linking, to main()", spreadOf(stages["bare_main"]), "ms");
    }
    // The verdict compares medians: 400 ms against mpv's 500 is a ratio of 0.8 and met. A dash
    // stands in when either side has no samples, since there is nothing to compare.
    goal(fmt("start-up to the cover's first frame below the mpv player's (course/mpv under 1x): %s",
             course.empty() || mpv.empty() ? "-" : verdict(sc.median < sm.median)));
    std::printf("  (Qt platform of the course: %s)\n\n", platformName.empty() ? "?" : platformName.c_str());
    // Handed on to walkFigures, which prints it beside the peak after the walk.
    return courseRss;
}

// A phrase row's video, the vocabulary arrows and the click sound, all in one
// course process.
void clickFigures(Bench& b, const MpvPlayer& player)
{
    // One child gives all three groups of figures below, so if it fails none of them can be
    // reported and the function ends there.
    const Results lat = b.child({"latency"});
    std::printf("A click on a phrase row to the first frame of its video (lesson 1, rows 2 to 8)\n");
    if (failed(lat, "latency child")) {
        b.ok = false;
        return;
    }
    const Spread painted = spreadOf(numbers(lat, "phrase_painted_ms"));
    // The cover goes first so that mpv opens the phrases in a player that is already running, as
    // the course does. With seven phrase files the list has eight entries, and the first one's
    // time is dropped below.
    std::vector<std::string> files{"portada.mpg"};
    for (const std::string& f : list(lat, "phrase_file"))
        files.push_back(f);
    std::vector<double> mpvOpen = player.playlist(files).openToFrame;
    if (!mpvOpen.empty())
        mpvOpen.erase(mpvOpen.begin());  // the cover's, in a player just started
    const Spread so = spreadOf(mpvOpen);
    line("course: click to the frame painted", painted, "ms");
    line("  LabelFrases_Click, release to return", spreadOf(numbers(lat, "phrase_handler_ms")), "ms");
    line("  first frame from libmpv", spreadOf(numbers(lat, "phrase_frame_ms")), "ms");
    if (!mpvOpen.empty())
        line("mpv, the same files after portada.mpg: open to shown", so, "ms",
             ratio("course/mpv", painted.median, so.median));
    else
        std::printf("  mpv open to first frame: FAILED (see the log)\n");
    // The course's figure runs from the click to the painted frame, so it includes the click's
    // delivery and the handler, while mpv's counts only from opening the file.
    goal(fmt("a click to its first frame below mpv's own open to first frame (course/mpv under 1x): %s",
             mpvOpen.empty() ? "-" : verdict(painted.median < so.median)));
    std::printf("\n");

    std::printf("An arrow step in the vocabulary part (the handler with the drawing's load)\n");
    // The raw samples are kept beside their spread because the 90th percentile is worked out from
    // them.
    const auto handler = numbers(lat, "arrow_handler_us");
    const Spread sh = spreadOf(handler);
    const Spread load = spreadOf(numbers(lat, "drawing_load_us"));
    line("course: Flecha_Click, release to return", sh, "us", fmt("p90 %.0f us", percentile(handler, 0.9)));
    line("course: click to the new drawing painted", spreadOf(numbers(lat, "arrow_painted_us")), "us");
    // The handler's time includes loading the drawing, so this ratio shows what the course adds: a
    // handler of 1200 us over a load of 800 us gives 1.5.
    line("Qt alone: the same drawings read (QImageReader)", load, "us",
         ratio("handler/load", sh.median, load.median));
    // The samples are in microseconds, so the bound of 3 ms is written as 3000.
    goal(fmt("an arrow step, release to return, under 3 ms (median): %s", verdict(sh.median < 3000)));
    std::printf("\n");

    std::printf("A click sound: the sound call to its playback start (mpv's playback-restart event)\n");
    const Spread warm = spreadOf(numbers(lat, "sound_warm_ms"));
    const Spread rawWarm = spreadOf(numbers(lat, "rawsound_warm_ms"));
    // The first call happens once in each process, so this is a single value and not a spread, and
    // the goal below leaves it out.
    value("course: first call, starting the sound player", number(lat, "sound_cold_ms"), "ms",
          fmt("the call returned after %.2f ms", number(lat, "sound_cold_call_ms")));
    line("course: later calls", warm, "ms", ratio("course/libmpv", warm.median, rawWarm.median));
    line("  sndPlaySoundA itself returned after", spreadOf(numbers(lat, "sound_call_us")), "us");
    value("libmpv alone: first file, with the player's start", number(lat, "rawsound_cold_ms"), "ms");
    line("libmpv alone: later files", rawWarm, "ms");
    // These samples are in milliseconds, unlike the arrow handler's, so the bound is a plain 5.
    goal(fmt("a click sound, the call to its playback start, under 5 ms (median of the later calls): %s",
             verdict(warm.median < 5)));
    std::printf("  (audio output: %s)\n\n", text(lat, "sound_output").c_str());
}

// A walk through every part, then idling; mpv on the same videos and the bare
// Qt window alongside.
void walkFigures(Bench& b, const MpvPlayer& player, long startRssKb)
{
    std::printf("Peak memory after a walk through every part; CPU over 5 s idle after a video ended\n");
    // Two peaks are gathered for the course: this one, measured by the parent for the child
    // process, and the VmHWM the child reads of itself. They are printed side by side.
    long walkRss = 0;
    const Results walk = b.child({"walk"}, &walkRss);
    if (failed(walk, "walk child")) {
        b.ok = false;
        return;
    }
    const std::vector<std::string> files = list(walk, "walk_file");
    CpuSample mpvBefore, mpvAfter;
    const MpvPlayer::Playlist mpvWalk = player.playlist(files, [&](pid_t pid) {
        // The same timing as in the walk child: 200 ms to settle after the video, then 5 s between
        // the two samples. If one side's times change, the other's must too, or the idle figures
        // stop being comparable.
        usleep(200'000);
        mpvBefore = processCpu(pid);
        usleep(5'000'000);
        mpvAfter = processCpu(pid);
    });
    long bareRss = 0;
    // The bare window is asked to idle as well, and it too waits 5 s between its samples.
    const Results bareIdle = b.bare(true, &bareRss);

    std::printf("  the walk played %zu videos:", files.size());
    for (const std::string& f : files)
        std::printf(" %s", std::filesystem::path(f).filename().c_str());
    std::printf("\n");
    // The sizes come in KiB, so dividing by 1024 gives MiB: 204800 becomes 200.
    const double walkMb = double(walkRss) / 1024, mpvMb = double(mpvWalk.maxRssKb) / 1024,
                 bareMb = double(bareRss) / 1024;
    value("course: peak RSS after the walk (maxrss)", walkMb, "MiB",
          fmt("VmHWM %.1f MiB, VmRSS at the end %.1f MiB", number(walk, "walk_vmhwm_kb") / 1024,
              number(walk, "walk_vmrss_kb") / 1024));
    // Zero when the start-up part wasn't run, as with --only walk; the line is then left out.
    if (startRssKb)
        value("course: peak RSS at start-up only", double(startRssKb) / 1024, "MiB");
    // mpv's memory and idle figures both count only if it got through the whole list; a run that
    // stopped early would show too small a peak.
    if (mpvWalk.reachedEnd)
        value("mpv: peak RSS playing the same videos", mpvMb, "MiB", ratio("course/mpv", walkMb, mpvMb));
    else
        std::printf("  mpv on the same videos: FAILED (it never reached the last one's end; see the log)\n");
    // A bare window that failed only drops its own lines here and leaves the benchmark's result as
    // it was.
    const bool bareOk = !failed(bareIdle, "bare window idle");
    if (bareOk)
        value("bare Qt window: peak RSS", bareMb, "MiB", ratio("course/bare", walkMb, bareMb));
    goal("peak memory after the walk, beside mpv on the same videos and a bare Qt window; no bound is set");
    value("course: CPU over 5 s idle", number(walk, "idle_cpu_ms"), "ms",
          fmt("%.0f context switches, %.0f Qt events", number(walk, "idle_switches"), number(walk, "idle_events")));
    if (mpvWalk.reachedEnd)
        value("mpv: CPU over 5 s idle, paused at the end", ms(mpvAfter.cpuNs - mpvBefore.cpuNs), "ms",
              fmt("%lld context switches", static_cast<long long>(mpvAfter.switches - mpvBefore.switches)));
    if (bareOk)
        value("bare Qt window: CPU over 5 s idle", number(bareIdle, "idle_cpu_ms"), "ms",
              fmt("%.0f context switches", number(bareIdle, "idle_switches")));
    goal("idle CPU after a video's end, beside mpv paused at its end and a bare Qt window; no bound is set");
}

}  // namespace

// The modes are the words the parent's figure functions pass to child(), so a new mode has to be
// added in both places. An unknown one ends in fail(), which does not return.
int runChild(const std::string& mode, int argc, char** argv)
{
    if (mode == "start")
        return childStart(argc, argv);
    if (mode == "latency")
        return childLatency(argc, argv);
    if (mode == "walk")
        return childWalk(argc, argv);
    fail("unknown child " + mode);
}

int runParent(Bench& b)
{
    const char* display = std::getenv("DISPLAY");
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    // On screen needs a DISPLAY that isn't empty and a Qt platform other than offscreen. With
    // DISPLAY=:0 and QT_QPA_PLATFORM unset mpv gets x11; with QT_QPA_PLATFORM=offscreen it gets
    // null, so that neither side draws on a real display.
    const bool onX = display && *display && !(qpa && std::strcmp(qpa, "offscreen") == 0);
    // mpv's video output: on screen under X.
    const MpvPlayer player(onX ? "x11" : "null", b.logFd);

    std::printf("Quiroval course benchmark\n");
    std::printf("  course folder %s\n", b.course.c_str());
    std::printf("  %s, %u threads\n", cpuModel().c_str(), std::thread::hardware_concurrency());
    if (onX)
        std::printf("  display %s (Qt platform xcb); mpv --vo=x11, software scaling like the course's drawing\n",
                    display);
    else
        std::printf("  Qt offscreen platform; mpv --vo=null: its \"first frame\" is decoded, never shown\n");
    std::printf("  figures: median [min to max, n runs]; mpv is the command-line player, --no-config\n\n");

    // Stays 0 unless the start-up part runs, which must come before the walk for its peak to be
    // printed there.
    long startRss = 0;
    if (b.only.empty() || b.only == "start")
        startRss = startFigures(b, player);
    if (b.only.empty() || b.only == "clicks")
        clickFigures(b, player);
    if (b.only.empty() || b.only == "walk")
        walkFigures(b, player, startRss);
    // The parts above clear this flag only when a course child fails. A goal that is not met, or a
    // baseline that could not be measured, shows in the text but doesn't change the exit code
    // there.
    return b.ok ? 0 : 1;
}

}  // namespace bench
