#pragma once
// What the course's layouts need of their controls that Qt's widgets lack:
// picture controls that take their picture's size and take clicks over their
// whole rectangle, picture boxes with a background picture, transparent
// labels, graphical buttons with a normal and a pressed face, rounded frames
// that take no clicks, the custom hand cursor, and control arrays whose
// run-time elements are hidden copies of element 0.
//
// The layouts (.ui files) set these through their properties; a control's
// pointer is the dynamic property "MousePointer" (0 the default arrow, 99
// the cursor named by its "MouseIcon" property).
#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace platform {

// ---- pointers ---------------------------------------------------------------

constexpr int kPointerDefault = 0;
constexpr int kPointerCustom = 99;

// "mano" (hot spot 9, 1) or "mano_salir" (the same hand 2 pixels further
// right and lower, hot spot 11, 3).
QCursor namedCursor(const QString& name);

void setMousePointer(QWidget* control, int pointer);
int mousePointer(const QWidget* control);
// Gives every descendant of root the pointer its layout sets.
void applyLayoutPointers(QWidget* root);

// ---- clicks -----------------------------------------------------------------

// A click as the course's drawn controls take it: the left button pressed
// on the control and released over it. Both events are taken, so neither
// reaches what lies beneath.
class ClickTracker {
public:
    void press(QMouseEvent* event);
    // True when this release ends a click.
    bool release(QMouseEvent* event, const QWidget* control);

private:
    bool pressed_ = false;
};

// ---- pictures ---------------------------------------------------------------

// Loads a picture (GIF with its transparent colour, JPEG) from a Windows
// path (see hostPath); a null pixmap when it cannot be read, and `error`
// says why. Only a regular file is opened (see openRegularFile).
QPixmap loadPictureFile(const QString& path, QString* error = nullptr);

// A picture shown unscaled at the top-left corner; the control takes the
// picture's size. With or without a picture it takes clicks (and shows its
// pointer) over its whole rectangle.
class PictureControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
public:
    Q_INVOKABLE explicit PictureControl(QWidget* parent = nullptr);
    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap& picture);
    // Loads `path` (see loadPictureFile); false, and the picture unchanged,
    // when it cannot be loaded.
    bool loadPicture(const QString& path, QString* error = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    ClickTracker click_;
};

// A container whose background picture is drawn from its top-left corner.
class PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
public:
    Q_INVOKABLE explicit PictureBox(QWidget* parent = nullptr);
    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
};

// Draws only its text: plain text, left-aligned, wrapped at spaces within its
// width; what falls below its height is cut off.
class TransparentLabel : public QLabel {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TransparentLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClickTracker click_;
};

// A command button without caption: its face, in faceColor (the system's
// button-highlight colour unless set), shows `picture` centred, and
// `downPicture` centred while the mouse button is held down on it. Pixels of
// maskColor in either picture show the face colour.
class GraphicButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
    Q_PROPERTY(QPixmap downPicture READ downPicture WRITE setDownPicture)
    Q_PROPERTY(QColor maskColor READ maskColor WRITE setMaskColor)
    Q_PROPERTY(bool useMaskColor READ useMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(QColor faceColor READ faceColor WRITE setFaceColor)
public:
    Q_INVOKABLE explicit GraphicButton(QWidget* parent = nullptr);

    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap& p);
    QPixmap downPicture() const { return downPicture_; }
    void setDownPicture(const QPixmap& p);
    QColor maskColor() const { return maskColor_; }
    void setMaskColor(const QColor& c);
    bool useMaskColor() const { return useMaskColor_; }
    void setUseMaskColor(bool use);
    QColor faceColor() const;
    void setFaceColor(const QColor& c);

    // The face as drawn now (tests look at it).
    QImage renderFace() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap masked(const QPixmap& p) const;

    QPixmap picture_, downPicture_;
    QColor maskColor_ = QColor(224, 224, 224);
    bool useMaskColor_ = false;
    QColor faceColor_;  // invalid: the palette's button highlight
};

// A rounded-rectangle frame, drawn only: it takes no clicks, so a click on it
// reaches what lies beneath. The border lies inside the frame's bounds or
// centred on their edge; the inside is empty or hatched with diagonal cross
// lines. A centred border reaches half its width beyond the bounds, so the
// widget is the bounds grown by that much on each side: give the frame its
// place with setBounds.
class ShapeFrame : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(bool borderInside READ borderInside WRITE setBorderInside)
    Q_PROPERTY(bool crossHatch READ crossHatch WRITE setCrossHatch)
    Q_PROPERTY(QRect bounds READ bounds WRITE setBounds STORED false)
public:
    Q_INVOKABLE explicit ShapeFrame(QWidget* parent = nullptr);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& c) { borderColor_ = c; update(); }
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);
    bool borderInside() const { return borderInside_; }
    void setBorderInside(bool b);
    bool crossHatch() const { return crossHatch_; }
    void setCrossHatch(bool b) { crossHatch_ = b; update(); }
    // The frame's rectangle in the parent's coordinates.
    QRect bounds() const;
    void setBounds(const QRect& r);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int outset() const;

    QColor borderColor_ = QColor(128, 128, 128);
    int borderWidth_ = 2;
    bool borderInside_ = true;
    bool crossHatch_ = false;
};

// ---- control arrays ---------------------------------------------------------

// Creates element `index` of the array whose element 0 is `element0`: a
// hidden copy with every setting of element 0 (font, colours, size,
// transparency, pointer, text format) and the name "<array>_<index>",
// stacked where element 0 stacks.
QWidget* loadControlElement(QWidget* element0, int index);

template <class W>
W* loadElement(W* element0, int index)
{
    return static_cast<W*>(loadControlElement(element0, index));
}

// The name of element `index` of the array `array` in the layouts.
inline QString elementName(const char* array, int index)
{
    return QString::fromLatin1(array) + u'_' + QString::number(index);
}

// Fonts: the faces the layouts name, with the free faces that stand in for
// those not installed: Liberation Serif and Sans share the metrics of Times
// New Roman and Arial. MS Sans Serif has no free twin; Liberation Sans runs
// about a tenth wider, so the layouts give that face sizes a tenth smaller
// (10 pixels for its 8.25 points) and its captions fit where they were made
// to. Call once after the application object exists.
void installFontSubstitutes();

}  // namespace platform
