// Phrase lessons: opening a lesson from its number, playing a phrase.
#include "course/principal.h"

#include "cards/ayuda.h"
#include "platform/controls.h"
#include "platform/sound.h"
#include "platform/videowindow.h"

#include <QPushButton>

namespace course {

void Principal::Frases_Click(std::int16_t Index)
{
    // The heading of an open lesson is this same picture: ignore it.
    if (state_.LeccionElegida == True)
        return;

    state_.Leccion = Index;

    for (int k = 0; k <= 17; ++k)
        Frases[k]->setVisible(false);
    Cuadrado->setVisible(false);
    PulsaNumero->setVisible(false);
    Quiroval->setVisible(false);

    platform::PictureControl* heading = Frases[state_.Leccion];
    heading->move(heading->x(), 30);
    heading->move(Index <= 8 ? 368 : 356, heading->y());
    heading->setVisible(true);

    Cartel[0]->setVisible(true);

    sndPlaySoundA("son1.wav", SND_ASYNC);

    Flecha[0]->move(288, Flecha[0]->y());
    Flecha[0]->setVisible(Index != 0);
    Flecha[1]->move(432, Flecha[1]->y());
    Flecha[1]->setVisible(Index != 17);

    state_.LeccionElegida = True;

    for (int k = 0; k <= 9; ++k) {
        LabelFrases[k]->setText(tables_.TextoFrases[10 * Index + k + 1]);
        LabelVideo[k]->setText(tables_.VideoFrases[10 * Index + k + 1]);
    }

    for (int k = 0; k <= 17; ++k)
        platform::setMousePointer(Frases[k], platform::kPointerDefault);

    ColocarFrases();

    setHint(QStringLiteral("Haz clic en una frase de esta lección o en las flechas de la parte superior para elegir "
                           "otra lección u otro bloque dentro de la misma lección"));
}

void Principal::LabelFrases_Click(std::int16_t Index)
{
    // Read back from the row's hidden name label, not from the table.
    state_.NombreVideo = LabelVideo[Index]->text();

    MCIWnd1->setVisible(true);
    MCIWnd1->setFichero(state_.Carpeta + QStringLiteral("\\frases\\") + state_.NombreVideo + QStringLiteral(".mpg"));

    BZoomActiva->setVisible(true);
    BZoomDesactiva->setVisible(true);
    BVelocidadLenta->setVisible(true);
    BVelocidadNormal->setVisible(true);
    Shape1->setVisible(true);

    setHint(QStringLiteral("Haz clic en el triángulo situado en la parte inferior de la ventana de vídeo para verlo "
                           "otra vez"));

    MCIWnd1->setComando(QStringLiteral("play"));
}

}  // namespace course
