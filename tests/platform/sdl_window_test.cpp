// The window shows the same picture as the PNG, and maps the PC keys as the terminal does.
// Runs on SDL's offscreen video driver, so it needs no display.
#include "platform/sdl_window.h"

#include "platform/graphic_console.h"
#include "platform/outside_program.h"
#include "platform/window_front_end.h"

#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

#ifdef KVX_HAVE_SDL2
#include <SDL.h>
#endif

namespace kvx {
namespace {

#ifdef KVX_HAVE_SDL2

class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this variable when video starts, so it has to be set before Open. Setting
        // KVX_SDL_REAL keeps the machine's own driver.
        if (!std::getenv("KVX_SDL_REAL")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!w.Open("kvx test", 2)) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
    }
    SdlWindow w;
};

TEST_F(SdlWindowTest, ShowsTheComposedPictureAtAnIntegerScale) {
    GraphicScreen g;
    g.SetWindow(0, 0, 639, 399);
    g.Line(0, 0, 639, 399, 2);
    g.Box(100, 100, 200, 150, 6);
    // 80 columns by 25 rows make 2000 cells, all blank to begin with.
    std::vector<uint16_t> codes(2000, 0x20);
    std::vector<uint8_t> attrs(2000, 0xE1);
    const char* hello = "HELLO";
    // Cells are numbered row by row: 80 * 3 + 10 is 250, column 10 of row 3, counting from 0.
    for (int i = 0; i < 5; ++i)
        codes[80 * 3 + 10 + i] = static_cast<uint8_t>(hello[i]);
    // The code in this cell is still a blank, so the attribute alone has to change the picture.
    attrs[80 * 5 + 1] = 0x85; // reverse green
    TextFont font;
    font.Load();
    RgbImage want;
    ComposeScreen(g, {codes, attrs}, font, want);
    w.Show(want);
    EXPECT_EQ(w.scale(), 2);
    RgbImage got;
    // The picture comes back at its own size although the window is scaled by 2; otherwise the
    // bytes could not match.
    ASSERT_TRUE(w.ReadBack(got));
    EXPECT_EQ(got.rgb, want.rgb);
    // KVX_SDL_HOLD=ms keeps a real window up for a screenshot.
    if (const char* hold = std::getenv("KVX_SDL_HOLD")) SDL_Delay(std::atoi(hold));
}

TEST_F(SdlWindowTest, KeysAreMappedByName) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        const char* special;
        uint8_t control;
    } cases[] = {
        {SDLK_PAGEDOWN, 0, "ROLLUP", 0},
        {SDLK_PAGEUP, 0, "ROLLDOWN", 0},
        {SDLK_F1, 0, "F1", 0},
        {SDLK_F10, 0, "F10", 0},
        {SDLK_BACKSPACE, 0, "BS", 0},
        {SDLK_DELETE, 0, "DEL", 0},
        {SDLK_RETURN, 0, "RET", 0},
        {SDLK_ESCAPE, 0, "ESC", 0},
        {SDLK_LEFT, KMOD_LSHIFT, "LEFT", 0},
        {SDLK_c, KMOD_LCTRL, "", 3},
    };
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (const auto& k : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k.sym;
        e.key.keysym.mod = k.mod;
        SDL_PushEvent(&e);
    }
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    const char* typed = reinterpret_cast<const char*>(u8"荷"); // SDL hands UTF-8
    SDL_strlcpy(t.text.text, typed, sizeof t.text.text);
    SDL_PushEvent(&t);
    std::vector<WindowKey> keys;
    ASSERT_TRUE(w.TakeKeys(keys, 100));
    ASSERT_EQ(keys.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(keys[i].special ? SpecialKeyOf(*keys[i].special).name : std::string(),
                  cases[i].special)
            << i;
        EXPECT_EQ(keys[i].control, cases[i].control) << i;
    }
    EXPECT_TRUE(keys[8].shift);
    EXPECT_EQ(keys.back().text, typed);
    // Closing the window ends the input.
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    keys.clear();
    EXPECT_FALSE(w.TakeKeys(keys, 100));
}

// A program's machine shown in the window: the picture is the composed one, keys typed
// into the window reach the console as the viewers read them.
TEST(WindowFrontEnd, ShowsTheMachineAndFeedsItsKeys) {
    if (!std::getenv("KVX_SDL_REAL")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto fe = std::make_unique<WindowFrontEnd>(1);
    if (!fe->Open()) GTEST_SKIP() << "no SDL video driver";
    // The Machine takes ownership in the next line, so this plain pointer is good for as long as m
    // lives.
    WindowFrontEnd* w = fe.get();
    Machine m(std::move(fe));
    GraphicScreen& g = m.graphics();
    g.SetWindow(0, 0, 639, 399);
    g.Line(10, 10, 600, 10, 6);
    ConsolePrintAt(m, 24, 1, "AHEAD:f1/2");
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (SDL_Keycode k : {SDLK_PAGEDOWN, SDLK_F9}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "y", sizeof t.text.text);
    SDL_PushEvent(&t);
    // Moves the window's events into the machine's key queue without using up a key: the Inkey
    // loop below still expects all three.
    m.WaitForKey();
    // Refreshes within a frame time of the last one are left pending; a later one shows.
    usleep(20000);
    m.Refresh();
    std::vector<uint16_t> codes;
    std::vector<uint8_t> attrs;
    TextScreenCells(m.text(), codes, attrs);
    TextFont font;
    font.Load();
    RgbImage want;
    ComposeScreen(g, {codes, attrs}, font, want);
    // The composed picture is checked first and the pixels in the window after it, so a failure
    // tells composing from showing.
    EXPECT_EQ(w->picture().rgb, want.rgb);
    RgbImage got;
    ASSERT_TRUE(w->window().ReadBack(got));
    EXPECT_EQ(got.rgb, want.rgb);
    // Graphic y counts upwards from the bottom here, so the line drawn at y 10 lies in picture row
    // 399 - 10 = 389. Column 300 is on the line and clear of the short text.
    EXPECT_EQ(got.ColourAt(300, 389), 6);

    std::string bytes;
    for (std::string k; !(k = m.Inkey()).empty();)
        bytes += k;
    // Page Down and F9 arrive as a zero byte and a scan code, 0x51 and 0x43, while y is itself.
    // The length is given because the zeros would otherwise end the string.
    EXPECT_EQ(bytes, std::string("\0\x51\0\x43y", 5));
}

TEST(WindowFrontEnd, ShowsTheTextCursorInItsForm) {
    if (!std::getenv("KVX_SDL_REAL")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto fe = std::make_unique<WindowFrontEnd>(1);
    if (!fe->Open()) GTEST_SKIP() << "no SDL video driver";
    WindowFrontEnd* w = fe.get();
    Machine m(std::move(fe));
    m.Csrw(80 * 2 + 5);                 // cell (5, 2)
    m.CsrForm(0x8F, 14, (15 << 3) | 4); // shown, lines 14-15
    // WaitForKey needs a key to return on; which one does not matter to the cursor.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&e);
    m.WaitForKey();
    usleep(20000);
    m.Refresh();
    const RgbImage& p = w->picture();
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(p.ColourAt(5 * 8 + 3, 2 * 16 + y), y >= 14 ? 7 : 0) << y;
    // The cell to the right stays dark on the same line: the cursor is one cell wide.
    EXPECT_EQ(p.ColourAt(6 * 8 + 3, 2 * 16 + 15), 0);
}

// An outside program runs in the terminal the program was started from; without one it
// is not started, and the reason says so.
TEST(WindowFrontEnd, AnOutsideProgramNeedsTheTerminalTheProgramWasStartedFrom) {
    if (isatty(0) && isatty(1)) GTEST_SKIP() << "run from a terminal";
    if (!std::getenv("KVX_SDL_REAL")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto fe = std::make_unique<WindowFrontEnd>(1);
    if (!fe->Open()) GTEST_SKIP() << "no SDL video driver";
    Machine m(std::move(fe));
    const OutsideRun run = RunOutsideProgram(m, {"/bin/true"});
    EXPECT_FALSE(run.started);
    EXPECT_NE(run.why.find("terminal"), std::string::npos) << run.why;
}

// One choice for every program: only a program that draws gets the window by itself.
TEST(WindowFrontEnd, ChosenForAGraphicProgramWhereADisplayIsThereUnlessAnotherIsForced) {
    const char* display = std::getenv("DISPLAY");
    // Copied because setenv may invalidate what getenv returned; afterwards the pointer just tells
    // whether the variable was set.
    const std::string saved = display ? display : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Forcing the window does not help without a display, but with one it gives a text program a
    // window too.
    struct Case {
        Display display;
        const char* forced; // KVX_FRONTEND, nullptr for unset
        bool has_display;
        bool window;
    } cases[] = {
        {Display::kGraphics, nullptr, true, true},
        {Display::kGraphics, "window", true, true},
        {Display::kGraphics, "headless", true, false},
        {Display::kGraphics, "terminal", true, false},
        {Display::kGraphics, nullptr, false, false},
        {Display::kGraphics, "window", false, false},
        {Display::kText, nullptr, true, false},
        {Display::kText, "window", true, true},
    };
    for (const auto& c : cases) {
        if (c.forced)
            setenv("KVX_FRONTEND", c.forced, 1);
        else
            unsetenv("KVX_FRONTEND");
        // Cleared so that DISPLAY alone decides whether a display is there.
        unsetenv("WAYLAND_DISPLAY");
        if (c.has_display)
            setenv("DISPLAY", ":kvx-test", 1);
        else
            unsetenv("DISPLAY");
        const auto fe = MakeFrontEnd(c.display);
        EXPECT_EQ(std::string(fe->name()) == "window", c.window)
            << (c.display == Display::kGraphics) << " " << (c.forced ? c.forced : "-") << " "
            << c.has_display << " got " << fe->name();
    }
    unsetenv("KVX_FRONTEND");
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

#else

// Built without SDL2, the class still exists and its callers still compile; opening fails, so they
// have to take another front end.
TEST(SdlWindow, WithoutSdl2NoWindowOpens) {
    SdlWindow w;
    EXPECT_FALSE(w.Open("kvx test"));
    EXPECT_FALSE(WindowDisplayAvailable());
}

#endif

} // namespace
} // namespace kvx
