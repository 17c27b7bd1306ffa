#include "platform/dos_find.h"
#include "platform/names.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

namespace kvx {
namespace {

void SplitAtLastDot(std::string_view s, std::string_view& base, std::string_view& ext) {
    const std::size_t dot = ExtensionDot(s);
    if (dot == std::string_view::npos) {
        base = s;
        ext = {};
    } else {
        base = s.substr(0, dot);
        ext = s.substr(dot + 1);
    }
}

bool MatchHalf(std::string_view pat, std::string_view text) {
    std::size_t i = 0;
    for (; i < pat.size(); ++i) {
        char p = pat[i];
        if (p == '*') return true;
        if (p == '?') {
            if (i >= text.size()) continue; // "?" at the end matches nothing
            continue;
        }
        if (i >= text.size() || UpperAscii(p) != UpperAscii(text[i])) return false;
    }
    return text.size() <= pat.size();
}

std::uint16_t DosDate(const std::tm& t) {
    int year = t.tm_year + 1900;
    int month = t.tm_mon + 1;
    int day = t.tm_mday;
    // The packed year has 7 bits, 0 to 127, so dates outside 1980-2107 are held at the first or
    // last day that fits. 14 March 1995 packs as 15 << 9 | 3 << 5 | 14 = 1E6Eh.
    if (year < 1980) {
        year = 1980;
        month = 1;
        day = 1;
    } else if (year > 2107) {
        year = 2107;
        month = 12;
        day = 31;
    }
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

std::uint16_t DosTime(const std::tm& t) {
    return static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

} // namespace

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
    std::string_view pb, pe, nb, ne;
    SplitAtLastDot(pattern, pb, pe);
    SplitAtLastDot(name, nb, ne);
    // A pattern without "." has an empty extension half, which matches only an empty one.
    return MatchHalf(pb, nb) && MatchHalf(pe, ne);
}

bool DosFind::FindFirst(std::string_view search_name, DosFindEntry& found) {
    matches_.clear();
    next_ = 0;
    std::string dir;
    std::string_view wildcard;
    std::size_t slash = search_name.rfind('/');
    if (slash == std::string_view::npos) {
        dir = ".";
        wildcard = search_name;
    } else {
        dir = std::string(search_name.substr(0, slash));
        if (dir.empty()) dir = "/";
        wildcard = search_name.substr(slash + 1);
    }
    if (wildcard.empty()) return false;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return false;
    while (dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        if (!DosWildcardMatch(wildcard, name)) continue;
        std::string full = dir + "/" + std::string(name);
        struct stat st;
        // stat follows symbolic links, so a link to a plain file counts as one, and a link to
        // nothing is skipped.
        if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        DosFindEntry entry;
        entry.name = std::string(name);
        entry.size =
            st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.st_size);
        std::tm local{};
        time_t mtime = st.st_mtime;
        // If the local time cannot be worked out, date and time stay 0 and the file is still
        // listed.
        if (localtime_r(&mtime, &local) != nullptr) {
            entry.date = DosDate(local);
            entry.time = DosTime(local);
        }
        matches_.push_back(std::move(entry));
    }
    closedir(d);
    // readdir promises no order. The names are compared by byte value, so upper-case letters sort
    // before lower-case ones.
    std::sort(matches_.begin(), matches_.end(),
              [](const DosFindEntry& a, const DosFindEntry& b) { return a.name < b.name; });
    return FindNext(found);
}

bool DosFind::FindNext(DosFindEntry& found) {
    if (next_ >= matches_.size()) return false;
    found = matches_[next_++];
    return true;
}

std::string DosJoinPath(std::string_view dir, std::string_view name) {
    return dir.empty() ? std::string(name) : std::string(dir) + "/" + std::string(name);
}

std::string DosMatchingName(std::string_view dir, std::string_view name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (name.empty() || fs::exists(DosJoinPath(dir, name), ec)) return std::string(name);
    fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(std::string(dir)), ec);
    if (ec) return std::string(name);
    for (const fs::directory_entry& e : it) {
        const std::string entry = e.path().filename().string();
        if (entry.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < entry.size() && same; ++i)
            same = UpperAscii(entry[i]) == UpperAscii(name[i]);
        if (same) return entry;
    }
    return std::string(name);
}

std::string DosDataPath(std::string_view dir, std::string_view name) {
    return DosJoinPath(dir, DosMatchingName(dir, name));
}

} // namespace kvx
