#include "platform/terminal_front_end.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/headless_front_end.h"
#include "platform/monotonic_clock.h"
#include "platform/sixel.h"
#include "platform/terminal_keys.h"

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
// A fault ends the program too: the terminal is given back before it does.
constexpr int kFaults[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kFaultCount = static_cast<int>(std::size(kFaults));
struct sigaction g_old_fault_actions[kFaultCount];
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

// The terminal back, then the action the fault had before (the default, or a sanitizer's
// report), taken again: a fault's instruction faults again on return, a sent signal is
// raised again.
void OnFault(int sig) {
    RestoreTerminal();
    for (int i = 0; i < kFaultCount; ++i)
        if (kFaults[i] == sig) {
            struct sigaction old = g_old_fault_actions[i];
            if (old.sa_handler == SIG_IGN) old.sa_handler = SIG_DFL;
            sigaction(sig, &old, nullptr);
        }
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

// A cell that shows something over the graphic page: a character, or a reverse, underlined
// or vertical-line attribute (attribute bit 0 clear hides the cell).
bool CellHasInk(uint16_t code, uint8_t attr) {
    return (attr & 0x01) && ((code != 0 && code != 0x20) || (attr & 0x1C));
}

bool PageBlank(const GraphicScreen& g) {
    for (int p = 0; p < 3; ++p)
        for (uint8_t b : g.plane(g.shown_page(), p))
            if (b != 0) return false;
    return true;
}

void Cup(std::string& out, int row, int col) {
    out += "\x1b[";
    out += std::to_string(row + 1);
    out += ';';
    out += std::to_string(col + 1);
    out += 'H';
}

// Where the terminal's cursor stands (-1: not known) and its colour while a refresh writes.
struct WritePosition {
    int row = -1, col = -1;
    int sgr = -1;
};

// Writes the cells of row r that changed.
void WriteRow(const TextScreen& t, int r, const std::array<bool, TextScreen::kCols>& changed,
              bool over_picture, WritePosition& at, std::string& out) {
    // A glyph depends on its neighbours (the halves of a full-width character); over a
    // picture both halves hold ink, and a blank neighbour would cover the picture.
    std::array<bool, TextScreen::kCols> redraw{};
    for (int c = 0; c < TextScreen::kCols; ++c)
        redraw[static_cast<std::size_t>(c)] =
            changed[static_cast<std::size_t>(c)] ||
            (!over_picture &&
             ((c > 0 && changed[static_cast<std::size_t>(c - 1)]) ||
              (c + 1 < TextScreen::kCols && changed[static_cast<std::size_t>(c + 1)])));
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
        if (at.row != r || at.col != c) Cup(out, r, c);
        const uint8_t attr = t.AttrAt(c, r);
        if (at.sgr != attr) {
            Sgr(out, attr);
            at.sgr = attr;
        }
        out += g.utf8;
        const bool ascii = g.utf8.size() == 1;
        at.row = r;
        // Widths of other glyphs differ between terminals: position explicitly.
        at.col = ascii ? c + 1 : -1;
        if (g.width == 2) ++c;
    }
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
    sa.sa_handler = OnFault;
    sa.sa_flags = SA_RESETHAND;
    for (int i = 0; i < kFaultCount; ++i)
        sigaction(kFaults[i], &sa, &g_old_fault_actions[i]);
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
    for (int i = 0; i < kFaultCount; ++i)
        sigaction(kFaults[i], &g_old_fault_actions[i], nullptr);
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

void TerminalFrontEnd::WaitForRoom() {
    std::string told;
    for (;;) {
        struct winsize ws {};
        if (ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0 ||
            (ws.ws_col >= TextScreen::kCols && ws.ws_row >= TextScreen::kRows))
            return;
        const std::string line = std::string(program_invocation_short_name) +
                                 " needs a terminal of " + std::to_string(TextScreen::kCols) +
                                 " x " + std::to_string(TextScreen::kRows) + "; this one is " +
                                 std::to_string(ws.ws_col) + " x " + std::to_string(ws.ws_row) +
                                 ": enlarge it to go on";
        if (line != told) {
            Write("\x1b[0m\x1b[2J\x1b[H" + line);
            told = line;
        }
        g_redraw = 1;
        // A resize (SIGWINCH) ends the sleep; the timeout only covers one that came just
        // before it.
        poll(nullptr, 0, 1000);
    }
}

void TerminalFrontEnd::ShowLastScreen(const TextScreen& screen) {
    if (!started_) return;
    std::vector<std::string> rows = ScreenText(screen);
    for (auto& row : rows)
        row.erase(row.find_last_not_of(' ') + 1);
    std::size_t first = 0, last = rows.size();
    while (first < last && rows[first].empty())
        ++first;
    while (last > first && rows[last - 1].empty())
        --last;
    std::string out;
    for (std::size_t r = first; r < last; ++r)
        out += rows[r] + "\n";
    WriteAll(out.data(), out.size());
}

void TerminalFrontEnd::Refresh(Machine& m) {
    if (!started_ || stopped_) return;
    if (g_redraw || !shown_valid_) WaitForRoom();
    const TextScreen& t = m.text();
    std::string out;
    if (g_redraw) {
        // Resized or continued: draw everything again.
        g_redraw = 0;
        shown_valid_ = false;
        shown_cursor_ = -2;
        out += "\x1b[0;37;40m\x1b[2J";
    }
    bool text_cleared = false; // text over a picture gives way to blanks
    if (sixel_ && shown_valid_)
        for (int i = 0; i < TextScreen::kCells && !text_cleared; ++i)
            text_cleared = CellHasInk(shown_code_[static_cast<std::size_t>(i)],
                                      shown_attr_[static_cast<std::size_t>(i)]) &&
                           !CellHasInk(t.CodeAt(i % 80, i / 80), t.AttrAt(i % 80, i / 80));
    const bool over_picture = ShowGraphicPage(m, text_cleared, out);
    WritePosition at;
    std::array<bool, TextScreen::kCols> changed{};
    for (int r = 0; r < TextScreen::kRows; ++r) {
        bool any = false;
        for (int c = 0; c < TextScreen::kCols; ++c) {
            const int i = r * TextScreen::kCols + c;
            changed[static_cast<std::size_t>(c)] =
                over_picture
                    ? CellHasInk(t.CodeAt(c, r), t.AttrAt(c, r))
                    : !shown_valid_ || shown_code_[static_cast<std::size_t>(i)] != t.CodeAt(c, r) ||
                          shown_attr_[static_cast<std::size_t>(i)] != t.AttrAt(c, r);
            any = any || changed[static_cast<std::size_t>(c)];
        }
        if (any) WriteRow(t, r, changed, over_picture, at, out);
    }
    for (int i = 0; i < TextScreen::kCells; ++i) {
        shown_code_[static_cast<std::size_t>(i)] = t.CodeAt(i % 80, i / 80);
        shown_attr_[static_cast<std::size_t>(i)] = t.AttrAt(i % 80, i / 80);
    }
    shown_valid_ = true;
    out += pending_notice_;
    pending_notice_.clear();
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
    return MonotonicUs() / 1000;
}
} // namespace

bool TerminalFrontEnd::AskSixel() {
    Write("\x1b[c");
    const long until = NowMs() + kDeviceAttributesTimeoutMs;
    bool sixel = false;
    try {
        while (!TakeDeviceAttributes(input_, sixel)) {
            const long left = until - NowMs();
            if (left <= 0) return false;
            ReadAvailable(static_cast<int>(left));
        }
    } catch (const InputEnded&) {
        return false; // the next wait for a key meets it again
    }
    return sixel;
}

bool TerminalFrontEnd::ShowGraphicPage(Machine& m, bool text_cleared, std::string& out) {
    const GraphicScreen& g = m.graphics();
    const bool changed = g.version() != picture_version_;
    picture_version_ = g.version();
    if (!picture_shown_) {
        // Nothing to ask or say before a program shows a picture.
        if (!changed || PageBlank(g)) return false;
        picture_shown_ = true;
        sixel_ = AskSixel();
        if (!sixel_) {
            struct winsize ws {};
            const bool below =
                ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > TextScreen::kRows;
            Cup(pending_notice_, below ? TextScreen::kRows : TextScreen::kRows - 1, 0);
            pending_notice_ += "\x1b[0;33;40m";
            pending_notice_ += kNoPictureNotice;
            pending_notice_ += "\x1b[K";
            notice_on_last_row_ = !below;
            return false;
        }
    }
    if (!sixel_ || (!changed && shown_valid_ && !text_cleared)) return false;
    // From the top-left corner. The sixel display mode (DECSDM) is left alone: terminals
    // disagree on which of its settings stops the image from scrolling the screen.
    out += "\x1b[H";
    out += EncodeSixel(g);
    return true;
}

void TerminalFrontEnd::PollKeys(Machine& m) {
    if (!started_ || stopped_) return;
    const long now = MonotonicUs();
    // The terminal is a system call away.
    if (input_.empty() && now - last_poll_us_ < kKeyPollIntervalUs) return;
    last_poll_us_ = now;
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
    const std::vector<KeyEvent> keys = DecodeTerminalKeys(input_, flush);
    for (const KeyEvent& k : keys)
        m.FeedKey(k);
    const int fed = static_cast<int>(keys.size());
    if (fed > 0 && notice_on_last_row_) {
        // The notice on the last row gives way to the program's text again.
        notice_on_last_row_ = false;
        for (int c = 0; c < TextScreen::kCols; ++c)
            shown_code_[static_cast<std::size_t>((TextScreen::kRows - 1) * TextScreen::kCols + c)] =
                0xFFFF;
    }
    return fed;
}

} // namespace kvx
