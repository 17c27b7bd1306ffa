// The drive settings file "DRIVE" on any bytes; texts that read are written back or
// refused, and must leave exactly the one file.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "model/drive_settings.h"
#include "platform/error_stop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvx::fuzz::FreshWorkDir();
    kvx::fuzz::WriteFile("DRIVE", kvx::fuzz::Bytes(data, size));
    kvx::DriveSettings d;
    try {
        d = kvx::ReadDriveSettings("DRIVE");
    } catch (const kvx::ErrorStop&) {
        return 0;
    }
    // A name with a quote reads (unquoted items end at a comma) but cannot be written back:
    // the refusal leaves the old file as it was.
    try {
        kvx::WriteDriveSettings(d.data_directory, d.reserved_setting, "DRIVE");
    } catch (const kvx::ErrorStop&) {
        if (kvx::fuzz::ReadFile("DRIVE") != kvx::fuzz::Bytes(data, size)) __builtin_trap();
    }
    if (kvx::fuzz::ListDir() != "DRIVE") __builtin_trap();
    try {
        (void)kvx::ReadDriveSettings("DRIVE");
    } catch (const kvx::ErrorStop&) {
    }
    return 0;
}
