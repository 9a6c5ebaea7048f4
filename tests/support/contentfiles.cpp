/*
 * Builds the phrase and vocabulary tables in memory as comma-separated lines; nothing is written
 * to disk here.
 */
#include "tests/support/contentfiles.h"

namespace testsupport {

QByteArray phraseFile(int records, const QByteArray& eol)
{
    QByteArray out;
    for (int n = 1; n <= records; ++n)
        out += "Frase " + QByteArray::number(n) + ",f" + QByteArray::number(n) + eol;
    return out;
}

// The slice starts at the first line end and keeps it, so `record` is given without one: "A,b" is
// followed by "\r\n" and then record 2.
QByteArray phraseFileWithFirst(const QByteArray& record)
{
    const QByteArray whole = phraseFile();
    return record + whole.sliced(whole.indexOf("\r\n"));
}

// Every seventh item ends its line, so 504 items fill 72 lines; a count that is no multiple of 7
// ends in a comma.
QByteArray vocabFile(int items, const QByteArray& eol)
{
    QByteArray out;
    for (int n = 1; n <= items; ++n)
        out += "v" + QByteArray::number(n) + (n % 7 == 0 ? eol : QByteArray(","));
    return out;
}

// The files are written page after page, in the order the course reads them.
QByteArray pagedPhraseFile()
{
    QByteArray out;
    for (int lesson = 1; lesson <= 18; ++lesson) {
        for (int row = 1; row <= 10; ++row) {
            const QByteArray page = QByteArray::number(lesson) + '-' + QByteArray::number(row);
            out += "Frase " + page + ",f" + page + "\r\n";
        }
    }
    return out;
}

// 18 lessons of 4 blocks of 7 words give 504 items; v2-1-3 is item 28 + 3 = 31.
QByteArray pagedVocabFile()
{
    QByteArray out;
    for (int lesson = 1; lesson <= 18; ++lesson) {
        for (int block = 1; block <= 4; ++block) {
            for (int word = 1; word <= 7; ++word) {
                out += 'v' + QByteArray::number(lesson) + '-' + QByteArray::number(block) + '-'
                       + QByteArray::number(word) + (word == 7 ? "\r\n" : ",");
            }
        }
    }
    return out;
}

}  // namespace testsupport
