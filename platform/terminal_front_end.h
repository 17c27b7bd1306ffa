// The terminal front end: raw mode, the alternate screen, the text screen drawn with ANSI
// sequences in UTF-8 (only changed cells), terminal keys decoded to PC-9801 key values.
// The terminal is restored on every way out: Stop(), the destructor, exit(), and the
// signals SIGTERM, SIGINT, SIGHUP and SIGQUIT. SIGTSTP gives it back to the user before the
// program stops; SIGCONT takes it again and redraws the whole screen, as a resize does.
// At the end the program's last screen stays on the normal screen (ShowLastScreen).
// The graphic page: the first time a program shows a picture, the terminal is asked whether
// it draws sixel images (primary device attributes, a short time-out). Where it does, every
// new picture is sent as an image under the text, and the cells that hold text are drawn
// over it; where it does not, a line below the screen (or on its last row) says once that
// pictures need a sixel terminal or a display.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/front_end.h"
#include "platform/machine.h"

namespace kvx {

class TerminalFrontEnd : public FrontEnd {
  public:
    // in_fd / out_fd: the terminal (standard input and output by default).
    explicit TerminalFrontEnd(int in_fd = 0, int out_fd = 1);
    ~TerminalFrontEnd() override;

    void Start(Machine& m) override;
    void PollKeys(Machine& m) override;
    void WaitForKeys(Machine& m) override;
    void Refresh(Machine& m) override;
    void Stop() override;
    bool ReleaseTerminal(std::string& why) override;
    void TakeTerminal(Machine& m) override;
    void ShowLastScreen(const TextScreen& screen) override;
    const char* name() const override { return "terminal"; }

    // Decodes terminal input bytes into keys; bytes of an unfinished sequence stay pending.
    // With flush, a lone pending ESC counts as the ESC key. Exposed for tests.
    int Decode(Machine& m, bool flush); // returns the number of keys fed
    void AddInput(std::string_view bytes) { input_ += bytes; }

    // How long the terminal may take to answer whether it draws sixel images.
    static constexpr int kDeviceAttributesTimeoutMs = 300;
    // A build without the window front end has no display to offer.
#if KVX_HAVE_SDL2
    static constexpr const char* kNoPictureNotice =
        "Pictures need a sixel terminal or a display (set DISPLAY, KVX_FRONTEND=window)";
#else
    static constexpr const char* kNoPictureNotice =
        "Pictures need a sixel terminal (this build has no window front end)";
#endif

  private:
    bool ReadAvailable(int timeout_ms);
    // While the terminal is smaller than 80 x 25: one line says so, and the program waits
    // (asleep) until a resize makes room; then the whole screen is drawn again.
    void WaitForRoom();
    bool AskSixel();
    // Appends a new picture as a sixel image when one is due; true when it did, so that the
    // cells holding text are drawn over it.
    bool ShowGraphicPage(Machine& m, bool text_cleared, std::string& out);
    void Write(const std::string& s);

    int in_fd_;
    int out_fd_;
    bool started_ = false;
    bool stopped_ = false;
    std::string input_;
    long pending_since_ = 0;       // when an unfinished sequence was left in input_
    long last_poll_us_ = -1000000; // when PollKeys last asked the terminal
    std::array<uint16_t, 2000> shown_code_{};
    std::array<uint8_t, 2000> shown_attr_{};
    bool shown_valid_ = false;
    int shown_cursor_ = -1; // -1 hidden
    // The graphic page as last shown.
    uint64_t picture_version_ = 0;
    bool picture_shown_ = false; // a picture was shown (or the notice given)
    bool sixel_ = false;
    bool notice_on_last_row_ = false; // row 25 holds the notice until the next key
    std::string pending_notice_;
};

} // namespace kvx
