#pragma once
// Text of Windows: 8-bit Windows-1252, through Qt's own converter (which Qt
// on Linux takes from ICU).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Whether Qt has the Windows-1252 converter; without it the course cannot
// be read, and the program stops at start-up.
bool hasWindows1252();

// Every byte maps to one character; 0x80 to 0x9F are the code page's own
// (€ ‚ „ … ‘ ’ “ ” – — …), the five bytes it leaves undefined map to U+0081,
// U+008D, U+008F, U+0090 and U+009D as Windows itself does.
QString fromWindows1252(QByteArrayView bytes);

// The reverse; a character outside the code page becomes '?'.
QByteArray toWindows1252(const QString& text);

}  // namespace platform
