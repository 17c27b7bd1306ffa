// The digit glyph cache "FONTGDR.DAT" on any bytes: a file that is not a valid cache is
// replaced by a freshly rendered one, and the tables are valid either way.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "model/glyph.h"
#include "platform/error_stop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvx::fuzz::FreshWorkDir();
    kvx::fuzz::WriteFile(kvx::kGlyphCacheFile, kvx::fuzz::Bytes(data, size));
    // One screen for the process, as in a program run: the load selects the mode, which
    // clears both pages, so no input sees what the one before drew.
    static kvx::GraphicScreen screen;
    kvx::GlyphTables tables;
    kvx::LoadGlyphCache(screen, tables); // no error stop is expected on any cache
    if (!kvx::GlyphTablesValid(tables)) __builtin_trap();
    if (kvx::fuzz::ListDir() != kvx::kGlyphCacheFile) __builtin_trap();
    float offset = 0;
    kvx::DrawGlyphText(screen, tables, 10, 10, offset, "0123456789.- ", 1, 0, 7);
    return 0;
}
