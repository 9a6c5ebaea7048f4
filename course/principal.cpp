/*
 * Builds the course window in two stages. The constructor runs the generated layout, keeps its
 * control pointers and sizes the video window. connectHandlers wires the clicks later, because it
 * needs phrase rows and setHint needs a card that only Form_Load makes. Closing runs Form_Unload,
 * then closes the cards, then emits closed().
 */
#include "course/principal.h"

#include "cards/ayuda.h"
#include "cards/creditos.h"
#include "platform/controls.h"
#include "platform/ending.h"
#include "platform/videowindow.h"
#include "ui_principal.h"

#include <QCloseEvent>
#include <QPainter>

namespace course {

using platform::elementName;

namespace {

// Searches the whole widget tree below root for a W with that object name. The assertion exists in
// debug builds only; elsewhere a missing name gives null.
template <class W>
W* control(QWidget* root, const QString& name)
{
    W* w = root->findChild<W*>(name);
    Q_ASSERT_X(w, "Principal", qPrintable(QStringLiteral("the layout has no control ") + name));
    return w;
}

// Fills out[first] to out[first + count - 1], so slot and layout index agree. first + count must
// not exceed N: a first above 0 needs its own count.
template <class W, std::size_t N>
void collect(QWidget* root, const char* array, std::array<W*, N>& out, std::size_t first = 0, std::size_t count = N)
{
    for (std::size_t i = first; i < first + count; ++i)
        out[i] = control<W>(root, elementName(array, static_cast<int>(i)));
}

}  // namespace

Principal::Principal(std::unique_ptr<platform::MediaEngine> engine, QWidget* parent) : QWidget(parent)
{
    // The course window's own default font, which the introduction panel's
    // buttons and labels take (see installFontSubstitutes for its size).
    QFont font(QStringLiteral("MS Sans Serif"));
    // Pixels, not points, keep the text the same size whatever the screen's DPI, in step with the
    // fixed window.
    font.setPixelSize(10);
    setFont(font);

    Ui::Principal ui;
    ui.setupUi(this);
    // Borderless, fixed, and without a task-bar button.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(size());
    move(0, 0);

    // Must come before the first use of MCIWnd1, which is null until then.
    collectControls(ui);
    if (engine)
        MCIWnd1->setEngine(std::move(engine));
    // The layout gives the video window its design size. Read both first:
    // each setter resizes the widget.
    const QSize design = MCIWnd1->size();
    MCIWnd1->setWidth(design.width());
    MCIWnd1->setHeight(design.height());
    platform::applyLayoutPointers(this);
}

// Defaulted here, where the card types are complete, as their unique_ptr members need to delete
// them.
Principal::~Principal() = default;

// ui is a local of the constructor, but the widgets it points to belong to the window's tree, so
// the copied pointers outlive it.
void Principal::collectControls(const Ui::Principal& ui)
{
    MCIWnd1 = ui.MCIWnd1;
    BComienzo = ui.BComienzo;
    BIntroduccion = ui.BIntroduccion;
    BFrases = ui.BFrases;
    BVocabulario = ui.BVocabulario;
    BAyuda = ui.BAyuda;
    BCreditos = ui.BCreditos;
    BSalir = ui.BSalir;
    BZoomActiva = ui.BZoomActiva;
    BZoomDesactiva = ui.BZoomDesactiva;
    BVelocidadLenta = ui.BVelocidadLenta;
    BVelocidadNormal = ui.BVelocidadNormal;
    Shape1 = ui.Shape1;
    Cuadrado = ui.Cuadrado;
    Quiroval = ui.Quiroval;
    Image1 = ui.Image1;
    Image2 = ui.Image2;
    PulsaNumero = ui.PulsaNumero;
    Dibujos = ui.Dibujos;
    PictureIntroduccion = ui.PictureIntroduccion;
    collect(this, "Frases", Frases);
    collect(this, "Vocab", Vocab);
    collect(this, "Cartel", Cartel);
    collect(this, "Flecha", Flecha);
    // Block titles count from 1: slots 1 to 4 are filled and slot 0 stays null, so a loop over
    // this array must skip it.
    collect(this, "BloqueNVocab", BloqueNVocab, 1, 4);
    collect(this, "ImagenVocab", ImagenVocab);
    collect(this, "BvideoIntroduccion", BvideoIntroduccion);
    // Element 0 of the row arrays; Form_Load creates the rest.
    LabelFrases[0] = ui.LabelFrases_0;
    LabelNumeroFrases[0] = ui.LabelNumeroFrases_0;
    LabelVideo[0] = ui.LabelVideo_0;
}

// Run once, after the ten phrase rows exist: the constructor fills only LabelFrases[0], and a
// second run would make each click call its handler twice.
void Principal::connectHandlers()
{
    // Each handler is entered through handlerSlot: an end of the program
    // inside one stops it there, in the tests as in the program.
    using platform::handlerSlot;
    connect(BComienzo, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BComienzo_Click));
    connect(BIntroduccion, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BIntroduccion_Click));
    connect(BFrases, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BFrases_Click));
    connect(BVocabulario, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BVocabulario_Click));
    connect(BAyuda, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BAyuda_Click));
    connect(BCreditos, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BCreditos_Click));
    connect(BSalir, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BSalir_Click));
    connect(BZoomActiva, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BZoomActiva_Click));
    connect(BZoomDesactiva, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BZoomDesactiva_Click));
    connect(BVelocidadLenta, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BVelocidadLenta_Click));
    connect(BVelocidadNormal, &QAbstractButton::clicked, this, handlerSlot(this, &Principal::BVelocidadNormal_Click));
    // The index sent is zero-based: lesson number 1 sends 0 and number 18 sends 17.
    for (std::int16_t i = 0; i < 18; ++i) {
        connect(Frases[i], &platform::PictureControl::clicked, this, handlerSlot(this, &Principal::Frases_Click, i));
        connect(Vocab[i], &platform::PictureControl::clicked, this, handlerSlot(this, &Principal::Vocab_Click, i));
    }
    for (std::int16_t i = 0; i < 2; ++i)
        connect(Flecha[i], &platform::PictureControl::clicked, this, handlerSlot(this, &Principal::Flecha_Click, i));
    for (std::int16_t i = 0; i < 7; ++i)
        connect(ImagenVocab[i], &platform::PictureControl::clicked, this,
                handlerSlot(this, &Principal::ImagenVocab_Click, i));
    for (std::int16_t i = 0; i < 12; ++i)
        connect(BvideoIntroduccion[i], &QAbstractButton::clicked, this,
                handlerSlot(this, &Principal::BvideoIntroduccion_Click, i));
    for (std::int16_t i = 0; i < 10; ++i)
        connect(LabelFrases[i], &platform::TransparentLabel::clicked, this,
                handlerSlot(this, &Principal::LabelFrases_Click, i));
}

void Principal::paintEvent(QPaintEvent*)
{
    // When the Picture property is not set, value() yields a null pixmap, which draws nothing.
    QPainter painter(this);
    painter.drawPixmap(0, 0, property("Picture").value<QPixmap>());
}

void Principal::closeEvent(QCloseEvent* event)
{
    // Runs before the cards are closed, so they still exist for it if Form_Load made them.
    Form_Unload();
    event->accept();
    // The cards are hidden, never unloaded: close them with the window so
    // the program ends. A window closed before Form_Load has none.
    if (ayuda_)
        ayuda_->close();
    if (creditos_)
        creditos_->close();
    Q_EMIT closed();
}

// Call only after Form_Load, since ayuda_ is null before it.
void Principal::setHint(const QString& text)
{
    ayuda_->CartelAyuda()->setText(text);
}

}  // namespace course
