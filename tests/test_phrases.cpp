// Phrase lessons: a number opens its lesson, a row plays its phrase.
#include "platform/controls.h"
#include "platform/videowindow.h"
#include "tests/support/contentfiles.h"
#include "tests/support/coursefixture.h"
#include "tests/support/screenstate.h"
#include "tests/support/testmain.h"

using testsupport::CourseFixture;
using testsupport::checkClicksChangeNothing;
using testsupport::controlsOnShow;
using testsupport::element;
using testsupport::hintText;
using testsupport::kMenuButtons;
using testsupport::kReplayHint;
using testsupport::kVideoPanel;
using testsupport::press;
using testsupport::showsHand;
using testsupport::videoCommands;
using testsupport::watchVideo;

namespace {

const QString kLessonHint = QStringLiteral(
    "Haz clic en una frase de esta lección o en las flechas de la parte superior para elegir otra lección u otro "
    "bloque dentro de la misma lección");
// Sorted names of the controls on show in lesson `index`, with or without the video panel. The
// LabelVideo labels are not among them: they carry the file names but stay hidden.
QStringList lessonScreen(int index, bool withVideo)
{
    QStringList names = kMenuButtons;
    names << "Image1" << "Image2" << "Cartel_0" << element("Frases", index);
    // The first lesson has no previous arrow and the last, index 17, no next one; lessons between
    // show both.
    if (index != 0)
        names << "Flecha_0";
    if (index != 17)
        names << "Flecha_1";
    for (int k = 0; k <= 9; ++k)
        names << element("LabelFrases", k) << element("LabelNumeroFrases", k);
    if (withVideo)
        names << kVideoPanel;
    names.sort();
    return names;
}

// The screen right after number `index` was clicked on the grid; its rows
// show entries `first` to `first` + 9.
void checkLessonOpened(CourseFixture& course, int index, int headingLeft, int first)
{
    // A QCOMPARE that fails here returns from this helper and not from the test, so a caller with
    // more steps has to ask QTest::currentTestFailed() afterwards.
    QCOMPARE(controlsOnShow(course), lessonScreen(index, false));
    // From the callers' data the heading stands at 368 for lessons 1 and 9 and at 356 for 10 and
    // 18, so two-digit numbers start further left.
    QCOMPARE(course.control(element("Frases", index))->pos(), QPoint(headingLeft, 30));
    QCOMPARE(course.control("Cartel_0")->pos(), QPoint(24, 32));
    QCOMPARE(course.control("Flecha_0")->pos(), QPoint(288, 32));
    QCOMPARE(course.control("Flecha_1")->pos(), QPoint(432, 32));
    // Goes through all eighteen numbers, hidden ones too, since the grid had given each of them
    // the hand.
    for (int i = 0; i <= 17; ++i)
        QVERIFY2(!showsHand(course.control(element("Frases", i))), qPrintable(element("Frases", i)));
    QStringList numbers;
    // Row k shows entry first + k: lesson 9 begins at 81, so its last row is entry 90. The visible
    // numbering starts again at "1:" in each lesson.
    for (int k = 0; k <= 9; ++k) {
        const int n = first + k;
        QCOMPARE(course.control<QLabel>(element("LabelFrases", k))->text(), QStringLiteral("Frase %1").arg(n));
        QCOMPARE(course.control<QLabel>(element("LabelVideo", k))->text(), QStringLiteral("f%1").arg(n));
        numbers << course.control<QLabel>(element("LabelNumeroFrases", k))->text();
    }
    QCOMPARE(numbers, (QStringList{"1:", "2:", "3:", "4:", "5:", "6:", "7:", "8:", "9:", "10:"}));
    QCOMPARE(hintText(course), kLessonHint);
    const course::CourseState& s = course.window()->state();
    QCOMPARE(int(s.Modo), int(course::ModoFrases));
    QCOMPARE(int(s.Leccion), index);
    QCOMPARE(int(s.LeccionElegida), -1);
}

}  // namespace

// Most tests walk the shared window and begin with BFrases, which gives the phrase grid whatever
// the case before left. The two that need changed course files drop that window and build their
// own.
class TestPhrases : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openAndPlay_data();
    void openAndPlay();
    void headingClickDoesNothing_data();
    void headingClickDoesNothing();
    void rowPlaysTheNameInItsHiddenLabel();
    void anyNameIsPlayed_data();
    void anyNameIsPlayed();
    void missingSoundChangesNothing();
    void cleanupTestCase();

private:
    testsupport::WalkedCourse walked_;
};

void TestPhrases::cleanupTestCase() { walked_.reset(); }

// `first` is index * 10 + 1, so index 8 gives 81 and index 17 gives 171, whose rows end at entry
// 180. The rows take both ends of the table and both sides of the step from one-digit to two-digit
// headings.
void TestPhrases::openAndPlay_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("headingLeft");
    QTest::addColumn<int>("first");  // the table entry of row 1
    QTest::newRow("lesson 1") << 0 << 368 << 1;
    QTest::newRow("lesson 9") << 8 << 368 << 81;
    QTest::newRow("lesson 10") << 9 << 356 << 91;
    QTest::newRow("lesson 18") << 17 << 356 << 171;
}

// Opens a lesson from the grid and checks it before any video, then clicks its ten rows in turn
// and checks that the lesson around them has not moved.
void TestPhrases::openAndPlay()
{
    QFETCH(int, index);
    QFETCH(int, headingLeft);
    QFETCH(int, first);
    CourseFixture& course = walked_.get();
    press(course, QStringLiteral("BFrases"));
    // The window is shared, so its log and sound list already hold entries from earlier cases;
    // these marks leave them out.
    const qsizetype logFrom = course.videoLog().size();
    const qsizetype soundsFrom = course.sounds.size();

    course.clickControl(element("Frases", index));

    checkLessonOpened(course, index, headingLeft, first);
    // Stops here if the helper failed, since the rows of a wrong lesson would just add misleading
    // failures.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(course.sounds.mid(soundsFrom), QStringList{course.folder() + QStringLiteral("/son1.wav")});
    QCOMPARE(videoCommands(course, logFrom), QStringList());  // the video window stays hidden until a row

    for (int k = 0; k <= 9; ++k) {
        const int n = first + k;
        const QStringList seen = watchVideo(course, [&] { course.clickControl(element("LabelFrases", k)); });
        QCOMPARE(seen, (QStringList{QStringLiteral("open <course>/frases/f%1.mpg in a shown window").arg(n),
                                    QStringLiteral("play, panel shown, hint \"%1\"").arg(kReplayHint)}));
        QCOMPARE(course.window()->videoWindow()->fichero(), course.folder() + QStringLiteral("\\frases\\f%1.mpg").arg(n));
        // Unlike the introduction buttons, a phrase row does store its video's name in the course
        // state.
        QCOMPARE(course.window()->state().NombreVideo, QStringLiteral("f%1").arg(n));
    }
    // The lesson stays as it was, with the panel in its normal placement.
    QCOMPARE(controlsOnShow(course), lessonScreen(index, true));
    QCOMPARE(course.window()->videoWindow()->pos(), QPoint(516, 128));
    QCOMPARE(course.window()->videoWindow()->porcentajeZoom(), 100);
    QCOMPARE(int(course.window()->state().Leccion), index);
    // Still the one sound from opening the lesson: the ten rows added none.
    QCOMPARE(course.sounds.size(), soundsFrom + 1);
}

// `heading` is the lesson on show after the presses, not always the number that was clicked: from
// Frases_5 the next arrow leads to 6, and from Frases_9 the previous arrow leads to 8.
void TestPhrases::headingClickDoesNothing_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("heading");
    QTest::newRow("just opened") << QStringList{"BFrases", "Frases_5"} << 5;
    QTest::newRow("lesson 1, previous arrow hidden") << QStringList{"BFrases", "Frases_0"} << 0;
    QTest::newRow("after the next arrow") << QStringList{"BFrases", "Frases_5", "Flecha_1"} << 6;
    QTest::newRow("after the previous arrow") << QStringList{"BFrases", "Frases_9", "Flecha_0"} << 8;
    QTest::newRow("with a video playing") << QStringList{"BFrases", "Frases_17", "LabelFrases_9"} << 17;
    QTest::newRow("after zoom in and out")
        << QStringList{"BFrases", "Frases_12", "LabelFrases_2", "BZoomActiva", "BZoomDesactiva"} << 12;
    QTest::newRow("after the help card") << QStringList{"BFrases", "Frases_3", "BAyuda"} << 3;
}

void TestPhrases::headingClickDoesNothing()
{
    QFETCH(QStringList, presses);
    QFETCH(int, heading);
    CourseFixture& course = walked_.get();
    for (const QString& name : presses)
        press(course, name);
    // Confirms that the control to be clicked is the heading at the top; the same control in its
    // grid place would open a lesson.
    QCOMPARE(course.control(element("Frases", heading))->y(), 30);

    checkClicksChangeNothing(course, {element("Frases", heading)});
}

// The hidden label's text is changed after the lesson has opened, and the new name is what plays.
// The row thus reads its label at the click and not the phrase table.
void TestPhrases::rowPlaysTheNameInItsHiddenLabel()
{
    CourseFixture& course = walked_.get();
    for (const char* name : {"BFrases", "Frases_2"})
        press(course, QString::fromLatin1(name));
    course.control<QLabel>("LabelVideo_4")->setText(QStringLiteral("otra"));
    course.clickControl(QStringLiteral("LabelFrases_4"));
    // Takes the last two commands, because the shared window's log also holds those of earlier
    // cases.
    QCOMPARE(videoCommands(course).mid(videoCommands(course).size() - 2),
             (QStringList{"open <course>/frases/otra.mpg", "play"}));
}

void TestPhrases::anyNameIsPlayed_data()
{
    // No course folder here holds a video, so every row names a missing file.
    QTest::addColumn<QByteArray>("firstRecord");
    // Joined on the course folder as it stands; the test turns the backslashes itself for the log
    // comparison.
    QTest::addColumn<QString>("path");
    // One record has quoted fields and the other bare ones, so both ways of writing a record are
    // read. The empty name still yields a path, ending in "\\.mpg".
    QTest::newRow("empty name") << QByteArray("\"Frase 1\",\"\"") << QStringLiteral("\\frases\\.mpg");
    QTest::newRow("missing file") << QByteArray("Frase 1,noexiste") << QStringLiteral("\\frases\\noexiste.mpg");
}

void TestPhrases::anyNameIsPlayed()
{
    QFETCH(QByteArray, firstRecord);
    QFETCH(QString, path);
    // Drops the shared window first, so that it and the local course below do not exist side by
    // side.
    walked_.reset();
    CourseFixture course;
    course.writeCourse();
    // Written after writeCourse(), whose phrase file it replaces, and before start(), so that the
    // window runs with the changed first record.
    course.writeFile(QStringLiteral("frases.txt"), testsupport::phraseFileWithFirst(firstRecord));
    course.start();
    for (const char* name : {"BComienzo", "BFrases", "Frases_0"})
        course.clickControl(QString::fromLatin1(name));
    // Shows that the special record did land in row 1; without this a click on an ordinary phrase
    // could be mistaken for the case.
    QCOMPARE(course.control<QLabel>("LabelFrases_0")->text(), QStringLiteral("Frase 1"));

    const QStringList seen = watchVideo(course, [&] { course.clickControl(QStringLiteral("LabelFrases_0")); });

    QCOMPARE(seen, (QStringList{QStringLiteral("open <course>") + QString(path).replace(u'\\', u'/') + " in a shown window",
                                QStringLiteral("play, panel shown, hint \"%1\"").arg(kReplayHint)}));
    // The path is kept just as joined, even for the empty name, and with its backslashes.
    QCOMPARE(course.window()->videoWindow()->fichero(), course.folder() + path);
    QCOMPARE(controlsOnShow(course), lessonScreen(0, true));
    QVERIFY(course.ends.isEmpty());
}

// Takes away the sound that opening a lesson plays. The lesson must still open in full, with no
// sound recorded and no end of the course, so the missing file is passed over silently.
void TestPhrases::missingSoundChangesNothing()
{
    walked_.reset();
    CourseFixture course;
    course.writeCourse();
    course.removeFile(QStringLiteral("son1.wav"));
    course.start();
    for (const char* name : {"BComienzo", "BFrases", "Frases_9"})
        course.clickControl(QString::fromLatin1(name));
    // Index 9 is lesson 10: a two-digit heading at 356 and entries from 9 * 10 + 1 = 91.
    checkLessonOpened(course, 9, 356, 91);
    QVERIFY(course.sounds.isEmpty());
    QVERIFY(course.ends.isEmpty());
}

QUIROVAL_TEST_MAIN(TestPhrases)
#include "test_phrases.moc"
