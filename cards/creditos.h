#pragma once
// The credits card: the course's credits, never changed.
#include "cards/card.h"

#include <memory>

namespace Ui {
class Creditos;
}

namespace cards {

class Creditos : public Card {
    Q_OBJECT
public:
    Creditos();
    ~Creditos() override;

private:
    std::unique_ptr<Ui::Creditos> ui;
};

}  // namespace cards
