// The editor's routines and its main on the headless front end: a kit on a machine whose
// keys come from a script, and whole runs in a temporary current directory with the
// screen kept at each step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "editor/editor_state.h"
#include "kit/kit.h"
#include "platform/headless_front_end.h"
#include "platform/machine.h"

namespace kvx::test {

using editor::EditorState;

// UTF-8 text of a u8 literal (plain literals are CP932 in these sources).
inline std::string U8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

// A kit on a headless machine; keys are typed one per wait.
struct KitRig {
    Machine machine;
    Kit kit;
    explicit KitRig(const std::string& keys = {});
    HeadlessFrontEnd& keys() { return *machine.headless(); }
    std::string Screen() const;
};

// Runs a given current directory for the length of a scope.
class InDirectory {
  public:
    explicit InDirectory(const std::filesystem::path& dir);
    ~InDirectory();

  private:
    std::filesystem::path old_;
};

// One whole run of the editor in dir (the current directory of the run). steps[i] is typed
// when the program waits with nothing left to type for the i-th time; screens[i] is the
// screen just before it.
struct EditorRunner {
    kvx::test::TempDir dir;
    std::unique_ptr<EditorState> state;
    std::vector<std::string> screens;
    std::string end_screen;
    std::string end_message;
    bool function_keys_on = false;
    Machine* machine = nullptr; // the run's machine while it runs
    // Called with the step's index just before its keys are typed.
    std::function<void(std::size_t)> on_step;

    int Run(const std::vector<std::string>& steps);
    // A directory under dir for the model files.
    std::string DataDir(const std::string& name = "data");
    void WriteDrive(const std::string& data_dir, const std::string& reserved = "");
};

// n screen cells of a screen row (UTF-8) from cell col: a full-width character takes two.
std::string Cells(const std::string& row, int col, int n);

// The names in a directory, sorted, each followed by a blank.
std::string Names(const std::string& dir);

// The fixture file's bytes (tests/<path>).
std::string Fixture(const std::string& path);

} // namespace kvx::test
