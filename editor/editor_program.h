// The model editor's main routine: start-up (kit, graphic screen, glyph cache, drive
// settings, title window and drive form, work files, model file), the menu loop and quit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "platform/front_end.h"
#include "platform/machine.h"

namespace kvx::editor {

// Exit status of a run that did not end in an error stop.
inline constexpr int kEditorDone = 0;
inline constexpr int kEditorFailed = 1; // the model file did not read, or DRIVE not written
inline constexpr int kEditorBusy = 2;   // ended early: another editor has the data directory

// One run on a machine (drawing on its graphic screen); returns the exit status and, for a
// status other than 0, what went wrong (CP932) in end_message. The machine's end line
// (Machine::SetEnd) says the same, or after a Quit the model file written and where.
int EditorMain(Machine& machine, EditorState& state, std::string* end_message = nullptr);

// The program: a fresh state, the run on the given front end (the one the platform
// chooses for a program that draws when none is given); after the screen is given back,
// the closing line follows. Returns the exit status.
int KvxinpProgram(std::unique_ptr<FrontEnd> front_end = nullptr);

// Menu items 13 and 14: the user's command interpreter ($SHELL, else /bin/sh) and text
// editor ($VISUAL, else $EDITOR, else vi), each value split at blanks into an argument
// vector. The whole screen is saved before and put back after; a program that cannot be
// started is told, and the menu comes back.
void CommandInterpreter(EditorRun& run);
void TextEditor(EditorRun& run);
// The argument vector of an environment value ("" or unset: the fallback alone).
std::vector<std::string> CommandOf(const char* value, const char* fallback);

// The drive form's two fields in the title window; returns when RETURN on the input
// device field gives 0 or 1. Sets the data directory and the input device.
void DriveForm(Kit& kit, EditorState& state);

// Menu item 11: nothing to do.
void LinearDataHandler(EditorRun& run);

} // namespace kvx::editor
