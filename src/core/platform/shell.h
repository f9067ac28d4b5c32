#pragma once

#include <QString>
#include <functional>

// Desktop services. Nothing here goes through a shell.
namespace Shell {

// Opens an http or https address in the desktop's browser. Any other scheme,
// a malformed address or a failure of the desktop handler returns false with
// a description in *error.
bool openWebAddress(const QString &address, QString *error = nullptr);

// Opens a local folder in the desktop's file manager.
bool openFolder(const QString &folder, QString *error = nullptr);

// Starts a program file detached, without a shell.
bool startProgram(const QString &program, QString *error = nullptr);

// Ends the program at once (after an installer was started): the event
// loop stops, no window's closing routine runs.
void endProgram();

// Test seam: when set, receives every request instead of the desktop
// (kind is "web", "folder", "program" or "exit"); its result is the call's
// result.
using Handler = std::function<bool(const QString &kind, const QString &target)>;
void setHandler(Handler handler);

} // namespace Shell
