// The course driven as a learner would, with clocks on its frames, paints, handlers and click sounds.
#include "bench/course_driver.h"

#include "cards/ayuda.h"
#include "cards/creditos.h"
#include "course/principal.h"
#include "platform/controls.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/videowindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <mpv/client.h>

#include <array>
#include <clocale>
#include <utility>

namespace bench {

// The condition is tested before the first wait, so one that already holds returns true without
// handling any event. It is also tested before the expiry flag, so a condition met in the same
// pass as the timer still counts as success.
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
        // This sleeps until some event arrives, and the condition is looked at again only after
        // that. A change that posts no event is seen at the next wake-up, at the latest when the
        // timer fires.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void idleFor(int msecs)
{
    runUntil([] { return false; }, msecs);
}

// ---- frames, paints and handlers ----------------------------------------------

FrameWatch::FrameWatch(platform::VideoWindow* window) : window_(window)
{
    window_->installEventFilter(this);
    // The engine must exist by now; Course checks for it before it builds this watch.
    connect(window_->engine(), &platform::MediaEngine::frameChanged, this, &FrameWatch::frameChanged);
}

void FrameWatch::arm()
{
    // A deep copy, so the picture to compare with stays as it was even if the engine draws into
    // the same buffer again.
    shown_ = window_->engine()->frame().copy();
    frameNs = paintedNs = 0;
    redraws = 0;
    armed_ = true;
}

bool FrameWatch::wait(int timeoutMs)
{
    // Needs arm() first: a paint time left from an earlier round would end the wait at once.
    return runUntil([this] { return paintedNs != 0; }, timeoutMs);
}

bool FrameWatch::eventFilter(QObject*, QEvent* event)
{
    // Paints before the new frame is noted don't count, since they still show the old picture. The
    // pending flag keeps a second paint in the same turn from queueing a second stamp.
    if (armed_ && frameNs && !paintPending_ && event->type() == QEvent::Paint) {
        paintPending_ = true;
        QTimer::singleShot(0, this, [this] {
            paintedNs = nowNs();
            armed_ = paintPending_ = false;
        });
    }
    return false;
}

void FrameWatch::frameChanged()
{
    // Only the first new picture after arm() is timed; later ones leave frameNs alone.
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

PaintWatch::PaintWatch(QWidget* widget)
{
    widget->installEventFilter(this);
}

void PaintWatch::arm()
{
    paintedNs = 0;
    pending_ = false;
}

bool PaintWatch::eventFilter(QObject*, QEvent* event)
{
    // The pending flag stays set after the stamp, so there is one stamp for each arm().
    if (!paintedNs && !pending_ && event->type() == QEvent::Paint) {
        pending_ = true;
        QTimer::singleShot(0, this, [this] { paintedNs = nowNs(); });
    }
    return false;
}

bool HandlerClock::eventFilter(QObject*, QEvent* event)
{
    // An event filter runs before the control itself sees the release, so this stamp comes before
    // the clicked signal and its handlers.
    if (event->type() == QEvent::MouseButtonRelease)
        releasedNs = nowNs();
    return false;
}

// ---- the sound player's core --------------------------------------------------

namespace {
// The hook's lambda captures nothing, so the waiting watch is handed to it through this pointer.
SoundWatch* nextSoundWatch = nullptr;
}

void SoundWatch::watchNextPlayer()
{
    nextSoundWatch = this;
    platform::setSoundCoreHook([](mpv_handle* core) {
        // The hook removes itself and empties the slot, so one request attaches to one core and
        // later players go unwatched.
        platform::setSoundCoreHook(nullptr);
        if (SoundWatch* watch = std::exchange(nextSoundWatch, nullptr))
            watch->attach(core);
    });
}

void SoundWatch::attach(mpv_handle* core)
{
    // A weak client doesn't keep the core alive, so the sound player can still end it; loop() then
    // gets the shutdown event.
    client_ = mpv_create_weak_client(core, "bench");
    if (!client_)
        return;
    thread_ = std::thread([this] { loop(); });
}

std::int64_t SoundWatch::startAfter(std::int64_t since, int timeoutMs)
{
    std::unique_lock lock(mutex_);
    // The comparison is strict: with since = 1000, a start stamped 900 belongs to an earlier sound
    // and is passed over.
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return lastStart_ > since; });
    return lastStart_ > since ? lastStart_ : 0;
}

std::string SoundWatch::audioOutput()
{
    std::lock_guard lock(mutex_);
    return audioOutput_;
}

void SoundWatch::join()
{
    if (thread_.joinable())
        thread_.join();
}

void SoundWatch::loop()
{
    for (;;) {
        const mpv_event* event = mpv_wait_event(client_, -1);
        if (event->event_id == MPV_EVENT_SHUTDOWN)
            break;
        if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) {
            // The time is taken before the property is read, so the lookup adds nothing to it, and
            // the lock is taken only after both.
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

// ---- the course -----------------------------------------------------------------

Course::Course()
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
    // Armed before the window is shown, so a frame that comes as soon as it is up is not missed.
    frames_->arm();
    principal_->show();
    shownNs = nowNs();
    if (!frames_->wait(20000))
        fail("the cover video showed no frame");
}

// Defaulted here and not in the header, where Principal is only declared and unique_ptr could not
// delete it.
Course::~Course() = default;

platform::VideoWindow* Course::video() const
{
    return principal_->videoWindow();
}

QWidget* Course::control(const QString& name)
{
    auto* w = principal_->findChild<QWidget*>(name);
    if (!w)
        fail("no control " + name.toStdString());
    return w;
}

void Course::click(const QString& name)
{
    QWidget* w = control(name);
    if (!w->isVisibleTo(principal_.get()))
        fail(name.toStdString() + " is not on show");
    const QPoint at = w->mapTo(principal_.get(), w->rect().center());
    QWidget* hit = principal_->childAt(at);
    // A child of the control may be what lies at its centre, and that still counts as a hit.
    if (hit != w && !w->isAncestorOf(hit))
        fail("a click at " + name.toStdString() + " lands on "
             + (hit ? hit->objectName().toStdString() : std::string("nothing")));
    QTest::mouseClick(principal_->windowHandle(), Qt::LeftButton, {}, at);
}

void Course::clickVideo(const QString& name)
{
    frames_->arm();
    click(name);
    if (!frames_->wait(10000))
        fail("no frame after a click at " + name.toStdString());
    played.push_back(playing());
}

std::string Course::playing() const
{
    return QFileInfo(platform::hostPath(video()->fichero())).absoluteFilePath().toStdString();
}

void Course::clickCard(const QString& name)
{
    // The click below blocks while the card is open, so the back button has to be pressed from a
    // timer that runs inside the card's own event loop.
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
            // Stopped before the click, so a tick during the click's handling can't press the
            // button twice.
            back.stop();
            QTest::mouseClick(card->windowHandle(), Qt::LeftButton, {}, b->mapTo(card, b->rect().center()));
        }
    });
    back.start();
    click(name);  // returns once the card is hidden again
}

bool Course::waitEnded(int timeoutMs)
{
    return runUntil([this] { return !video()->engine()->isPlaying(); }, timeoutMs);
}

}  // namespace bench
