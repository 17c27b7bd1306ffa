#include "solver/file_helpers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/error_stop.h"

namespace kvx::solver {

namespace fs = std::filesystem;

namespace {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool SameDosName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

} // namespace

std::string ChangeExtension(std::string_view name, std::string_view ext) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        return std::string(name.substr(0, dot + 1)) + std::string(ext);
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] == ' ')
        --end;
    return std::string(name.substr(0, end)) + "." + std::string(ext);
}

int DosFileExists(const std::string& name) {
    std::error_code ec;
    if (name.empty() || fs::is_directory(name, ec)) return 0;
    std::ifstream in(name, std::ios::binary);
    return in.is_open() ? -1 : 0;
}

std::string DataPath(std::string_view dir, std::string_view name) {
    const std::string base = dir.empty() ? std::string() : std::string(dir) + "/";
    const std::string exact = base + std::string(name);
    std::error_code ec;
    if (name.empty() || fs::exists(exact, ec)) return exact;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(std::string(dir)), ec);
    if (ec) return exact;
    for (const fs::directory_entry& e : it) {
        const std::string entry = e.path().filename().string();
        if (SameDosName(entry, name)) return base + entry;
    }
    return exact;
}

void SplitPath(std::string& dir, std::string& path) {
    const std::size_t p = path.rfind('/');
    if (p == std::string::npos) {
        dir.clear();
        return;
    }
    dir = path.substr(0, p);
    path = path.substr(p + 1);
}

void ReadDriveSettings(std::string& data_dir, std::string& reserved) {
    data_dir.clear();
    reserved.clear();
    const std::string path = DataPath("", "DRIVE");
    if (DosFileExists(path) == 0) return;
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t pos = 0;
    std::string* items[2] = {&data_dir, &reserved};
    for (std::string* item : items) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size() || text[pos] == '\r' || text[pos] == '\n')
            RaiseErrorStop(kErrInputPastEnd, path);
        if (text[pos] == '"') {
            std::size_t end = text.find_first_of("\"\r\n", pos + 1);
            if (end == std::string::npos) end = text.size();
            *item = text.substr(pos + 1, end - pos - 1);
            pos = (end < text.size() && text[end] == '"') ? end + 1 : end;
        } else {
            std::size_t end = text.find_first_of(",\r\n", pos);
            if (end == std::string::npos) end = text.size();
            *item = text.substr(pos, end - pos);
            pos = end;
        }
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos < text.size() && text[pos] == ',') ++pos;
    }
}

void WriteDriveSettings(const std::string& data_dir, const std::string& reserved) {
    const std::string path = DataPath("", "DRIVE");
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << '"' << data_dir << "\",\"" << reserved << "\"\r\n";
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            RaiseErrorStop(kErrDiskFull, path);
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        RaiseErrorStop(kErrDiskFull, path);
    }
}

} // namespace kvx::solver
