#pragma once
// Twips: 1/1440 inch, the unit of window places on Windows (15 to the pixel
// at 96 dots per inch), in which the course places its window and cards.
#include <cmath>

namespace platform {

constexpr double kTwipsPerInch = 1440.0;

// Twips per logical pixel of the primary screen (15 at 96 dpi).
double twipsPerPixel();

inline int twipsToPixels(double twips, double perPixel)
{
    return static_cast<int>(std::lround(twips / perPixel));
}
inline int twipsToPixels(double twips) { return twipsToPixels(twips, twipsPerPixel()); }

}  // namespace platform
