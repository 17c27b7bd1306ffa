#include "reorder/reorder_flow.h"

#include <dirent.h>
#include <strings.h>

#include "kit/helpers_path.h"
#include "model/number_text.h"
#include "model/text_file.h"
#include "model/value_stream.h"
#include "platform/atomic_write.h"
#include "platform/dos_find.h"
#include "reorder/analysis_data.h"
#include "reorder/level_numbering.h"

namespace kvx::reorder {

int RunReorder(ReorderScreen& screen, ReorderState& s, const std::string& drive_settings_path) {
    screen.OpenMainWindow();
    screen.PrintAt(1, 1, kTitle);

    const DriveSettings drive = ReadDriveSettings(drive_settings_path);
    s.data_directory = drive.data_directory;
    s.reserved_setting = drive.reserved_setting;

    const auto chosen = screen.ChooseFile(s.data_directory, kModelWildcard);
    if (!chosen) {
        screen.CloseMainWindow();
        return 0;
    }
    s.model_file_name = *chosen;
    SplitPath(s.data_directory, s.model_file_name);
    // The data file and map a killed run left half renamed are settled first.
    FinishUnfinishedCommit(DosJoinPath(s.data_directory, s.model_file_name));
    const RunLock lock(DosJoinPath(s.data_directory, s.model_file_name));
    WriteDriveSettings(s.data_directory, s.reserved_setting, drive_settings_path);

    s.analysis_file_name =
        DosMatchingName(s.data_directory, SetExtension(s.model_file_name, "CDT"));
    screen.PrintAt(1, 3, screen.TimeOfDay());

    ValueStream in = ValueStream::FromFile(DosJoinPath(s.data_directory, s.model_file_name));
    TextFileWriter out(DosJoinPath(s.data_directory, s.analysis_file_name));
    ReadAtLine(in, [&] { ReadStructureTables(in, s); });

    screen.PrintAt(1, 4, screen.TimeOfDay());
    try {
        NumberNodesByLevel(s, screen);
    } catch (const ErrorStop& e) {
        // The checks of the whole model name the record; the file is named here.
        if (!e.location().empty()) throw;
        throw ErrorStop(e.number(), e.detail(), s.model_file_name + ": " + e.detail());
    }
    screen.PrintAt(1, 5, screen.TimeOfDay());

    WriteStructureTables(out, s);
    ReadAtLine(in, [&] { CopyRemainingRecords(in, out, s); });

    s.map_file_name = DosMatchingName(s.data_directory, SetExtension(s.model_file_name, "RNM"));
    TextFileWriter map(DosJoinPath(s.data_directory, s.map_file_name));
    WriteNodeNumberMap(map, s);
    // Both are written before either name changes: a new data file never meets an old map.
    ReplaceFiles({{out.path(), out.bytes()}, {map.path(), map.bytes()}});

    screen.PrintAt(1, 6, screen.TimeOfDay());
    screen.PrintAt(1, 8, kBandWidthOld + IntegerWithBlank(s.old_band_width));
    screen.PrintAt(1, 9, kBandWidthNew + IntegerWithBlank(s.new_band_width));
    screen.CloseMainWindow();
    return 0;
}

} // namespace kvx::reorder
