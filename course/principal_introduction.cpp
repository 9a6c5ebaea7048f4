// The introduction panel's twelve videos.
#include "course/principal.h"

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
    // The name is not kept: no course state changes.
    playInVideoPanel(QStringLiteral("\\introduccion\\") + VideosIntroduccion[Index], Hint::Replay);
}

}  // namespace course
