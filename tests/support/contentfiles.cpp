#include "tests/support/contentfiles.h"

namespace testsupport {

QByteArray phraseFile(int records, const QByteArray& eol)
{
    QByteArray out;
    for (int n = 1; n <= records; ++n)
        out += "Frase " + QByteArray::number(n) + ",f" + QByteArray::number(n) + eol;
    return out;
}

QByteArray phraseFileWithFirst(const QByteArray& record)
{
    const QByteArray whole = phraseFile();
    return record + whole.sliced(whole.indexOf("\r\n"));
}

QByteArray vocabFile(int items, const QByteArray& eol)
{
    QByteArray out;
    for (int n = 1; n <= items; ++n)
        out += "v" + QByteArray::number(n) + (n % 7 == 0 ? eol : QByteArray(","));
    return out;
}

}  // namespace testsupport
