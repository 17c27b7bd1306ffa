// Sets of files taking their names as one commit: a failing rename at each position, a kill
// before each rename, names that cannot take a file found before the first rename, ending
// signals held until the renames are done, and names at the length limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/stop_number.h"
#include "common/temp_dir.h"
#include "platform/atomic_write.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::StopNumber;
using test::WriteBytes;

// Old and new contents of a set of three: two files that are there, one that is not yet.
const char* const kNames[] = {"FRAME.RST", "FRAME.DSP", "FRAME.FRC"};

// Sets the file's attribute flags; false where the file system or the user cannot.
bool SetFlags(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

class CommitTest : public test::InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        Fresh();
    }
    // The old set again.
    static void Fresh() {
        for (const char* f : kNames)
            fs::remove_all(f);
        WriteBytes("FRAME.RST", "old listing");
        WriteBytes("FRAME.DSP", "old displacements");
    }
    std::map<std::string, std::string> Set() const {
        std::map<std::string, std::string> m;
        for (const char* f : kNames)
            m[f] = fs::exists(f) ? ReadBytes(f) : "(none)";
        return m;
    }
    static std::map<std::string, std::string> Old() {
        return {{"FRAME.RST", "old listing"},
                {"FRAME.DSP", "old displacements"},
                {"FRAME.FRC", "(none)"}};
    }
    static std::map<std::string, std::string> New() {
        return {{"FRAME.RST", "new listing"},
                {"FRAME.DSP", "new displacements"},
                {"FRAME.FRC", "new forces"}};
    }
    static FileFailure CommitNew(Placing placing = Placing::kReplace) {
        return TryReplaceFiles({{"FRAME.RST", "new listing"},
                                {"FRAME.DSP", "new displacements"},
                                {"FRAME.FRC", "new forces"}},
                               placing);
    }
    // Anything beside the set: temporary files, journals.
    std::string Others() const {
        std::string out;
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename().string().rfind("FRAME.", 0) != 0 ||
                e.path().filename().string().find(".kvx") != std::string::npos)
                out += e.path().filename().string() + " ";
        return out;
    }
    // Runs the commit in a child with KVX_COMMIT_FAULT set; its wait status.
    static int CommitInChild(const std::string& fault) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("KVX_COMMIT_FAULT", fault.c_str(), 1);
            ::_exit(CommitNew() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

// A rename that fails at any position (0: the journal's) leaves the whole old set, no
// temporary file and no journal; the next commit then writes the whole new set.
TEST_F(CommitTest, FailingRenameAtEachPositionLeavesTheOldSet) {
    for (int k = 0; k <= 3; ++k) {
        SCOPED_TRACE("rename " + std::to_string(k));
        ::setenv("KVX_COMMIT_FAULT", ("fail:" + std::to_string(k)).c_str(), 1);
        const FileFailure f = CommitNew();
        ::unsetenv("KVX_COMMIT_FAULT");
        EXPECT_EQ(f.err, EPERM);
        EXPECT_EQ(Set(), Old());
        EXPECT_EQ(Others(), "");
        EXPECT_EQ(StopNumber([] {
                      ::setenv("KVX_COMMIT_FAULT", "fail:2", 1);
                      ReplaceFiles({{"FRAME.RST", "x"}, {"FRAME.DSP", "y"}});
                  }),
                  kErrDiskWriteProtected);
        ::unsetenv("KVX_COMMIT_FAULT");
        EXPECT_EQ(Set(), Old());
    }
    EXPECT_FALSE(CommitNew());
    EXPECT_EQ(Set(), New());
    EXPECT_EQ(Others(), "");
}

// A kill before any rename: the next program that looks at the model (in any case of its
// name) finds the whole new set once the journal is placed, else the whole old one; either
// way no journal and, after its next write, no temporary file.
TEST_F(CommitTest, KillBeforeEachRenameLeavesAWholeSetToTheNextProgram) {
    for (int k = 0; k <= 3; ++k) {
        SCOPED_TRACE("kill before rename " + std::to_string(k));
        Fresh();
        const int status = CommitInChild("kill:" + std::to_string(k));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(fs::exists("FRAME.kvxcommit"), k > 0);
        FinishUnfinishedCommit("frame.cdt");
        EXPECT_EQ(Set(), k == 0 ? Old() : New());
        EXPECT_FALSE(fs::exists("FRAME.kvxcommit"));
        ReplaceFile("FRAME.RST", "again");
        ReplaceFile("FRAME.DSP", "again");
        ReplaceFile("FRAME.FRC", "again");
        EXPECT_EQ(Others(), "");
        for (const char* f : kNames)
            fs::remove(f);
    }
}

// A kill whose new file then goes missing cannot be finished: it is undone, old set whole.
TEST_F(CommitTest, UnfinishedCommitThatCannotBeFinishedIsUndone) {
    for (int k = 2; k <= 3; ++k) {
        SCOPED_TRACE("kill before rename " + std::to_string(k));
        Fresh();
        fs::remove("FRAME.FRC");
        ASSERT_TRUE(WIFSIGNALED(CommitInChild("kill:" + std::to_string(k))));
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename().string().rfind("FRAME.FRC.kvxtmp-", 0) == 0)
                fs::remove(e.path());
        FinishUnfinishedCommit("FRAME.CDT");
        EXPECT_EQ(Set(), Old());
        EXPECT_FALSE(fs::exists("FRAME.kvxcommit"));
        EXPECT_EQ(Others(), "");
    }
}

// Ending signals that come while the renames run wait for them: the whole new set is there
// when the program ends by the signal, and no journal.
TEST_F(CommitTest, EndingSignalsWaitForTheRenames) {
    for (const char* what : {"term", "hup"})
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(std::string(what) + " before rename " + std::to_string(k));
            Fresh();
            const int status = CommitInChild(std::string(what) + ":" + std::to_string(k));
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), std::string(what) == "term" ? SIGTERM : SIGHUP);
            EXPECT_EQ(Set(), New());
            EXPECT_EQ(Others(), "");
            for (const char* f : kNames)
                fs::remove(f);
        }
}

// A name that cannot take its file, at any position of the set, is found before the first
// rename: no file of the set has been touched (its change time stays).
TEST_F(CommitTest, NameThatCannotTakeItsFileIsFoundBeforeTheFirstRename) {
    struct Case {
        const char* what;
        const char* name;
        std::function<bool()> make; // false: not possible here
        int err;
        Placing placing = Placing::kReplace;
    };
    const Case cases[] = {
        {"a directory at the last name", "FRAME.FRC",
         [] { return fs::create_directory("FRAME.FRC"); }, EISDIR},
        {"an immutable file at the second name", "FRAME.DSP",
         [] { return SetFlags("FRAME.DSP", FS_IMMUTABLE_FL); }, EPERM},
        {"an append-only file at the second name", "FRAME.DSP",
         [] { return SetFlags("FRAME.DSP", FS_APPEND_FL); }, EPERM},
        {"a taken name where only free names do", "FRAME.RST", [] { return true; }, EEXIST,
         Placing::kOnlyFree},
        {"a directory that cannot be written", "FRAME.RST",
         [] { return ::geteuid() != 0 && ::chmod(".", 0555) == 0; }, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        if (!c.make()) continue;
        struct stat before {};
        ASSERT_EQ(::stat("FRAME.RST", &before), 0);
        const FileFailure f = CommitNew(c.placing);
        ::chmod(".", 0755);
        SetFlags("FRAME.DSP", 0);
        EXPECT_EQ(f.err, c.err);
        EXPECT_EQ(f.path, c.name);
        struct stat after {};
        ASSERT_EQ(::stat("FRAME.RST", &after), 0);
        EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
        EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
        EXPECT_EQ(ReadBytes("FRAME.RST"), "old listing");
        EXPECT_EQ(ReadBytes("FRAME.DSP"), "old displacements");
        EXPECT_EQ(Others(), "");
        fs::remove_all("FRAME.FRC");
    }
}

// An unfinished commit that can be neither finished nor undone (its directory cannot be
// written) stops the program that finds it, naming the journal, rather than let it read a
// mixed set; once the directory can be written, the next program finishes it.
TEST_F(CommitTest, UnfinishedCommitThatCannotBeSettledStopsTheReader) {
    ASSERT_TRUE(WIFSIGNALED(CommitInChild("kill:2")));
    if (!SetFlags(".", FS_IMMUTABLE_FL)) GTEST_SKIP() << "no immutable directories here";
    std::string message;
    try {
        FinishUnfinishedCommit("FRAME.CDT");
    } catch (const ErrorStop& e) {
        message = e.message();
    }
    SetFlags(".", 0);
    EXPECT_NE(message.find("(ERR=70): FRAME.kvxcommit: "), std::string::npos) << message;
    FinishUnfinishedCommit("FRAME.CDT");
    EXPECT_EQ(Set(), New());
    EXPECT_FALSE(fs::exists("FRAME.kvxcommit"));
}

// Names up to the limit take their files: the temporary names and the journal's stay
// within it, and a kill at such a set is still finished by the next program.
TEST_F(CommitTest, NamesAtTheLengthLimitTakeTheirFiles) {
    for (std::size_t length : {239u, 247u, 251u, 255u}) {
        SCOPED_TRACE(std::to_string(length) + " bytes");
        const std::string stem(length - 4, 'n');
        const std::string a = stem + ".CDT", b = stem + ".RNM";
        EXPECT_FALSE(TryReplaceFiles({{a, "data"}, {b, "map"}}));
        EXPECT_EQ(ReadBytes(a), "data");
        EXPECT_EQ(ReadBytes(b), "map");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("KVX_COMMIT_FAULT", "kill:2", 1);
            ::_exit(TryReplaceFiles({{a, "data 2"}, {b, "map 2"}}) ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        FinishUnfinishedCommit(a);
        EXPECT_EQ(ReadBytes(a), "data 2");
        EXPECT_EQ(ReadBytes(b), "map 2");
        fs::remove(a);
        fs::remove(b);
        EXPECT_EQ(Others(), "") << "left";
    }
    EXPECT_EQ(StopNumber([] { ReplaceFile(std::string(256, 'n'), "x"); }), kErrBadFileName);
}

} // namespace
} // namespace kvx
