#include "platform/sdl_library.h"

#ifdef KVX_HAVE_SDL2

#include <dlfcn.h>

namespace kvx {

bool LoadSdlApi(const char* file, SdlApi& api) {
    api = SdlApi{};
    void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    bool all = true;
#define KVX_SDL_LOAD(name)                                                                         \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(lib, "SDL_" #name));                     \
    all = all && api.name != nullptr;
    KVX_SDL_ENTRIES(KVX_SDL_LOAD)
#undef KVX_SDL_LOAD
    if (!all) {
        api = SdlApi{};
        dlclose(lib);
    }
    // A library that loaded stays loaded: SDL keeps threads and handlers of its own.
    return all;
}

const SdlApi* Sdl() {
    static SdlApi api;
    static const bool loaded = LoadSdlApi(kSdlLibrary, api);
    return loaded ? &api : nullptr;
}

} // namespace kvx

#endif
