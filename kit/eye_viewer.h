// The eye-point viewers' loop, shared by the model editor's skeleton view and the plotter's
// viewers: a picture, then the status and key lines under it and the keys, until a key asks
// for a new picture or ESC leaves. The keys are the same in both: f1/f2 move eye and view
// point along the line of sight, f7/f8 and f9/f10 change the two scales, BS/DEL the step
// (by 1), LEFT/RIGHT, ROLL UP/DOWN and UP/DOWN the eye's x, y and z, RETURN draws again.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace kvx {

// The values the keys change, by the viewer's own names.
enum class ViewValue { kZoom, kScale, kStep, kEyeX, kEyeY, kEyeZ };

struct EyeViewer {
    // Where each ViewValue is (the program's own settings).
    std::array<float*, 6> values{};
    // f1 / f2: along the line of sight by the step (with its sign); false when refused.
    std::function<bool(float step)> ahead;
    // Draws a new picture (first: the viewer's first); false ends the viewer.
    std::function<bool(bool first)> draw;
    // The status line in the program's picture, and the key line, on the rows under it.
    std::function<std::string()> status;
    std::string_view key_line;
    int status_row = 23, key_row = 24;
};

// Draws, then reads keys until one asks for a new picture, and so on until ESC or until
// draw ends the viewer.
void RunEyeViewer(Machine& m, const EyeViewer& v);

// Waits for a key, then drops every key typed after it.
std::string ReadViewerKey(Machine& m);

} // namespace kvx
