#pragma once
// The course state the window's handlers share. Truth values are 16-bit,
// 0 false and -1 true, as the lesson handlers test them.
#include <QString>
#include <cstdint>

namespace course {

constexpr std::int16_t ModoFrases = 0;
constexpr std::int16_t ModoVocabulario = 1;
constexpr std::int16_t ModoIntroduccion = 2;

constexpr std::int16_t False = 0;
constexpr std::int16_t True = -1;

struct CourseState {
    std::int16_t Modo = 0;            // the part on show
    std::int16_t Leccion = 0;         // open lesson, 0 to 17
    std::int16_t BloqueActual = 0;    // block of the open vocabulary lesson, 1 to 4
    std::int16_t LeccionElegida = 0;  // a lesson opened since the part was chosen
    QString Carpeta;                  // program folder; content paths hang off it
    QString NombreVideo;              // the phrase or word video last chosen
};

}  // namespace course
