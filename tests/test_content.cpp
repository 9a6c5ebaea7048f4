// The content files: their items, and the three tables read from a folder.
#include "course/contenttables.h"
#include "tests/support/contentfiles.h"
#include "tests/support/specialfiles.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using course::ContentTables;
using testsupport::phraseFile;
using testsupport::vocabFile;

// Feeds course::readItems() and course::readContentTables() with good, short, missing, special and
// oversized input, and compares the items, the tables and the Spanish error messages. The item
// cases come from a JSON file; the folder tests write frases.txt and vocab.txt into a temporary
// folder of their own, so no row sees the files of another. A failed read has to give an error and
// leave the tables untouched. The reads that could hang or run on run under a Watchdog that lives
// just as long as the call.
constexpr qsizetype kLimit = 4 << 20;  // what is read of a content file

namespace {

// False when the file cannot be opened or takes fewer bytes than given. The file is closed on
// return, so the bytes are written out before a reader opens it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class TestContent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void items_data();
    void items();
    void folder_data();
    void folder();
    void failureLeavesTheTablesAsTheyWere();
    void specialFile_data();
    void specialFile();
    void hugeFile_data();
    void hugeFile();
};

void TestContent::items_data()
{
    // The cases the course checker's reader reads too.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QStringList>("expected");
    // QFINDTESTDATA gives an empty path when the file is not found, and the open below then fails
    // the test.
    QFile file(QFINDTESTDATA("data/reader_cases.json"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonArray cases = document.object().value(u"cases").toArray();
    // A missing or misspelt "cases" key gives an empty array, not a parse error, so it has to be
    // caught here.
    QVERIFY(!cases.isEmpty());
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        const QString bytes = c.value(u"bytes").toString();
        // Each character of the JSON string stands for one byte, which lets a case hold bytes that
        // are not valid UTF-8. toLatin1() turns U+00C3 U+00B3 back into C3 B3; a character above
        // 0xFF has no such byte.
        for (const QChar ch : bytes)
            QVERIFY2(ch.unicode() <= 0xFF, "a byte above 0xFF");
        QStringList items;
        for (const QJsonValue& item : c.value(u"items").toArray())
            items << item.toString();
        // A case without "wanted" asks for 1000 items.
        QTest::newRow(qPrintable(c.value(u"case").toString()))
            << bytes.toLatin1() << c.value(u"wanted").toInt(1000) << items;
    }
}

void TestContent::items()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, wanted);
    QFETCH(QStringList, expected);
    QCOMPARE(course::readItems(bytes, wanted), expected);
}

void TestContent::folder_data()
{
    QTest::addColumn<QByteArray>("frases");   // null: no such file
    QTest::addColumn<QByteArray>("vocab");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("messageHas");  // for a failure
    QTest::newRow("exact counts") << phraseFile(180) << vocabFile(504) << true << "";
    // 181 records make 362 items, two more than the 360 needed. What follows those is ignored,
    // even a quote that is never closed.
    QTest::newRow("181 records and extra lines") << phraseFile(181) + "basura,\"x\r\n" << vocabFile(510) << true << "";
    QTest::newRow("LF line ends") << phraseFile(180, "\n") << vocabFile(504, "\n") << true << "";
    // A record is two items, a phrase and a video name, so 179 records give 358.
    QTest::newRow("179 records") << phraseFile(179) << vocabFile(504) << false << "tiene 358 elementos y se necesitan 360";
    // The first line holds three items instead of two. With the 358 that follow there are 361,
    // enough for the read to succeed, though the phrases and names are no longer paired as
    // written.
    QTest::newRow("unquoted comma shifts every later item")
        << QByteArray("Hola, Ana,hola\r\n") + phraseFile(179) << vocabFile(504) << true << "";
    QTest::newRow("503 names") << phraseFile(180) << vocabFile(503) << false << "tiene 503 elementos y se necesitan 504";
    QTest::newRow("no frases.txt") << QByteArray() << vocabFile(504) << false << "No se encuentra el archivo";
    QTest::newRow("no vocab.txt") << phraseFile(180) << QByteArray() << false << "vocab.txt";
}

void TestContent::folder()
{
    QFETCH(QByteArray, frases);
    QFETCH(QByteArray, vocab);
    QFETCH(bool, ok);
    QFETCH(QString, messageHas);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Null and empty differ here: an empty but non-null array would still create a file.
    if (!frases.isNull())
        QVERIFY(writeFile(dir.filePath(QStringLiteral("frases.txt")), frases));
    if (!vocab.isNull())
        QVERIFY(writeFile(dir.filePath(QStringLiteral("vocab.txt")), vocab));

    ContentTables tables;
    const auto error = course::readContentTables(dir.path(), tables);
    QCOMPARE(!error, ok);
    if (!ok) {
        // Only a part is compared, because the full message may hold the path of the temporary
        // folder.
        QVERIFY2(error->message.contains(messageHas), qPrintable(error->message));
        return;
    }
    // The tables count from 1; entry 0 stays empty, and the last name is at 504.
    QVERIFY(tables.TextoFrases[0].isEmpty());
    QVERIFY(tables.VideoVocab[0].isEmpty());
    QCOMPARE(tables.VideoVocab[504], QStringLiteral("v504"));
    if (frases.startsWith("Hola, Ana")) {
        // Every later item shifted by one: "Ana" became the first video name.
        QCOMPARE(tables.TextoFrases[1], QStringLiteral("Hola"));
        // Odd items go to TextoFrases and even ones to VideoFrases, so item 2 is the first video
        // name. The space before "Ana" is dropped.
        QCOMPARE(tables.VideoFrases[1], QStringLiteral("Ana"));
        QCOMPARE(tables.TextoFrases[2], QStringLiteral("hola"));
        QCOMPARE(tables.VideoFrases[2], QStringLiteral("Frase 1"));
        return;
    }
    QCOMPARE(tables.TextoFrases[1], QStringLiteral("Frase 1"));
    QCOMPARE(tables.VideoFrases[180], QStringLiteral("f180"));
    QCOMPARE(tables.TextoFrases[180], QStringLiteral("Frase 180"));
}

void TestContent::failureLeavesTheTablesAsTheyWere()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("frases.txt")), phraseFile(180)));
    ContentTables tables;
    // With the whole folder missing, the error names frases.txt, the first file read.
    const auto missingFolder = course::readContentTables(dir.path() + QStringLiteral("/nada"), tables);
    QVERIFY(missingFolder);
    QVERIFY(missingFolder->message.contains(QStringLiteral("/nada/frases.txt")));
    // frases.txt reads whole, vocab.txt is missing: nothing of the first is kept.
    QVERIFY(course::readContentTables(dir.path(), tables));
    QVERIFY(tables.TextoFrases[1].isEmpty());
}

void TestContent::specialFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");  // after the folder
    // Each file is replaced in turn while the other stays good, so the error has to come from the
    // replaced one.
    for (const char* file : {"frases.txt", "vocab.txt"}) {
        QTest::addRow("%s a FIFO", file) << file << "fifo"
                                         << QStringLiteral("/%1 (es una tubería, no un archivo).").arg(file);
        QTest::addRow("%s a link to /dev/zero", file)
            << file << "device" << QStringLiteral("/%1 (es un dispositivo, no un archivo).").arg(file);
        QTest::addRow("%s a folder", file) << file << "folder" << QStringLiteral("/%1 (es una carpeta).").arg(file);
        QTest::addRow("%s a dangling link", file)
            << file << "dangling link" << QStringLiteral("/%1 (es un enlace a un archivo que no existe).").arg(file);
    }
}

// Each ends at once, with the message for a file that cannot be read.
void TestContent::specialFile()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("frases.txt")), phraseFile(180)));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("vocab.txt")), vocabFile(504)));
    QVERIFY(testsupport::makeSpecialFile(dir.filePath(file), kind));

    ContentTables tables;
    // Declared outside the block so that the result outlives the watchdog, which covers the read
    // and not the checks.
    std::optional<course::ReadError> error;
    {
        // Opening a FIFO can wait forever for a writer, and /dev/zero never ends; the watchdog is
        // there for a read that does not return.
        testsupport::Watchdog watchdog(QTest::currentDataTag());
        error = course::readContentTables(dir.path(), tables);
    }
    QVERIFY(error);
    QCOMPARE(error->message, QStringLiteral("No se puede leer el archivo ") + dir.path() + message);
    // When vocab.txt is the special file, frases.txt is good, and still none of its phrases may be
    // kept.
    QVERIFY(tables.TextoFrases[1].isEmpty());
}

void TestContent::hugeFile_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("size");      // the head, then zero bytes up to this size
    QTest::addColumn<QString>("first");    // the first phrase, when the tables read
    QTest::addColumn<QString>("message");  // after the folder, when they do not
    // The shift is done in qint64 because 2 << 30 does not fit in a 32-bit int.
    QTest::newRow("180 records, then 2 GB of zero bytes")
        << phraseFile(180) << (qint64(2) << 30) << QStringLiteral("Frase 1") << QString();
    // The opening quote is never closed, so the zero bytes belong to one unfinished item and the
    // first 4 MB cannot hold 360.
    QTest::newRow("a first phrase of 5 MB") << QByteArray("\"") << (qint64(5) << 20) << QString()
                                            << QStringLiteral("/frases.txt es demasiado grande: sus primeros 4 MB "
                                                              "no tienen los 360 elementos que se necesitan.");
    // 179 records and "Frase 180" make 359 items. The 360th begins before the limit and ends after
    // it, and a name cut off there must not count as read.
    QTest::newRow("a last video name of 4 MB") << phraseFile(179) + "Frase 180,f" + QByteArray(kLimit, '0') + "\r\n"
                                               << qint64(0) << QString()
        << QStringLiteral("/frases.txt es demasiado grande: sus primeros 4 MB "
                          "no tienen los 360 elementos que se necesitan.");
    // The limit falls inside a two-byte letter: the text is UTF-8 all the same.
    QByteArray utf8 = "\xEF\xBB\xBF" "C\xC3\xB3mo,como\r\n" + phraseFile(180);
    // Leaves an odd number of bytes up to the limit, so that the two-byte letters added next
    // straddle it. At a size of 1000 the distance is even, one x makes it 1001, and 4194304 - 1001
    // is odd.
    utf8 += QByteArray((kLimit - utf8.size()) % 2 ? 2 : 1, 'x');
    // Stops one byte past the limit, with the last letter's first byte inside and its second
    // outside.
    while (utf8.size() <= kLimit)
        utf8 += "\xC3\xB1";
    // Were the cut letter to make the text pass for Latin-1, the first phrase would not come out
    // as "Cómo".
    QTest::newRow("UTF-8 past the limit") << utf8 << qint64(0) << QStringLiteral("Cómo") << QString();
}

// Only the start of a table is read, whatever its size.
void TestContent::hugeFile()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, size);
    QFETCH(QString, first);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("frases.txt")), head));
    QFile frases(dir.filePath(QStringLiteral("frases.txt")));
    // Zero means the head is the whole file; resizing to 0 would empty it.
    if (size)
        QVERIFY(frases.resize(size));  // sparse: takes no room on the disk
    QVERIFY(writeFile(dir.filePath(QStringLiteral("vocab.txt")), vocabFile(504)));

    ContentTables tables;
    std::optional<course::ReadError> error;
    {
        testsupport::Watchdog watchdog(QTest::currentDataTag(), std::chrono::seconds(20), 256ll << 20);
        error = course::readContentTables(dir.path(), tables);
    }
    // An empty message marks the rows whose tables have to read.
    if (message.isEmpty()) {
        QVERIFY2(!error, qPrintable(error->message));
        QCOMPARE(tables.TextoFrases[1], first);
        return;
    }
    QVERIFY(error);
    // A file that is too big has its own wording, apart from the "No se puede leer" of the special
    // files.
    QCOMPARE(error->message, QStringLiteral("El archivo ") + dir.path() + message);
}

QUIROVAL_TEST_MAIN(TestContent)
#include "test_content.moc"
