// The model file reader (at start, with file input) and writer (at quit), and the claim on
// the data directory whose work files the run uses.
#pragma once

#include <optional>
#include <string>

#include "editor/editor_state.h"
#include "kit/kit.h"
#include "kit/program_shell.h"

namespace kvx::editor {

// Locks the data directory for this run and removes the work files an earlier run left
// there. False when another editor holds it (the user has been told); a directory that
// cannot be opened is used without a lock.
bool ClaimDataDirectory(Kit& kit, EditorState& state);

enum class ReadResult {
    kRead,  // the model is in memory, its load cases in work files
    kEmpty, // the selector was left with ESC: the empty model, keyboard input
    kBusy,  // the chosen directory is another editor's (the user has been told)
    kFailed // the file does not read; the user has been told, no work file is left
};

// Lets the user pick a model file ("*.KMD"), reads it whole and moves every load case to
// its work file; the data directory becomes the file's directory. On kFailed, failure
// holds the file's path and the cause (CP932).
ReadResult ReadModelFile(ProgramShell& shell, EditorState& state, std::string* failure = nullptr);

// Gathers the load cases from the work files, asks where to write (a file read at start:
// keep it, giving a new name, or rewrite it) and writes the whole model through a temporary
// file. Nothing, the user told and nothing written, when a work file this run wrote does
// not read back. A name given that holds another file is written only when the user agrees
// to replace it; a target that cannot be written (a read-only file too) is told and another
// one asked for, so a name comes back only with the file written: the name of the file
// written (without its directory); directory = the directory written to.
std::optional<std::string> WriteModelFile(Kit& kit, EditorState& state, std::string& directory);

} // namespace kvx::editor
