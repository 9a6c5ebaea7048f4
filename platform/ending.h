#pragma once
// How the program ends: at once (no unload step, no further handler), or
// after the platform's standard error message. Neither returns.
#include <QString>
#include <functional>
#include <utility>

namespace platform {

// Ends the process at once with `status`.
[[noreturn]] void endProgram(int status = 0);

// A modal error box with `message`, the same text on standard error, then
// endProgram(1).
[[noreturn]] void standardError(const QString& message);

// Tests record the end instead of ending the process. Once the handler has
// recorded it, the end throws ProgramEnded, which unwinds to runHandler: so
// nothing after an end runs in the tests either.
using EndHandler = std::function<void(int status, const QString& message)>;
void setEndHandler(EndHandler handler);

struct ProgramEnded {};

// Runs one handler to its end, or to the program's end inside it. Every
// handler that the window toolkit calls and that may end the program is
// entered through here (see handlerSlot): no exception may pass through Qt's
// event dispatch, nor out of a modal card's event loop.
template <class Handler>
void runHandler(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const ProgramEnded&) {
        // Only with the tests' end handler: the end is recorded.
    }
}

// The slot for a handler of the window toolkit: (object->*member)(args...)
// through runHandler.
template <class Object, class Member, class... Args>
auto handlerSlot(Object* object, Member member, Args... args)
{
    return [object, member, args...] { runHandler([&] { (object->*member)(args...); }); };
}

}  // namespace platform
