#pragma once
// The mpv command-line player as the course's baseline, timed by the events of its JSON IPC.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class MpvPlayer {
public:
    // `vo`: mpv's video output; mpv's own messages go to `logFd`.
    MpvPlayer(std::string vo, int logFd) : vo_(std::move(vo)), logFd_(logFd) {}

    // From the spawn of `mpv file` to its first frame shown, in ms.
    std::optional<double> start(const std::string& file) const;

    struct Playlist {
        std::vector<double> openToFrame;  // ms, one per file
        bool reachedEnd = false;          // the last file ended and atEnd ran
        long maxRssKb = 0;
    };

    // Plays the files one after the other, noting each one's open to its
    // first frame; with `atEnd`, mpv stays at the last one's end (keep-open)
    // while atEnd runs with its process id.
    Playlist playlist(const std::vector<std::string>& files, const std::function<void(pid_t)>& atEnd = {}) const;

private:
    std::vector<std::string> args() const;

    std::string vo_;
    int logFd_;
};

}  // namespace bench
