#include "platform/terminal_front_end.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/headless_front_end.h"
#include "platform/key_script.h"

namespace kvx {

namespace {

// The terminal's modes and state, for the signal handlers and the exit hook (process-wide
// by nature: there is one terminal).
struct termios g_saved_mode; // the user's mode, given back on every way out
struct termios g_raw_mode;   // the program's mode
volatile sig_atomic_t g_mode_saved = 0;
volatile sig_atomic_t g_raw_active = 0;
volatile sig_atomic_t g_screen_active = 0;
volatile sig_atomic_t g_owned = 0;  // started, not stopped, not handed to an outside program
volatile sig_atomic_t g_redraw = 0; // resized or continued: draw everything again
int g_in_fd = 0;
int g_out_fd = 1;
constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[0;37;40m\x1b[2J";
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// The signals whose handlers keep the terminal right: ending, stopping, continuing, resize.
constexpr int kHandled[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kHandledCount = static_cast<int>(std::size(kHandled));
struct sigaction g_old_actions[kHandledCount];
bool g_exit_hook = false;

void WriteAll(const char* s, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(g_out_fd, s, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Async-signal-safe from here to the handlers: write(2) and tcsetattr(3) only.
void LeaveTerminal() {
    if (g_screen_active) {
        g_screen_active = 0;
        WriteAll(kLeaveScreen, sizeof kLeaveScreen - 1);
    }
    if (g_raw_active) {
        g_raw_active = 0;
        tcsetattr(g_in_fd, TCSANOW, &g_saved_mode);
    }
}

void EnterTerminal() {
    if (g_mode_saved) {
        tcsetattr(g_in_fd, TCSANOW, &g_raw_mode);
        g_raw_active = 1;
    }
    WriteAll(kEnterScreen, sizeof kEnterScreen - 1);
    g_screen_active = 1;
    g_redraw = 1;
}

void RestoreTerminal() {
    g_owned = 0;
    LeaveTerminal();
}

void OnSignal(int sig) {
    RestoreTerminal();
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnResize(int) {
    g_redraw = 1;
}

// Stop: the terminal goes back to the user first; on continuing (OnContinue) it is taken
// again. In an orphaned process group the stop is discarded and the program goes on.
void OnStop(int) {
    const int saved_errno = errno;
    const bool owned = g_owned;
    LeaveTerminal();
    struct sigaction dfl, mine;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);
    sigprocmask(SIG_BLOCK, &tstp, nullptr);
    sigaction(SIGTSTP, &mine, nullptr);
    if (owned && g_owned && !g_screen_active) EnterTerminal();
    errno = saved_errno;
}

void OnContinue(int) {
    const int saved_errno = errno;
    // Also after a SIGSTOP, which cannot be caught: the shell may have changed the mode.
    if (g_owned) EnterTerminal();
    errno = saved_errno;
}

using Handler = void (*)(int);
Handler HandlerOf(int sig) {
    switch (sig) {
    case SIGTSTP:
        return OnStop;
    case SIGCONT:
        return OnContinue;
    case SIGWINCH:
        return OnResize;
    default:
        return OnSignal;
    }
}

void AtExitRestore() {
    RestoreTerminal();
}

void Sgr(std::string& out, uint8_t attr) {
    // Attribute bits: 1 blink, 2 reverse, 3 underline, 5 blue, 6 red, 7 green.
    const int ansi = ((attr >> 6) & 1) | (((attr >> 7) & 1) << 1) | (((attr >> 5) & 1) << 2);
    out += "\x1b[0;3";
    out += static_cast<char>('0' + ansi);
    out += ";40";
    if (attr & 0x02) out += ";5";
    if (attr & 0x04) out += ";7";
    if (attr & 0x08) out += ";4";
    out += 'm';
}

void Cup(std::string& out, int row, int col) {
    out += "\x1b[";
    out += std::to_string(row + 1);
    out += ';';
    out += std::to_string(col + 1);
    out += 'H';
}

} // namespace

TerminalFrontEnd::TerminalFrontEnd(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

TerminalFrontEnd::~TerminalFrontEnd() {
    Stop();
}

void TerminalFrontEnd::Write(const std::string& s) {
    if (g_screen_active) WriteAll(s.data(), s.size());
}

void TerminalFrontEnd::Start(Machine&) {
    if (started_) return;
    started_ = true;
    g_in_fd = in_fd_;
    g_out_fd = out_fd_;
    if (isatty(in_fd_) && tcgetattr(in_fd_, &g_saved_mode) == 0) {
        g_raw_mode = g_saved_mode;
        g_raw_mode.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
        g_raw_mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        g_raw_mode.c_cflag |= CS8;
        g_raw_mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
        g_raw_mode.c_cc[VMIN] = 1;
        g_raw_mode.c_cc[VTIME] = 0;
        g_mode_saved = 1;
    }
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    for (int sig : kHandled)
        sigaddset(&sa.sa_mask, sig);
    for (int i = 0; i < kHandledCount; ++i) {
        sa.sa_handler = HandlerOf(kHandled[i]);
        sigaction(kHandled[i], &sa, &g_old_actions[i]);
    }
    if (!g_exit_hook) {
        g_exit_hook = true;
        std::atexit(AtExitRestore);
    }
    g_owned = 1;
    EnterTerminal();
    shown_valid_ = false;
    shown_cursor_ = -2;
}

void TerminalFrontEnd::Stop() {
    if (!started_ || stopped_) return;
    stopped_ = true;
    RestoreTerminal();
    for (int i = 0; i < kHandledCount; ++i)
        sigaction(kHandled[i], &g_old_actions[i], nullptr);
}

bool TerminalFrontEnd::ReleaseTerminal(std::string&) {
    if (!started_ || stopped_) return true;
    g_owned = 0;
    LeaveTerminal();
    return true;
}

void TerminalFrontEnd::TakeTerminal(Machine& m) {
    if (!started_ || stopped_) return;
    g_owned = 1;
    EnterTerminal();
    Refresh(m);
}

void TerminalFrontEnd::Refresh(Machine& m) {
    if (!started_ || stopped_) return;
    const TextScreen& t = m.text();
    std::string out;
    if (g_redraw) {
        // Resized or continued: draw everything again.
        g_redraw = 0;
        shown_valid_ = false;
        shown_cursor_ = -2;
        out += "\x1b[0;37;40m\x1b[2J";
    }
    int cur_row = -1, cur_col = -1;
    int sgr = -1;
    std::array<bool, TextScreen::kCols> changed{};
    for (int r = 0; r < TextScreen::kRows; ++r) {
        bool any = false;
        for (int c = 0; c < TextScreen::kCols; ++c) {
            const int i = r * TextScreen::kCols + c;
            changed[static_cast<std::size_t>(c)] =
                !shown_valid_ || shown_code_[static_cast<std::size_t>(i)] != t.CodeAt(c, r) ||
                shown_attr_[static_cast<std::size_t>(i)] != t.AttrAt(c, r);
            any = any || changed[static_cast<std::size_t>(c)];
        }
        if (!any) continue;
        // A glyph depends on its neighbours (the halves of a full-width character).
        std::array<bool, TextScreen::kCols> redraw{};
        for (int c = 0; c < TextScreen::kCols; ++c)
            redraw[static_cast<std::size_t>(c)] =
                changed[static_cast<std::size_t>(c)] ||
                (c > 0 && changed[static_cast<std::size_t>(c - 1)]) ||
                (c + 1 < TextScreen::kCols && changed[static_cast<std::size_t>(c + 1)]);
        for (int c = 0; c < TextScreen::kCols; ++c) {
            if (!redraw[static_cast<std::size_t>(c)]) continue;
            CellGlyph g = CellGlyphAt(t, c, r);
            if (g.width == 0) {
                // Covered by the left half: draw that one.
                if (c > 0 && !redraw[static_cast<std::size_t>(c - 1)]) {
                    g = CellGlyphAt(t, c - 1, r);
                    --c;
                } else {
                    continue;
                }
            }
            if (cur_row != r || cur_col != c) Cup(out, r, c);
            const uint8_t attr = t.AttrAt(c, r);
            if (sgr != attr) {
                Sgr(out, attr);
                sgr = attr;
            }
            out += g.utf8;
            const bool ascii = g.utf8.size() == 1;
            cur_row = r;
            // Widths of other glyphs differ between terminals: position explicitly.
            cur_col = ascii ? c + 1 : -1;
            if (g.width == 2) ++c;
        }
    }
    for (int i = 0; i < TextScreen::kCells; ++i) {
        shown_code_[static_cast<std::size_t>(i)] = t.CodeAt(i % 80, i / 80);
        shown_attr_[static_cast<std::size_t>(i)] = t.AttrAt(i % 80, i / 80);
    }
    shown_valid_ = true;
    const int cursor =
        t.cursor_shown() && t.cursor_address() < TextScreen::kCells ? t.cursor_address() : -1;
    if (cursor >= 0) {
        Cup(out, cursor / 80, cursor % 80);
        if (shown_cursor_ < 0) out += "\x1b[?25h";
    } else if (shown_cursor_ != -1) {
        out += "\x1b[?25l";
    }
    shown_cursor_ = cursor;
    if (!out.empty()) Write(out);
}

bool TerminalFrontEnd::ReadAvailable(int timeout_ms) {
    for (;;) {
        struct pollfd p {
            in_fd_, POLLIN, 0
        };
        const int r = poll(&p, 1, timeout_ms);
        if (r < 0) {
            if (errno != EINTR) throw InputEnded("terminal input failed");
            if (g_redraw) return false;
            continue;
        }
        if (r == 0) return false;
        char buf[4096];
        const ssize_t n = read(in_fd_, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            throw InputEnded("terminal input failed");
        }
        if (n == 0) throw InputEnded("terminal input closed");
        input_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
}

namespace {
long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}
} // namespace

void TerminalFrontEnd::PollKeys(Machine& m) {
    if (!started_ || stopped_) return;
    if (ReadAvailable(0)) {
        Decode(m, false);
        if (!input_.empty()) pending_since_ = NowMs();
    } else if (!input_.empty() && NowMs() - pending_since_ >= 50) {
        Decode(m, true); // a lone ESC with nothing after it for a while: the ESC key
    }
}

void TerminalFrontEnd::WaitForKeys(Machine& m) {
    for (;;) {
        if (!input_.empty()) {
            // An unfinished sequence: a lone ESC is the ESC key when nothing follows soon.
            if (!ReadAvailable(50)) {
                if (Decode(m, true) > 0) return;
                continue;
            }
        } else {
            ReadAvailable(-1);
        }
        if (g_redraw) Refresh(m);
        if (Decode(m, false) > 0) return;
    }
}

int TerminalFrontEnd::Decode(Machine& m, bool flush) {
    std::size_t i = 0;
    int fed = 0;
    auto feed = [&](const KeyEvent& k) {
        m.FeedKey(k);
        ++fed;
    };
    auto special = [&](SpecialKey k, uint8_t shift) { feed(SpecialKeyEvent(k, shift)); };
    auto modifier = [](int mod) -> uint8_t {
        if (mod < 2) return 0;
        uint8_t s = 0;
        if ((mod - 1) & 1) s |= kShiftBit;
        if ((mod - 1) & 4) s |= kCtrlBit;
        return s;
    };
    while (i < input_.size()) {
        const uint8_t b = static_cast<uint8_t>(input_[i]);
        if (b == 0x1B) {
            if (i + 1 >= input_.size()) {
                if (!flush) break;
                special(SpecialKey::kEsc, 0);
                ++i;
                continue;
            }
            const char kind = input_[i + 1];
            if (kind == 'O') {
                if (i + 2 >= input_.size()) {
                    if (!flush) break;
                    special(SpecialKey::kEsc, 0);
                    i += 2;
                    continue;
                }
                const char f = input_[i + 2];
                i += 3;
                switch (f) {
                case 'A':
                    special(SpecialKey::kUp, 0);
                    break;
                case 'B':
                    special(SpecialKey::kDown, 0);
                    break;
                case 'C':
                    special(SpecialKey::kRight, 0);
                    break;
                case 'D':
                    special(SpecialKey::kLeft, 0);
                    break;
                case 'H':
                    special(SpecialKey::kHome, 0);
                    break;
                case 'M':
                    special(SpecialKey::kReturn, 0);
                    break;
                case 'P':
                    special(SpecialKey::kF1, 0);
                    break;
                case 'Q':
                    special(SpecialKey::kF2, 0);
                    break;
                case 'R':
                    special(SpecialKey::kF3, 0);
                    break;
                case 'S':
                    special(SpecialKey::kF4, 0);
                    break;
                default:
                    break;
                }
                continue;
            }
            if (kind == '[') {
                std::size_t j = i + 2;
                if (j < input_.size() && input_[j] == '[') {
                    // Linux console F1-F5: ESC [ [ A..E
                    if (j + 1 >= input_.size()) {
                        if (!flush) break;
                        i = input_.size();
                        continue;
                    }
                    const char f = input_[j + 1];
                    if (f >= 'A' && f <= 'E')
                        special(
                            static_cast<SpecialKey>(static_cast<int>(SpecialKey::kF1) + (f - 'A')),
                            0);
                    i = j + 2;
                    continue;
                }
                while (j < input_.size() && !(static_cast<uint8_t>(input_[j]) >= 0x40 &&
                                              static_cast<uint8_t>(input_[j]) <= 0x7E))
                    ++j;
                if (j >= input_.size()) {
                    if (!flush) break;
                    i = input_.size();
                    continue;
                }
                const std::string params = input_.substr(i + 2, j - i - 2);
                const char f = input_[j];
                i = j + 1;
                int p1 = 0, p2 = 0;
                {
                    std::size_t k = 0;
                    while (k < params.size() && std::isdigit(static_cast<unsigned char>(params[k])))
                        p1 = p1 * 10 + (params[k++] - '0');
                    if (k < params.size() && params[k] == ';') {
                        ++k;
                        while (k < params.size() &&
                               std::isdigit(static_cast<unsigned char>(params[k])))
                            p2 = p2 * 10 + (params[k++] - '0');
                    }
                }
                const uint8_t sh = modifier(p2);
                switch (f) {
                case 'A':
                    special(SpecialKey::kUp, sh);
                    break;
                case 'B':
                    special(SpecialKey::kDown, sh);
                    break;
                case 'C':
                    special(SpecialKey::kRight, sh);
                    break;
                case 'D':
                    special(SpecialKey::kLeft, sh);
                    break;
                case 'H':
                    special(SpecialKey::kHome, sh);
                    break;
                case 'Z':
                    special(SpecialKey::kTab, kShiftBit);
                    break;
                case 'P':
                    special(SpecialKey::kF1, sh);
                    break;
                case 'Q':
                    special(SpecialKey::kF2, sh);
                    break;
                case 'R':
                    special(SpecialKey::kF3, sh);
                    break;
                case 'S':
                    special(SpecialKey::kF4, sh);
                    break;
                case '~':
                    switch (p1) {
                    case 1:
                    case 7:
                        special(SpecialKey::kHome, sh);
                        break;
                    case 2:
                        special(SpecialKey::kIns, sh);
                        break;
                    case 3:
                        special(SpecialKey::kDel, sh);
                        break;
                    case 5:
                        special(SpecialKey::kRollDown, sh);
                        break;
                    case 6:
                        special(SpecialKey::kRollUp, sh);
                        break;
                    case 11:
                    case 12:
                    case 13:
                    case 14:
                    case 15:
                        special(
                            static_cast<SpecialKey>(static_cast<int>(SpecialKey::kF1) + p1 - 11),
                            sh);
                        break;
                    case 17:
                    case 18:
                    case 19:
                    case 20:
                    case 21:
                        special(
                            static_cast<SpecialKey>(static_cast<int>(SpecialKey::kF6) + p1 - 17),
                            sh);
                        break;
                    default:
                        break;
                    }
                    break;
                default:
                    break; // unknown sequence: no key
                }
                continue;
            }
            // ESC followed by something else: the ESC key, then that.
            special(SpecialKey::kEsc, 0);
            ++i;
            continue;
        }
        if (b == 0x00) {
            ++i; // NUL is no key of the console
            continue;
        }
        if (b == 0x0A) {
            special(SpecialKey::kReturn, 0);
            ++i;
            continue;
        }
        if (b < 0x80) {
            feed(CharKeyEvent(b));
            ++i;
            continue;
        }
        if (b < 0xC0 || b > 0xF7) {
            ++i; // stray byte
            continue;
        }
        const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        if (i + n > input_.size()) {
            if (!flush) break;
            i = input_.size();
            continue;
        }
        const std::string sj = Utf8ToCp932(std::string_view(input_).substr(i, n));
        i += n;
        if (sj.size() == 2)
            feed(DoubleByteKeyEvent(static_cast<uint8_t>(sj[0]), static_cast<uint8_t>(sj[1])));
        else if (sj.size() == 1)
            feed(KeyEvent{scan::kUnknown, 0, 1, {static_cast<uint8_t>(sj[0]), 0}});
    }
    input_.erase(0, i);
    return fed;
}

} // namespace kvx
