#include "model/drive_settings.h"

#include <sys/stat.h>

#include "model/text_file.h"
#include "platform/error_stop.h"

namespace kvx {

namespace {

// One item: blanks and line ends before it skipped; a quoted item runs to the next quote
// (or the line end when none follows), any other item to the next comma or line end.
// The separator after it (one comma or one line end) is consumed.
std::string NextItem(const std::string& b, std::size_t& pos, const std::string& path) {
    const std::size_t n = b.size();
    while (pos < n && (b[pos] == ' ' || b[pos] == '\r' || b[pos] == '\n'))
        ++pos;
    if (pos >= n)
        RaiseErrorStop(kErrInputPastEnd,
                       path + ": fewer than its two items (data directory, setting)");
    std::string item;
    if (b[pos] == '"') {
        ++pos;
        while (pos < n && b[pos] != '"' && b[pos] != '\r' && b[pos] != '\n')
            item += b[pos++];
        if (pos < n && b[pos] == '"') ++pos;
        while (pos < n && b[pos] == ' ')
            ++pos;
    } else {
        while (pos < n && b[pos] != ',' && b[pos] != '\r' && b[pos] != '\n')
            item += b[pos++];
    }
    if (pos < n && b[pos] == ',') {
        ++pos;
    } else if (pos < n && b[pos] == '\r') {
        ++pos;
        if (pos < n && b[pos] == '\n') ++pos;
    } else if (pos < n && b[pos] == '\n') {
        ++pos;
    }
    return item;
}

} // namespace

DriveSettings ReadDriveSettings(const std::string& path) {
    DriveSettings s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    const std::string bytes = ReadWholeFile(path, kSmallInputLimit);
    std::size_t pos = 0;
    s.data_directory = NextItem(bytes, pos, path);
    s.reserved_setting = NextItem(bytes, pos, path);
    s.existed = true;
    return s;
}

void WriteDriveSettings(const std::string& data_directory, const std::string& reserved_setting,
                        const std::string& path) {
    // The file's items are quoted without an escape: a quote could not be read back.
    for (const std::string* item : {&data_directory, &reserved_setting})
        if (item->find('"') != std::string::npos)
            RaiseErrorStopAt(kErrBadFileName,
                             "\"" + *item + "\": a name with '\"' cannot be kept in " + path);
    TextFileWriter w(path);
    w.WriteLine("\"" + data_directory + "\",\"" + reserved_setting + "\"");
    w.Commit();
}

} // namespace kvx
