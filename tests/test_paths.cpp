// Windows-style paths turned into host paths.
#include "platform/paths.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// programFolder is checked on plain strings, with no files behind them. hostPath looks at the
// disk, so its cases need the small tree that initTestCase builds.
class TestPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void programFolder_data();
    void programFolder();
    void hostPath_data();
    void hostPath();
    void relativeNamesResolveFromTheCurrentFolder();

private:
    void touch(const QString& relative);
    // Removes the folder and its files when the test object is destroyed.
    QTemporaryDir dir_;
};

// Creates an empty file together with its parent folders. A failing QVERIFY returns from this
// helper alone, so initTestCase goes on to its next line, but the failure is still recorded.
void TestPaths::touch(const QString& relative)
{
    const QString path = dir_.path() + u'/' + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void TestPaths::initTestCase()
{
    QVERIFY(dir_.isValid());
    touch(QStringLiteral("frases/hola.mpg"));
    touch(QStringLiteral("VOCABULARIO/MANZANA.MPG"));
    touch(QStringLiteral("Dibujos/Dibu1-1.GIF"));
    touch(QStringLiteral("frases/niño.mpg"));           // UTF-8 on disk
    touch(QStringLiteral("frases/exacto.mpg"));
    // Needs a file system that tells upper and lower case apart; elsewhere this name and the one
    // above are the same file.
    touch(QStringLiteral("frases/EXACTO.mpg"));           // both cases exist
}

void TestPaths::programFolder_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/home/ana/curso" << "/home/ana/curso";
    QTest::newRow("trailing separator") << "/home/ana/curso/" << "/home/ana/curso";
    // The course joins names that begin with a separator, so an empty result here still gives one
    // leading separator: "" plus "\\frases" is a path from the root, not a doubled one.
    QTest::newRow("root") << "/" << "";
    QTest::newRow("a trailing backslash is part of the name") << "/media/curso\\" << "/media/curso\\";
    QTest::newRow("only one separator goes") << "/curso//" << "/curso/";
}

void TestPaths::programFolder()
{
    QFETCH(QString, dir);
    QFETCH(QString, expected);
    QCOMPARE(platform::programFolder(dir), expected);
}

void TestPaths::hostPath_data()
{
    QTest::addColumn<QString>("relative");  // joined on the folder as the course joins it
    QTest::addColumn<QString>("expected");  // relative to the folder, "" for as written
    QTest::newRow("exact") << "\\frases\\hola.mpg" << "frases/hola.mpg";
    QTest::newRow("upper-case folder and name on disk") << "\\vocabulario\\manzana.mpg" << "VOCABULARIO/MANZANA.MPG";
    QTest::newRow("mixed case on disk") << "\\dibujos\\dibu1-1.gif" << "Dibujos/Dibu1-1.GIF";
    // The path spells ñ as n followed by a combining tilde, the file on disk as a single
    // character; the two must be found equal.
    QTest::newRow("accented name, decomposed in the path") << QString::fromUtf8("\\frases\\nin\xCC\x83o.mpg")
                                                           << QString::fromUtf8("frases/niño.mpg");
    QTest::newRow("accent in another case") << "\\FRASES\\NIÑO.mpg" << "frases/niño.mpg";
    QTest::newRow("exact name wins over a case match") << "\\frases\\EXACTO.mpg" << "frases/EXACTO.mpg";
    QTest::newRow("missing file stays as asked") << "\\frases\\nada.mpg" << "";
    QTest::newRow("empty name") << "\\frases\\.mpg" << "";
}

// An empty `expected` stands for a name with no match on disk, which must come back with its
// backslashes turned and nothing else altered, letter case included.
void TestPaths::hostPath()
{
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    const QString asked = platform::programFolder(dir_.path()) + relative;
    const QString got = platform::hostPath(asked);
    if (expected.isEmpty()) {
        // replace() changes the string it is called on, so it works on a copy of `asked`.
        QCOMPARE(got, QString(asked).replace(u'\\', u'/'));
        QVERIFY(!QFileInfo::exists(got));
    } else {
        QCOMPARE(got, dir_.path() + u'/' + expected);
        QVERIFY(QFileInfo::exists(got));
    }
}

// "HOLA.MPG" is looked up in the current folder and matched without regard to case. A leading
// backslash makes the name absolute, so "\\frases.txt" gives "/frases.txt" and not a path under
// the current folder.
void TestPaths::relativeNamesResolveFromTheCurrentFolder()
{
    // The current folder belongs to the whole process, so it is noted here and put back at the
    // end.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir_.path() + QStringLiteral("/frases"));
    QCOMPARE(platform::hostPath(QStringLiteral("HOLA.MPG")), dir_.path() + QStringLiteral("/frases/hola.mpg"));
    QCOMPARE(platform::hostPath(QStringLiteral("\\frases.txt")), QStringLiteral("/frases.txt"));
    QDir::setCurrent(before);
}

QUIROVAL_TEST_MAIN(TestPaths)
#include "test_paths.moc"
