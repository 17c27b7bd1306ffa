#include "editor/dialogs.h"

#include <algorithm>
#include <array>

#include "editor/editor_state.h"
#include "kit/colours.h"
#include "kit/form.h"
#include "kit/form_text.h"
#include "kit/helpers_screen.h"
#include "kit/long_field.h"
#include "platform/cp932.h"
#include "platform/error_stop.h"
#include "platform/names.h"

namespace kvx::editor {

namespace {

constexpr int kMenuFieldWidth = 40;

} // namespace

// The key and scan code are dropped, so a form that reacts to another key, such as TAB, needs its
// own loop.
void EditUntilReturnOrEsc(Kit& kit, int mode, int16_t& field, int16_t& code) {
    int16_t key = 0, scan = 0;
    do {
        FldEdit(kit, mode, field, code, key, scan);
    } while (code != kFldReturn && code != kFldEsc);
}

void EditorMenu(Kit& kit, int16_t& remembered, int16_t& item) {
    if (remembered == 0) remembered = 1;
    PopupAtCursor(kit, 41, 19, kPopupFlags, colour::kPopupFrame);
    kit.WinColor(colour::kYellow);
    PrintAt(kit, 10, 0, "入力 / 修正デ－タ");
    FldClear(kit);
    for (const MenuEntry& e : kMenu)
        FldDefine(kit, 0, e.row, kMenuFieldWidth);
    kit.WinColor(colour::kWhite);
    for (int n = 1; n <= kMenuEntryCount; ++n)
        FldSet(kit, n, MenuCaption(n));
    int16_t code = 0, key = 0, scan = 0;
    do {
        FldEdit(kit, kFldMenu, remembered, code, key, scan);
    } while (code != kFldReturn);
    item = remembered;
    kit.WinClose();
}

void WaitMessage(Kit& kit, std::string_view message) {
    PopupAtCursor(kit, static_cast<int>(message.size()) + 2, 4, kPopupFlags, colour::kPopupFrame);
    kit.WinColor(colour::kYellow);
    kit.WinCls();
    kit.WinPrint(std::string(message) + "\r");
    kit.WinColor(colour::kYellow);
    kit.WinPrint(" Just a moment!");
}

void AskYesNo(Kit& kit, std::string_view question, int16_t& answer) {
    PopupAtCursor(kit, static_cast<int>(question.size()) + 2, 3, kPopupFlags, colour::kPopupFrame);
    answer = PickYesNo(kit, question, 39);
}

// The field's number must be set and the field defined beforehand. Setting shown and as_set to the
// same text marks the field as unedited.
void SetHostField(Kit& kit, HostField& field, std::string_view host) {
    field.host = host;
    field.shown = field.as_set = HostToScreen(host);
    LongFieldSet(kit, field.n, field.shown);
}

// Compares texts, not keystrokes: a change that is typed back to the original also returns the
// stored host text.
std::string HostFieldText(const HostField& field) {
    return field.shown == field.as_set ? field.host : ScreenToHost(field.shown);
}

void NewFileNameWindow(Kit& kit, const std::string& shown_dir, const std::string& shown_name,
                       std::string& path, std::string& name) {
    PopupAtCursor(kit, 70, 5, kPopupFlags, colour::kPopupFrame);
    PrintAt(kit, 1, 0, "新ＦＩＬＥ名称  （５文字以内）  ：");
    PrintAt(kit, 1, 1, "PATHNAME         ：");
    PrintAt(kit, 1, 2, "FILE NAME [*.KMD]：");
    FldClear(kit);
    FldDefine(kit, 20, 1, 40);
    FldDefine(kit, 20, 2, 10);
    HostField dir{1, {}, {}, {}}, file{2, {}, {}, {}};
    SetHostField(kit, dir, shown_dir);
    SetHostField(kit, file, shown_name);
    const LongFormField longs[] = {{dir.n, &dir.shown}, {file.n, &file.shown}};
    int16_t field = 1, code = 0;
    for (;;) {
        LongFormEdit(kit, field, code, longs);
        path = NormaliseDirectory(HostFieldText(dir));
        std::string base = Trim(HostFieldText(file)), extension;
        SplitExtension(base, extension);
        name = base + ".kmd";
        if (code == kFldReturn && !base.empty()) break;
    }
    kit.WinClose();
}

void SplitExtension(std::string& name, std::string& extension) {
    const std::size_t p = ExtensionDot(name);
    if (p == std::string::npos) {
        extension = "KMD";
        return;
    }
    extension = name.substr(p + 1);
    name.resize(p);
}

// One slash goes at most: "/data//" becomes "/data/".
std::string NormaliseDirectory(std::string_view typed) {
    std::string dir = Trim(typed);
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

void FileErrorWindow(Kit& kit, std::string_view what, std::string_view cause) {
    constexpr std::size_t kWidest = 76;
    // A path keeps its end (the file's name), a message its start (what went wrong).
    const std::string line1 = std::string(TextKeepEnd(HostToScreen(what), kWidest));
    const std::string line2 = std::string(TextKeepStart(cause, kWidest));
    const std::string prompt = "何かキ－を押して下さい";
    const std::size_t widest = std::max({line1.size(), line2.size(), prompt.size()});
    PopupAtCursor(kit, static_cast<int>(widest) + 2, 4, kPopupFlags, colour::kPopupFrame);
    kit.WinColor(colour::kWhite);
    PrintAt(kit, 0, 0, line1);
    kit.WinColor(colour::kYellow);
    PrintAt(kit, 0, 1, line2);
    kit.WinColor(colour::kGreen);
    PrintAt(kit, 0, 2, prompt);
    int16_t key = 0, scan = 0;
    kit.KeyWait(key, scan);
    kit.WinClose();
}

void FileErrorWindow(Kit& kit, std::string_view what, const ErrorStop& error) {
    FileErrorWindow(kit, what, error.message());
}

} // namespace kvx::editor
