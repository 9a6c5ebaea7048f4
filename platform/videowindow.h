#pragma once
// The video window: one video file at a time, its picture drawn inside this
// widget (embedded in the course window) and an optional play bar at its foot.
//
// The course window drives it through the widget's own place and visibility
// (move, setVisible) and six properties: Comando ("play", "stop", "close"),
// Fichero (a Windows path, see hostPath), BarraVisible, VelocidadVideo and
// Volumen (thousandths of normal) and PorcentajeZoom.
// setWidth/setHeight give the picture's size at zoom 100; the play bar, when
// shown, lies below the picture and is not counted in that size.
//
// The decoding and drawing are a MediaEngine's: libmpv in the program, a
// recorder in the tests. A path that names no playable file leaves the
// picture empty and reports nothing: the course goes on. libmpv's engine is
// made at the first file or "play"; one that cannot start ends the program
// (playerCannotStart).
#include <QByteArray>
#include "platform/mpvhandle.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>

namespace platform {

class MediaEngine : public QObject {
    Q_OBJECT
public:
    // Makes hostPath the current file, in place of any open or playing one;
    // it waits at its start, not playing. A file that cannot be opened gives
    // an empty picture.
    virtual void open(const QString& hostPath) = 0;
    // Plays the current file from its beginning, also after it ended.
    virtual void play() = 0;
    // Ends the playback in progress; nothing when none runs.
    virtual void stop() = 0;
    // Releases the file; the picture becomes empty.
    virtual void close() = 0;
    // Holds or resumes a playback in progress without moving it.
    virtual void setPaused(bool paused) = 0;
    virtual bool isPlaying() const = 0;
    virtual void setSpeed(double factor) = 0;   // 1.0 normal
    virtual void setVolume(double factor) = 0;  // 1.0 normal
    // The size in pixels the picture is drawn at (aspect kept inside it).
    virtual void setRenderSize(const QSize& size) = 0;
    virtual QImage frame() const = 0;
    // Seconds; duration 0 when no file is open.
    virtual double position() const = 0;
    virtual double duration() const = 0;

Q_SIGNALS:
    void frameChanged();
    void positionChanged();
};

// libmpv's engine. `nullOutputs` picks the null audio output, for runs
// without a sound device; the picture needs no device (it is drawn in memory).
std::unique_ptr<MediaEngine> createMpvEngine(bool nullOutputs = false);

// The same with extra mpv options set after the defaults, for tests and the
// bench only (say {"untimed", "yes"} or {"ao", "pcm"}). Null when libmpv
// cannot start, with the reason in `reason`.
std::unique_ptr<MediaEngine> createMpvEngine(bool nullOutputs, const MpvOptions& extra, QString* reason = nullptr);

class VideoWindow : public QWidget {
    Q_OBJECT
public:
    explicit VideoWindow(QWidget* parent = nullptr);
    ~VideoWindow() override;

    // Replaces the engine (before any file is given). The window owns it.
    void setEngine(std::unique_ptr<MediaEngine> engine);
    MediaEngine* engine() const;

    void setComando(const QString& command);
    void setFichero(const QString& path);
    QString fichero() const;
    void setBarraVisible(bool visible);
    bool barraVisible() const;
    void setVelocidadVideo(int thousandths);
    int velocidadVideo() const;
    void setVolumen(int thousandths);
    int volumen() const;
    void setPorcentajeZoom(int percent);
    int porcentajeZoom() const;

    // The picture's size at zoom 100.
    void setWidth(int width);
    void setHeight(int height);
    int baseWidth() const;
    int baseHeight() const;
    // Where the picture lies, in the parent's coordinates (zoom applied).
    QRect pictureRect() const;

    // Hiding holds a playing video where it is; showing lets it go on,
    // unless a command or a new file came in between.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ensureEngine();
    void applyGeometry();
    void syncRenderSize();
    void showPosition();

    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
