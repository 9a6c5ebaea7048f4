#include "platform/sound.h"

#include "platform/files.h"
#include "platform/mpvhandle.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <memory>

#include <mpv/client.h>

namespace platform {
namespace {

// A RIFF/WAVE file with a format chunk among its first chunks: enough to tell
// a sound from a missing, empty or foreign file before anything plays.
bool isWaveFile(const QString& path)
{
    const std::unique_ptr<QFile> opened = openRegularFile(path);
    if (!opened)
        return false;
    QFile& file = *opened;
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return false;
    for (int chunk = 0; chunk < 16; ++chunk) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return false;
        if (header.startsWith("fmt "))
            return true;
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        if (!file.seek(file.pos() + size + (size & 1)))
            return false;
    }
    return false;
}

// One mpv handle for every click. keep-open leaves the handle's player ready
// at the end of each sound, so the next replace starts at once (without it
// back-to-back clicks stalled); pause turns on at that end, hence pause=no
// with every load. Nothing reads its events: they are switched off.
class MpvSoundBackend final : public SoundBackend {
public:
    explicit MpvSoundBackend(MpvHandle mpv) : mpv_(std::move(mpv)) {}

    bool play(const QString& hostPath) override
    {
        const QFileInfo info(hostPath);
        if (!info.isFile() || !info.isReadable())
            return false;
        // Replies and the like, though switched off, never pile up.
        while (mpv_wait_event(mpv_.get(), 0)->event_id != MPV_EVENT_NONE) {
        }
        int no = 0;
        mpv_set_property_async(mpv_.get(), 0, "pause", MPV_FORMAT_FLAG, &no);
        const QByteArray path = info.absoluteFilePath().toUtf8();
        const char* args[] = {"loadfile", path.constData(), "replace", nullptr};
        return mpv_command_async(mpv_.get(), 0, args) >= 0;
    }

private:
    MpvHandle mpv_;
};

std::unique_ptr<SoundBackend>& installedBackend()
{
    static std::unique_ptr<SoundBackend> backend;
    return backend;
}

void (*soundCoreHook)(mpv_handle*) = nullptr;

}  // namespace

std::unique_ptr<SoundBackend> createMpvSoundBackend(bool nullOutput, const MpvOptions& extra, QString* reason)
{
    MpvHandle mpv = createLeanMpv({{"vid", "no"}, {"audio-display", "no"}}, nullOutput, extra, reason);
    if (!mpv)
        return nullptr;
    // Ids that this libmpv no longer has are refused; none of them comes.
    for (int id = MPV_EVENT_SHUTDOWN + 1; id <= MPV_EVENT_HOOK; ++id)
        mpv_request_event(mpv.get(), static_cast<mpv_event_id>(id), 0);
    if (soundCoreHook)
        soundCoreHook(mpv.get());
    return std::make_unique<MpvSoundBackend>(std::move(mpv));
}

void setSoundBackend(std::unique_ptr<SoundBackend> backend)
{
    installedBackend() = std::move(backend);
}

void setSoundCoreHook(void (*hook)(mpv_handle*))
{
    soundCoreHook = hook;
}

}  // namespace platform

std::int32_t sndPlaySoundA(const char* name, std::uint32_t flags)
{
    // Every sound is played asynchronously, SND_ASYNC or not: the course
    // passes nothing else.
    Q_UNUSED(flags);
    auto& backend = platform::installedBackend();
    if (!backend) {
        // Bound at the first call, whatever that call's file.
        QString reason;
        backend = platform::createMpvSoundBackend(false, {}, &reason);
        if (!backend)
            platform::playerCannotStart(QStringLiteral("sonido"), reason);
    }
    if (!name)
        return 0;
    const QString path = platform::hostPath(platform::fromWindows1252(name));
    if (!platform::isWaveFile(path))
        return 0;
    return backend->play(QFileInfo(path).absoluteFilePath()) ? 1 : 0;
}
