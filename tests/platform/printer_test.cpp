#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/png_writer.h"
#include "platform/printer.h"

// While set, writes to regular files fail as on a full disk (this write stands in for the
// C library's in the whole test program).
static volatile bool g_disk_full = false;
extern "C" ssize_t write(int fd, const void* buf, size_t n) {
    struct stat st {};
    if (g_disk_full && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        errno = ENOSPC;
        return -1;
    }
    return ::syscall(SYS_write, fd, buf, n);
}

namespace kvx {
namespace {

namespace fs = std::filesystem;

class PrinterDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep parallel runs out of each other's directory.
        dir_ = fs::temp_directory_path() /
               ("printer_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.insert(e.path().filename().string());
        return names;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a job looks at the directory.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    PrinterJobResult Job(PrinterJobKind kind, const std::string& text) {
        printer_.DeviceWrite(text);
        return printer_.EndJob(dir_.string(), kind);
    }
    fs::path dir_;
    Printer printer_;
};

// Numbering goes on past the highest number in use and leaves gaps alone: with plots 3 and 7
// present the next is 8, not 4. PLOT and COPY count separately.
TEST_F(PrinterDir, EachJobGetsTheNextFreeNumberAndNoFileIsReplaced) {
    Write("plot0007.PLT", "old seven"); // another case is the same name to DOS
    Write("PLOT0003.plt", "old three");
    Write("COPY0002.png", "old png"); // a hard copy takes a number free for both its files
    const PrinterJobResult a = Job(PrinterJobKind::kPenPlotter, "IN\r\n");
    const PrinterJobResult b = Job(PrinterJobKind::kPenPlotter, "AF\r\n");
    const PrinterJobResult c = Job(PrinterJobKind::kHardCopy, "\r\n\x1bS0001\x01");
    ASSERT_TRUE(a.written && b.written && c.written) << a.error << b.error << c.error;
    EXPECT_EQ(a.file, "PLOT0008.plt");
    EXPECT_EQ(b.file, "PLOT0009.plt");
    EXPECT_EQ(c.file, "COPY0003.prn");
    EXPECT_EQ(Read("PLOT0008.plt"), "IN\r\n");
    EXPECT_EQ(Read("plot0007.PLT"), "old seven");
    EXPECT_EQ(Read("PLOT0003.plt"), "old three");
    EXPECT_EQ(Read("COPY0002.png"), "old png");
    EXPECT_EQ(Read("COPY0003.prn"), std::string("\r\n\x1bS0001\x01"));
    // A PNG starts with the byte 0x89, followed by these three letters.
    EXPECT_EQ(Read("COPY0003.png").substr(1, 3), "PNG");
    EXPECT_FALSE(printer_.job_pending());
    EXPECT_EQ(PrinterJobNote(a), "PRINTER: PLOT0008.plt");
}

// Before a job, the temporary files of any job that a process no longer running left go;
// a running process's and another file's stay.
TEST_F(PrinterDir, AJobRemovesTheStaleTemporaryFilesOfEveryJob) {
    // A process id no process has: the highest the system hands out, plus one.
    const std::string dead = "PLOT0005.plt.kvxtmp-4194305-0";
    const std::string live = "COPY0006.prn.kvxtmp-" + std::to_string(::getpid()) + "-0";
    const std::string other = "FRAME.RST.kvxtmp-4194305-0";
    for (const std::string& name : {dead, live, other})
        Write(name, "half");
    const PrinterJobResult a = Job(PrinterJobKind::kPenPlotter, "IN\r\n");
    ASSERT_TRUE(a.written) << a.error;
    const std::set<std::string> names = Names();
    EXPECT_FALSE(names.count(dead));
    EXPECT_TRUE(names.count(live));
    EXPECT_TRUE(names.count(other));
}

TEST_F(PrinterDir, AJobThatCannotBeWrittenLeavesNoFile) {
    const PrinterJobResult missing =
        printer_.EndJob((dir_ / "gone").string(), PrinterJobKind::kPenPlotter);
    EXPECT_FALSE(missing.written);

    // A disk that fills up while the stream is written (a file size limit stands for it).
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const PrinterJobResult full = Job(PrinterJobKind::kHardCopy, std::string(5000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(full.written);
    EXPECT_EQ(PrinterJobNote(full), "PRINTER: nothing written (disk full)");
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(printer_.job_pending());

    // A disk that is full.
    g_disk_full = true;
    const PrinterJobResult no_room = Job(PrinterJobKind::kPenPlotter, "IN\r\n");
    g_disk_full = false;
    EXPECT_FALSE(no_room.written);
    EXPECT_EQ(PrinterJobNote(no_room), "PRINTER: nothing written (disk full)");
    EXPECT_TRUE(Names().empty());
}

// Past the highest number 9999 a job takes the first number free for all its files.
TEST_F(PrinterDir, BeyondTheLastNumberAJobTakesTheFirstFreeOne) {
    struct Case {
        std::vector<std::string> there;
        PrinterJobKind kind;
        const char* want;
    };
    const Case cases[] = {
        {{"PLOT9999.plt"}, PrinterJobKind::kPenPlotter, "PLOT0001.plt"},
        {{"PLOT0001.plt", "plot0002.PLT", "PLOT9999.plt"},
         PrinterJobKind::kPenPlotter,
         "PLOT0003.plt"},
        {{"COPY0001.png", "COPY0002.prn", "COPY9999.prn"},
         PrinterJobKind::kHardCopy,
         "COPY0003.prn"},
        {{"PLOT0001.plt", "COPY9999.png"}, PrinterJobKind::kPenPlotter, "PLOT0002.plt"},
        // Only the job's own extensions take a number.
        {{"PLOT0005.txt", "PLOT0006"}, PrinterJobKind::kPenPlotter, "PLOT0001.plt"},
        {{"COPY0005.plt"}, PrinterJobKind::kHardCopy, "COPY0001.prn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        for (const std::string& name : Names())
            fs::remove(dir_ / name);
        for (const std::string& name : c.there)
            Write(name, "old");
        const PrinterJobResult r = Job(c.kind, "IN\r\n");
        ASSERT_TRUE(r.written) << r.error;
        EXPECT_EQ(r.file, c.want);
        for (const std::string& name : c.there)
            EXPECT_EQ(Read(name), "old") << name;
    }
}

// A hard copy's stream and page are one set. Killed before each rename (0: the journal's),
// the job is found by the next one: finished once its journal is placed (both files whole),
// else gone; a failing rename at any position leaves neither file. Either way nothing is
// left beside the jobs' files.
TEST_F(PrinterDir, HardCopyKilledOrFailingAtEachRenameIsWrittenWholeOrNotAtAll) {
    const std::string stream = "\r\n\x1bS0002\x01\x80";
    RgbImage page;
    RenderDotPage(stream, page);
    std::string png;
    EncodePng(page, png);
    for (int k = 0; k <= 2; ++k) {
        SCOPED_TRACE("killed before rename " + std::to_string(k));
        for (const std::string& name : Names())
            fs::remove(dir_ / name);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("KVX_COMMIT_FAULT", ("kill:" + std::to_string(k)).c_str(), 1);
            ::_exit(Job(PrinterJobKind::kHardCopy, stream).written ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const PrinterJobResult next = Job(PrinterJobKind::kHardCopy, "next");
        ASSERT_TRUE(next.written) << next.error;
        if (k == 0) {
            EXPECT_EQ(next.file, "COPY0001.prn");
            EXPECT_EQ(Names(), (std::set<std::string>{"COPY0001.png", "COPY0001.prn"}));
        } else {
            EXPECT_EQ(next.file, "COPY0002.prn");
            EXPECT_EQ(Read("COPY0001.prn"), stream);
            EXPECT_EQ(Read("COPY0001.png"), png);
            EXPECT_EQ(Names(), (std::set<std::string>{"COPY0001.png", "COPY0001.prn",
                                                      "COPY0002.png", "COPY0002.prn"}));
        }
    }
    for (int k = 0; k <= 2; ++k) {
        SCOPED_TRACE("failing rename " + std::to_string(k));
        for (const std::string& name : Names())
            fs::remove(dir_ / name);
        ::setenv("KVX_COMMIT_FAULT", ("fail:" + std::to_string(k)).c_str(), 1);
        const PrinterJobResult r = Job(PrinterJobKind::kHardCopy, stream);
        ::unsetenv("KVX_COMMIT_FAULT");
        EXPECT_EQ(PrinterJobNote(r), "PRINTER: nothing written (write-protected)");
        EXPECT_TRUE(Names().empty());
        EXPECT_TRUE(Job(PrinterJobKind::kHardCopy, stream).written);
        EXPECT_EQ(Read("COPY0001.png"), png);
    }
}

TEST(DotPage, BitImageBytesAreColumnsOfDotsWithBitZeroOnTop) {
    // Two lines at 12/120 inch (8 dot rows) apart; the feed before the first and the empty
    // lines after the last leave no paper on the page.
    const std::string stream = std::string("\r\n\x1bT12\x1bS0002") + '\x01' + '\x80' +
                               "\r\n\x1bS0003" + '\x00' + '\x00' + '\x0f' +
                               "\r\n\x1b"
                               "c1" +
                               "\r\n\r\n";
    RgbImage page;
    RenderDotPage(stream, page);
    ASSERT_EQ(page.width, 3);
    ASSERT_EQ(page.height, 16);
    std::string dots;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            dots += page.ColourAt(x, y) == 0 ? '#' : '.';
    EXPECT_EQ(dots, "#.."
                    "..."
                    "..."
                    "..."
                    "..."
                    "..."
                    "..."
                    ".#."
                    "..#"
                    "..#"
                    "..#"
                    "..#"
                    "..."
                    "..."
                    "..."
                    "...");
}

} // namespace
} // namespace kvx
