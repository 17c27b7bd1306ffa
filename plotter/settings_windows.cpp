#include "plotter/settings_windows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kit/colours.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "platform/names.h"
#include "plotter/number_fields.h"
#include "plotter/view_projection.h"

namespace kvx::plotter {

namespace {

constexpr int kFieldWidth = 5;
// The sheet centres the frame on (190, 130) mm of its 380.55 x 263.55 mm border: that
// leaves it 380 x 260 mm.
constexpr float kSheetRoomWidth = 380, kSheetRoomHeight = 260;
constexpr double kScreenValueLength = 50; // pixels
constexpr double kSheetValueLength = 20;  // millimetres
constexpr float kScreenWidth = 639, kScreenHeight = 399;
constexpr float kNoExtentScale = 0.00001f;
constexpr float kNoExtentMagnification = 1E+09f;

bool YesFlag(Kit& kit, int field) {
    std::string text;
    FldGet(kit, field, text);
    return TrimUpper(text) == "Y";
}

// A text of a window at its column and row.
struct Label {
    int col, row;
    std::string_view text;
};

// Opens a settings window beside the cursor: the title on its first row, then its labels.
void OpenSettingsWindow(Kit& kit, int width, int height, std::string_view title,
                        std::initializer_list<Label> labels) {
    PopupAtCursor(kit, width, height, kWinSave | kWinClear, colour::kPopupFrame);
    PrintAt(kit, 0, 0, title);
    for (const Label& l : labels)
        PrintAt(kit, l.col, l.row, l.text);
}

void EditUntilDone(Kit& kit, int16_t& field, int16_t& code) {
    int16_t key = 0, scan = 0;
    do {
        FldEdit(kit, kFldEditMode, field, code, key, scan);
    } while (code != kFldReturn && code != kFldEsc);
}

// x raised to four significant digits (a short text that is never 0 for a value above 0).
float RoundUpToFourDigits(double x) {
    if (!(x > 0) || !std::isfinite(x)) return 0;
    const int e = static_cast<int>(std::floor(std::log10(x))) - 3;
    const double unit = std::pow(10.0, std::abs(e));
    return static_cast<float>(e < 0 ? std::ceil(x * unit) / unit : std::ceil(x / unit) * unit);
}

std::string Bracketed(float v) {
    return "[" + ShortText(v) + "]";
}

} // namespace

SettingsSuggestions SuggestSettings(const ViewState& v, double largest) {
    const float wide = v.greatest_x - v.least_x, high = v.greatest_y - v.least_y;
    const float sx = v.greatest_x == v.least_x ? kNoExtentScale : wide / kSheetRoomWidth;
    const float sy = v.greatest_y == v.least_y ? kNoExtentScale : high / kSheetRoomHeight;
    const float cx = v.greatest_x == v.least_x ? kNoExtentMagnification : kScreenWidth / wide;
    const float cy = v.greatest_y == v.least_y ? kNoExtentMagnification : kScreenHeight / high;
    SettingsSuggestions g;
    // Rounded so that the frame still fits: the magnification down, the plot scale up.
    g.magnification = std::floor(std::min(cx, cy) * 1000) / 1000;
    g.plot_scale = std::ceil(1000 * std::max(sx, sy) / 10) * 10;
    // The largest value drawn at most 50 pixels long at the suggested magnification and 20
    // mm long on the sheet at the suggested plot scale, whatever the model's unit of length.
    g.value_scale = RoundUpToFourDigits(largest * g.magnification / kScreenValueLength);
    g.plot_value_scale =
        g.plot_scale > 0 ? RoundUpToFourDigits(largest * 1000 / kSheetValueLength / g.plot_scale)
                         : 0;
    return g;
}

void OutputSettingsWindow(PlotterState& s, std::string_view title, double largest,
                          ViewerSettings& st, int16_t& result) {
    EyeViewWindow(s.kit, s.view, s.model, result);
    if (result == kFldEsc) return;
    const SettingsSuggestions g = SuggestSettings(s.view, largest);
    Kit& kit = s.kit;
    OpenSettingsWindow(kit, 78, 5, title,
                       {{17, 1, "For CRT"},
                        {37, 1, "For Plot"},
                        {57, 1, "Plot(Y/N)"},
                        {67, 1, "Value(Y/N)"},
                        {0, 2, "Mag    /Scale"},
                        {0, 3, "Value Scale     "}});
    PrintAt(kit, 27, 2, Bracketed(g.magnification));
    PrintAt(kit, 47, 2, Bracketed(g.plot_scale));
    PrintAt(kit, 27, 3, Bracketed(g.value_scale));
    PrintAt(kit, 47, 3, Bracketed(g.plot_value_scale));

    FldClear(kit);
    FldDefine(kit, 17, 2, kFieldWidth);
    FldDefine(kit, 17, 3, kFieldWidth);
    FldDefine(kit, 37, 2, kFieldWidth);
    FldDefine(kit, 37, 3, kFieldWidth);
    FldDefine(kit, 57, 2, kFieldWidth);
    FldDefine(kit, 67, 2, kFieldWidth);
    float* values[4] = {&st.magnification, &st.value_scale, &st.plot_scale, &st.plot_value_scale};
    std::string shown[4];
    for (int k = 0; k < 4; ++k)
        shown[k] = PutNumberField(kit, k + 1, *values[k], kFieldWidth);
    FldSet(kit, 5, st.plot_flag ? "Y" : "N");
    FldSet(kit, 6, s.value_flag ? "Y" : "N");

    int16_t field = 1, code = 0;
    for (;;) {
        EditUntilDone(kit, field, code);
        for (int k = 0; k < 4; ++k)
            *values[k] = GetNumberField(kit, k + 1, shown[k], *values[k]);
        st.plot_flag = YesFlag(kit, 5);
        s.value_flag = YesFlag(kit, 6);
        if (code == kFldReturn &&
            (st.value_scale <= 0 || st.plot_scale <= 0 || st.plot_value_scale <= 0))
            continue;
        break;
    }
    kit.WinClose();
    result = code;
}

void DrawingRangeWindow(PlotterState& s, std::string_view title, int16_t& result) {
    Kit& kit = s.kit;
    OpenSettingsWindow(
        kit, 60, 7, title,
        {{0, 1, "Drawing Range"}, {0, 4, "Start Member    "}, {0, 5, "End Member      "}});
    FldClear(kit);
    std::string shown[2 * kDrawingRanges + 1];
    for (int k = 1; k <= kDrawingRanges; ++k) {
        FldDefine(kit, 7 * k + 10, 4, kFieldWidth);
        FldDefine(kit, 7 * k + 10, 5, kFieldWidth);
    }
    for (int k = 1; k <= kDrawingRanges; ++k) {
        shown[2 * k - 1] = PutNumberField(kit, 2 * k - 1, s.range_start[k], kFieldWidth);
        shown[2 * k] = PutNumberField(kit, 2 * k, s.range_end[k], kFieldWidth);
    }
    int16_t field = 1, code = 0;
    EditUntilDone(kit, field, code);
    for (int k = 1; k <= kDrawingRanges; ++k) {
        s.range_start[k] = GetNumberField(kit, 2 * k - 1, shown[2 * k - 1], s.range_start[k]);
        s.range_end[k] = GetNumberField(kit, 2 * k, shown[2 * k], s.range_end[k]);
    }
    if (s.range_start[1] == 0) s.range_start[1] = 1;
    // Range 1 left open covers the whole frame.
    if (s.range_end[1] == 0) s.range_end[1] = s.model.member_count;
    kit.WinClose();
    result = code;
}

void FeedPaper(Printer& printer) {
    for (int k = 0; k < kFeedLines; ++k)
        printer.DeviceWrite("\r\n");
}

} // namespace kvx::plotter
