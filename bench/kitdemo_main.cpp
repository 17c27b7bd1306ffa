// A small demonstration of the window kit: nested framed windows with Japanese text over
// a patterned screen, and the key values of every key typed.
//   RETURN opens the next window (up to three), ESC closes the top one and ends the
//   program on the bare screen; "!" ends it with a general error stop; "$" hands the
//   terminal to a command interpreter (KVX_DEMO_SHELL, else /bin/sh) until it ends.
#include <cstdlib>
#include <string>

#include "kit/colours.h"
#include "kit/kit.h"
#include "platform/error_stop.h"
#include "platform/outside_program.h"
#include "platform/program.h"

namespace {

std::string Hex4(int v) {
    const char* d = "0123456789ABCDEF";
    std::string s(4, '0');
    for (int i = 3; i >= 0; --i, v >>= 4)
        s[static_cast<std::size_t>(i)] = d[v & 0xF];
    return s;
}

void Background(kvx::Kit& kit) {
    kit.WinColor(kvx::colour::kWhite);
    kit.WinCls();
    for (int r = 0; r < 23; ++r) {
        std::string line;
        for (int c = 0; c < 80; ++c)
            line += static_cast<char>('A' + (r + c) % 26);
        kit.WinLocate(0, r);
        kit.WinPrint(line);
    }
    kit.WinLocate(0, 23);
    kit.WinColor(kvx::colour::kYellow);
    kit.WinPrint("画面の下地 RETURN:開く ESC:閉じる");
}

void ShowLine(kvx::Kit& kit, const std::string& text) {
    kit.WinColor(kvx::colour::kCyan);
    kit.WinPrint(text + "\r");
}

std::string OutsideShell(kvx::Machine& m) {
    const char* shell = std::getenv("KVX_DEMO_SHELL");
    const auto run = kvx::RunOutsideProgram(m, {shell && *shell ? shell : "/bin/sh"});
    return run.started ? "OUTSIDE=" + std::to_string(run.status) : "NOT STARTED: " + run.why;
}

} // namespace

int main() {
    return kvx::RunProgram([](kvx::Machine& m) {
        m.ConsoleWrite("\x1b[>1h");
        kvx::Kit kit(m);
        kit.WinInit(1, 32);
        Background(kit);
        static const int kFrames[] = {0x105, 0x206, 0x304};
        int level = 0;
        for (;;) {
            int16_t key = 0, scan = 0;
            kit.KeyWait(key, scan);
            const int code = scan & 0xFF;
            if (key == '!') kvx::RaiseErrorStop(kvx::kErrSubscriptOutOfRange, "kitdemo");
            if (code == 0x00) { // ESC
                if (level == 0) break;
                kit.WinClose();
                --level;
                continue;
            }
            if (code == 0x1C && level < 3) {
                const int x0 = 6 + 12 * level, y0 = 2 + 4 * level;
                kit.WinOpen(x0, y0, x0 + 40, y0 + 9, 3, kFrames[level]);
                ++level;
                kit.WinColor(kvx::colour::kWhite);
                kit.WinPrint("ウィンドウ" + std::to_string(level) + " 日本語の表示\r");
                continue;
            }
            if (level == 0) {
                kit.WinLocate(0, 24);
                kit.WinPrint(std::string(79, ' '));
                kit.WinLocate(0, 24);
            }
            ShowLine(kit, key == '$'
                              ? OutsideShell(m)
                              : "KEY=" + std::to_string(key) + " SCAN=" + Hex4(scan & 0xFFFF));
        }
        kit.WinLocate(0, 24);
        m.ConsoleWrite("\x1b[>1l");
    });
}
