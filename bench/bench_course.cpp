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
// (bare_window.cpp), and mpv is the command-line player. Start-up is timed from the parent's clock just before it spawns
// the child (CLOCK_MONOTONIC, shared by both), so exec and dynamic linking
// count. A frame is "on screen" once the video window's paint of it is over
// and the window's backing store has been flushed (the next turn of the event
// loop); mpv's is its own "first video frame after restart shown".
//
// The click sound is timed to mpv's playback-restart event of the sound
// player's own core, read through a second client on that core: the link
// wraps mpv_initialize so the bench learns the core the sound call starts.
#include "cards/ayuda.h"
#include "cards/creditos.h"
#include "course/principal.h"
#include "platform/controls.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/videowindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <mpv/client.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <clocale>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// ---- clocks and figures -----------------------------------------------------

std::int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

double ms(std::int64_t ns) { return double(ns) / 1e6; }

struct Spread {
    double median = 0, low = 0, high = 0;
    std::size_t count = 0;
};

Spread spreadOf(std::vector<double> v)
{
    Spread s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.low = v.front();
    s.high = v.back();
    s.count = n;
    return s;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

struct CpuSample {
    std::int64_t cpuNs = 0;
    std::int64_t switches = 0;  // voluntary and involuntary context switches
};

CpuSample selfCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto us = [](const timeval& t) { return std::int64_t(t.tv_sec) * 1'000'000 + t.tv_usec; };
    return {(us(u.ru_utime) + us(u.ru_stime)) * 1000, u.ru_nvcsw + u.ru_nivcsw};
}

// Another process's CPU, summed over its threads (schedstat counts in ns).
CpuSample processCpu(pid_t pid)
{
    CpuSample s;
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream sched(task.path() / "schedstat");
        std::int64_t run = 0;
        if (sched >> run)
            s.cpuNs += run;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                s.switches += std::atoll(line.substr(line.find(':') + 1).c_str());
        }
    }
    return s;
}

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ':';
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::atol(line.substr(key.size()).c_str());
    }
    return 0;
}

// ---- the child's side: reporting ---------------------------------------------

// Results go to stdout as "@ key value" lines; Qt and mpv talk on stderr.
void report(const std::string& key, const std::string& value)
{
    std::printf("@ %s %s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

void report(const std::string& key, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    report(key, std::string(text));
}

[[noreturn]] void fail(const std::string& why)
{
    report("error", why);
    std::fflush(stdout);
    std::_Exit(2);
}

std::int64_t spawnedAt()
{
    const char* t0 = std::getenv("QUIROVAL_BENCH_T0");
    return t0 ? std::strtoll(t0, nullptr, 10) : 0;
}

// Runs the event loop until `done` holds or the time is up.
bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    // A precise timer both ends the wait and tells the time is up: a coarse
    // one may fire early, and the wait below would then never end.
    bool expired = false;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, [&expired] { expired = true; });
    wake.start(timeoutMs);
    while (!done()) {
        if (expired)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void idleFor(int msecs)
{
    runUntil([] { return false; }, msecs);
}

// ---- the sound player's core, watched ----------------------------------------

// A weak second client on the core that the next mpv_initialize starts; its
// thread notes every playback start.
class SoundWatch {
public:
    void attach(mpv_handle* core)
    {
        client_ = mpv_create_weak_client(core, "bench");
        if (!client_)
            return;
        thread_ = std::thread([this] { loop(); });
    }
    bool attached() const { return client_ != nullptr; }

    // The first playback start after `since`, or 0 when none came in time.
    std::int64_t startAfter(std::int64_t since, int timeoutMs)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return lastStart_ > since; });
        return lastStart_ > since ? lastStart_ : 0;
    }
    std::string audioOutput()
    {
        std::lock_guard lock(mutex_);
        return audioOutput_;
    }
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    void loop()
    {
        for (;;) {
            const mpv_event* event = mpv_wait_event(client_, -1);
            if (event->event_id == MPV_EVENT_SHUTDOWN)
                break;
            if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) {
                const std::int64_t t = nowNs();
                char* ao = mpv_get_property_string(client_, "current-ao");
                std::lock_guard lock(mutex_);
                lastStart_ = t;
                if (ao)
                    audioOutput_ = ao;
                mpv_free(ao);
                changed_.notify_all();
            }
        }
        mpv_destroy(client_);
    }

    mpv_handle* client_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t lastStart_ = 0;
    std::string audioOutput_;
};

SoundWatch soundWatch;
std::atomic_bool watchNextCore{false};

}  // namespace

extern "C" int __real_mpv_initialize(mpv_handle* ctx);
extern "C" int __wrap_mpv_initialize(mpv_handle* ctx)
{
    const int result = __real_mpv_initialize(ctx);
    if (result >= 0 && watchNextCore.exchange(false))
        soundWatch.attach(ctx);
    return result;
}

namespace {

// ---- the course, driven as a learner would -----------------------------------

// Notes when the video window has a new picture and when a paint of it is
// over (the backing store is flushed before the event loop turns again). A
// picture counts as new when its pixels differ from those on show at arm()
// and the file it comes from has started: the engine also draws the picture
// on show again (at a new size, or while the next file starts), and that is
// no new frame.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(platform::VideoWindow* window) : window_(window)
    {
        window_->installEventFilter(this);
        connect(window_->engine(), &platform::MediaEngine::frameChanged, this, &FrameWatch::frameChanged);
    }
    void arm()
    {
        shown_ = window_->engine()->frame().copy();
        frameNs = paintedNs = 0;
        redraws = 0;
        armed_ = true;
    }
    bool wait(int timeoutMs)
    {
        return runUntil([this] { return paintedNs != 0; }, timeoutMs);
    }

    std::int64_t frameNs = 0;
    std::int64_t paintedNs = 0;
    int redraws = 0;  // pictures drawn again since arm(), before the new one

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (armed_ && frameNs && !paintPending_ && event->type() == QEvent::Paint) {
            paintPending_ = true;
            QTimer::singleShot(0, this, [this] {
                paintedNs = nowNs();
                armed_ = paintPending_ = false;
            });
        }
        return false;
    }

private:
    void frameChanged()
    {
        if (!armed_ || frameNs)
            return;
        // The engine knows a file's length once that file has started.
        const QImage frame = window_->engine()->frame();
        if (frame.isNull())
            return;
        if (frame == shown_ || window_->engine()->duration() <= 0)
            ++redraws;
        else
            frameNs = nowNs();
    }

    platform::VideoWindow* window_;
    QImage shown_;
    bool armed_ = false;
    bool paintPending_ = false;
};

// Notes the end of a widget's next paint.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    void arm()
    {
        paintedNs = 0;
        pending_ = false;
    }
    std::int64_t paintedNs = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!paintedNs && !pending_ && event->type() == QEvent::Paint) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] { paintedNs = nowNs(); });
        }
        return false;
    }

private:
    bool pending_ = false;
};

// Times a control's click handler: from the release reaching the control to
// the end of the course's handler, which was connected before this clock.
class HandlerClock : public QObject {
public:
    template <class Control>
    explicit HandlerClock(Control* control)
    {
        control->installEventFilter(this);
        connect(control, &Control::clicked, this, [this] { handledNs = nowNs(); });
    }
    void arm() { releasedNs = handledNs = 0; }
    std::int64_t handlerNs() const { return releasedNs && handledNs ? handledNs - releasedNs : -1; }
    std::int64_t releasedNs = 0, handledNs = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            releasedNs = nowNs();
        return false;
    }
};

// What main.cpp does, then the learner's clicks at the controls' places.
class Course {
public:
    Course()
    {
        // libmpv refuses to start unless numbers are read the C way.
        std::setlocale(LC_NUMERIC, "C");
        platform::installFontSubstitutes();
        principal_ = std::make_unique<course::Principal>();
        principal_->Form_Load();
        loadedNs = nowNs();
        if (!video()->engine())
            fail("the video window has no engine (libmpv did not start)");
        frames_ = std::make_unique<FrameWatch>(video());
        frames_->arm();
        principal_->show();
        shownNs = nowNs();
        if (!frames_->wait(20000))
            fail("the cover video showed no frame");
    }

    platform::VideoWindow* video() const { return principal_->videoWindow(); }
    FrameWatch& frames() { return *frames_; }

    QWidget* control(const QString& name)
    {
        auto* w = principal_->findChild<QWidget*>(name);
        if (!w)
            fail("no control " + name.toStdString());
        return w;
    }

    // A real click through the window system at the control's centre; it
    // must land on that control (nothing stacked over it).
    void click(const QString& name)
    {
        QWidget* w = control(name);
        if (!w->isVisibleTo(principal_.get()))
            fail(name.toStdString() + " is not on show");
        const QPoint at = w->mapTo(principal_.get(), w->rect().center());
        QWidget* hit = principal_->childAt(at);
        if (hit != w && !w->isAncestorOf(hit))
            fail("a click at " + name.toStdString() + " lands on "
                 + (hit ? hit->objectName().toStdString() : std::string("nothing")));
        QTest::mouseClick(principal_->windowHandle(), Qt::LeftButton, {}, at);
    }

    // Clicks a control that plays a video and waits for its first frame.
    void clickVideo(const QString& name)
    {
        frames_->arm();
        click(name);
        if (!frames_->wait(10000))
            fail("no frame after a click at " + name.toStdString());
        played.push_back(playing());
    }

    // The host path of the video window's file.
    std::string playing() const
    {
        return QFileInfo(platform::hostPath(video()->fichero())).absoluteFilePath().toStdString();
    }

    // Opens a card with its button and presses the card's back button.
    void clickCard(const QString& name)
    {
        QTimer back;
        back.setInterval(20);
        QObject::connect(&back, &QTimer::timeout, [this, &back] {
            const std::array<QDialog*, 2> cards{principal_->ayuda(), principal_->creditos()};
            for (QDialog* card : cards) {
                if (!card || !card->isVisible() || !card->windowHandle() || !card->windowHandle()->isExposed())
                    continue;
                auto* b = card->findChild<QWidget*>(QStringLiteral("BVolver"));
                if (!b)
                    fail("the card has no back button");
                back.stop();
                QTest::mouseClick(card->windowHandle(), Qt::LeftButton, {}, b->mapTo(card, b->rect().center()));
            }
        });
        back.start();
        click(name);  // returns once the card is hidden again
    }

    bool waitEnded(int timeoutMs)
    {
        return runUntil([this] { return !video()->engine()->isPlaying(); }, timeoutMs);
    }

    std::int64_t loadedNs = 0, shownNs = 0;
    std::vector<std::string> played;  // host paths of the videos played

private:
    std::unique_ptr<course::Principal> principal_;
    std::unique_ptr<FrameWatch> frames_;
};

// ---- children ------------------------------------------------------------------

int childStart(int argc, char** argv)
{
    const std::int64_t t0 = spawnedAt();
    const std::int64_t mainNs = nowNs();
    QApplication app(argc, argv);
    const std::int64_t appNs = nowNs();
    Course course;
    report("platform", QGuiApplication::platformName().toStdString());
    report("to_main", ms(mainNs - t0));
    report("to_app", ms(appNs - t0));
    report("to_loaded", ms(course.loadedNs - t0));
    report("to_shown", ms(course.shownNs - t0));
    report("to_frame", ms(course.frames().frameNs - t0));
    report("to_painted", ms(course.frames().paintedNs - t0));
    report("vmhwm_kb", double(statusKb("VmHWM")));
    return 0;
}

// libmpv on its own, the way the sound call uses it: a file loaded into a
// player kept open, to its playback start.
struct RawSound {
    mpv_handle* mpv = nullptr;

    bool start()
    {
        mpv = mpv_create();
        if (!mpv)
            return false;
        for (const auto& [name, value] : {std::pair{"config", "no"}, {"terminal", "no"}, {"vid", "no"},
                                          {"idle", "yes"}, {"keep-open", "yes"}, {"audio-fallback-to-null", "yes"},
                                          {"load-scripts", "no"}, {"ytdl", "no"}})
            mpv_set_option_string(mpv, name, value);
        return mpv_initialize(mpv) >= 0;
    }
    // Loads the file and waits for its playback start; its time, or 0.
    std::int64_t play(const std::string& path)
    {
        int no = 0;
        mpv_set_property_async(mpv, 0, "pause", MPV_FORMAT_FLAG, &no);
        const char* args[] = {"loadfile", path.c_str(), "replace", nullptr};
        mpv_command_async(mpv, 0, args);
        const std::int64_t deadline = nowNs() + 3'000'000'000;
        while (nowNs() < deadline) {
            const mpv_event* e = mpv_wait_event(mpv, 0.5);
            if (e->event_id == MPV_EVENT_PLAYBACK_RESTART)
                return nowNs();
        }
        return 0;
    }
    ~RawSound()
    {
        if (mpv)
            mpv_terminate_destroy(mpv);
    }
};

void measureSound()
{
    constexpr int kWarm = 15;
    // The first call also starts the sound player: watch the core it starts.
    watchNextCore = true;
    std::int64_t t = nowNs();
    const std::int32_t started = sndPlaySoundA("son2.wav", SND_ASYNC);
    const std::int64_t callNs = nowNs() - t;
    watchNextCore = false;
    if (!started || !soundWatch.attached())
        fail("the click sound did not start (son2.wav)");
    std::int64_t start = soundWatch.startAfter(t, 5000);
    if (!start)
        fail("the click sound reported no playback start");
    report("sound_cold_ms", ms(start - t));
    report("sound_cold_call_ms", ms(callNs));
    report("sound_output", soundWatch.audioOutput());
    for (int i = 0; i < kWarm; ++i) {
        idleFor(250);
        t = nowNs();
        sndPlaySoundA("son2.wav", SND_ASYNC);
        const std::int64_t returned = nowNs();
        start = soundWatch.startAfter(t, 3000);
        if (!start)
            fail("a click sound reported no playback start");
        report("sound_warm_ms", ms(start - t));
        report("sound_call_us", double(returned - t) / 1e3);
    }

    const std::string path = QFileInfo(QStringLiteral("son2.wav")).absoluteFilePath().toStdString();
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
    course.click(QStringLiteral("BComienzo"));
    course.click(QStringLiteral("BFrases"));
    course.click(QStringLiteral("Frases_0"));
    // Row 1 first, not counted: the cover's picture, kept on show, is drawn
    // again at the phrase size as the file starts, and would pass for its
    // first frame. From then on every picture on show is a phrase's.
    course.clickVideo(QStringLiteral("LabelFrases_0"));
    if (!course.waitEnded(30000))
        fail("a phrase video never ended");
    for (int row = 1; row <= 7; ++row) {
        const QString name = platform::elementName("LabelFrases", row);
        HandlerClock handler(static_cast<platform::TransparentLabel*>(course.control(name)));
        course.frames().arm();
        const std::int64_t t = nowNs();
        course.click(name);
        if (!course.frames().wait(10000))
            fail("no frame after a click at " + name.toStdString());
        if (handler.handlerNs() < 0)
            fail("the click at " + name.toStdString() + " reached no handler");
        report("phrase_handler_ms", ms(handler.handlerNs()));
        report("phrase_frame_ms", ms(course.frames().frameNs - t));
        report("phrase_painted_ms", ms(course.frames().paintedNs - t));
        report("phrase_redraws", double(course.frames().redraws));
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
    const QString pageFormat = QStringLiteral("dibujos/dibu%1-%2.gif");
    PaintWatch drawing(course.control(QStringLiteral("Dibujos")));
    HandlerClock back(static_cast<platform::PictureControl*>(course.control(QStringLiteral("Flecha_0"))));
    HandlerClock forth(static_cast<platform::PictureControl*>(course.control(QStringLiteral("Flecha_1"))));
    std::vector<QString> pages;  // the drawing each step loads
    int lesson = 1, block = 1;
    // Forward to the last page, back to the first, twice: 284 steps.
    for (int pass = 0; pass < 4; ++pass) {
        const bool forward = pass % 2 == 0;
        const QString arrow = platform::elementName("Flecha", forward ? 1 : 0);
        HandlerClock& handler = forward ? forth : back;
        for (int step = 0; step < 71; ++step) {
            drawing.arm();
            handler.arm();
            const std::int64_t t = nowNs();
            course.click(arrow);
            if (!runUntil([&] { return drawing.paintedNs != 0; }, 2000))
                fail("the drawing was not painted after an arrow step");
            if (handler.handlerNs() < 0)
                fail("an arrow click reached no handler");
            report("arrow_handler_us", double(handler.handlerNs()) / 1e3);
            report("arrow_painted_us", double(drawing.paintedNs - t) / 1e3);
            block += forward ? 1 : -1;
            if (block == 5)
                block = 1, ++lesson;
            if (block == 0)
                block = 4, --lesson;
            pages.push_back(pageFormat.arg(lesson).arg(block));
        }
    }
    if (lesson != 1 || block != 1)
        fail("the arrow walk did not come back to the first page");
    // The drawing's load alone, on the same pages.
    for (const QString& page : pages) {
        const std::int64_t t = nowNs();
        QImageReader reader(page);
        const QPixmap pixmap = QPixmap::fromImage(reader.read());
        const std::int64_t loaded = nowNs();
        if (pixmap.isNull())
            fail("cannot read " + page.toStdString());
        report("drawing_load_us", double(loaded - t) / 1e3);
    }
}

int childLatency(int argc, char** argv)
{
    QApplication app(argc, argv);
    Course course;
    measureSound();
    measurePhraseClicks(course);
    measureArrows(course);
    // Ends the sound player, so the watching client hears the core's end.
    platform::setSoundBackend(nullptr);
    soundWatch.join();
    return 0;
}

int childWalk(int argc, char** argv)
{
    QApplication app(argc, argv);
    Course course;
    course.played.push_back(QFileInfo(QStringLiteral("portada.mpg")).absoluteFilePath().toStdString());
    course.click(QStringLiteral("BComienzo"));
    // Phrases: a lesson, a phrase, zoom and speed, the next lesson's phrase.
    course.click(QStringLiteral("BFrases"));
    course.click(QStringLiteral("Frases_0"));
    course.clickVideo(QStringLiteral("LabelFrases_0"));
    for (const char* name : {"BZoomActiva", "BVelocidadLenta", "BVelocidadNormal", "BZoomDesactiva", "Flecha_1"})
        course.click(QString::fromLatin1(name));
    course.clickVideo(QStringLiteral("LabelFrases_3"));
    // Vocabulary: a lesson, a word, the arrows across a lesson, another word.
    course.click(QStringLiteral("BVocabulario"));
    course.click(QStringLiteral("Vocab_0"));
    course.clickVideo(QStringLiteral("ImagenVocab_0"));
    for (int i = 0; i < 4; ++i)
        course.click(QStringLiteral("Flecha_1"));
    course.clickVideo(QStringLiteral("ImagenVocab_6"));
    course.click(QStringLiteral("Flecha_0"));
    // The introduction, one of its videos, the help and credits cards.
    course.click(QStringLiteral("BIntroduccion"));
    course.clickVideo(QStringLiteral("BvideoIntroduccion_0"));
    course.clickCard(QStringLiteral("BAyuda"));
    course.clickCard(QStringLiteral("BCreditos"));
    if (!course.waitEnded(120000))
        fail("the introduction video never ended");
    idleFor(200);
    report("walk_vmhwm_kb", double(statusKb("VmHWM")));
    report("walk_vmrss_kb", double(statusKb("VmRSS")));
    for (const std::string& file : course.played)
        report("walk_file", file);

    // Idle after the video's end: count what the process does meanwhile.
    int events = 0;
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
    const CpuSample before = selfCpu();
    idleFor(5000);
    const CpuSample after = selfCpu();
    app.removeEventFilter(&counter);
    report("idle_cpu_ms", ms(after.cpuNs - before.cpuNs));
    report("idle_switches", double(after.switches - before.switches));
    report("idle_events", double(std::max(0, events - 1)));  // less the bench's own timer
    return 0;
}

// ---- the parent's side: processes ---------------------------------------------

struct Proc {
    pid_t pid = -1;
    int out = -1;
    std::string pending;
    bool eof = false;
    rusage usage{};
    int status = 0;
};

// Starts `args` with stdout to a pipe and stderr to `errFd` (errFd -1: to the
// same pipe); `t0`, if given, is stamped just before the spawn and passed on.
bool spawn(Proc& p, const std::vector<std::string>& args, int errFd, std::int64_t* t0 = nullptr)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errFd >= 0 ? errFd : pipeFds[1], 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "QUIROVAL_BENCH_T0=", 18) != 0)
            env.emplace_back(*e);
    }
    env.emplace_back();
    const std::int64_t start = nowNs();
    env.back() = "QUIROVAL_BENCH_T0=" + std::to_string(start);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    if (t0)
        *t0 = start;
    const int rc = posix_spawnp(&p.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return false;
    }
    p.out = pipeFds[0];
    return true;
}

// The next line of the child's stdout and when it arrived; false at its end
// or when nothing came within the time.
bool nextLine(Proc& p, std::string& line, std::int64_t& arrived, int timeoutMs)
{
    const std::int64_t deadline = nowNs() + std::int64_t(timeoutMs) * 1'000'000;
    for (;;) {
        const auto nl = p.pending.find('\n');
        if (nl != std::string::npos) {
            line = p.pending.substr(0, nl);
            p.pending.erase(0, nl + 1);
            return true;
        }
        if (p.eof)
            return false;
        const std::int64_t left = (deadline - nowNs()) / 1'000'000;
        if (left <= 0)
            return false;
        pollfd fd{p.out, POLLIN, 0};
        if (poll(&fd, 1, int(left)) <= 0)
            continue;
        char buffer[8192];
        const ssize_t n = read(p.out, buffer, sizeof buffer);
        arrived = nowNs();
        if (n <= 0) {
            p.eof = true;
            continue;
        }
        // mpv rewrites its status line in place, each one after ESC [K
        // without a newline: take those as lines too.
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\x1b' && i + 2 < n && buffer[i + 1] == '[' && buffer[i + 2] == 'K') {
                p.pending += '\n';
                i += 2;
            } else {
                p.pending += c == '\r' ? '\n' : c;
            }
        }
    }
}

void reap(Proc& p, int signal = 0)
{
    if (p.pid <= 0)
        return;
    if (signal)
        kill(p.pid, signal);
    wait4(p.pid, &p.status, 0, &p.usage);
    p.pid = -1;
    if (p.out >= 0)
        close(p.out);
    p.out = -1;
}

using Results = std::map<std::string, std::vector<std::string>>;

struct Bench {
    std::string self;
    std::string bareWindow;
    std::string course;
    int runs = 7;
    std::string only;  // one part of the figures: start, clicks or walk
    int logFd = -1;
    std::string vo;  // mpv's video output: on screen under X
    bool ok = true;

    // Runs a child of this program to its end; its "@" lines.
    Results child(const std::vector<std::string>& args, long* maxRssKb = nullptr)
    {
        std::vector<std::string> all{self, "--child"};
        all.insert(all.end(), args.begin(), args.end());
        return run(all, maxRssKb);
    }

    // The bare Qt window, a program of its own (see bare_window.cpp).
    Results bare(bool idle, long* maxRssKb = nullptr)
    {
        std::vector<std::string> all{bareWindow};
        if (idle)
            all.push_back("--idle");
        return run(all, maxRssKb);
    }

    Results run(const std::vector<std::string>& args, long* maxRssKb, int timeoutMs = 180000)
    {
        Proc p;
        Results r;
        if (!spawn(p, args, logFd)) {
            r["error"].push_back("cannot start " + args.front());
            return r;
        }
        std::string line;
        std::int64_t arrived = 0;
        const std::int64_t deadline = nowNs() + std::int64_t(timeoutMs) * 1'000'000;
        while (nowNs() < deadline && nextLine(p, line, arrived, int((deadline - nowNs()) / 1'000'000))) {
            if (line.rfind("@ ", 0) != 0)
                continue;
            const auto space = line.find(' ', 2);
            r[line.substr(2, space - 2)].push_back(space == std::string::npos ? "" : line.substr(space + 1));
        }
        reap(p, p.eof ? 0 : SIGKILL);
        if (!WIFEXITED(p.status) || WEXITSTATUS(p.status) != 0) {
            if (r["error"].empty())
                r["error"].push_back(args.front() + " ended with status " + std::to_string(p.status));
        }
        if (maxRssKb)
            *maxRssKb = p.usage.ru_maxrss;
        return r;
    }

    std::vector<std::string> mpvArgs() const
    {
        return {"mpv", "--no-config", "--vo=" + vo, "--audio-fallback-to-null=yes", "--msg-time",
                "--msg-level=all=error,cplayer=v,file=v,statusline=v"};
    }

    void logLine(const std::string& line) const
    {
        const std::string l = line + '\n';
        if (write(logFd, l.data(), l.size()) < 0) {
        }
    }

    // mpv's own clock from a "--msg-time" line, in ms.
    static double mpvTime(const std::string& line)
    {
        return line.empty() || line[0] != '[' ? 0 : std::atof(line.c_str() + 1) * 1000;
    }

    // From the spawn of `mpv portada.mpg` to its first frame shown.
    std::optional<double> mpvStart()
    {
        Proc p;
        std::vector<std::string> args = mpvArgs();
        args.push_back("portada.mpg");
        std::int64_t t0 = 0;
        if (!spawn(p, args, -1, &t0))
            return std::nullopt;
        std::string line;
        std::int64_t arrived = 0;
        std::optional<double> result;
        while (nextLine(p, line, arrived, 20000)) {
            logLine(line);
            if (line.find("first video frame after restart shown") != std::string::npos) {
                result = ms(arrived - t0);
                break;
            }
        }
        reap(p, SIGKILL);
        return result;
    }

    struct Playlist {
        std::vector<double> openToFrame;  // ms by mpv's own clock, one per file
        bool reachedEnd = false;          // the last file ended and atEnd ran
        long maxRssKb = 0;
    };

    // Plays the files one after the other, noting each one's open to its
    // first frame; with `atEnd`, mpv stays at the last one's end (keep-open)
    // while atEnd runs with its process id.
    Playlist mpvPlaylist(const std::vector<std::string>& files, const std::function<void(pid_t)>& atEnd = {})
    {
        Proc p;
        Playlist result;
        std::vector<std::string> args = mpvArgs();
        if (atEnd)
            args.push_back("--keep-open=yes");
        args.insert(args.end(), files.begin(), files.end());
        // Its status line goes to stderr: read both.
        if (!spawn(p, args, -1))
            return result;
        std::string line;
        std::int64_t arrived = 0;
        std::size_t next = 0;  // the file whose opening comes next
        bool opened = false;
        double openedAt = 0;
        bool lastShown = false;
        const std::int64_t deadline = nowNs() + 180'000'000'000;
        while (!p.eof && nowNs() < deadline) {
            if (!nextLine(p, line, arrived, 200)) {
                // The status line at the end stays unfinished: no newline
                // follows it while mpv waits there.
                if (atEnd && lastShown && p.pending.find("(Paused)") != std::string::npos) {
                    atEnd(p.pid);
                    result.reachedEnd = true;
                    break;
                }
                continue;
            }
            logLine(line);
            if (next < files.size() && !opened && line.find("] Opening " + files[next]) != std::string::npos) {
                opened = true;
                openedAt = mpvTime(line);
            } else if (opened && line.find("first video frame after restart shown") != std::string::npos) {
                result.openToFrame.push_back(mpvTime(line) - openedAt);
                opened = false;
                lastShown = ++next == files.size();
            } else if (atEnd && lastShown && line.find("(Paused)") != std::string::npos) {
                atEnd(p.pid);
                result.reachedEnd = true;
                break;
            }
        }
        reap(p, p.eof ? 0 : SIGTERM);
        result.maxRssKb = p.usage.ru_maxrss;
        return result;
    }
};

std::string fmt(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::vector<std::string> list(const Results& r, const std::string& key)
{
    const auto it = r.find(key);
    return it == r.end() ? std::vector<std::string>() : it->second;
}

std::vector<double> numbers(const Results& r, const std::string& key)
{
    std::vector<double> v;
    if (const auto it = r.find(key); it != r.end()) {
        for (const std::string& s : it->second)
            v.push_back(std::atof(s.c_str()));
    }
    return v;
}

double number(const Results& r, const std::string& key)
{
    const auto v = numbers(r, key);
    return v.empty() ? 0 : v.front();
}

std::string text(const Results& r, const std::string& key)
{
    const auto it = r.find(key);
    return it == r.end() || it->second.empty() ? std::string() : it->second.front();
}

bool failed(const Results& r, const char* what)
{
    const std::string e = text(r, "error");
    if (e.empty())
        return false;
    std::printf("  %s: FAILED: %s\n", what, e.c_str());
    return true;
}

void line(const char* label, const Spread& s, const char* unit, const std::string& note = {})
{
    std::printf("  %-50s %9.2f %-3s [%.2f to %.2f, n=%zu]%s%s\n", label, s.median, unit, s.low, s.high, s.count,
                note.empty() ? "" : "  ", note.c_str());
}

void value(const char* label, double v, const char* unit, const std::string& note = {})
{
    std::printf("  %-50s %9.2f %-3s%s%s\n", label, v, unit, note.empty() ? "" : "  ", note.c_str());
}

std::string ratio(const char* what, double a, double b)
{
    return b > 0 ? fmt("%s %.2fx", what, a / b) : fmt("%s -", what);
}

std::string cpuModel()
{
    std::ifstream info("/proc/cpuinfo");
    std::string l;
    while (std::getline(info, l)) {
        if (l.rfind("model name", 0) == 0)
            return l.substr(l.find(':') + 2);
    }
    return "unknown CPU";
}

// Start-up, runs interleaved so that drifts hit all three alike. Returns the
// course's peak RSS at start-up.
long startFigures(Bench& b)
{
    std::printf("Start of the process to the first frame of the cover video on screen\n");
    std::vector<double> course, bare, mpv;
    std::map<std::string, std::vector<double>> stages;
    std::string platformName;
    long courseRss = 0;
    for (int run = 0; run < b.runs; ++run) {
        const Results c = b.child({"start"}, &courseRss);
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
            stages["bare_main"].push_back(number(w, "to_main"));
        }
        if (const auto m = b.mpvStart())
            mpv.push_back(*m);
    }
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
    std::printf("  (Qt platform of the course: %s)\n\n", platformName.empty() ? "?" : platformName.c_str());
    return courseRss;
}

// A phrase row's video, the vocabulary arrows and the click sound, all in one
// course process.
void clickFigures(Bench& b)
{
    const Results lat = b.child({"latency"});
    std::printf("A click on a phrase row to the first frame of its video (lesson 1, rows 2 to 8)\n");
    if (failed(lat, "latency child")) {
        b.ok = false;
        return;
    }
    const Spread painted = spreadOf(numbers(lat, "phrase_painted_ms"));
    std::vector<std::string> files{"portada.mpg"};
    for (const std::string& f : list(lat, "phrase_file"))
        files.push_back(f);
    std::vector<double> mpvOpen = b.mpvPlaylist(files).openToFrame;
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
    std::printf("\n");

    std::printf("An arrow step in the vocabulary part (the handler with the drawing's load)\n");
    const auto handler = numbers(lat, "arrow_handler_us");
    const Spread sh = spreadOf(handler);
    const Spread load = spreadOf(numbers(lat, "drawing_load_us"));
    line("course: Flecha_Click, release to return", sh, "us", fmt("p90 %.0f us", percentile(handler, 0.9)));
    line("course: click to the new drawing painted", spreadOf(numbers(lat, "arrow_painted_us")), "us");
    line("Qt alone: the same drawings read (QImageReader)", load, "us",
         ratio("handler/load", sh.median, load.median));
    std::printf("\n");

    std::printf("A click sound: the sound call to its playback start (mpv's playback-restart event)\n");
    const Spread warm = spreadOf(numbers(lat, "sound_warm_ms"));
    const Spread rawWarm = spreadOf(numbers(lat, "rawsound_warm_ms"));
    value("course: first call, starting the sound player", number(lat, "sound_cold_ms"), "ms",
          fmt("the call returned after %.2f ms", number(lat, "sound_cold_call_ms")));
    line("course: later calls", warm, "ms", ratio("course/libmpv", warm.median, rawWarm.median));
    line("  sndPlaySoundA itself returned after", spreadOf(numbers(lat, "sound_call_us")), "us");
    value("libmpv alone: first file, with the player's start", number(lat, "rawsound_cold_ms"), "ms");
    line("libmpv alone: later files", rawWarm, "ms");
    std::printf("  (audio output: %s)\n\n", text(lat, "sound_output").c_str());
}

// A walk through every part, then idling; mpv on the same videos and the bare
// Qt window alongside.
void walkFigures(Bench& b, long startRssKb)
{
    std::printf("Peak memory after a walk through every part; CPU over 5 s idle after a video ended\n");
    long walkRss = 0;
    const Results walk = b.child({"walk"}, &walkRss);
    if (failed(walk, "walk child")) {
        b.ok = false;
        return;
    }
    const std::vector<std::string> files = list(walk, "walk_file");
    CpuSample mpvBefore, mpvAfter;
    const Bench::Playlist mpvWalk = b.mpvPlaylist(files, [&](pid_t pid) {
        usleep(200'000);
        mpvBefore = processCpu(pid);
        usleep(5'000'000);
        mpvAfter = processCpu(pid);
    });
    long bareRss = 0;
    const Results bareIdle = b.bare(true, &bareRss);

    std::printf("  the walk played %zu videos:", files.size());
    for (const std::string& f : files)
        std::printf(" %s", std::filesystem::path(f).filename().c_str());
    std::printf("\n");
    const double walkMb = double(walkRss) / 1024, mpvMb = double(mpvWalk.maxRssKb) / 1024,
                 bareMb = double(bareRss) / 1024;
    value("course: peak RSS after the walk (maxrss)", walkMb, "MiB",
          fmt("VmHWM %.1f MiB, VmRSS at the end %.1f MiB", number(walk, "walk_vmhwm_kb") / 1024,
              number(walk, "walk_vmrss_kb") / 1024));
    if (startRssKb)
        value("course: peak RSS at start-up only", double(startRssKb) / 1024, "MiB");
    if (mpvWalk.reachedEnd)
        value("mpv: peak RSS playing the same videos", mpvMb, "MiB", ratio("course/mpv", walkMb, mpvMb));
    else
        std::printf("  mpv on the same videos: FAILED (it never reached the last one's end; see the log)\n");
    const bool bareOk = !failed(bareIdle, "bare window idle");
    if (bareOk)
        value("bare Qt window: peak RSS", bareMb, "MiB", ratio("course/bare", walkMb, bareMb));
    value("course: CPU over 5 s idle", number(walk, "idle_cpu_ms"), "ms",
          fmt("%.0f context switches, %.0f Qt events", number(walk, "idle_switches"), number(walk, "idle_events")));
    if (mpvWalk.reachedEnd)
        value("mpv: CPU over 5 s idle, paused at the end", ms(mpvAfter.cpuNs - mpvBefore.cpuNs), "ms",
              fmt("%lld context switches", static_cast<long long>(mpvAfter.switches - mpvBefore.switches)));
    if (bareOk)
        value("bare Qt window: CPU over 5 s idle", number(bareIdle, "idle_cpu_ms"), "ms",
              fmt("%.0f context switches", number(bareIdle, "idle_switches")));
}

int parent(Bench& b)
{
    const char* display = std::getenv("DISPLAY");
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    const bool onX = display && *display && !(qpa && std::strcmp(qpa, "offscreen") == 0);
    b.vo = onX ? "x11" : "null";

    std::printf("Quiroval course benchmark\n");
    std::printf("  course folder %s\n", b.course.c_str());
    std::printf("  %s, %u threads\n", cpuModel().c_str(), std::thread::hardware_concurrency());
    if (onX)
        std::printf("  display %s (Qt platform xcb); mpv --vo=x11, software scaling like the course's drawing\n",
                    display);
    else
        std::printf("  Qt offscreen platform; mpv --vo=null: its \"first frame\" is decoded, never shown\n");
    std::printf("  figures: median [min to max, n runs]; mpv is the command-line player, --no-config\n\n");

    long startRss = 0;
    if (b.only.empty() || b.only == "start")
        startRss = startFigures(b);
    if (b.only.empty() || b.only == "clicks")
        clickFigures(b);
    if (b.only.empty() || b.only == "walk")
        walkFigures(b, startRss);
    return b.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        // Qt sees only the program's name, as the course does.
        int qtArgc = 1;
        if (mode == "start")
            return childStart(qtArgc, argv);
        if (mode == "latency")
            return childLatency(qtArgc, argv);
        if (mode == "walk")
            return childWalk(qtArgc, argv);
        fail("unknown child " + mode);
    }

    Bench b;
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
    return parent(b);
}
