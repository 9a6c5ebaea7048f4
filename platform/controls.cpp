/*
 * Draws and drives the widgets that the course window is built from: pictures, labels, picture
 * buttons and bordered frames. Pictures and labels pass their mouse events to a ClickTracker and
 * emit clicked() when it reports a finished click. Pointer settings live in dynamic properties on
 * the widget itself, so layout data, later reads and cloned controls share one record.
 * loadControlElement makes further members of a control array by copying element 0's properties.
 * Setters store a value and call update(), which leaves the drawing to paintEvent.
 */
#include "platform/controls.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>
#include <QFont>
#include <QImageReader>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <memory>

namespace platform {

// ---- pointers ---------------------------------------------------------------

QCursor namedCursor(const QString& name)
{
    // Any name but mano_salir, an empty one included, gives the ordinary hand. The two numbers are
    // the hot spot inside the picture.
    if (name == u"mano_salir")
        return QCursor(QPixmap(QStringLiteral(":/cursors/mano_salir.png")), 11, 3);
    return QCursor(QPixmap(QStringLiteral(":/cursors/mano.png")), 9, 1);
}

void setMousePointer(QWidget* control, int pointer)
{
    // The number is kept as a property because a cursor cannot be turned back into it;
    // mousePointer reads it from here.
    control->setProperty("MousePointer", pointer);
    if (pointer == kPointerCustom)
        control->setCursor(namedCursor(control->property("MouseIcon").toString()));
    else
        control->unsetCursor();
}

int mousePointer(const QWidget* control)
{
    // A control whose pointer was never set yields an invalid variant, which reads as 0.
    return control->property("MousePointer").toInt();
}

void applyLayoutPointers(QWidget* root)
{
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children) {
        // Controls without the property are left alone and go on inheriting their parent's cursor.
        // The search covers all descendants but not root itself.
        if (w->property("MousePointer").isValid())
            setMousePointer(w, mousePointer(w));
    }
}

// ---- clicks -----------------------------------------------------------------

void ClickTracker::press(QMouseEvent* event)
{
    // Assigned, not merely set to true: pressing another button while the left one is held cancels
    // the click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

bool ClickTracker::release(QMouseEvent* event, const QWidget* control)
{
    // The position is local to the control, as rect() is. Pressing, dragging off and releasing
    // outside is no click; coming back before the release is one.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && control->rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    return click;
}

// ---- pictures ---------------------------------------------------------------

namespace {

void drawPicture(QWidget* control, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    QPainter painter(control);
    painter.drawPixmap(0, 0, picture);
}

}  // namespace

QPixmap loadPictureFile(const QString& path, QString* error)
{
    FileProblem problem;
    // The reader works on this open file without owning it, so the file has to live until read()
    // is done.
    const std::unique_ptr<QFile> file = openRegularFile(hostPath(path), &problem);
    if (!file) {
        if (error)
            *error = problem.reason;
        return {};
    }
    QImageReader reader(file.get());
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    return QPixmap::fromImage(image);
}

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {}

void PictureControl::setPicture(const QPixmap& picture)
{
    // A null picture clears what is drawn but keeps the control's size. A PictureBox, by contrast,
    // never takes its picture's size.
    picture_ = picture;
    if (!picture_.isNull())
        resize(picture_.size());
    update();
}

bool PictureControl::loadPicture(const QString& path, QString* error)
{
    // On failure the old picture and size stay, and error, when given, holds the reason.
    const QPixmap p = loadPictureFile(path, error);
    if (p.isNull())
        return false;
    setPicture(p);
    return true;
}

void PictureControl::paintEvent(QPaintEvent*) { drawPicture(this, picture_); }

void PictureControl::mousePressEvent(QMouseEvent* event) { click_.press(event); }

void PictureControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (click_.release(event, this))
        Q_EMIT clicked();
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) { drawPicture(this, picture_); }

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    event->accept();  // a box takes the clicks on its free parts
}

// ---- labels -----------------------------------------------------------------

TransparentLabel::TransparentLabel(QWidget* parent) : QLabel(parent)
{
    // Captions come from content files: never read them as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(false);
}

void TransparentLabel::mousePressEvent(QMouseEvent* event) { click_.press(event); }

void TransparentLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (click_.release(event, this))
        Q_EMIT clicked();
}

// ---- graphical buttons ------------------------------------------------------

GraphicButton::GraphicButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void GraphicButton::setPicture(const QPixmap& p) { picture_ = p; update(); }
void GraphicButton::setDownPicture(const QPixmap& p) { downPicture_ = p; update(); }
void GraphicButton::setMaskColor(const QColor& c) { maskColor_ = c; update(); }
void GraphicButton::setUseMaskColor(bool use) { useMaskColor_ = use; update(); }
void GraphicButton::setFaceColor(const QColor& c) { faceColor_ = c; update(); }

QColor GraphicButton::faceColor() const
{
    // An invalid colour means none was set, so the button follows the palette.
    return faceColor_.isValid() ? faceColor_ : palette().color(QPalette::Light);
}

QPixmap GraphicButton::masked(const QPixmap& p) const
{
    if (!useMaskColor_ || p.isNull())
        return p;
    // The mask goes on a copy; the stored picture stays whole, so a later change of mask colour
    // starts from the full image. Pixels of exactly maskColor_ become transparent.
    QPixmap out = p;
    out.setMask(p.createMaskFromColor(maskColor_, Qt::MaskInColor));
    return out;
}

QSize GraphicButton::sizeHint() const
{
    // Leaves 4 pixels on each side: a 32 x 32 picture asks for 40 x 40.
    return picture_.isNull() ? QSize(75, 23) : picture_.size() + QSize(8, 8);
}

QImage GraphicButton::renderFace() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    const_cast<GraphicButton*>(this)->render(&image);
    return image;
}

void GraphicButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    const QColor face = faceColor();
    painter.fillRect(r, face);

    // A thin raised edge, sunken while held down.
    const QColor light = face.lighter(110);
    const QColor dark = palette().color(QPalette::Dark);
    const bool down = isDown();
    painter.setPen(down ? dark : light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(down ? light : dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());

    // Without a down picture the normal one stays while the button is held, and just the edge
    // changes.
    const QPixmap shown = masked(down && !downPicture_.isNull() ? downPicture_ : picture_);
    if (shown.isNull())
        return;
    const QPoint at((r.width() - shown.width()) / 2, (r.height() - shown.height()) / 2);
    painter.drawPixmap(at, shown);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // drawRect reaches one pixel past the width it is given, hence 4 against 3: on a 40 pixel
        // button the line runs from 3 to 36, with 3 pixels free on both sides.
        painter.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

// ---- frames -----------------------------------------------------------------

ShapeFrame::ShapeFrame(QWidget* parent) : QWidget(parent)
{
    // Clicks on a frame go to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Half the border, rounded up to whole pixels, so the widget has room for the outer half: width 3
// gives 2.
int ShapeFrame::outset() const { return borderInside_ ? 0 : (borderWidth_ + 1) / 2; }

QRect ShapeFrame::bounds() const
{
    const int o = outset();
    return geometry().adjusted(o, o, -o, -o);
}

void ShapeFrame::setBounds(const QRect& r)
{
    const int o = outset();
    setGeometry(r.adjusted(-o, -o, o, o));
}

void ShapeFrame::setBorderWidth(int w)
{
    // Read before the width changes, since bounds() depends on it. With bounds 100 wide, going
    // from width 1 to 4 keeps the 100 while the widget grows from 102 to 104.
    const QRect b = bounds();
    borderWidth_ = w;
    setBounds(b);
    update();
}

void ShapeFrame::setBorderInside(bool inside)
{
    const QRect b = bounds();
    borderInside_ = inside;
    setBounds(b);
    update();
}

void ShapeFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen runs along this rectangle: half a border inside the bounds,
    // or on their edge, with the widget reaching over the outer half.
    const qreal inset = borderInside_ ? borderWidth_ / 2.0 : outset();
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Corners are rounded by an eighth of the shorter side: 200 x 120 gives 15.
    const qreal radius = std::min(r.width(), r.height()) / 8.0;
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    if (crossHatch_)
        painter.fillPath(path, QBrush(borderColor_, Qt::DiagCrossPattern));
    painter.setPen(QPen(borderColor_, borderWidth_));
    painter.drawPath(path);
}

// ---- control arrays ---------------------------------------------------------

QWidget* loadControlElement(QWidget* element0, int index)
{
    QWidget* parent = element0->parentWidget();
    const QMetaObject* meta = element0->metaObject();
    // Built through the meta object, so the copy has element 0's real class. The shared parent
    // owns it.
    QObject* made = meta->newInstance(Q_ARG(QWidget*, parent));
    Q_ASSERT_X(made, "loadControlElement", "the control's class has no Q_INVOKABLE constructor");
    auto* copy = static_cast<QWidget*>(made);

    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QByteArray name = p.name();
        if (!p.isWritable() || !p.isStored())
            continue;
        // Name, place and visibility are settled for the copy at the end.
        if (name == "objectName" || name == "geometry" || name == "pos" || name == "visible"
            || name == "x" || name == "y" || name == "minimumSize" || name == "maximumSize"
            || name == "sizeIncrement" || name == "baseSize")
            continue;
        // Reading cursor on a control without its own returns the inherited one; writing that
        // would pin it to the copy.
        if (name == "cursor" && !element0->testAttribute(Qt::WA_SetCursor))
            continue;
        p.write(copy, p.read(element0));
    }
    // Dynamic properties are not in the meta object. MousePointer and MouseIcon come across here.
    for (const QByteArray& name : element0->dynamicPropertyNames())
        copy->setProperty(name.constData(), element0->property(name.constData()));
    copy->setAttribute(Qt::WA_TransparentForMouseEvents, element0->testAttribute(Qt::WA_TransparentForMouseEvents));

    QString base = element0->objectName();
    const qsizetype underscore = base.lastIndexOf(u'_');
    // The index replaces what follows the last underscore: LabelFrases_0 with index 3 becomes
    // LabelFrases_3.
    if (underscore >= 0)
        base.truncate(underscore);
    copy->setObjectName(base + u'_' + QString::number(index));
    // Set after the properties, as a setter such as PictureControl::setPicture may resize.
    copy->setGeometry(element0->geometry());
    // Each copy goes directly beneath element 0, and so above the copies made earlier.
    copy->stackUnder(element0);
    // An explicit hide also keeps the copy from appearing when its parent is first shown; the
    // caller decides when it does.
    copy->setVisible(false);
    return copy;
}

// ---- fonts ------------------------------------------------------------------

void installFontSubstitutes()
{
    // Substitutes are consulted when the named family is not installed, in the order listed.
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
}

}  // namespace platform
