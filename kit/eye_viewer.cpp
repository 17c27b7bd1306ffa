#include "kit/eye_viewer.h"

#include <optional>

#include "platform/graphic_console.h"
#include "platform/keys.h"

namespace kvx {

namespace {

enum class Then { kDraw, kKeys, kLeave };

// What a key does: ahead along the line of sight, a value changed by the step (the step
// itself by 1), or only what comes after it.
enum class Change { kNothing, kAhead, kValue };
struct ViewKey {
    SpecialKey key;
    Change change;
    ViewValue value;
    float sign;
    Then then;
};

constexpr ViewKey kViewKeys[] = {
    {SpecialKey::kF1, Change::kAhead, ViewValue::kEyeX, 1, Then::kDraw},
    {SpecialKey::kF2, Change::kAhead, ViewValue::kEyeX, -1, Then::kDraw},
    {SpecialKey::kF7, Change::kValue, ViewValue::kZoom, -1, Then::kKeys},
    {SpecialKey::kF8, Change::kValue, ViewValue::kZoom, 1, Then::kKeys},
    {SpecialKey::kF9, Change::kValue, ViewValue::kScale, -1, Then::kKeys},
    {SpecialKey::kF10, Change::kValue, ViewValue::kScale, 1, Then::kKeys},
    {SpecialKey::kBs, Change::kValue, ViewValue::kStep, 1, Then::kKeys},
    {SpecialKey::kDel, Change::kValue, ViewValue::kStep, -1, Then::kKeys},
    {SpecialKey::kLeft, Change::kValue, ViewValue::kEyeX, -1, Then::kDraw},
    {SpecialKey::kRight, Change::kValue, ViewValue::kEyeX, 1, Then::kDraw},
    {SpecialKey::kRollUp, Change::kValue, ViewValue::kEyeY, 1, Then::kDraw},
    {SpecialKey::kRollDown, Change::kValue, ViewValue::kEyeY, -1, Then::kDraw},
    {SpecialKey::kUp, Change::kValue, ViewValue::kEyeZ, 1, Then::kDraw},
    {SpecialKey::kDown, Change::kValue, ViewValue::kEyeZ, -1, Then::kDraw},
    {SpecialKey::kReturn, Change::kNothing, ViewValue::kEyeX, 0, Then::kDraw},
    {SpecialKey::kEsc, Change::kNothing, ViewValue::kEyeX, 0, Then::kLeave},
};

float& Value(const EyeViewer& v, ViewValue which) {
    return *v.values[static_cast<std::size_t>(which)];
}

// Acts on a key; what comes after it (more keys for a key the viewer does not use).
Then ActOnKey(const EyeViewer& v, const std::string& bytes) {
    const std::optional<SpecialKey> key = ConsoleSpecialKey(bytes);
    if (!key) return Then::kKeys;
    for (const ViewKey& k : kViewKeys) {
        if (k.key != *key) continue;
        const float step = k.value == ViewValue::kStep ? 1.0f : Value(v, ViewValue::kStep);
        if (k.change == Change::kAhead) return v.ahead(k.sign * step) ? k.then : Then::kKeys;
        if (k.change == Change::kValue) Value(v, k.value) += k.sign * step;
        return k.then;
    }
    return Then::kKeys;
}

} // namespace

std::string ReadViewerKey(Machine& m) {
    std::string key;
    while ((key = m.Inkey()).empty())
        m.WaitForKey();
    while (!m.Inkey().empty()) {
    }
    return key;
}

void RunEyeViewer(Machine& m, const EyeViewer& v) {
    for (bool first = true;; first = false) {
        if (!v.draw(first)) return;
        Then then;
        do {
            ConsolePrintAt(m, v.status_row, 1, v.status());
            ConsolePrintAt(m, v.key_row, 1, v.key_line);
            then = ActOnKey(v, ReadViewerKey(m));
        } while (then == Then::kKeys);
        if (then == Then::kLeave) return;
    }
}

} // namespace kvx
