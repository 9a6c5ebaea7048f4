#pragma once
// The two content files of the test courses. The numbered ones make a wrong
// entry visible by its number; the paged ones name the page each entry
// belongs to, so that a walk over all pages reads what it expects from the
// name itself.
#include <QByteArray>

namespace testsupport {

// Record n reads "Frase n",f<n>, one record a line.
QByteArray phraseFile(int records = 180, const QByteArray& eol = "\r\n");
// The 180 records with record 1 given by hand.
QByteArray phraseFileWithFirst(const QByteArray& record);
// Item n is v<n>, seven items a line.
QByteArray vocabFile(int items = 504, const QByteArray& eol = "\r\n");

// Row r of lesson l (both from 1) reads "Frase l-r",f<l>-<r>.
QByteArray pagedPhraseFile();
// Word w of block b of lesson l (all from 1) is v<l>-<b>-<w>.
QByteArray pagedVocabFile();

}  // namespace testsupport
