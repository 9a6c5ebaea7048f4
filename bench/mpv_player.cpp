// The mpv command-line player as the course's baseline, timed by the events of its JSON IPC.
//
// mpv runs as a user would run it, plus one JSON IPC connection: a socket
// pair made before the spawn and handed over as its fd 3
// (--input-ipc-client), so that no event is sent before the bench listens.
// A file's first frame is its "playback-restart" event, which mpv sends once
// that frame is on screen (and its sound ready); each event is stamped as it
// arrives, on the clock that stamped the spawn.
#include "bench/mpv_player.h"

#include "bench/harness.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bench {
namespace {

// One mpv process and its IPC connection.
class Session {
public:
    Session(const std::vector<std::string>& args, int logFd) : logFd_(logFd)
    {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return;
        std::vector<std::string> all = args;
        all.insert(all.begin() + 1, "--input-ipc-client=fd://3");
        started_ = spawn(proc_, all, logFd, &t0, logFd, fds[1]);
        close(fds[1]);
        ipc_.fd = fds[0];
    }
    ~Session()
    {
        reap(proc_, SIGKILL);
        if (ipc_.fd >= 0)
            close(ipc_.fd);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool started() const { return started_; }
    pid_t pid() const { return proc_.pid; }

    // The next event within the time, logged, with its arrival time; an
    // empty object at the connection's end (mpv quit) or at the timeout.
    QJsonObject nextEvent(std::int64_t& arrived, int timeoutMs)
    {
        std::string line;
        while (ipc_.next(line, arrived, timeoutMs)) {
            log("ipc: " + line);
            const QJsonObject message = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
            if (message.contains(QLatin1String("event")))
                return message;
        }
        return {};
    }
    bool ended() const { return ipc_.eof; }

    void send(const char* json)
    {
        const std::string l = std::string(json) + '\n';
        if (::send(ipc_.fd, l.data(), l.size(), MSG_NOSIGNAL) < 0)
            log("ipc: cannot send " + std::string(json));
    }

    // Ends mpv (it quits by itself once its last file ended, without keep-open).
    Proc& end()
    {
        reap(proc_, ipc_.eof ? 0 : SIGTERM);
        return proc_;
    }
    Proc& kill()
    {
        reap(proc_, SIGKILL);
        return proc_;
    }

    std::int64_t t0 = 0;

private:
    void log(const std::string& line) const
    {
        const std::string l = line + '\n';
        if (write(logFd_, l.data(), l.size()) < 0) {
        }
    }

    int logFd_;
    Proc proc_;
    LineReader ipc_;
    bool started_ = false;
};

QString eventName(const QJsonObject& event) { return event.value(QLatin1String("event")).toString(); }

}  // namespace

std::vector<std::string> MpvPlayer::args() const
{
    return {"mpv", "--no-config", "--vo=" + vo_, "--audio-fallback-to-null=yes"};
}

std::optional<double> MpvPlayer::start(const std::string& file) const
{
    std::vector<std::string> all = args();
    all.push_back(file);
    Session mpv(all, logFd_);
    if (!mpv.started())
        return std::nullopt;
    std::optional<double> result;
    const std::int64_t deadline = nowNs() + 20'000'000'000;
    std::int64_t arrived = 0;
    while (nowNs() < deadline) {
        const QJsonObject event = mpv.nextEvent(arrived, int((deadline - nowNs()) / 1'000'000));
        if (event.isEmpty() || eventName(event) == QLatin1String("end-file"))
            break;
        if (eventName(event) == QLatin1String("playback-restart")) {
            result = ms(arrived - mpv.t0);
            break;
        }
    }
    mpv.kill();
    return result;
}

MpvPlayer::Playlist MpvPlayer::playlist(const std::vector<std::string>& files,
                                        const std::function<void(pid_t)>& atEnd) const
{
    Playlist result;
    std::vector<std::string> all = args();
    if (atEnd)
        all.push_back("--keep-open=yes");
    all.insert(all.end(), files.begin(), files.end());
    Session mpv(all, logFd_);
    if (!mpv.started())
        return result;
    // With keep-open, mpv pauses at the last file's end and says so here.
    if (atEnd)
        mpv.send(R"({"command": ["observe_property", 1, "eof-reached"]})");
    std::size_t shown = 0;  // files whose first frame was shown
    std::int64_t openedAt = 0;  // the opening file's start, or 0
    const std::int64_t deadline = nowNs() + 180'000'000'000;
    std::int64_t arrived = 0;
    while (!mpv.ended() && nowNs() < deadline) {
        const QJsonObject event = mpv.nextEvent(arrived, 200);
        const QString name = eventName(event);
        if (name == QLatin1String("start-file")) {
            openedAt = arrived;
        } else if (name == QLatin1String("playback-restart") && openedAt) {
            result.openToFrame.push_back(ms(arrived - openedAt));
            openedAt = 0;
            ++shown;
        } else if (name == QLatin1String("end-file")) {
            openedAt = 0;
        } else if (atEnd && shown == files.size() && name == QLatin1String("property-change")
                   && event.value(QLatin1String("name")).toString() == QLatin1String("eof-reached")
                   && event.value(QLatin1String("data")).toBool()) {
            atEnd(mpv.pid());
            result.reachedEnd = true;
            break;
        }
    }
    result.maxRssKb = mpv.end().usage.ru_maxrss;
    return result;
}

}  // namespace bench
