// The toolkit pieces where a fault would show on screen: labels cut below
// their height, the buttons' faces, copies of element 0, pictures, frames and
// the hand cursor.
#include "platform/controls.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

#include <QPainter>

using namespace platform;

namespace {

// The topmost row holding any text pixel, scanning up from the bottom.
int lowestInkRow(const QImage& image)
{
    // Counts rows from 0 at the top and stops at the first hit from below, so the result is the
    // lowest row with ink. It works on images whose ground is fully transparent, as
    // grabTransparent() gives them; an image without ink gives -1.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return y;
        }
    }
    return -1;
}

// Renders with DrawChildren alone, leaving out the window background, so a pixel's alpha tells
// whether the widget drew there.
QImage grabTransparent(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and leftovers would count as ink.
    image.fill(Qt::transparent);
    w->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// `border` is a band two pixels high along the top edge, not a frame. The default colour is
// invalid and means no band.
QPixmap solid(QSize size, QColor colour, QColor border = {})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    if (border.isValid()) {
        QPainter p(&image);
        p.fillRect(0, 0, size.width(), 2, border);
    }
    return QPixmap::fromImage(image);
}

}  // namespace

// The tests share no state: each builds its widgets on the stack or under a parent on the stack,
// which deletes them.
class TestControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labelIsCutBelowItsHeight();
    void labelShowsCaptionsAsPlainText();
    void buttonFaces_data();
    void buttonFaces();
    void copyKeepsEveryLookOfElementZero();
    void pictureControlTakesItsPictureSizeAndClicks();
    void pictureFromAPathThatCannotBeRead();
    void frameTakesNoClicks();
    void frameBorder_data();
    void frameBorder();
    void handCursorHotSpots();
};

// Gives a label more text than its 41 pixels hold and checks that it wraps while the label keeps
// its size.
void TestControls::labelIsCutBelowItsHeight()
{
    QWidget parent;
    TransparentLabel label(&parent);
    label.setStyleSheet(QStringLiteral("font: 19px \"Times New Roman\"; color: rgb(0, 0, 128);"));
    label.setGeometry(0, 0, 446, 41);
    const QString longText = QStringLiteral(
        "Esta frase es tan larga que no cabe en una sola línea de la fila y sigue y sigue hasta ocupar tres líneas "
        "o más, de modo que la tercera queda fuera");
    label.setText(longText);
    parent.show();
    const QImage image = grabTransparent(&label);
    QCOMPARE(image.size(), QSize(446, 41));
    // Wrapped: ink on a second line, none drawn past the label.
    QVERIFY(lowestInkRow(image) > 22);
    // Measured in a box 1000 high, the text must need more than 41. Without this the case could
    // pass with a font in which everything fits.
    const QRect needed = label.fontMetrics().boundingRect(QRect(0, 0, 446, 1000), Qt::TextWordWrap, longText);
    QVERIFY(needed.height() > 41);
    // A short caption stays on its first line.
    label.setText(QStringLiteral("Hola"));
    QVERIFY(lowestInkRow(grabTransparent(&label)) < 24);
}

void TestControls::labelShowsCaptionsAsPlainText()
{
    // QLabel guesses the format by default and would take this text for markup; the control has to
    // fix the format itself for tags and ampersands to be shown as typed.
    TransparentLabel label;
    label.setText(QStringLiteral("<b>negrita</b> & <i>x</i>"));
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void TestControls::buttonFaces_data()
{
    QTest::addColumn<bool>("useMask");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QColor>("centre");  // colour at the face's centre
    const QColor mask(224, 224, 224), face(255, 255, 255), word(200, 100, 0), pressedWord(120, 0, 120);
    // The centre of the picture is in the mask colour. With the mask in use the white face shows
    // through there; in the next row the grey itself is seen.
    QTest::newRow("normal face, mask shows face colour") << true << false << face;
    QTest::newRow("normal face without mask") << false << false << mask;
    QTest::newRow("pressed face") << true << true << pressedWord;
    Q_UNUSED(word);
}

// Draws the face with renderFace(), so no window has to be shown, and reads single pixels whose
// place follows from centring the picture on a 100 x 50 button.
void TestControls::buttonFaces()
{
    QFETCH(bool, useMask);
    QFETCH(bool, down);
    QFETCH(QColor, centre);
    GraphicButton button;
    button.resize(100, 50);
    button.setFaceColor(QColor(255, 255, 255));
    // Normal: the word's band at the top, mask colour elsewhere; pressed: solid.
    button.setPicture(solid({60, 30}, QColor(224, 224, 224), QColor(200, 100, 0)));
    // Centred, 50 x 20 starts at column (100 - 50) / 2 = 25 and row (50 - 20) / 2 = 15, which is
    // where the pressed checks look.
    button.setDownPicture(solid({50, 20}, QColor(120, 0, 120)));
    button.setMaskColor(QColor(224, 224, 224));
    button.setUseMaskColor(useMask);
    button.setDown(down);
    const QImage face = button.renderFace();
    QCOMPARE(face.pixelColor(50, 25), centre);
    if (!down) {
        // The picture is centred: its top band at row (50 - 30) / 2.
        QCOMPARE(face.pixelColor(50, 10), QColor(200, 100, 0));
        // One row above the picture, so the button's own face colour.
        QCOMPARE(face.pixelColor(50, 9), QColor(255, 255, 255));
    } else {
        QCOMPARE(face.pixelColor(25, 25), QColor(120, 0, 120));
        // One column left of the pressed picture; together with the line before, this pins its
        // left edge to the pixel.
        QCOMPARE(face.pixelColor(24, 25), QColor(255, 255, 255));
    }
}

void TestControls::copyKeepsEveryLookOfElementZero()
{
    QWidget parent;
    auto* zero = new TransparentLabel(&parent);
    zero->setObjectName(QStringLiteral("LabelFrases_0"));
    zero->setStyleSheet(QStringLiteral("font: 19px \"Times New Roman\"; color: rgb(0, 0, 128);"));
    zero->setGeometry(44, 104, 446, 41);
    zero->setProperty("MousePointer", kPointerCustom);
    zero->setProperty("MouseIcon", QStringLiteral("mano"));
    setMousePointer(zero, kPointerCustom);
    // Created after element 0 and therefore stacked above it, so a copy simply added last would
    // land over this label.
    auto* above = new TransparentLabel(&parent);  // stacked over element 0
    above->setGeometry(44, 104, 10, 10);
    parent.show();

    auto* copy = loadElement(zero, 3);
    QCOMPARE(copy->objectName(), QStringLiteral("LabelFrases_3"));
    // The copy starts hidden in the same place as element 0, so a caller can move it before it is
    // seen.
    QVERIFY(copy->isHidden());
    QCOMPARE(copy->size(), zero->size());
    QCOMPARE(copy->pos(), zero->pos());
    QCOMPARE(copy->styleSheet(), zero->styleSheet());
    QCOMPARE(copy->textFormat(), Qt::PlainText);
    QVERIFY(copy->wordWrap());
    QCOMPARE(mousePointer(copy), kPointerCustom);
    QVERIFY(copy->testAttribute(Qt::WA_SetCursor));
    // Style sheet fonts and colours are applied when a widget is polished, normally at its first
    // show. The copy is still hidden, so polishing is forced before the two are compared.
    copy->ensurePolished();
    zero->ensurePolished();
    QCOMPARE(copy->font(), zero->font());
    QCOMPARE(copy->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // Stacked where element 0 is: still under the control above it.
    copy->show();
    // Qt keeps sibling widgets in stacking order, lowest first, so a smaller index means further
    // down.
    const auto children = parent.children();
    QVERIFY(children.indexOf(copy) < children.indexOf(above));
    QVERIFY(!copy->autoFillBackground());
}

// Clicks go to the window, not to the control, so that Qt itself decides which widget lies under
// the point.
void TestControls::pictureControlTakesItsPictureSizeAndClicks()
{
    QWidget parent;
    parent.resize(300, 300);
    auto* picture = new PictureControl(&parent);
    picture->setGeometry(10, 10, 150, 160);
    QSignalSpy clicks(picture, &PictureControl::clicked);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // No picture: the whole rectangle still takes the click.
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, QPoint(150, 160));
    QCOMPARE(clicks.size(), 1);
    picture->setPicture(solid({40, 30}, Qt::red));
    // The control now ends at column 49 and row 39, which puts the point clicked before well
    // outside.
    QCOMPARE(picture->size(), QSize(40, 30));
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, QPoint(150, 160));
    QCOMPARE(clicks.size(), 1);  // outside it now
    // Pressed on it, released elsewhere: no click.
    QTest::mousePress(parent.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(parent.windowHandle(), Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(clicks.size(), 1);
}

// A failed load must return false, give a reason and leave the picture already there, seen here by
// its size.
void TestControls::pictureFromAPathThatCannotBeRead()
{
    PictureControl picture;
    picture.setPicture(solid({20, 20}, Qt::blue));
    QString reason;
    QVERIFY(!picture.loadPicture(QStringLiteral("/no/such\\dibu1-1.gif"), &reason));
    QVERIFY(!reason.isEmpty());
    QCOMPARE(picture.size(), QSize(20, 20));  // unchanged
}

void TestControls::frameTakesNoClicks()
{
    QWidget parent;
    parent.resize(200, 200);
    auto* below = new PictureControl(&parent);
    below->setGeometry(0, 0, 200, 200);
    // Created after the picture control and just as large, so it lies over the whole of it; the
    // click arrives below only if the frame lets the mouse through.
    auto* frame = new ShapeFrame(&parent);
    frame->setGeometry(0, 0, 200, 200);
    frame->setCrossHatch(true);
    QSignalSpy clicks(below, &PictureControl::clicked);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(clicks.size(), 1);
    // Hatched inside, transparent between the lines.
    const QImage image = grabTransparent(frame);
    // Counts along row 100, 20 pixels in from either side so that the border stays out. Both
    // counts must pass 10: a solid fill would leave nothing clear, an empty one no ink.
    int ink = 0, clear = 0;
    for (int x = 20; x < 180; ++x)
        (qAlpha(image.pixel(x, 100)) ? ink : clear)++;
    QVERIFY(ink > 10);
    QVERIFY(clear > 10);
}

void TestControls::frameBorder_data()
{
    // The frame 40, 30; 100 x 60 on a white ground.
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QList<int>>("columns");  // pen columns along row 60
    QTest::addColumn<QList<int>>("rows");     // pen rows along column 90
    // The pen is two pixels wide. Inside, it takes the first and last two columns of 40 to 139;
    // centred, it straddles the edges at 40 and 140, giving 39, 40 and 139, 140.
    QTest::newRow("inside the bounds") << true << QList<int>{40, 41, 138, 139} << QList<int>{30, 31, 88, 89};
    QTest::newRow("centred on the edge") << false << QList<int>{39, 40, 139, 140} << QList<int>{29, 30, 89, 90};
}

void TestControls::frameBorder()
{
    QFETCH(bool, inside);
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, rows);
    QWidget parent;
    parent.resize(200, 150);
    QPalette white = parent.palette();
    white.setColor(QPalette::Window, Qt::white);
    parent.setPalette(white);
    // Needed for the white of the palette to be painted at all.
    parent.setAutoFillBackground(true);
    auto* frame = new ShapeFrame(&parent);
    frame->setBounds(QRect(40, 30, 100, 60));
    // A centred pen reaches one pixel outside the bounds, so the widget needs more room than they
    // give; bounds() must still return what was set.
    frame->setBorderInside(inside);  // the bounds stay where they were put
    QCOMPARE(frame->bounds(), QRect(40, 30, 100, 60));

    const QImage shot = parent.grab().toImage();
    const QColor pen(128, 128, 128);
    QList<int> seenColumns, seenRows;
    // Row 60 crosses the left and right sides, well away from the top and bottom ones. The colour
    // must match exactly, so a blurred edge would not count as pen.
    for (int x = 0; x < shot.width(); ++x) {
        if (shot.pixelColor(x, 60) == pen)
            seenColumns << x;
    }
    for (int y = 0; y < shot.height(); ++y) {
        if (shot.pixelColor(90, y) == pen)
            seenRows << y;
    }
    QCOMPARE(seenColumns, columns);
    QCOMPARE(seenRows, rows);
}

// The two hot spots differ by the same 2,2 as the drawings, so both cursors point with the same
// spot of the hand.
void TestControls::handCursorHotSpots()
{
    const QCursor hand = namedCursor(QStringLiteral("mano"));
    const QCursor exit = namedCursor(QStringLiteral("mano_salir"));
    QCOMPARE(hand.hotSpot(), QPoint(9, 1));
    QCOMPARE(exit.hotSpot(), QPoint(11, 3));
    QCOMPARE(hand.pixmap().size(), QSize(32, 32));
    // The same hand, 2 pixels further right and lower.
    const QImage a = hand.pixmap().toImage(), b = exit.pixmap().toImage();
    // Stops at 30 because the shifted pixel x + 2, y + 2 must stay within the 32 x 32 image.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x)
            QCOMPARE(b.pixel(x + 2, y + 2), a.pixel(x, y));
    }
}

QUIROVAL_TEST_MAIN(TestControls)
#include "test_controls.moc"
