// The drive settings file "DRIVE" in the current directory: one line of two quoted texts,
// the data directory last used and a reserved setting that every program writes back as
// it read it.
#pragma once

#include <string>

namespace kvx {

inline constexpr const char* kDriveSettingsFileName = "DRIVE";

struct DriveSettings {
    std::string data_directory;
    std::string reserved_setting;
    bool existed = false; // the file was there (the editor presets file input then)
};

// Reads the two texts of the file at path. A missing file gives two empty texts and
// existed = false; a file with fewer than two items ends in the error stop 62.
DriveSettings ReadDriveSettings(const std::string& path = kDriveSettingsFileName);

// Writes the line "directory","reserved" CR LF through a temporary file and a rename.
void WriteDriveSettings(const std::string& data_directory, const std::string& reserved_setting,
                        const std::string& path = kDriveSettingsFileName);

} // namespace kvx
