#pragma once
// What a learner could tell apart on the course window, for before/after
// comparisons. lookOf() takes each of the window's own controls: shown or
// not, place, pointer, caption and picture, and for the video window its
// picture's rectangle, file and settings; changedBetween() names the
// controls that differ. screenState() writes all that as lines QCOMPARE can
// show, with the course state and the hint. Paths are written relative to
// the course folder.
#include "cards/ayuda.h"
#include "platform/controls.h"
#include "platform/videowindow.h"
#include "tests/support/coursefixture.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

namespace testsupport {

inline QString element(const char* array, int index) { return platform::elementName(array, index); }

inline QStringList namesOf(const char* array, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << element(array, i);
    return names;
}

// The six buttons of the section menu, and the video window with its panel.
inline const QStringList kMenuButtons{"BAyuda", "BCreditos", "BFrases", "BIntroduccion", "BSalir", "BVocabulario"};
inline const QStringList kVideoPanel{"BVelocidadLenta", "BVelocidadNormal", "BZoomActiva",
                                     "BZoomDesactiva",  "MCIWnd1",          "Shape1"};

// The hint of the menu screen, and the one a phrase or introduction video writes.
inline const QString kFirstHint = QStringLiteral("Haz clic en los botones de la parte inferior derecha");
inline const QString kReplayHint = QStringLiteral(
    "Haz clic en el triángulo situado en la parte inferior de la ventana de vídeo para verlo otra vez");

inline QString hintText(const CourseFixture& course) { return course.window()->ayuda()->CartelAyuda()->text(); }

inline QString inCourse(const CourseFixture& course, const QString& path)
{
    return QString(path).replace(course.folder(), QStringLiteral("<course>"));
}

// The vocabulary drawing's colour; invalid without a picture.
inline QColor drawingOnShow(const CourseFixture& course)
{
    const QImage image = course.control<platform::PictureControl>("Dibujos")->picture().toImage();
    return image.isNull() ? QColor() : image.pixelColor(225, 240);
}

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

// The video window's own settings; all zero on the other controls.
struct VideoLook {
    QRect picture;  // where its picture lies, zoom applied
    QString file;
    int zoom = 0;
    bool bar = false;
    int speed = 0;
    int volume = 0;
    QSize base;  // the picture's size at zoom 100

    friend bool operator==(const VideoLook&, const VideoLook&) = default;
};

struct ControlLook {
    bool shown = false;
    QRect place;
    int pointer = 0;
    bool cursorSet = false;  // with the custom pointer: the hand
    QString caption;         // a label's or a button's text
    qint64 picture = 0;      // the picture's cache key; 0 without one
    QString colour;          // the picture's colour at 10,10
    VideoLook video;

    friend bool operator==(const ControlLook&, const ControlLook&) = default;
};

using WindowLook = QMap<QString, ControlLook>;

inline QString describe(const QString& name, const ControlLook& look)
{
    const QRect& r = look.place;
    QString line = QStringLiteral("%1 %2 %3,%4 %5x%6 pointer %7%8 \"%9\"")
                       .arg(name, look.shown ? u"shown" : u"hidden")
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(look.pointer)
                       .arg(look.cursorSet ? u" set" : u"")
                       .arg(look.caption);
    if (look.picture != 0 || !look.colour.isEmpty())
        line += QStringLiteral(" picture %1 %2").arg(look.picture).arg(look.colour);
    const VideoLook& v = look.video;
    if (v != VideoLook{}) {
        // The file last: what it holds is not read for place markers.
        line += QStringLiteral(" video picture %1,%2 %3x%4 zoom %5 bar %6 speed %7 volume %8 size %9x%10 \"%11\"")
                    .arg(v.picture.x())
                    .arg(v.picture.y())
                    .arg(v.picture.width())
                    .arg(v.picture.height())
                    .arg(v.zoom)
                    .arg(v.bar)
                    .arg(v.speed)
                    .arg(v.volume)
                    .arg(v.base.width())
                    .arg(v.base.height())
                    .arg(v.file);
    }
    return line;
}

inline QStringList describe(const WindowLook& screen)
{
    QStringList lines;
    for (auto it = screen.cbegin(); it != screen.cend(); ++it)
        lines << describe(it.key(), it.value());
    return lines;
}

// The window's direct children: the menu, the lesson controls, the panels.
inline WindowLook lookOf(const CourseFixture& course)
{
    WindowLook screen;
    const course::Principal* window = course.window();
    for (const QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        ControlLook look;
        look.shown = w->isVisibleTo(window);
        look.place = w->geometry();
        look.pointer = platform::mousePointer(w);
        look.cursorSet = w->testAttribute(Qt::WA_SetCursor);
        if (const auto* label = qobject_cast<const QLabel*>(w))
            look.caption = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            look.caption = button->text();
        if (const auto* picture = qobject_cast<const platform::PictureControl*>(w)) {
            look.picture = picture->picture().cacheKey();
            const QImage image = picture->picture().toImage();
            look.colour = image.isNull() ? QStringLiteral("none") : image.pixelColor(10, 10).name();
        }
        if (const auto* v = qobject_cast<const platform::VideoWindow*>(w)) {
            look.video = {v->pictureRect(), inCourse(course, v->fichero()), v->porcentajeZoom(), v->barraVisible(),
                          v->velocidadVideo(), v->volumen(), QSize(v->baseWidth(), v->baseHeight())};
        }
        QString name = w->objectName();
        if (name.isEmpty())
            name = QStringLiteral("(unnamed %1 %2)").arg(QLatin1String(w->metaObject()->className())).arg(screen.size());
        screen.insert(name, look);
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

inline QStringList screenState(const CourseFixture& course)
{
    QStringList lines = describe(lookOf(course));
    const course::CourseState& s = course.window()->state();
    lines << QStringLiteral("Modo %1 Leccion %2 BloqueActual %3 LeccionElegida %4 NombreVideo \"%5\"")
                 .arg(s.Modo)
                 .arg(s.Leccion)
                 .arg(s.BloqueActual)
                 .arg(s.LeccionElegida)
                 .arg(s.NombreVideo);
    lines << QStringLiteral("hint \"%1\"").arg(hintText(course));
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
            out << inCourse(course, entry);
        else if (entry == u"play" || entry == u"stop" || entry == u"close")
            out << entry;
    }
    return out;
}

// Whether the video window and the rest of its panel are all on show.
inline bool videoPanelShown(const CourseFixture& course)
{
    for (const QString& name : kVideoPanel) {
        if (!course.shown(name))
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
            seen << inCourse(course, call)
                        + QLatin1String(course.shown(QStringLiteral("MCIWnd1")) ? " in a shown window" : " in a hidden window");
        else if (call == u"play")
            seen << QStringLiteral("play, panel %1, hint \"%2\"")
                        .arg(QLatin1String(videoPanelShown(course) ? "shown" : "not all shown"), hintText(course));
        else if (call == u"stop" || call == u"close")
            seen << call;
    };
    action();
    course.engine()->onCall = nullptr;
    return seen;
}

// Clicks the controls named and checks that they changed nothing on show,
// played no sound and gave the video window nothing.
inline void checkClicksChangeNothing(CourseFixture& course, const QStringList& names)
{
    const QStringList was = screenState(course);
    const qsizetype logFrom = course.videoLog().size();
    const qsizetype soundsFrom = course.sounds.size();

    for (const QString& name : names)
        course.clickControl(name);

    QCOMPARE(screenState(course), was);
    QCOMPARE(course.sounds.size(), soundsFrom);
    QCOMPARE(videoCommands(course, logFrom), QStringList());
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
