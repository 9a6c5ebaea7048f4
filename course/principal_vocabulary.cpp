// Vocabulary lessons: opening a lesson at its first block, playing a word.
#include "course/principal.h"

#include "platform/controls.h"
#include "platform/ending.h"
#include "platform/paths.h"
#include "platform/sound.h"

namespace course {

void Principal::CargarDibujo()
{
    // Loaded anew on every opening and every step: nothing is cached.
    const QString path = state_.Carpeta + QStringLiteral("\\dibujos\\dibu") + QString::number(state_.Leccion + 1)
                         + u'-' + QString::number(state_.BloqueActual) + QStringLiteral(".gif");
    QString reason;
    if (!Dibujos->loadPicture(path, &reason))
        platform::standardError(
            QStringLiteral("No se puede cargar el dibujo %1 (%2).").arg(platform::hostPath(path), reason));
}

void Principal::Vocab_Click(std::int16_t Index)
{
    if (state_.LeccionElegida == True)
        return;

    state_.BloqueActual = 1;
    state_.Leccion = Index;
    leaveNumberGrid(ModoVocabulario);
    Image1->setVisible(false);
    Image2->setVisible(false);

    // The opening's sound comes once the grid is gone, before the block title.
    sndPlaySoundA("son1.wav", SND_ASYNC);

    BloqueNVocab[1]->setVisible(true);
    Cartel[1]->setVisible(true);
    Flecha[0]->move(352, Flecha[0]->y());
    Flecha[1]->move(496, Flecha[1]->y());
    // Lesson 18 too has the forward arrow: its blocks 2 to 4 still follow.
    showArrows(ModoVocabulario);
    showHeading(ModoVocabulario);

    // A drawing that cannot be loaded ends the program here, with title,
    // banner, arrows and heading on show and nothing after them.
    Dibujos->move(24, 96);
    CargarDibujo();
    Dibujos->setVisible(true);

    markLessonOpen(ModoVocabulario);
    fillWordPage();
    ColocarImagenesVocab();

    setHint(QStringLiteral("Haz clic en un dibujo de esta lección o en las flechas de la parte superior para elegir "
                           "otra lección"));
}

void Principal::ImagenVocab_Click(std::int16_t Index)
{
    // No hint: the help card keeps the lesson's.
    playPageVideo(QStringLiteral("\\vocabulario\\"), Index, Hint::Unchanged);
}

}  // namespace course
