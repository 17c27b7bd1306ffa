#include "platform/key_script.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/cp932.h"

namespace kvx {

std::vector<KeyEvent> ParseKeyScript(std::string_view script) {
    std::vector<KeyEvent> keys;
    std::size_t i = 0;
    while (i < script.size()) {
        const uint8_t b = static_cast<uint8_t>(script[i]);
        if (b == '{') {
            const std::size_t close = script.find('}', i + 1);
            if (close == std::string_view::npos)
                throw std::invalid_argument("key script: unclosed {");
            std::string name(script.substr(i + 1, close - i - 1));
            i = close + 1;
            uint8_t shift = 0;
            bool ctrl = false;
            while (name.size() > 2 && name[1] == '-' && (name[0] == 'S' || name[0] == 'C')) {
                if (name[0] == 'S')
                    shift |= kShiftBit;
                else
                    ctrl = true;
                name.erase(0, 2);
            }
            if (name == "PGDN") name = "ROLLUP";
            if (name == "PGUP") name = "ROLLDOWN";
            if (name == "ENTER") name = "RET";
            if (name == "LBRACE" || name == "SPACE") {
                KeyEvent k = CharKeyEvent(name == "LBRACE" ? '{' : ' ');
                k.shift |= shift;
                keys.push_back(k);
                continue;
            }
            if (ctrl && name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
                KeyEvent k = CharKeyEvent(static_cast<uint8_t>(std::toupper(name[0]) - '@'));
                k.shift |= shift;
                keys.push_back(k);
                continue;
            }
            const std::optional<SpecialKey> key = SpecialKeyNamed(name);
            if (!key) throw std::invalid_argument("key script: unknown key {" + name + "}");
            keys.push_back(
                SpecialKeyEvent(*key, static_cast<uint8_t>(shift | (ctrl ? kCtrlBit : 0))));
            continue;
        }
        if (b == '\n' || b == '\r') {
            keys.push_back(SpecialKeyEvent(SpecialKey::kReturn));
            ++i;
            continue;
        }
        if (b < 0x80) {
            keys.push_back(CharKeyEvent(b));
            ++i;
            continue;
        }
        // A UTF-8 character, or else a CP932 character (scripts written as narrow literals
        // in this build's sources are CP932).
        std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        bool utf8 = n > 0 && i + n <= script.size();
        for (std::size_t k = 1; utf8 && k < n; ++k)
            utf8 = (static_cast<uint8_t>(script[i + k]) & 0xC0) == 0x80;
        std::size_t take = utf8 ? n : SjisIsLead(b) && i + 1 < script.size() ? 2 : 1;
        const std::string_view text = script.substr(i, take);
        AppendCp932Keys(utf8 ? std::string_view(Utf8ToCp932(text)) : text, keys);
        i += take;
    }
    return keys;
}

} // namespace kvx
