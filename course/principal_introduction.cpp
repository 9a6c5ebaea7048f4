// The introduction panel's twelve videos.
#include "course/principal.h"

#include "platform/controls.h"
#include "platform/videowindow.h"

#include <QPushButton>

namespace course {

namespace {

// VideosIntroduccion: button index to video name.
const std::array<QString, 12> VideosIntroduccion = {
    QStringLiteral("alfabeto"), QStringLiteral("genero1"),  QStringLiteral("genero2"),
    QStringLiteral("genero3"),  QStringLiteral("numero1"),  QStringLiteral("numero2"),
    QStringLiteral("numero3"),  QStringLiteral("tverbal"),  QStringLiteral("pronomb1"),
    QStringLiteral("pronomb2"), QStringLiteral("pronomb3"), QStringLiteral("numeros"),
};

}  // namespace

void Principal::BvideoIntroduccion_Click(std::int16_t Index)
{
    const QString& name = VideosIntroduccion[Index];

    MCIWnd1->setVisible(true);
    MCIWnd1->setFichero(state_.Carpeta + QStringLiteral("\\introduccion\\") + name + QStringLiteral(".mpg"));

    BZoomActiva->setVisible(true);
    BZoomDesactiva->setVisible(true);
    BVelocidadLenta->setVisible(true);
    BVelocidadNormal->setVisible(true);
    Shape1->setVisible(true);

    setHint(QStringLiteral("Haz clic en el triángulo situado en la parte inferior de la ventana de vídeo para verlo "
                           "otra vez"));

    MCIWnd1->setComando(QStringLiteral("play"));
}

}  // namespace course
