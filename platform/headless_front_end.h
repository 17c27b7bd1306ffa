// The front end of tests: keys from a key script, the screen readable as text.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/front_end.h"
#include "platform/machine.h"
#include "platform/screen_text.h"

namespace kvx {

class HeadlessFrontEnd : public FrontEnd {
  public:
    HeadlessFrontEnd() = default;
    explicit HeadlessFrontEnd(std::string_view script) { AddKeys(script); }

    // Keys to type, in key script notation (platform/key_script.h).
    void AddKeys(std::string_view script);
    void AddKey(const KeyEvent& key) { script_.push_back(key); }
    std::size_t keys_left() const { return script_.size(); }
    // Called when the program waits and the script is used up; it may add keys. Without
    // keys after it the wait throws InputEnded.
    void SetOnWait(std::function<void(Machine&)> hook) { on_wait_ = std::move(hook); }
    // When set, every script key is in the key buffer before the program polls (type-ahead);
    // by default one key is typed per wait.
    void set_type_ahead(bool on) { type_ahead_ = on; }
    int waits() const { return waits_; }

    void PollKeys(Machine& m) override;
    void WaitForKeys(Machine& m) override;
    void Refresh(Machine&) override {}
    const char* name() const override { return "headless"; }

  private:
    std::deque<KeyEvent> script_;
    std::function<void(Machine&)> on_wait_;
    bool type_ahead_ = false;
    int waits_ = 0;
};

} // namespace kvx
