#include "platform/printer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <string_view>
#include <vector>

#include "platform/atomic_write.h"
#include "platform/dos_find.h"
#include "platform/names.h"
#include "platform/png_writer.h"

namespace kvx {

namespace {

constexpr int kLastJobNumber = 9999;

struct JobFile {
    const char* ext;
    std::string bytes;
};

// With "PLOT", 12 and "plt" this gives "PLOT0012.plt". Numbers up to kLastJobNumber fit the four
// digits, a fixed width that HighestNumber relies on.
std::string NumberedName(const char* prefix, int n, const char* ext) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%04d.%s", prefix, n, ext);
    return buf;
}

// Whether name is one of a job's names: prefix and four digits, whatever the case, then
// nothing or an extension.
bool JobName(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size() + 4 || !EqualNoCase(name.substr(0, prefix.size()), prefix))
        return false;
    const std::string_view digits = name.substr(prefix.size(), 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return name.size() == prefix.size() + 4 || name[prefix.size() + 4] == '.';
}

// The running numbers of prefix that name a file with one of the job's extensions in dir
// (DOS-like, whatever the case).
std::vector<bool> TakenNumbers(const std::string& dir, std::string_view prefix,
                               const std::vector<JobFile>& files) {
    std::vector<bool> taken(kLastJobNumber + 1);
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return taken;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name.size() != prefix.size() + 4 + 4 || !JobName(name, prefix)) continue;
        const bool ours = std::any_of(files.begin(), files.end(), [&](const JobFile& f) {
            return name[prefix.size() + 4] == '.' &&
                   EqualNoCase(name.substr(prefix.size() + 5), f.ext);
        });
        if (ours) taken[std::stoi(std::string(name.substr(prefix.size(), 4)))] = true;
    }
    ::closedir(d);
    return taken;
}

// The numbers to try in turn: those above the highest taken, then the free ones below it.
std::vector<int> NumbersToTry(const std::vector<bool>& taken) {
    int highest = 0;
    for (int n = 1; n <= kLastJobNumber; ++n)
        if (taken[n]) highest = n;
    std::vector<int> order;
    for (int n = highest + 1; n <= kLastJobNumber; ++n)
        order.push_back(n);
    for (int n = 1; n < highest; ++n)
        if (!taken[n]) order.push_back(n);
    return order;
}

std::string ErrorText(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return "write-protected";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "disk full";
    case ENOENT:
    case ENOTDIR:
        return "no such directory";
    default:
        return "cannot be written";
    }
}

} // namespace

PrinterJobResult Printer::EndJob(const std::string& dir, PrinterJobKind kind) {
    std::vector<JobFile> files;
    const char* prefix = "PLOT";
    if (kind == PrinterJobKind::kPenPlotter) {
        files.push_back({"plt", job_});
    } else {
        prefix = "COPY";
        files.push_back({"prn", job_});
        RgbImage page;
        RenderDotPage(job_, page);
        std::string png;
        EncodePng(page, png);
        files.push_back({"png", png});
    }
    job_.clear();
    // A job a kill left unfinished is finished or taken back first, and its temporary
    // files go.
    TidyDirectory(dir, [prefix](std::string_view name) { return JobName(name, prefix); });
    PrinterJobResult result;
    for (int n : NumbersToTry(TakenNumbers(dir, prefix, files))) {
        std::vector<FileContents> contents;
        for (const JobFile& f : files)
            contents.emplace_back(DosJoinPath(dir, NumberedName(prefix, n, f.ext)), f.bytes);
        const FileFailure failure = TryReplaceFiles(contents, Placing::kOnlyFree);
        if (!failure) {
            result.written = true;
            result.file = NumberedName(prefix, n, files[0].ext);
            return result;
        }
        if (failure.err != EEXIST) {
            result.error = ErrorText(failure.err);
            return result;
        }
    }
    result.error = "no free file number";
    return result;
}

// Works in two passes: the first walks the stream and notes each column of dots with its place,
// the second blackens the dots once the extent of the page is known. Bytes that belong to no known
// sequence are skipped.
void RenderDotPage(std::string_view s, RgbImage& page) {
    constexpr int kDefaultPitch = 20; // 1/6 inch, in 1/120 inch
    struct Dots {
        int x, y;
        uint8_t bits;
    };
    std::vector<Dots> columns;
    int pitch = kDefaultPitch, feed = 0, x = 0;
    auto digits = [&](std::size_t at, std::size_t n, int& value) {
        if (at + n > s.size()) return false;
        value = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const char c = s[at + k];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i++];
        if (c == '\r') {
            x = 0;
        } else if (c == '\n') {
            feed += pitch;
        } else if (c == '\x1b' && i < s.size()) {
            const char op = s[i++];
            int n = 0;
            if (op == 'T' && digits(i, 2, n)) {
                pitch = n;
                i += 2;
            } else if (op == 'S' && digits(i, 4, n)) {
                i += 4;
                // feed stays in 1/120 inch and is converted as a whole, so rounding does not add
                // up: three feeds of 20 give 60 * 2 / 3 = 40 rows, where 13 for each would give
                // 39.
                const int y = feed * 2 / 3; // 8 dot rows per 12/120 inch
                // Image bytes are taken by count, so a 0x0D among them is a column of dots and not
                // a carriage return. A stream cut short prints the columns it has.
                for (int k = 0; k < n && i < s.size(); ++k)
                    columns.push_back({x++, y, static_cast<uint8_t>(s[i++])});
            } else if (op == 'c' && i < s.size()) {
                ++i;
                pitch = kDefaultPitch;
            }
        }
    }
    int top = 1 << 30, bottom = -1, right = -1;
    for (const Dots& d : columns) {
        top = std::min(top, d.y);
        bottom = std::max(bottom, d.y + 7);
        right = std::max(right, d.x);
    }
    // Without columns the page is a single white dot, not a picture of size zero.
    if (columns.empty()) top = 0, bottom = 0, right = 0;
    page.width = right + 1;
    page.height = bottom - top + 1;
    page.rgb.assign(3 * static_cast<std::size_t>(page.width) * page.height, 255);
    for (const Dots& d : columns)
        for (int b = 0; b < 8; ++b)
            if (d.bits & (1 << b)) {
                const std::size_t at =
                    3 * (static_cast<std::size_t>(d.y - top + b) * page.width + d.x);
                page.rgb[at] = page.rgb[at + 1] = page.rgb[at + 2] = 0;
            }
}

std::string PrinterJobNote(const PrinterJobResult& result) {
    return result.written ? "PRINTER: " + result.file
                          : "PRINTER: nothing written (" + result.error + ")";
}

} // namespace kvx
