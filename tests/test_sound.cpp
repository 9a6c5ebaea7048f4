// The click-sound call: what reaches the player for each name, what never
// does, the real libmpv player (null output) returning before the sound
// ends, and a player that cannot start.
#include "tests/support/testmain.h"

#include "platform/ending.h"
#include "platform/sound.h"
#include "tests/support/clips.h"
#include "tests/support/recordingsound.h"
#include "tests/support/references.h"
#include "tests/support/specialfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A RIFF chunk: an odd-sized body is followed by a pad byte.
QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray out(id, 4);
    const auto size = static_cast<quint32>(body.size());
    for (int i = 0; i < 4; ++i)
        out.append(char((size >> (8 * i)) & 0xFF));
    out += body;
    if (size & 1)
        out.append('\0');
    return out;
}

QByteArray riff(const char* form, const QByteArray& chunks) { return chunk("RIFF", QByteArray(form, 4) + chunks); }

}  // namespace

class TestSound : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void playableNamesReachThePlayer_data();
    void playableNamesReachThePlayer();
    void unplayableChangesNothing_data();
    void unplayableChangesNothing();
    void fileTurningIntoAFifoNeverBlocks();
    void returnsBeforeTheSoundEnds();
    void everyClickIsHeard();
    void playerThatCannotStartIsAStandardError();
    void referencesAreNotFollowed_data();
    void referencesAreNotFollowed();

private:
    QTemporaryDir dir_;
    QString previousFolder_;
    int fifoWriter_ = -1;
    QStringList played_;
    QList<QPair<int, QString>> ends_;
};

void TestSound::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(testsupport::makeWaveFile(dir_.filePath(QStringLiteral("son1.wav")), 0.2));
    QVERIFY(testsupport::makeWaveFile(dir_.filePath(QStringLiteral("largo.wav")), 3.0));
    QVERIFY(testsupport::makeWaveFile(dir_.filePath(QStringLiteral("cámara.wav")), 0.1));
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("carpeta.wav")));
    QVERIFY(testsupport::makeSpecialFile(dir_.filePath(QStringLiteral("cero.wav")), QStringLiteral("device")));
    QVERIFY(testsupport::makeSpecialFile(dir_.filePath(QStringLiteral("roto.wav")), QStringLiteral("dangling link")));

    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QFile son1(dir_.filePath(QStringLiteral("son1.wav")));
    QVERIFY(son1.open(QIODevice::ReadOnly));
    const QByteArray fmtAndData = son1.readAll().mid(12);
    write(QStringLiteral("con_lista.wav"), riff("WAVE", chunk("LIST", QByteArray("INFOISFT\4\0\0\0abc\0", 16)) + fmtAndData));
    write(QStringLiteral("lista_impar.wav"), riff("WAVE", chunk("LIST", QByteArray("INFOISFT\3\0\0\0ab\0", 15)) + fmtAndData));
    write(QStringLiteral("texto.wav"), "Esto no es un sonido.\n");
    write(QStringLiteral("vacio.wav"), QByteArray());
    write(QStringLiteral("corto.wav"), "RIFF\x10\0\0");
    write(QStringLiteral("avi.wav"), riff("AVI ", fmtAndData));
    write(QStringLiteral("sin_formato.wav"), riff("WAVE", chunk("data", QByteArray(64, '\0'))));

    // A FIFO named like a sound, held open here with a sound in it (more than
    // a read buffer): a call that opened it would read a sound instead of
    // waiting for ever.
    const QByteArray fifo = QFile::encodeName(dir_.filePath(QStringLiteral("tuberia.wav")));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    fifoWriter_ = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
    QVERIFY(fifoWriter_ >= 0);
    const QByteArray sound = riff("WAVE", chunk("fmt ", QByteArray(16, '\0')) + chunk("data", QByteArray(32768, '\0')));
    QCOMPARE(::write(fifoWriter_, sound.constData(), sound.size()), sound.size());

    previousFolder_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TestSound::cleanupTestCase()
{
    if (fifoWriter_ >= 0)
        ::close(fifoWriter_);
    QDir::setCurrent(previousFolder_);
}

void TestSound::init()
{
    played_.clear();
    ends_.clear();
    platform::setSoundBackend(std::make_unique<testsupport::RecordingSound>(&played_));
    platform::setEndHandler([this](int status, const QString& message) { ends_.append({status, message}); });
}

void TestSound::cleanup()
{
    platform::setSoundBackend(nullptr);
    platform::setEndHandler({});
}

void TestSound::playableNamesReachThePlayer_data()
{
    QTest::addColumn<QByteArray>("name");  // Windows-1252
    QTest::addColumn<QString>("file");

    QTest::newRow("bare name") << QByteArray("son1.wav") << QStringLiteral("son1.wav");
    QTest::newRow("other case") << QByteArray("SON1.WAV") << QStringLiteral("son1.wav");
    QTest::newRow("accent in Windows-1252") << QByteArray("c\xe1mara.wav") << QStringLiteral("cámara.wav");
    QTest::newRow("chunk before the format") << QByteArray("con_lista.wav") << QStringLiteral("con_lista.wav");
    QTest::newRow("odd-sized chunk before the format") << QByteArray("lista_impar.wav") << QStringLiteral("lista_impar.wav");
}

void TestSound::playableNamesReachThePlayer()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, file);

    QCOMPARE(sndPlaySoundA(name.constData(), SND_ASYNC), 1);
    QCOMPARE(played_, QStringList{dir_.filePath(file)});
    QVERIFY(ends_.isEmpty());
}

void TestSound::unplayableChangesNothing_data()
{
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("missing") << QByteArray("son9.wav");
    QTest::newRow("empty name") << QByteArray("");
    QTest::newRow("a folder") << QByteArray("carpeta.wav");
    QTest::newRow("a FIFO") << QByteArray("tuberia.wav");
    QTest::newRow("a link to /dev/zero") << QByteArray("cero.wav");
    QTest::newRow("a dangling link") << QByteArray("roto.wav");
    QTest::newRow("empty file") << QByteArray("vacio.wav");
    QTest::newRow("text") << QByteArray("texto.wav");
    QTest::newRow("cut short") << QByteArray("corto.wav");
    QTest::newRow("RIFF of another kind") << QByteArray("avi.wav");
    QTest::newRow("no format chunk") << QByteArray("sin_formato.wav");
}

void TestSound::unplayableChangesNothing()
{
    QFETCH(QByteArray, name);

    std::int32_t result;
    {
        testsupport::Watchdog watchdog(QTest::currentDataTag());
        result = sndPlaySoundA(name.constData(), SND_ASYNC);
    }
    QCOMPARE(result, 0);
    QVERIFY(played_.isEmpty());
    QVERIFY(ends_.isEmpty());
}

// The name swaps between a sound and a FIFO as fast as it can, so that some
// calls find the sound when they look and the FIFO when they open: none of
// them may wait for a writer that never comes.
void TestSound::fileTurningIntoAFifoNeverBlocks()
{
    // A FIFO of its own, with no writer: opening it waits for one.
    const QString fifo = dir_.filePath(QStringLiteral("sin_escritor.wav"));
    QVERIFY(testsupport::makeSpecialFile(fifo, QStringLiteral("fifo")));
    const QByteArray target = QFile::encodeName(dir_.filePath(QStringLiteral("cambiante.wav")));
    const QByteArray spare = target + ".nuevo";
    const QByteArray sources[] = {QFile::encodeName(dir_.filePath(QStringLiteral("son1.wav"))),
                                  QFile::encodeName(fifo)};
    QVERIFY(::link(sources[0].constData(), target.constData()) == 0);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        for (int i = 0; !stop; ++i) {
            // A new name for one of the two, then renamed over the old one:
            // the name always exists, as one or the other. (A rename onto
            // the same file leaves the new name: hence the unlink.)
            ::unlink(spare.constData());
            if (::link(sources[i % 2].constData(), spare.constData()) == 0)
                std::rename(spare.constData(), target.constData());
        }
    });
    int played = 0, refused = 0;
    {
        testsupport::Watchdog watchdog("a sound that turns into a FIFO");
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2000)
            (sndPlaySoundA("cambiante.wav", SND_ASYNC) ? played : refused)++;
    }
    stop = true;
    swapper.join();
    QFile::remove(QFile::decodeName(target));
    QFile::remove(QFile::decodeName(spare));
    QFile::remove(fifo);
    QVERIFY2(played > 0 && refused > 0, qPrintable(QStringLiteral("%1 played, %2 refused").arg(played).arg(refused)));
    for (const QString& path : std::as_const(played_))
        QCOMPARE(path, dir_.filePath(QStringLiteral("cambiante.wav")));
    QVERIFY(ends_.isEmpty());
}

void TestSound::returnsBeforeTheSoundEnds()
{
    platform::setSoundBackend(platform::createMpvSoundBackend(true));
    // The first call starts the player; every call returns while its sound
    // (3 s) still plays, quick clicks included.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 10; ++i)
        QCOMPARE(sndPlaySoundA("largo.wav", SND_ASYNC), 1);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(sndPlaySoundA("son9.wav", SND_ASYNC), 0);
    QCOMPARE(sndPlaySoundA("son1.wav", SND_ASYNC), 1);
    QVERIFY(ends_.isEmpty());
}

// Every click is heard in full, also one after a sound that has ended (the
// player pauses at each end): what mpv's pcm output wrote, which runs ahead
// of real time, holds all three sounds one after the other.
void TestSound::everyClickIsHeard()
{
    const QString pcm = dir_.filePath(QStringLiteral("salida.wav"));
    platform::setSoundBackend(platform::createMpvSoundBackend(
        true, {{"ao", "pcm"}, {"ao-pcm-file", pcm.toUtf8()}, {"audio-format", "s16"}}));
    // Waits until mpv has written the whole sound: the file stops growing
    // for a good while. A fixed wait is not enough on a loaded machine, and
    // neither is one still look: a busy machine can hold mpv back that long.
    auto settle = [&pcm] {
        QElapsedTimer clock;
        clock.start();
        qint64 last = -1;
        int still = 0;
        while (clock.elapsed() < 15000 && still < 5) {
            QTest::qWait(200);
            const qint64 size = QFileInfo(pcm).size();
            still = size > 0 && size == last ? still + 1 : 0;
            last = size;
        }
    };
    for (const char* name : {"largo.wav", "son1.wav", "son1.wav"}) {
        QCOMPARE(sndPlaySoundA(name, SND_ASYNC), 1);
        settle();
    }
    platform::setSoundBackend(nullptr);  // closes the output file

    testsupport::PcmAudio audio;
    QVERIFY(testsupport::readWaveFile(pcm, &audio));
    QVERIFY2(qAbs(audio.seconds() - 3.4) < 0.1, qPrintable(QString::number(audio.seconds())));
    QVERIFY(audio.rms() > 0.3);  // the tones at half the full level, not silence
}

void TestSound::playerThatCannotStartIsAStandardError()
{
    platform::setSoundBackend(nullptr);
    {
        testsupport::NumericLocaleNotC refused;
        if (!refused.ok())
            QSKIP("no locale other than C to refuse libmpv with");
        QVERIFY_THROWS_EXCEPTION(platform::ProgramEnded, sndPlaySoundA("son1.wav", SND_ASYNC));
    }
    QCOMPARE(ends_.size(), 1);
    QCOMPARE(ends_.first().first, 1);
    QCOMPARE(ends_.first().second, QStringLiteral("No se puede iniciar el reproductor de sonido (libmpv): la "
                                                  "configuración regional de los números es «C.utf8» y libmpv "
                                                  "solo admite «C»."));

    // The next call binds it.
    QCOMPARE(sndPlaySoundA("son1.wav", SND_ASYNC), 1);
    QCOMPARE(ends_.size(), 1);
}

// The player itself, given a file that names another file or an address:
// no connection, no open, no port.
void TestSound::referencesAreNotFollowed_data() { testsupport::addReferenceRows(); }

void TestSound::referencesAreNotFollowed()
{
    QFETCH(QByteArray, content);

    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString clip = dir_.filePath(QStringLiteral("tono.mpg"));
    if (!QFileInfo::exists(clip)) {
        QString error;
        QVERIFY2(testsupport::makeVideoClip(clip, {.seconds = 1.0, .picture = false}, &error), qPrintable(error));
    }
    testsupport::ReferenceTraps traps(dir_.path(), outside.path(), clip);
    QVERIFY2(traps.error().isEmpty(), qPrintable(traps.error()));
    const QString path = dir_.filePath(QStringLiteral("referencia.wav"));
    QVERIFY(traps.write(path, content));

    auto player = platform::createMpvSoundBackend(true);
    QVERIFY(player);
    QVERIFY(player->play(path));
    traps.watch(1500);  // a reference followed is followed by then
    QCOMPARE(traps.connections(), 0);
    QCOMPARE(traps.opens(), 0);
    QVERIFY(!traps.udpPortUsed());
}

QUIROVAL_TEST_MAIN(TestSound)
#include "test_sound.moc"
