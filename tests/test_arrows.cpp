// The lesson arrows: every page of both lesson parts walked forward and back,
// a step while a video plays, and a drawing that cannot be loaded.
#include "platform/controls.h"
#include "platform/paths.h"
#include "tests/support/coursefixture.h"
#include "tests/support/screenstate.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QImage>

using testsupport::CourseFixture;
using testsupport::checkClicksChangeNothing;
using testsupport::drawingOnShow;
using testsupport::element;
using testsupport::hintText;
using testsupport::namesOf;
using testsupport::TableNames;

namespace {

// The heading's Left in lessons 1 to 18: the two-digit numbers of lessons 10
// to 18 stand further left.
const int kPhraseHeadingLeft[18] = {368, 368, 368, 368, 368, 368, 368, 368, 368,
                                    356, 356, 356, 356, 356, 356, 356, 356, 356};
// Indexed like the phrase table, by lesson 0 to 17: entry 8 is lesson 9 at 432, entry 9 is lesson
// 10 at 418.
const int kVocabHeadingLeft[18] = {432, 432, 432, 432, 432, 432, 432, 432, 432,
                                   418, 418, 418, 418, 418, 418, 418, 418, 418};

// The click sound as the sound call finds it, in the course folder.
QString son2(const CourseFixture& course) { return course.folder() + QStringLiteral("/son2.wav"); }

// The second edition of the drawings, written during the walk: a drawing
// kept from the first visit shows the old colour.
QColor secondEdition(int lesson, int block) { return QColor(lesson * 12, block * 50, 200); }

// `lesson` counts from 1 here, as the file names do, while the pages on show count from 0. PNG
// keeps the colour exactly, so one pixel is enough to recognise the drawing. The bytes are PNG
// under a .gif name, so the walk passes only if the picture is recognised by its content. The size
// puts the pixel that drawingOnShow() reads, 225,240, at the centre.
void writeDrawing(CourseFixture& course, int lesson, int block, const QColor& colour)
{
    QImage image(450, 480, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    course.writeFile(QStringLiteral("dibujos/dibu%1-%2.gif").arg(lesson).arg(block), png);
}

QString placeOf(const QWidget* w) { return QStringLiteral("%1,%2").arg(w->x()).arg(w->y()); }

// What a learner sees of the lesson heading and the arrows; empty when all
// is as it should be, else what differs.
QString headingAndArrowsProblem(const CourseFixture& course, const char* numbers, int lesson, QPoint heading,
                                bool previous, QPoint previousAt, bool next, QPoint nextAt)
{
    // Problems are gathered rather than returned one by one, so a failed step reports all that is
    // wrong on the page. Of the eighteen headings exactly the one of `lesson` may be on show.
    QStringList problems;
    for (int i = 0; i <= 17; ++i) {
        if (course.shown(element(numbers, i)) != (i == lesson))
            problems << element(numbers, i) + (i == lesson ? " hidden" : " shown");
    }
    const QWidget* h = course.control(element(numbers, lesson));
    if (h->pos() != heading)
        problems << QStringLiteral("heading at ") + placeOf(h);
    // The open lesson's heading takes no clicks, so it must not invite one with the hand.
    if (platform::mousePointer(h) != platform::kPointerDefault)
        problems << QStringLiteral("heading with the hand");
    const QWidget* back = course.control("Flecha_0");
    const QWidget* forward = course.control("Flecha_1");
    if (course.shown("Flecha_0") != previous)
        problems << QStringLiteral("previous arrow ") + (previous ? "hidden" : "shown");
    if (course.shown("Flecha_1") != next)
        problems << QStringLiteral("next arrow ") + (next ? "hidden" : "shown");
    // Place and pointer are checked on a hidden arrow too: on the first and last page it must
    // already be where the next step shows it.
    if (back->pos() != previousAt || forward->pos() != nextAt)
        problems << QStringLiteral("arrows at ") + placeOf(back) + " and " + placeOf(forward);
    if (platform::mousePointer(back) != platform::kPointerCustom
        || platform::mousePointer(forward) != platform::kPointerCustom)
        problems << QStringLiteral("arrows without the hand");
    return problems.join(u"; ");
}

// Phrase lesson `lesson` (0 to 17) on show, on the course of paged names.
QString phrasePageProblem(const CourseFixture& course, int lesson)
{
    // The arrows' limits follow from the lesson alone: no previous arrow at 0, no next arrow at
    // 17. Phrase pages hold them at 288 and 432, vocabulary pages at 352 and 496, so a wrong set
    // of places is noticed.
    QStringList problems;
    const QString arrows = headingAndArrowsProblem(course, "Frases", lesson, QPoint(kPhraseHeadingLeft[lesson], 30),
                                                   lesson != 0, QPoint(288, 32), lesson != 17, QPoint(432, 32));
    if (!arrows.isEmpty())
        problems << arrows;
    // The paged names carry their own page, so a row left from another lesson cannot pass. For
    // lesson 4, row 0 must read "Frase 5-1" and name the video "f5-1".
    for (int k = 0; k <= 9; ++k) {
        // Row k + 1 of lesson number lesson + 1.
        const QString page = QStringLiteral("%1-%2").arg(lesson + 1).arg(k + 1);
        const QString row = course.control<QLabel>(element("LabelFrases", k))->text();
        const QString name = course.control<QLabel>(element("LabelVideo", k))->text();
        if (row != QStringLiteral("Frase ") + page || name != u'f' + page)
            problems << QStringLiteral("row %1 reads \"%2\" with \"%3\"").arg(k).arg(row, name);
        if (!course.shown(element("LabelFrases", k)) || !course.shown(element("LabelNumeroFrases", k)))
            problems << QStringLiteral("row %1 hidden").arg(k);
    }
    if (!course.shown("Cartel_0"))
        problems << QStringLiteral("banner hidden");
    if (course.window()->state().Leccion != lesson)
        problems << QStringLiteral("Leccion %1").arg(course.window()->state().Leccion);
    return problems.isEmpty() ? QString() : QStringLiteral("phrase lesson %1: ").arg(lesson + 1) + problems.join(u"; ");
}

// Vocabulary page (lesson, block), lesson 0 to 17, block 1 to 4, on the
// course of paged names.
QString vocabularyPageProblem(const CourseFixture& course, int lesson, int block, const QColor& drawing)
{
    // Here the arrows depend on lesson and block together: the previous one is missing at (0,1)
    // alone and the next one at (17,4) alone. At (0,4) both are on show, since a step forward goes
    // on to (1,1).
    QStringList problems;
    const QString arrows =
        headingAndArrowsProblem(course, "Vocab", lesson, QPoint(kVocabHeadingLeft[lesson], 30),
                                !(lesson == 0 && block == 1), QPoint(352, 32), !(lesson == 17 && block == 4),
                                QPoint(496, 32));
    if (!arrows.isEmpty())
        problems << arrows;
    // The block signs count from 1, unlike the headings, rows and words, which count from 0.
    for (int b = 1; b <= 4; ++b) {
        if (course.shown(element("BloqueNVocab", b)) != (b == block))
            problems << element("BloqueNVocab", b) + (b == block ? " hidden" : " shown");
    }
    if (!course.shown("Dibujos") || course.control("Dibujos")->pos() != QPoint(24, 96))
        problems << QStringLiteral("drawing hidden or moved");
    // Without a picture drawingOnShow() gives an invalid colour, which differs from the expected
    // one and is reported here as well.
    if (drawingOnShow(course) != drawing)
        problems << QStringLiteral("drawing %1, not %2").arg(drawingOnShow(course).name(), drawing.name());
    // A vocabulary page has seven words, so labels 7 to 9 are left out;
    // vocabularyStepsKeepTheLastThreeNames() looks at those.
    for (int k = 0; k <= 6; ++k) {
        const QString name = course.control<QLabel>(element("LabelVideo", k))->text();
        // Word k + 1 of block `block` of lesson number lesson + 1.
        const QString expected = QStringLiteral("v%1-%2-%3").arg(lesson + 1).arg(block).arg(k + 1);
        if (name != expected)
            problems << QStringLiteral("word %1 is \"%2\", not \"%3\"").arg(k).arg(name, expected);
    }
    const course::CourseState& s = course.window()->state();
    if (s.Leccion != lesson || s.BloqueActual != block)
        problems << QStringLiteral("state (%1,%2)").arg(s.Leccion).arg(s.BloqueActual);
    return problems.isEmpty() ? QString()
                              : QStringLiteral("vocabulary (%1,%2): ").arg(lesson).arg(block) + problems.join(u"; ");
}

// Clicks an arrow and checks that one "son2.wav" played and that nothing but
// the controls a step may touch looks different.
QString stepProblem(CourseFixture& course, const char* arrow, const QStringList& mayChange)
{
    // The look and the number of sounds must be taken before the click. `mayChange` permits
    // changes but does not demand them: that the step really led to the right page is for the page
    // checks to tell, so a walk needs both.
    const testsupport::WindowLook before = testsupport::lookOf(course);
    const qsizetype sounds = course.sounds.size();
    course.clickControl(QString::fromLatin1(arrow));
    QStringList problems;
    // The count is compared first, so last() is reached only when a sound was added and the list
    // is not empty.
    if (course.sounds.size() != sounds + 1 || course.sounds.last() != son2(course))
        problems << QStringLiteral("sounds ") + course.sounds.mid(sounds).join(u',');
    for (const QString& name : testsupport::changedBetween(before, testsupport::lookOf(course))) {
        if (!mayChange.contains(name))
            problems << name + QStringLiteral(" changed");
    }
    return problems.join(u"; ");
}

}  // namespace

// Each test function opens a CourseFixture of its own, so no page, sound or log entry passes from
// one to the next. The slots ending in _data fill the rows for the slot of the same name, which Qt
// Test runs once per row.
class TestArrows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walkThePhraseLessons();
    void walkTheVocabularyBlocks();
    void stepWhileAVideoPlays_data();
    void stepWhileAVideoPlays();
    void vocabularyStepsKeepTheLastThreeNames();
    void drawingThatCannotBeLoaded_data();
    void drawingThatCannotBeLoaded();
};

void TestArrows::walkThePhraseLessons()
{
    CourseFixture course;
    course.startAtMenu(TableNames::Paged);
    course.clickControl("BFrases");
    course.clickControl("Frases_0");
    QVERIFY2(phrasePageProblem(course, 0).isEmpty(), qPrintable(phrasePageProblem(course, 0)));
    const QString lessonHint = hintText(course);
    // Cleared after the lesson is open, so that the comparison with an empty list at the end
    // covers all the steps of the walk.
    course.videoLog().clear();

    // A step may touch the rows, the video names, both arrows and the two headings involved. The
    // banner, the menu buttons and the video panel are not listed, so a change there fails the
    // step.
    auto mayChange = [](int from, int to) {
        return namesOf("LabelFrases", 0, 9) + namesOf("LabelVideo", 0, 9)
               + QStringList{"Flecha_0", "Flecha_1", element("Frases", from), element("Frases", to)};
    };
    for (int lesson = 1; lesson <= 17; ++lesson) {
        const QString step = stepProblem(course, "Flecha_1", mayChange(lesson - 1, lesson));
        QVERIFY2(step.isEmpty(), qPrintable(QStringLiteral("forward to %1: ").arg(lesson + 1) + step));
        const QString page = phrasePageProblem(course, lesson);
        QVERIFY2(page.isEmpty(), qPrintable(page));
    }

    // The next arrow is gone on the last lesson: a click there reaches
    // nothing, and the heading takes no clicks while the lesson is open.
    const qsizetype sounds = course.sounds.size();
    checkClicksChangeNothing(course, {"Flecha_1", "Frases_17"});
    // A QCOMPARE that fails inside a helper leaves the helper, not this function, so the walk has
    // to stop itself here.
    if (QTest::currentTestFailed())
        return;

    // The walk forward ended on lesson 17, so the first step back lands on 16, and the heading
    // that disappears is the one numbered one higher.
    for (int lesson = 16; lesson >= 0; --lesson) {
        const QString step = stepProblem(course, "Flecha_0", mayChange(lesson + 1, lesson));
        QVERIFY2(step.isEmpty(), qPrintable(QStringLiteral("back to %1: ").arg(lesson + 1) + step));
        const QString page = phrasePageProblem(course, lesson);
        QVERIFY2(page.isEmpty(), qPrintable(page));
    }
    checkClicksChangeNothing(course, {"Flecha_0"});
    if (QTest::currentTestFailed())
        return;
    // Seventeen steps lead from lesson 17 back to 0. The clicks on the hidden arrows and on the
    // open heading add no sound to that.
    QCOMPARE(course.sounds.size(), sounds + 17);

    // Stepping changes the page but neither the hint nor the mode, and the lesson still counts as
    // chosen.
    QCOMPARE(hintText(course), lessonHint);
    QCOMPARE(course.videoLog(), QStringList());
    QCOMPARE(course.window()->state().Modo, course::ModoFrases);
    QCOMPARE(course.window()->state().LeccionElegida, course::True);
    QVERIFY(course.ends.isEmpty());
}

void TestArrows::walkTheVocabularyBlocks()
{
    CourseFixture course;
    course.startAtMenu(TableNames::Paged);
    course.clickControl("BVocabulario");
    course.clickControl("Vocab_0");
    QVERIFY2(vocabularyPageProblem(course, 0, 1, testsupport::drawingColour(1, 1)).isEmpty(),
             qPrintable(vocabularyPageProblem(course, 0, 1, testsupport::drawingColour(1, 1))));
    const QString lessonHint = hintText(course);
    course.videoLog().clear();

    const QStringList blockStep = namesOf("LabelVideo", 0, 6) + namesOf("BloqueNVocab", 1, 4)
                                  + QStringList{"Flecha_0", "Flecha_1", "Dibujos"};
    // Within a lesson both numbers are the same and the heading is named twice, which does no
    // harm; across a lesson border the old heading goes and the new one comes.
    auto mayChange = [&](int fromLesson, int toLesson) {
        return blockStep + QStringList{element("Vocab", fromLesson), element("Vocab", toLesson)};
    };
    int from = 0;  // the lesson of the page before
    for (int lesson = 0; lesson <= 17; ++lesson) {
        // Page (0,1) is already open from the click on the heading, so the first step leads to
        // (0,2). Later lessons are entered at block 1.
        for (int block = lesson == 0 ? 2 : 1; block <= 4; ++block) {
            const QString step = stepProblem(course, "Flecha_1", mayChange(from, lesson));
            QVERIFY2(step.isEmpty(),
                     qPrintable(QStringLiteral("forward to (%1,%2): ").arg(lesson).arg(block) + step));
            // The page is (lesson, block) from 0, but the drawing belongs to lesson + 1: page
            // (0,2) shows dibu1-2.gif.
            const QString seen =
                vocabularyPageProblem(course, lesson, block, testsupport::drawingColour(lesson + 1, block));
            QVERIFY2(seen.isEmpty(), qPrintable(seen));
            // Set only after the checks, because stepProblem() needs the lesson that the step
            // left.
            from = lesson;
        }
    }

    const qsizetype sounds = course.sounds.size();
    checkClicksChangeNothing(course, {"Flecha_1", "Vocab_17"});
    if (QTest::currentTestFailed())
        return;

    // Every drawing changes on disk: each step back must read its file again.
    for (int lesson = 1; lesson <= 18; ++lesson) {
        for (int block = 1; block <= 4; ++block)
            writeDrawing(course, lesson, block, secondEdition(lesson, block));
    }
    for (int lesson = 17; lesson >= 0; --lesson) {
        // The walk stands on (17,4), so the first step back leads to (17,3); earlier lessons are
        // entered at their last block, 4. `from` still holds 17 from the walk forward.
        for (int block = lesson == 17 ? 3 : 4; block >= 1; --block) {
            const QString step = stepProblem(course, "Flecha_0", mayChange(from, lesson));
            QVERIFY2(step.isEmpty(), qPrintable(QStringLiteral("back to (%1,%2): ").arg(lesson).arg(block) + step));
            const QString seen = vocabularyPageProblem(course, lesson, block, secondEdition(lesson + 1, block));
            QVERIFY2(seen.isEmpty(), qPrintable(seen));
            from = lesson;
        }
    }
    // The previous arrow at (0,1) is hidden; the banner beneath it takes the
    // click and does nothing.
    checkClicksChangeNothing(course, {"Flecha_0"});
    if (QTest::currentTestFailed())
        return;
    // 18 lessons of 4 blocks make 72 pages, and 71 steps join them.
    QCOMPARE(course.sounds.size(), sounds + 71);

    QCOMPARE(hintText(course), lessonHint);
    QCOMPARE(course.videoLog(), QStringList());
    QCOMPARE(course.window()->state().Modo, course::ModoVocabulario);
    QCOMPARE(course.window()->state().LeccionElegida, course::True);
    // The seven picture areas that play the words are still on show after both walks.
    for (int k = 0; k <= 6; ++k)
        QVERIFY(course.shown(element("ImagenVocab", k)));
    QVERIFY(course.ends.isEmpty());
}

void TestArrows::stepWhileAVideoPlays_data()
{
    // `before` and `after` are names of the plain table, numbered straight through the course, not
    // the paged ones. They are written with the course's own backslash, which platform::hostPath()
    // later turns into a path of the host.
    QTest::addColumn<bool>("phrases");
    QTest::addColumn<int>("lesson");     // the number clicked, 0 to 17
    QTest::addColumn<int>("stepsFirst"); // next-arrow clicks before the video
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("before");  // video of row or word 3, before and after the step
    QTest::addColumn<QString>("after");
    // Ten phrases a lesson: row 3 of lesson 4 is 4 * 10 + 3 + 1 = 44, and a step either way moves
    // it by ten.
    QTest::newRow("phrases, next") << true << 4 << 0 << "Flecha_1" << "frases\\f44" << "frases\\f54";
    QTest::newRow("phrases, previous") << true << 4 << 0 << "Flecha_0" << "frases\\f44" << "frases\\f34";
    // Seven words a block and 28 a lesson: word 3 of (0,1) is 4, of (0,2) 7 + 4 = 11, and of (1,1)
    // 28 + 4 = 32.
    QTest::newRow("vocabulary, next block") << false << 0 << 0 << "Flecha_1" << "vocabulario\\v4"
                                            << "vocabulario\\v11";
    QTest::newRow("vocabulary, previous lesson") << false << 1 << 0 << "Flecha_0" << "vocabulario\\v32"
                                                 << "vocabulario\\v25";
    // Three steps first lead from (0,1) to (0,4), whose word 3 is 21 + 4 = 25, so that the step
    // under test crosses into the next lesson.
    QTest::newRow("vocabulary, next lesson") << false << 0 << 3 << "Flecha_1" << "vocabulario\\v25"
                                             << "vocabulario\\v32";
}

void TestArrows::stepWhileAVideoPlays()
{
    QFETCH(bool, phrases);
    QFETCH(int, lesson);
    QFETCH(int, stepsFirst);
    QFETCH(QString, arrow);
    QFETCH(QString, before);
    QFETCH(QString, after);

    CourseFixture course;
    course.startAtMenu();
    course.clickControl(phrases ? "BFrases" : "BVocabulario");
    course.clickControl(element(phrases ? "Frases" : "Vocab", lesson));
    for (int i = 0; i < stepsFirst; ++i)
        course.clickControl("Flecha_1");
    // A phrase video starts from its text row, a word's video from its area of the drawing. Both
    // are number 3, whose name must change with the page.
    const QString videoAt = phrases ? element("LabelFrases", 3) : element("ImagenVocab", 3);
    // The whole log is compared with these two entries, so a further command, such as a stop
    // before the open, fails the test too.
    auto opened = [&](const QString& name) {
        return QStringList{QStringLiteral("open ") + platform::hostPath(course.folder() + u'\\' + name + ".mpg"),
                           QStringLiteral("play")};
    };

    course.videoLog().clear();
    course.clickControl(videoAt);
    QCOMPARE(course.videoLog(), opened(before));
    // Taken after the video has opened, since opening it is what brings the panel up; the step
    // must then leave all of the panel as it is here.
    const testsupport::WindowLook panel = testsupport::lookOf(course);

    course.videoLog().clear();
    course.clickControl(arrow);
    QCOMPARE(course.sounds.last(), son2(course));
    QCOMPARE(course.videoLog(), QStringList());  // no command, no file: it plays on
    QVERIFY(course.engine()->isPlaying());
    const testsupport::WindowLook stepped = testsupport::lookOf(course);
    for (const QString& name : testsupport::kVideoPanel) {
        QVERIFY2(stepped.value(name).shown, qPrintable(name));
        // Compared as text, so that a failure shows which place, zoom or file differs.
        QCOMPARE(testsupport::describe(name, stepped.value(name)), testsupport::describe(name, panel.value(name)));
    }

    // The same row or area now plays the word of the new page.
    course.clickControl(videoAt);
    // The log was found empty after the step, so it now holds what this click alone caused: the
    // new file is opened and played without a stop or close before it.
    QCOMPARE(course.videoLog(), opened(after));
}

void TestArrows::vocabularyStepsKeepTheLastThreeNames()
{
    CourseFixture course;
    course.startAtMenu();
    course.clickControl("BFrases");
    course.clickControl("Frases_3");  // names f31 to f40
    course.clickControl("BVocabulario");
    course.clickControl("Vocab_0");
    // Row k of phrase lesson 3 is f31 + k, so labels 7 to 9 hold f38 to f40. A vocabulary page
    // writes labels 0 to 6 and must leave these alone, when it is opened and at each step.
    const QStringList kept{"f38", "f39", "f40"};
    auto lastThree = [&] {
        QStringList names;
        for (int k = 7; k <= 9; ++k)
            names << course.control<QLabel>(element("LabelVideo", k))->text();
        return names;
    };
    QCOMPARE(lastThree(), kept);
    for (int i = 0; i < 5; ++i)  // into the second lesson and on
        course.clickControl("Flecha_1");
    // Five steps from (0,1) lead to (1,2), whose last word is 28 + 7 + 7 = 42. This shows that the
    // steps really took place, so the unchanged names are not those of a page that stood still.
    QCOMPARE(course.control<QLabel>(element("LabelVideo", 6))->text(), QStringLiteral("v42"));
    QCOMPARE(lastThree(), kept);
    for (int i = 0; i < 5; ++i)
        course.clickControl("Flecha_0");
    QCOMPARE(course.control<QLabel>(element("LabelVideo", 0))->text(), QStringLiteral("v1"));
    QCOMPARE(lastThree(), kept);
}

void TestArrows::drawingThatCannotBeLoaded_data()
{
    // The heading, block and arrow columns describe the page that the failing step was heading
    // for; `wordsFrom` describes the one it left.
    QTest::addColumn<int>("lesson");      // the number clicked
    QTest::addColumn<int>("stepsFirst");  // next-arrow clicks before the failing step
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("headingLesson");
    QTest::addColumn<QPoint>("headingAt");
    QTest::addColumn<int>("block");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("wordsFrom");  // the names of the page before stay
    // From (0,1) towards (0,2): the block sign is already 2, but the names are still v1 to v7.
    QTest::newRow("within a lesson") << 0 << 0 << "dibu1-2.gif" << "Flecha_1" << 0 << QPoint(432, 30) << 2 << true
                                     << true << 1;
    QTest::newRow("into the next lesson") << 0 << 3 << "dibu2-1.gif" << "Flecha_1" << 1 << QPoint(432, 30) << 1
                                          << true << true << 22;
    // Lesson 9 opens at block 1 with v253, as 9 * 28 + 1 = 253. The step back shows the heading of
    // lesson 8, which stands at 432 and not at 418, and needs dibu9-4.gif.
    QTest::newRow("into the previous lesson") << 9 << 0 << "dibu9-4.gif" << "Flecha_0" << 8 << QPoint(432, 30) << 4
                                              << true << true << 253;
    QTest::newRow("back to the first page") << 0 << 1 << "dibu1-1.gif" << "Flecha_0" << 0 << QPoint(432, 30) << 1
                                            << false << true << 8;
    // Two steps lead to (17,3), whose first word is 17 * 28 + 14 + 1 = 491. The next arrow is
    // already hidden, as on the last page.
    QTest::newRow("onto the last page") << 17 << 2 << "dibu18-4.gif" << "Flecha_1" << 17 << QPoint(418, 30) << 4
                                        << true << false << 491;
}

void TestArrows::drawingThatCannotBeLoaded()
{
    QFETCH(int, lesson);
    QFETCH(int, stepsFirst);
    QFETCH(QString, missing);
    QFETCH(QString, arrow);
    QFETCH(int, headingLesson);
    QFETCH(QPoint, headingAt);
    QFETCH(int, block);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    QFETCH(int, wordsFrom);

    CourseFixture course;
    course.startAtMenu();
    course.clickControl("BVocabulario");
    course.clickControl(element("Vocab", lesson));
    for (int i = 0; i < stepsFirst; ++i)
        course.clickControl("Flecha_1");
    // Removed only now, so that the pages on the way can still load. When stepping back to the
    // first page, the missing drawing was already shown once, so the row also tells that it is
    // read from disk again.
    course.removeFile(QStringLiteral("dibujos/") + missing);
    const qsizetype sounds = course.sounds.size();

    course.clickControl(arrow);

    // The failure must end the course exactly once, with 1 and a message that names the missing
    // file.
    QCOMPARE(course.ends.size(), 1);
    QCOMPARE(course.ends.first().first, 1);
    QVERIFY2(course.ends.first().second.contains(missing), qPrintable(course.ends.first().second));
    // Title, heading and arrows are set before the drawing; the names and
    // the sound would have come after it.
    const QString set = headingAndArrowsProblem(course, "Vocab", headingLesson, headingAt, previous, QPoint(352, 32),
                                                next, QPoint(496, 32));
    QVERIFY2(set.isEmpty(), qPrintable(set));
    for (int b = 1; b <= 4; ++b)
        QCOMPARE(course.shown(element("BloqueNVocab", b)), b == block);
    // With `wordsFrom` 22 the labels must still read v22 to v28, the words of (0,4), although the
    // heading already shows the next lesson.
    for (int k = 0; k <= 6; ++k)
        QCOMPARE(course.control<QLabel>(element("LabelVideo", k))->text(), QStringLiteral("v%1").arg(wordsFrom + k));
    QCOMPARE(course.sounds.size(), sounds);
}

// The macro creates the QApplication and prepares it before the test object exists, so the fonts
// and the numeric locale are set before any course window opens.
QUIROVAL_TEST_MAIN(TestArrows)
#include "test_arrows.moc"
