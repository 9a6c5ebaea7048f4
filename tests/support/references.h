#pragma once
// Media files that point elsewhere (playlists, edit lists, streaming
// manifests, cue sheets, session descriptions) and traps that tell whether a
// player followed one: a loopback HTTP server that counts connections, a
// watch on the files they name, and a look at the UDP port they name.
#include <QByteArray>
#include <QSocketNotifier>
#include <QString>

#include <memory>

namespace testsupport {

class ReferenceTraps {
public:
    // Copies `clip` to "fuera.mpg" in `outside` and to "otro.mpg" beside the
    // files under test in `course`, and starts watching both.
    ReferenceTraps(const QString& course, const QString& outside, const QString& clip);
    ~ReferenceTraps();
    ReferenceTraps(const ReferenceTraps&) = delete;
    ReferenceTraps& operator=(const ReferenceTraps&) = delete;

    // Empty when all is set, else what failed.
    QString error() const { return error_; }

    // Writes `text` to `path` with "%h" (http://127.0.0.1:port), "%o" (the
    // clip outside) and "%u" (a free UDP port) filled in; false when it
    // cannot be written.
    bool write(const QString& path, QByteArray text) const;

    // Runs the event loop for `ms` (the HTTP server answers in it), looking
    // at the UDP port all the while.
    void watch(int ms);

    int connections() const { return connections_; }
    // Opens of either copy since the traps were set.
    int opens();
    // Whether a socket was bound to the UDP port while watching.
    bool udpPortUsed() const { return udpUsed_; }

private:
    void accept();
    bool udpPortBound() const;

    QString error_;
    QString outsideClip_;
    int listener_ = -1;
    int httpPort_ = 0;
    int udpPort_ = 0;
    int watch_ = -1;
    int opens_ = 0;
    int connections_ = 0;
    bool udpUsed_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Qt Test rows of files that refer elsewhere, in one column "content" (with
// the placeholders of ReferenceTraps::write).
void addReferenceRows();

}  // namespace testsupport
