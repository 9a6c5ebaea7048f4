#pragma once
// What a learner could tell apart on the course window, as lines of text that
// QCOMPARE can show: every control's visibility, place, pointer and caption,
// the drawing on show, the course state, the hint and the video window's
// settings. Paths are written relative to the course folder.
#include "cards/ayuda.h"
#include "platform/controls.h"
#include "platform/videowindow.h"
#include "tests/support/coursefixture.h"

#include <QLabel>
#include <QStringList>

#include <functional>
#include <memory>

namespace testsupport {

// Whether a control shows the hand cursor (the learner sees it over it).
inline bool showsHand(const QWidget* w)
{
    return platform::mousePointer(w) == platform::kPointerCustom && w->testAttribute(Qt::WA_SetCursor);
}

// The names of the course window's own controls on show, sorted.
inline QStringList controlsOnShow(const CourseFixture& course)
{
    QStringList names;
    for (QWidget* w : course.window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisibleTo(course.window()))
            names << w->objectName();
    }
    names.sort();
    return names;
}

inline QStringList screenState(CourseFixture& course)
{
    QStringList lines;
    for (QWidget* w : course.window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString line = QStringLiteral("%1 %2 %3,%4 %5x%6 pointer %7")
                           .arg(w->objectName(), w->isVisibleTo(course.window()) ? u"shown" : u"hidden")
                           .arg(w->x())
                           .arg(w->y())
                           .arg(w->width())
                           .arg(w->height())
                           .arg(showsHand(w) ? u"hand" : u"arrow");
        if (auto* label = qobject_cast<QLabel*>(w))
            line += QStringLiteral(" \"%1\"").arg(label->text());
        if (auto* picture = qobject_cast<platform::PictureControl*>(w); picture && w->objectName() == u"Dibujos") {
            const QImage image = picture->picture().toImage();
            line += image.isNull() ? QStringLiteral(" no picture")
                                   : QStringLiteral(" picture %1").arg(image.pixelColor(10, 10).name());
        }
        lines << line;
    }
    lines.sort();
    const course::CourseState& s = course.window()->state();
    lines << QStringLiteral("Modo %1 Leccion %2 BloqueActual %3 LeccionElegida %4 NombreVideo \"%5\"")
                 .arg(s.Modo)
                 .arg(s.Leccion)
                 .arg(s.BloqueActual)
                 .arg(s.LeccionElegida)
                 .arg(s.NombreVideo);
    lines << QStringLiteral("hint \"%1\"").arg(course.window()->ayuda()->CartelAyuda()->text());
    const platform::VideoWindow* v = course.window()->videoWindow();
    lines << QStringLiteral("video \"%1\" bar %2 zoom %3 speed %4 volume %5 size %6x%7")
                 .arg(QString(v->fichero()).replace(course.folder(), QStringLiteral("<course>")))
                 .arg(v->barraVisible())
                 .arg(v->porcentajeZoom())
                 .arg(v->velocidadVideo())
                 .arg(v->volumen())
                 .arg(v->baseWidth())
                 .arg(v->baseHeight());
    return lines;
}

// The files and commands that reached the video window's engine from entry
// `from` of its log on (its own pausing while hidden, and its render sizes,
// are the window's business).
inline QStringList videoCommands(CourseFixture& course, qsizetype from = 0)
{
    QStringList out;
    const QStringList& log = course.videoLog();
    for (qsizetype i = from; i < log.size(); ++i) {
        const QString& entry = log[i];
        if (entry.startsWith(u"open "))
            out << QString(entry).replace(course.folder(), QStringLiteral("<course>"));
        else if (entry == u"play" || entry == u"stop" || entry == u"close")
            out << entry;
    }
    return out;
}

// Whether the video window and the rest of its panel are all on show.
inline bool videoPanelShown(const CourseFixture& course)
{
    for (const char* name : {"MCIWnd1", "Shape1", "BZoomActiva", "BZoomDesactiva", "BVelocidadLenta", "BVelocidadNormal"}) {
        if (!course.shown(QString::fromLatin1(name)))
            return false;
    }
    return true;
}

// Runs `action` and tells each file and command that reached the video
// window with what was on show then: whether the window was shown when its
// file came, and whether the panel was shown and which hint was written
// when "play" came.
inline QStringList watchVideo(CourseFixture& course, const std::function<void()>& action)
{
    QStringList seen;
    course.engine()->onCall = [&](const QString& call) {
        if (call.startsWith(u"open "))
            seen << QString(call).replace(course.folder(), QStringLiteral("<course>"))
                        + QLatin1String(course.shown(QStringLiteral("MCIWnd1")) ? " in a shown window" : " in a hidden window");
        else if (call == u"play")
            seen << QStringLiteral("play, panel %1, hint \"%2\"")
                        .arg(QLatin1String(videoPanelShown(course) ? "shown" : "not all shown"),
                             course.window()->ayuda()->CartelAyuda()->text());
        else if (call == u"stop" || call == u"close")
            seen << call;
    };
    action();
    course.engine()->onCall = nullptr;
    return seen;
}

// One window walked from case to case. Only one fixture may live at a time:
// a fixture destroyed takes the sound recorder and the end handler with it,
// so a case that needs a window of its own calls reset() first.
class WalkedCourse {
public:
    // The window, on a new one at the menu screen when asked or when none is
    // open.
    CourseFixture& get(bool newAtTheMenuScreen = false)
    {
        if (newAtTheMenuScreen || !course_) {
            course_.reset();
            course_ = std::make_unique<CourseFixture>();
            course_->startAtMenu();
        }
        return *course_;
    }
    void reset() { course_.reset(); }

private:
    std::unique_ptr<CourseFixture> course_;
};

// Presses a control of the course window as a learner would; a card that
// the press shows is closed again with its back button.
inline void press(CourseFixture& course, const QString& name)
{
    if (name == u"BAyuda" || name == u"BCreditos")
        course.withCardShown([&] { course.clickControl(name); });
    else
        course.clickControl(name);
}

}  // namespace testsupport
