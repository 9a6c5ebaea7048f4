#pragma once
// Files that are not what the course expects at their place: a FIFO, a link
// to a character device (/dev/zero, which never ends), a folder, a link to
// nothing. And a watchdog, so that a read that hangs or runs away shows as a
// failure with its name, not as a test that never ends or eats the memory.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Every kind that makeSpecialFile knows.
inline const char* const kSpecialKinds[] = {"fifo", "device", "folder", "dangling link"};

// Puts a special file of `kind` at `path`, in place of whatever was there.
inline bool makeSpecialFile(const QString& path, const QString& kind)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray native = QFile::encodeName(path);
    if (kind == u"fifo")
        return ::mkfifo(native.constData(), 0600) == 0;
    if (kind == u"device")
        return ::symlink("/dev/zero", native.constData()) == 0;
    if (kind == u"folder")
        return QDir().mkpath(path);
    if (kind == u"dangling link")
        return ::symlink(QByteArray(native + ".nada").constData(), native.constData()) == 0;
    return false;
}

// Aborts the test program when it lives longer than `limit`, or when the
// process grows by more than `growth` bytes, before it is destroyed.
class Watchdog {
public:
    explicit Watchdog(std::string what, std::chrono::milliseconds limit = std::chrono::seconds(20),
                      long long growth = 512ll << 20)
        : what_(std::move(what))
    {
        const long long start = residentBytes();
        thread_ = std::thread([this, limit, growth, start] {
            const auto deadline = std::chrono::steady_clock::now() + limit;
            std::unique_lock lock(mutex_);
            while (!done_) {
                if (std::chrono::steady_clock::now() > deadline)
                    fail("still running after its time limit");
                if (residentBytes() - start > growth)
                    fail("the process grows without bound");
                wake_.wait_for(lock, std::chrono::milliseconds(10));
            }
        });
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    static long long residentBytes()
    {
        long long pages = 0, resident = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(f);
        }
        return resident * ::sysconf(_SC_PAGESIZE);
    }
    [[noreturn]] void fail(const char* why) const
    {
        std::fprintf(stderr, "FAIL! watchdog: %s: %s\n", what_.c_str(), why);
        std::fflush(stderr);
        std::abort();
    }

    std::string what_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace testsupport
