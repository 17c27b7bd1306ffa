// The reordering program from start to end: file choice, drive settings, reading the model
// file, numbering, writing the analysis data file and the node number map, band widths.
#pragma once

#include <string>

#include "model/drive_settings.h"
#include "reorder/reorder_screen.h"
#include "reorder/reorder_state.h"

namespace kvx::reorder {

// Runs the program on screen; returns the exit code (0). A failure ends in the general
// error stop (kvx::ErrorStop) with no analysis data file or map written in place of an
// old one. Leaving the file selector with ESC ends the program without writing anything.
int RunReorder(ReorderScreen& screen, ReorderState& s,
               const std::string& drive_settings_path = kDriveSettingsFileName);

} // namespace kvx::reorder
