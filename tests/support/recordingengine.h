#pragma once
// A media engine that plays nothing and writes down every call the video
// window makes, for the tests of the windows that drive one. isPlaying()
// follows the calls: true after "play" until "stop", "close" or the next
// "open" (a video that would end by itself never does here).
#include "platform/videowindow.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class RecordingEngine : public platform::MediaEngine {
public:
    // "open <host path>", "play", "stop", "close", "pause 1" / "pause 0",
    // "speed 0.25", "volume 0.01", "size 240x180".
    QStringList log;
    // Called after each call is logged, say to look at the window then.
    std::function<void(const QString& call)> onCall;

    void open(const QString& hostPath) override
    {
        playing_ = false;
        record(QStringLiteral("open ") + hostPath);
    }
    void play() override
    {
        playing_ = true;
        record(QStringLiteral("play"));
    }
    void stop() override
    {
        playing_ = false;
        record(QStringLiteral("stop"));
    }
    void close() override
    {
        playing_ = false;
        record(QStringLiteral("close"));
    }
    void setPaused(bool paused) override { record(paused ? QStringLiteral("pause 1") : QStringLiteral("pause 0")); }
    bool isPlaying() const override { return playing_; }
    void setSpeed(double factor) override { record(QStringLiteral("speed ") + QString::number(factor)); }
    void setVolume(double factor) override { record(QStringLiteral("volume ") + QString::number(factor)); }
    void setRenderSize(const QSize& size) override
    {
        record(QStringLiteral("size %1x%2").arg(size.width()).arg(size.height()));
    }
    QImage frame() const override { return {}; }
    double position() const override { return 0; }
    double duration() const override { return 0; }

private:
    void record(const QString& call)
    {
        log.append(call);
        if (onCall)
            onCall(call);
    }

    bool playing_ = false;
};
