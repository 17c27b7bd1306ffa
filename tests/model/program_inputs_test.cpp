// Inputs that are no files of the package, given to the real programs: a FIFO, a link to
// /dev/zero or a directory at the digit glyph cache of the editor and the plotter, and a
// sparse file far above every size limit at each program's inputs. Each is refused at once
// with a message naming it, and the program ends with the failure status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/temp_dir.h"
#include "platform/monotonic_clock.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

struct Ended {
    int status = -1; // exit status; 124 when it had to be stopped
    double seconds = 0;
    std::string output; // standard output and error
};

// Runs build/<program> in dir on the headless front end typing keys, for at most 10 s.
Ended RunProgram(const test::TempDir& dir, const std::string& program, const std::string& keys) {
    const std::string cmd = "cd '" + dir.str() + "' && KVX_FRONTEND=headless KVX_KEYS='" + keys +
                            "' timeout -s KILL 10 " + std::string(KVX_BIN_DIR) + "/" + program +
                            " >output.txt 2>&1";
    const long start = MonotonicUs();
    const int rc = std::system(cmd.c_str());
    Ended e;
    e.seconds = static_cast<double>(MonotonicUs() - start) / 1e6;
    e.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    if (e.status == 137) e.status = 124;
    e.output = test::ReadBytes(dir.File("output.txt"));
    return e;
}

enum class Kind { kFifo, kLinkToZero, kDirectory };

void Make(const std::string& path, Kind kind) {
    switch (kind) {
    case Kind::kFifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case Kind::kLinkToZero:
        fs::create_symlink("/dev/zero", path);
        break;
    case Kind::kDirectory:
        fs::create_directory(path);
        break;
    }
}

TEST(ProgramInputs, AGlyphCacheThatIsNoRegularFileIsRefusedAtOnce) {
    const struct {
        const char* program;
        const char* keys; // what a run would type: the file selector (and the drive form)
    } programs[] = {{"editor/kvxinp", "{RET}{RET}"}, {"plotter/kvxplot", "R{RET}"}};
    for (const auto& p : programs)
        for (Kind kind : {Kind::kFifo, Kind::kLinkToZero, Kind::kDirectory}) {
            SCOPED_TRACE(std::string(p.program) + " kind " + std::to_string(int(kind)));
            test::TempDir dir;
            Make(dir.File("FONTGDR.DAT"), kind);
            const Ended e = RunProgram(dir, p.program, p.keys);
            EXPECT_EQ(e.status, 1) << e.output;
            EXPECT_LT(e.seconds, 1.0);
            EXPECT_NE(e.output.find("FONTGDR.DAT: not a regular file"), std::string::npos)
                << e.output;
            EXPECT_NE(e.output.find("(ERR=53)"), std::string::npos) << e.output;
        }
}

// A regular cache that is not this program's is written anew, as before.
TEST(ProgramInputs, ADamagedGlyphCacheIsRenderedAgain) {
    test::TempDir dir;
    test::WriteBytes(dir.File("FONTGDR.DAT"), "1\r\n2\r\n");
    const Ended e = RunProgram(dir, "plotter/kvxplot", "Q{RET}");
    EXPECT_EQ(e.status, 0) << e.output;
    const std::string cache = test::ReadBytes(dir.File("FONTGDR.DAT"));
    EXPECT_EQ(std::count(cache.begin(), cache.end(), '\n'), 900);
}

// A sparse file of 100 GB at each program's input: refused before it is read, by name.
TEST(ProgramInputs, AFileFarAboveTheSizeLimitIsRefusedWithItsName) {
    const struct {
        const char* program;
        const char* file;
        const char* keys;
        const char* drive; // the drive settings file, when the run needs one
    } cases[] = {
        {"solver/korvex", "BIG.CDT", "{RET}", nullptr},
        {"reorder/krvxrnm", "BIG.KMD", "{RET}", nullptr},
        {"plotter/kvxplot", "BIG.CDT", "R{RET}", nullptr},
        {"editor/kvxinp", "BIG.KMD", "{RET}{RET}{SPACE}", "\"\",\"R\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        test::TempDir dir;
        if (c.drive) test::WriteBytes(dir.File("DRIVE"), c.drive);
        fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data" / "FORM.dat", dir.File("FORM.dat"));
        test::WriteBytes(dir.File(c.file), "");
        ASSERT_EQ(::truncate(dir.File(c.file).c_str(), 100LL << 30), 0);
        const Ended e = RunProgram(dir, c.program, c.keys);
        EXPECT_EQ(e.status, 1) << e.output;
        EXPECT_LT(e.seconds, 5.0);
        EXPECT_NE(e.output.find(std::string(c.file) + ": larger than any such file can be"),
                  std::string::npos)
            << e.output;
    }
}

} // namespace
} // namespace kvx
