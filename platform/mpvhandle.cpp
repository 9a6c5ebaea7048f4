#include "platform/mpvhandle.h"

#include <mpv/client.h>

namespace platform {

void MpvHandleDeleter::operator()(mpv_handle* mpv) const { mpv_terminate_destroy(mpv); }

MpvHandle createLeanMpv(std::initializer_list<std::pair<const char*, const char*>> own, bool nullAudio,
                        const MpvOptions& extra)
{
    MpvHandle mpv(mpv_create());
    if (!mpv)
        return nullptr;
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
        mpv_set_option_string(mpv.get(), name, value);
    for (const auto& [name, value] : own)
        mpv_set_option_string(mpv.get(), name, value);
    if (nullAudio)
        mpv_set_option_string(mpv.get(), "ao", "null");
    for (const auto& [name, value] : extra)
        mpv_set_option_string(mpv.get(), name.constData(), value.constData());
    if (mpv_initialize(mpv.get()) < 0)
        return nullptr;
    return mpv;
}

}  // namespace platform
