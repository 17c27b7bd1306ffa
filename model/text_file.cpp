#include "model/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/error_stop.h"

namespace kvx {

namespace {

constexpr const char* kTempMark = ".kvxtmp-";

int ErrorNumberFor(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return kErrDiskWriteProtected;
    case ENAMETOOLONG:
        return kErrBadFileName;
    default:
        return kErrDiskFull;
    }
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Removes the temporary files beside path that a process no longer running left behind.
void RemoveStaleTemps(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = name + kTempMark;
    DIR* dir = ::opendir(DirectoryOf(path).c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry(e->d_name);
        if (!entry.starts_with(prefix)) continue;
        const std::string_view rest = entry.substr(prefix.size());
        long pid = 0;
        const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (r.ec != std::errc() || r.ptr == rest.data() || *r.ptr != '-' || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink((path.substr(0, path.size() - name.size()) + std::string(entry)).c_str());
    }
    ::closedir(dir);
}

// Creates the temporary file beside path, with the permission bits of the file it
// replaces: its name in name.
int CreateTemp(const std::string& path, std::string& name) {
    if (path.empty()) RaiseErrorStop(kErrBadFileName, "empty file name");
    RemoveStaleTemps(path);
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        name = path + kTempMark + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) RaiseFileError(errno, path);
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
    return fd;
}

// Writes all of bytes to fd, or raises the error for path (fd left open).
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) RaiseFileError(n < 0 ? errno : ENOSPC, path);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// One target's temporary file while it is written.
struct Temp {
    const std::string* path = nullptr;
    std::string name;
    bool made = false;
};

void WriteTemp(Temp& t, std::string_view bytes) {
    const int fd = CreateTemp(*t.path, t.name);
    t.made = true;
    try {
        WriteAll(fd, bytes, *t.path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) RaiseFileError(errno, *t.path);
}

// The bytes of a file as ReadWholeFile reads them; nothing for a missing file when that is
// allowed.
std::optional<std::string> ReadFile(const std::string& path, std::size_t max_bytes,
                                    bool missing_allowed) {
    // Not blocking in open() on a FIFO; the type is tested on the open file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (missing_allowed && err == ENOENT) return std::nullopt;
        RaiseErrorStopAt(err == EACCES || err == EPERM ? kErrDiskWriteProtected : kErrFileNotFound,
                         path + ": " + std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        RaiseErrorStopAt(kErrFileNotFound, path + ": not a regular file");
    }
    if (static_cast<std::size_t>(st.st_size) > max_bytes) {
        ::close(fd);
        RaiseErrorStopAt(kErrFileNotFound, path + ": larger than any such file can be");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            RaiseErrorStopAt(kErrFileNotFound, path + ": " + std::strerror(err));
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        if (bytes.size() > max_bytes) {
            ::close(fd);
            RaiseErrorStopAt(kErrFileNotFound, path + ": larger than any such file can be");
        }
    }
    ::close(fd);
    return bytes;
}

} // namespace

void RaiseFileError(int err, const std::string& path) {
    RaiseErrorStopAt(ErrorNumberFor(err), path + ": " + std::strerror(err));
}

void TextFileWriter::WriteLine(std::string_view text) {
    bytes_.append(text);
    bytes_.append("\r\n");
}

void TextFileWriter::WriteValues(std::initializer_list<std::string_view> items) {
    bool first = true;
    for (std::string_view item : items) {
        if (!first) bytes_.push_back(',');
        bytes_.append(item);
        first = false;
    }
    bytes_.append("\r\n");
}

void TextFileWriter::Commit() {
    ReplaceFile(path_, bytes_);
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    ReplaceFiles({{path, bytes}});
}

FileContents::FileContents(PendingFile& f, std::string_view rest)
    : path(f.path()), bytes(rest), pending(&f) {}

void PendingFile::Append(std::string_view bytes) {
    if (fd_ < 0) {
        fd_ = CreateTemp(path_, temp_);
        made_ = true;
    }
    WriteAll(fd_, bytes, path_);
}

void PendingFile::Finish(std::string_view rest) {
    Append(rest);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) RaiseFileError(errno, path_);
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (made_) ::unlink(temp_.c_str());
}

void ReplaceFiles(const std::vector<FileContents>& files) {
    std::vector<Temp> temps(files.size());
    auto remove_temps = [&temps] {
        for (Temp& t : temps)
            if (t.made) ::unlink(t.name.c_str());
    };
    try {
        std::size_t i = 0;
        for (const FileContents& f : files) {
            Temp& t = temps[i++];
            t.path = &f.path;
            if (f.pending) {
                // Written, its temporary file is one of these (until then it removes it).
                PendingFile& p = *f.pending;
                p.Finish(f.bytes);
                t.name = p.temp_;
                t.made = true;
                p.made_ = false;
            } else {
                WriteTemp(t, f.bytes);
            }
        }
        for (Temp& t : temps) {
            if (std::rename(t.name.c_str(), t.path->c_str()) != 0) {
                const int err = errno;
                RaiseFileError(err == EISDIR ? EACCES : err, *t.path);
            }
            t.made = false;
        }
    } catch (...) {
        remove_temps();
        throw;
    }
}

RunLock::RunLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return; // the reading of the file reports why it cannot be opened
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        RaiseErrorStopAt(kErrFileAlreadyOpen,
                         path + (err == EWOULDBLOCK ? ": in use by another run" : ": ") +
                             (err == EWOULDBLOCK ? "" : std::strerror(err)));
    }
}

RunLock::~RunLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string ReadWholeFile(const std::string& path, std::size_t max_bytes) {
    return *ReadFile(path, max_bytes, false);
}

std::optional<std::string> ReadFileIfPresent(const std::string& path, std::size_t max_bytes) {
    return ReadFile(path, max_bytes, true);
}

} // namespace kvx
