// Vocabulary lessons: opening a lesson at its first block, playing a word.
#include "course/principal.h"

#include "cards/ayuda.h"
#include "platform/controls.h"
#include "platform/ending.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/videowindow.h"

#include <QPushButton>

namespace course {

bool Principal::CargarDibujo()
{
    // Loaded anew on every opening and every step: nothing is cached.
    const QString path = state_.Carpeta + QStringLiteral("\\dibujos\\dibu") + QString::number(state_.Leccion + 1)
                         + u'-' + QString::number(state_.BloqueActual) + QStringLiteral(".gif");
    QString reason;
    if (Dibujos->loadPicture(path, &reason))
        return true;
    platform::standardError(
        QStringLiteral("No se puede cargar el dibujo %1 (%2).").arg(platform::hostPath(path), reason));
    return false;
}

void Principal::Vocab_Click(std::int16_t Index)
{
    if (state_.LeccionElegida == True)
        return;

    state_.BloqueActual = 1;
    state_.Leccion = Index;

    for (int k = 0; k <= 17; ++k)
        Vocab[k]->setVisible(false);

    Cuadrado->setVisible(false);
    Quiroval->setVisible(false);
    PulsaNumero->setVisible(false);
    Image1->setVisible(false);
    Image2->setVisible(false);

    sndPlaySoundA("son1.wav", SND_ASYNC);

    BloqueNVocab[1]->setVisible(true);
    Cartel[1]->setVisible(true);

    Flecha[0]->move(352, Flecha[0]->y());
    Flecha[0]->setVisible(Index != 0);
    // Lesson 18 too: its blocks 2 to 4 still follow.
    Flecha[1]->move(496, Flecha[1]->y());
    Flecha[1]->setVisible(true);

    platform::PictureControl* heading = Vocab[state_.Leccion];
    heading->move(heading->x(), 30);
    heading->move(Index <= 8 ? 432 : 418, heading->y());
    heading->setVisible(true);

    Dibujos->move(24, 96);
    if (!CargarDibujo())
        return;
    Dibujos->setVisible(true);

    state_.LeccionElegida = True;

    for (int k = 0; k <= 6; ++k)
        LabelVideo[k]->setText(tables_.VideoVocab[28 * Index + k + 1]);

    for (int k = 0; k <= 17; ++k)
        platform::setMousePointer(Vocab[k], platform::kPointerDefault);

    ColocarImagenesVocab();

    setHint(QStringLiteral("Haz clic en un dibujo de esta lección o en las flechas de la parte superior para elegir "
                           "otra lección"));
}

void Principal::ImagenVocab_Click(std::int16_t Index)
{
    state_.NombreVideo = LabelVideo[Index]->text();

    MCIWnd1->setVisible(true);
    MCIWnd1->setFichero(state_.Carpeta + QStringLiteral("\\vocabulario\\") + state_.NombreVideo
                        + QStringLiteral(".mpg"));

    BZoomActiva->setVisible(true);
    BZoomDesactiva->setVisible(true);
    BVelocidadLenta->setVisible(true);
    BVelocidadNormal->setVisible(true);
    Shape1->setVisible(true);

    // No hint: the help card keeps the lesson's.
    MCIWnd1->setComando(QStringLiteral("play"));
}

}  // namespace course
