/*
 * Shows a video in a widget whose picture is a base size times a zoom, with an optional strip
 * below it for a play button and a position bar. Commands and file names go to a MediaEngine,
 * created when first needed; its signals come back to repaint the picture and move the bar. Speed,
 * volume and sizes are kept in Impl, so they can be set before an engine exists. Size changes pass
 * through applyGeometry, which tells the engine of them only after a file has been opened.
 */
#include "platform/videowindow.h"

#include "platform/ending.h"
#include "platform/paths.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

// Also the side of the square play button.
constexpr int kBarHeight = 24;
// QProgressBar counts in whole numbers, so the played fraction is scaled to 0..1000.
constexpr int kPositionSteps = 1000;

QIcon playTriangle()
{
    QPixmap pixmap(12, 12);
    // A new QPixmap holds uninitialised pixels; without the fill they would show around the
    // triangle.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(2, 1);
    triangle.lineTo(11, 6);
    triangle.lineTo(2, 11);
    triangle.closeSubpath();
    painter.fillPath(triangle, Qt::black);
    return QIcon(pixmap);
}

}  // namespace

struct VideoWindow::Impl {
    // Null until a file is set, "play" arrives or setEngine supplies one.
    std::unique_ptr<MediaEngine> engine;
    QToolButton* playButton = nullptr;
    QProgressBar* positionBar = nullptr;

    // As the caller gave it; hostPath is applied at each open.
    QString fichero;
    bool barraVisible = false;
    // Thousandths, like volumen: 500 reaches the engine as 0.5.
    int velocidad = 1000;
    int volumen = 1000;
    int zoom = 100;
    QSize base{240, 180};
    QSize renderSize;  // last told to the engine; invalid until it has a file

    bool shown = true;        // as the course window last set it
    bool heldByHide = false;  // paused because the window was hidden
    bool released = false;    // "close" let the file go; "play" opens it again

    // The picture without the strip, rounded to whole pixels: 240 x 180 at zoom 33 is 79.2 x 59.4,
    // so 79 x 59.
    QSize pictureSize() const
    {
        return QSize(static_cast<int>(std::lround(base.width() * zoom / 100.0)),
                     static_cast<int>(std::lround(base.height() * zoom / 100.0)));
    }
};

VideoWindow::VideoWindow(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>())
{
    // mpv never sees a key or a click: it draws into memory, and the window
    // takes no focus. The course's hand pointer stays outside it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // Qt no longer clears the background before a repaint, so paintEvent has to fill the black
    // areas and the strip itself.
    setAttribute(Qt::WA_OpaquePaintEvent);

    d->playButton = new QToolButton(this);
    d->playButton->setObjectName(QStringLiteral("playButton"));
    d->playButton->setIcon(playTriangle());
    d->playButton->setAutoRaise(true);
    d->playButton->setFocusPolicy(Qt::NoFocus);
    // The first "play" may start libmpv, and end the program.
    connect(d->playButton, &QToolButton::clicked, this,
            [this] { runHandler([this] { setComando(QStringLiteral("play")); }); });

    d->positionBar = new QProgressBar(this);
    d->positionBar->setObjectName(QStringLiteral("positionBar"));
    d->positionBar->setRange(0, kPositionSteps);
    d->positionBar->setValue(0);
    d->positionBar->setTextVisible(false);
    d->positionBar->setFocusPolicy(Qt::NoFocus);

    d->playButton->hide();
    d->positionBar->hide();
    applyGeometry();
}

// Defined here because destroying Impl needs its complete type.
VideoWindow::~VideoWindow() = default;

void VideoWindow::setEngine(std::unique_ptr<MediaEngine> engine)
{
    d->engine = std::move(engine);
    // Forgets the size told to the previous engine; otherwise syncRenderSize would find it
    // unchanged and tell the new one nothing.
    d->renderSize = QSize();
    d->heldByHide = false;
    d->released = false;
    if (!d->engine)
        return;
    connect(d->engine.get(), &MediaEngine::frameChanged, this, [this] { update(QRect(QPoint(), d->pictureSize())); });
    connect(d->engine.get(), &MediaEngine::positionChanged, this, &VideoWindow::showPosition);
    // Hands over what was set while there was no engine; the starting value, 1000, is not sent.
    if (d->velocidad != 1000)
        d->engine->setSpeed(d->velocidad / 1000.0);
    if (d->volumen != 1000)
        d->engine->setVolume(d->volumen / 1000.0);
}

MediaEngine* VideoWindow::engine() const { return d->engine.get(); }

// Returns only with an engine in place, since playerCannotStart does not return; callers then use
// d->engine unchecked. Going through setEngine connects the signals and passes on earlier speed
// and volume.
void VideoWindow::ensureEngine()
{
    if (!d->engine) {
        QString reason;
        auto engine = createMpvEngine(false, {}, &reason);
        if (!engine)
            playerCannotStart(QStringLiteral("vídeo"), reason);
        setEngine(std::move(engine));
    }
}

void VideoWindow::setComando(const QString& command)
{
    // As with the Windows media window the course was made for, commands
    // ignore case.
    const QString c = command.trimmed().toLower();
    if (c == u"play") {
        ensureEngine();
        d->heldByHide = false;
        // After "close" the file has to be opened again before it can play, with the size sent
        // first as in setFichero.
        if (d->released) {
            d->released = false;
            syncRenderSize();
            d->engine->open(hostPath(d->fichero));
        }
        d->engine->play();
        // Played while hidden, the video is paused at once and marked as held, so that showing the
        // window sets it going.
        if (!d->shown) {
            d->engine->setPaused(true);
            d->heldByHide = true;
        }
    } else if (c == u"stop") {
        // Without this, showing the window again would resume a video that had been stopped.
        d->heldByHide = false;
        if (d->engine)
            d->engine->stop();
    } else if (c == u"close") {
        d->heldByHide = false;
        if (d->engine) {
            d->released = true;
            d->engine->close();
        }
    }
}

void VideoWindow::setFichero(const QString& path)
{
    d->fichero = path;
    d->heldByHide = false;
    d->released = false;
    ensureEngine();
    // The engine learns the size before it opens the file, so it need not draw at an older one
    // first.
    syncRenderSize();
    d->engine->open(hostPath(path));
}

QString VideoWindow::fichero() const { return d->fichero; }

void VideoWindow::setBarraVisible(bool visible)
{
    d->barraVisible = visible;
    applyGeometry();
}

bool VideoWindow::barraVisible() const { return d->barraVisible; }

void VideoWindow::setVelocidadVideo(int thousandths)
{
    d->velocidad = thousandths;
    if (d->engine)
        d->engine->setSpeed(thousandths / 1000.0);
}

int VideoWindow::velocidadVideo() const { return d->velocidad; }

void VideoWindow::setVolumen(int thousandths)
{
    d->volumen = thousandths;
    if (d->engine)
        d->engine->setVolume(thousandths / 1000.0);
}

int VideoWindow::volumen() const { return d->volumen; }

void VideoWindow::setPorcentajeZoom(int percent)
{
    // Zero and negative percentages become 1, which makes 240 x 180 a 2 x 2 picture.
    d->zoom = std::max(1, percent);
    applyGeometry();
}

int VideoWindow::porcentajeZoom() const { return d->zoom; }

void VideoWindow::setWidth(int width)
{
    // Sets the size at zoom 100, not the widget's own: 300 at zoom 50 gives 150 pixels. Negative
    // widths become 0.
    d->base.setWidth(std::max(0, width));
    applyGeometry();
}

void VideoWindow::setHeight(int height)
{
    d->base.setHeight(std::max(0, height));
    applyGeometry();
}

int VideoWindow::baseWidth() const { return d->base.width(); }

int VideoWindow::baseHeight() const { return d->base.height(); }

// In the parent's coordinates, leaving out the strip.
QRect VideoWindow::pictureRect() const { return QRect(pos(), d->pictureSize()); }

void VideoWindow::setVisible(bool visible)
{
    // A hidden window stays silent: a playing video holds where it is and
    // goes on from there when the window is shown again, unless a command or
    // a new file came in between (then it stays as that left it).
    d->shown = visible;
    if (d->engine) {
        // Only a video that is playing gets held, so one already paused stays paused when the
        // window comes back.
        if (!visible && !d->heldByHide && d->engine->isPlaying()) {
            d->engine->setPaused(true);
            d->heldByHide = true;
        } else if (visible && d->heldByHide) {
            d->heldByHide = false;
            d->engine->setPaused(false);
        }
    }
    QWidget::setVisible(visible);
}

void VideoWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect picture(QPoint(), d->pictureSize());
    // A repaint confined to the strip does not ask the engine for a frame.
    if (event->rect().intersects(picture)) {
        const QImage frame = d->engine ? d->engine->frame() : QImage();
        if (frame.isNull()) {
            painter.fillRect(picture, Qt::black);
        } else {
            // mpv letterboxes into the size it was given; a frame of another
            // size (drawn before a resize) is fitted with its aspect kept.
            QRect target(QPoint(), frame.deviceIndependentSize().toSize().scaled(picture.size(), Qt::KeepAspectRatio));
            // A 320 x 180 frame in a 240 x 180 picture is scaled to 240 x 135 and centred, which
            // leaves black bars of 22 pixels above and 23 below.
            target.moveCenter(picture.center());
            if (target != picture) {
                const QRegion bars = QRegion(picture).subtracted(target);
                for (const QRect& r : bars)
                    painter.fillRect(r, Qt::black);
            }
            painter.drawImage(target, frame);
        }
    }
    if (d->barraVisible)
        painter.fillRect(QRect(0, picture.height(), width(), kBarHeight), palette().window());
}

void VideoWindow::applyGeometry()
{
    const QSize picture = d->pictureSize();
    resize(picture.width(), picture.height() + (d->barraVisible ? kBarHeight : 0));

    d->playButton->setGeometry(0, picture.height(), kBarHeight, kBarHeight);
    // For a picture 240 wide the bar starts at 28 and is 208 wide, leaving 4 pixels free on either
    // side; max() keeps the width from going negative in a tiny picture.
    d->positionBar->setGeometry(kBarHeight + 4, picture.height() + 7, std::max(0, picture.width() - kBarHeight - 8),
                                kBarHeight - 14);
    d->playButton->setVisible(d->barraVisible);
    d->positionBar->setVisible(d->barraVisible);

    // An engine hears of sizes once it has a file to draw.
    if (d->renderSize.isValid())
        syncRenderSize();
    update();
}

// Converts the picture to device pixels, so 240 x 180 at a ratio of 1.5 is rendered at 360 x 270.
// A size already sent is not sent again.
void VideoWindow::syncRenderSize()
{
    const QSize picture = d->pictureSize();
    const qreal ratio = devicePixelRatioF();
    const QSize render(static_cast<int>(std::lround(picture.width() * ratio)),
                       static_cast<int>(std::lround(picture.height() * ratio)));
    if (d->engine && render != d->renderSize) {
        d->renderSize = render;
        d->engine->setRenderSize(render);
    }
}

void VideoWindow::showPosition()
{
    const double duration = d->engine ? d->engine->duration() : 0;
    const double position = d->engine ? d->engine->position() : 0;
    // Second 3 of 12 gives 250. A duration of zero shows an empty bar instead of dividing by it,
    // and the clamp holds a position beyond the end at 1000.
    const int value = duration > 0 ? static_cast<int>(std::lround(std::clamp(position / duration, 0.0, 1.0) * kPositionSteps)) : 0;
    d->positionBar->setValue(value);
}

}  // namespace platform
