// The value-stream reader on any bytes: lines, reals and integers in an order taken from
// the input's first byte. Only the general error stop may end it.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "model/value_stream.h"
#include "platform/error_stop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t order = data[0];
    kvx::ValueStream in(kvx::fuzz::Bytes(data + 1, size - 1), "fuzz");
    try {
        // Every read consumes at least one byte or stops, so the bound is never reached
        // by a sound reader; reaching it is reported as a hang.
        for (size_t i = 0; i <= size; ++i) {
            switch ((order >> (2 * (i % 4))) & 3) {
            case 0:
                in.ReadLine();
                break;
            case 1:
                in.ReadReal();
                break;
            case 2:
                in.ReadDouble();
                break;
            default:
                in.ReadInt();
                break;
            }
            (void)in.line_number();
            if (in.AtEnd()) return 0;
        }
        __builtin_trap();
    } catch (const kvx::ErrorStop&) {
    }
    return 0;
}
