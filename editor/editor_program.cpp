#include "editor/editor_program.h"

#include <array>
#include <cstdlib>
#include <sstream>

#include "editor/combination_tables.h"
#include "editor/control_screens.h"
#include "editor/dialogs.h"
#include "editor/load_cases.h"
#include "editor/model_io.h"
#include "editor/structure_tables.h"
#include "editor/work_files.h"
#include "kit/colours.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "kit/long_field.h"
#include "kit/program_shell.h"
#include "model/drive_settings.h"
#include "model/number_text.h"
#include "platform/cp932.h"
#include "platform/error_stop.h"
#include "platform/key_script.h"
#include "platform/outside_program.h"
#include "platform/program.h"

namespace kvx::editor {

namespace {

constexpr int kStoreKbytes = 48;

// These small functions give screens with different parameters the one signature that the action
// table needs.
void ControlDataAction(EditorRun& r) {
    ControlDataScreen(r.kit, r.state.model);
}
void LoadControlAction(EditorRun& r) {
    LoadControlScreen(r.kit, r.state.model);
}
void LoadCaseAction(EditorRun& r) {
    LoadCaseSelector(r.kit, r.state);
}
void NodeAction(EditorRun& r) {
    NodeTable(r.kit, r.state.model);
}
void MaterialAction(EditorRun& r) {
    MaterialTable(r.kit, r.state.model);
}
void SectionAction(EditorRun& r) {
    SectionTable(r.kit, r.state.model);
}
void MemberAction(EditorRun& r) {
    MemberTable(r.kit, r.state.model);
}
void ElasticSupportAction(EditorRun& r) {
    // With a count of 0 there are no rows to edit, so the choice returns straight to the menu.
    if (r.state.model.elastic_support_count > 0) ElasticSupportTable(r.kit, r.state.model);
}
void InclinedNodeAction(EditorRun& r) {
    if (r.state.model.inclined_node_count > 0) InclinedNodeTable(r.kit, r.state.model);
}
void SkeletonAction(EditorRun& r) {
    DrawSkeletonView(r.kit, r.state.glyphs, r.state.model, r.state.skeleton);
}
void CombinationAction(EditorRun& r) {
    CombinationList(r.kit, r.state.model);
}

void TitleWindow(Kit& kit) {
    PopupAtCursor(kit, 80, 20, kPopupFlags, colour::kPopupFrame);
    kit.WinCls();
    // Output outside the window kit (the skeleton view's lines) in cyan.
    kit.machine().ConsoleColour(colour::kCyan);
    kit.WinColor(colour::kWhite);
    static constexpr struct {
        int col, row;
        const char* text;
    } kTitle[] = {
        {0, 0, "  立体骨組モデル応力解析プログラム(従属･傾斜接点考慮)"},
        {15, 3, "＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊"},
        {15, 4, "＊                            ＊"},
        {15, 5, "＊  立体骨組の変位・応力解析  ＊"},
        {15, 6, "＊   （従属・傾斜接点考慮）   ＊"},
        {15, 7, "＊                            ＊"},
        {15, 8, "＊    （デ－タの作成・修正）  ＊"},
        {15, 9, "＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊"},
        {5, 11, "データーＤＩＳＫのドライブ番号をセットして下さい。"},
        {15, 12, "ドライブ番号 :"},
        {5, 14, "入力装置を選択して下さい。       :"},
        {15, 15, "キー・ボード = 0"},
        {15, 16, "ＦＩＬＥ入力 = 1"},
    };
    for (const auto& t : kTitle)
        PrintAt(kit, t.col, t.row, t.text);
}

// The quit's last steps and the end of a run that stops before the menu: the title window
// closed and the screen cleared.
void CloseTitle(Kit& kit) {
    kit.WinClose();
    kit.machine().ConsoleColour(colour::kWhite);
    kit.WinColor(colour::kWhite);
    kit.WinCls();
}

// The popup covers 80 by 25 characters, and closing it ends the outside program's hold on the
// picture before an error window opens. An error is told when the program did not start; its own
// exit status is not looked at. argv must not be empty, which CommandOf ensures.
void RunOutside(EditorRun& run, const std::vector<std::string>& argv) {
    PopupAtCursor(run.kit, 80, 25, kPopupFlags, 0);
    const OutsideRun r = RunOutsideProgram(run.kit.machine(), argv);
    run.kit.WinClose();
    if (!r.started) FileErrorWindow(run.kit, argv.front(), r.why);
}

} // namespace

// Row 14 stays empty between the data and the tools.
constinit const std::array<MenuEntry, kMenuEntryCount> kMenu = {{
    {"1 コントロ－ル  デ－タ", 2, ControlDataAction},
    {"2 節点  デ－タ", 3, NodeAction},
    {"3 材料  デ－タ", 4, MaterialAction},
    {"4 断面  デ－タ", 5, SectionAction},
    {"5 部材  デ－タ", 6, MemberAction},
    {"6 弾性支承  デ－タ", 7, ElasticSupportAction}, // only with elastic supports
    {"7 傾斜節点　データ", 8, InclinedNodeAction},   // only with inclined nodes
    {"8 荷重コントロ－ル  デ－タ", 9, LoadControlAction},
    {"9 荷重デ－タ", 10, LoadCaseAction},
    {"A 組合せ荷重デ－タ", 11, CombinationAction},
    {"B 線形データ", 12, LinearDataHandler},
    {"Draw Skeleton", 13, SkeletonAction},
    {"MS-DOS (COMMAND.COM)", 15, CommandInterpreter},
    {"Editor (MIFES)", 16, TextEditor},
    {"Quit", 17, nullptr},
}};

void LinearDataHandler(EditorRun&) {}

// Splits at white space and knows no quotes: "code -w" gives the two words code and -w, and a path
// with a blank in it is split as well. A null, empty or blank value gives the fallback as a single
// word.
std::vector<std::string> CommandOf(const char* value, const char* fallback) {
    std::vector<std::string> argv;
    std::istringstream words(value ? value : "");
    for (std::string w; words >> w;)
        argv.push_back(w);
    if (argv.empty()) argv.push_back(fallback);
    return argv;
}

void CommandInterpreter(EditorRun& run) {
    RunOutside(run, CommandOf(std::getenv("SHELL"), "/bin/sh"));
}

void TextEditor(EditorRun& run) {
    const char* visual = std::getenv("VISUAL");
    // An empty VISUAL counts as unset and passes the choice to EDITOR; if that is unset or empty
    // too, CommandOf falls back to vi.
    const char* editor = visual && *visual ? visual : std::getenv("EDITOR");
    RunOutside(run, CommandOf(editor, "vi"));
}

void DriveForm(Kit& kit, EditorState& state) {
    FldClear(kit);
    FldDefine(kit, 30, 12, 47);
    FldDefine(kit, 40, 14, 5);
    HostField dir{1, {}, {}, {}};
    SetHostField(kit, dir, state.data_directory);
    FldSet(kit, 2, IntegerWithBlank(state.input_device));
    const LongFormField longs[] = {{dir.n, &dir.shown}};
    int16_t field = 1, code = 0;
    for (;;) {
        LongFormEdit(kit, field, code, longs);
        state.data_directory = NormaliseDirectory(HostFieldText(dir));
        // Puts the normalised directory back into the field, so the user sees what will be used
        // and later steps compare against it.
        SetHostField(kit, dir, state.data_directory);
        // ESC does not leave this form; it ends with RETURN and one of the two known devices.
        if (code != kFldReturn) continue;
        int16_t device = 0;
        FldGetInt(kit, 2, device);
        if (device == kInputKeyboard || device == kInputFile) {
            state.input_device = device;
            return;
        }
    }
}

int EditorMain(Machine& machine, EditorState& state, std::string* end_message) {
    // The closing line after the screen is given back: what was written, or why not.
    auto fail = [&](int status, const std::string& why) {
        if (end_message) *end_message = why;
        machine.SetEnd(status, Cp932ToUtf8(why));
        return status;
    };
    auto busy = [&] {
        return fail(kEditorBusy, HostToScreen(ShownDirectory(state.data_directory)) +
                                     ": in use by another kvxinp");
    };
    ProgramShell shell(machine);
    Kit& kit = shell.kit();
    GraphicScreen& graphic = machine.graphics();
    shell.StartScreen(kStoreKbytes);
    graphic.SelectMode();
    graphic.ClearPage();
    LoadGlyphCache(graphic, state.glyphs);

    const DriveSettings drive = ReadDriveSettings();
    state.data_directory = drive.data_directory;
    state.reserved_setting = drive.reserved_setting;
    state.input_device = drive.existed ? kInputFile : kInputKeyboard;

    TitleWindow(kit);
    DriveForm(kit, state);
    if (!ClaimDataDirectory(kit, state)) {
        CloseTitle(kit);
        return busy();
    }
    if (state.input_device == kInputFile) {
        std::string failure;
        switch (ReadModelFile(shell, state, &failure)) {
        case ReadResult::kBusy:
            CloseTitle(kit);
            return busy();
        case ReadResult::kFailed:
            CloseTitle(kit);
            return fail(kEditorFailed, failure);
        default:
            break;
        }
    }

    EditorRun run{kit, graphic, state};
    std::string written_to;
    std::optional<std::string> written;
    for (;;) {
        int16_t item = 0;
        EditorMenu(kit, state.menu_item, item);
        // A model that cannot be written whole brings the menu back.
        if (item == kMenuQuit && (written = WriteModelFile(kit, state, written_to))) break;
        if (const auto action = kMenu.at(static_cast<std::size_t>(item - 1)).action) action(run);
    }

    int status = kEditorDone;
    machine.SetEnd(status, *written + " written in " + ShownDirectory(written_to));
    try {
        WriteDriveSettings(written_to, state.reserved_setting);
    } catch (const ErrorStop& e) {
        FileErrorWindow(kit, kDriveSettingsFileName, e);
        status = fail(kEditorFailed, std::string(kDriveSettingsFileName) + ": " + e.closing_line());
    }
    RemoveWorkFiles(state.data_directory);
    state.work_lock.Release();
    CloseTitle(kit);
    return status;
}

int KvxinpProgram(std::unique_ptr<FrontEnd> front_end) {
    int status = kEditorDone;
    auto state = std::make_unique<EditorState>();
    const auto body = [&](Machine& m) { status = EditorMain(m, *state); };
    const int rc =
        front_end ? RunProgram(std::move(front_end), body) : RunProgram(body, Display::kGraphics);
    return rc != 0 ? rc : status;
}

} // namespace kvx::editor
