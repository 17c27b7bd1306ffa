#include "model/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error_stop.h"

namespace kvx {

void TextFileWriter::WriteLine(std::string_view text) {
    bytes_.append(text);
    bytes_.append("\r\n");
}

void TextFileWriter::WriteValues(std::initializer_list<std::string_view> items) {
    bool first = true;
    for (std::string_view item : items) {
        // An empty item still gets its comma: "1", "", "3" becomes 1,,3. An empty list leaves a
        // bare line end.
        if (!first) bytes_.push_back(',');
        bytes_.append(item);
        first = false;
    }
    bytes_.append("\r\n");
}

void TextFileWriter::Commit() {
    ReplaceFile(path_, bytes_);
}

RunLock::RunLock(const std::string& path) {
    // O_CLOEXEC keeps a program started during the run from inheriting the descriptor and holding
    // the lock after this object is gone.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return; // the reading of the file reports why it cannot be opened
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno, which both parts of the message depend on.
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        RaiseErrorStopAt(kErrFileAlreadyOpen,
                         path + (err == EWOULDBLOCK ? ": in use by another run" : ": ") +
                             (err == EWOULDBLOCK ? "" : std::strerror(err)));
    }
}

RunLock::~RunLock() {
    // Closing the descriptor releases the lock, so it lasts exactly as long as this object.
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// The bytes of a file as ReadWholeFile reads them; nothing for a missing file when that is
// allowed.
std::optional<std::string> ReadFile(const std::string& path, std::size_t max_bytes,
                                    bool missing_allowed) {
    FinishUnfinishedCommit(path);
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

std::string ReadWholeFile(const std::string& path, std::size_t max_bytes) {
    return *ReadFile(path, max_bytes, false);
}

std::optional<std::string> ReadFileIfPresent(const std::string& path, std::size_t max_bytes) {
    return ReadFile(path, max_bytes, true);
}

} // namespace kvx
