/*
 * Ties load-case numbers to work files, moves case sections between them and the model, and locks
 * the directory. The file functions do not check the lock, so the caller must acquire it first.
 */
#include "editor/work_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "model/model_data.h"
#include "model/model_file.h"
#include "model/text_file.h"
#include "model/value_stream.h"
#include "platform/dos_find.h"

namespace kvx::editor {

namespace {

// n when name is "load" + n + ".tmp" (any case) with n from 1 to the case capacity written
// without leading zeros, else 0.
int WorkFileNumber(const std::string& name) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    std::string low;
    for (char c : name)
        low += lower(c);
    // The shortest name has 4 + 1 + 4 = 9 characters.
    if (low.size() < 9 || low.compare(0, 4, "load") != 0 ||
        low.compare(low.size() - 4, 4, ".tmp") != 0)
        return 0;
    const std::string digits = low.substr(4, low.size() - 8);
    // Load05.tmp and Load100.tmp both end here with 0.
    if (digits.empty() || digits.size() > 2 || digits[0] == '0') return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= kMaxLoadCases ? n : 0;
}

} // namespace

std::string WorkFileName(int n) {
    return "Load" + std::to_string(n) + ".tmp";
}

std::string WorkFilePath(const std::string& dir, int n) {
    return DosDataPath(dir, WorkFileName(n));
}

bool WorkFileExists(const std::string& dir, int n) {
    DosFind find;
    DosFindEntry entry;
    return find.FindFirst(DosJoinPath(dir, WorkFileName(n)), entry);
}

int RemoveWorkFiles(const std::string& dir) {
    DosFind find;
    DosFindEntry entry;
    int removed = 0;
    for (bool more = find.FindFirst(DosJoinPath(dir, "LOAD*.TMP"), entry); more;
         more = find.FindNext(entry)) {
        // The pattern also matches names such as LOADS.TMP.
        if (WorkFileNumber(entry.name) == 0) continue;
        // Uses the name found, whose letter case may differ from WorkFileName. A failed removal is
        // not counted and the loop goes on.
        if (::unlink(DosJoinPath(dir, entry.name).c_str()) == 0) ++removed;
    }
    return removed;
}

void WriteWorkFile(const std::string& dir, const ModelData& model, int c) {
    TextFileWriter out(WorkFilePath(dir, c));
    WriteLoadCaseSection(out, model, c);
    // Reached only when the section writer returns normally.
    out.Commit();
}

void ReadWorkFile(const std::string& dir, ModelData& model, int c) {
    ValueStream in = ValueStream::FromFile(WorkFilePath(dir, c));
    ReadLoadCaseSection(in, model, c);
}

WorkDirectoryLock::Result WorkDirectoryLock::Acquire(const std::string& dir) {
    // A flock belongs to one open of the directory, so locking the same one again without this
    // would report kBusy.
    Release();
    const std::string path = dir.empty() ? "." : dir;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Result::kNoDirectory;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Result::kBusy;
    }
    // Set only once the lock is held, so held() stays false after a failure.
    fd_ = fd;
    dir_ = dir;
    return Result::kHeld;
}

void WorkDirectoryLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);
    // Makes a second Release, such as the destructor's, do nothing.
    fd_ = -1;
    dir_.clear();
}

} // namespace kvx::editor
