// Windows-1252 text: every byte, and the way back.
#include "platform/text.h"
#include "tests/support/testmain.h"

// Checks the Windows-1252 decoder and encoder over all 256 byte values, over a table for 0x80 to
// 0x9F, where the code page departs from Latin-1, and over characters it lacks. A slot ending in
// _data fills a table, and QtTest then runs the slot of the same name once for each row. The round
// trip works only if decoding is one-to-one, so the table expects bytes without a character of
// their own to keep their number.
class TestText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyByteDecodesToOneCharacter();
    void decodesTheCodePagesOwnCharacters_data();
    void decodesTheCodePagesOwnCharacters();
    void encodesBackWhatItDecoded();
    void encodesOutsideTheCodePageAsQuestionMarks_data();
    void encodesOutsideTheCodePageAsQuestionMarks();
};

void TestText::everyByteDecodesToOneCharacter()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = platform::fromWindows1252(all);
    // QCOMPARE leaves the function when it fails, so the loop below indexes text only when all 256
    // positions exist.
    QCOMPARE(text.size(), 256);
    for (int b = 0; b < 256; ++b) {
        // For 0x80 to 0x9F only a lower bound is checked here: 0x80 becomes U+20AC, which passes.
        // The exact characters are in the table of the next test.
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
    // Every byte from 0x80 to 0x9F, as the Windows-1252 chart has it.
    QTest::newRow("euro") << 0x80 << QStringLiteral("€");
    // Decoding 0x81, 0x8D, 0x8F, 0x90 and 0x9D to one shared replacement character would lose
    // which byte it was, and encodesBackWhatItDecoded would fail.
    QTest::newRow("undefined 0x81") << 0x81 << QString(QChar(0x81));
    QTest::newRow("low quote") << 0x82 << QStringLiteral("‚");
    QTest::newRow("f hook") << 0x83 << QStringLiteral("ƒ");
    QTest::newRow("low double quote") << 0x84 << QStringLiteral("„");
    QTest::newRow("ellipsis") << 0x85 << QStringLiteral("…");
    QTest::newRow("dagger") << 0x86 << QStringLiteral("†");
    QTest::newRow("double dagger") << 0x87 << QStringLiteral("‡");
    QTest::newRow("circumflex") << 0x88 << QStringLiteral("ˆ");
    QTest::newRow("per mille") << 0x89 << QStringLiteral("‰");
    QTest::newRow("S caron") << 0x8A << QStringLiteral("Š");
    QTest::newRow("left angle quote") << 0x8B << QStringLiteral("‹");
    QTest::newRow("OE") << 0x8C << QStringLiteral("Œ");
    QTest::newRow("undefined 0x8D") << 0x8D << QString(QChar(0x8D));
    QTest::newRow("Z caron") << 0x8E << QStringLiteral("Ž");
    QTest::newRow("undefined 0x8F") << 0x8F << QString(QChar(0x8F));
    QTest::newRow("undefined 0x90") << 0x90 << QString(QChar(0x90));
    QTest::newRow("left single quote") << 0x91 << QStringLiteral("‘");
    QTest::newRow("right single quote") << 0x92 << QStringLiteral("’");
    QTest::newRow("left double quote") << 0x93 << QStringLiteral("“");
    QTest::newRow("right double quote") << 0x94 << QStringLiteral("”");
    QTest::newRow("bullet") << 0x95 << QStringLiteral("•");
    QTest::newRow("en dash") << 0x96 << QStringLiteral("–");
    QTest::newRow("em dash") << 0x97 << QStringLiteral("—");
    QTest::newRow("small tilde") << 0x98 << QStringLiteral("˜");
    QTest::newRow("trade mark") << 0x99 << QStringLiteral("™");
    QTest::newRow("s caron") << 0x9A << QStringLiteral("š");
    QTest::newRow("right angle quote") << 0x9B << QStringLiteral("›");
    QTest::newRow("oe") << 0x9C << QStringLiteral("œ");
    QTest::newRow("undefined 0x9D") << 0x9D << QString(QChar(0x9D));
    QTest::newRow("z caron") << 0x9E << QStringLiteral("ž");
    QTest::newRow("Y diaeresis") << 0x9F << QStringLiteral("Ÿ");
    // Latin-1 letters of Spanish text.
    QTest::newRow("n tilde") << 0xF1 << QStringLiteral("ñ");
    QTest::newRow("inverted question") << 0xBF << QStringLiteral("¿");
    QTest::newRow("u diaeresis") << 0xFC << QStringLiteral("ü");
}

void TestText::decodesTheCodePagesOwnCharacters()
{
    QFETCH(int, byte);
    QFETCH(QString, expected);
    const char c = static_cast<char>(byte);
    // The view is given its length because c is a single char with no terminator after it.
    QCOMPARE(platform::fromWindows1252(QByteArrayView(&c, 1)), expected);
}

void TestText::encodesBackWhatItDecoded()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // The array starts with byte 0, so a conversion that stopped at a NUL would fail here too.
    QCOMPARE(platform::toWindows1252(platform::fromWindows1252(all)), all);
}

void TestText::encodesOutsideTheCodePageAsQuestionMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("alone") << QStringLiteral("日") << QByteArray("?");
    QTest::newRow("between letters") << QStringLiteral("a日b") << QByteArray("a?b");
    // U+0101 must not be reduced to a plain "a".
    QTest::newRow("Latin but not in the page") << QStringLiteral("ā") << QByteArray("?");
    // Some encoders use 0x1A itself as their substitute. Here it is real input and has to survive,
    // while only its neighbour turns into "?".
    QTest::newRow("beside a control character") << QString(QChar(0x1A)) + QStringLiteral("日")
                                                << QByteArray("\x1A?");
}

void TestText::encodesOutsideTheCodePageAsQuestionMarks()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(platform::toWindows1252(text), expected);
}

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QUIROVAL_TEST_MAIN(TestText)
#include "test_text.moc"
