// The model editor's program-wide state: the in-memory model and the values of the run.
// The program's main owns one EditorState; every screen works on it in place.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "editor/skeleton_view.h"
#include "editor/work_files.h"
#include "model/glyph.h"
#include "model/model_data.h"

namespace kvx {
class GraphicScreen;
class Kit;
} // namespace kvx

namespace kvx::editor {

inline constexpr int kInputKeyboard = 0;
inline constexpr int kInputFile = 1;

struct EditorState {
    ModelData model;
    std::string data_directory;  // of the model file and the work files; "" = current
    std::string model_file_name; // the model file read at start, empty otherwise
    std::string reserved_setting;
    int input_device = kInputKeyboard;
    int16_t menu_item = 0; // the entry the menu opens on (0 before the first call)
    GlyphTables glyphs;
    SkeletonSettings skeleton; // the skeleton view's settings, kept for the run

    // The work files of this run live in data_directory while the lock is held.
    WorkDirectoryLock work_lock;
    // A load case whose work file could not be written: its only copy is the current
    // load case (0 = none).
    int unsaved_case = 0;
    // The cases whose work file this run wrote: one that does not read back at quit has
    // lost what it held.
    std::bitset<kMaxLoadCases + 1> written_cases;
};

// What every menu action gets: the kit, the graphic screen and the state.
struct EditorRun {
    Kit& kit;
    GraphicScreen& graphic;
    EditorState& state;
};

// The menu, one entry a row: its text (entries 1 to 11 are also the titles of their
// screens), its row in the menu window and what it runs (nullptr: Quit, which leaves the
// menu loop).
struct MenuEntry {
    const char* text;
    int row;
    void (*action)(EditorRun&);
};
inline constexpr int kMenuEntryCount = 15;
inline constexpr int kMenuQuit = 15;
extern const std::array<MenuEntry, kMenuEntryCount> kMenu;

// Entry n's text (1-based), the title its screen prints.
inline const char* MenuCaption(int n) {
    return kMenu.at(static_cast<std::size_t>(n - 1)).text;
}

} // namespace kvx::editor
