#pragma once
// Opening a file that the program reads itself. Only a regular file is
// opened, once links are followed: a FIFO would hold the open until a writer
// comes, a device such as /dev/zero never ends, a folder holds nothing to
// read. The opened file is checked again, so a name that turns into a FIFO
// between the check and the open cannot block either.
#include <QString>

#include <memory>

class QFile;

namespace platform {

struct FileProblem {
    enum Kind { Missing, BrokenLink, NotAFile, CannotOpen };
    Kind kind = Missing;
    QString reason;  // for a person, as in "(es una carpeta)"
};

// `hostPath` open for reading, or null with `problem` saying why not.
std::unique_ptr<QFile> openRegularFile(const QString& hostPath, FileProblem* problem = nullptr);

}  // namespace platform
