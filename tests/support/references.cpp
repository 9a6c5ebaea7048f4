/*
 * Sets traps that show whether a player followed a reference in a media file, and supplies the
 * test rows that hold such references. The constructor copies the clip, watches both copies with
 * inotify, opens a loopback listener and picks a UDP port; write() then fills those targets into a
 * row's text. Connections are counted from the event loop, which watch() runs while it looks at
 * the UDP port; opens() collects what the kernel queued meanwhile. The results add up over the
 * object's life and are not reset between calls.
 */
#include "tests/support/references.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr int kMaxConnections = 64;

// A port of the loopback address, from a socket bound to port 0.
int boundPort(int fd)
{
    // Port 0 lets the kernel choose, so getsockname must read the choice back. 0 is returned on
    // failure, which no bound socket can have as its port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) < 0)
        return 0;
    return ntohs(address.sin_port);
}

}  // namespace

ReferenceTraps::ReferenceTraps(const QString& course, const QString& outside, const QString& clip)
{
    outsideClip_ = QDir(outside).filePath(QStringLiteral("fuera.mpg"));
    const QString beside = QDir(course).filePath(QStringLiteral("otro.mpg"));
    for (const QString& copy : {outsideClip_, beside}) {
        // QFile::copy does not overwrite, so a copy left from an earlier run has to go first.
        QFile::remove(copy);
        if (!QFile::copy(clip, copy))
            error_ = QStringLiteral("cannot copy the clip to ") + copy;
    }

    // Watching starts after the copying, so the opens made by QFile::copy are not counted.
    // IN_NONBLOCK lets opens() stop at an empty queue instead of waiting.
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const QString& copy : {outsideClip_, beside}) {
        if (watch_ < 0 || inotify_add_watch(watch_, QFile::encodeName(copy).constData(), IN_OPEN) < 0)
            error_ = QStringLiteral("cannot watch ") + copy;
    }

    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    httpPort_ = listener_ < 0 ? 0 : boundPort(listener_);
    if (!httpPort_ || listen(listener_, 8) < 0) {
        error_ = QStringLiteral("no loopback HTTP server");
    } else {
        notifier_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { accept(); });
    }

    // The socket serves to find a free port and is closed again, so that a player can bind the
    // port itself.
    const int udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    udpPort_ = udp < 0 ? 0 : boundPort(udp);
    if (udp >= 0)
        ::close(udp);
    if (!udpPort_)
        error_ = QStringLiteral("no free UDP port");
}

ReferenceTraps::~ReferenceTraps()
{
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
    if (listener_ >= 0)
        ::close(listener_);
    if (watch_ >= 0)
        ::close(watch_);
}

// Every connection is counted and closed at once: the client fails at once.
void ReferenceTraps::accept()
{
    // The listener does not block, so accept4 fails once no client is waiting. A client that
    // reconnects without end is cut off at 64: the notifier is disabled and the event loop gets
    // free.
    for (;;) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        ::close(fd);
        if (++connections_ >= kMaxConnections) {
            notifier_->setEnabled(false);
            break;
        }
    }
}

bool ReferenceTraps::write(const QString& path, QByteArray text) const
{
    text.replace("%h", "http://127.0.0.1:" + QByteArray::number(httpPort_));
    text.replace("%o", QFile::encodeName(outsideClip_));
    text.replace("%u", QByteArray::number(udpPort_));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

void ReferenceTraps::watch(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QTest::qWait(50);
        // Once a socket was seen the answer stays true, and the tables are no longer read.
        udpUsed_ = udpUsed_ || udpPortBound();
    }
}

int ReferenceTraps::opens()
{
    // The kernel writes whole events one after another, each followed by `len` bytes of name, so
    // the step is header plus `len`. Identical events still unread are merged: the count tells
    // opened from not opened, not the exact number.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(watch_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_OPEN)
                ++opens_;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return opens_;
}

bool ReferenceTraps::udpPortBound() const
{
    // Only this process's sockets count: another program may use the port.
    QSet<QByteArray> ours;
    // Socket descriptors are links such as "socket:[12345]" that lead to no file on disk;
    // QDir::System makes the listing include them. The inode 12345 is what remains.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const ssize_t length = readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
        const QByteArray link(target, length > 0 ? length : 0);
        if (link.startsWith("socket:[") && link.endsWith(']'))
            ours.insert(link.mid(8).chopped(1));
    }
    // The tables give ports as four upper-case hex digits: 40000 is ":9C40", 80 is ":0050".
    const QByteArray port = ':' + QByteArray::number(udpPort_, 16).toUpper().rightJustified(4, '0');
    for (const char* table : {"/proc/self/net/udp", "/proc/self/net/udp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine();  // the heading
        for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
            // sl, local address:port, remote, state, queues, timer, retransmits, uid, timeout, inode
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields[1].endsWith(port) && ours.contains(fields[9]))
                return true;
        }
    }
    return false;
}

void addReferenceRows()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("M3U playlist over HTTP") << QByteArray("#EXTM3U\n%h/lista.mpg\n");
    QTest::newRow("M3U playlist of a file outside") << QByteArray("#EXTM3U\n%o\n");
    QTest::newRow("PLS playlist") << QByteArray("[playlist]\nNumberOfEntries=1\nFile1=%h/pls.mpg\n");
    QTest::newRow("reference list") << QByteArray("[Reference]\nRef1=%h/ref.mpg\n");
    QTest::newRow("HLS over HTTP")
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n%h/hls.ts\n#EXT-X-ENDLIST\n");
    QTest::newRow("HLS of a file outside")
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n%o\n#EXT-X-ENDLIST\n");
    QTest::newRow("mpv edit list of a file outside") << QByteArray("# mpv EDL v0\n%o\n");
    QTest::newRow("mpv edit list over HTTP") << QByteArray("# mpv EDL v0\n%h/edl.mpg\n");
    // A relative name, found only when the file under test lies beside "otro.mpg" in the course
    // folder.
    QTest::newRow("ffconcat of a file beside it") << QByteArray("ffconcat version 1.0\nfile otro.mpg\n");
    QTest::newRow("cue sheet of a file beside it")
        << QByteArray("FILE \"otro.mpg\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    QTest::newRow("SDP session over RTP")
        << QByteArray("v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                      "m=video %u RTP/AVP 96\r\na=rtpmap:96 MP4V-ES/90000\r\n");
}

}  // namespace testsupport
