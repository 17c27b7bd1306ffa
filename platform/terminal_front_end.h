// The terminal front end: raw mode, the alternate screen, the text screen drawn with ANSI
// sequences in UTF-8 (only changed cells), terminal keys decoded to PC-9801 key values.
// The terminal is restored on every way out: Stop(), the destructor, exit(), and the
// signals SIGTERM, SIGINT, SIGHUP and SIGQUIT. SIGTSTP gives it back to the user before the
// program stops; SIGCONT takes it again and redraws the whole screen, as a resize does.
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
    const char* name() const override { return "terminal"; }

    // Decodes terminal input bytes into keys; bytes of an unfinished sequence stay pending.
    // With flush, a lone pending ESC counts as the ESC key. Exposed for tests.
    int Decode(Machine& m, bool flush); // returns the number of keys fed
    void AddInput(std::string_view bytes) { input_ += bytes; }

  private:
    bool ReadAvailable(int timeout_ms);
    void Write(const std::string& s);

    int in_fd_;
    int out_fd_;
    bool started_ = false;
    bool stopped_ = false;
    std::string input_;
    long pending_since_ = 0; // when an unfinished sequence was left in input_
    std::array<uint16_t, 2000> shown_code_{};
    std::array<uint8_t, 2000> shown_attr_{};
    bool shown_valid_ = false;
    int shown_cursor_ = -1; // -1 hidden
};

} // namespace kvx
