#pragma once
// Text of the other platform: 8-bit Windows-1252.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Every byte maps to one character; 0x80 to 0x9F are the code page's own
// (€ ‚ „ … ‘ ’ “ ” – — …), the five bytes it leaves undefined map to U+0081,
// U+008D, U+008F, U+0090 and U+009D as Windows itself does.
QString fromWindows1252(QByteArrayView bytes);

// The reverse; a character outside the code page becomes '?'.
QByteArray toWindows1252(const QString& text);

}  // namespace platform
