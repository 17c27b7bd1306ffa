// The result plotter's program-wide state in two parts: its data (the plot model read from a
// solved model's files, the view with its eye point, projection and projected nodes, the
// viewers' settings) and its screen resources.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/kit.h"
#include "model/glyph.h"
#include "model/model_data.h"
#include "model/projection.h"
#include "platform/graphic_font.h"
#include "platform/graphic_screen.h"
#include "platform/printer.h"
#include "platform/table.h"

namespace kvx::plotter {

inline constexpr const char* kUntitled = "UNTITLED";

// The solved model as the drawings need it, keyed by user node numbers.
struct PlotModel {
    int16_t node_count = 0, member_count = 0;
    int16_t support_count = 0, inclined_count = 0;
    int16_t load_case_count = 0, combination_count = 0, influence_flag = 0;

    Table<float> x{1, kMaxNodes}, y{1, kMaxNodes}, z{1, kMaxNodes};
    Table<float> restraint{1, kMaxNodes};
    Table<int16_t> master{1, kMaxNodes}; // user number of the master, 0 none

    Table<int16_t> start{1, kMaxMembers}, end{1, kMaxMembers};
    // Member angle as the file holds it: 0 or more a roll angle in degrees; negative for a
    // member whose x-y plane passes through its reference node (user number in reference,
    // 0 without one).
    Table<float> angle{1, kMaxMembers};
    Table<int16_t> reference{1, kMaxMembers};
    Table<int16_t> end_code{1, kMaxMembers};

    struct Inclined {
        int16_t node = 0, x_node = 0, y_node = 0;
    };
    Table<Inclined> inclined{1, kMaxInclinedNodes};

    Table<int16_t> map{0, kMaxNodes}; // user number of each internal node; entry 0 is 0

    Table<std::string> case_name{1, kMaxLoadCases};
    Table<std::string> combination_name{1, kMaxCombinations};
    Table<int16_t> term_count{1, kMaxCombinations};
    Table2<int16_t> term_case{1, kMaxCombinations, 1, kMaxCombinationTerms};
    Table2<float> term_factor{1, kMaxCombinations, 1, kMaxCombinationTerms};
};

// A node as projected: picture x, y and depth at the magnification of the last
// ProjectNodes, and the depth without it (compared with the eye's own distance).
struct ProjectedNode {
    float x = 0, y = 0, depth = 0, raw_depth = 0;
};

struct ViewState {
    Point3f eye, view;
    std::string kind;       // "B" perspective, anything else parallel
    float eye_distance = 0; // R of the last projection
    Table<ProjectedNode> projected{1, kMaxNodes};
    // Least and greatest picture x and y of the member ends at magnification 1.
    float least_x = 0, greatest_x = 0, least_y = 0, greatest_y = 0;
};

// Output settings of one viewer (the force viewer, the displacement viewer and the frame
// view keep one each); all 0 at start.
struct ViewerSettings {
    float magnification = 0; // screen, given to ProjectNodes
    float value_scale = 0;   // screen: values are divided by it
    float plot_scale = 0;
    float plot_value_scale = 0;
    bool plot_flag = false; // plot without asking
    float step = 0;         // what the keys add; 10 when 0 as a viewer starts
};

inline constexpr int kDrawingRanges = 5;

// Member end forces of one load case: (member, component 1-6, end 1-2).
struct ForceTable {
    Table2<double> end_i{1, kMaxMembers, 1, 6};
    Table2<double> end_j{1, kMaxMembers, 1, 6};
};

// What the plotter has read and what the user has set: the model and the names of its files,
// the view, the viewers' settings.
struct PlotterData {
    std::string frame_name = kUntitled;
    std::string data_directory;
    std::string reserved_setting;
    std::string model_name;
    int16_t menu_cursor = 0;

    PlotModel model;
    ViewState view;
    ForceTable forces;

    ViewerSettings force_settings, displacement_settings, frame_settings;
    bool value_flag = false; // values are written beside the force diagram
    std::array<float, kDrawingRanges + 1> range_start{}, range_end{}; // 1..5
};

// What it shows and prints with: the window kit on the machine, the graphic screen with the
// digit glyphs and the labels placed on it, the printer port (pen plotter and dot printer)
// and the hard copy's character patterns, read when the first hard copy is made.
struct PlotterScreen {
    explicit PlotterScreen(Machine& machine) : kit(machine), graphics(machine.graphics()) {}

    Kit kit;
    GraphicScreen& graphics;
    Machine& machine() { return kit.machine(); }

    GlyphTables glyphs;
    LabelHistory labels;

    Printer printer;
    TextFont hard_copy_font;
};

// The whole run's state, both parts; PlotterMain owns one. Routines take the part they use.
struct PlotterState : PlotterData, PlotterScreen {
    explicit PlotterState(Machine& machine) : PlotterScreen(machine) {}
    PlotterState(const PlotterState&) = delete;
    PlotterState& operator=(const PlotterState&) = delete;
};

} // namespace kvx::plotter
