// libFuzzer target for the content-file reader.
//
// Each input is read as items for both counts the course asks for, straight
// from libFuzzer's own buffer so that AddressSanitizer sees any read past its
// end. The same bytes then go through readContentTables as a course folder:
// the part before the first NUL byte is frases.txt, the rest vocab.txt (with
// no NUL, both files hold the whole input). Every outcome must be either the
// three tables full or an error message with the tables untouched.
#include "course/contenttables.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_content: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}

QStringList readAndCheck(QByteArrayView bytes, qsizetype wanted)
{
    const QStringList items = course::readItems(bytes, wanted);
    check(items.size() <= wanted, "more items than wanted");
    // One character per byte, and separators are never part of an item.
    qsizetype chars = 0;
    for (const QString& item : items)
        chars += item.size();
    check(chars <= bytes.size(), "items hold more characters than the file has bytes");
    return items;
}

void writeOrDie(const QString& path, QByteArrayView bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), bytes.size()) != bytes.size())
        fail("cannot write the course folder");
}

const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    if (!dir.isValid())
        fail("no temporary folder");
    return dir;
}

void checkFolder(QByteArrayView frases, QByteArrayView vocab)
{
    const QString dir = folder().path();
    writeOrDie(dir + QStringLiteral("/frases.txt"), frases);
    writeOrDie(dir + QStringLiteral("/vocab.txt"), vocab);

    // A mark in every entry shows whether a failed read touched the tables.
    const QString mark = QStringLiteral("\x01untouched");
    course::ContentTables tables;
    tables.TextoFrases.fill(mark);
    tables.VideoFrases.fill(mark);
    tables.VideoVocab.fill(mark);

    // The reader joins "\frases.txt" to the folder, as the course does.
    const auto error = course::readContentTables(dir, tables);
    const QStringList frasesItems = course::readItems(frases, 2 * course::kRegistrosFrase);
    const QStringList vocabItems = course::readItems(vocab, course::kRegistrosVocab);
    const bool complete =
        frasesItems.size() == 2 * course::kRegistrosFrase && vocabItems.size() == course::kRegistrosVocab;

    if (error) {
        check(!complete, "an error for files that hold every item");
        check(!error->message.isEmpty(), "an error without a message");
        const char* file = frasesItems.size() < 2 * course::kRegistrosFrase ? "frases.txt" : "vocab.txt";
        check(error->message.contains(QLatin1String(file)), "the error does not name the short file");
        for (const auto* table : {&tables.TextoFrases, &tables.VideoFrases})
            for (const QString& entry : *table)
                check(entry == mark, "a failed read changed the phrase tables");
        for (const QString& entry : tables.VideoVocab)
            check(entry == mark, "a failed read changed the vocabulary table");
        return;
    }
    check(complete, "tables reported full from files that are short");
    check(tables.TextoFrases[0] == mark && tables.VideoFrases[0] == mark && tables.VideoVocab[0] == mark,
          "entry 0 was written");
    for (int n = 1; n <= course::kRegistrosFrase; ++n) {
        check(tables.TextoFrases[n] == frasesItems[2 * n - 2], "a phrase text is not its item");
        check(tables.VideoFrases[n] == frasesItems[2 * n - 1], "a phrase video is not its item");
    }
    for (int n = 1; n <= course::kRegistrosVocab; ++n)
        check(tables.VideoVocab[n] == vocabItems[n - 1], "a vocabulary name is not its item");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QStringList phrases = readAndCheck(bytes, 2 * course::kRegistrosFrase);
    const QStringList names = readAndCheck(bytes, course::kRegistrosVocab);
    // Asking for fewer items gives the first of the same items.
    check(phrases == names.mid(0, phrases.size()), "fewer items wanted gives other items");
    check(phrases.size() == 2 * course::kRegistrosFrase || phrases.size() == names.size(),
          "the file ran out for the smaller count but not for the larger");

    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        checkFolder(bytes, bytes);
    else
        checkFolder(bytes.first(nul), bytes.sliced(nul + 1));
    return 0;
}
