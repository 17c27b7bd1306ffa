#include "plotter/plotter_program.h"

#include <utility>

#include "kit/colours.h"
#include "kit/file_select.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "kit/program_shell.h"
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
// Numbered from 1 because menu_cursor holds a field number: kMenuItems[k] sits in field k + 1, so
// the two lists must keep the same order.
enum MenuItem : int { kRead = 1, kFrame, kDisplacement, kForce, kQuit };

std::string FitWidth(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

} // namespace

void PlotterMain(PlotterState& s) {
    TakeWholeScreen(s.machine());
    s.frame_name = kUntitled;
    s.kit.WinInit(1, 32);
    s.kit.WinCls();
    LoadDigitFont(s);
    if (FileFound(kDriveSettingsFileName)) {
        const DriveSettings d = ReadDriveSettings();
        s.data_directory = d.data_directory;
        s.reserved_setting = d.reserved_setting;
    }
    MainMenu(s);
    WriteDriveSettings(s.data_directory, s.reserved_setting);
    s.machine().SetEnd(kExitDone, "ended; the data directory (plots, hard copies) is " +
                                      ShownDirectory(s.data_directory));
}

void MainMenu(PlotterState& s) {
    Kit& kit = s.kit;
    PopupAtCursor(kit, 78, 9, kWinSave | kWinClear, colour::kPopupFrame);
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
        case kRead:
            ReadChosenModel(s);
            break;
        case kFrame:
            FrameMenu(s, s.model_name);
            break;
        case kDisplacement:
            DisplacementMenu(s, s.model_name);
            break;
        case kForce:
            ForceMenu(s, s.model_name);
            break;
        case kQuit:
            if (YesNoWindow(s, "終了します")) {
                kit.WinClose();
                return;
            }
            break;
        default:
            break;
        }
    }
}

bool SelectDataFile(PlotterState& s, std::string& directory, std::string& name,
                    std::string_view pattern) {
    Kit& kit = s.kit;
    for (;;) {
        kit.WinOpen(10, 2, 70, 22, kWinSave | kWinClear, 1);
        std::string chosen;
        int16_t result = 0;
        FileSelect(kit, directory, pattern, result, chosen);
        if (result != 1) {
            kit.WinClose();
            return false;
        }
        if (FileFound(chosen)) {
            SplitPathTrim(directory, chosen);
            name = chosen;
            kit.WinClose();
            return true;
        }
        MessageBox(s, "ファイルが見つかりません");
        kit.WinClose();
    }
}

void ReadChosenModel(PlotterState& s) {
    std::string directory = s.data_directory, name = s.model_name;
    if (!SelectDataFile(s, directory, name, "*.CDT")) return;
    // The reader takes the file from the data directory; a refused file puts the old one
    // back, so the result files, the model name and DRIVE stay with the model kept.
    std::string before = std::exchange(s.data_directory, directory);
    if (ReadAnalysisData(s, name))
        s.model_name = name;
    else
        s.data_directory = std::move(before);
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
