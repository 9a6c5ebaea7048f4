// The baseline bench_course measures the course against: a bare Qt window of
// the course window's size and flags, shown, painted once, and closed; with
// --idle it then idles 5 s. Linked against Qt Widgets only, so its start-up
// pays for no more libraries than Qt's own.
//
// Figures go to stdout as "@ key value" lines, times in ms from the moment
// bench_course stamped in QUIROVAL_BENCH_T0 just before starting it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void report(const char* key, double value)
{
    std::printf("@ %s %.6f\n", key, value);
    std::fflush(stdout);
}

long statusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ':', 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

// Notes the end of the window's first paint: the backing store is flushed
// before the event loop turns again.
class FirstPaint : public QObject {
public:
    std::int64_t paintedNs = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!pending_ && event->type() == QEvent::Paint) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                paintedNs = nowNs();
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool pending_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const char* stamp = std::getenv("QUIROVAL_BENCH_T0");
    const std::int64_t t0 = stamp ? std::strtoll(stamp, nullptr, 10) : nowNs();
    const std::int64_t mainNs = nowNs();
    QApplication app(argc, argv);
    const std::int64_t appNs = nowNs();

    QWidget window;
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window.setFixedSize(800, 600);
    FirstPaint paint;
    window.installEventFilter(&paint);
    window.show();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    if (app.exec() != 0) {
        std::printf("@ error the bare window was never painted\n");
        return 2;
    }
    guard.stop();
    report("to_main", (mainNs - t0) / 1e6);
    report("to_app", (appNs - t0) / 1e6);
    report("to_painted", (paint.paintedNs - t0) / 1e6);

    if (argc > 1 && std::strcmp(argv[1], "--idle") == 0) {
        const auto cpu = [] {
            rusage u{};
            getrusage(RUSAGE_SELF, &u);
            const double msecs = (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3
                                 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
            return std::pair{msecs, u.ru_nvcsw + u.ru_nivcsw};
        };
        const auto before = cpu();
        QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(0); });
        app.exec();
        const auto after = cpu();
        report("idle_cpu_ms", after.first - before.first);
        report("idle_switches", double(after.second - before.second));
    }
    report("vmhwm_kb", double(statusKb("VmHWM")));
    return 0;
}
