// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QString;

// The one place where an error that escapes an event handler is caught: no
// exception ever unwinds through Qt's event loop. Every handler is connected
// through guarded().
namespace ErrorReport {

// Runs handler; an error escaping it is shown by show().
void run(const std::function<void()> &handler);

// Modal report of an error: the user goes on (everything stays as the handler
// left it) or ends the program at once.
void show(const QString &message);

template <typename Window, typename... Args>
auto guarded(Window *window, void (Window::*handler)(Args...))
{
    return [window, handler](Args... args) { run([&] { (window->*handler)(args...); }); };
}

} // namespace ErrorReport
