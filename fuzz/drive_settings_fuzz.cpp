// The drive settings file "DRIVE" on any bytes; texts that read are written back and must
// leave exactly the one file. A text that cannot be kept in DRIVE (a '"' in it) is refused
// with its error stop, and DRIVE stays as it was.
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
