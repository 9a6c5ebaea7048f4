#include "cards/card.h"

#include "platform/controls.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace cards {

Card::Card() : QDialog(nullptr)
{
    // A title bar with nothing in it: no system menu, no close, minimise or
    // maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
}

void Card::finishLayout(platform::GraphicButton* back)
{
    setFixedSize(size());
    const QColor backColor = property("BackColor").value<QColor>();
    QPalette p = palette();
    p.setColor(QPalette::Window, backColor.isValid() ? backColor : p.color(QPalette::Base));
    setPalette(p);
    // The back button is the only control that takes the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    back->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(back);
    back_ = back;
    connect(back, &QAbstractButton::clicked, this, &Card::BVolver_Click);
    // The layout gives where the client area stands until the course
    // window places the card.
    const double clientLeft = property("ClientLeft").toDouble();
    const double clientTop = property("ClientTop").toDouble();
    setGeometry(platform::twipsToPixels(clientLeft), platform::twipsToPixels(clientTop), width(), height());
    left_ = static_cast<float>(clientLeft);
    top_ = static_cast<float>(clientTop);
}

float Card::Left() const { return left_; }
float Card::Top() const { return top_; }

void Card::setLeft(float twips)
{
    left_ = twips;
    placed_ = true;
    place();
}

void Card::setTop(float twips)
{
    top_ = twips;
    placed_ = true;
    place();
}

void Card::place()
{
    // Left and Top are the outer corner, frame included: move() places that.
    move(platform::twipsToPixels(left_), platform::twipsToPixels(top_));
}

void Card::Show()
{
    raise();  // a mapped window keeps its old place in the stack where no window manager raises it
    exec();
}

void Card::BVolver_Click()
{
    hide();
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QPixmap picture = property("Picture").value<QPixmap>();
    painter.drawPixmap(0, 0, picture);
}

void Card::closeEvent(QCloseEvent* event)
{
    // A close from the window manager does what the back button does.
    event->ignore();
    hide();
}

void Card::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    // Return and Enter press the focused command button, as Space does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && back_ && back_->hasFocus()) {
        back_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace cards
