// Load-case work files: the editor keeps one load case in memory and every other one in
// "Load" + n + ".tmp" in the data directory, one load-case section each. A lock on the
// directory keeps a second editor from deleting or overwriting the files of the first.
#pragma once

#include <string>

namespace kvx {
struct ModelData;
}

namespace kvx::editor {

// "Load" + n + ".tmp".
std::string WorkFileName(int n);
// The work file of case n in dir, found whatever the letter case of the name on disk.
std::string WorkFilePath(const std::string& dir, int n);
bool WorkFileExists(const std::string& dir, int n);

// Removes the files of dir named Load1.tmp to Load50.tmp in any letter case, directly;
// other files, LOAD*.TMP ones included, stay. Returns how many it removed.
int RemoveWorkFiles(const std::string& dir);

// Case c: name c and the current load case to its work file, or from it. A file that
// cannot be written or read ends in the general error stop (the caller shows it and
// keeps the work).
void WriteWorkFile(const std::string& dir, const ModelData& model, int c);
void ReadWorkFile(const std::string& dir, ModelData& model, int c);

// An advisory lock on a directory, held until Release or destruction. Only one editor
// holds a directory's lock at a time.
class WorkDirectoryLock {
  public:
    WorkDirectoryLock() = default;
    ~WorkDirectoryLock() { Release(); }
    WorkDirectoryLock(const WorkDirectoryLock&) = delete;
    WorkDirectoryLock& operator=(const WorkDirectoryLock&) = delete;

    enum class Result { kHeld, kBusy, kNoDirectory };
    // Locks dir ("" = the current directory), giving up a lock held on another one first.
    // kBusy: another editor holds it; kNoDirectory: it cannot be opened (nothing is held).
    Result Acquire(const std::string& dir);
    void Release();
    bool held() const { return fd_ >= 0; }
    const std::string& directory() const { return dir_; }

  private:
    int fd_ = -1;
    std::string dir_;
};

} // namespace kvx::editor
