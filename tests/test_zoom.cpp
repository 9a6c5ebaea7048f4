// Zoom and speed of the video panel: zoom in and out in each part, at the
// ends of the course; a word played while zoomed; a menu button pressed while
// zoomed; the slow speed kept through zoom, section switch and a new video,
// down to the sound that libmpv plays.
#include "platform/controls.h"
#include "platform/paths.h"
#include "platform/videowindow.h"
#include "tests/support/clips.h"
#include "tests/support/coursefixture.h"
#include "tests/support/screenstate.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>

#include <cmath>

using testsupport::ControlLook;
using testsupport::CourseFixture;
using testsupport::describe;
using testsupport::element;
using testsupport::hintText;
using testsupport::kVideoPanel;
using testsupport::lookOf;
using testsupport::namesOf;
using testsupport::WindowLook;

namespace {

// Where the panel's members stand: the picture rectangle for the video window.
const QMap<QString, QRect> kNormalPlaces{
    {"Shape1", QRect(516, 344, 241, 81)},           {"BZoomActiva", QRect(524, 352, 105, 25)},
    {"BZoomDesactiva", QRect(524, 384, 105, 25)},   {"BVelocidadLenta", QRect(640, 352, 110, 25)},
    {"BVelocidadNormal", QRect(640, 384, 110, 25)}, {"MCIWnd1", QRect(516, 128, 240, 180)},
};
const QMap<QString, QRect> kZoomPlaces{
    {"Shape1", QRect(194, 450, 241, 81)},           {"BZoomActiva", QRect(202, 460, 105, 25)},
    {"BZoomDesactiva", QRect(202, 492, 105, 25)},   {"BVelocidadLenta", QRect(318, 460, 110, 25)},
    {"BVelocidadNormal", QRect(318, 492, 110, 25)}, {"MCIWnd1", QRect(134, 135, 360, 270)},
};

// Where a member of the panel stands: the video window by its picture.
QRect placeOf(const QString& name, const ControlLook& look)
{
    return name == u"MCIWnd1" ? look.video.picture : look.place;
}

// The panel's places and zoom; empty when they are `places` at `zoom`.
QString panelProblem(const CourseFixture& course, const QMap<QString, QRect>& places, int zoom, bool shown)
{
    QStringList problems;
    const WindowLook look = lookOf(course);
    for (const QString& name : kVideoPanel) {
        if (placeOf(name, look.value(name)) != places.value(name) || look.value(name).shown != shown)
            problems << describe(name, look.value(name));
    }
    if (course.window()->videoWindow()->porcentajeZoom() != zoom)
        problems << QStringLiteral("zoom %1").arg(course.window()->videoWindow()->porcentajeZoom());
    return problems.join(u"; ");
}

// The files and commands that reached the video window, without what it does
// of its own: the picture size it asks for, and holding a video while hidden.
QStringList commandsIn(const QStringList& log)
{
    QStringList commands;
    for (const QString& entry : log) {
        if (!entry.startsWith(u"size ") && !entry.startsWith(u"pause "))
            commands << entry;
    }
    return commands;
}

QString opened(const CourseFixture& course, const QString& relative)
{
    return QStringLiteral("open ") + platform::hostPath(course.folder() + u'\\' + relative);
}

enum class Part { Phrases, Vocabulary, Introduction };

// Opens lesson `lesson` of the part (or the introduction), takes `steps`
// next-arrow steps and starts the video of the first row, area or button.
void reachAVideo(CourseFixture& course, Part part, int lesson, int steps)
{
    switch (part) {
    case Part::Phrases:
        course.clickControl("BFrases");
        course.clickControl(element("Frases", lesson));
        break;
    case Part::Vocabulary:
        course.clickControl("BVocabulario");
        course.clickControl(element("Vocab", lesson));
        break;
    case Part::Introduction:
        course.clickControl("BIntroduccion");
        break;
    }
    for (int i = 0; i < steps; ++i)
        course.clickControl("Flecha_1");
    course.clickControl(part == Part::Phrases      ? element("LabelFrases", 0)
                        : part == Part::Vocabulary ? element("ImagenVocab", 0)
                                                   : element("BvideoIntroduccion", 0));
}

}  // namespace

Q_DECLARE_METATYPE(Part)

class TestZoom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zoomInAndOut_data();
    void zoomInAndOut();
    void wordClickedWhileZoomed_data();
    void wordClickedWhileZoomed();
    void menuButtonWhileZoomed_data();
    void menuButtonWhileZoomed();
    void speedIsKeptUntilTheOtherSpeedButton();
    void slowSpeedReachesMpv();
    void cleanupTestCase();

private:
    std::unique_ptr<CourseFixture> zoomedLesson_;  // shared by the rows of wordClickedWhileZoomed
};

void TestZoom::cleanupTestCase() { zoomedLesson_.reset(); }

void TestZoom::zoomInAndOut_data()
{
    QTest::addColumn<Part>("part");
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("content");  // hidden by zoom in, back on zoom out
    QTest::addColumn<bool>("previous");        // the arrows on show before and after
    QTest::addColumn<bool>("next");

    const QStringList rows = namesOf("LabelFrases", 0, 9) + namesOf("LabelNumeroFrases", 0, 9);
    QTest::newRow("phrase lesson 1") << Part::Phrases << 0 << 0
                                     << rows + QStringList{"Cartel_0", "Frases_0", "Flecha_1"} << false << true;
    QTest::newRow("phrase lesson 18") << Part::Phrases << 17 << 0
                                      << rows + QStringList{"Cartel_0", "Frases_17", "Flecha_0"} << true << false;
    QTest::newRow("vocabulary (0,1)") << Part::Vocabulary << 0 << 0
                                      << QStringList{"Dibujos", "Cartel_1", "Vocab_0", "Flecha_1"} << false << true;
    QTest::newRow("vocabulary (0,2)") << Part::Vocabulary << 0 << 1
                                      << QStringList{"Dibujos", "Cartel_1", "Vocab_0", "Flecha_0", "Flecha_1"} << true
                                      << true;
    QTest::newRow("vocabulary (17,3)") << Part::Vocabulary << 17 << 2
                                       << QStringList{"Dibujos", "Cartel_1", "Vocab_17", "Flecha_0", "Flecha_1"}
                                       << true << true;
    QTest::newRow("vocabulary (17,4)") << Part::Vocabulary << 17 << 3
                                       << QStringList{"Dibujos", "Cartel_1", "Vocab_17", "Flecha_0"} << true << false;
    QTest::newRow("introduction") << Part::Introduction << 0 << 0 << QStringList{"PictureIntroduccion"} << false
                                  << false;
}

void TestZoom::zoomInAndOut()
{
    QFETCH(Part, part);
    QFETCH(int, lesson);
    QFETCH(int, steps);
    QFETCH(QStringList, content);
    QFETCH(bool, previous);
    QFETCH(bool, next);

    CourseFixture course;
    course.startAtMenu();
    reachAVideo(course, part, lesson, steps);
    QVERIFY(course.engine()->isPlaying());
    QCOMPARE(course.shown("Flecha_0"), previous);
    QCOMPARE(course.shown("Flecha_1"), next);
    for (const QString& name : content)
        QVERIFY2(course.shown(name), qPrintable(name));
    const WindowLook before = lookOf(course);
    // Zoom out leaves the title hidden in every part; in the introduction the
    // panel covered it, so the learner sees no change.
    WindowLook restored = before;
    restored["Quiroval"].shown = false;
    const course::CourseState state = course.window()->state();
    const QString hintBefore = hintText(course);
    const qsizetype sounds = course.sounds.size();
    course.videoLog().clear();

    // Zoom out without a zoom in: all is where it already stands.
    course.clickControl("BZoomDesactiva");
    QCOMPARE(describe(lookOf(course)), describe(restored));

    course.clickControl("BZoomActiva");
    WindowLook zoomed = before;
    for (const QString& name : content + QStringList{"Flecha_0", "Flecha_1"})
        zoomed[name].shown = false;
    zoomed["Quiroval"].shown = true;
    for (const QString& name : kVideoPanel)
        zoomed[name].place = kZoomPlaces.value(name);
    // The video window's own rectangle keeps its play bar below the picture.
    const ControlLook normal = before.value("MCIWnd1");
    ControlLook& enlarged = zoomed["MCIWnd1"];
    enlarged.video.picture = kZoomPlaces.value("MCIWnd1");
    enlarged.place = enlarged.video.picture.adjusted(0, 0, 0, normal.place.height() - normal.video.picture.height());
    enlarged.video.zoom = 150;
    QCOMPARE(describe(lookOf(course)), describe(zoomed));

    // A second zoom in changes nothing.
    course.clickControl("BZoomActiva");
    QCOMPARE(describe(lookOf(course)), describe(zoomed));

    // Zoom out brings back what was on show, the arrows by the arrow rule.
    course.clickControl("BZoomDesactiva");
    QCOMPARE(describe(lookOf(course)), describe(restored));
    course.clickControl("BZoomDesactiva");
    QCOMPARE(describe(lookOf(course)), describe(restored));

    // The video played on through it all, never held; nothing else was touched.
    for (const QString& entry : course.videoLog())
        QVERIFY2(entry.startsWith(u"size "), qPrintable(entry));
    QVERIFY(course.engine()->isPlaying());
    QCOMPARE(course.sounds.size(), sounds);
    QCOMPARE(hintText(course), hintBefore);
    const course::CourseState& after = course.window()->state();
    QCOMPARE(after.Modo, state.Modo);
    QCOMPARE(after.Leccion, state.Leccion);
    QCOMPARE(after.BloqueActual, state.BloqueActual);
    QCOMPARE(after.LeccionElegida, state.LeccionElegida);
    QCOMPARE(after.NombreVideo, state.NombreVideo);
    QVERIFY(course.ends.isEmpty());
}

void TestZoom::wordClickedWhileZoomed_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("word");  // the word played; empty: none
    QTest::newRow("area 0 left of the video") << QPoint(60, 200) << "v64";
    QTest::newRow("area 0 over the title's foot") << QPoint(100, 105) << "v64";
    QTest::newRow("area 3 left of the video") << QPoint(110, 330) << "v67";
    QTest::newRow("area 5 beside the buttons") << QPoint(150, 500) << "v69";
    QTest::newRow("area 6 through the frame") << QPoint(380, 526) << "v70";
    QTest::newRow("area 6 below the frame") << QPoint(300, 560) << "v70";
    QTest::newRow("area 4 under the video") << QPoint(300, 300) << "";
    QTest::newRow("free strip of the drawing") << QPoint(50, 500) << "";
}

void TestZoom::wordClickedWhileZoomed()
{
    QFETCH(QPoint, at);
    QFETCH(QString, word);

    // Each row leaves the screen as it found it, with another video.
    if (!zoomedLesson_) {
        zoomedLesson_ = std::make_unique<CourseFixture>();
        zoomedLesson_->startAtMenu();
        reachAVideo(*zoomedLesson_, Part::Vocabulary, 2, 1);  // lesson 3, block 2: words v64 to v70
        zoomedLesson_->clickControl("BZoomActiva");
    }
    CourseFixture& course = *zoomedLesson_;
    const WindowLook zoomed = lookOf(course);
    course.videoLog().clear();

    course.clickAt(at);

    if (word.isEmpty()) {
        QCOMPARE(commandsIn(course.videoLog()), QStringList());
    } else {
        QCOMPARE(commandsIn(course.videoLog()),
                 (QStringList{opened(course, QStringLiteral("vocabulario\\") + word + ".mpg"), "play"}));
    }
    // It plays where the zoom put the panel; the drawing stays hidden.
    QVERIFY2(panelProblem(course, kZoomPlaces, 150, true).isEmpty(),
             qPrintable(panelProblem(course, kZoomPlaces, 150, true)));
    QStringList changed = testsupport::changedBetween(zoomed, lookOf(course));
    if (!word.isEmpty())
        changed.removeAll(QStringLiteral("MCIWnd1"));  // its file
    QCOMPARE(changed, QStringList());
    QVERIFY(!course.shown("Dibujos"));
}

void TestZoom::menuButtonWhileZoomed_data()
{
    QTest::addColumn<Part>("zoomedIn");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Part>("then");  // the part of the next video
    QTest::addColumn<QString>("nextVideo");
    QTest::newRow("vocabulary zoom, phrases") << Part::Vocabulary << "BFrases" << Part::Phrases << "frases\\f1.mpg";
    QTest::newRow("phrase zoom, vocabulary") << Part::Phrases << "BVocabulario" << Part::Vocabulary
                                             << "vocabulario\\v1.mpg";
    QTest::newRow("introduction zoom, introduction") << Part::Introduction << "BIntroduccion" << Part::Introduction
                                                     << "introduccion\\alfabeto.mpg";
    QTest::newRow("vocabulary zoom, introduction") << Part::Vocabulary << "BIntroduccion" << Part::Introduction
                                                   << "introduccion\\alfabeto.mpg";
}

void TestZoom::menuButtonWhileZoomed()
{
    QFETCH(Part, zoomedIn);
    QFETCH(QString, button);
    QFETCH(Part, then);
    QFETCH(QString, nextVideo);

    CourseFixture course;
    course.startAtMenu();
    reachAVideo(course, zoomedIn, 5, 0);
    course.clickControl("BZoomActiva");
    QVERIFY2(panelProblem(course, kZoomPlaces, 150, true).isEmpty(),
             qPrintable(panelProblem(course, kZoomPlaces, 150, true)));

    course.videoLog().clear();
    course.clickControl(button);
    QVERIFY2(panelProblem(course, kNormalPlaces, 100, false).isEmpty(),
             qPrintable(panelProblem(course, kNormalPlaces, 100, false)));
    // Hidden, not stopped.
    QVERIFY(!commandsIn(course.videoLog()).contains(QStringLiteral("stop")));

    course.videoLog().clear();
    reachAVideo(course, then, 0, 0);
    QCOMPARE(commandsIn(course.videoLog()), (QStringList{opened(course, nextVideo), "play"}));
    QVERIFY2(panelProblem(course, kNormalPlaces, 100, true).isEmpty(),
             qPrintable(panelProblem(course, kNormalPlaces, 100, true)));
}

void TestZoom::speedIsKeptUntilTheOtherSpeedButton()
{
    CourseFixture course;
    course.startAtMenu();
    reachAVideo(course, Part::Phrases, 2, 0);
    platform::VideoWindow* video = course.window()->videoWindow();
    const QString replayHint = hintText(course);
    const qsizetype sounds = course.sounds.size();

    course.videoLog().clear();
    course.clickControl("BVelocidadLenta");
    QCOMPARE(course.videoLog(), (QStringList{"speed 0.25", "volume 0.01"}));
    course.videoLog().clear();
    course.clickControl("BVelocidadLenta");  // again: the same values
    QCOMPARE(course.videoLog(), (QStringList{"speed 0.25", "volume 0.01"}));
    QCOMPARE(video->velocidadVideo(), 250);
    QCOMPARE(video->volumen(), 10);
    QCOMPARE(course.sounds.size(), sounds);
    QCOMPARE(hintText(course), replayHint);
    course.videoLog().clear();

    // Zoom, a section switch and new videos leave speed and level alone.
    course.clickControl("BZoomActiva");
    course.clickControl("BZoomDesactiva");
    course.clickControl("BZoomActiva");
    reachAVideo(course, Part::Vocabulary, 3, 1);
    course.clickControl("ImagenVocab_4");
    reachAVideo(course, Part::Introduction, 0, 0);
    for (const QString& entry : course.videoLog())
        QVERIFY2(!entry.startsWith(u"speed") && !entry.startsWith(u"volume"), qPrintable(entry));
    QCOMPARE(video->velocidadVideo(), 250);
    QCOMPARE(video->volumen(), 10);
    QCOMPARE(commandsIn(course.videoLog()).last(), QStringLiteral("play"));

    course.videoLog().clear();
    const qsizetype soundsBefore = course.sounds.size();
    course.clickControl("BVelocidadNormal");
    course.clickControl("BVelocidadNormal");
    QCOMPARE(course.videoLog(), (QStringList{"speed 1", "volume 1", "speed 1", "volume 1"}));
    QCOMPARE(video->velocidadVideo(), 1000);
    QCOMPARE(video->volumen(), 1000);
    QCOMPARE(course.sounds.size(), soundsBefore);
    QCOMPARE(hintText(course), replayHint);
}

// The fixture's course with libmpv behind the video window, writing its sound
// to a WAV file: the length of the sound shows mpv's speed, its level mpv's
// volume.
void TestZoom::slowSpeedReachesMpv()
{
    CourseFixture course;
    course.writeCourse();
    QString error;
    testsupport::VideoClip silent;
    silent.size = QSize(160, 120);
    silent.seconds = 1.0;
    silent.sound = false;
    testsupport::VideoClip tone = silent;
    tone.sound = true;
    QDir(course.folder()).mkpath(QStringLiteral("frases"));
    QDir(course.folder()).mkpath(QStringLiteral("vocabulario"));
    const QString vocabulario = course.folder() + QStringLiteral("/vocabulario/");
    if (!testsupport::makeVideoClip(course.folder() + QStringLiteral("/frases/f1.mpg"), silent, &error)
        || !testsupport::makeVideoClip(vocabulario + QStringLiteral("v1.mpg"), tone, &error))
        QSKIP(qPrintable(error));
    QVERIFY(QFile::copy(vocabulario + QStringLiteral("v1.mpg"), vocabulario + QStringLiteral("v2.mpg")));

    const QString pcm = course.folder() + QStringLiteral("/salida.wav");
    {
        QDir::setCurrent(course.folder());
        auto engine = platform::createMpvEngine(true, {{"vo", "null"},
                                                      {"untimed", "yes"},
                                                      {"ao", "pcm"},
                                                      {"ao-pcm-file", pcm.toUtf8()},
                                                      {"audio-format", "s16"}});
        QVERIFY(engine);
        course::Principal window(std::move(engine));
        window.SysInfo1.setSource([] { return QSizeF(12000, 9000); });
        window.Form_Load();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto click = [&](const QString& name) {
            QWidget* w = window.findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, w->mapTo(&window, w->rect().center()));
            QApplication::processEvents();
        };
        platform::VideoWindow* video = window.videoWindow();
        auto playsToItsEnd = [&](const QString& name) {
            click(name);
            QVERIFY(video->engine()->isPlaying());
            QTRY_VERIFY_WITH_TIMEOUT(!video->engine()->isPlaying(), 60000);
        };

        click("BComienzo");
        click("BFrases");
        click("Frases_0");
        click("LabelFrases_0");  // a silent video: slowed, zoomed, then hidden
        click("BVelocidadLenta");
        click("BZoomActiva");
        click("BZoomDesactiva");
        click("BVocabulario");
        click("Vocab_0");
        playsToItsEnd("ImagenVocab_0");
        QCOMPARE(video->velocidadVideo(), 250);
        QCOMPARE(video->volumen(), 10);
        click("BVelocidadNormal");
        playsToItsEnd("ImagenVocab_1");
        QCOMPARE(video->fichero(), course.folder() + QStringLiteral("\\vocabulario\\v2.mpg"));
        QVERIFY(course.ends.isEmpty());
    }  // the engine's end closes the sound file

    testsupport::PcmAudio audio;
    QVERIFY(testsupport::readWaveFile(pcm, &audio));
    // Four seconds of the first word at a quarter speed, then one of the second.
    const double seconds = audio.seconds();
    QVERIFY2(std::abs(seconds - 5.0) < 0.75, qPrintable(QStringLiteral("%1 s of sound").arg(seconds)));
    auto rmsBetween = [&](double from, double to) {
        testsupport::PcmAudio part = audio;
        const qsizetype perSecond = qsizetype(audio.rate) * audio.channels;
        part.samples = audio.samples.mid(qsizetype(from * perSecond), qsizetype((to - from) * perSecond));
        return part.rms();
    };
    // The tone is at half the full level: RMS 0.354, and 1 % of that slowed.
    const double slow = rmsBetween(0.4, 3.4);
    const double normal = rmsBetween(seconds - 0.8, seconds - 0.2);
    QVERIFY2(slow > 0.6 * 0.00354 && slow < 1.4 * 0.00354, qPrintable(QStringLiteral("slow RMS %1").arg(slow)));
    QVERIFY2(normal > 0.6 * 0.354 && normal < 1.4 * 0.354, qPrintable(QStringLiteral("normal RMS %1").arg(normal)));
}

QUIROVAL_TEST_MAIN(TestZoom)
#include "test_zoom.moc"
