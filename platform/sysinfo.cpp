/*
 * Measures the primary screen in twips through a replaceable source function, which runs again for
 * each width or height asked for.
 */
#include "platform/sysinfo.h"

#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

double twipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // No screen, or a dpi of zero or less, counts as 96 dpi: 1440 / 96 = 15. The result is thus
    // above zero and can be divided by.
    return kTwipsPerInch / (dpi > 0 ? dpi : 96.0);
}

QSizeF SysInfo::primaryScreenTwips()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const double perPixel = twipsPerPixel();
    const QSize px = screen->size();
    return {px.width() * perPixel, px.height() * perPixel};
}

SysInfo::SysInfo() : source_(&SysInfo::primaryScreenTwips) {}

SysInfo::SysInfo(Source source) : source_(std::move(source)) {}

void SysInfo::setSource(Source source) { source_ = std::move(source); }

float SysInfo::AnchoEscritorio() const { return static_cast<float>(source_().width()); }

float SysInfo::AltoEscritorio() const { return static_cast<float>(source_().height()); }

}  // namespace platform
