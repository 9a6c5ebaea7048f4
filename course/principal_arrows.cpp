// The lesson arrows: one page back or forward, a lesson in the phrase part,
// a block in the vocabulary part.
#include "course/principal.h"

#include "platform/controls.h"
#include "platform/sound.h"

namespace course {

void Principal::Flecha_Click(std::int16_t Index)
{
    const bool forward = Index == 1;
    const bool step = Index == 0 || Index == 1;
    const int Leccion = state_.Leccion;
    const int Bloque = state_.BloqueActual;
    // The arrow rule never shows an arrow at its end; should one be clicked
    // there all the same, it is a sound-only click rather than a page outside
    // the course.
    const bool phraseStep = step && state_.Modo == ModoFrases && (forward ? Leccion < 17 : Leccion > 0);
    const bool blockStep = step && state_.Modo == ModoVocabulario
                           && (forward ? !(Leccion == 17 && Bloque == 4) : !(Leccion == 0 && Bloque == 1));

    if (phraseStep) {
        Frases[state_.Leccion]->setVisible(false);
        state_.Leccion += forward ? 1 : -1;
        if (forward ? state_.Leccion == 17 : state_.Leccion == 0)
            Flecha[Index]->setVisible(false);
        platform::PictureControl* heading = Frases[state_.Leccion];
        heading->move(heading->x(), 30);
        heading->move(state_.Leccion <= 8 ? 368 : 356, heading->y());
        heading->setVisible(true);
        platform::PictureControl* other = Flecha[forward ? 0 : 1];
        if (other->isHidden())
            other->setVisible(true);
        for (int k = 0; k <= 9; ++k) {
            LabelFrases[k]->setText(tables_.TextoFrases[10 * state_.Leccion + k + 1]);
            LabelVideo[k]->setText(tables_.VideoFrases[10 * state_.Leccion + k + 1]);
        }
    } else if (blockStep) {
        if (forward) {
            state_.BloqueActual += 1;
            if (state_.BloqueActual == 5)
                state_.BloqueActual = 1;
        } else {
            state_.BloqueActual -= 1;
            if (state_.BloqueActual == 0)
                state_.BloqueActual = 4;
        }
        for (int b = 1; b <= 4; ++b)
            BloqueNVocab[b]->setVisible(false);
        BloqueNVocab[state_.BloqueActual]->setVisible(true);
        // Tested with the lesson of before the step; a step across lessons
        // never lands on the first or the last page.
        if (forward ? (state_.Leccion == 17 && state_.BloqueActual == 4)
                    : (state_.Leccion == 0 && state_.BloqueActual == 1))
            Flecha[Index]->setVisible(false);
        if (forward ? state_.BloqueActual == 1 : state_.BloqueActual == 4) {
            Vocab[state_.Leccion]->setVisible(false);
            state_.Leccion += forward ? 1 : -1;
            platform::PictureControl* heading = Vocab[state_.Leccion];
            heading->move(heading->x(), 30);
            heading->move(state_.Leccion <= 8 ? 432 : 418, heading->y());
            heading->setVisible(true);
        }
        platform::PictureControl* other = Flecha[forward ? 0 : 1];
        if (other->isHidden())
            other->setVisible(true);
        if (!CargarDibujo())
            return;
        for (int k = 0; k <= 6; ++k)
            LabelVideo[k]->setText(tables_.VideoVocab[28 * state_.Leccion + 7 * (state_.BloqueActual - 1) + k + 1]);
    }

    sndPlaySoundA("son2.wav", SND_ASYNC);
}

}  // namespace course
