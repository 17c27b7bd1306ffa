// SDL2 is loaded by the first window, never by a program that shows only text, and a file at
// its name that is not SDL2 leaves the window closed (the platform then uses another front
// end) instead of crashing. This test is not linked with SDL2.
#include "platform/sdl_library.h"

#include "platform/front_end.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace kvx {
namespace {

#ifdef KVX_HAVE_SDL2

namespace fs = std::filesystem;

bool SdlIsLoaded() {
    void* lib = dlopen(kSdlLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (lib) dlclose(lib);
    return lib != nullptr;
}

bool Empty(const SdlApi& api) {
    bool empty = true;
#define KVX_SDL_NULL(name) empty = empty && api.name == nullptr;
    KVX_SDL_ENTRIES(KVX_SDL_NULL)
#undef KVX_SDL_NULL
    return empty;
}

TEST(SdlLibrary, LoadedByTheFirstWindowAndNotByAProgramThatShowsText) {
    ASSERT_FALSE(SdlIsLoaded()) << "the platform library brings SDL2 at start";
    setenv("DISPLAY", ":kvx-test", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("KVX_FRONTEND");
    {
        const auto fe = MakeFrontEnd(Display::kText);
        EXPECT_STRNE(fe->name(), "window");
    }
    EXPECT_FALSE(SdlIsLoaded()) << "a text program's front end loaded SDL2";

    SdlApi api;
    if (!LoadSdlApi(kSdlLibrary, api)) {
        EXPECT_TRUE(Empty(api));
        GTEST_SKIP() << kSdlLibrary << " is not installed";
    }
    const auto fe = MakeFrontEnd(Display::kGraphics);
    EXPECT_STREQ(fe->name(), "window");
    EXPECT_TRUE(SdlIsLoaded());
}

int NoEvent(SDL_Event*) {
    return 0;
}

TEST(SdlLibrary, AFileThatIsNotSdl2GivesNoEntryPoints) {
    const fs::path dir =
        fs::temp_directory_path() / ("kvx_sdl_library_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "text.so") << "not a library\n";
    const struct {
        std::string file;
        const char* what;
    } cases[] = {
        {(dir / "missing.so").string(), "no such file"},
        {(dir / "text.so").string(), "a file that is no library"},
        {"libc.so.6", "a library without SDL's entry points"},
    };
    for (const auto& c : cases) {
        SdlApi api;
        api.PollEvent = &NoEvent; // a table filled before
        EXPECT_FALSE(LoadSdlApi(c.file.c_str(), api)) << c.what;
        EXPECT_TRUE(Empty(api)) << c.what;
    }
    fs::remove_all(dir);
}

#endif

} // namespace
} // namespace kvx
