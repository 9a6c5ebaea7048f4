// The start button and the section menu.
#include "course/principal.h"

#include "cards/ayuda.h"
#include "cards/creditos.h"
#include "platform/controls.h"
#include "platform/videowindow.h"

namespace course {

void Principal::BComienzo_Click()
{
    // Deliberately hidden, sized and placed before the cover video stops.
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

void Principal::BFrases_Click() { chooseLessonPart(ModoFrases); }

void Principal::BVocabulario_Click() { chooseLessonPart(ModoVocabulario); }

void Principal::chooseLessonPart(std::int16_t modo)
{
    state_.Modo = modo;
    state_.LeccionElegida = False;
    leavePart();
    // Both sets of numbers back on the grid with the hand; this part's shown.
    ColocarNumeros();
    ActivarPunteros();
    PulsaNumero->setVisible(true);
    Cuadrado->setVisible(true);
    for (platform::PictureControl* number : lessonNumbers(modo))
        number->setVisible(true);
    setHint(QStringLiteral("Haz clic en los números para elegir lección"));
}

void Principal::BIntroduccion_Click()
{
    // The lesson flag stays; the numbers stay where they are, with the
    // pointer they have, until a grid is laid out again.
    state_.Modo = ModoIntroduccion;
    leavePart();
    PulsaNumero->setVisible(false);
    Cuadrado->setVisible(false);
    // Over the title picture, which is on show beneath it.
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
