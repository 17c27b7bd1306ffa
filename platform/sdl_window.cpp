#include "platform/sdl_window.h"

#include <cstdlib>

#include "platform/sdl_library.h"

namespace kvx {

#ifdef KVX_HAVE_SDL2

namespace {

// The PC keys of the host's keys (PAGE DOWN rolls up, as the PC-9801's ROLL UP does).
struct HostKey {
    SDL_Keycode sdl;
    SpecialKey key;
};
constexpr HostKey kHostKeys[] = {
    {SDLK_RETURN, SpecialKey::kReturn},   {SDLK_KP_ENTER, SpecialKey::kReturn},
    {SDLK_ESCAPE, SpecialKey::kEsc},      {SDLK_TAB, SpecialKey::kTab},
    {SDLK_BACKSPACE, SpecialKey::kBs},    {SDLK_DELETE, SpecialKey::kDel},
    {SDLK_INSERT, SpecialKey::kIns},      {SDLK_UP, SpecialKey::kUp},
    {SDLK_DOWN, SpecialKey::kDown},       {SDLK_LEFT, SpecialKey::kLeft},
    {SDLK_RIGHT, SpecialKey::kRight},     {SDLK_HOME, SpecialKey::kHome},
    {SDLK_PAGEDOWN, SpecialKey::kRollUp}, {SDLK_PAGEUP, SpecialKey::kRollDown},
    {SDLK_F1, SpecialKey::kF1},           {SDLK_F2, SpecialKey::kF2},
    {SDLK_F3, SpecialKey::kF3},           {SDLK_F4, SpecialKey::kF4},
    {SDLK_F5, SpecialKey::kF5},           {SDLK_F6, SpecialKey::kF6},
    {SDLK_F7, SpecialKey::kF7},           {SDLK_F8, SpecialKey::kF8},
    {SDLK_F9, SpecialKey::kF9},           {SDLK_F10, SpecialKey::kF10},
};

std::optional<SpecialKey> PcKeyOf(SDL_Keycode k) {
    for (const HostKey& h : kHostKeys)
        if (h.sdl == k) return h.key;
    return std::nullopt;
}

// Windows now holding the video subsystem: the first starts it and the last ends it. A plain int,
// so Open and Close must not run on two threads at once.
int video_users = 0;

} // namespace

// After a successful Open all four pointers are set; after Close all four are null.
struct SdlWindow::Impl {
    const SdlApi* sdl = nullptr; // set while the window holds the video subsystem
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}
// Defined where Impl is complete, which unique_ptr needs in order to delete it.
SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::is_open() const {
    return impl_->window != nullptr;
}

bool SdlWindow::Open(const std::string& title, int scale) {
    // A second Open keeps the present window and ignores the new title and scale.
    if (is_open()) return true;
    const SdlApi* loaded = Sdl();
    if (!loaded) return false;
    const SdlApi& sdl = *loaded;
    // When this fails the count is unchanged and impl_->sdl is still null, so Close has nothing to
    // give back.
    if (video_users == 0 && sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    ++video_users;
    // Set before the steps that can fail, so that the Close() below returns the share just taken.
    impl_->sdl = loaded;
    // Grows the scale while the next size fits with 40 rows to spare. For usable bounds of 1920 x
    // 1040, scale 2 needs 1280 x 840 and fits, scale 3 needs 1240 rows and does not, so 2 is used.
    // It stays 1 when the bounds cannot be read.
    if (scale <= 0) {
        scale = 1;
        SDL_Rect usable;
        if (sdl.GetDisplayUsableBounds(0, &usable) == 0) {
            while (640 * (scale + 1) <= usable.w && 400 * (scale + 1) + 40 <= usable.h)
                ++scale;
        }
    }
    scale_ = scale;
    // SDL reads this hint when a texture is created, so it must come before CreateTexture; "0" is
    // nearest-pixel scaling, which keeps enlarged pixels sharp.
    sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    impl_->window = sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     640 * scale, 400 * scale, 0);
    if (impl_->window) impl_->renderer = sdl.CreateRenderer(impl_->window, -1, 0);
    // The default renderer could not be made, so the software one is tried.
    if (!impl_->renderer && impl_->window)
        impl_->renderer = sdl.CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (impl_->renderer)
        impl_->texture = sdl.CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGB24,
                                           SDL_TEXTUREACCESS_STREAMING, 640, 400);
    // Each step runs only if the one before it succeeded, so a null texture stands for a failure
    // in any of them.
    if (!impl_->texture) {
        Close();
        return false;
    }
    // Ordinary characters reach TakeKeys only as SDL_TEXTINPUT events, which this call turns on.
    sdl.StartTextInput();
    return true;
}

// Also after a failed open, which took the subsystem but got no window.
void SdlWindow::Close() {
    // Makes a repeated Close harmless: the count drops once for each share taken.
    if (!impl_->sdl) return;
    const SdlApi& sdl = *impl_->sdl;
    if (impl_->texture) sdl.DestroyTexture(impl_->texture);
    if (impl_->renderer) sdl.DestroyRenderer(impl_->renderer);
    if (impl_->window) sdl.DestroyWindow(impl_->window);
    impl_->texture = nullptr;
    impl_->renderer = nullptr;
    impl_->window = nullptr;
    impl_->sdl = nullptr;
    // The reference still works although impl_->sdl is now null, because it refers to the table
    // itself and not to the pointer.
    if (--video_users == 0) sdl.QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::Show(const RgbImage& image) {
    // The texture and the row length below are fixed at this size, so a picture of another size is
    // ignored.
    if (!is_open() || image.width != 640 || image.height != 400) return;
    const SdlApi& sdl = *impl_->sdl;
    sdl.UpdateTexture(impl_->texture, nullptr, image.rgb.data(), 3 * 640);
    sdl.RenderClear(impl_->renderer);
    sdl.RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    sdl.RenderPresent(impl_->renderer);
}

// The image is written only after the pixels have been read, so a failure leaves it as it was.
bool SdlWindow::ReadBack(RgbImage& image) {
    if (!is_open()) return false;
    const SdlApi& sdl = *impl_->sdl;
    int w = 0, h = 0;
    sdl.GetRendererOutputSize(impl_->renderer, &w, &h);
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> px(static_cast<std::size_t>(3) * w * h);
    // Read what the last Show drew again (the back buffer is undefined after present).
    sdl.RenderClear(impl_->renderer);
    sdl.RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    if (sdl.RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGB24, px.data(), 3 * w) !=
        0)
        return false;
    sdl.RenderPresent(impl_->renderer);
    image.width = 640;
    image.height = 400;
    image.rgb.assign(3 * 640 * 400, 0);
    for (int r = 0; r < 400; ++r)
        for (int c = 0; c < 640; ++c) {
            // Takes the top-left pixel of each enlarged block: in an output of 1280 x 800, row 5
            // comes from row 10 and column 639 from column 1278.
            const int sr = r * h / 400, sc = c * w / 640;
            for (int k = 0; k < 3; ++k)
                image.rgb[3 * (r * 640 + c) + k] =
                    px[3 * (static_cast<std::size_t>(sr) * w + sc) + k];
        }
    return true;
}

bool SdlWindow::TakeKeys(std::vector<WindowKey>& keys, int timeout_ms) {
    if (!is_open()) return false;
    const SdlApi& sdl = *impl_->sdl;
    SDL_Event e;
    bool have = timeout_ms < 0 ? sdl.WaitEvent(&e) == 1
                               : (timeout_ms == 0 ? sdl.PollEvent(&e) == 1
                                                  : sdl.WaitEventTimeout(&e, timeout_ms) == 1);
    while (have) {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                sdl.RenderClear(impl_->renderer);
                sdl.RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
                sdl.RenderPresent(impl_->renderer);
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            const Uint16 mod = e.key.keysym.mod;
            if (const std::optional<SpecialKey> special = PcKeyOf(k)) {
                WindowKey key;
                key.special = special;
                key.shift = (mod & KMOD_SHIFT) != 0;
                keys.push_back(key);
            } else if ((mod & KMOD_CTRL) && k >= SDLK_a && k <= SDLK_z) {
                WindowKey key;
                key.control = static_cast<uint8_t>(k - SDLK_a + 1);
                keys.push_back(key);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            if (sdl.GetModState() & KMOD_CTRL) break; // typed as a control code
            WindowKey key;
            key.text = e.text.text;
            keys.push_back(key);
            break;
        }
        default:
            break;
        }
        have = sdl.PollEvent(&e) == 1;
    }
    return true;
}

bool WindowDisplayAvailable() {
    // A variable that is set but empty counts as no display.
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

#else // no SDL2

// Empty, but still defined so that make_unique and the destructor compile.
struct SdlWindow::Impl {};
SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}
SdlWindow::~SdlWindow() = default;
bool SdlWindow::Open(const std::string&, int) {
    return false;
}
void SdlWindow::Close() {}
bool SdlWindow::is_open() const {
    return false;
}
void SdlWindow::Show(const RgbImage&) {}
bool SdlWindow::ReadBack(RgbImage&) {
    return false;
}
bool SdlWindow::TakeKeys(std::vector<WindowKey>&, int) {
    return false;
}
bool WindowDisplayAvailable() {
    return false;
}

#endif

} // namespace kvx
