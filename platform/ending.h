#pragma once
// How the program ends: at once (no unload step, no further handler), or
// after the platform's standard error message.
#include <QString>
#include <functional>

namespace platform {

// Ends the process at once with `status`.
void endProgram(int status = 0);

// A modal error box with `message`, the same text on standard error, then
// endProgram(1).
void standardError(const QString& message);

// Tests record the end instead of ending the process. The code that asked
// for the end returns at once, so nothing after it runs either way.
using EndHandler = std::function<void(int status, const QString& message)>;
void setEndHandler(EndHandler handler);

}  // namespace platform
