// The lesson arrows: one page back or forward, a lesson in the phrase part,
// a block in the vocabulary part.
#include "course/principal.h"

#include "platform/controls.h"
#include "platform/sound.h"

namespace course {

void Principal::Flecha_Click(std::int16_t Index)
{
    const bool forward = Index == 1;
    const int step = forward ? 1 : -1;
    const std::int16_t modo = state_.Modo;
    // The arrow rule never shows an arrow at its end; should one be clicked
    // there all the same, it is a sound-only click rather than a page outside
    // the course. So is a click outside the two lesson parts.
    const bool turns = !(forward ? onLastPage(modo) : onFirstPage(modo));

    if (turns && modo == ModoFrases) {
        Frases[state_.Leccion]->setVisible(false);
        state_.Leccion += step;
        showHeading(modo);
        showArrows(modo);
        fillPhrasePage();
    } else if (turns && modo == ModoVocabulario) {
        // Past block 4 into the next lesson, or back past block 1.
        state_.BloqueActual += step;
        const bool otherLesson = state_.BloqueActual == 0 || state_.BloqueActual == 5;
        if (otherLesson)
            state_.BloqueActual = forward ? 1 : 4;
        for (platform::PictureControl* title : blockTitles())
            title->setVisible(false);
        BloqueNVocab[state_.BloqueActual]->setVisible(true);
        if (otherLesson) {
            Vocab[state_.Leccion]->setVisible(false);
            state_.Leccion += step;
            showHeading(modo);
        }
        showArrows(modo);
        // Loaded on every step, also within a lesson. A drawing that cannot
        // be loaded ends the program: no names and no sound after it.
        CargarDibujo();
        fillWordPage();
    }

    // Last, on every path that goes on.
    sndPlaySoundA("son2.wav", SND_ASYNC);
}

}  // namespace course
