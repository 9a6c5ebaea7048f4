#pragma once
// The Qt platform the course starts on.
#include <QByteArray>
#include <QProcessEnvironment>

namespace platform {

// What QT_QPA_PLATFORM should be for the course in this environment, or empty
// to leave Qt's own choice. A Wayland client cannot place its own windows,
// and the course's windows stand at fixed places: in a Wayland session
// (WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland) with an X server on DISPLAY
// (XWayland) the answer is "xcb;wayland", X11 first and Wayland only if that
// X server does not answer. A Wayland session without DISPLAY is left to Qt.
// A QT_QPA_PLATFORM the user set stands; an empty one counts as unset, as Qt
// itself reads it.
QByteArray qtPlatformFor(const QProcessEnvironment& environment);

// Sets QT_QPA_PLATFORM for this process from qtPlatformFor() of its own
// environment. Call before the QApplication is created.
void chooseQtPlatform();

}  // namespace platform
