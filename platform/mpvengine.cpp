// libmpv behind MediaEngine. The picture comes from the render API's software
// renderer, drawn into a QImage on the GUI thread: it needs no OpenGL and no
// native window, so it works the same on a desktop, under Xvfb and on the
// offscreen platform, and QWidget::grab() sees the real picture.
//
// mpv's own threads never touch Qt objects: its wakeup and render-update
// callbacks only post a queued call to this object, and the events are read
// on the GUI thread. Every request to mpv from here is asynchronous, because
// this thread is also the render thread: waiting for mpv's core while the
// core waits for a frame to be rendered would stall both.
#include "platform/videowindow.h"
#include "platform/mpvhandle.h"

#include <QFileInfo>
#include <QMetaObject>

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

enum ObservedProperty : std::uint64_t { kTimePos = 1, kDuration, kEofReached };

struct RenderContextDeleter {
    void operator()(mpv_render_context* render) const { mpv_render_context_free(render); }
};
using RenderContext = std::unique_ptr<mpv_render_context, RenderContextDeleter>;

class MpvEngine final : public MediaEngine {
public:
    ~MpvEngine() override;

    static std::unique_ptr<MpvEngine> create(bool nullOutputs, const MpvOptions& extra, QString* reason);

    void open(const QString& hostPath) override;
    void play() override;
    void stop() override;
    void close() override;
    void setPaused(bool paused) override;
    bool isPlaying() const override { return playing_; }
    void setSpeed(double factor) override;
    void setVolume(double factor) override;
    void setRenderSize(const QSize& size) override;
    QImage frame() const override { return hasPicture_ ? frame_ : QImage(); }
    double position() const override { return position_; }
    double duration() const override { return duration_; }

private:
    MpvEngine() = default;

    static void wakeup(void* self);
    static void renderUpdate(void* self);
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void handleProperty(std::uint64_t id, const mpv_event_property& property);
    void renderUpdateArrived();
    void render();
    // The file given last has started in mpv: events and frames are its own.
    bool currentStarted() const { return currentId_ >= 0 && startedId_ == currentId_; }
    // Forgets the current file; its picture too, unless a new one follows.
    void dropFile(bool keepPicture = false);
    // Black until a frame comes.
    void dropPicture();

    void setFlag(const char* name, bool value);
    void setDouble(const char* name, double value);
    void command(std::initializer_list<const char*> args, std::uint64_t reply = 0);

    MpvHandle mpv_;
    RenderContext render_;  // belongs to mpv_
    std::atomic_bool wakeupPosted_{false};
    std::atomic_bool renderPosted_{false};

    // open() asks mpv for a file; its reply names the playlist entry, and
    // only that entry's events count. Older replies and entries are stale.
    std::uint64_t openSerial_ = 0;
    std::int64_t currentId_ = -1;
    std::int64_t startedId_ = -1;
    bool loaded_ = false;
    bool playing_ = false;

    QSize renderSize_{240, 180};
    QImage frame_;
    QImage scratch_;
    bool hasPicture_ = false;
    double position_ = 0;
    double duration_ = 0;
};

MpvEngine::~MpvEngine()
{
    // Callbacks first, so none can post to an object being destroyed; then
    // the render context, which must go before the handle it belongs to.
    if (render_)
        mpv_render_context_set_update_callback(render_.get(), nullptr, nullptr);
    mpv_set_wakeup_callback(mpv_.get(), nullptr, nullptr);
    render_.reset();
    mpv_.reset();
}

std::unique_ptr<MpvEngine> MpvEngine::create(bool nullOutputs, const MpvOptions& extra, QString* reason)
{
    MpvHandle mpv = createLeanMpv(
        {
            {"vo", "libmpv"},
            {"osd-level", "0"},
            {"osd-bar", "no"},
            {"input-vo-keyboard", "no"},
            {"input-cursor", "no"},
            {"cursor-autohide", "no"},
            {"window-dragging", "no"},
            // One decoding thread: MPEG-1 at this size needs no more, frame
            // threads only delay the first picture, and it quiets a warning.
            {"vd-lavc-threads", "1"},
            // The render call would otherwise wait for each frame's display
            // time on the GUI thread.
            {"video-timing-offset", "0"},
            {"pause", "yes"},
        },
        nullOutputs, extra, reason);
    if (!mpv)
        return nullptr;

    std::unique_ptr<MpvEngine> engine(new MpvEngine);
    engine->mpv_ = std::move(mpv);
    mpv_handle* handle = engine->mpv_.get();

    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context* render = nullptr;
    if (const int error = mpv_render_context_create(&render, handle, params); error < 0) {
        if (reason)
            *reason = QString::fromUtf8(mpv_error_string(error));
        return nullptr;
    }
    engine->render_.reset(render);
    mpv_render_context_set_update_callback(render, &MpvEngine::renderUpdate, engine.get());

    static constexpr struct {
        ObservedProperty id;
        const char* name;
        mpv_format format;
    } kObserved[] = {
        {kTimePos, "time-pos", MPV_FORMAT_DOUBLE},
        {kDuration, "duration", MPV_FORMAT_DOUBLE},
        {kEofReached, "eof-reached", MPV_FORMAT_FLAG},
    };
    for (const auto& [id, name, format] : kObserved) {
        if (const int error = mpv_observe_property(handle, id, name, format); error < 0)
            reportMpvRefusal("observación de la propiedad", name, error);
    }
    mpv_set_wakeup_callback(handle, &MpvEngine::wakeup, engine.get());
    return engine;
}

// Both callbacks run on mpv's threads: post, at most one call waiting.
void MpvEngine::wakeup(void* self)
{
    auto* engine = static_cast<MpvEngine*>(self);
    if (!engine->wakeupPosted_.exchange(true))
        QMetaObject::invokeMethod(engine, &MpvEngine::drainEvents, Qt::QueuedConnection);
}

void MpvEngine::renderUpdate(void* self)
{
    auto* engine = static_cast<MpvEngine*>(self);
    if (!engine->renderPosted_.exchange(true))
        QMetaObject::invokeMethod(engine, &MpvEngine::renderUpdateArrived, Qt::QueuedConnection);
}

void MpvEngine::drainEvents()
{
    wakeupPosted_ = false;
    for (;;) {
        const mpv_event* event = mpv_wait_event(mpv_.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MpvEngine::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY: {
        if (event.reply_userdata != openSerial_ || openSerial_ == 0)
            break;
        const auto* reply = static_cast<const mpv_event_command*>(event.data);
        if (event.error < 0 || reply->result.format != MPV_FORMAT_NODE_MAP) {
            openSerial_ = 0;
            dropFile();
            break;
        }
        const mpv_node_list* map = reply->result.u.list;
        for (int i = 0; i < map->num; ++i) {
            if (std::strcmp(map->keys[i], "playlist_entry_id") == 0 && map->values[i].format == MPV_FORMAT_INT64)
                currentId_ = map->values[i].u.int64;
        }
        break;
    }
    case MPV_EVENT_START_FILE:
        startedId_ = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        if (currentStarted()) {
            loaded_ = true;
            // Its tracks are chosen by now; the answer tells whether a
            // picture will come to replace the one on show.
            mpv_get_property_async(mpv_.get(), openSerial_, "current-tracks/video/id", MPV_FORMAT_INT64);
        }
        break;
    case MPV_EVENT_GET_PROPERTY_REPLY:
        // No video track: black, or the last file's picture stays for good.
        if (event.reply_userdata == openSerial_ && openSerial_ != 0 && loaded_
            && event.error == MPV_ERROR_PROPERTY_UNAVAILABLE)
            dropPicture();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        // Not a video after all: an empty picture, and nothing said.
        if (currentId_ >= 0 && end->playlist_entry_id == currentId_ && end->reason == MPV_END_FILE_REASON_ERROR) {
            openSerial_ = 0;
            dropFile();
        }
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        if (currentStarted())
            handleProperty(event.reply_userdata, *static_cast<const mpv_event_property*>(event.data));
        break;
    default:
        break;
    }
}

void MpvEngine::handleProperty(std::uint64_t id, const mpv_event_property& property)
{
    const bool isDouble = property.format == MPV_FORMAT_DOUBLE;
    switch (id) {
    case kTimePos:
        position_ = isDouble ? std::max(0.0, *static_cast<const double*>(property.data)) : 0.0;
        Q_EMIT positionChanged();
        break;
    case kDuration:
        duration_ = isDouble ? *static_cast<const double*>(property.data) : 0.0;
        Q_EMIT positionChanged();
        break;
    case kEofReached:
        // keep-open holds the last frame and pauses there.
        if (property.format == MPV_FORMAT_FLAG && *static_cast<const int*>(property.data))
            playing_ = false;
        break;
    default:
        break;
    }
}

void MpvEngine::renderUpdateArrived()
{
    renderPosted_ = false;
    // Read the events first, so a frame is judged by what mpv said before it.
    drainEvents();
    if (mpv_render_context_update(render_.get()) & MPV_RENDER_UPDATE_FRAME)
        render();
}

void MpvEngine::render()
{
    // mpv waits for each frame to be rendered, so frames of a file that is no
    // longer ours, and the black it draws between files, are rendered too,
    // but aside: the picture on show stays until the new file's first frame
    // (or until that file turns out to have no picture).
    mpv_render_frame_info next{};
    const mpv_render_param query{MPV_RENDER_PARAM_NEXT_FRAME_INFO, &next};
    const bool hasFrame =
        mpv_render_context_get_info(render_.get(), query) >= 0 && (next.flags & MPV_RENDER_FRAME_INFO_PRESENT);
    QImage& target = currentStarted() && hasFrame ? frame_ : scratch_;
    if (target.size() != renderSize_)
        target = QImage(renderSize_, QImage::Format_RGB32);

    int size[2] = {target.width(), target.height()};
    char format[] = "bgr0";
    std::size_t stride = static_cast<std::size_t>(target.bytesPerLine());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, target.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(render_.get(), params) < 0 || &target != &frame_)
        return;

    // "bgr0" leaves the fourth byte undefined; Qt reads it as alpha 0xff.
    for (int y = 0; y < target.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(target.scanLine(y));
        for (int x = 0; x < target.width(); ++x)
            line[x] |= 0xff000000u;
    }
    hasPicture_ = true;
    Q_EMIT frameChanged();
}

void MpvEngine::dropFile(bool keepPicture)
{
    currentId_ = -1;
    loaded_ = false;
    playing_ = false;
    position_ = 0;
    duration_ = 0;
    if (!keepPicture)
        dropPicture();
    Q_EMIT positionChanged();
}

void MpvEngine::dropPicture()
{
    if (!hasPicture_)
        return;
    hasPicture_ = false;
    Q_EMIT frameChanged();
}

void MpvEngine::open(const QString& hostPath)
{
    // mpv would play a folder's files as a playlist; only a file will do.
    const QFileInfo info(hostPath);
    if (hostPath.isEmpty() || !info.isFile() || !info.isReadable()) {
        openSerial_ = 0;
        command({"stop"});
        dropFile();
        return;
    }
    // The old picture stays on show until the new file's first frame.
    dropFile(true);

    // A load keeps mpv's pause as it was: set it, the file waits at its start.
    setFlag("pause", true);
    const QByteArray path = info.absoluteFilePath().toUtf8();
    command({"loadfile", path.constData(), "replace"}, ++openSerial_);
}

void MpvEngine::play()
{
    if (openSerial_ == 0)
        return;  // no file, or one that could not be opened
    // A loaded file may be anywhere, also at its end; one still loading
    // starts at its beginning anyway.
    if (loaded_)
        command({"seek", "0", "absolute"});
    setFlag("pause", false);
    playing_ = true;
}

void MpvEngine::stop()
{
    if (!playing_)
        return;
    setFlag("pause", true);
    playing_ = false;
}

void MpvEngine::close()
{
    openSerial_ = 0;
    command({"stop"});
    dropFile();
}

void MpvEngine::setPaused(bool paused)
{
    if (playing_)
        setFlag("pause", paused);
}

void MpvEngine::setSpeed(double factor)
{
    setDouble("speed", std::clamp(factor, 0.01, 100.0));
}

void MpvEngine::setVolume(double factor)
{
    // mpv's volume is cubic: gain = (volume / 100)^3, up to volume-max 130.
    setDouble("volume", std::clamp(100.0 * std::cbrt(std::max(0.0, factor)), 0.0, 130.0));
}

void MpvEngine::setRenderSize(const QSize& size)
{
    const QSize wanted = size.expandedTo(QSize(1, 1));
    if (wanted == renderSize_)
        return;
    renderSize_ = wanted;
    // Draw the frame on show again at the new size, not only at the next one.
    if (hasPicture_ && currentStarted())
        render();
}

void MpvEngine::setFlag(const char* name, bool value)
{
    int flag = value ? 1 : 0;
    mpv_set_property_async(mpv_.get(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvEngine::setDouble(const char* name, double value)
{
    mpv_set_property_async(mpv_.get(), 0, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvEngine::command(std::initializer_list<const char*> args, std::uint64_t reply)
{
    const char* argv[8] = {};
    std::copy(args.begin(), args.end(), argv);
    mpv_command_async(mpv_.get(), reply, argv);
}

}  // namespace

std::unique_ptr<MediaEngine> createMpvEngine(bool nullOutputs)
{
    return createMpvEngine(nullOutputs, {});
}

std::unique_ptr<MediaEngine> createMpvEngine(bool nullOutputs, const MpvOptions& extra, QString* reason)
{
    return MpvEngine::create(nullOutputs, extra, reason);
}

}  // namespace platform
