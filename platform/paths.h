#pragma once
// Paths of the other platform. The course builds every content path as the
// program folder followed by a backslash-led part ("\frases\" + name +
// ".mpg"); hostPath turns such a path into one this system can open.
#include <QString>

namespace platform {

// The program folder for the folder `dir`: one trailing separator removed,
// so the root gives "" and every path joined with "\..." has one separator.
QString programFolder(const QString& dir);

// programFolder of the process's current folder.
QString currentProgramFolder();

// Backslashes become '/', and each component that does not exist as written
// is matched case-insensitively (and across Unicode normal forms) against the
// folder's entries: course folders copied from the other platform keep their
// own case. When nothing matches, the path is returned as written, so the
// caller's open fails on the name it asked for.
QString hostPath(const QString& path);

}  // namespace platform
