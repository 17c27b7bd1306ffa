// The window front end: an SDL2 window that shows the shown graphic page with the text
// screen over it, as the PC-9801 did, at an integer scale, and feeds the keys typed into it
// to the machine, mapped as the terminal front end maps them (PAGE DOWN = ROLL UP,
// PAGE UP = ROLL DOWN, arrows, INS, DEL, BS, TAB, RETURN, ESC, F1-F10 as themselves).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/front_end.h"
#include "platform/graphic_compose.h"
#include "platform/graphic_screen.h"
#include "platform/machine.h"
#include "platform/sdl_window.h"

namespace kvx {

class WindowFrontEnd : public FrontEnd {
  public:
    // Shows the machine's graphic screen under its text screen; scale 0 picks the largest
    // integer scale that fits.
    explicit WindowFrontEnd(int scale = 0);
    ~WindowFrontEnd() override;

    // Opens the window; false when no window can be shown here.
    bool Open();

    void Start(Machine& m) override;
    void PollKeys(Machine& m) override;
    void WaitForKeys(Machine& m) override;
    void Refresh(Machine& m) override;
    void Stop() override;
    // An outside program runs in the terminal the program was started from, while the
    // window stays as it is; without such a terminal it cannot run.
    bool ReleaseTerminal(std::string& why) override;
    void TakeTerminal(Machine& m) override;
    const char* name() const override { return "window"; }

    // The picture last shown (for tests).
    const RgbImage& picture() const { return picture_; }
    SdlWindow& window() { return window_; }

  private:
    int Feed(Machine& m, const std::vector<WindowKey>& keys);
    // Shows the machine's picture when it changed; unless forced, at most once per frame
    // time (the text screen changes with every print), the rest left pending.
    void Present(Machine& m, bool force);

    int scale_;
    SdlWindow window_;
    TextFont font_;
    RgbImage picture_;
    std::vector<uint16_t> codes_, shown_codes_;
    std::vector<uint8_t> attrs_, shown_attrs_;
    uint64_t shown_version_ = ~uint64_t{0};
    int shown_cursor_ = -2;
    bool stopped_ = false;
    bool pending_ = false;
    double last_poll_ms_ = -1000; // when PollKeys last took the window's events
    double last_present_ms_ = -1e9;
};

// The key events of a key typed into the window (none for a key the programs never see).
std::vector<KeyEvent> WindowKeyEvents(const WindowKey& key);

// The text screen's cells and attributes, for ComposeScreen.
void TextScreenCells(const TextScreen& text, std::vector<uint16_t>& codes,
                     std::vector<uint8_t>& attrs);

} // namespace kvx
