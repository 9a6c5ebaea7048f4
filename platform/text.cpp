#include "platform/text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {
namespace {

constexpr char kCodePage[] = "windows-1252";
constexpr auto kFlags = QStringConverter::Flag::Stateless;

}  // namespace

bool hasWindows1252()
{
    return QStringDecoder(kCodePage, kFlags).isValid() && QStringEncoder(kCodePage, kFlags).isValid();
}

QString fromWindows1252(QByteArrayView bytes)
{
    // Opening ICU's converter costs several times what decoding an item does;
    // the content files are decoded item by item: one per thread, kept.
    thread_local QStringDecoder decoder(kCodePage, kFlags);
    return decoder(bytes);
}

QByteArray toWindows1252(const QString& text)
{
    QStringEncoder encoder(kCodePage, kFlags);
    QByteArray out = encoder(text);
    if (!encoder.hasError())
        return out;
    // ICU writes its substitute 0x1A, one byte per character, where the code
    // page has none; Windows writes '?'. A real U+001A stays as it is.
    qsizetype j = 0;
    for (qsizetype i = 0; i < text.size() && j < out.size(); ++i, ++j) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        if (out[j] == '\x1A' && ch != QChar(0x1A))
            out[j] = '?';
    }
    return out;
}

}  // namespace platform
