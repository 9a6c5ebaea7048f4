#pragma once
// The course window. One class, its handlers in files named after what the
// learner does:
//   principal.cpp               the window built from its layout, the arrays
//   principal_layout.cpp        the steps that place, show or hide groups of
//                               controls, shared by the handlers
//   principal_startup.cpp       Form_Load, BSalir_Click, Form_Unload
//   principal_menu.cpp          the start button and the section menu
//   principal_phrases.cpp       phrase lessons
//   principal_vocabulary.cpp    vocabulary lessons
//   principal_introduction.cpp  the introduction panel's videos
//   principal_arrows.cpp        the lesson arrows
//   principal_zoom.cpp          zoom and speed
// Each handler is written as its steps in their order; a step that more than
// one handler takes is a member of its own. The layout itself is data:
// principal.ui.
#include "course/contenttables.h"
#include "course/coursestate.h"
#include "platform/sysinfo.h"
#include "platform/videowindow.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <memory>
#include <span>

class QPushButton;

namespace platform {
class GraphicButton;
class PictureBox;
class PictureControl;
class ShapeFrame;
class TransparentLabel;
}  // namespace platform

namespace Ui {
class Principal;
}

namespace cards {
class Ayuda;
class Creditos;
}  // namespace cards

namespace course {

class Principal : public QWidget {
    Q_OBJECT
public:
    // `engine`: the video window's media engine; null for libmpv's.
    explicit Principal(std::unique_ptr<platform::MediaEngine> engine = nullptr, QWidget* parent = nullptr);
    ~Principal() override;

    // The load handler; the caller shows the window when it returns (an end
    // of the program inside it never returns). The controls answer clicks only once it
    // has made the cards and the rows their handlers use.
    void Form_Load();

    platform::SysInfo SysInfo1;

    // What the tests look at. The cards are null until Form_Load.
    const CourseState& state() const { return state_; }
    const ContentTables& tables() const { return tables_; }
    cards::Ayuda* ayuda() const { return ayuda_.get(); }
    cards::Creditos* creditos() const { return creditos_.get(); }
    platform::VideoWindow* videoWindow() const { return MCIWnd1; }

Q_SIGNALS:
    // The window was closed from outside (not by the exit button).
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Where the video panel's members stand, and the video's zoom there.
    struct PanelPlacement {
        QPoint frame, zoomOn, zoomOff, slow, normal, video;
        int zoom;
    };

    void collectControls(const Ui::Principal& ui);
    void connectHandlers();

    // principal_layout.cpp: the six operations of the layout...
    void ActivarPunteros();
    void ColocaVideo();
    void DesaparecerVideo();
    void ColocarFrases();
    void ColocarNumeros();
    void ColocarImagenesVocab();
    // ...and the steps the handlers share. `modo` names a lesson part:
    // ModoFrases or ModoVocabulario.
    void placeVideoPanel(const PanelPlacement& at);
    enum class Hint { Replay, Unchanged };
    void playInVideoPanel(const QString& video, Hint hint);  // `video`: under Carpeta, without ".mpg"
    void playPageVideo(const QString& folder, std::int16_t Index, Hint hint);  // the video of row or cell Index
    void leavePart();
    void leaveNumberGrid(std::int16_t modo);
    void markLessonOpen(std::int16_t modo);
    void showHeading(std::int16_t modo);
    bool onFirstPage(std::int16_t modo) const;
    bool onLastPage(std::int16_t modo) const;
    void showArrows(std::int16_t modo);
    void fillPhrasePage();
    void fillWordPage();
    void showLessonContent(bool shown);
    std::array<platform::PictureControl*, 18>& lessonNumbers(std::int16_t modo);
    std::array<QWidget*, 5> panelControls() const;  // the video panel but its video window
    std::span<platform::PictureControl* const> blockTitles() const;

    // principal_startup.cpp
    void BSalir_Click();
    void Form_Unload();

    // principal_menu.cpp
    void BComienzo_Click();
    void BFrases_Click();
    void BVocabulario_Click();
    void chooseLessonPart(std::int16_t modo);
    void BIntroduccion_Click();
    void BAyuda_Click();
    void BCreditos_Click();

    // principal_phrases.cpp
    void Frases_Click(std::int16_t Index);
    void LabelFrases_Click(std::int16_t Index);

    // principal_vocabulary.cpp
    void Vocab_Click(std::int16_t Index);
    void ImagenVocab_Click(std::int16_t Index);
    void CargarDibujo();  // the block's drawing into Dibujos, or the standard error

    // principal_introduction.cpp
    void BvideoIntroduccion_Click(std::int16_t Index);

    // principal_arrows.cpp
    void Flecha_Click(std::int16_t Index);

    // principal_zoom.cpp
    void BZoomActiva_Click();
    void BZoomDesactiva_Click();
    void BVelocidadLenta_Click();
    void BVelocidadNormal_Click();

    void setHint(const QString& text);

    std::unique_ptr<cards::Ayuda> ayuda_;
    std::unique_ptr<cards::Creditos> creditos_;
    CourseState state_;
    ContentTables tables_;

    // The controls, named as in the layout: the handlers, the layout and the
    // tests' look-ups by object name then use one name for each. An array
    // holds the layout's "<name>_<index>" controls by their index.
    platform::VideoWindow* MCIWnd1 = nullptr;           // the video window: every video plays here
    platform::GraphicButton* BComienzo = nullptr;       // the start screen's one button
    platform::GraphicButton* BIntroduccion = nullptr;   // the section menu: introduction...
    platform::GraphicButton* BFrases = nullptr;         // ...phrases...
    platform::GraphicButton* BVocabulario = nullptr;    // ...vocabulary...
    platform::GraphicButton* BAyuda = nullptr;          // ...the help card...
    platform::GraphicButton* BCreditos = nullptr;       // ...the credits card...
    platform::GraphicButton* BSalir = nullptr;          // ...and the exit
    QPushButton* BZoomActiva = nullptr;                 // the video panel's buttons: zoom in...
    QPushButton* BZoomDesactiva = nullptr;              // ...zoom out...
    QPushButton* BVelocidadLenta = nullptr;             // ...slow speed...
    QPushButton* BVelocidadNormal = nullptr;            // ...normal speed
    platform::ShapeFrame* Shape1 = nullptr;             // the video panel's frame, around its buttons
    platform::ShapeFrame* Cuadrado = nullptr;           // the number grid's frame
    platform::PictureControl* Quiroval = nullptr;       // the title picture
    platform::PictureControl* Image1 = nullptr;         // the lettering picture, upper right
    platform::PictureControl* Image2 = nullptr;         // the emblem, upper right
    platform::PictureControl* PulsaNumero = nullptr;    // the grid's caption, "Pulsa número..."
    platform::PictureControl* Dibujos = nullptr;        // the drawing of the vocabulary block on show
    platform::PictureBox* PictureIntroduccion = nullptr;  // the introduction panel: texts and video buttons
    std::array<platform::PictureControl*, 18> Frases{};   // phrase lesson numbers 1 to 18; the open one is the heading
    std::array<platform::PictureControl*, 18> Vocab{};    // vocabulary lesson numbers, the same
    std::array<platform::PictureControl*, 2> Cartel{};    // the phrase (0) and vocabulary (1) banners
    std::array<platform::PictureControl*, 2> Flecha{};    // the back (0) and forward (1) arrows
    std::array<platform::PictureControl*, 5> BloqueNVocab{};  // block titles "Bloque 1" to "Bloque 4", by 1 to 4
    std::array<platform::PictureControl*, 7> ImagenVocab{};   // the drawing's seven word cells, clickable
    std::array<platform::TransparentLabel*, 10> LabelFrases{};        // the phrase rows
    std::array<platform::TransparentLabel*, 10> LabelNumeroFrases{};  // their numbers, "1:" to "10:"
    std::array<platform::TransparentLabel*, 10> LabelVideo{};         // never shown: the page's video names
    std::array<QPushButton*, 12> BvideoIntroduccion{};                // the introduction panel's video buttons
};

}  // namespace course
