/*
 * Feeds the keys of a parsed script to a Machine, one for each wait, or everything queued as soon
 * as the machine polls when type-ahead is on.
 */
#include "platform/headless_front_end.h"

#include "platform/key_script.h"

namespace kvx {

void HeadlessFrontEnd::AddKeys(std::string_view script) {
    for (const KeyEvent& k : ParseKeyScript(script))
        script_.push_back(k);
}

void HeadlessFrontEnd::PollKeys(Machine& m) {
    if (!type_ahead_) return;
    while (!script_.empty()) {
        m.FeedKey(script_.front());
        script_.pop_front();
    }
}

void HeadlessFrontEnd::WaitForKeys(Machine& m) {
    ++waits_;
    if (script_.empty() && on_wait_) on_wait_(m);
    // Tested again, as the hook may have added keys.
    if (script_.empty()) throw InputEnded("key script ended");
    m.FeedKey(script_.front());
    script_.pop_front();
    if (type_ahead_) PollKeys(m);
}

} // namespace kvx
