#include "platform/mpvhandle.h"

#include "platform/ending.h"

#include <mpv/client.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace platform {
namespace {

void setOption(mpv_handle* mpv, const char* name, const char* value)
{
    if (const int error = mpv_set_option_string(mpv, name, value); error < 0)
        reportMpvRefusal("opción", name, error);
}

// mpv_create says nothing of why it failed. It refuses a numeric locale
// other than "C" (and says so on standard error itself).
QString whyNotCreated()
{
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (numeric && std::strcmp(numeric, "C") != 0)
        return QStringLiteral("la configuración regional de los números es «%1» y libmpv solo admite «C»")
            .arg(QString::fromLocal8Bit(numeric));
    return QStringLiteral("libmpv no ha dicho por qué");
}

}  // namespace

void MpvHandleDeleter::operator()(mpv_handle* mpv) const { mpv_terminate_destroy(mpv); }

MpvHandle createLeanMpv(std::initializer_list<std::pair<const char*, const char*>> own, bool nullAudio,
                        const MpvOptions& extra, QString* reason)
{
    MpvHandle mpv(mpv_create());
    if (!mpv) {
        if (reason)
            *reason = whyNotCreated();
        return nullptr;
    }
    static constexpr const char* kShared[][2] = {
        {"terminal", "no"},
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        // A file is played for what it holds, never for what it names: no
        // playlist, edit list, cue sheet, HLS or DASH manifest, ordered
        // chapters or archive is followed. FFmpeg reads only what mpv hands
        // it and may open no protocol itself, not even a local file: its
        // ffconcat and SDP demuxers open theirs without asking mpv.
        {"access-references", "no"},
        {"demuxer-lavf-o", "protocol_whitelist=none"},
        // No looking around the file's folder for other files to load.
        {"sub-auto", "no"},
        {"audio-file-auto", "no"},
        {"cover-art-auto", "no"},
        {"keep-open", "yes"},
        {"idle", "yes"},
        {"audio-fallback-to-null", "yes"},
    };
    for (const auto& [name, value] : kShared)
        setOption(mpv.get(), name, value);
    for (const auto& [name, value] : own)
        setOption(mpv.get(), name, value);
    if (nullAudio)
        setOption(mpv.get(), "ao", "null");
    for (const auto& [name, value] : extra)
        setOption(mpv.get(), name.constData(), value.constData());
    if (const int error = mpv_initialize(mpv.get()); error < 0) {
        if (reason)
            *reason = QString::fromUtf8(mpv_error_string(error));
        return nullptr;
    }
    return mpv;
}

void reportMpvRefusal(const char* what, const char* name, int error)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (!reported.insert(std::string(what) + '\0' + name).second)
        return;
    std::fprintf(stderr, "quiroval: mpv: %s «%s» rechazada: %s\n", what, name, mpv_error_string(error));
    std::fflush(stderr);
}

void playerCannotStart(const QString& player, const QString& reason)
{
    standardError(QStringLiteral("No se puede iniciar el reproductor de %1 (libmpv): %2.").arg(player, reason));
}

}  // namespace platform
