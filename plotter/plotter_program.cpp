#include "plotter/plotter_program.h"

#include "kit/colours.h"
#include "kit/file_select.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "model/drive_settings.h"
#include "platform/program.h"
#include "plotter/case_menus.h"
#include "plotter/diagrams.h"
#include "plotter/dialogs.h"
#include "plotter/plot_data.h"
#include "plotter/viewers.h"

namespace kvx::plotter {

namespace {

constexpr int kFrameNameWidth = 56;

// The menu's items in field order; the first letter is the hot key.
constexpr const char* kMenuItems[] = {"R:デ－タ", "S:FRAME図", "V:変位図", "H:断面力図", "Q:終了"};
enum MenuItem : int { kRead = 1, kFrame, kDisplacement, kForce, kQuit };

std::string FitWidth(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

} // namespace

void PlotterMain(PlotterState& s) {
    Machine& m = s.machine();
    m.ConsoleWrite("\x1b[>1h"); // the function-key line off: all 25 rows are ours
    m.AddExitRoutine([&m] { m.ConsoleWrite("\x1b[>1l"); });
    s.frame_name = kUntitled;
    s.kit.WinInit(1, 32);
    s.kit.WinCls();
    LoadDigitFont(s);
    int16_t found = 0;
    FileExists(kDriveSettingsFileName, found);
    if (found == -1) {
        const DriveSettings d = ReadDriveSettings();
        s.data_directory = d.data_directory;
        s.reserved_setting = d.reserved_setting;
    }
    MainMenu(s);
    WriteDriveSettings(s.data_directory, s.reserved_setting);
}

void MainMenu(PlotterState& s) {
    Kit& kit = s.kit;
    PopupAtCursor(kit, 78, 9, kWinSave | kWinClear, 37);
    kit.WinColor(colour::kReverse | colour::kWhite);
    PrintAt(kit, 0, 2, std::string(31, ' ') + "メイン　メニュ－" + std::string(30, ' '));
    if (s.menu_cursor == 0) s.menu_cursor = 1;
    for (;;) {
        kit.WinColor(colour::kWhite);
        PrintAt(kit, 0, 0, "立体骨組モデル応力解析プログラム（従属・傾斜接点考慮）");
        PrintAt(kit, 0, 1, FitWidth(s.frame_name, kFrameNameWidth));
        FldClear(kit);
        for (int k = 0; k < 5; ++k) {
            FldDefine(kit, 0, 3 + k, 77);
            FldSet(kit, k + 1, kMenuItems[k]);
        }
        int16_t code = 0, key = 0, scan = 0;
        do {
            FldEdit(kit, kFldMenu, s.menu_cursor, code, key, scan);
        } while (code == kFldOther);
        if (code != kFldReturn) continue; // ESC never leaves the menu
        switch (s.menu_cursor) {
        case kRead: {
            int16_t result = 0;
            SelectDataFile(s, s.data_directory, s.model_name, "*.CDT", result);
            if (result == -1) ReadAnalysisData(s, s.model_name);
            break;
        }
        case kFrame:
            FrameMenu(s, s.model_name);
            break;
        case kDisplacement:
            DisplacementMenu(s, s.model_name);
            break;
        case kForce:
            ForceMenu(s, s.model_name);
            break;
        case kQuit: {
            int16_t answer = 0;
            YesNoWindow(s, "終了します", answer);
            if (answer == -1) {
                kit.WinClose();
                return;
            }
            break;
        }
        default:
            break;
        }
    }
}

void SelectDataFile(PlotterState& s, std::string& directory, std::string& name,
                    std::string_view pattern, int16_t& result) {
    Kit& kit = s.kit;
    for (;;) {
        kit.WinOpen(10, 2, 70, 22, kWinSave | kWinClear, 1);
        std::string chosen;
        FileSelect(kit, directory, pattern, result, chosen);
        if (result != 1) {
            kit.WinClose();
            return;
        }
        int16_t found = 0;
        FileExists(chosen, found);
        if (found == -1) {
            SplitPathTrim(directory, chosen);
            name = chosen;
            result = -1;
            kit.WinClose();
            return;
        }
        MessageBox(s, "ファイルが見つかりません");
        result = 0;
        kit.WinClose();
    }
}

int KvxplotProgram() {
    return RunProgram(
        [](Machine& m) {
            PlotterState s(m);
            PlotterMain(s);
        },
        Display::kGraphics);
}

} // namespace kvx::plotter
