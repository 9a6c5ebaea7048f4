// Start-up: the desktop check, the first screen, the rows, the stacking of
// the controls, the two ways the program ends, and the end when a player
// cannot start.
#include "cards/ayuda.h"
#include "cards/creditos.h"
#include "platform/controls.h"
#include "platform/sound.h"
#include "platform/videowindow.h"
#include "tests/support/coursefixture.h"
#include "tests/support/recordingengine.h"
#include "tests/support/screenstate.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QSignalSpy>

#include <sys/stat.h>
#include <unistd.h>

using testsupport::CourseFixture;
using testsupport::kFirstHint;

namespace {

// Shown when the desktop is under 12000 twips wide or under 9000 high (15 twips to the pixel, so
// 800 x 600) once rounded; the program then ends with status 0.
const QString kRefusal = QStringLiteral(
    "El programa requiere una resolución de 800 x 600 píxeles. Ajuste el área del escritorio a dicha resolución y "
    "arranque de nuevo el programa");
// Shown only when the desktop is wider than 12000 twips. Extra height alone brings no notice, as
// the 800 x 601 row shows, and the program goes on after it.
const QString kNotice = QStringLiteral(
    "El programa ha sido realizado para una resolución de 800 x 600 píxeles. Esta resolución le permitirá ver las "
    "secuencias de vídeo a un tamaño mayor");

// True when the log holds neither an entry that begins with "open", whatever follows it, nor an
// exact "play". Other commands such as "close" are let through, and an empty log passes.
bool noVideoStarted(const QStringList& log)
{
    for (const QString& entry : log) {
        if (entry.startsWith(u"open") || entry == u"play")
            return false;
    }
    return true;
}

}  // namespace

// The class has no fields and no init or cleanup slots: each test makes its own CourseFixture, or
// a bare Principal, so nothing is handed from one test to the next through the class. A slot
// ending in _data supplies the rows for the slot of the same name, which runs once per row.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void desktopCheck_data();
    void desktopCheck();
    void placesAfterTheNoticeReadTheDesktopAnew();
    void firstScreen();
    void rowsAndNameLabels();
    void clicksReachTheControlOnTop_data();
    void clicksReachTheControlOnTop();
    void missingContentEndsBeforeTheWindowShows_data();
    void missingContentEndsBeforeTheWindowShows();
    void currentFolderThatCannotBeKnown_data();
    void currentFolderThatCannotBeKnown();
    void exitButtonSendsNoClose();
    void closingTheWindowSendsClose();
    void nothingAnswersBeforeTheLoad_data();
    void nothingAnswersBeforeTheLoad();
    void videoPlayerThatCannotStartEnds();
    void soundPlayerThatCannotStartEndsTheHandler();
};

// Sizes are in twips, 15 to a pixel. The card places are those of a 6000 x 6000 card centred on
// the desktop: 640 x 480 is 9600 x 7200, which gives (9600 - 6000) / 2 = 1800 and (7200 - 6000) /
// 2 = 600.
void TestStartup::desktopCheck_data()
{
    QTest::addColumn<QSizeF>("desktop");
    QTest::addColumn<QString>("cardText");    // what the help card showed; "" none shown
    QTest::addColumn<QPointF>("cardPlace");   // help card's Left, Top (twips)
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QPointF>("creditsPlace");
    QTest::addColumn<QPoint>("windowPlace");  // pixels
    // A place that is not checked. desktopCheck() skips the credits when x is negative, and skips
    // the help card's place when no card text is expected. In the refusal rows the credits and the
    // window place are not reached at all.
    const QPointF design(-1, -1);
    QTest::newRow("640 x 480: refusal") << QSizeF(9600, 7200) << kRefusal << QPointF(1800, 600) << true << design << QPoint();
    QTest::newRow("800 wide: nothing") << QSizeF(12000, 9000) << "" << design << false << design << QPoint(0, 0);
    // A half goes to the even neighbour, as in banker's rounding: 12000.5 becomes 12000 and counts
    // as exactly 800 pixels. Rounding halves up would give 12001 and bring the notice.
    QTest::newRow("12000.5 rounds to 12000") << QSizeF(12000.5, 9000) << "" << design << false << design << QPoint(0, 0);
    QTest::newRow("11999.5 rounds to 12000") << QSizeF(11999.5, 9000) << "" << design << false << design << QPoint(0, 0);
    // 12001.5 rounds to 12002, past the limit of 12000, so the notice appears. The card's place
    // still uses the unrounded width: (12001.5 - 6000) / 2 = 3000.75.
    QTest::newRow("12001.5 is wider") << QSizeF(12001.5, 9000) << kNotice << QPointF(3000.75, 1500) << false
                                      << QPointF(3000.75, 1500) << QPoint(0, 0);
    // The card goes to (15360 - 6000) / 2 = 4680 and (11520 - 6000) / 2 = 2760 twips, the window
    // to (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84 pixels.
    QTest::newRow("1024 x 768: notice, centred") << QSizeF(15360, 11520) << kNotice << QPointF(4680, 2760) << false
                                                 << QPointF(4680, 2760) << QPoint(112, 84);
    // Lower than 600 pixels is refused as narrower is: the window would
    // hang below the desktop with its exit button.
    QTest::newRow("800 x 480: refusal") << QSizeF(12000, 7200) << kRefusal << QPointF(3000, 600) << true << design
                                        << QPoint();
    QTest::newRow("1024 x 576: refusal") << QSizeF(15360, 8640) << kRefusal << QPointF(4680, 1320) << true << design
                                         << QPoint();
    // One pixel short: 599 x 15 = 8985, under 9000. The card's Top keeps its fraction, (8985 -
    // 6000) / 2 = 1492.5.
    QTest::newRow("800 x 599: refusal") << QSizeF(12000, 8985) << kRefusal << QPointF(3000, 1492.5) << true << design
                                        << QPoint();
    // The height is rounded before the comparison, like the width: 8999.5 becomes 9000 and is
    // accepted.
    QTest::newRow("8999.5 high rounds to 9000") << QSizeF(12000, 8999.5) << "" << design << false << design
                                                << QPoint(0, 0);
    QTest::newRow("1024 x 600: notice") << QSizeF(15360, 9000) << kNotice << QPointF(4680, 1500) << false
                                        << QPointF(4680, 1500) << QPoint(112, 0);
    QTest::newRow("800 x 601: nothing") << QSizeF(12000, 9015) << "" << design << false << design << QPoint(0, 0);
    // Height does not make up for width: 960 pixels high is plenty, but 9600 twips wide is under
    // 12000.
    QTest::newRow("640 x 960, tall and narrow: refusal") << QSizeF(9600, 14400) << kRefusal << QPointF(1800, 4200)
                                                         << true << design << QPoint();
    // 57600 twips is beyond 32767, the largest signed 16-bit value, so this row catches a place
    // worked out in too small a type. The window lands at (3840 - 800) / 2 = 1520 and (2160 - 600)
    // / 2 = 780.
    QTest::newRow("4K: wider, no overflow") << QSizeF(57600, 32400) << kNotice << QPointF(25800, 13200) << false
                                            << QPointF(25800, 13200) << QPoint(1520, 780);
}

void TestStartup::desktopCheck()
{
    QFETCH(QSizeF, desktop);
    QFETCH(QString, cardText);
    QFETCH(QPointF, cardPlace);
    QFETCH(bool, ends);
    QFETCH(QPointF, creditsPlace);
    QFETCH(QPoint, windowPlace);

    CourseFixture course;
    course.desktop = desktop;
    // With frases.txt gone, reading the course after the refusal would add an end of its own,
    // which the count of ends below would show.
    if (ends)
        course.removeFile(QStringLiteral("frases.txt"));  // never read on this path
    else
        course.writeCourse();

    // Stays null if no card is shown; a null QString compares equal to the "" of the rows that
    // expect none.
    QString seen;
    QPointF seenPlace;
    // The text and place have to be taken while the card is up: by the time start() returns, the
    // first hint has replaced the notice.
    course.start([&](cards::Card* card) {
        seen = course.window()->ayuda()->CartelAyuda()->text();
        seenPlace = QPointF(card->Left(), card->Top());
    });

    QCOMPARE(seen, cardText);
    if (!cardText.isEmpty())
        QCOMPARE(seenPlace, cardPlace);
    QCOMPARE(!course.ends.isEmpty(), ends);
    if (ends) {
        // Nothing after the end ran: no second end from the missing frases.txt,
        // no cover video.
        QCOMPARE(course.ends.size(), 1);
        // Too small a desktop is an ordinary end, status 0, whereas missing content or a player
        // that cannot start gives 1.
        QCOMPARE(course.ends.first().first, 0);
        QVERIFY(noVideoStarted(course.videoLog()));
        QVERIFY(!course.window()->isVisible());
        return;
    }
    if (creditsPlace.x() >= 0)
        QCOMPARE(QPointF(course.window()->creditos()->Left(), course.window()->creditos()->Top()), creditsPlace);
    QCOMPARE(course.window()->pos(), windowPlace);
    // The notice is replaced by the first hint.
    QCOMPARE(course.window()->ayuda()->CartelAyuda()->text(), kFirstHint);
}

void TestStartup::placesAfterTheNoticeReadTheDesktopAnew()
{
    // The desktop changes while the notice is up: what follows uses the new size.
    CourseFixture course;
    course.writeCourse();
    // The size when the notice is placed: (13000 - 6000) / 2 = 3500 and (10000 - 6000) / 2 = 2000,
    // as checked inside the callback.
    course.desktop = QSizeF(13000, 10000);
    course.start([&](cards::Card* card) {
        QCOMPARE(QPointF(card->Left(), card->Top()), QPointF(3500, 2000));
        course.desktop = QSizeF(15360, 11520);
    });
    // Centred on 15360 x 11520. A size remembered from before the notice would have put the
    // credits at 3500, 2000 again.
    QCOMPARE(QPointF(course.window()->creditos()->Left(), course.window()->creditos()->Top()), QPointF(4680, 2760));
    QCOMPARE(course.window()->pos(), QPoint(112, 84));
}

void TestStartup::firstScreen()
{
    CourseFixture course;
    course.writeCourse();
    course.start();

    QStringList onShow;
    // Direct children only, so that parts inside a control are not listed. isVisibleTo() tells
    // whether a child would show along with the window, apart from whether the window itself is on
    // the screen.
    for (QWidget* w : course.window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisibleTo(course.window()))
            onShow << w->objectName();
    }
    // Sorted by name, so the comparison does not depend on the order in which findChildren()
    // returns the controls.
    onShow.sort();
    QCOMPARE(onShow, (QStringList{"BComienzo", "Image1", "Image2", "MCIWnd1", "Quiroval"}));

    platform::VideoWindow* video = course.window()->videoWindow();
    QCOMPARE(video->pos(), QPoint(150, 230));
    // The design size until the start button gives it 240 x 180.
    QCOMPARE(video->size(), QSize(242, 208));
    QCOMPARE(QSize(video->baseWidth(), video->baseHeight()), QSize(242, 208));
    QVERIFY(!video->barraVisible());
    // The file name is joined with a backslash, Windows style, so it must be compared as this text
    // and not as a path built with a slash.
    QCOMPARE(video->fichero(), course.folder() + QStringLiteral("\\portada.mpg"));
    QCOMPARE(course.videoLog().last(), QStringLiteral("play"));
    QCOMPARE(course.window()->ayuda()->CartelAyuda()->text(), kFirstHint);
    QCOMPARE(course.window()->state().Carpeta, course.folder());
    // The window is the design size, borderless, at the desktop's corner.
    QCOMPARE(course.window()->size(), QSize(800, 600));
    QVERIFY(course.window()->windowFlags() & Qt::FramelessWindowHint);
}

void TestStartup::rowsAndNameLabels()
{
    // Row k: the Top of the row and of its number, the number's Left and
    // caption, and the Top of its hidden name label.
    struct Row {
        int top;
        int numberLeft;
        const char* number;
        int nameTop;
    };
    // Rows are 48 pixels apart and name labels 16: for k = 9, 104 + 9 x 48 = 536 and 112 + 9 x 16
    // = 256. Only the last number starts further left, at 16, its caption being a digit longer.
    const Row rows[10] = {
        {104, 20, "1:", 112},
        {152, 20, "2:", 128},
        {200, 20, "3:", 144},
        {248, 20, "4:", 160},
        {296, 20, "5:", 176},
        {344, 20, "6:", 192},
        {392, 20, "7:", 208},
        {440, 20, "8:", 224},
        {488, 20, "9:", 240},
        {536, 16, "10:", 256},
    };
    CourseFixture course;
    course.writeCourse();
    course.start();
    for (int k = 0; k <= 9; ++k) {
        const auto* row = course.control(platform::elementName("LabelFrases", k));
        const auto* number = course.control<QLabel>(platform::elementName("LabelNumeroFrases", k));
        const auto* name = course.control(platform::elementName("LabelVideo", k));
        // Checked before the first use: a control that was not found would otherwise be
        // dereferenced below.
        QVERIFY(row && number && name);
        QCOMPARE(row->geometry(), QRect(44, rows[k].top, 446, 41));
        QCOMPARE(number->geometry(), QRect(rows[k].numberLeft, rows[k].top, 25, 41));
        QCOMPARE(number->text(), QLatin1String(rows[k].number));
        QCOMPARE(name->geometry(), QRect(480, rows[k].nameTop, 105, 17));
        // isHidden() asks about each control's own state, so this does not pass merely because a
        // parent is not on show.
        QVERIFY(row->isHidden() && number->isHidden() && name->isHidden());
        // Copies keep element 0's look and pointer.
        QCOMPARE(row->font(), course.control("LabelFrases_0")->font());
        QCOMPARE(platform::mousePointer(row), platform::kPointerCustom);
    }
    QCOMPARE(course.control("PictureIntroduccion")->pos(), QPoint(24, 20));
    QVERIFY(course.control("PictureIntroduccion")->isHidden());
}

// Each point lies where the shown controls overlap, or just beside a cell. The points count on the
// places that the test gives to Dibujos and Flecha_0.
void TestStartup::clicksReachTheControlOnTop_data()
{
    QTest::addColumn<QStringList>("show");  // controls shown for the check
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("expected");  // the control under the mouse; "" none of ours
    const QStringList drawing{"Dibujos", "ImagenVocab_0", "ImagenVocab_3", "ImagenVocab_5", "Quiroval"};
    QTest::newRow("cell above the drawing") << drawing << QPoint(100, 300) << "ImagenVocab_3";
    QTest::newRow("free strip of the drawing") << drawing << QPoint(60, 300) << "Dibujos";
    QTest::newRow("cell above the title") << drawing << QPoint(100, 105) << "ImagenVocab_0";
    // Flecha_0 is moved to 352, 32, so this point is 2 pixels in from its left edge and 18 below
    // its top.
    QTest::newRow("arrow above the banner") << QStringList{"Cartel_1", "Flecha_0"} << QPoint(354, 50) << "Flecha_0";
    // Nothing is expected although both controls are shown: the point lies on the frame, which
    // childAt() passes over, and not on Frases_0.
    QTest::newRow("frame takes no clicks") << QStringList{"Cuadrado", "Frases_0"} << QPoint(42, 300) << "";
    QTest::newRow("panel above the title") << QStringList{"Quiroval", "PictureIntroduccion"} << QPoint(200, 60)
                                          << "PictureIntroduccion";
}

void TestStartup::clicksReachTheControlOnTop()
{
    QFETCH(QStringList, show);
    QFETCH(QPoint, at);
    QFETCH(QString, expected);
    CourseFixture course;
    course.writeCourse();
    course.start();
    // Clear the first screen, then show just what this case needs.
    for (QWidget* w : course.window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setVisible(false);
    for (const QString& name : show)
        course.control(name)->setVisible(true);
    // Places that the points of the rows rely on, set here because the first screen does not leave
    // these two controls in use.
    course.control("Dibujos")->move(24, 96);
    course.control("Flecha_0")->move(352, 32);

    QWidget* hit = course.window()->childAt(at);
    // childAt() returns the innermost widget, so the climb goes up to the direct child of the
    // window, the one the rows name. With no hit the loop is skipped and the name compared is
    // empty.
    while (hit && hit->parentWidget() != course.window())
        hit = hit->parentWidget();
    QCOMPARE(hit ? hit->objectName() : QString(), expected);
}

void TestStartup::missingContentEndsBeforeTheWindowShows_data()
{
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("named");
    QTest::newRow("no frases.txt") << "frases.txt" << "frases.txt";
    QTest::newRow("no vocab.txt") << "vocab.txt" << "vocab.txt";
}

void TestStartup::missingContentEndsBeforeTheWindowShows()
{
    QFETCH(QString, remove);
    QFETCH(QString, named);
    CourseFixture course;
    course.writeCourse();
    course.removeFile(remove);
    course.start();
    // Exactly one end: nothing that ran after the first failure may report another.
    QCOMPARE(course.ends.size(), 1);
    QCOMPARE(course.ends.first().first, 1);
    // The message has to give the full path, the course folder included, and not just the file
    // name.
    QVERIFY2(course.ends.first().second.contains(course.folder() + u'/' + named), qPrintable(course.ends.first().second));
    QVERIFY(!course.window()->isVisible());
    QVERIFY(noVideoStarted(course.videoLog()));  // no cover video
}

void TestStartup::currentFolderThatCannotBeKnown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("deleted") << "deleted"
                             << "No se puede leer la carpeta del programa: la carpeta actual ya no existe.";
    QTest::newRow("longer than the system allows")
        << "long"
        << "No se puede leer la carpeta del programa: la ruta de la carpeta actual es más larga de lo que admite el "
           "sistema.";
}

void TestStartup::currentFolderThatCannotBeKnown()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    CourseFixture course;
    course.writeCourse();
    // The current folder is the thing under test: it is set by hand below and must still be in
    // force when start() runs.
    course.enterFolder = false;
    QCOMPARE(::chdir(QFile::encodeName(course.folder()).constData()), 0);
    // Each level named relative to the one above, as no longer path would open.
    const QByteArray level = kind == u"deleted" ? QByteArray("borrada") : QByteArray(250, 'c');
    // Each level adds 250 letters and a slash, so 18 x 251 = 4518 bytes. A single name of 250
    // stays within the 255 that Linux file systems commonly allow.
    const int levels = kind == u"deleted" ? 1 : 18;  // 18 x 251 bytes: past the 4096 of a path
    // The work is in a destructor because a failed QCOMPARE returns from the test at once.
    // Declared after course, it runs before course is destroyed.
    struct Climb {  // back up, removing what is left of the chain
        QByteArray level;
        int depth = 0;
        ~Climb()
        {
            // From the deepest level upwards: rmdir takes only an empty folder, and the relative
            // name is right only from the parent, so each step goes up before it removes.
            for (; depth > 0; --depth) {
                if (::chdir("..") == 0)
                    ::rmdir(level.constData());
            }
        }
    } climb{level};
    for (int i = 0; i < levels; ++i) {
        QCOMPARE(::mkdir(level.constData(), 0700), 0);
        QCOMPARE(::chdir(level.constData()), 0);
        // Counted only once the level has been entered, so that Climb goes up exactly as many
        // levels as were gone down.
        ++climb.depth;
    }
    if (kind == u"deleted") {
        // Removed by its full path while the process is still inside it, which Linux allows; from
        // then on the current folder has no path to report.
        QCOMPARE(::rmdir(QFile::encodeName(course.folder() + u'/' + QString::fromLatin1(level)).constData()), 0);
        // The only level is already gone, so Climb has nothing to undo.
        climb.depth = 0;
    }

    course.start();
    QCOMPARE(course.ends.size(), 1);
    QCOMPARE(course.ends.first().first, 1);
    QCOMPARE(course.ends.first().second, message);  // no file read from elsewhere
    QVERIFY(!course.window()->isVisible());
    QVERIFY(noVideoStarted(course.videoLog()));
}

void TestStartup::exitButtonSendsNoClose()
{
    CourseFixture course;
    course.startAtMenu();
    // Drops what reaching the menu logged, so that only commands caused by the click are examined.
    course.videoLog().clear();
    course.clickControl(QStringLiteral("BSalir"));
    QCOMPARE(course.ends.size(), 1);
    QCOMPARE(course.ends.first().first, 0);
    QVERIFY(!course.videoLog().contains(QStringLiteral("close")));
}

void TestStartup::closingTheWindowSendsClose()
{
    CourseFixture course;
    course.startAtMenu();
    QSignalSpy closed(course.window(), &course::Principal::closed);
    course.videoLog().clear();
    QVERIFY(course.window()->close());
    // The whole log is compared: one "close" and no other command.
    QCOMPARE(course.videoLog(), QStringList{QStringLiteral("close")});
    QCOMPARE(closed.size(), 1);
    // Closing the window announces itself through the closed signal and does not go through the
    // end handler, unlike the exit button, which reports status 0.
    QVERIFY(course.ends.isEmpty());
}

void TestStartup::nothingAnswersBeforeTheLoad_data()
{
    // One control of each handler that uses a card or a row.
    QTest::addColumn<QString>("control");
    for (const char* name : {"BFrases", "BVocabulario", "BIntroduccion", "BAyuda", "BCreditos", "Frases_0", "Vocab_0",
                             "ImagenVocab_0", "LabelFrases_0", "BvideoIntroduccion_0", "Flecha_1", "BZoomActiva",
                             "BZoomDesactiva"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestStartup::nothingAnswersBeforeTheLoad()
{
    QFETCH(QString, control);
    // Made, not loaded: the cards and the rows do not exist yet.
    course::Principal window(std::make_unique<RecordingEngine>());
    QWidget* w = window.findChild<QWidget*>(control);
    QVERIFY(w);
    // Which controls would show, in child order. Comparing this list with the one taken after the
    // click also catches a control that was added, since the lengths would differ.
    QList<bool> was;
    for (QWidget* c : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        was << c->isVisibleTo(&window);

    // Controls that are not buttons have no click(), so their clicked signal is raised by name;
    // invokeMethod() returns false if there is none, which fails the test instead of passing with
    // nothing sent.
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->click();
    else
        QVERIFY(QMetaObject::invokeMethod(w, "clicked"));

    QList<bool> now;
    for (QWidget* c : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        now << c->isVisibleTo(&window);
    QCOMPARE(now, was);
    // Compared with a freshly made CourseState, so the test follows the default mode if it
    // changes.
    QCOMPARE(window.state().Modo, course::CourseState{}.Modo);
    QVERIFY(!window.ayuda() && !window.creditos());
}

// libmpv cannot start for the cover video: the end, before the window shows.
void TestStartup::videoPlayerThatCannotStartEnds()
{
    CourseFixture course;
    course.writeCourse();
    // The recording engine starts without libmpv, so the real player is needed for the start to be
    // refused.
    course.recordVideo = false;
    {
        // libmpv refuses to start unless the numeric locale is C. The object must live through
        // start(); the block ends before the checks, so that they run with the locale put back.
        testsupport::NumericLocaleNotC refused;
        if (!refused.ok())
            QSKIP("no locale other than C to refuse libmpv with");
        course.start();
    }
    QCOMPARE(course.ends.size(), 1);
    QCOMPARE(course.ends.first().first, 1);
    QCOMPARE(course.ends.first().second, QStringLiteral("No se puede iniciar el reproductor de vídeo (libmpv): la "
                                                        "configuración regional de los números es «C.utf8» y "
                                                        "libmpv solo admite «C»."));
    QVERIFY(!course.window()->isVisible());
}

// The click sound's player cannot start as a lesson opens: the program ends at
// the sound, and nothing of the handler after it runs, in the tests as in the
// program.
void TestStartup::soundPlayerThatCannotStartEndsTheHandler()
{
    CourseFixture course;
    course.startAtMenu();
    course.clickControl(QStringLiteral("BFrases"));
    // Read after the list of lessons is open and before the lesson is clicked, so that it is the
    // hint that must survive the interrupted handler.
    const QString hint = course.window()->ayuda()->CartelAyuda()->text();
    // With no backend set, the next click sound has to start libmpv itself, and does so under the
    // locale refused below.
    platform::setSoundBackend(nullptr);
    {
        testsupport::NumericLocaleNotC refused;
        if (!refused.ok())
            QSKIP("no locale other than C to refuse libmpv with");
        course.clickControl(QStringLiteral("Frases_4"));
    }
    QCOMPARE(course.ends.size(), 1);
    QCOMPARE(course.ends.first().first, 1);
    QCOMPARE(course.ends.first().second, QStringLiteral("No se puede iniciar el reproductor de sonido (libmpv): la "
                                                        "configuración regional de los números es «C.utf8» y "
                                                        "libmpv solo admite «C»."));
    // Before the sound: the heading and the banner.
    QVERIFY(course.shown(QStringLiteral("Frases_4")));
    QVERIFY(course.shown(QStringLiteral("Cartel_0")));
    // After it: no arrows, no rows, the lesson not marked open, the hint kept.
    QVERIFY(!course.shown(QStringLiteral("Flecha_0")));
    QVERIFY(!course.shown(QStringLiteral("Flecha_1")));
    QVERIFY(!course.shown(QStringLiteral("LabelFrases_0")));
    // Still 0, no lesson chosen, although Frases_4 was clicked: the handler sets it only after the
    // sound. The cast is there because QCOMPARE wants both sides of the same type.
    QCOMPARE(course.window()->state().LeccionElegida, std::int16_t(0));
    QCOMPARE(course.window()->ayuda()->CartelAyuda()->text(), hint);
}

QUIROVAL_TEST_MAIN(TestStartup)
#include "test_startup.moc"
