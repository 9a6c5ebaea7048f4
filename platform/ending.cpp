/*
 * Ends the process at once or, when an end handler is set, calls it and throws ProgramEnded, so
 * control never returns to the caller.
 */
#include "platform/ending.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

EndHandler& handler()
{
    static EndHandler h;
    return h;
}

}  // namespace

void setEndHandler(EndHandler h) { handler() = std::move(h); }

void endProgram(int status)
{
    if (handler()) {
        handler()(status, QString());
        throw ProgramEnded{};
    }
    // _Exit does not flush stdio buffers, so pending output would be lost without this.
    std::fflush(stdout);
    std::fflush(stderr);
    // At once: no event loop, no window's close, no destructors.
    std::_Exit(status);
}

void standardError(const QString& message)
{
    if (handler()) {
        handler()(1, message);
        throw ProgramEnded{};
    }
    std::fprintf(stderr, "quiroval: %s\n", message.toLocal8Bit().constData());
    // A message box needs a QApplication; without one, only standard error carries the message.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Quiroval 2000"), message);
    endProgram(1);
}

}  // namespace platform
