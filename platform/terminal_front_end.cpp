#include "platform/terminal_front_end.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/headless_front_end.h"
#include "platform/key_script.h"
#include "platform/sixel.h"

namespace kvx {

namespace {

// The terminal's saved mode, for the signal handlers and the exit hook (process-wide by
// nature: there is one terminal).
struct termios g_saved_mode;
volatile sig_atomic_t g_mode_saved = 0;
volatile sig_atomic_t g_screen_active = 0;
int g_in_fd = 0;
int g_out_fd = 1;
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
struct sigaction g_old_actions[4];
bool g_exit_hook = false;
volatile sig_atomic_t g_resized = 0;
struct sigaction g_old_winch;

void OnResize(int) {
    g_resized = 1;
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void RestoreTerminal() {
    if (g_screen_active) {
        g_screen_active = 0;
        ssize_t r = write(g_out_fd, kLeaveScreen, sizeof kLeaveScreen - 1);
        (void)r;
    }
    if (g_mode_saved) {
        g_mode_saved = 0;
        tcsetattr(g_in_fd, TCSANOW, &g_saved_mode);
    }
}

void OnSignal(int sig) {
    RestoreTerminal();
    signal(sig, SIG_DFL);
    raise(sig);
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

} // namespace

TerminalFrontEnd::TerminalFrontEnd(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

TerminalFrontEnd::~TerminalFrontEnd() {
    Stop();
}

void TerminalFrontEnd::Write(const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = write(out_fd_, s.data() + done, s.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void TerminalFrontEnd::Start(Machine&) {
    if (started_) return;
    started_ = true;
    g_in_fd = in_fd_;
    g_out_fd = out_fd_;
    if (isatty(in_fd_) && tcgetattr(in_fd_, &g_saved_mode) == 0) {
        struct termios raw = g_saved_mode;
        raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
        raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        raw.c_cflag |= CS8;
        raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        g_mode_saved = 1;
        tcsetattr(in_fd_, TCSANOW, &raw);
    }
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < 4; ++i)
        sigaction(kSignals[i], &sa, &g_old_actions[i]);
    sa.sa_handler = OnResize;
    sigaction(SIGWINCH, &sa, &g_old_winch);
    if (!g_exit_hook) {
        g_exit_hook = true;
        std::atexit(AtExitRestore);
    }
    g_screen_active = 1;
    Write("\x1b[?1049h\x1b[?25l\x1b[0;37;40m\x1b[2J");
    shown_valid_ = false;
    shown_cursor_ = -2;
}

void TerminalFrontEnd::Stop() {
    if (!started_ || stopped_) return;
    stopped_ = true;
    RestoreTerminal();
    for (int i = 0; i < 4; ++i)
        sigaction(kSignals[i], &g_old_actions[i], nullptr);
    sigaction(SIGWINCH, &g_old_winch, nullptr);
}

void TerminalFrontEnd::Refresh(Machine& m) {
    if (!started_ || stopped_) return;
    const TextScreen& t = m.text();
    std::string out;
    if (g_resized) {
        // The terminal was resized: draw everything again.
        g_resized = 0;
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
    int cur_row = -1, cur_col = -1;
    int sgr = -1;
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
            if (g_resized) return false;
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
    // At the top-left corner, without scrolling the screen (sixel display mode).
    out += "\x1b[H\x1b[?80h";
    out += EncodeSixel(g);
    out += "\x1b[?80l";
    return true;
}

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
        if (g_resized) Refresh(m);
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
