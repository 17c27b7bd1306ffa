// A kit on a headless machine for tests that drive the form editor and the file selector
// with key scripts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "platform/headless_front_end.h"
#include "platform/machine.h"

namespace kvx::test {

// A UTF-8 text (key scripts are UTF-8; plain literals are CP932).
inline std::string U8(const char8_t* s) {
    return reinterpret_cast<const char*>(s);
}

class KitOnHeadless {
  public:
    explicit KitOnHeadless(int kbytes = 32);
    Machine& machine() { return machine_; }
    Kit& kit() { return kit_; }
    HeadlessFrontEnd& keys() { return *machine_.headless(); }
    // Runs fn once when the program next waits for a key with the script used up.
    void OnNextWait(std::function<void()> fn);
    // Colour code of the cell at absolute column and row.
    int ColourAt(int col, int row) const;
    // The UTF-8 text of an absolute row.
    std::string Row(int row) const;
    // The UTF-8 text of n cells of an absolute row from col on.
    std::string Cells(int col, int row, int n) const;

  private:
    Machine machine_;
    Kit kit_;
    std::function<void()> pending_;
};

} // namespace kvx::test
