// The content files: their items, and the three tables read from a folder.
#include "course/contenttables.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using course::ContentTables;

namespace {

// A phrase file of `records` records "Frase n",fn, written with `eol`.
QByteArray phraseFile(int records, const QByteArray& eol = "\r\n")
{
    QByteArray out;
    for (int n = 1; n <= records; ++n)
        out += "Frase " + QByteArray::number(n) + ",f" + QByteArray::number(n) + eol;
    return out;
}

QByteArray vocabFile(int items, const QByteArray& eol = "\r\n")
{
    QByteArray out;
    for (int n = 1; n <= items; ++n)
        out += "v" + QByteArray::number(n) + (n % 7 == 0 ? eol : QByteArray(","));
    return out;
}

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
    void stopsAtTheItemsWanted();
    void folder_data();
    void folder();
    void failureLeavesTheTablesAsTheyWere();
};

void TestContent::items_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("comma and CR LF") << QByteArray("a,b\r\nc,d\r\n") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("lone LF") << QByteArray("a,b\nc,d\n") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("lone CR") << QByteArray("a,b\rc,d") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("quoted comma is one item")
        << QByteArray("\"Hola, Ana\",hola\r\n") << QStringList{"Hola, Ana", "hola"};
    QTest::newRow("unquoted comma splits and shifts")
        << QByteArray("Hola, Ana,hola\r\n") << QStringList{"Hola", "Ana", "hola"};
    QTest::newRow("quoted item across a line end")
        << QByteArray("\"uno\r\ndos\",x") << QStringList{"uno\r\ndos", "x"};
    QTest::newRow("digits stay text") << QByteArray("007,12") << QStringList{"007", "12"};
    QTest::newRow("spaces around items") << QByteArray("  a  ,\tb \r\n") << QStringList{"a", "b"};
    QTest::newRow("spaces inside quotes kept") << QByteArray("\" a \",b") << QStringList{" a ", "b"};
    QTest::newRow("text after closing quote ignored")
        << QByteArray("\"a\"zz,b") << QStringList{"a", "b"};
    QTest::newRow("blank lines add nothing") << QByteArray("a\r\n\r\n\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("line end after comma adds nothing") << QByteArray("a,\r\nb") << QStringList{"a", "b"};
    QTest::newRow("two commas make an empty item") << QByteArray("a,,b") << QStringList{"a", "", "b"};
    QTest::newRow("empty quoted item") << QByteArray("\"\",b") << QStringList{"", "b"};
    QTest::newRow("byte-order mark skipped") << QByteArray("\xEF\xBB\xBF" "a,b") << QStringList{"a", "b"};
    QTest::newRow("end-of-file mark ends it") << QByteArray("a,b\r\n\x1A" "c,d") << QStringList{"a", "b"};
    QTest::newRow("end-of-file mark ends a quoted item") << QByteArray("a,\"b\x1A" "c\",d") << QStringList{"a", "b"};
    QTest::newRow("unterminated quote runs to the end") << QByteArray("a,\"b,c") << QStringList{"a", "b,c"};
    QTest::newRow("Windows-1252 letters")
        << QByteArray("\xBF" "C\xF3mo est\xE1s?,como\r\nni\xF1o,\x93" "a\x94")
        << QStringList{QStringLiteral("¿Cómo estás?"), "como", QStringLiteral("niño"), QStringLiteral("“a”")};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestContent::items()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(course::readItems(bytes, 1000), expected);
}

void TestContent::stopsAtTheItemsWanted()
{
    // What lies beyond the last item needed is never looked at.
    QCOMPARE(course::readItems("a,b,c,\"never closed", 3), (QStringList{"a", "b", "c"}));
}

void TestContent::folder_data()
{
    QTest::addColumn<QByteArray>("frases");   // null: no such file
    QTest::addColumn<QByteArray>("vocab");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("messageHas");  // for a failure
    QTest::newRow("exact counts") << phraseFile(180) << vocabFile(504) << true << "";
    QTest::newRow("181 records and extra lines") << phraseFile(181) + "basura,\"x\r\n" << vocabFile(510) << true << "";
    QTest::newRow("LF line ends") << phraseFile(180, "\n") << vocabFile(504, "\n") << true << "";
    QTest::newRow("179 records") << phraseFile(179) << vocabFile(504) << false << "tiene 358 elementos y se necesitan 360";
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
    if (!frases.isNull())
        QVERIFY(writeFile(dir.filePath(QStringLiteral("frases.txt")), frases));
    if (!vocab.isNull())
        QVERIFY(writeFile(dir.filePath(QStringLiteral("vocab.txt")), vocab));

    ContentTables tables;
    const auto error = course::readContentTables(dir.path(), tables);
    QCOMPARE(!error, ok);
    if (!ok) {
        QVERIFY2(error->message.contains(messageHas), qPrintable(error->message));
        return;
    }
    QVERIFY(tables.TextoFrases[0].isEmpty());
    QVERIFY(tables.VideoVocab[0].isEmpty());
    QCOMPARE(tables.VideoVocab[504], QStringLiteral("v504"));
    if (frases.startsWith("Hola, Ana")) {
        // Every later item shifted by one: "Ana" became the first video name.
        QCOMPARE(tables.TextoFrases[1], QStringLiteral("Hola"));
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
    const auto missingFolder = course::readContentTables(dir.path() + QStringLiteral("/nada"), tables);
    QVERIFY(missingFolder);
    QVERIFY(missingFolder->message.contains(QStringLiteral("/nada/frases.txt")));
    // frases.txt reads whole, vocab.txt is missing: nothing of the first is kept.
    QVERIFY(course::readContentTables(dir.path(), tables));
    QVERIFY(tables.TextoFrases[1].isEmpty());
}

QUIROVAL_TEST_MAIN(TestContent)
#include "test_content.moc"
