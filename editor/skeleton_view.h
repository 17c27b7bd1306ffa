// The skeleton view of the model editor: the frame as a wire picture on the graphic screen,
// seen from an eye point towards a view point, in parallel or perspective projection, with
// optional node marks and node and member numbers. A parameter form sets the view; keys then
// move the eye, each change drawn on the hidden page and then shown.
#pragma once

#include <cstdint>
#include <string>

#include "kit/kit.h"
#include "model/glyph.h"
#include "model/model_data.h"
#include "model/projection.h"

namespace kvx {

// The view settings: kept for the whole run and shown again at the next call; all 0 and an
// empty kind at the start of a run.
struct SkeletonSettings {
    Point3f eye;
    Point3f view;
    float scale = 0;
    int16_t node_numbers = 0;   // 0 off, other on
    int16_t member_numbers = 0; // 0 off, other on
    std::string kind;           // "B " perspective, anything else parallel
    int16_t node_marks = 0;     // 0 off, other on
    float inc = 0;              // the step of the keys
    LabelHistory labels;        // the number labels' history, kept for the run

    bool perspective() const { return kind == "B "; }
};

// The whole view on the machine's graphic screen, from the parameter form to ESC. The model
// is only read. When it returns, the last picture stays on the shown page under the
// editor's text screen.
void DrawSkeletonView(Kit& kit, const GlyphTables& glyphs, const ModelData& model,
                      SkeletonSettings& settings);

// Puts the console cursor at column col + 1 and row row + 1 counted from 1 (col and row are
// 0-based), each rounded to the nearest integer.
void LocateCell(Machine& machine, float col, float row);

// Distance between the nodes in rows i and j of the node table.
void MemberLength(const ModelData& model, int16_t i, int16_t j, float& length);

// The view's status line: eye point, INC, scale and M in their picture, exactly 80 columns
// (a value too wide for its field shows the overflow form; what passes column 80 is cut).
std::string SkeletonStatusLine(const SkeletonSettings& settings, float m);

} // namespace kvx
