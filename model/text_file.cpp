#include "model/text_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error_stop.h"

namespace kvx {

namespace {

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

[[noreturn]] void Fail(int err, const std::string& path) {
    RaiseErrorStop(ErrorNumberFor(err), path);
}

} // namespace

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
    if (path.empty()) RaiseErrorStop(kErrBadFileName, "empty file name");
    // A unique name in the target's directory, so that the rename stays on one file system.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = path + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) Fail(errno, path);
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temp.c_str());
            Fail(err, path);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(err, path);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(err == EISDIR ? EACCES : err, path);
    }
}

std::string ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseErrorStop(kErrFileNotFound, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        RaiseErrorStop(kErrFileNotFound, path);
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            RaiseErrorStop(kErrFileNotFound, path);
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace kvx
