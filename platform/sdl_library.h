// SDL2 is loaded when a window is first opened, not when a program starts: a program that
// never opens one (the solver, the reordering program, every headless run) does not load
// the library and the fifty or so it brings with it. Where it is missing, no window opens
// and the platform uses another front end. Built only where SDL2's headers are there.
#pragma once

#ifdef KVX_HAVE_SDL2

#include <SDL.h>

namespace kvx {

// The name the library is loaded by (its soname).
inline constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// Every SDL2 entry point the window uses.
#define KVX_SDL_ENTRIES(X)                                                                         \
    X(InitSubSystem)                                                                               \
    X(QuitSubSystem)                                                                               \
    X(GetDisplayUsableBounds)                                                                      \
    X(SetHint)                                                                                     \
    X(CreateWindow)                                                                                \
    X(CreateRenderer)                                                                              \
    X(CreateTexture)                                                                               \
    X(StartTextInput)                                                                              \
    X(DestroyTexture)                                                                              \
    X(DestroyRenderer)                                                                             \
    X(DestroyWindow)                                                                               \
    X(UpdateTexture)                                                                               \
    X(RenderClear)                                                                                 \
    X(RenderCopy)                                                                                  \
    X(RenderPresent)                                                                               \
    X(GetRendererOutputSize)                                                                       \
    X(RenderReadPixels)                                                                            \
    X(WaitEvent)                                                                                   \
    X(PollEvent)                                                                                   \
    X(WaitEventTimeout)                                                                            \
    X(GetModState)

// The entry points, by their names without "SDL_": api.CreateWindow(...).
struct SdlApi {
#define KVX_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    KVX_SDL_ENTRIES(KVX_SDL_MEMBER)
#undef KVX_SDL_MEMBER
};

// Loads the library `file` (a name looked up as the dynamic loader does, or a path) and fills
// `api`; false, with `api` left empty and the library let go, when it does not load or
// lacks one of the entry points.
bool LoadSdlApi(const char* file, SdlApi& api);

// The process's SDL2, loaded on the first call; nullptr when it cannot be loaded.
const SdlApi* Sdl();

} // namespace kvx

#endif
