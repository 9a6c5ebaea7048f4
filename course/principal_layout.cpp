// The six operations that place, show or hide whole groups of controls.
#include "course/principal.h"

#include "platform/controls.h"
#include "platform/videowindow.h"

#include <QPushButton>

namespace course {

namespace {

struct Place {
    int left, top;
};

// PosicionesNumeros: where lesson number i stands on the grid, in both parts.
constexpr std::array<Place, 18> PosicionesNumeros = {{
    {82, 248}, {148, 248}, {210, 248}, {280, 248}, {346, 248},
    {82, 320}, {148, 320}, {210, 320}, {280, 320}, {336, 320},
    {68, 394}, {156, 394}, {244, 394}, {336, 394},
    {68, 468}, {156, 468}, {244, 468}, {336, 468},
}};

void moveTo(QWidget* w, int left, int top) { w->move(left, top); }
void setLeft(QWidget* w, int left) { w->move(left, w->y()); }
void setTop(QWidget* w, int top) { w->move(w->x(), top); }

}  // namespace

void Principal::ActivarPunteros()
{
    for (int k = 0; k <= 17; ++k) {
        platform::setMousePointer(Frases[k], platform::kPointerCustom);
        platform::setMousePointer(Vocab[k], platform::kPointerCustom);
    }
}

void Principal::ColocaVideo()
{
    moveTo(Shape1, 516, 344);
    moveTo(BZoomActiva, 524, 352);
    moveTo(BZoomDesactiva, 524, 384);
    moveTo(BVelocidadLenta, 640, 352);
    moveTo(BVelocidadNormal, 640, 384);
    MCIWnd1->move(516, 128);
    MCIWnd1->setPorcentajeZoom(100);
}

void Principal::DesaparecerVideo()
{
    Shape1->setVisible(false);
    BZoomActiva->setVisible(false);
    BZoomDesactiva->setVisible(false);
    BVelocidadLenta->setVisible(false);
    BVelocidadNormal->setVisible(false);
    MCIWnd1->setVisible(false);
}

void Principal::ColocarFrases()
{
    for (int k = 0; k <= 9; ++k) {
        LabelFrases[k]->setVisible(true);
        LabelNumeroFrases[k]->setVisible(true);
    }
}

void Principal::ColocarNumeros()
{
    for (int i = 0; i <= 17; ++i) {
        const Place p = PosicionesNumeros[i];
        setTop(Frases[i], p.top);
        setLeft(Frases[i], p.left);
        setLeft(Vocab[i], p.left);
        setTop(Vocab[i], p.top);
    }
}

void Principal::ColocarImagenesVocab()
{
    for (int k = 0; k <= 2; ++k) {
        setTop(ImagenVocab[k], 96);
        setLeft(ImagenVocab[k], 24 + 150 * k);
    }
    for (int k = 3; k <= 4; ++k) {
        setTop(ImagenVocab[k], 256);
        setLeft(ImagenVocab[k], 99 + 150 * (k - 3));
    }
    for (int k = 5; k <= 6; ++k) {
        setTop(ImagenVocab[k], 416);
        setLeft(ImagenVocab[k], 99 + 150 * (k - 5));
    }
    for (int k = 0; k <= 6; ++k)
        ImagenVocab[k]->setVisible(true);
}

}  // namespace course
