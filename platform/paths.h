#pragma once
// Paths of Windows' form. The course builds every content path as the
// program folder followed by a backslash-led part ("\frases\" + name +
// ".mpg"); hostPath turns such a path into one this system can open.
#include <QString>

#include <optional>

namespace platform {

// The program folder for the host folder `dir`: a trailing '/' removed, so
// the root gives "" and every path joined with "\..." has one separator.
// A backslash is part of a name here and stays.
QString programFolder(const QString& dir);

// programFolder of the process's current folder, its name decoded as Qt
// decodes file names. Nothing when the folder cannot be known (it was
// deleted, or its path is longer than the system allows); *problem then
// says which, in words for the learner.
std::optional<QString> currentProgramFolder(QString* problem = nullptr);

// A path that begins with the current program folder and a backslash keeps
// that folder as it is, whatever it holds; only the part after it is read as
// a Windows path. A relative path is taken from the current folder; any
// other path is read whole as a Windows path. Backslashes become '/',
// and each component that does not exist as written is matched
// case-insensitively (and across Unicode normal forms) against the folder's
// entries: course folders copied from Windows keep their own case. When
// nothing matches, the path is returned as written, so the caller's open
// fails on the name it asked for.
QString hostPath(const QString& path);

}  // namespace platform
