#pragma once
// The course driven as a learner would, with clocks on its frames, paints, handlers and click sounds.
#include "bench/harness.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct mpv_handle;
class QWidget;

namespace course {
class Principal;
}
namespace platform {
class VideoWindow;
}

namespace bench {

// Runs the event loop until `done` holds or the time is up.
bool runUntil(const std::function<bool()>& done, int timeoutMs);
void idleFor(int msecs);

// Notes when the video window has a new picture and when a paint of it is
// over (the backing store is flushed before the event loop turns again). A
// picture counts as new when its pixels differ from those on show at arm()
// and the file it comes from has started: the engine also draws the picture
// on show again (at a new size, or while the next file starts), and that is
// no new frame.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(platform::VideoWindow* window);
    void arm();
    bool wait(int timeoutMs);

    std::int64_t frameNs = 0;
    std::int64_t paintedNs = 0;
    int redraws = 0;  // pictures drawn again since arm(), before the new one

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    void frameChanged();

    platform::VideoWindow* window_;
    QImage shown_;
    bool armed_ = false;
    bool paintPending_ = false;
};

// Notes the end of a widget's next paint.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget);
    void arm();
    std::int64_t paintedNs = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override;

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
    bool eventFilter(QObject*, QEvent* event) override;
};

// A weak second client on the sound player's mpv core, which the sound call
// hands over as it starts that core; its thread notes every playback start.
class SoundWatch {
public:
    // Watches the core of the next sound player the sound call starts.
    void watchNextPlayer();

    bool attached() const { return client_ != nullptr; }
    // The first playback start after `since`, or 0 when none came in time.
    std::int64_t startAfter(std::int64_t since, int timeoutMs);
    std::string audioOutput();
    // Waits for the core's end (the sound player destroyed).
    void join();

private:
    void attach(mpv_handle* core);
    void loop();

    mpv_handle* client_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t lastStart_ = 0;
    std::string audioOutput_;
};

// What main.cpp does, then the learner's clicks at the controls' places.
class Course {
public:
    Course();
    ~Course();

    platform::VideoWindow* video() const;
    FrameWatch& frames() { return *frames_; }
    QWidget* control(const QString& name);

    // A real click through the window system at the control's centre; it
    // must land on that control (nothing stacked over it).
    void click(const QString& name);
    // Clicks a control that plays a video and waits for its first frame.
    void clickVideo(const QString& name);
    // The host path of the video window's file.
    std::string playing() const;
    // Opens a card with its button and presses the card's back button.
    void clickCard(const QString& name);
    bool waitEnded(int timeoutMs);

    std::int64_t loadedNs = 0, shownNs = 0;
    std::vector<std::string> played;  // host paths of the videos played

private:
    std::unique_ptr<course::Principal> principal_;
    std::unique_ptr<FrameWatch> frames_;
};

}  // namespace bench
