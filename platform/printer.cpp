#include "platform/printer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/dos_find.h"
#include "platform/png_writer.h"

namespace kvx {

namespace {

constexpr int kLastJobNumber = 9999;

struct JobFile {
    const char* ext;
    std::string bytes;
};

std::string NumberedName(const char* prefix, int n, const char* ext) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%04d.%s", prefix, n, ext);
    return buf;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// The highest running number of prefix with one of the job's extensions in dir (DOS-like,
// whatever the case), 0 when there is none.
int HighestNumber(const std::string& dir, const char* prefix, const std::vector<JobFile>& files) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return 0;
    const std::string_view pre(prefix);
    int highest = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name.size() != pre.size() + 4 + 4 || !EqualNoCase(name.substr(0, pre.size()), pre))
            continue;
        const std::string_view digits = name.substr(pre.size(), 4);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const bool ours = std::any_of(files.begin(), files.end(), [&](const JobFile& f) {
            return name[pre.size() + 4] == '.' && EqualNoCase(name.substr(pre.size() + 5), f.ext);
        });
        if (ours) highest = std::max(highest, std::stoi(std::string(digits)));
    }
    ::closedir(d);
    return highest;
}

// Writes bytes to a temporary file in dir and moves it to name unless name is there.
// Returns 0, EEXIST when name is taken, or the error that stopped it.
int WriteNewFile(const std::string& dir, const std::string& name, const std::string& bytes) {
    const std::string path = DosJoinPath(dir, name);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = DosJoinPath(dir, name + "." + std::to_string(::getpid()) + "-" +
                                    std::to_string(attempt) + ".tmp");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) return errno;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    int err = 0;
    while (left > 0 && err == 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 &&
        ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        err = errno;
        // A file system without the no-replace rename: a hard link fails on a taken name too.
        if (err == EINVAL || err == ENOSYS)
            err = ::link(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
    }
    ::unlink(temp.c_str());
    return err;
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
    PrinterJobResult result;
    for (int n = HighestNumber(dir, prefix, files) + 1; n <= kLastJobNumber; ++n) {
        std::size_t done = 0;
        int err = 0;
        for (; done < files.size(); ++done)
            if ((err = WriteNewFile(dir, NumberedName(prefix, n, files[done].ext),
                                    files[done].bytes)) != 0)
                break;
        if (err == 0) {
            result.written = true;
            result.file = NumberedName(prefix, n, files[0].ext);
            return result;
        }
        // Take back what this number got, so that a job is written whole or not at all.
        for (std::size_t k = 0; k < done; ++k)
            ::unlink(DosJoinPath(dir, NumberedName(prefix, n, files[k].ext)).c_str());
        if (err != EEXIST) {
            result.error = ErrorText(err);
            return result;
        }
    }
    result.error = "no free file number";
    return result;
}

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
                const int y = feed * 2 / 3; // 8 dot rows per 12/120 inch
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
