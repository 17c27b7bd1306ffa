// The windows a viewer opens before it draws: the output settings (screen and plotter
// scales, plot and value switches, after the eye point window), the drawing ranges of the
// force diagram; and the paper feed after a hard copy.
#pragma once

#include <cstdint>
#include <string_view>

#include "plotter/plotter_state.h"

namespace kvx::plotter {

// The bracketed suggestions of the settings window, as shown, from the projected extent at
// magnification 1 and the largest value: the frame fits the screen and the sheet, and the
// largest value is drawn 50 pixels long on the screen and 20 mm long on the sheet.
struct SettingsSuggestions {
    float magnification = 0, value_scale = 0, plot_scale = 0, plot_value_scale = 0;
};
SettingsSuggestions SuggestSettings(const ViewState& view, double largest);

// Runs the eye point window, then edits the settings (and the value flag). RETURN is taken
// only with positive value scales and a positive plot scale. result: 1 RETURN, 2 ESC.
void OutputSettingsWindow(PlotterState& s, std::string_view title, double largest,
                          ViewerSettings& settings, int16_t& result);

// Edits the five drawing ranges; a start of range 1 left at 0 becomes 1, an end of 0 the
// member count. result: 1 RETURN, 2 ESC.
void DrawingRangeWindow(PlotterState& s, std::string_view title, int16_t& result);

// Empty lines on the printer device that move the paper to a fresh page after a hard copy:
// the copy moves 11-inch continuous paper by 1/6 inch (the first line start, before its
// pitch is set) + 80 x 12/120 inch, 980/120 inch; 17 lines at the 1/6 inch its reset leaves
// make up the 1320/120 of the sheet.
inline constexpr int kFeedLines = 17;
void FeedPaper(Printer& printer);

} // namespace kvx::plotter
