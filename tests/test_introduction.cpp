// The introduction panel: each of its twelve buttons plays its own video
// beside the texts.
#include "cards/ayuda.h"
#include "platform/controls.h"
#include "platform/videowindow.h"
#include "tests/support/coursefixture.h"
#include "tests/support/screenstate.h"
#include "tests/support/testmain.h"

#include <QPushButton>

using testsupport::CourseFixture;
using testsupport::controlsOnShow;
using testsupport::kMenuButtons;
using testsupport::kReplayHint;
using testsupport::kVideoPanel;
using testsupport::press;
using testsupport::videoCommands;
using testsupport::watchVideo;

namespace {

// Expected names of the controls on show once an introduction video has been opened, hence the
// video panel in the list. QCOMPARE on string lists is sensitive to order, so the joined list is
// sorted before it goes out.
QStringList introductionScreen()
{
    QStringList names = kMenuButtons + QStringList{"Image1", "Image2", "Quiroval", "PictureIntroduccion"} + kVideoPanel;
    names.sort();
    return names;
}

// The panel stands at 24, 20 and measures its buttons from its corner.
QPoint inWindow(const QRect& inPanel) { return inPanel.center() + QPoint(24, 20); }

}  // namespace

// Every case runs on the one window that initTestCase opens and leaves on the introduction, so a
// row starts with whatever video the row before it left. The checks hold regardless, because each
// click opens its own file anew.
class TestIntroduction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void buttons_data();
    void buttons();
    void secondClickPlaysAgain_data();
    void secondClickPlaysAgain();

private:
    // Stays null until initTestCase has run; deleting a null pointer does nothing, so
    // cleanupTestCase can run even if no fixture was made.
    CourseFixture* course_ = nullptr;
};

// Walks to the introduction by way of a phrase lesson. Frases_6 is the seventh lesson and its
// first row is entry 6 * 10 + 1 = 61, which leaves "f61" as the video name and -1 as
// LeccionElegida. buttons() relies on both values.
void TestIntroduction::initTestCase()
{
    course_ = new CourseFixture;
    course_->startAtMenu();
    // A phrase video first, so that the course state has something to keep.
    for (const char* name : {"BFrases", "Frases_6", "LabelFrases_0", "BIntroduccion"})
        press(*course_, QString::fromLatin1(name));
}

void TestIntroduction::cleanupTestCase() { delete course_; }

void TestIntroduction::buttons_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");  // in the panel
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << QStringLiteral("Alfabeto") << QRect(372, 160, 73, 17) << "alfabeto";
    QTest::newRow("1") << 1 << QStringLiteral("Género 1") << QRect(372, 216, 73, 17) << "genero1";
    QTest::newRow("2") << 2 << QStringLiteral("Género 2") << QRect(372, 232, 73, 17) << "genero2";
    QTest::newRow("3") << 3 << QStringLiteral("Género 3") << QRect(372, 248, 73, 17) << "genero3";
    QTest::newRow("4") << 4 << QStringLiteral("Número 1") << QRect(372, 288, 73, 17) << "numero1";
    QTest::newRow("5") << 5 << QStringLiteral("Número 2") << QRect(372, 336, 73, 17) << "numero2";
    QTest::newRow("6") << 6 << QStringLiteral("Número 3") << QRect(372, 352, 73, 17) << "numero3";
    QTest::newRow("7") << 7 << QStringLiteral("T. Verbal") << QRect(372, 392, 73, 17) << "tverbal";
    QTest::newRow("8") << 8 << QStringLiteral("Personales") << QRect(368, 448, 81, 17) << "pronomb1";
    QTest::newRow("9") << 9 << QStringLiteral("Posesivos") << QRect(368, 464, 81, 17) << "pronomb2";
    QTest::newRow("10") << 10 << QStringLiteral("Demostrativos") << QRect(368, 480, 81, 17) << "pronomb3";
    QTest::newRow("11") << 11 << QStringLiteral("Números") << QRect(372, 520, 73, 17) << "numeros";
}

void TestIntroduction::buttons()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    // Serves both as the expected geometry and as the click target. For row 0 the centre of 372,
    // 160, 73 x 17 is 408, 168, and inWindow() moves it to 432, 188 in the window, so a button
    // drawn in the right place but covered or shifted would fail.
    QFETCH(QRect, place);
    QFETCH(QString, name);
    CourseFixture& course = *course_;
    auto* button = course.control<QPushButton>(platform::elementName("BvideoIntroduccion", index));
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), place);
    QVERIFY(testsupport::showsHand(button));
    // A copy, not a reference, so that it keeps the values from before the click while s below
    // shows the ones after it.
    const course::CourseState was = course.window()->state();

    // No course folder here holds a video: every button names a missing file.
    const QStringList seen = watchVideo(course, [&] { course.clickAt(inWindow(place)); });

    QCOMPARE(seen, (QStringList{QStringLiteral("open <course>/introduccion/%1.mpg in a shown window").arg(name),
                                QStringLiteral("play, panel shown, hint \"%1\"").arg(kReplayHint)}));
    platform::VideoWindow* video = course.window()->videoWindow();
    // The window keeps the path as the course joined it, with backslashes; the log line above
    // shows the same file with forward slashes.
    QCOMPARE(video->fichero(), course.folder() + QStringLiteral("\\introduccion\\") + name + QStringLiteral(".mpg"));
    QCOMPARE(video->pos(), QPoint(516, 128));
    QCOMPARE(video->porcentajeZoom(), 100);
    QCOMPARE(controlsOnShow(course), introductionScreen());
    // No course state changes: the video's name is not kept.
    const course::CourseState& s = course.window()->state();
    QCOMPARE(s.Modo, course::ModoIntroduccion);
    QCOMPARE(s.Leccion, was.Leccion);
    QCOMPARE(s.BloqueActual, was.BloqueActual);
    QCOMPARE(int(s.LeccionElegida), -1);
    // Still the phrase video from initTestCase, although an introduction video has just been
    // opened.
    QCOMPARE(s.NombreVideo, QStringLiteral("f61"));
}

void TestIntroduction::secondClickPlaysAgain_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("name");
    QTest::newRow("the same button") << 3 << 3 << "genero3";
    QTest::newRow("another button while one plays") << 0 << 11 << "numeros";
}

void TestIntroduction::secondClickPlaysAgain()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, name);
    CourseFixture& course = *course_;
    course.clickControl(platform::elementName("BvideoIntroduccion", first));
    // Without a running video the second click would not test a replacement at all.
    QVERIFY(course.engine()->isPlaying());
    // Taken after the first click, so the comparison below sees just the commands of the second
    // one.
    const qsizetype logFrom = course.videoLog().size();

    course.clickControl(platform::elementName("BvideoIntroduccion", second));

    // The new file takes the place of the playing one, no "stop" first.
    QCOMPARE(videoCommands(course, logFrom),
             (QStringList{QStringLiteral("open <course>/introduccion/%1.mpg").arg(name), "play"}));
}

QUIROVAL_TEST_MAIN(TestIntroduction)
#include "test_introduction.moc"
