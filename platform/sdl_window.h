// The SDL2 window that shows the machine to a person: the shown graphic page with the text
// screen over it, at an integer scale, and the keys typed into it. Built only where SDL2's
// headers are there (KVX_HAVE_SDL2); the library itself is loaded by the first Open()
// (platform/sdl_library.h). Where either is missing Open() fails and the platform uses
// another front end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphic_compose.h"
#include "platform/keys.h"

namespace kvx {

// A key typed into the window: a PC special key, or text (UTF-8), or a control code typed
// with CTRL.
struct WindowKey {
    std::optional<SpecialKey> special; // none for text and control codes
    std::string text;                  // UTF-8
    uint8_t control = 0;               // 1-26 for CTRL + letter
    bool shift = false;
};

class SdlWindow {
  public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window (scale 0: the largest that fits the display); false when there is no
    // display or SDL2 does not load.
    bool Open(const std::string& title, int scale = 0);
    void Close();
    bool is_open() const;
    int scale() const { return scale_; }

    // Shows a picture (640 x 400).
    void Show(const RgbImage& image);
    // The window's pixels as last shown, scaled back to 640 x 400 (for tests).
    bool ReadBack(RgbImage& image);

    // Keys typed since the last call; with a timeout (ms, -1 for none) waits for the first
    // event without spinning. False when the window was closed.
    bool TakeKeys(std::vector<WindowKey>& keys, int timeout_ms);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int scale_ = 1;
};

// True when a window may be opened: the window is built in and a display is named. Whether
// SDL2 loads is known only when one is opened.
bool WindowDisplayAvailable();

} // namespace kvx
