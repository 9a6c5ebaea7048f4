#pragma once
// What the help and the credits card share: a fixed window with no close,
// minimise or maximise button, created hidden; placed by its outer top-left
// corner in twips; shown modally with no owner until its back button hides it.
#include <QDialog>

namespace platform {
class GraphicButton;
}

namespace cards {

class Card : public QDialog {
    Q_OBJECT
public:
    float Left() const;
    float Top() const;
    void setLeft(float twips);
    void setTop(float twips);

    // Modal; returns once the card is hidden again.
    void Show();

protected:
    Card();
    // Call at the end of the derived constructor, after the layout is set up.
    void finishLayout(platform::GraphicButton* back);

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BVolver_Click();
    void place();

    platform::GraphicButton* back_ = nullptr;
    float left_ = 0, top_ = 0;
    bool placed_ = false;
};

}  // namespace cards
