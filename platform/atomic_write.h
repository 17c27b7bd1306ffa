// The one way every file of the package is written: to a temporary file beside its name,
// then renamed over the name, so that a failure or a kill never leaves a half-written file.
//
// A set of files (a run's listing and result records; a data file and its node map; a hard
// copy's stream and page) takes its names as one commit:
//  1. every new file is written to its temporary file and closed;
//  2. each name is checked before any is changed (its directory writable, the name not a
//     directory nor a file that cannot be replaced, free where the set takes only free
//     names), so a replacement that cannot succeed changes nothing;
//  3. a small journal, "<model>.kvxcommit" beside the files (model: the name up to its last
//     "."), lists the temporary files, their names and the identity of each new file; it
//     takes its name (itself by a rename) before the first rename, locked while its commit
//     runs;
//  4. each temporary file changes places with the file at its name (an atomic exchange), so
//     until the end the old file is still there, under the temporary name;
//  5. the old files and then the journal are removed.
// A rename that fails in step 4 exchanges the done ones back. A program that finds a
// journal of a model whose commit is not running (its lock is free) finishes the commit when
// every new file is still there, else undoes it, before it reads or writes that model's
// files; so after any failure or kill the next program finds the whole old set or the
// whole new one. Ending signals (SIGHUP, SIGINT, SIGQUIT, SIGTERM) wait until a commit's
// renames are done; a SIGKILL is finished by the next program. The steps' order holds
// against kills and failures; nothing is forced to the disk (no fsync: a run's whole write
// would wait for it), so a power cut may lose what the page cache held.
//
// Temporary files are named "<name>.kvxtmp-<pid>-<n>" (a name too long for that is cut and
// given a hash, so every temporary and journal name stays within the name limit); the ones
// a process no longer running left behind are removed before a name is written again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class PendingFile;

// One file of a set: its name and its bytes (or the rest of a file written ahead).
struct FileContents {
    FileContents(std::string p, std::string_view b) : path(std::move(p)), bytes(b) {}
    FileContents(PendingFile& f, std::string_view rest);
    std::string path;
    std::string_view bytes;
    PendingFile* pending = nullptr;
};

// How a set takes its names: over the files there, or only names that are free.
enum class Placing { kReplace, kOnlyFree };

// Why a set was not written: the errno and the file; err 0 when it was.
struct FileFailure {
    int err = 0;
    std::string path;
    explicit operator bool() const { return err != 0; }
};

// Writes the files as one set (all of one directory); nothing throws but std::bad_alloc.
// On failure no name has changed and no temporary file is left. A rename replaces a link at
// the name, never the file it points to, and keeps the permission bits of the file it
// replaces. With kOnlyFree a name that is taken fails with EEXIST.
FileFailure TryReplaceFiles(const std::vector<FileContents>& files,
                            Placing placing = Placing::kReplace);

// As TryReplaceFiles; a failure is the general error stop (61 for a full disk, 70 for a
// permission problem or a name that cannot be replaced, 76 for a missing directory, 64 for
// a name beyond the limit) naming the file.
void ReplaceFiles(const std::vector<FileContents>& files);
void ReplaceFile(const std::string& path, std::string_view bytes);

// The temporary file of a replacement written ahead: created with the first piece, which
// raises what a replacement raises (the general error stop naming path). Given to
// ReplaceFiles it takes path's place with the others; destroyed without that, it is removed.
class PendingFile {
  public:
    explicit PendingFile(std::string path) : path_(std::move(path)) {}
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    void Append(std::string_view bytes);
    const std::string& path() const { return path_; }

  private:
    friend struct PendingAccess;
    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool made_ = false;
};

// Finishes or undoes an unfinished commit of path's model (in path's directory) before the
// caller reads or writes one of its files; waits while one is running. One that can be
// neither finished nor undone (a directory that cannot be written) is the general error
// stop naming the journal.
void FinishUnfinishedCommit(const std::string& path);

// The same for every journal in dir (empty: the current directory) of a model name that
// belongs() takes, and removes the temporary files of such names that a process no longer
// running left behind. Returns the errno of a commit it could not settle, else 0.
int TidyDirectory(const std::string& dir, const std::function<bool(std::string_view)>& belongs);

// The error stop for a failed file operation with errno err on path: the error number
// for the cause, the message naming the file and the cause.
[[noreturn]] void RaiseFileError(int err, const std::string& path);

// The longest file name a directory entry takes (bytes).
inline constexpr std::size_t kNameLimit = 255;

} // namespace kvx
