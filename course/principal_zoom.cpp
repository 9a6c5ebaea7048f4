// Zoom and speed of the video panel.
#include "course/principal.h"

#include "platform/controls.h"
#include "platform/videowindow.h"

#include <QPushButton>

namespace course {

void Principal::BVelocidadLenta_Click()
{
    MCIWnd1->setVelocidadVideo(250);
    MCIWnd1->setVolumen(10);
}

void Principal::BVelocidadNormal_Click()
{
    MCIWnd1->setVelocidadVideo(1000);
    MCIWnd1->setVolumen(1000);
}

void Principal::BZoomActiva_Click()
{
    switch (state_.Modo) {
    case ModoFrases:
        for (int k = 0; k <= 9; ++k) {
            LabelFrases[k]->setVisible(false);
            LabelNumeroFrases[k]->setVisible(false);
        }
        Cartel[0]->setVisible(false);
        Frases[state_.Leccion]->setVisible(false);
        Flecha[0]->setVisible(false);
        Flecha[1]->setVisible(false);
        break;
    case ModoVocabulario:
        // The drawing's cells and the block title stay.
        Dibujos->setVisible(false);
        Cartel[1]->setVisible(false);
        Vocab[state_.Leccion]->setVisible(false);
        Flecha[0]->setVisible(false);
        Flecha[1]->setVisible(false);
        break;
    case ModoIntroduccion:
        PictureIntroduccion->setVisible(false);
        break;
    }

    Quiroval->setVisible(true);

    Shape1->move(194, 450);
    BZoomActiva->move(202, 460);
    BZoomDesactiva->move(202, 492);
    BVelocidadLenta->move(318, 460);
    BVelocidadNormal->move(318, 492);
    MCIWnd1->move(134, 135);
    MCIWnd1->setPorcentajeZoom(150);
}

void Principal::BZoomDesactiva_Click()
{
    ColocaVideo();

    Quiroval->setVisible(false);

    switch (state_.Modo) {
    case ModoFrases:
        for (int k = 0; k <= 9; ++k) {
            LabelFrases[k]->setVisible(true);
            LabelNumeroFrases[k]->setVisible(true);
        }
        Cartel[0]->setVisible(true);
        Frases[state_.Leccion]->setVisible(true);
        Flecha[0]->setVisible(state_.Leccion != 0);
        Flecha[1]->setVisible(state_.Leccion != 17);
        break;
    case ModoVocabulario:
        Dibujos->setVisible(true);
        Cartel[1]->setVisible(true);
        Vocab[state_.Leccion]->setVisible(true);
        Flecha[0]->setVisible(!(state_.Leccion == 0 && state_.BloqueActual == 1));
        Flecha[1]->setVisible(!(state_.Leccion == 17 && state_.BloqueActual == 4));
        break;
    case ModoIntroduccion:
        PictureIntroduccion->setVisible(true);
        break;
    }
}

}  // namespace course
