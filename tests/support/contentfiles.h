#pragma once
// The two content files of the test courses, numbered so that a wrong entry
// is visible by its number.
#include <QByteArray>

namespace testsupport {

// Record n reads "Frase n",f<n>, one record a line.
QByteArray phraseFile(int records = 180, const QByteArray& eol = "\r\n");
// The 180 records with record 1 given by hand.
QByteArray phraseFileWithFirst(const QByteArray& record);
// Item n is v<n>, seven items a line.
QByteArray vocabFile(int items = 504, const QByteArray& eol = "\r\n");

}  // namespace testsupport
