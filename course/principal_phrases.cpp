// Phrase lessons: opening a lesson from its number, playing a phrase.
#include "course/principal.h"

#include "platform/controls.h"
#include "platform/sound.h"

namespace course {

void Principal::Frases_Click(std::int16_t Index)
{
    // The heading of an open lesson is this same picture: ignore it.
    if (state_.LeccionElegida == True)
        return;

    state_.Leccion = Index;
    leaveNumberGrid(ModoFrases);
    showHeading(ModoFrases);
    Cartel[0]->setVisible(true);

    // The opening's sound comes once heading and banner are on show.
    sndPlaySoundA("son1.wav", SND_ASYNC);

    Flecha[0]->move(288, Flecha[0]->y());
    Flecha[1]->move(432, Flecha[1]->y());
    showArrows(ModoFrases);

    markLessonOpen(ModoFrases);
    fillPhrasePage();
    ColocarFrases();

    setHint(QStringLiteral("Haz clic en una frase de esta lección o en las flechas de la parte superior para elegir "
                           "otra lección u otro bloque dentro de la misma lección"));
}

void Principal::LabelFrases_Click(std::int16_t Index)
{
    playPageVideo(QStringLiteral("\\frases\\"), Index, Hint::Replay);
}

}  // namespace course
