// Windows-1252 text: every byte, and the way back.
#include "platform/text.h"
#include "tests/support/testmain.h"

class TestText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyByteDecodesToOneCharacter();
    void decodesTheCodePagesOwnCharacters_data();
    void decodesTheCodePagesOwnCharacters();
    void encodesBackWhatItDecoded();
};

void TestText::everyByteDecodesToOneCharacter()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = platform::fromWindows1252(all);
    QCOMPARE(text.size(), 256);
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80 || b >= 0xA0)
            QCOMPARE(text[b].unicode(), char16_t(b));  // ASCII and Latin-1 as they are
        else
            QVERIFY2(text[b].unicode() >= 0x80, qPrintable(QString::number(b, 16)));
    }
}

void TestText::decodesTheCodePagesOwnCharacters_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("expected");
    QTest::newRow("euro") << 0x80 << QStringLiteral("€");
    QTest::newRow("low quote") << 0x82 << QStringLiteral("‚");
    QTest::newRow("low double quote") << 0x84 << QStringLiteral("„");
    QTest::newRow("ellipsis") << 0x85 << QStringLiteral("…");
    QTest::newRow("left single quote") << 0x91 << QStringLiteral("‘");
    QTest::newRow("right single quote") << 0x92 << QStringLiteral("’");
    QTest::newRow("left double quote") << 0x93 << QStringLiteral("“");
    QTest::newRow("right double quote") << 0x94 << QStringLiteral("”");
    QTest::newRow("en dash") << 0x96 << QStringLiteral("–");
    QTest::newRow("em dash") << 0x97 << QStringLiteral("—");
    QTest::newRow("undefined 0x81") << 0x81 << QString(QChar(0x81));
    QTest::newRow("undefined 0x9D") << 0x9D << QString(QChar(0x9D));
    QTest::newRow("n tilde") << 0xF1 << QStringLiteral("ñ");
    QTest::newRow("inverted question") << 0xBF << QStringLiteral("¿");
    QTest::newRow("u diaeresis") << 0xFC << QStringLiteral("ü");
}

void TestText::decodesTheCodePagesOwnCharacters()
{
    QFETCH(int, byte);
    QFETCH(QString, expected);
    const char c = static_cast<char>(byte);
    QCOMPARE(platform::fromWindows1252(QByteArrayView(&c, 1)), expected);
}

void TestText::encodesBackWhatItDecoded()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    QCOMPARE(platform::toWindows1252(platform::fromWindows1252(all)), all);
    QCOMPARE(platform::toWindows1252(QStringLiteral("日")), QByteArray("?"));
}

QUIROVAL_TEST_MAIN(TestText)
#include "test_text.moc"
