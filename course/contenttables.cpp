#include "course/contenttables.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QFile>
#include <QStringDecoder>

#include <memory>

namespace course {
namespace {

constexpr char kEndOfFile = 0x1A;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

}  // namespace

QStringList readItems(QByteArrayView bytes, qsizetype wanted, qsizetype* end)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    // The mark comes from an editor that saved the file as UTF-8: its accents
    // are read as such, unless the bytes after it are not UTF-8 after all.
    bool utf8 = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        i = 3;
        const qsizetype mark = bytes.indexOf(kEndOfFile, i);
        utf8 = isUtf8(bytes.sliced(i, (mark < 0 ? n : mark) - i));
    }
    auto text = [utf8](QByteArrayView item) {
        return utf8 ? QString::fromUtf8(item) : platform::fromWindows1252(item);
    };

    // Past the item just read: up to and over the comma that ends it, or up
    // to the line end (which the next round skips).
    auto skipToSeparator = [&] {
        while (i < n && bytes[i] != ',' && !isLineEnd(bytes[i]) && bytes[i] != kEndOfFile)
            ++i;
        if (i < n && bytes[i] == ',')
            ++i;
    };

    while (items.size() < wanted) {
        while (i < n && (isBlank(bytes[i]) || isLineEnd(bytes[i])))
            ++i;
        if (i >= n || bytes[i] == kEndOfFile)
            break;

        if (bytes[i] == ',') {
            items.append(QString());
            ++i;
            continue;
        }
        if (bytes[i] == '"') {
            const qsizetype start = ++i;
            while (i < n && bytes[i] != '"' && bytes[i] != kEndOfFile)
                ++i;
            items.append(text(bytes.sliced(start, i - start)));
            if (i < n && bytes[i] == '"')
                ++i;
            skipToSeparator();
            continue;
        }
        const qsizetype start = i;
        while (i < n && bytes[i] != ',' && !isLineEnd(bytes[i]) && bytes[i] != kEndOfFile)
            ++i;
        qsizetype end = i;
        while (end > start && isBlank(bytes[end - 1]))
            --end;
        items.append(text(bytes.sliced(start, end - start)));
        if (i < n && bytes[i] == ',')
            ++i;
    }
    if (end)
        *end = i;
    return items;
}

namespace {

struct FileItems {
    QStringList items;
    std::optional<ReadError> error;
};

FileItems readFile(const QString& path, qsizetype wanted, const char* what)
{
    const QString host = platform::hostPath(path);
    platform::FileProblem problem;
    const std::unique_ptr<QFile> file = platform::openRegularFile(host, &problem);
    if (!file) {
        const QString reason = problem.kind == platform::FileProblem::Missing
                                   ? QStringLiteral("No se encuentra el archivo %1.").arg(host)
                                   : QStringLiteral("No se puede leer el archivo %1 (%2).").arg(host, problem.reason);
        return {{}, ReadError{reason}};
    }
    // One byte past the limit tells a file that goes on from one that ends there.
    QByteArray bytes = file->read(kContentFileLimit + 1);
    const bool cut = bytes.size() > kContentFileLimit;
    if (cut) {
        // Not in the middle of a UTF-8 letter, which would fail the whole
        // file's UTF-8 check.
        qsizetype keep = kContentFileLimit;
        for (int k = 0; k < 3 && (uchar(bytes[keep - 1]) & 0xC0) == 0x80; ++k)
            --keep;
        if (uchar(bytes[keep - 1]) >= 0xC0)
            --keep;
        bytes.truncate(keep);
    }
    FileItems out;
    qsizetype end = 0;
    out.items = readItems(bytes, wanted, &end);
    if (cut && end == bytes.size()) {
        out.error = ReadError{QStringLiteral("El archivo %1 es demasiado grande: sus primeros %2 MB no tienen los %3 "
                                             "elementos que se necesitan.")
                                  .arg(host)
                                  .arg(kContentFileLimit >> 20)
                                  .arg(wanted)};
    } else if (out.items.size() < wanted) {
        out.error = ReadError{QStringLiteral("El archivo %1 termina antes de tiempo: tiene %2 elementos y se necesitan %3 (%4).")
                                  .arg(host)
                                  .arg(out.items.size())
                                  .arg(wanted)
                                  .arg(QString::fromUtf8(what))};
    }
    return out;
}

}  // namespace

std::optional<ReadError> readContentTables(const QString& carpeta, ContentTables& tables)
{
    // One file at a time, the phrases first; nothing is kept unless both read.
    FileItems frases = readFile(carpeta + QStringLiteral("\\frases.txt"), 2 * kRegistrosFrase,
                                "180 frases de dos elementos: texto y nombre del vídeo");
    if (frases.error)
        return frases.error;
    FileItems vocab = readFile(carpeta + QStringLiteral("\\vocab.txt"), kRegistrosVocab, "504 nombres de vídeo");
    if (vocab.error)
        return vocab.error;

    for (int n = 1; n <= kRegistrosFrase; ++n) {
        tables.TextoFrases[n] = frases.items[2 * n - 2];
        tables.VideoFrases[n] = frases.items[2 * n - 1];
    }
    for (int n = 1; n <= kRegistrosVocab; ++n)
        tables.VideoVocab[n] = vocab.items[n - 1];
    return std::nullopt;
}

}  // namespace course
