// The steps that place, show or hide groups of controls: the layout's six
// operations, and the steps several handlers take. Only playInVideoPanel
// writes the hint or sends the video window a command; none plays a sound.
#include "course/principal.h"

#include "platform/controls.h"
#include "platform/videowindow.h"

#include <QPushButton>

#include <initializer_list>

namespace course {

namespace {

// PosicionesNumeros: where lesson number i stands on the grid, in both parts.
constexpr std::array<QPoint, 18> PosicionesNumeros = {{
    {82, 248}, {148, 248}, {210, 248}, {280, 248}, {346, 248},
    {82, 320}, {148, 320}, {210, 320}, {280, 320}, {336, 320},
    {68, 394}, {156, 394}, {244, 394}, {336, 394},
    {68, 468}, {156, 468}, {244, 468}, {336, 468},
}};

// The drawing's cells: three across the top band, two centred in each of
// the two lower bands.
constexpr std::array<QPoint, 7> CeldasVocab = {{
    {24, 96}, {174, 96}, {324, 96},
    {99, 256}, {249, 256},
    {99, 416}, {249, 416},
}};

template <class Controls>
void setAllVisible(const Controls& controls, bool shown)
{
    for (QWidget* c : controls)
        c->setVisible(shown);
}

void setAllVisible(std::initializer_list<QWidget*> controls, bool shown)
{
    for (QWidget* c : controls)
        c->setVisible(shown);
}

template <class Controls>
void setAllPointers(const Controls& controls, int pointer)
{
    for (QWidget* c : controls)
        platform::setMousePointer(c, pointer);
}

}  // namespace

void Principal::ActivarPunteros()
{
    setAllPointers(Frases, platform::kPointerCustom);
    setAllPointers(Vocab, platform::kPointerCustom);
}

void Principal::ColocaVideo()
{
    // The speed buttons stand 5 pixels right of their place in the layout.
    static constexpr PanelPlacement kNormal{{516, 344}, {524, 352}, {524, 384}, {640, 352}, {640, 384}, {516, 128}, 100};
    placeVideoPanel(kNormal);
}

void Principal::DesaparecerVideo()
{
    // A playing video is hidden, not stopped.
    setAllVisible(panelControls(), false);
    MCIWnd1->setVisible(false);
}

void Principal::ColocarFrases()
{
    setAllVisible(LabelFrases, true);
    setAllVisible(LabelNumeroFrases, true);
}

void Principal::ColocarNumeros()
{
    for (std::size_t i = 0; i < PosicionesNumeros.size(); ++i) {
        Frases[i]->move(PosicionesNumeros[i]);
        Vocab[i]->move(PosicionesNumeros[i]);
    }
}

void Principal::ColocarImagenesVocab()
{
    for (std::size_t k = 0; k < CeldasVocab.size(); ++k)
        ImagenVocab[k]->move(CeldasVocab[k]);
    setAllVisible(ImagenVocab, true);
}

void Principal::placeVideoPanel(const PanelPlacement& at)
{
    // Moves only: each member keeps its size and stays shown or hidden.
    Shape1->move(at.frame);
    BZoomActiva->move(at.zoomOn);
    BZoomDesactiva->move(at.zoomOff);
    BVelocidadLenta->move(at.slow);
    BVelocidadNormal->move(at.normal);
    MCIWnd1->move(at.video);
    MCIWnd1->setPorcentajeZoom(at.zoom);
}

void Principal::playInVideoPanel(const QString& video, Hint hint)
{
    // In this order: the window is on show when its file comes, and "play"
    // comes last, with the whole panel and the hint in place. The panel is
    // not moved: it plays where it stands, zoomed or not.
    MCIWnd1->setVisible(true);
    MCIWnd1->setFichero(state_.Carpeta + video + QStringLiteral(".mpg"));
    setAllVisible(panelControls(), true);
    if (hint == Hint::Replay)
        setHint(QStringLiteral("Haz clic en el triángulo situado en la parte inferior de la ventana de vídeo para "
                               "verlo otra vez"));
    MCIWnd1->setComando(QStringLiteral("play"));
}

void Principal::playPageVideo(const QString& folder, std::int16_t Index, Hint hint)
{
    // The name is read back from the page's hidden name label, not from the
    // table, and kept.
    state_.NombreVideo = LabelVideo[Index]->text();
    playInVideoPanel(folder + state_.NombreVideo, hint);
}

void Principal::leavePart()
{
    // Whatever was on show (a grid, a lesson, a video, the zoom), a part
    // switch starts from this: the video panel hidden at its normal place,
    // every control of a lesson and both sets of numbers hidden, the title
    // and the two decoration pictures on show.
    DesaparecerVideo();
    ColocaVideo();
    PictureIntroduccion->setVisible(false);
    setAllVisible(Cartel, false);
    setAllVisible(Flecha, false);
    Dibujos->setVisible(false);
    setAllVisible(ImagenVocab, false);
    setAllVisible(LabelFrases, false);
    setAllVisible(LabelNumeroFrases, false);
    setAllVisible(blockTitles(), false);
    setAllVisible(Frases, false);
    setAllVisible(Vocab, false);
    setAllVisible({Quiroval, Image1, Image2}, true);
}

void Principal::leaveNumberGrid(std::int16_t modo)
{
    setAllVisible(lessonNumbers(modo), false);
    setAllVisible({Cuadrado, PulsaNumero, Quiroval}, false);
}

void Principal::markLessonOpen(std::int16_t modo)
{
    // From now on a click on the heading, this part's number, is ignored;
    // none of the numbers shows the hand.
    state_.LeccionElegida = True;
    setAllPointers(lessonNumbers(modo), platform::kPointerDefault);
}

void Principal::showHeading(std::int16_t modo)
{
    // The open lesson's number beside its banner; the two-digit numbers of
    // lessons 10 to 18 stand further left.
    const bool twoDigits = state_.Leccion > 8;
    const int left = modo == ModoFrases ? (twoDigits ? 356 : 368) : (twoDigits ? 418 : 432);
    platform::PictureControl* heading = lessonNumbers(modo)[state_.Leccion];
    heading->move(left, 30);
    heading->setVisible(true);
}

// A page is a lesson in the phrase part, a block in the vocabulary part.
bool Principal::onFirstPage(std::int16_t modo) const
{
    return state_.Leccion == 0 && (modo == ModoFrases || state_.BloqueActual == 1);
}

bool Principal::onLastPage(std::int16_t modo) const
{
    return state_.Leccion == 17 && (modo == ModoFrases || state_.BloqueActual == 4);
}

void Principal::showArrows(std::int16_t modo)
{
    // The arrow rule: no arrow is on show at its end of the part.
    Flecha[0]->setVisible(!onFirstPage(modo));
    Flecha[1]->setVisible(!onLastPage(modo));
}

void Principal::fillPhrasePage()
{
    for (int k = 0; k <= 9; ++k) {
        const int entry = 10 * state_.Leccion + k + 1;
        LabelFrases[k]->setText(tables_.TextoFrases[entry]);
        LabelVideo[k]->setText(tables_.VideoFrases[entry]);
    }
}

void Principal::fillWordPage()
{
    // Names 7 to 9 keep what they hold.
    for (int k = 0; k <= 6; ++k)
        LabelVideo[k]->setText(tables_.VideoVocab[28 * state_.Leccion + 7 * (state_.BloqueActual - 1) + k + 1]);
}

void Principal::showLessonContent(bool shown)
{
    // What zoom covers and uncovers in the part on show. Nothing moves: all
    // comes back where the lesson put it, the arrows by their rule. In the
    // vocabulary part the cells and the block title stay.
    switch (state_.Modo) {
    case ModoFrases:
        setAllVisible(LabelFrases, shown);
        setAllVisible(LabelNumeroFrases, shown);
        break;
    case ModoVocabulario:
        Dibujos->setVisible(shown);
        break;
    case ModoIntroduccion:
        PictureIntroduccion->setVisible(shown);
        return;
    }
    Cartel[state_.Modo == ModoFrases ? 0 : 1]->setVisible(shown);
    lessonNumbers(state_.Modo)[state_.Leccion]->setVisible(shown);
    if (shown)
        showArrows(state_.Modo);
    else
        setAllVisible(Flecha, false);
}

std::array<platform::PictureControl*, 18>& Principal::lessonNumbers(std::int16_t modo)
{
    return modo == ModoFrases ? Frases : Vocab;
}

std::array<QWidget*, 5> Principal::panelControls() const
{
    return {Shape1, BZoomActiva, BZoomDesactiva, BVelocidadLenta, BVelocidadNormal};
}

std::span<platform::PictureControl* const> Principal::blockTitles() const
{
    return std::span(BloqueNVocab).subspan(1);
}

}  // namespace course
