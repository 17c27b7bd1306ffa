#include "platform/window_front_end.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "platform/cp932.h"
#include "platform/keys.h"
#include "platform/monotonic_clock.h"

namespace kvx {

namespace {

double NowMs() {
    return MonotonicUs() / 1e3;
}

constexpr double kFrameMs = 15;

} // namespace

std::vector<KeyEvent> WindowKeyEvents(const WindowKey& key) {
    std::vector<KeyEvent> out;
    if (key.special) {
        out.push_back(SpecialKeyEvent(*key.special, key.shift ? kShiftBit : 0));
        return out;
    }
    if (key.control != 0) {
        out.push_back(CharKeyEvent(key.control));
        return out;
    }
    AppendCp932Keys(Utf8ToCp932(key.text), out);
    return out;
}

void TextScreenCells(const TextScreen& text, std::vector<uint16_t>& codes,
                     std::vector<uint8_t>& attrs) {
    codes.resize(TextScreen::kCells);
    attrs.resize(TextScreen::kCells);
    for (int r = 0; r < TextScreen::kRows; ++r)
        for (int c = 0; c < TextScreen::kCols; ++c) {
            // CodeAt and AttrAt take the column first, while the flat index runs row by row.
            codes[r * TextScreen::kCols + c] = text.CodeAt(c, r);
            attrs[r * TextScreen::kCols + c] = text.AttrAt(c, r);
        }
}

WindowFrontEnd::WindowFrontEnd(int scale) : scale_(scale) {
    font_.Load();
}

WindowFrontEnd::~WindowFrontEnd() {
    Stop();
}

bool WindowFrontEnd::Open() {
    return window_.Open("KVX", scale_);
}

void WindowFrontEnd::Start(Machine& m) {
    if (!window_.is_open() && !Open()) throw InputEnded("no window can be opened");
    Present(m, true);
}

int WindowFrontEnd::Feed(Machine& m, const std::vector<WindowKey>& keys) {
    int fed = 0;
    for (const auto& k : keys)
        for (const auto& e : WindowKeyEvents(k)) {
            m.FeedKey(e);
            ++fed;
        }
    return fed;
}

void WindowFrontEnd::PollKeys(Machine& m) {
    const double now = NowMs();
    // PollKeys may be called far more often than keys can arrive, so calls within the poll
    // interval return before touching the window; a pending picture waits with them.
    if (now - last_poll_ms_ < kKeyPollIntervalUs / 1000.0) return;
    last_poll_ms_ = now;
    std::vector<WindowKey> keys;
    if (!window_.TakeKeys(keys, 0)) throw InputEnded("the window was closed");
    Feed(m, keys);
    if (pending_) Present(m, false);
}

void WindowFrontEnd::WaitForKeys(Machine& m) {
    // Forced, because the program is about to block: a picture held back by the frame limit would
    // otherwise stay unseen until a key came.
    Present(m, true);
    for (;;) {
        std::vector<WindowKey> keys;
        // Blocks in the event wait; a second's timeout only re-checks for a closed window.
        if (!window_.TakeKeys(keys, 1000)) throw InputEnded("the window was closed");
        // Keys that yield no event do not end the wait.
        if (Feed(m, keys) > 0) return;
    }
}

void WindowFrontEnd::Refresh(Machine& m) {
    Present(m, false);
}

void WindowFrontEnd::Present(Machine& m, bool force) {
    if (!window_.is_open()) return;
    const double now = NowMs();
    if (!force && now - last_present_ms_ < kFrameMs) {
        pending_ = true;
        return;
    }
    pending_ = false;
    last_present_ms_ = now;
    TextScreenCells(m.text(), codes_, attrs_);
    const GraphicScreen& screen = m.graphics();
    const TextScreen& t = m.text();
    const int cursor = t.cursor_shown() ? t.cursor_address() : -1;
    // Force lifts only the time limit; an unchanged screen still ends here. The first call gets
    // past, since shown_codes_ is still empty.
    if (screen.version() == shown_version_ && codes_ == shown_codes_ && attrs_ == shown_attrs_ &&
        cursor == shown_cursor_)
        return;
    ComposeScreen(screen, {codes_, attrs_}, font_, picture_);
    if (cursor >= 0 && cursor < TextScreen::kCells) {
        // The cursor: its form's lines of the cell, inverted.
        const auto& form = t.cursor_form();
        const int top = form[1] & 0x1F, bottom = std::min(15, form[2] >> 3);
        const int col = cursor % TextScreen::kCols, row = cursor / TextScreen::kCols;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < 8; ++x) {
                // Three bytes a pixel, 640 pixels a line: cell 85 is column 5 of row 1, so its
                // first pixel is 16 * 640 + 40 = 10280, at byte 30840.
                uint8_t* p = &picture_.rgb[3 * ((row * 16 + y) * 640 + col * 8 + x)];
                p[0] ^= 0xFF, p[1] ^= 0xFF, p[2] ^= 0xFF;
            }
    }
    window_.Show(picture_);
    shown_version_ = screen.version();
    shown_codes_ = codes_;
    shown_attrs_ = attrs_;
    shown_cursor_ = cursor;
}

bool WindowFrontEnd::ReleaseTerminal(std::string& why) {
    // Both standard input and output must be terminals; redirecting either one is enough to
    // refuse.
    if (isatty(0) && isatty(1)) return true;
    why = "the program was not started from a terminal to run it in";
    return false;
}

void WindowFrontEnd::TakeTerminal(Machine& m) {
    Present(m, true);
}

void WindowFrontEnd::Stop() {
    // The destructor calls Stop again after an explicit one; the flag makes the second call do
    // nothing.
    if (stopped_) return;
    stopped_ = true;
    window_.Close();
}

} // namespace kvx
