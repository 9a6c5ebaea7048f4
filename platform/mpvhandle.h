#pragma once
// A libmpv handle as both of the program's players want it: no configuration,
// scripts, on-screen controls or input of its own, nothing loaded beside the
// file asked for and nothing that file names (other files, addresses), files
// kept open at their end, and no sound device needed.
#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

struct mpv_handle;

namespace platform {

using MpvOptions = QList<std::pair<QByteArray, QByteArray>>;

struct MpvHandleDeleter {
    void operator()(mpv_handle* mpv) const;  // mpv_terminate_destroy
};
// The one owner of a handle: the player ends and is freed with it.
using MpvHandle = std::unique_ptr<mpv_handle, MpvHandleDeleter>;

// `own`: the player's own options, set after the shared ones; `nullAudio`
// picks mpv's null sound output; `extra` (tests) is set last. Returns an
// initialised handle, or null when libmpv cannot start (LC_NUMERIC is not
// "C", or out of memory), with the reason in `reason`.
MpvHandle createLeanMpv(std::initializer_list<std::pair<const char*, const char*>> own, bool nullAudio,
                        const MpvOptions& extra, QString* reason = nullptr);

// An option or a property observation that mpv refused, on standard error
// with mpv's reason, once per name: an option that a newer libmpv renamed
// shows up there. `what` is "opción" or "observación de la propiedad".
void reportMpvRefusal(const char* what, const char* name, int error);

// What happens when a player cannot start, the sound player's and the video
// window's alike: the standard error, naming the player and libmpv's reason,
// and the end. The course has no error handling of its own; both players are
// libmpv started alike, so when one cannot start the other most likely
// cannot either, and a course without its videos teaches nothing.
// `player`: "sonido" or "vídeo".
[[noreturn]] void playerCannotStart(const QString& player, const QString& reason);

}  // namespace platform
