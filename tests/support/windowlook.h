#pragma once
// What a learner sees of the course window's own controls, one line per
// control: shown or not, place and size, pointer, caption and picture. The
// video window is told by the rectangle of its picture, its zoom and its
// file. Comparing two of these tells what a click changed.
#include "course/principal.h"
#include "platform/controls.h"
#include "platform/videowindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMap>
#include <QStringList>

namespace testsupport {

struct ControlLook {
    bool shown = false;
    QRect place;
    int pointer = 0;
    QString caption;
    qint64 picture = 0;  // the picture's cache key; 0 without one

    friend bool operator==(const ControlLook&, const ControlLook&) = default;
};

using WindowLook = QMap<QString, ControlLook>;

inline QString describe(const QString& name, const ControlLook& look)
{
    const QRect& r = look.place;
    return QStringLiteral("%1 %2 %3,%4 %5x%6 pointer %7 picture %8 \"%9\"")
        .arg(name, look.shown ? QStringLiteral("shown") : QStringLiteral("hidden"))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(look.pointer)
        .arg(look.picture)
        .arg(look.caption);
}

inline QStringList describe(const WindowLook& screen)
{
    QStringList lines;
    for (auto it = screen.cbegin(); it != screen.cend(); ++it)
        lines << describe(it.key(), it.value());
    return lines;
}

// The window's direct children: the menu, the lesson controls, the panels.
inline WindowLook lookOf(const course::Principal* window)
{
    WindowLook screen;
    for (const QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->objectName().isEmpty())
            continue;
        ControlLook look;
        look.shown = w->isVisibleTo(window);
        look.place = w->geometry();
        look.pointer = platform::mousePointer(w);
        if (const auto* video = qobject_cast<const platform::VideoWindow*>(w)) {
            look.place = video->pictureRect();
            look.caption = QStringLiteral("%1 %2%").arg(video->fichero()).arg(video->porcentajeZoom());
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            look.caption = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            look.caption = button->text();
        } else if (const auto* picture = qobject_cast<const platform::PictureControl*>(w)) {
            look.picture = picture->picture().cacheKey();
        }
        screen.insert(w->objectName(), look);
    }
    return screen;
}

// The names of the controls that look different in `after`.
inline QStringList changedBetween(const WindowLook& before, const WindowLook& after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            changed << it.key();
    }
    return changed;
}

}  // namespace testsupport
