/*
 * Builds the help card from its layout and hands out the label that carries its hint.
 */
#include "cards/ayuda.h"

#include "ui_ayuda.h"

namespace cards {

Ayuda::Ayuda() : ui(std::make_unique<Ui::Ayuda>())
{
    ui->setupUi(this);
    finishLayout(ui->BVolver);
}

Ayuda::~Ayuda() = default;

platform::TransparentLabel* Ayuda::CartelAyuda() const { return ui->CartelAyuda; }

}  // namespace cards
