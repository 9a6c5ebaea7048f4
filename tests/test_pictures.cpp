// The compiled-in pictures of the layouts: each one is there, decodes in the
// format and at the size its control is laid out for, and its ground does
// what the control needs (opaque, one transparent colour, or an exact mask
// colour). Also the icon's header and the two hand cursors.
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QtEndian>

namespace {

// Holds every image built into the resources to a hand-written table of formats, sizes and
// grounds. allPictures() joins single entries, the button table and the lesson numbers into one
// list that serves twice: everyCompiledPictureIsListed() compares it with the resource directory,
// and picture_data() turns it into one row per picture, where the ground chooses the pixel checks
// picture() makes. The other tests look closer at the buttons' shadows, the icon's directory entry
// and the two cursors, whose pixels are compared after conversion to ARGB32.
enum class Ground {
    Opaque,       // no transparent colour at all
    Transparent,  // one transparent colour, the ground all round the picture
    Mask,         // an exact mask colour all round, one transparent colour
};

// The format is the name QImageReader reports, so a .jpg file is listed as "jpeg". The mask is a
// valid colour only when the ground is Mask.
struct Picture {
    QString name;
    QByteArray format;
    QSize size;
    Ground ground;
    QColor mask;
};

// One row stands for two pictures, name.gif and name_pulsado.gif, which differ in size but share
// the mask.
struct Button {
    const char* name;
    QSize normal;
    QSize pressed;
    QColor mask;  // invalid: transparent ground
};

const QColor kLightGrey(224, 224, 224);
// Compared exactly, so it must match the grey in the files to the last unit; it must also differ
// from every mask colour, or the ground would count as shadow.
const QColor kShadowGrey(192, 192, 192);

// An empty last field gives an invalid QColor, which allPictures() reads as a transparent ground.
// A new button needs only a row here to be covered by the listing, picture and shadow tests.
const Button kButtons[] = {
    {"bcomienzo", {133, 41}, {125, 33}, kLightGrey},
    {"bintroduccion", {132, 32}, {125, 25}, {}},
    {"bfrases", {84, 36}, {77, 29}, kLightGrey},
    {"bvocabulario", {145, 41}, {137, 33}, kLightGrey},
    {"bayuda", {82, 37}, {74, 32}, QColor(255, 255, 255)},
    {"bcreditos", {90, 35}, {83, 28}, kLightGrey},
    {"bsalir", {62, 34}, {55, 27}, {}},
};

// Sizes of the lesson numbers 1 to 18, shared by both parts.
const QSize kNumberSizes[18] = {
    {31, 53}, {42, 54}, {42, 55}, {43, 54}, {42, 54}, {42, 55}, {42, 53}, {42, 55}, {42, 55},
    {66, 56}, {60, 55}, {66, 55}, {66, 56}, {66, 55}, {67, 56}, {66, 56}, {66, 55}, {67, 56},
};

// With the present tables this gives 21 single pictures, 14 button faces (7 buttons, two each) and
// 36 lesson numbers: 71 entries, which must equal the files under :/pictures.
QList<Picture> allPictures()
{
    auto transparent = [](const char* name, int w, int h) {
        return Picture{QString::fromLatin1(name), "gif", QSize(w, h), Ground::Transparent, {}};
    };
    QList<Picture> list = {
        {QStringLiteral("fondo.jpg"), "jpeg", {800, 600}, Ground::Opaque, {}},
        {QStringLiteral("fondo_introduccion.gif"), "gif", {457, 557}, Ground::Opaque, {}},
        {QStringLiteral("fondo_ayuda.jpg"), "jpeg", {400, 400}, Ground::Opaque, {}},
        {QStringLiteral("fondo_creditos.jpg"), "jpeg", {396, 462}, Ground::Opaque, {}},
        {QStringLiteral("icono.ico"), "ico", {32, 32}, Ground::Transparent, {}},
        transparent("quiroval.gif", 363, 83),
        transparent("titulo.gif", 213, 66),
        transparent("rotulo.gif", 176, 21),
        transparent("rotulo_pequeno.gif", 130, 16),
        transparent("emblema.gif", 117, 66),
        transparent("emblema_pequeno.gif", 100, 56),
        transparent("pulsanumero.gif", 318, 41),
        transparent("cartel_frases.gif", 251, 47),
        transparent("cartel_vocabulario.gif", 333, 53),
        transparent("flecha_anterior.gif", 65, 53),
        transparent("flecha_siguiente.gif", 66, 51),
        transparent("bloque1.gif", 128, 46),
        transparent("bloque2.gif", 130, 46),
        transparent("bloque3.gif", 128, 46),
        transparent("bloque4.gif", 130, 46),
        transparent("volver.gif", 68, 24),
    };
    for (const Button& b : kButtons) {
        const Ground ground = b.mask.isValid() ? Ground::Mask : Ground::Transparent;
        const QString name = QString::fromLatin1(b.name);
        list.append({name + QStringLiteral(".gif"), "gif", b.normal, ground, b.mask});
        list.append({name + QStringLiteral("_pulsado.gif"), "gif", b.pressed, ground, b.mask});
    }
    // File names count from 1 and the size table from 0: n = 18 gives frases18.gif and
    // vocab18.gif, both with kNumberSizes[17], 67 by 56.
    for (int n = 1; n <= 18; ++n) {
        for (const char* part : {"frases", "vocab"})
            list.append({QStringLiteral("%1%2.gif").arg(QLatin1String(part)).arg(n), "gif", kNumberSizes[n - 1],
                         Ground::Transparent, {}});
    }
    return list;
}

// The pixels of the picture's outermost ring, corners included or not.
QList<QPoint> border(QSize size, bool withCorners)
{
    QList<QPoint> points;
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    for (int x = 0; x <= right; ++x) {
        for (int y : {0, bottom}) {
            if (withCorners || (x != 0 && x != right))
                points.append({x, y});
        }
    }
    // The corner rows are skipped here because the first loop has dealt with them; otherwise
    // corners would be doubled, or slip in when they are not wanted. A 4 by 3 picture gives 8 + 2
    // = 10 points, or 6 without corners.
    for (int y = 1; y < bottom; ++y) {
        points.append({0, y});
        points.append({right, y});
    }
    return points;
}

// Compares all four channels, alpha included. QColor::rgb() gives alpha 255, so a transparent
// pixel never matches a colour passed that way.
bool hasPixelOf(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

// A file that cannot be read gives a null image rather than an error, so callers have to notice
// that themselves, by isNull(), the size or the number of colours.
QImage loadArgb(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// Lets the enum travel through addColumn() and QFETCH(). It has to stand outside the unnamed
// namespace, because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Ground)

class TestPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot first and skips the rest if it fails, so a missing resource library
    // shows as one clear message. A slot ending in _data supplies the rows for the slot of the
    // same name without the ending.
    void initTestCase();
    void everyCompiledPictureIsListed();
    void picture_data();
    void picture();
    void pressedFaceHasNoShadow_data();
    void pressedFaceHasNoShadow();
    void iconHasSixteenColours();
    void handCursor_data();
    void handCursor();
    void exitHandIsTheHandMovedTwoPixels();
};

void TestPictures::initTestCase()
{
    // The pictures sit in the static resource library; Qt 6 links its
    // initializer in as an object, so no Q_INIT_RESOURCE is needed.
    QVERIFY2(QFile::exists(QStringLiteral(":/pictures/fondo.jpg")), "the pictures are not compiled in");
    QVERIFY2(QFile::exists(QStringLiteral(":/cursors/mano.png")), "the cursors are not compiled in");
}

// Works in both directions: a file added without a table entry fails just as an entry without its
// file does, and so does an entry listed twice.
void TestPictures::everyCompiledPictureIsListed()
{
    QStringList expected;
    for (const Picture& p : allPictures())
        expected.append(p.name);
    // Both lists are sorted by the same rule, so neither the order of the tables nor that of the
    // directory matters.
    expected.sort();
    QStringList compiled = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    compiled.sort();
    QCOMPARE(compiled, expected);
    QCOMPARE(QDir(QStringLiteral(":/cursors")).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("mano.png"), QStringLiteral("mano_salir.png")}));
}

void TestPictures::picture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Ground>("ground");
    QTest::addColumn<QColor>("mask");
    for (const Picture& p : allPictures())
        QTest::newRow(qPrintable(p.name)) << p.name << p.format << p.size << p.ground << p.mask;
}

void TestPictures::picture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(Ground, ground);
    QFETCH(QColor, mask);

    const QString path = QStringLiteral(":/pictures/") + name;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // By content, not by the file's suffix.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QImageReader::imageFormat(&file), format);

    const QImage decoded(path);
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded.size(), size);
    // The decoded image is kept beside this copy, because ARGB32 always has an alpha channel and
    // could no longer tell whether the file brought one.
    const QImage image = decoded.convertToFormat(QImage::Format_ARGB32);

    int transparent = 0;
    int opaque = 0;
    int partial = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha 0 counts as transparent, 255 as opaque, and 1 to 254 as partial.
            const int alpha = qAlpha(image.pixel(x, y));
            (alpha == 0 ? transparent : alpha == 255 ? opaque : partial)++;
        }
    }
    // One transparent colour: a pixel is either wholly there or not at all.
    QCOMPARE(partial, 0);

    switch (ground) {
    case Ground::Opaque:
        // This asks the image format, not the pixels: a picture with an alpha channel fails even
        // if each of its pixels is opaque.
        QVERIFY2(!decoded.hasAlphaChannel(), "a background must carry no transparent colour");
        break;
    case Ground::Transparent:
        QVERIFY(decoded.hasAlphaChannel());
        QVERIFY(transparent > 0);
        // The division is in whole numbers. Of the 30129 pixels of quiroval.gif, 28700 transparent
        // ones leave 1429 opaque, which fails against 28700 / 20 = 1435.
        QVERIFY2(opaque > transparent / 20, "the picture is (almost) empty");
        // Nothing is cut at the edges: what lies beneath shows all round.
        for (const QPoint& at : border(size, true))
            QVERIFY2(qAlpha(image.pixel(at)) == 0, qPrintable(QStringLiteral("opaque edge pixel at %1, %2")
                                                                  .arg(at.x()).arg(at.y())));
        break;
    case Ground::Mask:
        // The one transparent colour is there too; the button turns exact
        // mask-colour pixels into its face, so the ground must be exact.
        QVERIFY(decoded.hasAlphaChannel());
        // Corners are left out, so another colour there does not fail the test. Everywhere else on
        // the ring a transparent pixel fails too, since mask.rgb() is opaque.
        for (const QPoint& at : border(size, false)) {
            QVERIFY2(image.pixel(at) == mask.rgb(), qPrintable(QStringLiteral("pixel %1, %2 is not the mask colour")
                                                                   .arg(at.x()).arg(at.y())));
        }
        break;
    }
}

void TestPictures::pressedFaceHasNoShadow_data()
{
    QTest::addColumn<QString>("name");
    for (const Button& b : kButtons)
        QTest::newRow(b.name) << QString::fromLatin1(b.name);
}

void TestPictures::pressedFaceHasNoShadow()
{
    QFETCH(QString, name);
    const QImage normal = loadArgb(QStringLiteral(":/pictures/%1.gif").arg(name));
    const QImage pressed = loadArgb(QStringLiteral(":/pictures/%1_pulsado.gif").arg(name));
    // Needed before the searches: hasPixelOf() finds nothing in a null image, so a pressed face
    // that failed to load would pass as one without shadow.
    QVERIFY(!normal.isNull() && !pressed.isNull());
    // The drop shadow is its own grey, never the mask colour.
    QVERIFY(hasPixelOf(normal, kShadowGrey.rgb()));
    // Means something only because the same grey was just found in the normal face; a wrong
    // kShadowGrey would fail there first.
    QVERIFY(!hasPixelOf(pressed, kShadowGrey.rgb()));
}

// The depth is read from the raw bytes, since the decoded image no longer shows how the file
// stored its colours.
void TestPictures::iconHasSixteenColours()
{
    QFile file(QStringLiteral(":/pictures/icono.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // The icon directory: type 1, then one 16-byte entry per image.
    QVERIFY(data.size() >= 22);
    // The 22 bytes are the 6-byte header and the first 16-byte entry, so the reads below, up to
    // byte 13, stay inside the data. Further entries are not looked at.
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 2), quint16(1));
    QVERIFY(qFromLittleEndian<quint16>(bytes + 4) >= 1);
    QCOMPARE(int(bytes[6]), 32);
    QCOMPARE(int(bytes[7]), 32);
    // The entry starts at byte 6 with width, height and number of colours. Its bits per pixel lie
    // 6 bytes further on, at 12, and must agree: 4 bits give 16 colours.
    QCOMPARE(int(bytes[8]), 16);
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 12), quint16(4));

    const QImage image = loadArgb(file.fileName());
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Transparent pixels are not counted as a colour.
            if (qAlpha(image.pixel(x, y)) == 255)
                colours.insert(image.pixel(x, y));
        }
    }
    QVERIFY(colours.size() > 4);
    QVERIFY(colours.size() <= 16);
}

void TestPictures::handCursor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("hotSpot");
    // The two hot spots differ by 2 in each direction, the same shift
    // exitHandIsTheHandMovedTwoPixels() demands of the pixels: 9 + 2 = 11 and 1 + 2 = 3.
    QTest::newRow("mano") << QStringLiteral("mano.png") << QPoint(9, 1);
    QTest::newRow("mano_salir") << QStringLiteral("mano_salir.png") << QPoint(11, 3);
}

void TestPictures::handCursor()
{
    QFETCH(QString, name);
    QFETCH(QPoint, hotSpot);
    const QString path = QStringLiteral(":/cursors/") + name;
    QCOMPARE(QImageReader::imageFormat(path), QByteArray("png"));
    const QImage decoded(path);
    // QCOMPARE leaves the function on failure, so the loops below can rely on 32 by 32 pixels.
    QCOMPARE(decoded.size(), QSize(32, 32));
    QVERIFY(decoded.hasAlphaChannel());
    const QImage image = decoded.convertToFormat(QImage::Format_ARGB32);

    // A white hand in a black outline on a transparent ground.
    int white = 0;
    int black = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            QCOMPARE(qAlpha(p), 255);
            QVERIFY2(p == qRgb(255, 255, 255) || p == qRgb(0, 0, 0), "neither white nor black");
            (p == qRgb(0, 0, 0) ? black : white)++;
            // The fingertip is the hand's highest point.
            QVERIFY2(y >= hotSpot.y(), qPrintable(QStringLiteral("ink above the fingertip at %1, %2").arg(x).arg(y)));
        }
    }
    QVERIFY(white > 100);
    QVERIFY(black > 50);
    // The outline is closed: no white pixel touches the transparent ground.
    auto transparentAt = [&image](int x, int y) {
        // Outside the cell counts as transparent, so a white pixel on the cell's edge is an open
        // outline. The bounds come first to keep pixel() from being called out of range.
        return x < 0 || y < 0 || x >= 32 || y >= 32 || qAlpha(image.pixel(x, y)) == 0;
    };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                continue;
            // Only the four straight neighbours count; a white pixel may touch the ground
            // diagonally.
            const bool open = transparentAt(x - 1, y) || transparentAt(x + 1, y) || transparentAt(x, y - 1) ||
                              transparentAt(x, y + 1);
            QVERIFY2(!open, qPrintable(QStringLiteral("the outline is open at %1, %2").arg(x).arg(y)));
        }
    }
    // The hot spot lies on the outline with the white of the finger right below it: for mano.png,
    // black at 9,1 and white at 9,2.
    QCOMPARE(image.pixel(hotSpot), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(hotSpot + QPoint(0, 1)), qRgb(255, 255, 255));
}

void TestPictures::exitHandIsTheHandMovedTwoPixels()
{
    const QImage hand = loadArgb(QStringLiteral(":/cursors/mano.png"));
    const QImage moved = loadArgb(QStringLiteral(":/cursors/mano_salir.png"));
    QCOMPARE(hand.size(), QSize(32, 32));
    QCOMPARE(moved.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Pixel 11,3 of the moved hand must equal 9,1 of the first. The two leftmost columns
            // and two top rows have no source and must be transparent.
            const QRgb expected = (x >= 2 && y >= 2) ? hand.pixel(x - 2, y - 2) : qRgba(0, 0, 0, 0);
            const QRgb actual = moved.pixel(x, y);
            // Two transparent pixels agree whatever colour values they carry underneath.
            if (qAlpha(expected) == 0 && qAlpha(actual) == 0)
                continue;
            QVERIFY2(actual == expected, qPrintable(QStringLiteral("differs at %1, %2").arg(x).arg(y)));
        }
    }
    // Nothing of the hand was pushed out of the cell.
    for (int i = 0; i < 32; ++i) {
        // The comparison above reads the first hand only up to column and row 29, so ink at 30 or
        // 31, which would land at 32 or 33, has to be looked for here.
        for (int edge : {30, 31}) {
            QCOMPARE(qAlpha(hand.pixel(edge, i)), 0);
            QCOMPARE(qAlpha(hand.pixel(i, edge)), 0);
        }
    }
}

QUIROVAL_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
