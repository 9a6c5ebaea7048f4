#pragma once
// The click-sound call: plays a WAV file named relative to the current folder
// and returns at once. A new call replaces a sound still playing. The engine
// behind it is created at the first call; one that cannot start ends the
// program (playerCannotStart).
#include "platform/mpvhandle.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Starts hostPath playing, replacing any sound still playing. False when
    // the file is missing or is not a sound that can be played.
    virtual bool play(const QString& hostPath) = 0;
};

// libmpv's player; null when libmpv cannot start, with the reason in
// `reason`. `extra` mpv options are set after the defaults, for tests (say
// mpv's pcm output).
std::unique_ptr<SoundBackend> createMpvSoundBackend(bool nullOutput = false, const MpvOptions& extra = {},
                                                    QString* reason = nullptr);

// Installs the backend that later calls use (tests: a recorder or the null
// output). Passing nullptr goes back to creating libmpv's at the next call.
void setSoundBackend(std::unique_ptr<SoundBackend> backend);

// Called with the mpv core of each sound player libmpv starts, before its
// first sound: the benchmark watches that core's playback starts through a
// client of its own. None unless set; nullptr removes it.
void setSoundCoreHook(void (*hook)(mpv_handle* core));

}  // namespace platform

constexpr std::uint32_t SND_ASYNC = 1;

// name: an 8-bit Windows-1252 file name. Returns 1 when the sound started,
// 0 when it could not be played.
std::int32_t sndPlaySoundA(const char* name, std::uint32_t flags);
