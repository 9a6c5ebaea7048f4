// How long the video window takes from Fichero + "play" to its first frame on
// screen, next to the mpv command-line player opening the same file to its
// first frame (a new process each time, so it pays process start and
// libmpv's loading), and how long the sound call takes to return.
//
//   bench_video [runs] [clip.mpg]
//
// Without a clip, a 2 s MPEG-1 320 x 240 clip with sound is made with ffmpeg.
// Audio goes to mpv's null output on both sides: figures stay comparable on
// machines with and without a sound device.
#include "platform/sound.h"
#include "platform/videowindow.h"
#include "tests/support/clips.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Stamps the first paint of the window that has a picture to draw.
class FirstPicture : public QObject {
public:
    explicit FirstPicture(platform::VideoWindow* window) : window_(window) { window->installEventFilter(this); }
    void arm()
    {
        seen_ = false;
        clock_.start();
    }
    bool seen() const { return seen_; }
    double ms() const { return ms_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && window_->engine() && !window_->engine()->frame().isNull()) {
            seen_ = true;
            ms_ = clock_.nsecsElapsed() / 1e6;
        }
        return false;
    }

private:
    platform::VideoWindow* window_;
    QElapsedTimer clock_;
    bool seen_ = true;
    double ms_ = 0;
};

// One run of the window: Fichero + "play" to the first picture painted.
double windowRun(platform::VideoWindow& window, FirstPicture& probe, const QString& clip)
{
    window.setComando(QStringLiteral("close"));
    waitFor([&] { return window.engine() == nullptr || window.engine()->frame().isNull(); });
    QCoreApplication::processEvents();
    probe.arm();
    window.setFichero(clip);
    window.setComando(QStringLiteral("play"));
    if (!waitFor([&] { return probe.seen(); }))
        return -1;
    return probe.ms();
}

// One run of the command-line player: start to its "first frame shown".
double cliRun(const QString& mpv, const QString& clip)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(mpv, {"--no-config", "--msg-level=all=error,cplayer=v", "--vo=null", "--ao=null", "--frames=1",
                        "--really-quiet=no", clip});
    double ms = -1;
    QByteArray seen;
    while (ms < 0 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        seen += process.readAll();
        if (seen.contains("first video frame after restart shown"))
            ms = clock.nsecsElapsed() / 1e6;
    }
    process.waitForFinished(5000);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // libmpv refuses to start unless numbers are read the C way.
    std::setlocale(LC_NUMERIC, "C");

    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 15;
    QTemporaryDir dir;
    QString clip = args.size() > 2 ? QFileInfo(args[2]).absoluteFilePath() : dir.filePath(QStringLiteral("clip.mpg"));
    if (args.size() <= 2) {
        QString error;
        if (!testsupport::makeVideoClip(clip, {}, &error)) {
            std::fprintf(stderr, "bench_video: %s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("clip %s (%lld bytes), %d runs, platform %s\n", qPrintable(QFileInfo(clip).fileName()),
                static_cast<long long>(QFileInfo(clip).size()), runs, qPrintable(QGuiApplication::platformName()));

    // The window, each run in a new window with a new engine (cold), and
    // again in one window that already played a file (warm).
    QList<double> cold, warm, creation, teardown;
    for (int i = 0; i < runs; ++i) {
        auto owned = std::make_unique<platform::VideoWindow>();
        platform::VideoWindow& window = *owned;
        window.setWidth(240);
        window.setHeight(180);
        window.setBarraVisible(true);
        window.show();
        FirstPicture probe(&window);
        QElapsedTimer clock;
        clock.start();
        window.setEngine(platform::createMpvEngine(true));
        const double created = clock.nsecsElapsed() / 1e6;
        probe.arm();
        window.setFichero(clip);
        window.setComando(QStringLiteral("play"));
        if (!waitFor([&] { return probe.seen(); })) {
            std::fprintf(stderr, "bench_video: no picture from the window\n");
            return 1;
        }
        cold.append(created + probe.ms());
        creation.append(created);
        // Ended while it plays, as when the course quits mid-video.
        waitFor([] { return false; }, 100);
        clock.restart();
        owned.reset();
        teardown.append(clock.nsecsElapsed() / 1e6);
    }
    {
        platform::VideoWindow window;
        window.setWidth(240);
        window.setHeight(180);
        window.setBarraVisible(true);
        window.show();
        window.setEngine(platform::createMpvEngine(true));
        FirstPicture probe(&window);
        windowRun(window, probe, clip);  // the engine's first file
        for (int i = 0; i < runs; ++i) {
            const double ms = windowRun(window, probe, clip);
            if (ms < 0) {
                std::fprintf(stderr, "bench_video: no picture from the window\n");
                return 1;
            }
            warm.append(ms);
        }
    }

    QList<double> cli;
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (!mpv.isEmpty()) {
        for (int i = 0; i < runs; ++i) {
            const double ms = cliRun(mpv, clip);
            if (ms >= 0)
                cli.append(ms);
        }
    }

    std::printf("\nFichero + \"play\" to the first frame painted (median of %d)\n", runs);
    std::printf("  window, new engine each time   %8.1f ms   (engine creation included)\n", median(cold));
    std::printf("  window, engine already open    %8.1f ms\n", median(warm));
    std::printf("  (engine creation alone         %8.1f ms; window destroyed mid-video %.1f ms)\n", median(creation),
                median(teardown));
    if (cli.isEmpty()) {
        std::printf("  mpv command line               not run (no mpv found)\n");
    } else {
        const double c = median(cli);
        std::printf("  mpv command line, vo=null      %8.1f ms   (process start included; %lld runs)\n", c,
                    static_cast<long long>(cli.size()));
        std::printf("  ratio window/mpv: new engine %.2f, open engine %.2f\n", median(cold) / c, median(warm) / c);
    }

    // The sound call: the first call creates the player; later ones are the
    // clicks, 60 ms apart as quick arrow clicks would be.
    const QString wav = dir.filePath(QStringLiteral("son1.wav"));
    testsupport::makeWaveFile(wav, 0.3);
    QDir::setCurrent(dir.path());
    platform::setSoundBackend(platform::createMpvSoundBackend(true));
    QList<double> clicks;
    QElapsedTimer clock;
    clock.start();
    sndPlaySoundA("son1.wav", SND_ASYNC);
    const double firstUs = clock.nsecsElapsed() / 1e3;
    for (int i = 0; i < std::max(runs, 20); ++i) {
        QThread::msleep(60);
        clock.restart();
        sndPlaySoundA("son1.wav", SND_ASYNC);
        clicks.append(clock.nsecsElapsed() / 1e3);
    }
    platform::setSoundBackend(nullptr);
    clock.restart();
    platform::setSoundBackend(platform::createMpvSoundBackend(true));
    const double createdUs = clock.nsecsElapsed() / 1e3;
    platform::setSoundBackend(nullptr);

    std::printf("\nsndPlaySoundA return time\n");
    std::printf("  player creation (null output)  %8.0f us\n", createdUs);
    std::printf("  first call on a new player     %8.0f us\n", firstUs);
    std::printf("  clicks 60 ms apart, median     %8.0f us   max %.0f us (%lld calls)\n", median(clicks),
                *std::max_element(clicks.begin(), clicks.end()), static_cast<long long>(clicks.size()));
    return 0;
}
