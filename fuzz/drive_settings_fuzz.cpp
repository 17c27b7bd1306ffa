// The drive settings file "DRIVE" on any bytes; texts that read are written back and must
// leave exactly the one file.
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
    kvx::WriteDriveSettings(d.data_directory, d.reserved_setting, "DRIVE");
    if (kvx::fuzz::ListDir() != "DRIVE") __builtin_trap();
    try {
        (void)kvx::ReadDriveSettings("DRIVE");
    } catch (const kvx::ErrorStop&) {
    }
    return 0;
}
