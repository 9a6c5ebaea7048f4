// Vocabulary lessons: a number opens its lesson at block 1, a cell of the
// drawing plays its word.
#include "platform/controls.h"
#include "platform/videowindow.h"
#include "tests/support/contentfiles.h"
#include "tests/support/coursefixture.h"
#include "tests/support/screenstate.h"
#include "tests/support/testmain.h"

using testsupport::CourseFixture;
using testsupport::checkClicksChangeNothing;
using testsupport::controlsOnShow;
using testsupport::drawingOnShow;
using testsupport::element;
using testsupport::hintText;
using testsupport::kMenuButtons;
using testsupport::kVideoPanel;
using testsupport::press;
using testsupport::screenState;
using testsupport::showsHand;
using testsupport::videoCommands;
using testsupport::watchVideo;

namespace {

// Expected both right after a lesson opens and while a word plays, since a word's video leaves the
// hint as it was.
const QString kLessonHint = QStringLiteral(
    "Haz clic en un dibujo de esta lección o en las flechas de la parte superior para elegir otra lección");

// The seven cells over the drawing, 150 × 160 each.
const QPoint kCells[7] = {{24, 96}, {174, 96}, {324, 96}, {99, 256}, {249, 256}, {99, 416}, {249, 416}};

// Builds the expected list of visible controls for block 1 of lesson `index`, counted from 0. The
// names are sorted at the end because comparing string lists depends on order.
QStringList lessonScreen(int index, bool withVideo)
{
    QStringList names = kMenuButtons;
    names << "BloqueNVocab_1" << "Cartel_1" << "Dibujos" << "Flecha_1" << element("Vocab", index);
    // Block 1 of lesson 0 has nothing before it, so the back arrow is expected there in no case.
    // The next arrow needs no such condition, as further blocks follow block 1.
    if (index != 0)
        names << "Flecha_0";
    for (int k = 0; k <= 6; ++k)
        names << element("ImagenVocab", k);
    if (withVideo)
        names << kVideoPanel;
    names.sort();
    return names;
}

// The screen right after number `index` was clicked on the grid; its cells
// name entries `first` to `first` + 6.
void checkLessonOpened(CourseFixture& course, int index, int headingLeft, int first)
{
    // A failing QCOMPARE returns from this helper but not from its caller, so a test that goes on
    // to act on the lesson has to ask QTest::currentTestFailed() first.
    QCOMPARE(controlsOnShow(course), lessonScreen(index, false));
    // The clicked number itself becomes the heading. Its left edge is passed in because it differs
    // between one-digit numbers (432) and two-digit ones (418).
    QCOMPARE(course.control(element("Vocab", index))->pos(), QPoint(headingLeft, 30));
    QCOMPARE(course.control("Cartel_1")->pos(), QPoint(24, 24));
    // The position is compared even for lesson 0, where this arrow is hidden.
    QCOMPARE(course.control("Flecha_0")->pos(), QPoint(352, 32));
    QCOMPARE(course.control("Flecha_1")->pos(), QPoint(496, 32));
    QCOMPARE(course.control("BloqueNVocab_1")->pos(), QPoint(584, 40));
    QCOMPARE(course.control("Dibujos")->geometry(), QRect(24, 96, 450, 480));
    // The drawing is identified by its colour. The helper counts lessons from 1, hence `index +
    // 1`.
    QCOMPARE(drawingOnShow(course), testsupport::drawingColour(index + 1, 1));
    for (int k = 0; k <= 6; ++k) {
        QWidget* cell = course.control(element("ImagenVocab", k));
        QCOMPARE(cell->geometry(), QRect(kCells[k], QSize(150, 160)));
        QVERIFY(showsHand(cell));
        // The label texts are the names that the video files are built from, so with `first` = 225
        // the labels 0 to 6 must read v225 to v231.
        QCOMPARE(course.control<QLabel>(element("LabelVideo", k))->text(), QStringLiteral("v%1").arg(first + k));
    }
    // Covers the whole grid of 18 numbers, including the one now serving as heading: none may
    // still show the hand once a lesson is open.
    for (int i = 0; i <= 17; ++i)
        QVERIFY2(!showsHand(course.control(element("Vocab", i))), qPrintable(element("Vocab", i)));
    QCOMPARE(hintText(course), kLessonHint);
    const course::CourseState& s = course.window()->state();
    QCOMPARE(int(s.Modo), int(course::ModoVocabulario));
    QCOMPARE(int(s.Leccion), index);
    QCOMPARE(int(s.BloqueActual), 1);
    // A completed opening leaves -1 here. When the drawing fails to load, the opening stops
    // earlier and the value stays at the clicked index, as drawingThatCannotBeLoadedEnds checks.
    QCOMPARE(int(s.LeccionElegida), -1);
}

// Half of 150 × 160 is added to the cell's corner, so cell 0 at (24, 96) gives (99, 176).
QPoint centreOfCell(int k) { return kCells[k] + QPoint(75, 80); }

}  // namespace

// Tests that use `walked_` inherit the state left by earlier tests, so they begin by pressing a
// menu button to reach a known screen. Tests that alter the course files reset it and start a
// fixture of their own.
class TestVocabulary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openAndPlay_data();
    void openAndPlay();
    void reopensAtBlockOne();
    void clicksOnTheDrawing_data();
    void clicksOnTheDrawing();
    void wordPlaysInTheZoomPlacement();
    void headingClickDoesNothing_data();
    void headingClickDoesNothing();
    void drawingThatCannotBeLoadedEnds_data();
    void drawingThatCannotBeLoadedEnds();
    void emptyNameIsPlayed();
    void missingSoundChangesNothing();
    void cleanupTestCase();

private:
    testsupport::WalkedCourse walked_;
};

void TestVocabulary::cleanupTestCase() { walked_.reset(); }

// A lesson has 4 blocks of 7 words, so `first` is index × 28 + 1: index 8 gives 225 and index 17
// gives 477. Lessons 9 and 10 lie on either side of the change in heading position.
void TestVocabulary::openAndPlay_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("headingLeft");
    QTest::addColumn<int>("first");  // the table entry of word 1 of block 1
    QTest::newRow("lesson 1") << 0 << 432 << 1;
    QTest::newRow("lesson 9") << 8 << 432 << 225;
    QTest::newRow("lesson 10") << 9 << 418 << 253;
    QTest::newRow("lesson 18") << 17 << 418 << 477;
}

void TestVocabulary::openAndPlay()
{
    QFETCH(int, index);
    QFETCH(int, headingLeft);
    QFETCH(int, first);
    CourseFixture& course = walked_.get();
    // A phrase lesson first fills all ten name labels; the vocabulary
    // lesson writes the first seven only.
    for (const char* name : {"BFrases", "Frases_1", "BVocabulario"})
        press(course, QString::fromLatin1(name));
    // The logs of the shared course keep growing, so their sizes are noted after the preparing
    // presses and later checks look at what was added since.
    const qsizetype logFrom = course.videoLog().size();
    const qsizetype soundsFrom = course.sounds.size();

    course.clickControl(element("Vocab", index));

    checkLessonOpened(course, index, headingLeft, first);
    if (QTest::currentTestFailed())
        return;
    QStringList kept;
    for (int k = 7; k <= 9; ++k)
        kept << course.control<QLabel>(element("LabelVideo", k))->text();
    // Lesson 2 filled the ten labels with f11 to f20. The vocabulary lesson overwrites labels 0 to
    // 6, so 7 to 9 must still hold the phrase names.
    QCOMPARE(kept, (QStringList{"f18", "f19", "f20"}));  // lesson 2's rows 8 to 10
    // Opening a lesson plays this one sound and sends the video nothing. The last check of the
    // test shows that the seven words add no further sound.
    QCOMPARE(course.sounds.mid(soundsFrom), QStringList{course.folder() + QStringLiteral("/son1.wav")});
    QCOMPARE(videoCommands(course, logFrom), QStringList());

    for (int k = 0; k <= 6; ++k) {
        const int n = first + k;
        const QStringList seen = watchVideo(course, [&] { course.clickAt(centreOfCell(k)); });
        // A word's video writes no hint: the lesson's stays.
        QCOMPARE(seen, (QStringList{QStringLiteral("open <course>/vocabulario/v%1.mpg in a shown window").arg(n),
                                    QStringLiteral("play, panel shown, hint \"%1\"").arg(kLessonHint)}));
        // The window keeps the path with backslashes, while the log compared above shows it with
        // forward slashes.
        QCOMPARE(course.window()->videoWindow()->fichero(),
                 course.folder() + QStringLiteral("\\vocabulario\\v%1.mpg").arg(n));
        QCOMPARE(course.window()->state().NombreVideo, QStringLiteral("v%1").arg(n));
    }
    QCOMPARE(controlsOnShow(course), lessonScreen(index, true));
    QCOMPARE(course.window()->videoWindow()->pos(), QPoint(516, 128));
    QCOMPARE(course.window()->videoWindow()->porcentajeZoom(), 100);
    QCOMPARE(course.sounds.size(), soundsFrom + 1);
}

void TestVocabulary::reopensAtBlockOne()
{
    CourseFixture& course = walked_.get();
    for (const char* name : {"BVocabulario", "Vocab_5", "Flecha_1", "Flecha_1"})
        press(course, QString::fromLatin1(name));
    // Confirms that the two arrow steps really left block 1; otherwise the reopening below would
    // prove nothing.
    QCOMPARE(int(course.window()->state().BloqueActual), 3);
    QVERIFY(course.shown("BloqueNVocab_3"));

    press(course, QStringLiteral("BVocabulario"));
    press(course, QStringLiteral("Vocab_5"));

    // Index 5 starts at entry 5 × 28 + 1 = 141. Had block 3 been kept, the names would start at
    // 155.
    checkLessonOpened(course, 5, 432, 141);  // only block 1's title, drawing and names
    if (QTest::currentTestFailed())
        return;
    const qsizetype logFrom = course.videoLog().size();
    // Cell 6 must play 141 + 6 = 147, which shows that the click uses the block 1 names as well as
    // displaying them.
    course.clickAt(centreOfCell(6));
    QCOMPARE(videoCommands(course, logFrom), (QStringList{"open <course>/vocabulario/v147.mpg", "play"}));
}

// The drawing covers x 24 to 473 and y 96 to 575. Below y 256 the cells cover x 99 to 398, leaving
// a strip 75 pixels wide on each side. The rows probe the pixels on both sides of these borders;
// the word is the cell number plus 1.
void TestVocabulary::clicksOnTheDrawing_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("word");  // entry played in lesson 1; 0 none
    QTest::newRow("left strip, middle band") << QPoint(60, 330) << 0;
    QTest::newRow("right strip, middle band") << QPoint(436, 330) << 0;
    QTest::newRow("left strip, bottom band") << QPoint(24, 575) << 0;
    QTest::newRow("right strip, bottom band") << QPoint(473, 500) << 0;
    QTest::newRow("last column of the left strip") << QPoint(98, 300) << 0;
    QTest::newRow("first column of the right strip") << QPoint(399, 460) << 0;
    QTest::newRow("first column of cell 3") << QPoint(99, 300) << 4;
    QTest::newRow("last column of cell 6") << QPoint(398, 460) << 7;
    QTest::newRow("top band, right edge") << QPoint(473, 255) << 3;
    QTest::newRow("cell 5, bottom edge") << QPoint(100, 575) << 6;
}

void TestVocabulary::clicksOnTheDrawing()
{
    QFETCH(QPoint, at);
    QFETCH(int, word);
    CourseFixture& course = walked_.get();
    for (const char* name : {"BVocabulario", "Vocab_0"})
        press(course, QString::fromLatin1(name));
    const QStringList was = screenState(course);
    const qsizetype logFrom = course.videoLog().size();

    course.clickAt(at);

    QWidget* under = course.window()->childAt(at);
    if (word == 0) {
        QCOMPARE(videoCommands(course, logFrom), QStringList());
        QCOMPARE(screenState(course), was);
        // The drawing lies there, with the ordinary pointer.
        QCOMPARE(under ? under->objectName() : QString(), QStringLiteral("Dibujos"));
        // Qt sets this attribute when a widget is given a cursor of its own.
        QVERIFY(!under->testAttribute(Qt::WA_SetCursor));
    } else {
        QCOMPARE(videoCommands(course, logFrom),
                 (QStringList{QStringLiteral("open <course>/vocabulario/v%1.mpg").arg(word), "play"}));
        QVERIFY(showsHand(under));
    }
}

void TestVocabulary::wordPlaysInTheZoomPlacement()
{
    CourseFixture& course = walked_.get();
    // A word has to play first, because the zoom button belongs to the video panel, which is
    // hidden in a freshly opened lesson.
    for (const char* name : {"BVocabulario", "Vocab_3", "ImagenVocab_0", "BZoomActiva"})
        press(course, QString::fromLatin1(name));
    platform::VideoWindow* video = course.window()->videoWindow();
    QCOMPARE(video->pos(), QPoint(134, 135));
    const qsizetype logFrom = course.videoLog().size();

    // Cell 5 where neither the enlarged video nor the panel's buttons cover it.
    course.clickAt(120, 560);

    // Index 3 starts at entry 85, so cell 5 plays 90. The cells still respond although zooming has
    // hidden the drawing beneath them.
    QCOMPARE(videoCommands(course, logFrom), (QStringList{"open <course>/vocabulario/v90.mpg", "play"}));
    QCOMPARE(video->pos(), QPoint(134, 135));
    QCOMPARE(video->porcentajeZoom(), 150);
    QCOMPARE(course.control("BZoomActiva")->pos(), QPoint(202, 460));
    QVERIFY(!course.shown("Dibujos"));
}

void TestVocabulary::headingClickDoesNothing_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("heading");
    QTest::newRow("just opened") << QStringList{"BVocabulario", "Vocab_4"} << 4;
    QTest::newRow("lesson 18") << QStringList{"BVocabulario", "Vocab_17"} << 17;
    QTest::newRow("after a block step") << QStringList{"BVocabulario", "Vocab_4", "Flecha_1"} << 4;
    // The first three steps go through blocks 2 to 4; the fourth enters the next lesson, so the
    // heading is 5 instead of 4.
    QTest::newRow("after a step into the next lesson")
        << QStringList{"BVocabulario", "Vocab_4", "Flecha_1", "Flecha_1", "Flecha_1", "Flecha_1"} << 5;
    QTest::newRow("after a step back into the previous lesson")
        << QStringList{"BVocabulario", "Vocab_9", "Flecha_0"} << 8;
    QTest::newRow("with a word playing") << QStringList{"BVocabulario", "Vocab_1", "ImagenVocab_2"} << 1;
    QTest::newRow("after zoom in and out")
        << QStringList{"BVocabulario", "Vocab_10", "ImagenVocab_0", "BZoomActiva", "BZoomDesactiva"} << 10;
}

void TestVocabulary::headingClickDoesNothing()
{
    QFETCH(QStringList, presses);
    QFETCH(int, heading);
    CourseFixture& course = walked_.get();
    for (const QString& name : presses)
        press(course, name);
    // Makes sure that this number is the heading in use before it is clicked; a wrong `heading` in
    // the table would otherwise go unnoticed.
    QCOMPARE(course.control(element("Vocab", heading))->y(), 30);

    checkClicksChangeNothing(course, {element("Vocab", heading)});
}

void TestVocabulary::drawingThatCannotBeLoadedEnds_data()
{
    QTest::addColumn<bool>("present");  // false: no file at all
    QTest::newRow("missing drawing") << false;
    QTest::newRow("not a picture") << true;
}

void TestVocabulary::drawingThatCannotBeLoadedEnds()
{
    QFETCH(bool, present);
    // This test needs a course of its own, because the drawing must be spoiled before the course
    // starts.
    walked_.reset();
    CourseFixture course;
    course.writeCourse();
    const QString drawing = QStringLiteral("dibujos/dibu3-1.gif");
    // The file exists and begins like a GIF, so this row covers a failure to decode, as opposed to
    // a file that is absent.
    if (present)
        course.writeFile(drawing, "GIF89a, but no picture");
    else
        course.removeFile(drawing);
    course.start();
    for (const char* name : {"BComienzo", "BVocabulario", "Vocab_2"})
        course.clickControl(QString::fromLatin1(name));

    QCOMPARE(course.ends.size(), 1);
    // Each recorded end pairs a code with a message. The message must name the drawing's path:
    // Vocab_2 at block 1 is dibu3-1.
    QCOMPARE(course.ends.first().first, 1);
    QVERIFY2(course.ends.first().second.contains(course.folder() + u'/' + drawing), qPrintable(course.ends.first().second));
    // Nothing after the failing step ran.
    QVERIFY(!course.shown("Dibujos"));
    QVERIFY(!course.shown("ImagenVocab_0"));
    QCOMPARE(int(course.window()->state().LeccionElegida), 0);
}

void TestVocabulary::emptyNameIsPlayed()
{
    walked_.reset();
    CourseFixture course;
    course.writeCourse();
    // Item 1, "v1", made empty.
    course.writeFile(QStringLiteral("vocab.txt"), testsupport::vocabFile().replace(0, 2, "\"\""));
    course.start();
    for (const char* name : {"BComienzo", "BVocabulario", "Vocab_0"})
        course.clickControl(QString::fromLatin1(name));
    // The empty item still takes up its place in the table, so the second label reads v2 and later
    // words do not move up.
    QCOMPARE(course.control<QLabel>("LabelVideo_1")->text(), QStringLiteral("v2"));

    const QStringList seen = watchVideo(course, [&] { course.clickAt(centreOfCell(0)); });

    // The empty name is put between folder and extension like any other, which gives ".mpg".
    QCOMPARE(seen, (QStringList{"open <course>/vocabulario/.mpg in a shown window",
                                QStringLiteral("play, panel shown, hint \"%1\"").arg(kLessonHint)}));
    QCOMPARE(controlsOnShow(course), lessonScreen(0, true));
}

void TestVocabulary::missingSoundChangesNothing()
{
    walked_.reset();
    CourseFixture course;
    course.writeCourse();
    course.removeFile(QStringLiteral("son1.wav"));
    course.start();
    for (const char* name : {"BComienzo", "BVocabulario", "Vocab_9"})
        course.clickControl(QString::fromLatin1(name));
    checkLessonOpened(course, 9, 418, 253);
    // Unlike a missing drawing, a missing sound does not end the course: the lesson opens in full
    // and no sound is recorded.
    QVERIFY(course.sounds.isEmpty());
    QVERIFY(course.ends.isEmpty());
}

QUIROVAL_TEST_MAIN(TestVocabulary)
#include "test_vocabulary.moc"
