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

// Menu captions 1 to 11 (data groups 1-9, A, B); screens print theirs as a title.
inline constexpr int kMenuCaptionCount = 11;
inline constexpr std::array<const char*, kMenuCaptionCount> kMenuCaptions = {
    "1 コントロ－ル  デ－タ",
    "2 節点  デ－タ",
    "3 材料  デ－タ",
    "4 断面  デ－タ",
    "5 部材  デ－タ",
    "6 弾性支承  デ－タ",
    "7 傾斜節点　データ",
    "8 荷重コントロ－ル  デ－タ",
    "9 荷重デ－タ",
    "A 組合せ荷重デ－タ",
    "B 線形データ"};
// Caption n (1-based) of the table above.
inline const char* MenuCaption(int n) {
    return kMenuCaptions.at(static_cast<std::size_t>(n - 1));
}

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

} // namespace kvx::editor
