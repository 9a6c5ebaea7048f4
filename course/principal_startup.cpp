// Start-up, the exit button and the window's unload.
#include "course/principal.h"

#include "cards/ayuda.h"
#include "cards/creditos.h"
#include "platform/controls.h"
#include "platform/ending.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "platform/videowindow.h"

#include <cmath>

namespace course {

namespace {

// 800 x 600 pixels at 15 twips to the pixel.
constexpr long kAnchoDiseno = 12000;
constexpr long kAltoDiseno = 9000;

// The nearest whole number, halves to the even one. Held wider than 16 bits:
// a 4K desktop is 57600 twips and simply counts as wider.
long redondear(float twips)
{
    return static_cast<long>(std::nearbyint(static_cast<double>(twips)));
}

}  // namespace

void Principal::Form_Load()
{
    // 1. Both cards, hidden.
    ayuda_ = std::make_unique<cards::Ayuda>();
    creditos_ = std::make_unique<cards::Creditos>();

    // 2. The desktop check. A desktop lower than the window is refused as a
    // narrower one is: the frameless window would hang below its edge, exit
    // button and all.
    const long ancho = redondear(SysInfo1.AnchoEscritorio());
    const long alto = redondear(SysInfo1.AltoEscritorio());
    if (ancho < kAnchoDiseno || alto < kAltoDiseno) {
        setHint(QStringLiteral("El programa requiere una resolución de 800 x 600 píxeles. Ajuste el área del escritorio "
                               "a dicha resolución y arranque de nuevo el programa"));
        ayuda_->setLeft((SysInfo1.AnchoEscritorio() - 6000) / 2);
        ayuda_->setTop((SysInfo1.AltoEscritorio() - 6000) / 2);
        ayuda_->Show();
        platform::endProgram(0);
    }
    if (ancho > kAnchoDiseno) {
        setHint(QStringLiteral("El programa ha sido realizado para una resolución de 800 x 600 píxeles. Esta resolución "
                               "le permitirá ver las secuencias de vídeo a un tamaño mayor"));
        ayuda_->setLeft((SysInfo1.AnchoEscritorio() - 6000) / 2);
        ayuda_->setTop((SysInfo1.AltoEscritorio() - 6000) / 2);
        ayuda_->Show();
        // The help card's place, with 6000 for both sizes.
        creditos_->setLeft((SysInfo1.AnchoEscritorio() - 6000) / 2);
        creditos_->setTop((SysInfo1.AltoEscritorio() - 6000) / 2);
        const double perPixel = platform::twipsPerPixel();
        move(platform::twipsToPixels((SysInfo1.AnchoEscritorio() - 12000) / 2, perPixel),
             platform::twipsToPixels((SysInfo1.AltoEscritorio() - 9000) / 2, perPixel));
    }

    // 3. The program folder. One that cannot be known is no folder at all:
    // reading on would read from the root.
    QString problem;
    const std::optional<QString> carpeta = platform::currentProgramFolder(&problem);
    if (!carpeta)
        platform::standardError(QStringLiteral("No se puede leer la carpeta del programa: %1.").arg(problem));
    state_.Carpeta = *carpeta;

    // 4. The lesson numbers, which the layout has visible.
    for (int k = 0; k <= 17; ++k) {
        Vocab[k]->setVisible(false);
        Frases[k]->setVisible(false);
    }

    // 5. The phrase rows and their numbers.
    for (int i = 1; i <= 9; ++i) {
        LabelFrases[i] = platform::loadElement(LabelFrases[0], i);
        LabelNumeroFrases[i] = platform::loadElement(LabelNumeroFrases[0], i);
    }

    // 6. The page name table, one under the other.
    LabelVideo[0]->move(480, 112);
    for (int i = 1; i <= 9; ++i) {
        LabelVideo[i] = platform::loadElement(LabelVideo[0], i);
        LabelVideo[i]->move(LabelVideo[i]->x(), LabelVideo[i - 1]->y() + 16);
    }

    // 7. The rows in their places, numbered 1: to 10:.
    for (int k = 0; k <= 9; ++k) {
        const int top = 104 + 48 * k;
        LabelFrases[k]->move(44, top);
        LabelNumeroFrases[k]->move(k == 9 ? 16 : 20, top);
        LabelNumeroFrases[k]->setText(QString::number(k + 1) + u':');
    }
    // The cards and every row the handlers use exist from here on.
    connectHandlers();

    // 8. The introduction panel, hidden, in its place.
    PictureIntroduccion->move(24, 20);

    // 9, 10. The content tables.
    if (const auto error = readContentTables(state_.Carpeta, tables_))
        platform::standardError(error->message);

    // 11. The video panel in its normal place.
    ColocaVideo();

    // 12. The first hint.
    setHint(QStringLiteral("Haz clic en los botones de la parte inferior derecha"));

    // 13. The cover video, without its play bar.
    MCIWnd1->setVisible(true);
    MCIWnd1->setFichero(state_.Carpeta + QStringLiteral("\\portada.mpg"));
    MCIWnd1->setBarraVisible(false);
    MCIWnd1->move(150, 230);
    MCIWnd1->setComando(QStringLiteral("play"));
}

void Principal::BSalir_Click()
{
    // At once: the unload step does not run, the video window gets no "close".
    platform::endProgram(0);
}

void Principal::Form_Unload()
{
    MCIWnd1->setComando(QStringLiteral("close"));
}

}  // namespace course
