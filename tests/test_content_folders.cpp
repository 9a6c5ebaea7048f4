// Course folders that are not perfect, each with its outcome: a video that
// cannot be played leaves the video window empty and the course goes on; a
// missing sound changes nothing; a drawing that cannot be loaded ends the
// program with the message naming it; names copied from a Windows disc
// in another case, content files with a byte-order mark, very long phrases
// and a course folder whose own name holds backslashes or bytes that are no
// UTF-8 still give the course as it should be.
#include "cards/ayuda.h"
#include "platform/controls.h"
#include "platform/sound.h"
#include "platform/videowindow.h"
#include "tests/support/clips.h"
#include "tests/support/contentfiles.h"
#include "tests/support/coursefixture.h"
#include "tests/support/screenstate.h"
#include "tests/support/specialfiles.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using platform::elementName;
using testsupport::CourseFixture;
using testsupport::kReplayHint;
using testsupport::nearColour;
using testsupport::phraseFileWithFirst;

namespace {

// Upper limit for the QTRY checks, which return as soon as their condition holds; a passing run
// seldom comes near it.
constexpr int kWait = 15000;  // ms; generous for the sanitizer build

// The same seed gives the same bytes on every run, so a row that feeds "random" data to a player
// or decoder feeds it the same data each time and a failure can be repeated.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    // Left uninitialised because the loop below writes every byte before the array is read.
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = char(random.bounded(256));
    return out;
}

// start() and the start button, on the folder as the case left it.
void startAtMenu(CourseFixture& course)
{
    // A course that fails while starting is recorded in ends. The click on the start button is
    // then skipped, so the caller's own check of ends can report the message.
    course.start();
    if (course.ends.isEmpty())
        course.clickControl(QStringLiteral("BComienzo"));
}

// Clicks in the order given, without looking at ends in between; callers check it afterwards.
void clickAll(CourseFixture& course, const QStringList& names)
{
    for (const QString& name : names)
        course.clickControl(name);
}

// What a learner sees of the course window, and the state behind it.
QStringList screen(CourseFixture& course)
{
    // One line for each named widget, then the drawing, the state and the hint text. Two walks can
    // then be compared list against list, and the line that differs names what changed.
    QStringList out;
    for (QWidget* w : course.window()->findChildren<QWidget*>()) {
        // A widget without a name could not be told apart in a failure message.
        if (w->objectName().isEmpty())
            continue;
        // isVisibleTo() tells whether the control would show if the course window did, so the line
        // does not depend on the window itself being on screen.
        QString line = QStringLiteral("%1 %2 %3,%4")
                           .arg(w->objectName())
                           .arg(w->isVisibleTo(course.window()))
                           .arg(w->x())
                           .arg(w->y());
        if (auto* label = qobject_cast<QLabel*>(w))
            line += u' ' + label->text();
        out << line;
    }
    // One pixel is enough to tell the drawings apart here: the fixture gives them colours by
    // lesson and block, and other cases compare this same point with drawingColour().
    const QImage drawing = course.control<platform::PictureControl>(QStringLiteral("Dibujos"))->picture().toImage();
    out << (drawing.isNull() ? QStringLiteral("no drawing") : drawing.pixelColor(10, 10).name());
    const course::CourseState& s = course.window()->state();
    out << QString::asprintf("state %d %d %d %d ", s.Modo, s.Leccion, s.BloqueActual, s.LeccionElegida) + s.NombreVideo;
    out << course.window()->ayuda()->CartelAyuda()->text();
    return out;
}

// Every entry below `root` renamed by `rename`, the deepest first.
void renameAll(const QString& root, const std::function<QString(const QString&)>& rename)
{
    // All paths are collected before anything is renamed; renaming during the walk would change
    // folders the iterator has still to enter.
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // More slashes means deeper. "/c/frases/f1.mpg" has three and is renamed before "/c/frases"
    // with two; the other way round, the collected path of f1.mpg would no longer exist when its
    // turn came.
    std::sort(paths.begin(), paths.end(),
              [](const QString& a, const QString& b) { return a.count(u'/') > b.count(u'/'); });
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Only the last name goes through `rename`; the folders above it keep their present names
        // until their own turn.
        const QString renamed = info.dir().filePath(rename(info.fileName()));
        // Names the style leaves alone are skipped. A failed rename aborts the whole program,
        // since a half-renamed folder would test something else than its row says.
        if (renamed != path && !QDir().rename(path, renamed))
            qFatal("cannot rename %s", qPrintable(path));
    }
}

// Only the size of pictureRect() is used, not its position, so the point is counted from the
// shot's own corner: a picture of 320 x 240 is sampled at 159,119.
QColor pictureCentre(platform::VideoWindow* video)
{
    const QImage shot = video->grab().toImage();
    return shot.pixelColor(QRect(QPoint(), video->pictureRect().size()).center());
}

}  // namespace

// Qt Test runs each test once per row of its _data function. A test builds its own CourseFixture,
// so damage done to one course folder does not reach the next row; what rows share is the red clip
// and the reference walk kept in the members below.
class TestContentFolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void videoThatCannotPlay_data();
    void videoThatCannotPlay();
    void missingSound_data();
    void missingSound();
    void drawingThatCannotLoad_data();
    void drawingThatCannotLoad();
    void namesInAnotherCase_data();
    void namesInAnotherCase();
    void byteOrderMark_data();
    void byteOrderMark();
    void longPhrase_data();
    void longPhrase();
    void courseFolderItself_data();
    void courseFolderItself();

private:
    // Static because it works on a course of its own and touches no member; missingSound() decides
    // which result to keep.
    static QList<QStringList> soundWalk(const QString& file, const QString& kind);

    // Deletes its folder when the test object goes, so the path in red_ is good for all the tests.
    QTemporaryDir clips_;
    QString red_;
    // Filled by the first row of missingSound() that runs and reused by the later ones, which
    // saves a walk per row.
    QList<QStringList> wholeSoundWalk_;  // with both sounds in place
};

// Runs once before the tests. If the clip cannot be made, the failure here stops the others from
// running.
void TestContentFolders::initTestCase()
{
    QVERIFY(clips_.isValid());
    red_ = clips_.filePath(QStringLiteral("rojo.mpg"));
    QString error;
    QVERIFY2(testsupport::makeVideoClip(red_, {{320, 240}, 3.0, Qt::red, Qt::red, false}, &error), qPrintable(error));
}

// Each row pairs a bad and a good control of the same screen, so the test can go from one to the
// other without leaving it.
void TestContentFolders::videoThatCannotPlay_data()
{
    QTest::addColumn<QStringList>("open");   // clicks that lead to the two video controls
    QTest::addColumn<QString>("bad");        // control whose video cannot play
    QTest::addColumn<QString>("badFile");    // its file in the course folder
    QTest::addColumn<QString>("good");       // control whose video is the red clip
    QTest::addColumn<QString>("goodFile");
    QTest::addColumn<QString>("kind");       // "missing", "empty", "random", "folder"
    const QStringList phrases{"BFrases", "Frases_0"};
    const QStringList words{"BVocabulario", "Vocab_0"};
    const QStringList introduction{"BIntroduccion"};
    // The phrase screen goes through all four kinds of damage, the two other screens through two
    // of them.
    for (const char* kind : {"missing", "empty", "random", "folder"}) {
        QTest::addRow("phrase video %s", kind) << phrases << "LabelFrases_0" << "frases/f1.mpg" << "LabelFrases_1"
                                               << "frases/f2.mpg" << kind;
    }
    for (const char* kind : {"missing", "random"}) {
        QTest::addRow("word video %s", kind) << words << "ImagenVocab_0" << "vocabulario/v1.mpg" << "ImagenVocab_1"
                                             << "vocabulario/v2.mpg" << kind;
        QTest::addRow("introduction video %s", kind) << introduction << "BvideoIntroduccion_0"
                                                     << "introduccion/alfabeto.mpg" << "BvideoIntroduccion_1"
                                                     << "introduccion/genero1.mpg" << kind;
    }
}

// Puts the red clip behind one control and the damage behind another, then clicks them in turn:
// black must follow the bad one, red the good one, and the program must not end.
void TestContentFolders::videoThatCannotPlay()
{
    QFETCH(QStringList, open);
    QFETCH(QString, bad);
    QFETCH(QString, badFile);
    QFETCH(QString, good);
    QFETCH(QString, goodFile);
    QFETCH(QString, kind);

    CourseFixture course;
    course.writeCourse();
    QFile red(red_);
    QVERIFY(red.open(QIODevice::ReadOnly));
    course.writeFile(goodFile, red.readAll());
    // "missing" has no branch: nothing is written at badFile for it.
    if (kind == u"empty")
        course.writeFile(badFile, QByteArray());
    else if (kind == u"random")
        course.writeFile(badFile, randomBytes(64 * 1024, 5));
    else if (kind == u"folder")
        QVERIFY(QDir(course.folder()).mkpath(badFile));
    course.start();
    // The real player from here on: no file has reached it yet.
    platform::VideoWindow* video = course.window()->videoWindow();
    // The engine is replaced after start() and before the start button, so that the clicks from
    // here on are played by mpv and real pixels can be looked at.
    video->setEngine(platform::createMpvEngine(true));
    QVERIFY(video->engine());
    course.clickControl(QStringLiteral("BComienzo"));
    clickAll(course, open);

    // Twice each way: the empty picture is not the last video's either.
    for (int round = 0; round < 2; ++round) {
        // In the second round the red clip was on show just before, so black then proves that the
        // old picture was cleared and not merely that nothing had been drawn yet.
        course.clickControl(bad);
        QVERIFY(video->isVisible());
        QVERIFY(course.shown(QStringLiteral("BZoomActiva")) && course.shown(QStringLiteral("Shape1")));
        QTRY_VERIFY_WITH_TIMEOUT(nearColour(pictureCentre(video), Qt::black), kWait);
        // Black may be reached before the player has finished with the file. The colour is looked
        // at again after 400 ms to catch a picture that arrives late.
        QTest::qWait(400);
        QVERIFY2(nearColour(pictureCentre(video), Qt::black), qPrintable(pictureCentre(video).name()));
        QVERIFY(course.ends.isEmpty());
        // The replay hint is expected after the phrase and introduction videos; the word rows
        // leave the hint unchecked.
        if (!bad.startsWith(u"ImagenVocab"))
            QCOMPARE(course.window()->ayuda()->CartelAyuda()->text(), kReplayHint);

        // A good file right after a bad one shows that the same engine still plays after the
        // failure.
        course.clickControl(good);
        QTRY_VERIFY_WITH_TIMEOUT(nearColour(pictureCentre(video), Qt::red), kWait);
    }
    QVERIFY(course.ends.isEmpty());
}

void TestContentFolders::missingSound_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");  // "missing", "random", "folder"
    QTest::newRow("no son1.wav") << "son1.wav" << "missing";
    QTest::newRow("no son2.wav") << "son2.wav" << "missing";
    QTest::newRow("son1.wav of random bytes") << "son1.wav" << "random";
    QTest::newRow("son2.wav a folder") << "son2.wav" << "folder";
}

// Returns one screen for each of the eight clicks and a last entry with the number of program
// ends, nine entries in all. Two results can therefore be compared index by index.
QList<QStringList> TestContentFolders::soundWalk(const QString& file, const QString& kind)
{
    // Lessons opened and stepped with the real sound call: the screen after
    // every click.
    const QStringList walk{"BFrases",      "Frases_16", "Flecha_1", "Flecha_0",
                           "BVocabulario", "Vocab_0",   "Flecha_1", "Flecha_0"};
    CourseFixture course;
    course.writeCourse();
    // Removed first, so that a folder can take the name: mkpath() cannot make one where a file
    // stands. A name the course does not have leaves both sounds in place, which is how the
    // reference walk is made.
    course.removeFile(file);
    if (kind == u"random")
        course.writeFile(file, randomBytes(4096, 9));
    else if (kind == u"folder")
        QDir(course.folder()).mkpath(file);
    // Set before the start, so every sound of the walk goes through the real backend.
    platform::setSoundBackend(platform::createMpvSoundBackend(true));
    startAtMenu(course);
    QList<QStringList> out;
    for (const QString& name : walk) {
        course.clickControl(name);
        out << screen(course);
    }
    // Wrapped in a list of its own, so that it is compared like any other screen.
    out << QStringList{QStringLiteral("ends %1").arg(course.ends.size())};
    return out;
}

void TestContentFolders::missingSound()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    // A walk returns at least its "ends" entry, so an empty list can only mean that the reference
    // has not been made yet.
    if (wholeSoundWalk_.isEmpty())
        wholeSoundWalk_ = soundWalk(QStringLiteral("no such file"), QStringLiteral("missing"));
    const QList<QStringList> damaged = soundWalk(file, kind);
    QCOMPARE(damaged.size(), wholeSoundWalk_.size());
    // Compared click by click, so the first click whose screen differs is the one reported.
    for (qsizetype i = 0; i < damaged.size(); ++i)
        QCOMPARE(damaged[i], wholeSoundWalk_[i]);
    // Agreement with the reference is not enough: two walks that both ended the program would
    // agree as well.
    QCOMPARE(damaged.last(), QStringList{QStringLiteral("ends 0")});
}

// In each walk the last click is the one that needs the damaged drawing; the clicks before it must
// succeed.
void TestContentFolders::drawingThatCannotLoad_data()
{
    QTest::addColumn<QStringList>("walk");
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QString>("kind");   // "missing", "random", "empty", "text", or a special file's
    QTest::addColumn<QString>("cause");  // in the message, after the path; empty: the decoder's own
    const QStringList open{"BVocabulario", "Vocab_0"};
    // A cause is compared with all that follows the path in the message, hence the leading space
    // and the full stop. Where it is empty, the wording after the path is left open.
    const QList<QPair<const char*, QString>> kinds{
        {"missing", QStringLiteral(" (no existe).")},
        {"random", QString()},
        {"empty", QString()},
        {"text", QString()},
        {"folder", QStringLiteral(" (es una carpeta).")},
        {"fifo", QStringLiteral(" (es una tubería, no un archivo).")},
        {"device", QStringLiteral(" (es un dispositivo, no un archivo).")},
        {"dangling link", QStringLiteral(" (es un enlace a un archivo que no existe).")},
    };
    for (const auto& [kind, cause] : kinds)
        QTest::addRow("dibu1-1 %s, opening lesson 1", kind) << open << "dibujos/dibu1-1.gif" << kind << cause;
    // Control elements count from 0 and lessons from 1, so Vocab_17 opens lesson 18.
    QTest::newRow("dibu18-1 missing, opening lesson 18") << QStringList{"BVocabulario", "Vocab_17"}
                                                         << "dibujos/dibu18-1.gif" << "missing" << " (no existe).";
    QTest::newRow("dibu1-2 missing, an arrow within the lesson") << open + QStringList{"Flecha_1"}
                                                                 << "dibujos/dibu1-2.gif" << "missing"
                                                                 << " (no existe).";
    QTest::newRow("dibu1-2 a FIFO, an arrow within the lesson")
        << open + QStringList{"Flecha_1"} << "dibujos/dibu1-2.gif" << "fifo" << " (es una tubería, no un archivo).";
    // Four arrows from dibu1-1 lead to 1-2, 1-3, 1-4 and then 2-1, so the load that fails is the
    // one that crosses into lesson 2.
    QTest::newRow("dibu2-1 corrupt, an arrow into the next lesson")
        << open + QStringList{"Flecha_1", "Flecha_1", "Flecha_1", "Flecha_1"} << "dibujos/dibu2-1.gif" << "random"
        << "";
    // Vocab_1 opens lesson 2 at its first block; one step back from there is the last block of
    // lesson 1, dibu1-4.
    QTest::newRow("dibu1-4 missing, an arrow back from lesson 2")
        << QStringList{"BVocabulario", "Vocab_1", "Flecha_0"} << "dibujos/dibu1-4.gif" << "missing"
        << " (no existe).";
}

// Walks up to the click before the failing load, notes what is on screen, makes the last click and
// checks both the message and that nothing else moved on.
void TestContentFolders::drawingThatCannotLoad()
{
    QFETCH(QStringList, walk);
    QFETCH(QString, drawing);
    QFETCH(QString, kind);
    QFETCH(QString, cause);

    CourseFixture course;
    course.writeCourse();
    // The name has to be free before a folder, FIFO, device or link can be made there. For
    // "missing" this removal is the whole damage.
    course.removeFile(drawing);
    if (kind == u"random")
        course.writeFile(drawing, randomBytes(8192, 3));
    else if (kind == u"empty")
        course.writeFile(drawing, QByteArray());
    else if (kind == u"text")
        course.writeFile(drawing, "GIF89a, o eso dice\r\n");
    else if (kind != u"missing")
        QVERIFY(testsupport::makeSpecialFile(course.folder() + u'/' + drawing, kind));
    startAtMenu(course);

    // The last click is kept apart because the checks compare the state just before it with the
    // state just after.
    const QString last = walk.takeLast();
    clickAll(course, walk);
    QVERIFY(course.ends.isEmpty());
    const qsizetype sounds = course.sounds.size();
    const QString names = course.control<QLabel>(QStringLiteral("LabelVideo_0"))->text();
    const QString hint = course.window()->ayuda()->CartelAyuda()->text();
    {
        // Opening a FIFO that nobody writes to can block for ever, so this click runs under a
        // watchdog; the braces end its life with the click.
        testsupport::Watchdog watchdog(QTest::currentDataTag());
        course.clickControl(last);
    }

    // Exactly one end: a second entry would mean that the course went on after the first and
    // failed again.
    QCOMPARE(course.ends.size(), 1);
    QCOMPARE(course.ends.first().first, 1);
    const QString message = course.ends.first().second;
    const QString named = QStringLiteral("No se puede cargar el dibujo ") + course.folder() + u'/' + drawing;
    // Only the beginning is fixed for every kind, because the decoder words its own reason after
    // the path.
    QVERIFY2(message.startsWith(named), qPrintable(message));
    if (!cause.isEmpty())
        QCOMPARE(message.mid(named.size()), cause);
    // Nothing after the load ran: no sound of the arrow, no new names, no
    // new hint, no drawing on show where the lesson opened.
    const bool arrow = last.startsWith(u"Flecha");
    // Opening a lesson sounds before the drawing is loaded, so one more sound is expected there.
    // An arrow loads the drawing first, so its sound must not have been played.
    QCOMPARE(course.sounds.size(), sounds + (arrow ? 0 : 1));
    QCOMPARE(course.control<QLabel>(QStringLiteral("LabelVideo_0"))->text(), names);
    QCOMPARE(course.window()->ayuda()->CartelAyuda()->text(), hint);
    // Checked for openings only: with an arrow a lesson is already open and its earlier drawing is
    // on show.
    if (!arrow) {
        QVERIFY(!course.shown(QStringLiteral("Dibujos")));
        QCOMPARE(course.window()->state().LeccionElegida, course::False);
    }
}

// The styles are carried out by the lambda in the test, which treats whatever is neither "upper"
// nor "capital" as "folders".
void TestContentFolders::namesInAnotherCase_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("all upper case") << "upper";
    QTest::newRow("first letter upper case") << "capital";
    QTest::newRow("folders upper, files lower") << "folders";
}

void TestContentFolders::namesInAnotherCase()
{
    QFETCH(QString, style);
    CourseFixture course;
    course.writeCourse();
    // Stand-ins for the videos: the recording engine only needs them there.
    for (const char* file : {"portada.mpg", "frases/f1.mpg", "frases/f13.mpg", "vocabulario/v1.mpg",
                             "vocabulario/v15.mpg", "introduccion/alfabeto.mpg", "introduccion/pronomb3.mpg"})
        course.writeFile(QLatin1String(file), "video");
    // For "frases/f1.mpg", "upper" gives FRASES/F1.MPG, "capital" gives Frases/F1.mpg and
    // "folders" gives FRASES/f1.mpg. In the last style a dot in the name is what marks a file.
    renameAll(course.folder(), [&](const QString& name) {
        if (style == u"upper")
            return name.toUpper();
        if (style == u"capital")
            return name.left(1).toUpper() + name.mid(1);
        return name.contains(u'.') ? name : name.toUpper();
    });
    // Makes sure the renaming took effect, since a file system that ignores case would still find
    // the old name and the case would prove nothing. The "folders" style leaves frases.txt as it
    // was.
    QVERIFY(!QFile::exists(course.folder() + QStringLiteral("/frases.txt")) || style == u"folders");

    startAtMenu(course);
    QVERIFY2(course.ends.isEmpty(), qPrintable(course.ends.value(0).second));
    // The phrase list shows ten to a block, so one arrow and then LabelFrases_2 is phrase 13.
    // Words come seven to a block, so two arrows and then ImagenVocab_0 is word 15.
    clickAll(course, {"BFrases", "Frases_0", "Flecha_1", "LabelFrases_2", "BVocabulario", "Vocab_0", "Flecha_1",
                      "Flecha_1", "ImagenVocab_0", "BIntroduccion", "BvideoIntroduccion_0", "BvideoIntroduccion_10"});
    QVERIFY2(course.ends.isEmpty(), qPrintable(course.ends.value(0).second));

    // Every file the course asked for was found under its own case.
    QStringList opened;
    // Log entries that open a video are "open " and the path; mid(5) drops those five characters.
    for (const QString& entry : course.videoLog()) {
        if (entry.startsWith(u"open "))
            opened << entry.mid(5);
    }
    QCOMPARE(opened.size(), 5);  // the cover video and four more
    // On a file system that minds case, a path spelled as the course's tables have it would not be
    // found here; it has to carry the names really on disk.
    for (const QString& path : std::as_const(opened))
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    // Index 0 is the cover video, so the phrase is 1 and the word 2. Lower-casing lets one
    // expectation serve all three styles.
    QCOMPARE(QFileInfo(opened[1]).fileName().toLower(), QStringLiteral("f13.mpg"));
    QCOMPARE(QFileInfo(opened[2]).fileName().toLower(), QStringLiteral("v15.mpg"));
    QCOMPARE(course.sounds.size(), 5);  // two lesson openings, three arrows
    for (const QString& path : std::as_const(course.sounds))
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    // The tables and the drawing of lesson 1, block 3.
    QCOMPARE(course.control<QLabel>(QStringLiteral("LabelVideo_6"))->text(), QStringLiteral("v21"));
    const QImage drawing = course.control<platform::PictureControl>(QStringLiteral("Dibujos"))->picture().toImage();
    QCOMPARE(drawing.pixelColor(10, 10), testsupport::drawingColour(1, 3));
}

// An empty array in the first two columns means that the fixture's file stays; the other columns
// are what the first phrase and the first word must come out as.
void TestContentFolders::byteOrderMark_data()
{
    QTest::addColumn<QByteArray>("frases");  // empty: the fixture's
    QTest::addColumn<QByteArray>("vocab");
    QTest::addColumn<QString>("firstPhrase");
    QTest::addColumn<QString>("firstVideo");
    QTest::addColumn<QString>("firstWord");
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray vocab = testsupport::vocabFile();

    QTest::newRow("phrase file") << bom + phraseFileWithFirst("Frase 1,f1") << QByteArray() << "Frase 1" << "f1" << "v1";
    QTest::newRow("vocabulary file") << QByteArray() << bom + vocab << "Frase 1" << "f1" << "v1";
    // The comma inside the quotes belongs to the phrase, so the video is the item after the
    // closing quote.
    QTest::newRow("quoted first item") << bom + phraseFileWithFirst("\"Hola, Ana\",hola") << QByteArray() << "Hola, Ana"
                                       << "hola" << "v1";
    // An editor that writes the mark writes UTF-8 after it.
    QTest::newRow("UTF-8 text after the mark")
        << bom + phraseFileWithFirst("\xC2\xBF" "C\xC3\xB3mo est\xC3\xA1s?,c\xC3\xB3mo") << bom + "a\xC3\xB1o," + vocab
        << QStringLiteral("¿Cómo estás?") << QStringLiteral("cómo") << QStringLiteral("año");
    // After the mark, the byte BF followed by C is not valid UTF-8, so the mark alone cannot
    // settle the encoding. The literal is split after \xBF because a hex escape swallows all hex
    // digits that follow, and C is one.
    QTest::newRow("Windows-1252 text after the mark")
        << bom + phraseFileWithFirst("\xBF" "C\xF3mo est\xE1s?,como") << QByteArray() << QStringLiteral("¿Cómo estás?")
        << "como" << "v1";
}

// Opens the first phrase and the first word, where a mark left in the text would show, then looks
// at later items to see that the files were still divided in the same places.
void TestContentFolders::byteOrderMark()
{
    QFETCH(QByteArray, frases);
    QFETCH(QByteArray, vocab);
    QFETCH(QString, firstPhrase);
    QFETCH(QString, firstVideo);
    QFETCH(QString, firstWord);

    CourseFixture course;
    course.writeCourse();
    if (!frases.isEmpty())
        course.writeFile(QStringLiteral("frases.txt"), frases);
    if (!vocab.isEmpty())
        course.writeFile(QStringLiteral("vocab.txt"), vocab);
    startAtMenu(course);
    QVERIFY2(course.ends.isEmpty(), qPrintable(course.ends.value(0).second));

    clickAll(course, {"BFrases", "Frases_0", "LabelFrases_0"});
    QCOMPARE(course.control<QLabel>(QStringLiteral("LabelFrases_0"))->text(), firstPhrase);
    // The tenth record still falls on the tenth row, so the changed first record was counted as
    // one.
    QCOMPARE(course.control<QLabel>(QStringLiteral("LabelFrases_9"))->text(), QStringLiteral("Frase 10"));
    QCOMPARE(course.videoLog().last(), QStringLiteral("play"));
    // Compared as text in the form the course keeps, with backslashes below the folder: item f1
    // must give \frases\f1.mpg.
    QCOMPARE(course.window()->videoWindow()->fichero(),
             course.folder() + QStringLiteral("\\frases\\") + firstVideo + QStringLiteral(".mpg"));

    clickAll(course, {"BVocabulario", "Vocab_0", "ImagenVocab_0"});
    QCOMPARE(course.window()->videoWindow()->fichero(),
             course.folder() + QStringLiteral("\\vocabulario\\") + firstWord + QStringLiteral(".mpg"));
    // Nothing shifted: the last word of the last lesson is still the last item.
    const QString lastWord = firstWord == u"año" ? QStringLiteral("v503") : QStringLiteral("v504");
    // The table counts from 1, so its item 504 is normally v504. The row that puts "año" in front
    // pushes every word on by one place, which leaves v503 there.
    QCOMPARE(course.window()->tables().VideoVocab[504], lastWord);
}

// The first two rows give the label spaces to wrap at; the third is 400 letters without a break.
void TestContentFolders::longPhrase_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("wraps");  // words to wrap at, so the lower lines are written
    QByteArray words;
    for (int i = 0; words.size() < 600; ++i)
        words += "palabra" + QByteArray::number(i) + ' ';
    // This row has to be built before the next one, whose replace() changes `words` itself. The
    // quotes matter in the next row, where the commas must stay inside the phrase.
    QTest::newRow("many words") << "\"" + words + "\",f1" << true;
    QTest::newRow("many words with commas") << "\"" + words.replace(' ', ", ") + "\",f1" << true;
    QTest::newRow("one long word") << QByteArray(400, 'm') + ",f1" << false;
}

// Takes the lesson screen twice, finds the smallest rectangle holding every pixel that differs,
// and checks where that rectangle lies.
void TestContentFolders::longPhrase()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, wraps);
    // The same lesson screen with a short and with a long first phrase: the
    // long one may change pixels inside its row's 446 x 41 only.
    auto shot = [&](const QByteArray& first) {
        // A new course for each shot, so that the first phrase is the only thing in which the two
        // differ.
        CourseFixture course;
        course.writeCourse();
        course.writeFile(QStringLiteral("frases.txt"), phraseFileWithFirst(first));
        startAtMenu(course);
        clickAll(course, {"BFrases", "Frases_0"});
        const QWidget* row = course.control(QStringLiteral("LabelFrases_0"));
        // QVERIFY returns without a value and so cannot stand in a lambda that returns an image; a
        // warning reports the row's place instead.
        if (row->geometry() != QRect(44, 104, 446, 41))
            qWarning("row 1 at %d,%d %dx%d", row->x(), row->y(), row->width(), row->height());
        return course.window()->grab().toImage();
    };
    // The first phrase is empty here, so its row is blank and any ink of the long phrase counts as
    // a change.
    const QImage plain = shot(",f1");
    const QImage full = shot(record);
    // The loops below use one size for both images, so this must hold before pixels are read.
    QCOMPARE(full.size(), plain.size());

    const QRect row(44, 104, 446, 41);
    // Starts as a null rectangle, which the union ignores; the first differing pixel becomes the
    // whole of it and later ones stretch it.
    QRect changed;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            if (full.pixel(x, y) != plain.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    // Without any difference the rectangle would say nothing about where the phrase was written.
    QVERIFY(!changed.isEmpty());
    QVERIFY2(row.contains(changed), qPrintable(QString::asprintf("changed %d,%d %dx%d", changed.x(), changed.y(),
                                                                  changed.width(), changed.height())));
    if (wraps) {
        // Written down to the row's foot, and across its width.
        QVERIFY2(changed.bottom() >= row.bottom() - 4, qPrintable(QString::number(changed.bottom())));
        QVERIFY(changed.right() >= row.right() - 60);
    } else {
        // One line, cut at the row's right edge.
        QVERIFY2(changed.height() < 20, qPrintable(QString::number(changed.height())));
        // A word without breaks is not stopped by wrapping, so its ink must come to within 10
        // pixels of the edge, column 479 or beyond.
        QVERIFY(changed.right() >= row.right() - 10);
    }
}

void TestContentFolders::courseFolderItself_data()
{
    // The last name of the course folder, as bytes on disk.
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("a backslash in the name") << QByteArray("cur\\so");
    QTest::newRow("ending in a backslash") << QByteArray("curso\\");
    QTest::newRow("Latin-1, not UTF-8") << QByteArray("caf\xE9");
    // FF and FE occur nowhere in UTF-8, and 80 cannot begin a character.
    QTest::newRow("bytes that are no text") << QByteArray("\xFF\xFE\x80");
    QTest::newRow("accented, UTF-8") << QByteArray("caf\xC3\xA9");
}

// Moves a complete course into a subfolder with the odd name, starts it from there and follows
// each path it hands out to the file behind it.
void TestContentFolders::courseFolderItself()
{
    QFETCH(QByteArray, name);
    CourseFixture course;
    course.writeCourse();
    // Stand-ins for the videos, each holding its own name, in another case
    // than the course asks for: below the folder names are matched as ever.
    const QStringList videos{"Portada.MPG", "FRASES/f1.mpg", "vocabulario/V1.mpg", "Introduccion/alfabeto.MPG"};
    // The content is the file's own name, so reading what a path opens shows which file it
    // reached, not just that it reached one.
    for (const QString& video : videos)
        course.writeFile(video, video.toUtf8());

    // The course moved into a folder of that name, which is made current.
    const QByteArray outer = QFile::encodeName(course.folder());
    // Joined as bytes and passed to POSIX calls, because a name that is no UTF-8 may not survive
    // the way through a QString and back.
    const QByteArray inner = outer + '/' + name;
    // Listed before the inner folder is made; otherwise the list would hold that folder too and
    // the loop would try to move it into itself.
    const QStringList entries = QDir(course.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(::mkdir(inner.constData(), 0700), 0);
    // The destructor also runs when a failed check returns early. Declared after `course`, it is
    // destroyed first, so the folder has its plain name again before the fixture is taken down.
    struct Back {  // a name the temporary folder can remove again
        QByteArray from, to;
        ~Back() { ::rename(from.constData(), to.constData()); }
    } back{inner, outer + "/removable"};
    for (const QString& entry : entries) {
        const QByteArray file = '/' + QFile::encodeName(entry);
        // A rename moves a folder with all it holds, so going through the top entries is enough.
        QCOMPARE(::rename((outer + file).constData(), (inner + file).constData()), 0);
    }
    QCOMPARE(::chdir(inner.constData()), 0);
    // The course must start in the folder entered just above, not in the outer one the fixture
    // made.
    course.enterFolder = false;

    startAtMenu(course);
    QVERIFY2(course.ends.isEmpty(), qPrintable(course.ends.value(0).second));
    // The state must hold the whole name, backslashes included, as Qt decodes these bytes.
    QCOMPARE(course.window()->state().Carpeta, QFile::decodeName(inner));
    // With the cover shown at the start, these clicks open four videos in the order of `videos`,
    // which the comparison by index below relies on.
    clickAll(course, {"BFrases", "Frases_0", "LabelFrases_0", "BVocabulario", "Vocab_0", "ImagenVocab_0",
                      "BIntroduccion", "BvideoIntroduccion_0"});
    QVERIFY2(course.ends.isEmpty(), qPrintable(course.ends.value(0).second));

    // Each video path leads to its own file, the drawing is the lesson's and
    // both sounds were found.
    QStringList opened;
    for (const QString& entry : course.videoLog()) {
        if (entry.startsWith(u"open "))
            opened << entry.mid(5);
    }
    QCOMPARE(opened.size(), videos.size());
    for (qsizetype i = 0; i < opened.size(); ++i) {
        QFile file(opened[i]);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(opened[i]));
        QCOMPARE(file.readAll(), videos[i].toUtf8());
    }
    const QImage drawing = course.control<platform::PictureControl>(QStringLiteral("Dibujos"))->picture().toImage();
    // No arrow was clicked, so the drawing is still that of lesson 1, block 1.
    QCOMPARE(drawing.pixelColor(10, 10), testsupport::drawingColour(1, 1));
    // One for each of the two lessons opened; the introduction adds none.
    QCOMPARE(course.sounds.size(), 2);
    for (const QString& path : std::as_const(course.sounds))
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
}

// The .moc file is included after it because a class with Q_OBJECT defined in a .cpp file needs
// its generated code in the same unit.
QUIROVAL_TEST_MAIN(TestContentFolders)
#include "test_content_folders.moc"
