#pragma once
// The help card: one label, the hint the course window last wrote.
#include "cards/card.h"

#include <memory>

namespace Ui {
class Ayuda;
}
namespace platform {
class TransparentLabel;
}

namespace cards {

class Ayuda : public Card {
    Q_OBJECT
public:
    Ayuda();
    ~Ayuda() override;

    platform::TransparentLabel* CartelAyuda() const;

private:
    std::unique_ptr<Ui::Ayuda> ui;
};

}  // namespace cards
