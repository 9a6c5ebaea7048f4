// The start button and the section menu.
#include "course/principal.h"

#include "cards/ayuda.h"
#include "cards/creditos.h"
#include "platform/controls.h"
#include "platform/videowindow.h"

#include <QPushButton>

namespace course {

namespace {
const QString kHintNumeros = QStringLiteral("Haz clic en los números para elegir lección");
}

void Principal::BComienzo_Click()
{
    // Hidden before it is stopped.
    MCIWnd1->setVisible(false);
    MCIWnd1->setHeight(180);
    MCIWnd1->setWidth(240);
    MCIWnd1->setBarraVisible(true);
    MCIWnd1->move(516, 128);
    MCIWnd1->setComando(QStringLiteral("stop"));

    BComienzo->setVisible(false);

    BIntroduccion->setVisible(true);
    BFrases->setVisible(true);
    BVocabulario->setVisible(true);
    BAyuda->setVisible(true);
    BCreditos->setVisible(true);
    BSalir->setVisible(true);
}

void Principal::BFrases_Click()
{
    state_.Modo = ModoFrases;
    state_.LeccionElegida = False;

    for (int k = 0; k <= 17; ++k)
        Frases[k]->setVisible(false);

    DesaparecerVideo();
    ColocaVideo();

    PictureIntroduccion->setVisible(false);

    ColocarNumeros();
    ActivarPunteros();

    Cartel[0]->setVisible(false);
    Flecha[0]->setVisible(false);
    Flecha[1]->setVisible(false);
    Dibujos->setVisible(false);
    for (int k = 0; k <= 6; ++k)
        ImagenVocab[k]->setVisible(false);
    for (int k = 0; k <= 9; ++k) {
        LabelFrases[k]->setVisible(false);
        LabelNumeroFrases[k]->setVisible(false);
    }
    for (int b = 1; b <= 4; ++b)
        BloqueNVocab[b]->setVisible(false);

    Image1->setVisible(true);
    Image2->setVisible(true);
    if (PulsaNumero->isHidden())
        PulsaNumero->setVisible(true);
    Cuadrado->setVisible(true);

    for (int k = 0; k <= 17; ++k) {
        Frases[k]->setVisible(true);
        Vocab[k]->setVisible(false);
    }

    Cartel[1]->setVisible(false);
    Quiroval->setVisible(true);
    PulsaNumero->setVisible(true);

    setHint(kHintNumeros);
}

void Principal::BVocabulario_Click()
{
    state_.Modo = ModoVocabulario;
    state_.LeccionElegida = False;

    DesaparecerVideo();
    ColocaVideo();

    PictureIntroduccion->setVisible(false);

    ColocarNumeros();
    ActivarPunteros();

    Cuadrado->setVisible(true);
    for (int b = 1; b <= 4; ++b)
        BloqueNVocab[b]->setVisible(false);
    Image1->setVisible(true);
    Image2->setVisible(true);
    Cartel[1]->setVisible(false);
    Flecha[0]->setVisible(false);
    Flecha[1]->setVisible(false);
    Quiroval->setVisible(true);
    Dibujos->setVisible(false);
    for (int k = 0; k <= 6; ++k)
        ImagenVocab[k]->setVisible(false);
    for (int k = 0; k <= 9; ++k) {
        LabelFrases[k]->setVisible(false);
        LabelNumeroFrases[k]->setVisible(false);
    }

    for (int k = 0; k <= 17; ++k) {
        Frases[k]->setVisible(false);
        Vocab[k]->setVisible(true);
    }

    if (PulsaNumero->isHidden())
        PulsaNumero->setVisible(true);
    Cartel[0]->setVisible(false);

    MCIWnd1->setVisible(false);

    setHint(kHintNumeros);
}

void Principal::BIntroduccion_Click()
{
    state_.Modo = ModoIntroduccion;

    DesaparecerVideo();
    ColocaVideo();

    Cartel[0]->setVisible(false);
    Cartel[1]->setVisible(false);
    Flecha[0]->setVisible(false);
    Flecha[1]->setVisible(false);
    Quiroval->setVisible(false);
    Dibujos->setVisible(false);
    for (int k = 0; k <= 6; ++k)
        ImagenVocab[k]->setVisible(false);
    for (int k = 0; k <= 9; ++k) {
        LabelFrases[k]->setVisible(false);
        LabelNumeroFrases[k]->setVisible(false);
    }
    for (int k = 0; k <= 17; ++k) {
        Frases[k]->setVisible(false);
        Vocab[k]->setVisible(false);
    }

    Quiroval->setVisible(true);

    for (int b = 1; b <= 4; ++b)
        BloqueNVocab[b]->setVisible(false);
    Image1->setVisible(true);
    Image2->setVisible(true);
    PulsaNumero->setVisible(false);
    Cuadrado->setVisible(false);

    PictureIntroduccion->setVisible(true);

    setHint(QStringLiteral("Haz clic en los botones para ver las secuencias de vídeo"));
}

void Principal::BAyuda_Click()
{
    ayuda_->Show();
}

void Principal::BCreditos_Click()
{
    creditos_->Show();
}

}  // namespace course
