#include "plotter/dialogs.h"

#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "model/picture.h"
#include "plotter/number_fields.h"

namespace kvx::plotter {

namespace {
constexpr int kMessageBoxWidth = 26;
constexpr std::size_t kNoticeBytes = 76;
} // namespace

void MessageBox(PlotterState& s, std::string_view message) {
    PressAnyKeyWidth(s.kit, message, kMessageBoxWidth);
}

void Notice(PlotterState& s, std::string_view message) {
    if (message.size() <= 24) return MessageBox(s, message);
    // A window fits 76 bytes of text; a double-byte character is never split.
    std::size_t end = 0;
    while (end < message.size()) {
        // A lead byte at offset 75 would need bytes 75 and 76, so the text stops at 75 bytes. If
        // the message ends in a lone lead byte, end runs one past its size, which substr clamps.
        const std::size_t step = SjisIsLead(static_cast<uint8_t>(message[end])) ? 2 : 1;
        if (end + step > kNoticeBytes) break;
        end += step;
    }
    PressAnyKey(s.kit, message.substr(0, end));
}

bool YesNoWindow(PlotterState& s, std::string_view question) {
    Kit& kit = s.kit;
    int16_t x0, y0, x1, y1;
    kit.WinGetRect(x0, y0, x1, y1);
    kit.WinOpen(x1 - 21, y1, x1, y1 + 2, kWinSave | kWinClear, 0);
    return PickYesNo(kit, question, 38) != 0;
}

void SplitPathTrim(std::string& directory, std::string& path) {
    const std::size_t p = path.rfind('/');
    if (p == std::string::npos) {
        directory.clear();
        path = Trim(path);
        return;
    }
    // The root keeps its "/": an empty directory would mean the current one.
    directory = p == 0 ? std::string("/") : Trim(std::string_view(path).substr(0, p));
    path = Trim(std::string_view(path).substr(p + 1));
}

int16_t IntMax(int16_t a, int16_t b) {
    return a > b ? a : b;
}

void PrintNumberViaFile(PlotterState& s, std::string_view picture, float x) {
    s.kit.WinPrint(FormatPicture(picture, {Real4(x)}));
}

} // namespace kvx::plotter
