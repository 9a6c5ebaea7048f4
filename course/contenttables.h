#pragma once
// The course's content tables and the reader of the two content files.
//
// A content file is a sequence of Windows-1252 text items. Items are
// separated by commas or line ends; an item that begins with a double quote
// runs to the next double quote and may hold commas and line ends. Beyond
// that, what files made by hand need:
//   - CR LF, a lone LF and a lone CR are all line ends; blank lines and a
//     line end right after a comma add no item (",," is one empty item);
//   - spaces and tabs around an unquoted item are not part of it; text after
//     a closing quote, up to the next separator, is ignored;
//   - a UTF-8 byte-order mark at the start is skipped, and the text after it
//     is read as UTF-8 when it is valid UTF-8 (a file saved by a modern
//     editor); an end-of-file mark (Ctrl-Z) ends the file;
//   - items after the last one needed are never looked at, and only the
//     first kContentFileLimit bytes are read.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace course {

constexpr int kRegistrosFrase = 180;
constexpr int kRegistrosVocab = 504;

// Entry 0 of each table is never filled or read.
struct ContentTables {
    std::array<QString, kRegistrosFrase + 1> TextoFrases;
    std::array<QString, kRegistrosFrase + 1> VideoFrases;
    std::array<QString, kRegistrosVocab + 1> VideoVocab;
};

// The first `wanted` items of `bytes` (fewer when the file ends before).
// `end`, when given, receives how many bytes the items took: bytes.size()
// when the last item may go on past them.
QStringList readItems(QByteArrayView bytes, qsizetype wanted, qsizetype* end = nullptr);

// What is read of each content file at most: far beyond 504 names or 180
// phrases, and memory stays bounded whatever the file holds.
constexpr qint64 kContentFileLimit = 4 << 20;

struct ReadError {
    QString message;  // for a person: names the file and what is wrong
};

// Reads `carpeta` + "\frases.txt", then `carpeta` + "\vocab.txt", into
// `tables`. On failure `tables` is left as it was.
std::optional<ReadError> readContentTables(const QString& carpeta, ContentTables& tables);

}  // namespace course
