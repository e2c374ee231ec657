#pragma once
// One user action: a menu command, a tool button, a link or a button of a list window. The
// windows run every command the user gives through here, so that its steps (an open's reads, a
// Gem's master data, customer block and list entry) wait for other users' locks once, together,
// as long as one read of the customer store may wait, and then name the cause. A command given
// in a modal window that an action opened (a list window's archive, say) is an action of its
// own with a budget of its own.
//
// A window runs its commands through one dispatch of its own that calls RunUserAction (the
// main window's RunUserCommand, the customer list's RunListCommand); the windows' tests drive
// every way a command is given and ask OpenUserActions from inside the command.
#include <functional>

namespace lyro::app {

void RunUserAction(const std::function<void()>& action);

// How many user actions are running on this thread: 1 inside a command the user gave, more
// inside a command given in a modal window that another action opened, 0 outside any.
int OpenUserActions();

}  // namespace lyro::app
