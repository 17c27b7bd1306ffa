#include "platform/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/error_stop.h"
#include "platform/names.h"

namespace kvx {

// The set takes over a pending file's temporary file.
struct PendingAccess {
    // The last bytes, then closed; 0 or the errno.
    static int Finish(PendingFile& f, std::string_view rest, struct stat& st);
    static const std::string& Temp(const PendingFile& f) { return f.temp_; }
    static bool Made(const PendingFile& f) { return f.made_; }
    static void Release(PendingFile& f) { f.made_ = false; }
};

namespace {

constexpr std::string_view kTempMark = ".kvxtmp-";
constexpr std::string_view kJournalExt = ".kvxcommit";
constexpr std::string_view kJournalHead = "KVXCOMMIT1";
// What a temporary name adds to its stem: the mark, a process id, "-", an attempt.
constexpr std::size_t kTempRoom = kTempMark.size() + 10 + 1 + 3;
constexpr std::size_t kJournalLimit = std::size_t(1) << 20;

int ErrorNumberFor(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return kErrDiskWriteProtected;
    case ENAMETOOLONG:
    case EINVAL:
        return kErrBadFileName;
    default:
        return kErrDiskFull;
    }
}

// A path as its directory ("" or ending in "/") and its name.
struct PathParts {
    std::string dir, name;
};

PathParts Split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string DirOrDot(const std::string& dir) {
    return dir.empty() ? std::string(".") : dir;
}

// FNV-1a of the name without regard to case, as DOS finds names.
std::uint32_t NameHash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<unsigned char>(UpperAscii(c));
        h *= 16777619u;
    }
    return h;
}

// The name, or its start and its hash, so that room more bytes still fit the name limit.
std::string FitName(std::string_view name, std::size_t room) {
    if (name.size() + room <= kNameLimit) return std::string(name);
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(NameHash(name)));
    return std::string(name.substr(0, kNameLimit - room - 9)) + hash;
}

// The model a file belongs to: its name up to the last ".".
std::string_view Stem(std::string_view name) {
    const std::size_t dot = ExtensionDot(name);
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string JournalName(std::string_view stem) {
    return FitName(stem, kJournalExt.size()) + std::string(kJournalExt);
}

bool ProcessGone(long pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The process id of a temporary name after its stem and mark, or 0.
long TempOwner(std::string_view rest) {
    long pid = 0;
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (r.ec != std::errc() || r.ptr == rest.data() || r.ptr == rest.data() + rest.size() ||
        *r.ptr != '-')
        return 0;
    return pid;
}

int WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Its identity taken, closed: 0 or the errno.
int FinishTemp(int fd, struct stat& st) {
    int err = 0;
    if (::fstat(fd, &st) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

// ---- commits ------------------------------------------------------------------------

// One file of a commit: its temporary name and its name in the commit's directory, the
// identity of the new file, and whether a file stood at the name.
struct Entry {
    std::string temp, name;
    dev_t dev = 0;
    ino_t ino = 0;
    bool existed = false;
};

bool IsNew(const std::string& path, const Entry& e) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_dev == e.dev && st.st_ino == e.ino;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

int ExchangeOrRename(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return 0;
    const int err = errno;
    // A file system that cannot exchange: replaced, the old file gone.
    if (err == EINVAL || err == ENOSYS)
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    return err;
}

int RenameToFree(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS) return err;
    // Without the no-replace rename: a hard link fails on a taken name too.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// Puts the new file at its name; the old one, if any, then stands at the temporary name.
int Place(const std::string& dir, const Entry& e, Placing placing) {
    const std::string path = dir + e.name, temp = dir + e.temp;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (placing == Placing::kOnlyFree) return EEXIST;
        if (S_ISDIR(st.st_mode)) return EISDIR;
        return ExchangeOrRename(temp, path);
    }
    const int err = RenameToFree(temp, path);
    return err == EEXIST && placing == Placing::kReplace ? ExchangeOrRename(temp, path) : err;
}

// Takes a placed file back: the old one at the name again, the new one at the temporary
// name (or nowhere where the old one could not be kept).
int Unplace(const std::string& dir, const Entry& e) {
    const std::string path = dir + e.name, temp = dir + e.temp;
    if (Exists(temp)) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0)
            return errno;
        return 0;
    }
    if (e.existed) return 0; // replaced without an exchange: the old file is gone
    return std::rename(path.c_str(), temp.c_str()) == 0 ? 0 : errno;
}

void RemoveTemps(const std::string& dir, const std::vector<Entry>& entries) {
    for (const Entry& e : entries)
        ::unlink((dir + e.temp).c_str());
}

std::string JournalText(const std::vector<Entry>& entries, Placing placing) {
    std::string t(kJournalHead);
    t.push_back('\0');
    t += placing == Placing::kOnlyFree ? "F" : "R";
    t.push_back('\0');
    for (const Entry& e : entries) {
        for (const std::string& field :
             {e.temp, e.name, std::to_string(e.dev), std::to_string(e.ino),
              std::string(e.existed ? "E" : "N")}) {
            t += field;
            t.push_back('\0');
        }
    }
    return t;
}

bool ParseJournal(std::string_view text, std::vector<Entry>& entries, Placing& placing) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        if (end == std::string_view::npos) return false;
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (fields.size() < 2 || fields[0] != kJournalHead || (fields.size() - 2) % 5 != 0)
        return false;
    placing = fields[1] == "F" ? Placing::kOnlyFree : Placing::kReplace;
    for (std::size_t i = 2; i < fields.size(); i += 5) {
        Entry e;
        e.temp = fields[i];
        e.name = fields[i + 1];
        unsigned long long dev = 0, ino = 0;
        if (std::from_chars(fields[i + 2].data(), fields[i + 2].data() + fields[i + 2].size(), dev)
                    .ec != std::errc() ||
            std::from_chars(fields[i + 3].data(), fields[i + 3].data() + fields[i + 3].size(), ino)
                    .ec != std::errc())
            return false;
        if (e.temp.empty() || e.name.empty() || e.temp.find('/') != std::string::npos ||
            e.name.find('/') != std::string::npos)
            return false;
        e.dev = static_cast<dev_t>(dev);
        e.ino = static_cast<ino_t>(ino);
        e.existed = fields[i + 4] == "E";
        entries.push_back(std::move(e));
    }
    return true;
}

// Finishes the commit of a journal whose writer is gone when every new file is still there,
// else takes back what it placed. 0, or the errno that left it unsettled.
int SettleEntries(const std::string& dir, const std::vector<Entry>& entries, Placing placing) {
    std::vector<bool> placed(entries.size());
    bool forward = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        placed[i] = IsNew(dir + entries[i].name, entries[i]);
        if (!placed[i] && !IsNew(dir + entries[i].temp, entries[i])) forward = false;
    }
    for (std::size_t i = 0; forward && i < entries.size(); ++i) {
        if (placed[i]) continue;
        if (Place(dir, entries[i], placing) != 0)
            forward = false;
        else
            placed[i] = true;
    }
    if (!forward) {
        for (std::size_t i = entries.size(); i-- > 0;)
            if (placed[i])
                if (const int err = Unplace(dir, entries[i])) return err;
    }
    RemoveTemps(dir, entries);
    return 0;
}

// Settles the journal dir + name unless its commit is running (then waits for it).
FileFailure SettleJournal(const std::string& dir, const std::string& name) {
    const std::string path = dir + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileFailure{} : FileFailure{errno, path};
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return {errno, path};
    struct stat open_st {
    }, name_st{};
    if (::fstat(fd, &open_st) != 0 || !S_ISREG(open_st.st_mode)) return {};
    // Its commit ended while this waited.
    if (::lstat(path.c_str(), &name_st) != 0 || name_st.st_ino != open_st.st_ino ||
        name_st.st_dev != open_st.st_dev)
        return {};
    if (static_cast<std::size_t>(open_st.st_size) > kJournalLimit) return {EFBIG, path};
    std::string text(static_cast<std::size_t>(open_st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {errno, path};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    std::vector<Entry> entries;
    Placing placing = Placing::kReplace;
    if (ParseJournal(text, entries, placing))
        if (const int err = SettleEntries(dir, entries, placing)) return {err, path};
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return {errno, path};
    return {};
}

// Settles every journal in dir whose name is one that wanted() takes.
FileFailure SettleJournals(const std::string& dir,
                           const std::function<bool(std::string_view)>& wanted) {
    std::vector<std::string> found;
    if (DIR* d = ::opendir(DirOrDot(dir).c_str())) {
        while (const dirent* e = ::readdir(d))
            if (wanted(e->d_name)) found.emplace_back(e->d_name);
        ::closedir(d);
    }
    for (const std::string& name : found)
        if (FileFailure f = SettleJournal(dir, name)) return f;
    return {};
}

FileFailure SettleModel(const std::string& dir, std::string_view stem) {
    const std::string journal = JournalName(stem);
    return SettleJournals(dir, [&](std::string_view name) { return EqualNoCase(name, journal); });
}

// Removes the temporary files in dir (empty or ending in "/") that a process no longer
// running left, of the names whose part before the mark takes() accepts.
void RemoveStaleTemps(const std::string& dir, const std::function<bool(std::string_view)>& takes) {
    std::vector<std::string> stale;
    if (DIR* d = ::opendir(DirOrDot(dir).c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name(e->d_name);
            const std::size_t mark = name.find(kTempMark);
            if (mark == std::string_view::npos || !takes(name.substr(0, mark))) continue;
            if (ProcessGone(TempOwner(name.substr(mark + kTempMark.size()))))
                stale.emplace_back(name);
        }
        ::closedir(d);
    }
    for (const std::string& name : stale)
        ::unlink((dir + name).c_str());
}

// Creates the temporary file beside path, with the permission bits of the file it
// replaces, after settling its model's unfinished commit: 0 or the errno.
int CreateTemp(const std::string& path, std::string& temp, int& fd) {
    const PathParts p = Split(path);
    if (p.name.empty()) return EINVAL;
    if (p.name.size() > kNameLimit) return ENAMETOOLONG;
    if (FileFailure f = SettleModel(p.dir, Stem(p.name))) return f.err;
    const std::string own = FitName(p.name, kTempRoom);
    const std::string journal = FitName(JournalName(Stem(p.name)), kTempRoom);
    RemoveStaleTemps(p.dir, [&](std::string_view name) { return name == own || name == journal; });
    const std::string stem =
        p.dir + own + std::string(kTempMark) + std::to_string(::getpid()) + "-";
    fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = stem + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) return errno;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
    return 0;
}

// Whether the name can take its new file: its directory writable, the name no directory
// and no file that refuses to go (immutable, append-only, another's in a sticky directory),
// free where the set takes only free names. Notes whether a file stands there.
int CheckPlaceable(const std::string& dir, Entry& e, Placing placing) {
    const std::string d = DirOrDot(dir);
    if (::faccessat(AT_FDCWD, d.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
    auto refuses = [](const std::string& path, int more_flags) {
        const int fd =
            ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | more_flags);
        if (fd < 0) return false;
        int flags = 0;
        const bool fixed =
            ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
        ::close(fd);
        return fixed;
    };
    if (refuses(d, O_DIRECTORY)) return EPERM;
    struct stat st {
    }, dst{};
    const std::string path = dir + e.name;
    if (::lstat(path.c_str(), &st) != 0) {
        e.existed = false;
        return errno == ENOENT ? 0 : errno;
    }
    e.existed = true;
    if (placing == Placing::kOnlyFree) return EEXIST;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    const uid_t me = ::geteuid();
    if (::stat(d.c_str(), &dst) == 0 && (dst.st_mode & S_ISVTX) && me != 0 && st.st_uid != me &&
        dst.st_uid != me)
        return EPERM;
    if (S_ISREG(st.st_mode) && refuses(path, O_NOFOLLOW)) return EPERM;
    return 0;
}

// A point where a test stops or fails a commit: KVX_COMMIT_FAULT="<what>:<k>", what one of
// kill, term, hup (that signal to the program itself) or fail (the rename fails), k the
// rename (0: the journal's, 1...: the files').
struct Fault {
    std::string what;
    int at = -1;
};

Fault CommitFault() {
    Fault f;
    const char* v = std::getenv("KVX_COMMIT_FAULT");
    if (!v) return f;
    const std::string_view s(v);
    const std::size_t colon = s.find(':');
    if (colon == std::string_view::npos) return f;
    f.what = s.substr(0, colon);
    std::from_chars(s.data() + colon + 1, s.data() + s.size(), f.at);
    return f;
}

// True where the rename at k is to fail.
bool FaultAt(const Fault& f, int k) {
    if (f.at != k) return false;
    if (f.what == "kill") ::raise(SIGKILL);
    if (f.what == "term") ::raise(SIGTERM);
    if (f.what == "hup") ::raise(SIGHUP);
    return f.what == "fail";
}

// Ending signals held back while a commit renames, then delivered as they came.
constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int kEndSignalCount = sizeof kEndSignals / sizeof kEndSignals[0];
volatile sig_atomic_t g_held[kEndSignalCount];

void HoldSignal(int sig) {
    for (int i = 0; i < kEndSignalCount; ++i)
        if (kEndSignals[i] == sig) g_held[i] = 1;
}

class EndSignalsHeld {
  public:
    EndSignalsHeld() {
        struct sigaction hold {};
        hold.sa_handler = HoldSignal;
        sigemptyset(&hold.sa_mask);
        for (int sig : kEndSignals)
            sigaddset(&hold.sa_mask, sig);
        hold.sa_flags = SA_RESTART;
        for (int i = 0; i < kEndSignalCount; ++i) {
            g_held[i] = 0;
            ::sigaction(kEndSignals[i], &hold, &old_[i]);
        }
    }
    ~EndSignalsHeld() {
        for (int i = 0; i < kEndSignalCount; ++i)
            ::sigaction(kEndSignals[i], &old_[i], nullptr);
        for (int i = 0; i < kEndSignalCount; ++i)
            if (g_held[i]) ::raise(kEndSignals[i]);
    }
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

  private:
    struct sigaction old_[kEndSignalCount];
};

// Writes the journal of a commit and puts it in place, locked: its descriptor, or -1 with
// err set.
int PlaceJournal(const std::string& dir, const std::vector<Entry>& entries, Placing placing,
                 const Fault& fault, int& err) {
    const std::string name = JournalName(Stem(entries.front().name)), path = dir + name;
    std::string temp;
    int fd = -1;
    if ((err = CreateTemp(path, temp, fd)) != 0) return -1;
    err = WriteAll(fd, JournalText(entries, placing));
    if (err == 0 && ::flock(fd, LOCK_EX) != 0) err = errno;
    if (err == 0 && FaultAt(fault, 0)) err = EPERM;
    for (int tries = 0; err == 0; ++tries) {
        err = RenameToFree(temp, path);
        if (err != EEXIST || tries > 3) break;
        // Another commit of the model: settled (or waited for) first.
        if (FileFailure f = SettleModel(dir, Stem(entries.front().name))) err = f.err;
    }
    if (err != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return -1;
    }
    return fd;
}

// The renames of a set whose temporary files are written. On failure every name is as it
// was and no temporary file is left.
FileFailure CommitEntries(const std::string& dir, std::vector<Entry>& entries, Placing placing) {
    for (Entry& e : entries)
        if (const int err = CheckPlaceable(dir, e, placing)) {
            RemoveTemps(dir, entries);
            return {err, dir + e.name};
        }
    if (entries.size() == 1) {
        const Entry& e = entries.front();
        const int err =
            placing == Placing::kOnlyFree
                ? RenameToFree(dir + e.temp, dir + e.name)
                : (std::rename((dir + e.temp).c_str(), (dir + e.name).c_str()) == 0 ? 0 : errno);
        if (err != 0) RemoveTemps(dir, entries);
        return err == 0 ? FileFailure{} : FileFailure{err, dir + e.name};
    }
    const EndSignalsHeld held;
    const Fault fault = CommitFault();
    int err = 0;
    const int journal = PlaceJournal(dir, entries, placing, fault, err);
    if (journal < 0) {
        RemoveTemps(dir, entries);
        return {err, dir + entries.front().name};
    }
    const std::string journal_path = dir + JournalName(Stem(entries.front().name));
    FileFailure failure;
    std::size_t done = 0;
    for (; done < entries.size(); ++done) {
        err =
            FaultAt(fault, static_cast<int>(done) + 1) ? EPERM : Place(dir, entries[done], placing);
        if (err != 0) {
            failure = {err, dir + entries[done].name};
            break;
        }
    }
    if (failure) {
        for (std::size_t i = done; i-- > 0;)
            if (Unplace(dir, entries[i]) != 0) {
                // Left to the next program, which finishes it.
                ::close(journal);
                return failure;
            }
    }
    RemoveTemps(dir, entries);
    ::unlink(journal_path.c_str());
    ::close(journal);
    return failure;
}

} // namespace

int PendingAccess::Finish(PendingFile& f, std::string_view rest, struct stat& st) {
    if (f.fd_ < 0) {
        if (const int err = CreateTemp(f.path_, f.temp_, f.fd_)) return err;
        f.made_ = true;
    }
    const int fd = f.fd_;
    f.fd_ = -1;
    if (const int err = WriteAll(fd, rest)) {
        ::close(fd);
        return err;
    }
    return FinishTemp(fd, st);
}

void RaiseFileError(int err, const std::string& path) {
    RaiseErrorStopAt(ErrorNumberFor(err), path + ": " + std::strerror(err));
}

FileContents::FileContents(PendingFile& f, std::string_view rest)
    : path(f.path()), bytes(rest), pending(&f) {}

void PendingFile::Append(std::string_view bytes) {
    if (fd_ < 0) {
        if (path_.empty()) RaiseErrorStop(kErrBadFileName, "empty file name");
        if (const int err = CreateTemp(path_, temp_, fd_)) RaiseFileError(err, path_);
        made_ = true;
    }
    if (const int err = WriteAll(fd_, bytes)) RaiseFileError(err, path_);
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (made_) ::unlink(temp_.c_str());
}

FileFailure TryReplaceFiles(const std::vector<FileContents>& files, Placing placing) {
    if (files.empty()) return {};
    const std::string dir = Split(files.front().path).dir;
    std::vector<Entry> entries;
    std::vector<std::string> made; // temporary files written so far
    auto fail = [&made](int err, const std::string& path) {
        for (const std::string& t : made)
            ::unlink(t.c_str());
        return FileFailure{err, path};
    };
    for (const FileContents& f : files) {
        const PathParts p = Split(f.path);
        if (p.dir != dir) {
            struct stat a {
            }, b{};
            if (::stat(DirOrDot(p.dir).c_str(), &a) != 0 ||
                ::stat(DirOrDot(dir).c_str(), &b) != 0 || a.st_dev != b.st_dev ||
                a.st_ino != b.st_ino)
                return fail(p.dir.empty() || Exists(DirOrDot(p.dir)) ? EXDEV : ENOENT, f.path);
        }
        struct stat st {};
        std::string temp;
        int err = 0;
        if (f.pending) {
            err = PendingAccess::Finish(*f.pending, f.bytes, st);
            temp = PendingAccess::Temp(*f.pending);
            if (PendingAccess::Made(*f.pending)) {
                PendingAccess::Release(*f.pending);
                made.push_back(temp);
            }
        } else {
            int fd = -1;
            err = CreateTemp(f.path, temp, fd);
            if (err == 0) {
                made.push_back(temp);
                if ((err = WriteAll(fd, f.bytes)) != 0)
                    ::close(fd);
                else
                    err = FinishTemp(fd, st);
            }
        }
        if (err != 0) return fail(err, f.path);
        Entry e;
        e.temp = Split(temp).name;
        e.name = p.name;
        e.dev = st.st_dev;
        e.ino = st.st_ino;
        entries.push_back(std::move(e));
    }
    return CommitEntries(dir, entries, placing);
}

void ReplaceFiles(const std::vector<FileContents>& files) {
    for (const FileContents& f : files)
        if (Split(f.path).name.empty()) RaiseErrorStop(kErrBadFileName, "empty file name");
    if (const FileFailure f = TryReplaceFiles(files)) RaiseFileError(f.err, f.path);
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    ReplaceFiles({{path, bytes}});
}

void FinishUnfinishedCommit(const std::string& path) {
    const PathParts p = Split(path);
    if (const FileFailure f = SettleModel(p.dir, Stem(p.name))) RaiseFileError(f.err, f.path);
}

int TidyDirectory(const std::string& dir, const std::function<bool(std::string_view)>& belongs) {
    const std::string d = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    const FileFailure f = SettleJournals(d, [&](std::string_view name) {
        return name.size() > kJournalExt.size() &&
               EqualNoCase(name.substr(name.size() - kJournalExt.size()), kJournalExt) &&
               belongs(name.substr(0, name.size() - kJournalExt.size()));
    });
    // The temporary files of a commit that stays unsettled are still its files.
    if (f) return f.err;
    RemoveStaleTemps(d, belongs);
    return 0;
}

} // namespace kvx
