// The video window: its own logic over a recording engine, and its behaviour
// with the real libmpv on clips made here (null audio, or mpv's pcm output
// where the sound itself is measured; the picture is mpv's software renderer,
// so grab() shows it on the offscreen platform).
#include "tests/support/testmain.h"

#include "platform/videowindow.h"
#include "tests/support/clips.h"
#include "tests/support/recordingengine.h"
#include "tests/support/references.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

using platform::VideoWindow;
using testsupport::nearColour;

namespace {

// The QTRY macros poll and go on as soon as their condition holds, so a long limit costs time only
// in a test that fails.
constexpr int kWait = 15000;  // ms; generous for the sanitizer build

// mpv's null audio output keeps real time; "fast" runs as fast as it decodes.
std::unique_ptr<platform::MediaEngine> timedEngine() { return platform::createMpvEngine(true); }
// For tests that need the end of a clip rather than its timing. Positions measured against the
// clock, as in hiddenWindowHoldsPlayback, need timedEngine instead.
std::unique_ptr<platform::MediaEngine> fastEngine()
{
    return platform::createMpvEngine(true, {{"untimed", "yes"}, {"ao-null-untimed", "yes"}});
}

// Renders the whole widget at each call, so it shows what the window paints now, in the widget's
// own coordinates.
QColor pixelAt(QWidget& w, QPoint p) { return w.grab().toImage().pixelColor(p); }

// pictureRect() is placed in the parent's coordinates, as sizeFollowsZoomAndBar checks, so only
// its size is used here. A 240x180 picture gives (119, 89), a point inside the window that leaves
// the play bar out of account.
QPoint centre(const VideoWindow& w) { return QRect(QPoint(), w.pictureRect().size()).center(); }

// Reads the engine's frame without going through the window. A null frame counts as black, so a
// moment with no picture shows up as black in the lists of seen colours.
QColor frameCentre(const platform::MediaEngine& engine)
{
    const QImage frame = engine.frame();
    return frame.isNull() ? QColor(Qt::black) : frame.pixelColor(frame.rect().center());
}

// Everything written to standard error and every Qt message while it lives.
class OutputCapture {
public:
    OutputCapture()
    {
        file_.open();
        // Flushed before the switch, so that text buffered earlier goes to the old target and not
        // into the capture.
        std::fflush(stderr);
        // Descriptor 2 itself is redirected, which also catches what C libraries write; a Qt
        // message handler alone would miss that. The duplicate keeps the old target open for
        // finish() to put back.
        saved_ = dup(2);
        dup2(file_.handle(), 2);
        // The list is shared by all captures and emptied by each new one, so two captures must not
        // live at the same time.
        messages() = QStringList();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { messages() << m; });
    }
    // Puts standard error back even when a failed check leaves the test early.
    ~OutputCapture() { finish(); }
    // Can be called more than once: saved_ is -1 after the first call, and later ones, the
    // destructor's included, change nothing and return the text already kept. Text from standard
    // error comes first and Qt messages after it, whatever their real order was.
    QString finish()
    {
        if (saved_ >= 0) {
            // Flushed while descriptor 2 still points to the file; after the dup2 below, buffered
            // text would go to the real standard error and be lost to the capture.
            std::fflush(stderr);
            dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
            qInstallMessageHandler(previous_);
            file_.seek(0);
            text_ = QString::fromLocal8Bit(file_.readAll()) + messages().join(u'\n');
        }
        return text_;
    }

private:
    // Static because the message handler is a plain function pointer: its lambda can capture
    // nothing and so cannot reach a member.
    static QStringList& messages()
    {
        static QStringList m;
        return m;
    }
    QTemporaryFile file_;
    int saved_ = -1;
    QtMessageHandler previous_ = nullptr;
    QString text_;
};

// Should anything wait to read a FIFO, a writer comes and goes after a few
// seconds, so the wait ends in a failed test rather than a hung one.
class FifoUnblocker {
public:
    explicit FifoUnblocker(const QString& fifo) : path_(QFile::encodeName(fifo))
    {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            // Five seconds is longer than the three that specialFilesNeverBlock allows, so a
            // blocked call is released only after it has already broken its limit. The predicate
            // is looked at before waiting, so a destructor that ran first is noticed too.
            if (done_.wait_for(lock, std::chrono::seconds(5), [this] { return finished_; }))
                return;
            // 50 tries 100 ms apart add about five seconds to the first wait; after that the
            // thread gives up.
            for (int i = 0; i < 50; ++i) {
                // With O_NONBLOCK, opening a FIFO for writing fails at once while nobody has it
                // open for reading. A valid descriptor therefore means that a reader was there,
                // and closing it gives that reader an end of file.
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    return;
                }
                if (done_.wait_for(lock, std::chrono::milliseconds(100), [this] { return finished_; }))
                    return;
            }
        });
    }
    // The flag is set under the mutex so that the thread cannot miss it between testing the
    // predicate and going to sleep. The lock is released before notifying, and the join keeps the
    // members alive until the thread has stopped using them.
    ~FifoUnblocker()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace

// The tests come in two groups. Over RecordingEngine they compare the exact list of calls, or only
// the geometry; with libmpv they look at painted colours, positions, messages and written sound.
// initTestCase makes the clips that the others share, and each test builds its own VideoWindow.
// Clips are of plain colours, so the colour of one pixel tells which clip is on show and, for the
// two-coloured one, which part of it.
class TestVideoWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    // The window's logic, over a recorder.
    void callsReachTheEngine_data();
    void callsReachTheEngine();
    void sizeFollowsZoomAndBar_data();
    void sizeFollowsZoomAndBar();
    void engineCreatedAtFirstFile();

    // With libmpv.
    void playShowsPictureAndAdvances();
    void newFicheroReplacesPlayingVideo();
    void soundOnlyFileShowsBlack();
    void speedAndVolumeShapeTheSound_data();
    void speedAndVolumeShapeTheSound();
    void pictureFillsWindowWithAspectKept_data();
    void pictureFillsWindowWithAspectKept();
    void replayAfterEnd_data();
    void replayAfterEnd();
    void stopHoldsAndCloseEmpties();
    void hiddenWindowHoldsPlayback();
    void unreadableFileShowsEmptyPicture_data();
    void unreadableFileShowsEmptyPicture();
    void specialFilesNeverBlock_data();
    void specialFilesNeverBlock();
    void containersNamedMpgPlay_data();
    void containersNamedMpgPlay();
    void referencesAreNotFollowed_data();
    void referencesAreNotFollowed();
    void refusedOptionIsReported_data();
    void refusedOptionIsReported();

private:
    // One folder for the whole run: what a test writes here stays for the later ones, so new file
    // names must not clash with those in use.
    QTemporaryDir dir_;
    QString twoColours_;  // 2 s, red then green, with a tone
    QString blue_;        // 3 s, blue, with a tone
    QString wide_;        // 16:9, magenta
};

// QtTest runs this before the other slots, and a failure here keeps them from running, so they can
// take the clips for granted.
void TestVideoWindow::initTestCase()
{
    QVERIFY(dir_.isValid());
    QString error;
    twoColours_ = dir_.filePath(QStringLiteral("dos.mpg"));
    // The default clip is relied on widely: 2 s long, 4:3, red and then green, with a tone. Other
    // defaults would break the tests that wait for those colours or add up durations.
    QVERIFY2(testsupport::makeVideoClip(twoColours_, {}, &error), qPrintable(error));
    blue_ = dir_.filePath(QStringLiteral("azul.mpg"));
    QVERIFY2(testsupport::makeVideoClip(blue_, {{320, 240}, 3.0, Qt::blue, Qt::blue, true}, &error), qPrintable(error));
    wide_ = dir_.filePath(QStringLiteral("ancho.mpg"));
    QVERIFY2(testsupport::makeVideoClip(wide_, {{320, 180}, 1.0, Qt::magenta, Qt::magenta, false}, &error),
             qPrintable(error));
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("frases")));
    QVERIFY(QFile::copy(twoColours_, dir_.filePath(QStringLiteral("frases/Uno.mpg"))));
}

// Steps: "fichero <path>", "comando <text>", "hide", "show", "velocidad n",
// "volumen n", "zoom n"; "%d" stands for the clip folder in paths.
void TestVideoWindow::callsReachTheEngine_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    // Paths go in with backslashes and are expected to reach the engine with forward ones.
    const QString f = QStringLiteral("fichero %d\\dos.mpg");
    const QString open = QStringLiteral("open %d/dos.mpg");
    const QString openBlue = QStringLiteral("open %d/azul.mpg");
    // The engine has to know the size before it opens the file; 240x180 is the window's size when
    // nobody has set one.
    QTest::newRow("file then play") << QStringList{f, "comando play"} << QStringList{"size 240x180", open, "play"};
    QTest::newRow("Windows path, other case")
        << QStringList{"fichero %d\\FRASES\\uno.MPG"} << QStringList{"size 240x180", "open %d/frases/Uno.mpg"};
    // Only the exact lower-case words count: "Play", "rewind" and an empty command leave no entry
    // in the log.
    QTest::newRow("stop, close; other strings ignored")
        << QStringList{f, "comando Play", "comando rewind", "comando ", "comando stop", "comando close"}
        << QStringList{"size 240x180", open, "play", "stop", "close"};
    // After "close" the engine has no file, so the window opens the remembered one again before it
    // plays. Without that second open there would be nothing to play.
    QTest::newRow("play after close opens the file again")
        << QStringList{f, "comando play", "comando close", "comando play"}
        << QStringList{"size 240x180", open, "play", "close", open, "play"};
    // Speed and volume reach the engine as soon as they are set, even before a file, while the
    // size waits for the file. 250 becomes 250 / 1000 = 0.25 and 10 becomes 0.01.
    QTest::newRow("speed and level in thousandths")
        << QStringList{"velocidad 250", "volumen 10", f, "velocidad 1000", "volumen 1000"}
        << QStringList{"speed 0.25", "volume 0.01", "size 240x180", open, "speed 1", "volume 1"};
    // 150 % of 240x180 is 360x270. The file is not opened again, so playback would keep its place.
    QTest::newRow("zoom redraws at the new size")
        << QStringList{f, "zoom 150", "zoom 100"} << QStringList{"size 240x180", open, "size 360x270", "size 240x180"};
    QTest::newRow("zoom before any file is told with it")
        << QStringList{"zoom 150", f} << QStringList{"size 360x270", open};

    // The second "hide" adds no second "pause 1": only a change of visibility is passed on.
    QTest::newRow("hidden while playing holds, shown goes on")
        << QStringList{f, "comando play", "hide", "hide", "show"}
        << QStringList{"size 240x180", open, "play", "pause 1", "pause 0"};
    // "stop" cancels the hold, so showing the window sends no "pause 0", which would start the
    // video again.
    QTest::newRow("stopped while hidden stays stopped")
        << QStringList{f, "comando play", "hide", "comando stop", "show"}
        << QStringList{"size 240x180", open, "play", "pause 1", "stop"};
    QTest::newRow("closed while hidden stays closed")
        << QStringList{f, "comando play", "hide", "comando close", "show"}
        << QStringList{"size 240x180", open, "play", "pause 1", "close"};
    // The new file also drops the earlier "play": nothing follows its open, not even when the
    // window is shown.
    QTest::newRow("new file while hidden waits at its start")
        << QStringList{f, "comando play", "hide", "fichero %d\\azul.mpg", "show"}
        << QStringList{"size 240x180", open, "play", "pause 1", openBlue};
    // The engine is told to play and is paused straight after, so the request is kept until "pause
    // 0" lets it go.
    QTest::newRow("played while hidden starts when shown")
        << QStringList{f, "hide", "comando play", "show"}
        << QStringList{"size 240x180", open, "play", "pause 1", "pause 0"};
    QTest::newRow("hidden with nothing playing")
        << QStringList{f, "hide", "show", "comando play", "comando stop", "hide", "show"}
        << QStringList{"size 240x180", open, "play", "stop"};
}

void TestVideoWindow::callsReachTheEngine()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    VideoWindow w;
    auto engine = std::make_unique<RecordingEngine>();
    // Taken before the move, since the window owns the engine from then on. The pointer is good as
    // long as w keeps that engine.
    RecordingEngine* log = engine.get();
    w.setEngine(std::move(engine));
    QVERIFY(log->log.isEmpty());  // nothing is said before there is a file

    // Each step is copied because its placeholder is replaced. A word that no branch knows fails
    // the test, so a misspelt step cannot pass unnoticed.
    for (QString step : steps) {
        // The folder's own slashes are turned as well, so the whole path is in Windows form:
        // /tmp/x gives \tmp\x\dos.mpg.
        step.replace(QStringLiteral("%d"), QString(dir_.path()).replace(u'/', u'\\'));
        // Everything after the first space, so a path with spaces stays whole and "comando " gives
        // an empty argument.
        const QString arg = step.section(u' ', 1);
        if (step.startsWith(u"fichero "))
            w.setFichero(arg);
        else if (step.startsWith(u"comando"))
            w.setComando(arg);
        else if (step == u"hide")
            w.setVisible(false);
        else if (step == u"show")
            w.setVisible(true);
        else if (step.startsWith(u"velocidad "))
            w.setVelocidadVideo(arg.toInt());
        else if (step.startsWith(u"volumen "))
            w.setVolumen(arg.toInt());
        else if (step.startsWith(u"zoom "))
            w.setPorcentajeZoom(arg.toInt());
        else
            QFAIL(qPrintable(step));
    }
    for (QString& e : expected)
        e.replace(QStringLiteral("%d"), dir_.path());
    // The whole list is compared, so an extra call or another order fails just as a missing call
    // does.
    QCOMPARE(log->log, expected);
}

void TestVideoWindow::sizeFollowsZoomAndBar_data()
{
    QTest::addColumn<QSize>("base");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("bar");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("window");

    QTest::newRow("100") << QSize(240, 180) << 100 << false << QSize(240, 180) << QSize(240, 180);
    QTest::newRow("150") << QSize(240, 180) << 150 << false << QSize(360, 270) << QSize(360, 270);
    // Zoom scales the picture but not the bar, which adds 24 pixels at any zoom: 180 * 1.5 + 24 =
    // 294.
    QTest::newRow("150 with the bar") << QSize(240, 180) << 150 << true << QSize(360, 270) << QSize(360, 294);
    QTest::newRow("design size with the bar") << QSize(242, 208) << 100 << true << QSize(242, 208) << QSize(242, 232);
}

void TestVideoWindow::sizeFollowsZoomAndBar()
{
    QFETCH(QSize, base);
    QFETCH(int, zoom);
    QFETCH(bool, bar);
    QFETCH(QSize, picture);
    QFETCH(QSize, window);

    QWidget course;
    course.resize(800, 600);
    // The parent deletes the window, so it is made with new and not deleted here.
    auto* w = new VideoWindow(&course);
    w->setEngine(std::make_unique<RecordingEngine>());
    w->move(134, 135);
    // In the course's order: size, bar, then zoom on a window already placed.
    w->setHeight(base.height());
    w->setWidth(base.width());
    w->setBarraVisible(bar);
    w->setPorcentajeZoom(zoom);
    course.show();

    QCOMPARE(w->geometry(), QRect(QPoint(134, 135), window));
    // The picture's rectangle is in the parent's coordinates and leaves out the bar, unlike
    // geometry().
    QCOMPARE(w->pictureRect(), QRect(QPoint(134, 135), picture));
    // The base size is what was set, not what is on screen: at 150 % it stays 240 while the window
    // is 360 wide.
    QCOMPARE(w->baseWidth(), base.width());
    QCOMPARE(w->baseHeight(), base.height());
    auto* play = w->findChild<QToolButton*>(QStringLiteral("playButton"));
    QVERIFY(play);
    QCOMPARE(play->isVisibleTo(w), bar);
    // The strip below the picture: at 150 % it starts at y = 270 and measures 360x24, and the
    // button has to lie wholly inside it.
    if (bar)
        QVERIFY(QRect(QPoint(0, picture.height()), window - QSize(0, picture.height())).contains(play->geometry()));

    // Back to 100: the corner still does not move.
    w->setPorcentajeZoom(100);
    QCOMPARE(w->pos(), QPoint(134, 135));
    QCOMPARE(w->pictureRect().size(), base);
}

void TestVideoWindow::engineCreatedAtFirstFile()
{
    // No engine is given, so the window has to make its own. Setting speed or volume, or a "stop"
    // or "close" with no file, must not bring one about; the values are kept meanwhile.
    VideoWindow w;
    w.setVelocidadVideo(250);
    w.setVolumen(10);
    w.setComando(QStringLiteral("stop"));
    w.setComando(QStringLiteral("close"));
    QVERIFY(!w.engine());
    w.setFichero(twoColours_);
    QVERIFY(w.engine());
    QCOMPARE(w.velocidadVideo(), 250);
    QCOMPARE(w.volumen(), 10);
    QCOMPARE(w.fichero(), twoColours_);
}

void TestVideoWindow::playShowsPictureAndAdvances()
{
    VideoWindow w;
    w.setEngine(timedEngine());
    QVERIFY(w.engine());
    w.setBarraVisible(true);
    w.show();
    w.setFichero(twoColours_);
    w.setComando(QStringLiteral("play"));

    const platform::MediaEngine& engine = *w.engine();
    QVERIFY(engine.isPlaying());
    // Red is on show only in the first part of the clip. The timed engine plays that part in real
    // time, which gives the polling time to see it.
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::red), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.3, kWait);
    QVERIFY(qAbs(engine.duration() - 2.0) < 0.2);
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::green), kWait);
    auto* bar = w.findChild<QProgressBar*>(QStringLiteral("positionBar"));
    QVERIFY(bar && bar->isVisibleTo(&w));
    // Green belongs to the later part of the clip, so a bar beyond a quarter of its range shows
    // that it follows the position. The quarter leaves room for a bar that is a little behind.
    QVERIFY2(bar->value() > bar->maximum() / 4, qPrintable(QString::number(bar->value())));
}

void TestVideoWindow::newFicheroReplacesPlayingVideo()
{
    VideoWindow w;
    w.setEngine(timedEngine());
    w.show();
    w.setFichero(twoColours_);
    w.setComando(QStringLiteral("play"));
    const platform::MediaEngine& engine = *w.engine();
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.2, kWait);

    // Every picture from here on: the old one until the new file's first,
    // no black between them, and the old video never again after that.
    QList<QColor> seen;
    // Listens to each change instead of polling the window, since a single black frame between two
    // polls would go unseen.
    connect(w.engine(), &platform::MediaEngine::frameChanged, &w, [&] { seen << frameCentre(engine); });

    // No "stop" first, as the course does.
    w.setFichero(blue_);
    w.setComando(QStringLiteral("play"));
    QCOMPARE(w.fichero(), blue_);
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::blue), kWait);
    // The duration goes from 2 s to 3 s, which shows that the engine's figures are now those of
    // the new file and not only its picture.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine.duration() - 3.0) < 0.2, kWait);
    // Time for a late frame of the old video to turn up in the list.
    QTest::qWait(400);
    QVERIFY(engine.isPlaying());

    bool arrived = false;
    for (const QColor& c : std::as_const(seen)) {
        // Turns true at the first blue and stays so. Red, red, blue, blue passes; red, black, blue
        // fails at the black, and red, blue, red fails at the last red.
        arrived = arrived || nearColour(c, Qt::blue);
        QVERIFY2(arrived ? nearColour(c, Qt::blue) : nearColour(c, Qt::red), qPrintable(c.name()));
    }
    QVERIFY(arrived);
}

// The old picture waits for the new file's first, but a file with no picture
// has none to come: its sound plays in a black window.
void TestVideoWindow::soundOnlyFileShowsBlack()
{
    const QString soundOnly = dir_.filePath(QStringLiteral("solo_sonido.mpg"));
    QString error;
    QVERIFY2(testsupport::makeVideoClip(soundOnly, {.seconds = 3.0, .picture = false}, &error), qPrintable(error));

    VideoWindow w;
    w.setEngine(timedEngine());
    w.show();
    w.setFichero(twoColours_);
    w.setComando(QStringLiteral("play"));
    const platform::MediaEngine& engine = *w.engine();
    // The old picture must be on show first; otherwise the black checked below could be that of a
    // window that had not painted anything yet.
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::red), kWait);

    w.setFichero(soundOnly);
    w.setComando(QStringLiteral("play"));
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::black), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.3, kWait);
    QVERIFY(qAbs(engine.duration() - 3.0) < 0.2);
    // The position has to be short of the 3 s end and the engine still playing, so that the black
    // seen next is that of a file in mid-play and not of one that has ended.
    QVERIFY2(engine.isPlaying() && engine.position() < 2.5, qPrintable(QString::number(engine.position())));
    QVERIFY(nearColour(pixelAt(w, centre(w)), Qt::black));

    // A picture again with the next video.
    w.setFichero(blue_);
    w.setComando(QStringLiteral("play"));
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::blue), kWait);
}

void TestVideoWindow::speedAndVolumeShapeTheSound_data()
{
    QTest::addColumn<int>("velocidad");
    QTest::addColumn<int>("volumen");
    QTest::addColumn<double>("stretch");
    QTest::addColumn<double>("level");

    // The last two columns follow from the first two: stretch is 1000 / velocidad, so 250 gives 4,
    // and level is volumen / 1000, so 10 gives 0.01.
    QTest::newRow("normal") << 1000 << 1000 << 1.0 << 1.0;
    QTest::newRow("slow button: quarter speed, 1 %") << 250 << 10 << 4.0 << 0.01;
    QTest::newRow("speed alone") << 250 << 1000 << 4.0 << 1.0;
    QTest::newRow("level alone") << 1000 << 10 << 1.0 << 0.01;
}

// The sound of two files in a row, written by mpv's pcm output: its length
// shows the speed and its level the volume, for both files.
void TestVideoWindow::speedAndVolumeShapeTheSound()
{
    QFETCH(int, velocidad);
    QFETCH(int, volumen);
    QFETCH(double, stretch);
    QFETCH(double, level);

    // Each row has a file of its own, such as salida-250-10.wav, so no row can measure the sound
    // left by another.
    const QString pcm = dir_.filePath(QStringLiteral("salida-%1-%2.wav").arg(velocidad).arg(volumen));
    {
        VideoWindow w;
        // Without a picture output and without timing, the sound is written as fast as it can be
        // made; the speed set on the window still shows in the number of samples.
        w.setEngine(platform::createMpvEngine(true, {{"vo", "null"},
                                                     {"untimed", "yes"},
                                                     {"ao", "pcm"},
                                                     {"ao-pcm-file", pcm.toUtf8()},
                                                     {"audio-format", "s16"}}));
        QVERIFY(w.engine());
        // Set once, before the first file. The second clip gets no reminder, so the total length
        // and level come out right only if both values carry over from one file to the next.
        w.setVelocidadVideo(velocidad);
        w.setVolumen(volumen);
        for (const QString& clip : {twoColours_, blue_}) {
            w.setFichero(clip);
            w.setComando(QStringLiteral("play"));
            // Each clip has to play to its end before the next is given, since a new file replaces
            // the one playing and would cut its sound short. The slow rows write 20 s of sound.
            QTRY_VERIFY_WITH_TIMEOUT(!w.engine()->isPlaying(), 60000);
        }
        QCOMPARE(w.velocidadVideo(), velocidad);
        QCOMPARE(w.volumen(), volumen);
    }  // the engine's end closes the file

    testsupport::PcmAudio audio;
    QVERIFY(testsupport::readWaveFile(pcm, &audio));
    const double seconds = audio.seconds();
    // 2 s and 3 s of clip make 5 s at normal speed and 20 s at a quarter. With 15 % either way the
    // ranges are 4.25 to 5.75 and 17 to 23, so one cannot be taken for the other.
    const double expectedSeconds = stretch * (2.0 + 3.0);
    QVERIFY2(qAbs(seconds - expectedSeconds) < 0.15 * expectedSeconds,
             qPrintable(QStringLiteral("%1 s of sound, %2 expected").arg(seconds).arg(expectedSeconds)));
    // The tone is at half the full level: RMS 0.354.
    const double rms = audio.rms();
    // The level multiplies the amplitude directly: at 0.01 the RMS expected is 0.00354, and what
    // is accepted goes from about 0.0021 to 0.0050.
    const double expectedRms = level * 0.5 / std::sqrt(2.0);
    QVERIFY2(rms > 0.6 * expectedRms && rms < 1.4 * expectedRms,
             qPrintable(QStringLiteral("RMS %1, %2 expected").arg(rms).arg(expectedRms)));
}

void TestVideoWindow::pictureFillsWindowWithAspectKept_data()
{
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("bar");
    QTest::addColumn<QSize>("picture");  // the picture's size at that zoom

    QTest::newRow("4:3 at 100") << false << 100 << false << QSize(240, 180);
    QTest::newRow("4:3 at 150 with the bar") << false << 150 << true << QSize(360, 270);
    // A 16:9 clip does not change the picture area, which stays 4:3; the clip is fitted inside it.
    QTest::newRow("16:9 at 100") << true << 100 << true << QSize(240, 180);
    QTest::newRow("16:9 at 150") << true << 150 << false << QSize(360, 270);
}

void TestVideoWindow::pictureFillsWindowWithAspectKept()
{
    QFETCH(bool, wide);
    QFETCH(int, zoom);
    QFETCH(bool, bar);
    QFETCH(QSize, picture);

    VideoWindow w;
    w.setEngine(timedEngine());
    w.setBarraVisible(bar);
    w.show();
    // A file given and not played shows its first picture.
    w.setFichero(wide ? wide_ : twoColours_);
    const QColor colour = wide ? QColor(Qt::magenta) : QColor(Qt::red);
    // The first picture has to be there before the zoom, so that the zoom acts on a picture
    // already drawn at the old size.
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), colour), kWait);
    // Zoomed with the picture on show, as the zoom button does.
    w.setPorcentajeZoom(zoom);
    QCOMPARE(w.pictureRect().size(), picture);

    QImage shot;
    // Tried again until it holds, because the picture at the new size may arrive after the window
    // has already grown. The last grab stays in shot for the check of the bar at the end.
    auto pictureFits = [&] {
        shot = w.grab().toImage();
        const int W = picture.width(), H = picture.height();
        // Checked before any pixel is read, so the coordinates below are sure to lie within the
        // image.
        if (shot.size() != QSize(W, H + (bar ? 24 : 0)))
            return false;
        if (!wide)  // corner to corner
            return nearColour(shot.pixelColor(2, 2), colour) && nearColour(shot.pixelColor(W - 3, H - 3), colour);
        // 16:9 in 4:3: black above and below, the picture across the width.
        const int band = (H - W * 9 / 16) / 2;
        return nearColour(shot.pixelColor(W / 2, band / 2), Qt::black)
               && nearColour(shot.pixelColor(W / 2, H - 1 - band / 2), Qt::black)
               && nearColour(shot.pixelColor(2, H / 2), colour) && nearColour(shot.pixelColor(W - 3, H / 2), colour)
               && nearColour(shot.pixelColor(W / 2, band + 3), colour);
    };
    QTRY_VERIFY_WITH_TIMEOUT(pictureFits(), kWait);
    // It waits at its start.
    QTest::qWait(300);
    QVERIFY(!w.engine()->isPlaying());
    QVERIFY2(w.engine()->position() < 0.05, qPrintable(QString::number(w.engine()->position())));
    // Row height + 20 lies within the 24 pixels of the bar; the clip's colour there would mean
    // that the picture is drawn over it.
    if (bar)  // the bar is not picture
        QVERIFY(!nearColour(shot.pixelColor(picture.width() / 2, picture.height() + 20), colour));
}

void TestVideoWindow::replayAfterEnd_data()
{
    QTest::addColumn<bool>("triangle");
    QTest::newRow("play bar's triangle") << true;
    QTest::newRow("comando play") << false;
}

void TestVideoWindow::replayAfterEnd()
{
    QFETCH(bool, triangle);

    VideoWindow w;
    w.setEngine(fastEngine());
    w.setBarraVisible(true);
    w.show();
    w.setFichero(twoColours_);
    w.setComando(QStringLiteral("play"));
    const platform::MediaEngine& engine = *w.engine();
    QTRY_VERIFY_WITH_TIMEOUT(!engine.isPlaying(), kWait);
    // An engine that failed to start would not be playing either; a position near 2 s shows that
    // the clip was really played through.
    QVERIFY2(engine.position() > 1.8, qPrintable(QString::number(engine.position())));
    // The last picture stays.
    QTest::qWait(100);
    QVERIFY(nearColour(pixelAt(w, centre(w)), Qt::green));

    // Twice, because a replay has to leave the window ready for another.
    for (int round = 0; round < 2; ++round) {
        bool sawStart = false;
        // Red appears only at the start, so a red frame proves that the replay began there. It is
        // caught by the signal because the fast engine may be past red before the window is next
        // polled.
        const auto watch = connect(w.engine(), &platform::MediaEngine::frameChanged, &w, [&] {
            if (nearColour(frameCentre(engine), Qt::red))
                sawStart = true;
        });
        if (triangle)
            QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("playButton")), Qt::LeftButton);
        else
            w.setComando(QStringLiteral("play"));
        // Checked with no wait: were the engine not yet playing, the wait for the end below would
        // be met by the previous end.
        QVERIFY(engine.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(sawStart, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.isPlaying(), kWait);
        // The lambda refers to this round's sawStart, which is gone when the round ends, so the
        // connection must not outlive it.
        disconnect(watch);
        QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::green), kWait);
    }
}

void TestVideoWindow::stopHoldsAndCloseEmpties()
{
    VideoWindow w;
    w.setEngine(timedEngine());
    w.show();
    w.setFichero(blue_);
    // "stop" with nothing playing changes nothing: play still starts.
    w.setComando(QStringLiteral("stop"));
    w.setComando(QStringLiteral("play"));
    const platform::MediaEngine& engine = *w.engine();
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.2, kWait);

    w.setComando(QStringLiteral("stop"));
    QVERIFY(!engine.isPlaying());
    // The engine may take a moment to settle after "stop"; the position that serves as reference
    // is read only after that.
    QTest::qWait(150);
    const double stoppedAt = engine.position();
    QTest::qWait(400);
    QVERIFY2(qAbs(engine.position() - stoppedAt) < 0.05, qPrintable(QString::number(engine.position())));
    QVERIFY(nearColour(pixelAt(w, centre(w)), Qt::blue));  // the picture stays

    w.setComando(QStringLiteral("close"));
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::black), kWait);
    // A duration of 0 is how the engine shows that it holds no file.
    QCOMPARE(engine.duration(), 0.0);

    // "play" after "close" plays the file last given; "close" while it plays
    // empties the picture for good.
    w.setComando(QStringLiteral("play"));
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::blue), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.2, kWait);
    w.setComando(QStringLiteral("close"));
    QVERIFY(!engine.isPlaying());
    // No wait here, unlike after the first "close": closing in mid-play has to empty the picture
    // within the call. The look 300 ms later makes sure that no frame still under way brings it
    // back.
    QVERIFY(nearColour(pixelAt(w, centre(w)), Qt::black));
    QTest::qWait(300);
    QVERIFY(nearColour(pixelAt(w, centre(w)), Qt::black));
}

void TestVideoWindow::hiddenWindowHoldsPlayback()
{
    VideoWindow w;
    w.setEngine(timedEngine());
    w.show();
    w.setFichero(blue_);
    w.setComando(QStringLiteral("play"));
    const platform::MediaEngine& engine = *w.engine();
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.2, kWait);

    w.setVisible(false);
    QTest::qWait(150);
    const double heldAt = engine.position();
    QTest::qWait(400);
    QVERIFY2(qAbs(engine.position() - heldAt) < 0.05, qPrintable(QString::number(engine.position())));
    // Held is not stopped: the engine still counts as playing while the window is hidden, which is
    // what lets it go on by itself when shown.
    QVERIFY(engine.isPlaying());

    w.setVisible(true);
    // Measured from where it was held, so a player that stays stuck there, or starts over and
    // stops short of it, does not pass.
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > heldAt + 0.2, kWait);
}

void TestVideoWindow::unreadableFileShowsEmptyPicture_data()
{
    QTest::addColumn<QString>("name");
    // The "-" keeps two cases apart: nothing is written for it, while an empty array makes a file
    // of zero bytes.
    QTest::addColumn<QByteArray>("content");  // written to `name` unless "-"
    QTest::addColumn<bool>("folder");

    QTest::newRow("missing") << QStringLiteral("falta.mpg") << QByteArray("-") << false;
    QTest::newRow("empty name") << QString() << QByteArray("-") << false;
    QTest::newRow("empty file") << QStringLiteral("vacio.mpg") << QByteArray() << false;
    QTest::newRow("not a video") << QStringLiteral("texto.mpg") << QByteArray("Esto no es un video.\n") << false;
    // mpv would play the folder's videos as a playlist.
    QTest::newRow("a folder with videos") << QStringLiteral("carpeta.mpg") << QByteArray("-") << true;
}

void TestVideoWindow::unreadableFileShowsEmptyPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);

    // An empty name has to stay empty; joined to the folder it would name the folder itself, which
    // is another case.
    const QString path = name.isEmpty() ? QString() : dir_.filePath(name);
    if (folder) {
        QVERIFY(QDir(dir_.path()).mkpath(name));
        QFile::copy(blue_, path + QStringLiteral("/azul.mpg"));
    } else if (content != "-") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    VideoWindow w;
    w.setEngine(timedEngine());
    w.show();
    w.setFichero(twoColours_);
    w.setComando(QStringLiteral("play"));
    // With red on show, the black that follows can only come from the new file.
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::red), kWait);

    QString said;
    {
        // Begins after the good clip has started, so only what is said about the unreadable file
        // is collected.
        OutputCapture capture;
        w.setFichero(path);
        w.setComando(QStringLiteral("play"));
        QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::black), kWait);
        QTest::qWait(300);  // whatever mpv would say about it, it says by now
        QVERIFY(nearColour(pixelAt(w, centre(w)), Qt::black));
        QVERIFY(!w.engine()->isPlaying());
        said = capture.finish();
    }
    QVERIFY2(said.isEmpty(), qPrintable(said));
    // The property gives back the path as it was set, even though nothing could be played from it.
    QCOMPARE(w.fichero(), path);

    // The course goes on: the next file plays.
    w.setFichero(blue_);
    w.setComando(QStringLiteral("play"));
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::blue), kWait);
}

void TestVideoWindow::specialFilesNeverBlock_data()
{
    // "fifo" stands for the pipe made in the test, a value starting with "/" is used as it is, and
    // anything else names a file in the test's folder that does not exist.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("link");

    QTest::newRow("FIFO") << QStringLiteral("fifo") << false;
    QTest::newRow("link to a FIFO") << QStringLiteral("fifo") << true;
    QTest::newRow("endless character device") << QStringLiteral("/dev/zero") << false;
    QTest::newRow("link to it") << QStringLiteral("/dev/zero") << true;
    QTest::newRow("dangling link") << QStringLiteral("falta") << true;
}

// A FIFO or a device given as Fichero is no video: the calls return at once,
// the picture goes black at once, the next file plays, and the engine ends
// at once.
void TestVideoWindow::specialFilesNeverBlock()
{
    QFETCH(QString, kind);
    QFETCH(bool, link);
    // Shorter than the five seconds after which FifoUnblocker lets a blocked reader go, so a call
    // that waits is caught by the clock.
    constexpr qint64 kHang = 3000;  // ms; far beyond any call that does not wait

    QTemporaryDir special;
    QVERIFY(special.isValid());
    const QString fifo = special.filePath(QStringLiteral("tubo.mpg"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Declared after the folder and before the window, so it is destroyed between them: it can
    // still release a window that blocks while closing, and it ends before the FIFO is removed.
    const FifoUnblocker unblocker(fifo);
    QString path = kind == u"fifo" ? fifo : kind.startsWith(u'/') ? kind : special.filePath(kind);
    if (link) {
        const QString to = path;
        // The link is called .mpg, so its name gives no hint of what it leads to.
        path = special.filePath(QStringLiteral("enlace.mpg"));
        QVERIFY(QFile::link(to, path));
    }

    VideoWindow w;
    w.setEngine(timedEngine());
    w.show();
    w.setFichero(twoColours_);
    w.setComando(QStringLiteral("play"));
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::red), kWait);

    QElapsedTimer clock;
    // One clock for both calls, since either setting the file or playing it could be the one that
    // waits.
    clock.start();
    w.setFichero(path);
    w.setComando(QStringLiteral("play"));
    QVERIFY2(clock.elapsed() < kHang, qPrintable(QString::number(clock.elapsed())));
    // Refused, not read: an endless device read in the background would take
    // far longer to give up on.
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::black), kHang);
    QVERIFY(!w.engine()->isPlaying());

    w.setFichero(blue_);
    w.setComando(QStringLiteral("play"));
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::blue), kWait);

    clock.restart();
    // Takes the engine away while the window lives on, so that its end can be timed by itself.
    w.setEngine(nullptr);
    QVERIFY2(clock.elapsed() < kHang, qPrintable(QString::number(clock.elapsed())));
}

void TestVideoWindow::containersNamedMpgPlay_data()
{
    using Container = testsupport::VideoClip::Container;
    QTest::addColumn<Container>("container");
    QTest::newRow("MPEG-1 program stream") << Container::Mpeg;
    QTest::newRow("MP4") << Container::Mp4;
    QTest::newRow("WebM") << Container::WebM;
}

void TestVideoWindow::containersNamedMpgPlay()
{
    QFETCH(testsupport::VideoClip::Container, container);

    // The three rows write the same .mpg name in turn, so the name is wrong for MP4 and WebM and
    // the format has to be found from the content.
    const QString path = dir_.filePath(QStringLiteral("contenedor.mpg"));
    QString error;
    QVERIFY2(testsupport::makeVideoClip(path, {.container = container}, &error), qPrintable(error));

    VideoWindow w;
    w.setEngine(timedEngine());
    w.show();
    w.setFichero(blue_);
    const platform::MediaEngine& engine = *w.engine();
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::blue), kWait);

    // It plays, and the picture before it stays until its first: no black.
    QList<QColor> seen;
    // Connected while blue is on show and before the new file is given, so the whole change from
    // one to the other is recorded.
    connect(w.engine(), &platform::MediaEngine::frameChanged, &w, [&] { seen << frameCentre(engine); });
    w.setFichero(path);
    w.setComando(QStringLiteral("play"));
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::red), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::green), kWait);
    QVERIFY(qAbs(engine.duration() - 2.0) < 0.2);
    for (const QColor& c : std::as_const(seen))
        QVERIFY2(!nearColour(c, Qt::black), qPrintable(c.name()));
}

// A file that names another file or an address plays nothing of it: no
// connection, no open, no port, nothing said, and the picture goes black as
// for any file that is not a video.
void TestVideoWindow::referencesAreNotFollowed_data() { testsupport::addReferenceRows(); }

void TestVideoWindow::referencesAreNotFollowed()
{
    QFETCH(QByteArray, content);

    // A second folder, so the references can be tried against files beside the clip and elsewhere.
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    // Made before the file that refers to them, so that whatever a reference could reach is
    // already in place when the window opens it.
    testsupport::ReferenceTraps traps(dir_.path(), outside.path(), blue_);
    QVERIFY2(traps.error().isEmpty(), qPrintable(traps.error()));
    const QString path = dir_.filePath(QStringLiteral("referencia.mpg"));
    QVERIFY(traps.write(path, content));

    VideoWindow w;
    w.setEngine(timedEngine());
    w.show();
    w.setFichero(twoColours_);
    w.setComando(QStringLiteral("play"));
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::red), kWait);

    OutputCapture capture;
    w.setFichero(path);
    w.setComando(QStringLiteral("play"));
    // The checks of the traps come after the full wait: zeros read straight away would prove
    // nothing, as a reference might still be on its way.
    traps.watch(1500);  // a reference followed is followed by then
    QCOMPARE(traps.connections(), 0);
    QCOMPARE(traps.opens(), 0);
    QVERIFY(!traps.udpPortUsed());
    QTRY_VERIFY_WITH_TIMEOUT(nearColour(pixelAt(w, centre(w)), Qt::black), kWait);
    QVERIFY(!w.engine()->isPlaying());
    const QString said = capture.finish();
    QVERIFY2(said.isEmpty(), qPrintable(said));
}

// An option that libmpv refuses, say one that a newer libmpv renamed, is
// reported on standard error with mpv's reason, once however many players
// are made with it; the player starts all the same.
void TestVideoWindow::refusedOptionIsReported_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("said");

    // The text is compared whole with its line end, so it has to match the message to the letter,
    // libmpv's own wording included.
    QTest::newRow("unknown name") << QByteArray("access-referencias") << QByteArray("no")
                                  << QStringLiteral("quiroval: mpv: opción «access-referencias» rechazada: "
                                                    "option not found\n");
    QTest::newRow("value out of its range") << QByteArray("vd-lavc-threads") << QByteArray("-3")
                                            << QStringLiteral("quiroval: mpv: opción «vd-lavc-threads» rechazada: "
                                                              "unsupported format for accessing option\n");
}

void TestVideoWindow::refusedOptionIsReported()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(QString, said);

    // Has to begin before the first engine is made, because an option is refused while the engine
    // is being set up.
    OutputCapture capture;
    auto first = platform::createMpvEngine(true, {{name, value}});
    // Same option again: the expected text holds a single line, so a second report would make the
    // comparison fail.
    auto second = platform::createMpvEngine(true, {{name, value}});
    QVERIFY(first);
    QVERIFY(second);
    QCOMPARE(capture.finish(), said);
}

QUIROVAL_TEST_MAIN(TestVideoWindow)
#include "test_videowindow.moc"
