/*
 * Builds the credits card from its layout; Card gives it its behaviour.
 */
#include "cards/creditos.h"

#include "ui_creditos.h"

namespace cards {

Creditos::Creditos() : ui(std::make_unique<Ui::Creditos>())
{
    ui->setupUi(this);
    finishLayout(ui->BVolver);
}

Creditos::~Creditos() = default;

}  // namespace cards
