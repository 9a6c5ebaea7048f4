/*
 * Works out a QT_QPA_PLATFORM value from a given environment, and writes it to this process only
 * when there is one to write.
 */
#include "platform/session.h"

namespace platform {

QByteArray qtPlatformFor(const QProcessEnvironment& environment)
{
    // value() gives an empty string for a missing name, so unset and empty test alike.
    const auto set = [&](const QString& name) { return !environment.value(name).isEmpty(); };
    if (set(QStringLiteral("QT_QPA_PLATFORM")))
        return {};
    const bool wayland = set(QStringLiteral("WAYLAND_DISPLAY"))
        || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland";
    if (wayland && set(QStringLiteral("DISPLAY")))
        return QByteArrayLiteral("xcb;wayland");
    return {};
}

void chooseQtPlatform()
{
    const QByteArray chosen = qtPlatformFor(QProcessEnvironment::systemEnvironment());
    if (!chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", chosen);
}

}  // namespace platform
