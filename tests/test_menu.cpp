// The start button and the section menu: each part switch gives its one
// screen whatever screen it is pressed on, and the cards are modal.
#include "cards/ayuda.h"
#include "cards/creditos.h"
#include "platform/controls.h"
#include "platform/videowindow.h"
#include "tests/support/coursefixture.h"
#include "tests/support/screenstate.h"
#include "tests/support/testmain.h"

#include <functional>

using testsupport::CourseFixture;
using testsupport::controlsOnShow;
using testsupport::hintText;
using testsupport::kFirstHint;
using testsupport::kMenuButtons;
using testsupport::press;
using testsupport::screenState;
using testsupport::showsHand;
using testsupport::videoCommands;

namespace {

// Shared by the phrase and vocabulary grids; the introduction has its own text.
const QString kNumbersHint = QStringLiteral("Haz clic en los números para elegir lección");
const QString kIntroHint = QStringLiteral("Haz clic en los botones para ver las secuencias de vídeo");

// The grid: where number i, the picture of i + 1, stands in both parts.
const QPoint kGrid[18] = {
    {82, 248},   // 1
    {148, 248},  // 2
    {210, 248},  // 3
    {280, 248},  // 4
    {346, 248},  // 5
    {82, 320},   // 6
    {148, 320},  // 7
    {210, 320},  // 8
    {280, 320},  // 9
    {336, 320},  // 10
    {68, 394},   // 11
    {156, 394},  // 12
    {244, 394},  // 13
    {336, 394},  // 14
    {68, 468},   // 15
    {156, 468},  // 16
    {244, 468},  // 17
    {336, 468},  // 18
};

// Left in the order written: startButton compares it as it stands, while partScreen adds names to
// it and sorts the result.
QStringList menuScreen() { return kMenuButtons + QStringList{"Image1", "Image2", "Quiroval"}; }

// Gives "Frases_4" for BFrases and 4. Any other button yields a Vocab name, so it is meant for the
// two grid switches and not for BIntroduccion.
QString numberName(const QString& button, int i)
{
    return platform::elementName(button == u"BFrases" ? "Frases" : "Vocab", i);
}

// The whole screen expected after a part switch. The video panel is absent even when a video was
// open before, and a grid lists the eighteen numbers of its own part but none of the other's, so a
// leftover control from the earlier screen makes the comparison fail.
QStringList partScreen(const QString& button)
{
    QStringList names = menuScreen();
    if (button == u"BIntroduccion") {
        names << "PictureIntroduccion";
    } else {
        names << "Cuadrado" << "PulsaNumero";
        for (int i = 0; i <= 17; ++i)
            names << numberName(button, i);
    }
    names.sort();
    return names;
}

}  // namespace

// startButton and gridFrameStraddlesItsEdge build a window of their own; the other tests share the
// one in walked_. A shared case may therefore begin on any screen, with any zoom, speed or lesson
// left behind, and has to take its "before" values itself.
class TestMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startButton();
    void gridFrameStraddlesItsEdge();
    // The tests below walk one window from screen to screen; each case
    // starts with a part switch, or on a new window for the menu screen.
    void partSwitches_data();
    void partSwitches();
    void hints_data();
    void hints();
    void cardsAreModal_data();
    void cardsAreModal();
    void nextVideoAfterASwitch();
    void cleanupTestCase();

private:
    // Pass true for a case that presses nothing first and so needs the menu screen itself, false
    // for one whose first press is a part switch.
    CourseFixture& walked(bool onTheMenuScreen) { return walked_.get(onTheMenuScreen); }

    testsupport::WalkedCourse walked_;
};

// Lets go of the shared window at the end of the run, before the test object itself is destroyed.
void TestMenu::cleanupTestCase() { walked_.reset(); }

// Checks the order of work behind the start button as well as its result. The state of the video
// window is recorded from inside the engine's "stop" call, because after the click the final state
// could no longer tell which step came first.
void TestMenu::startButton()
{
    CourseFixture course;
    course.writeCourse();
    course.start();
    platform::VideoWindow* video = course.window()->videoWindow();
    // Remains empty if "stop" is never called, and the comparison with the expected text then
    // fails.
    QString atStop;
    // Runs in the middle of the click, at each engine call. The bools go into the text as 1 or 0,
    // so "hidden 1" means the window is already hidden when the cover stops.
    course.engine()->onCall = [&](const QString& call) {
        if (call == u"stop")
            atStop = QStringLiteral("hidden %1 size %2x%3 bar %4 at %5,%6")
                         .arg(video->isHidden())
                         .arg(video->baseWidth())
                         .arg(video->baseHeight())
                         .arg(video->barraVisible())
                         .arg(video->x())
                         .arg(video->y());
    };
    // Commands that start() logged for the cover lie before this mark and stay out of the
    // comparison.
    const qsizetype from = course.videoLog().size();

    course.clickControl(QStringLiteral("BComienzo"));
    // The hook holds references to locals that are destroyed before the fixture. Left in place, an
    // engine call during the fixture's teardown would write to a dead string.
    course.engine()->onCall = nullptr;

    // Hidden, sized, with its bar and in place before the cover is stopped.
    QCOMPARE(videoCommands(course, from), QStringList{"stop"});
    QCOMPARE(atStop, QStringLiteral("hidden 1 size 240x180 bar 1 at 516,128"));
    QCOMPARE(controlsOnShow(course), menuScreen());
    QCOMPARE(hintText(course), kFirstHint);
    // Leaving the cover chooses no part: the mode is still the one a fresh state begins with.
    QCOMPARE(course.window()->state().Modo, course::CourseState{}.Modo);
}

// Reads the drawn pixels, since the control's geometry cannot show on which side of the edge the
// pen falls. With left edge 40 and width 425 the right edge is 465, and with top 232 and height
// 305 the bottom edge is 537; each edge should ink the pixel before it and the pixel at it.
void TestMenu::gridFrameStraddlesItsEdge()
{
    // The frame 40, 232; 425 x 305 with its 2-pixel border centred on the
    // edge: one pixel row outside it, one inside, on all four sides.
    CourseFixture course;
    course.startAtMenu();
    course.clickControl(QStringLiteral("BFrases"));
    QVERIFY(course.shown(QStringLiteral("Cuadrado")));
    const QImage shot = course.window()->grab().toImage();
    const QColor pen(128, 128, 128);
    // Collects the positions from `from` to `to`, both included, whose pixel has exactly the pen
    // colour. `at` turns a position into a point, so one helper scans both along a row and along a
    // column. The eleven pixels scanned would also show a border that is too thick.
    auto across = [&](int from, int to, const std::function<QPoint(int)>& at) {
        QList<int> inked;
        for (int i = from; i <= to; ++i) {
            if (shot.pixelColor(at(i)) == pen)
                inked << i;
        }
        return inked;
    };
    // Row 300 runs between the numbers placed at y 248 and those at y 320; column 250 passes
    // between x 210 and x 280.
    const int row = 300, column = 250;  // clear of the numbers and the corners
    QCOMPARE(across(35, 45, [&](int x) { return QPoint(x, row); }), (QList<int>{39, 40}));
    QCOMPARE(across(460, 470, [&](int x) { return QPoint(x, row); }), (QList<int>{464, 465}));
    QCOMPARE(across(227, 237, [&](int y) { return QPoint(column, y); }), (QList<int>{231, 232}));
    QCOMPARE(across(532, 542, [&](int y) { return QPoint(column, y); }), (QList<int>{536, 537}));
}

// Crosses the three part switches with fifteen earlier screens, 45 rows in all, so that a switch
// which works from one screen but leaves something behind on another is caught.
void TestMenu::partSwitches_data()
{
    QTest::addColumn<QStringList>("before");  // presses that lead to the earlier screen; none: the menu screen
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("elegida");  // LeccionElegida after the switch
    QTest::addColumn<int>("open");     // lesson number then clicked on the grid; -1 none

    // Routes to the introduction clear the lesson flag first: the window
    // comes from the case before. The last column is LeccionElegida after
    // the introduction switch, which leaves the flag as it finds it; the
    // two other switches always clear it.
    struct Earlier {
        // The fields give the row's label, the presses that lead to the screen, and the flag
        // expected if the switch under test is BIntroduccion; for the two grid switches the last
        // one is not used.
        const char* name;
        QStringList presses;
        int afterIntroduction;
    };
    // Opening a lesson sets the flag to -1 and a grid switch sets it back to 0. "introduction"
    // therefore goes through BFrases first and expects 0, while "introduction after a lesson" goes
    // straight from Vocab_6 and expects the -1 to survive.
    const QList<Earlier> earlier = {
        {"menu screen", {}, 0},
        {"phrase grid", {"BFrases"}, 0},
        {"vocabulary grid", {"BVocabulario"}, 0},
        {"introduction", {"BFrases", "BIntroduccion"}, 0},
        {"phrase lesson", {"BFrases", "Frases_4"}, -1},
        {"vocabulary lesson", {"BVocabulario", "Vocab_11"}, -1},
        {"phrase video playing", {"BFrases", "Frases_0", "LabelFrases_3"}, -1},
        {"vocabulary video zoomed", {"BVocabulario", "Vocab_2", "ImagenVocab_5", "BVelocidadLenta", "BZoomActiva"}, -1},
        {"phrase video zoomed", {"BFrases", "Frases_16", "LabelFrases_9", "BZoomActiva"}, -1},
        {"introduction video zoomed", {"BFrases", "BIntroduccion", "BvideoIntroduccion_7", "BZoomActiva"}, 0},
        {"phrase lesson after an arrow", {"BFrases", "Frases_8", "Flecha_1"}, -1},
        {"vocabulary block 3", {"BVocabulario", "Vocab_0", "Flecha_1", "Flecha_1"}, -1},
        {"help card closed over a lesson", {"BFrases", "Frases_1", "BAyuda"}, -1},
        {"credits card closed over a lesson", {"BVocabulario", "Vocab_17", "BCreditos"}, -1},
        {"introduction after a lesson", {"BVocabulario", "Vocab_6", "BIntroduccion"}, -1},
    };
    // Counts grid rows alone, because the increment sits in the branch that introduction rows do
    // not take. Steps of 5 modulo 18 give 0, 5, 10, 15, 2 and so on; 5 and 18 share no factor, so
    // the first 18 of the 30 grid rows already open each lesson once.
    int row = 0;
    for (const char* button : {"BFrases", "BVocabulario", "BIntroduccion"}) {
        for (const Earlier& e : earlier) {
            const bool intro = QLatin1String(button) == u"BIntroduccion";
            QTest::addRow("%s from %s", button, e.name)
                << e.presses << QString::fromLatin1(button) << (intro ? e.afterIntroduction : 0)
                << (intro ? -1 : (5 * row++) % 18);
        }
    }
}

// Brings the window to the earlier screen, notes what must survive, clicks the switch, then
// compares screen, state, video and number positions. On a grid it goes on to open a lesson, which
// shows that the new numbers also react.
void TestMenu::partSwitches()
{
    QFETCH(QStringList, before);
    QFETCH(QString, button);
    QFETCH(int, elegida);
    QFETCH(int, open);

    CourseFixture& course = walked(before.isEmpty());
    for (const QString& name : before)
        press(course, name);

    // A copy, since the click changes the window's own state, which s refers to further down.
    const course::CourseState was = course.window()->state();
    // Holds the positions in pairs, Frases at 2 * i and Vocab at 2 * i + 1; the introduction
    // branch below reads them back with the same indices.
    QList<QPoint> numbersWere;
    for (int i = 0; i <= 17; ++i)
        numbersWere << course.control(platform::elementName("Frases", i))->pos()
                    << course.control(platform::elementName("Vocab", i))->pos();
    platform::VideoWindow* video = course.window()->videoWindow();
    const QString fileWas = video->fichero();
    const int speedWas = video->velocidadVideo();
    const qsizetype logFrom = course.videoLog().size();
    const qsizetype soundsFrom = course.sounds.size();

    course.clickControl(button);

    QCOMPARE(controlsOnShow(course), partScreen(button));
    const course::CourseState& s = course.window()->state();
    // The numeric values of the mode in menu order: phrases 0, vocabulary 1, introduction 2.
    QCOMPARE(int(s.Modo), button == u"BFrases" ? 0 : button == u"BVocabulario" ? 1 : 2);
    QCOMPARE(int(s.LeccionElegida), elegida);
    QCOMPARE(s.Leccion, was.Leccion);
    QCOMPARE(s.BloqueActual, was.BloqueActual);
    QCOMPARE(hintText(course), button == u"BIntroduccion" ? kIntroHint : kNumbersHint);

    // The video is hidden, not stopped, and no new file is given; the panel
    // is back in its normal placement at zoom 100 for the next video.
    QCOMPARE(videoCommands(course, logFrom), QStringList());
    QCOMPARE(video->fichero(), fileWas);
    QCOMPARE(video->velocidadVideo(), speedWas);
    // These placements matter most for the rows that end zoomed: the switch itself has to undo the
    // zoom, with no press of BZoomDesactiva.
    QCOMPARE(video->pos(), QPoint(516, 128));
    QCOMPARE(video->porcentajeZoom(), 100);
    QCOMPARE(course.control("Shape1")->pos(), QPoint(516, 344));
    QCOMPARE(course.control("BZoomActiva")->pos(), QPoint(524, 352));
    QCOMPARE(course.control("BZoomDesactiva")->pos(), QPoint(524, 384));
    QCOMPARE(course.control("BVelocidadLenta")->pos(), QPoint(640, 352));
    QCOMPARE(course.control("BVelocidadNormal")->pos(), QPoint(640, 384));
    // A part switch is silent; opening a lesson below adds one sound.
    QCOMPARE(course.sounds.size(), soundsFrom);

    for (int i = 0; i <= 17; ++i) {
        QWidget* frases = course.control(platform::elementName("Frases", i));
        QWidget* vocab = course.control(platform::elementName("Vocab", i));
        if (button == u"BIntroduccion") {
            // Neither laid out nor given the hand: they stay where they were.
            QCOMPARE(frases->pos(), numbersWere[2 * i]);
            QCOMPARE(vocab->pos(), numbersWere[2 * i + 1]);
        } else {
            // Either grid switch lays out the numbers of both parts, the hidden ones included.
            // Checking just the visible set would miss a heading still standing at the top from an
            // earlier lesson of the other part.
            QCOMPARE(frases->pos(), kGrid[i]);
            QCOMPARE(vocab->pos(), kGrid[i]);
            QVERIFY(showsHand(frases));
            QVERIFY(showsHand(vocab));
        }
    }

    if (open >= 0) {
        // Any number on the new grid opens its lesson.
        course.clickControl(numberName(button, open));
        // s is a reference into the window, so it already shows the state after this second click.
        QCOMPARE(int(s.LeccionElegida), -1);
        QCOMPARE(int(s.Leccion), open);
        // The chosen number has left its grid place and become the lesson's heading at y 30.
        QCOMPARE(course.control(numberName(button, open))->y(), 30);
        QCOMPARE(course.sounds.size(), soundsFrom + 1);
    }
}

// The presses start with a part switch or are empty; empty asks hints() for a window on the menu
// screen. The last three rows come from a playing video or a closed card, to show that the hint
// follows the current screen and not the one before.
void TestMenu::hints_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QString>("hint");
    QTest::newRow("menu screen") << QStringList{} << kFirstHint;
    QTest::newRow("phrases") << QStringList{"BFrases"} << kNumbersHint;
    QTest::newRow("vocabulary") << QStringList{"BVocabulario"} << kNumbersHint;
    QTest::newRow("introduction") << QStringList{"BIntroduccion"} << kIntroHint;
    QTest::newRow("introduction after a phrase video")
        << QStringList{"BFrases", "Frases_0", "LabelFrases_0", "BIntroduccion"} << kIntroHint;
    QTest::newRow("vocabulary after an introduction video")
        << QStringList{"BIntroduccion", "BvideoIntroduccion_0", "BVocabulario"} << kNumbersHint;
    QTest::newRow("phrases after the credits") << QStringList{"BVocabulario", "BCreditos", "BFrases"} << kNumbersHint;
}

void TestMenu::hints()
{
    QFETCH(QStringList, presses);
    QFETCH(QString, hint);
    CourseFixture& course = walked(presses.isEmpty());
    for (const QString& name : presses)
        press(course, name);

    // Stays null if no card comes up, which makes the comparison with ayuda() fail instead of
    // passing unnoticed.
    cards::Card* shown = nullptr;
    QString seen;
    // The second function runs while the card is up, so the hint is read at the moment the help
    // card shows over the screen under test.
    course.withCardShown([&] { course.clickControl(QStringLiteral("BAyuda")); },
                         [&](cards::Card* card) {
                             shown = card;
                             seen = hintText(course);
                         });
    QCOMPARE(shown, static_cast<cards::Card*>(course.window()->ayuda()));
    QCOMPARE(seen, hint);
    // By now withCardShown has returned and the card must be gone, or the next case on the shared
    // window would start with it still open.
    QVERIFY(course.window()->ayuda()->isHidden());
}

void TestMenu::cardsAreModal_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("clicks");  // controls of the course window clicked while the card is up
    const QStringList phraseVideo{"BFrases", "Frases_2", "LabelFrases_4"};
    // Controls from different parts of the window: a part switch, a phrase row, an arrow, zoom,
    // speed and BSalir. Each would change the screen, the video or the run if its click got
    // through the card.
    const QStringList onPhrases{"BVocabulario", "LabelFrases_0", "Flecha_1", "BZoomActiva", "BVelocidadLenta", "BSalir"};
    QTest::newRow("help over a phrase video") << phraseVideo << "BAyuda" << onPhrases;
    QTest::newRow("credits over a phrase video") << phraseVideo << "BCreditos" << onPhrases;
    // Here the clicks include BAyuda itself, so pressing the help button again under an open help
    // card must also do nothing.
    QTest::newRow("help over a zoomed word") << QStringList{"BVocabulario", "Vocab_9", "ImagenVocab_1", "BZoomActiva"}
                                             << "BAyuda"
                                             << QStringList{"ImagenVocab_3", "BZoomDesactiva", "BIntroduccion", "BAyuda"};
}

// Clicks controls of the course window from inside the callback, while the card is up, then
// compares everything those clicks could have touched with values taken just before the card was
// opened.
void TestMenu::cardsAreModal()
{
    QFETCH(QStringList, before);
    QFETCH(QString, button);
    QFETCH(QStringList, clicks);
    CourseFixture& course = walked(false);
    for (const QString& name : before)
        press(course, name);
    // A precondition: each route ends with a video playing, without which the later check that it
    // played on would mean nothing.
    QVERIFY(course.engine()->isPlaying());

    const QStringList was = screenState(course);
    const qsizetype logFrom = course.videoLog().size();
    const qsizetype soundsFrom = course.sounds.size();
    cards::Card* shown = nullptr;
    course.withCardShown([&] { course.clickControl(button); },
                         [&](cards::Card* card) {
                             shown = card;
                             for (const QString& name : clicks)
                                 course.clickControl(name);
                         });

    // The casts give both branches of the conditional one pointer type, which it needs because the
    // two cards are of different classes.
    QCOMPARE(shown, button == u"BAyuda" ? static_cast<cards::Card*>(course.window()->ayuda())
                                        : static_cast<cards::Card*>(course.window()->creditos()));
    QVERIFY(shown->isHidden());
    QCOMPARE(screenState(course), was);
    QCOMPARE(videoCommands(course, logFrom), QStringList());
    QVERIFY(course.engine()->isPlaying());  // played on behind the card
    QCOMPARE(course.sounds.size(), soundsFrom);
    QVERIFY(course.ends.isEmpty());
}

// Separates what a part switch resets from what it keeps: zoom and placement go back to normal,
// while the speed set by BVelocidadLenta carries over to a video of another part.
void TestMenu::nextVideoAfterASwitch()
{
    // Zoom and a slow speed chosen in a lesson, then the introduction: its
    // first video plays in the normal placement, still slow.
    CourseFixture& course = walked(false);
    for (const char* name : {"BVocabulario", "Vocab_0", "ImagenVocab_0", "BVelocidadLenta", "BZoomActiva", "BIntroduccion"})
        press(course, QString::fromLatin1(name));
    const qsizetype logFrom = course.videoLog().size();

    // No zoom or speed button is pressed between the switch and this click, so the values below
    // come from the switch and from what it left alone.
    course.clickControl(QStringLiteral("BvideoIntroduccion_0"));

    QCOMPARE(videoCommands(course, logFrom),
             (QStringList{"open <course>/introduccion/alfabeto.mpg", "play"}));
    platform::VideoWindow* video = course.window()->videoWindow();
    QVERIFY(video->isVisible());
    QCOMPARE(video->pos(), QPoint(516, 128));
    QCOMPARE(video->porcentajeZoom(), 100);
    QCOMPARE(video->velocidadVideo(), 250);
    QCOMPARE(video->volumen(), 10);
    QVERIFY(course.shown("BZoomActiva") && course.shown("Shape1"));
    QCOMPARE(course.control("BZoomActiva")->pos(), QPoint(524, 352));
}

QUIROVAL_TEST_MAIN(TestMenu)
#include "test_menu.moc"
