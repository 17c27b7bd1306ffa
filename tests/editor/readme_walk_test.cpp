// The README's five-minute walk, typed as it stands there: its table's keys go into the
// editor (a step at each wait for a key, as a person types) and then into the real
// executables of krvxrnm, korvex and kvxplot, headless. The bent cantilever it builds has
// reactions that statics alone gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/wait.h>

#include "common/tmux.h"
#include "editor/support/editor_run.h"
#include "model/text_file.h"

namespace kvx::editor {
namespace {

using test::EditorRunner;
namespace fs = std::filesystem;

// The keys of the walk's table rows, by program, in order: the rows "| program | screen |
// `keys` | ... |" after the heading "## A five-minute walk" up to the next heading.
std::map<std::string, std::vector<std::string>> WalkSteps() {
    std::ifstream in(fs::path(KVX_SOURCE_DIR) / "README.md", std::ios::binary);
    std::map<std::string, std::vector<std::string>> steps;
    bool in_walk = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) in_walk = line == "## A five-minute walk";
        if (!in_walk || line.rfind("| `", 0) == 0 || line.rfind("| ", 0) != 0) continue;
        std::vector<std::string> cells;
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell);
        if (cells.size() < 3) continue;
        const std::string program = cells[0].substr(1, cells[0].find(' ', 1) - 1);
        const std::size_t a = cells[2].find('`'), b = cells[2].rfind('`');
        if (a == std::string::npos || b == a) continue;
        steps[program].push_back(cells[2].substr(a + 1, b - a - 1));
    }
    return steps;
}

std::string Joined(const std::vector<std::string>& steps) {
    std::string keys;
    for (const std::string& s : steps)
        keys += s;
    return keys;
}

// Runs a program of the package in dir, headless, typing keys; its closing line in said.
int RunHeadless(const std::string& dir, const std::string& program, const std::string& keys,
                std::string& said) {
    const std::string out = dir + "/said.txt";
    const std::string command =
        "cd " + kvx::test::ShellQuote(dir) +
        " && KVX_FRONTEND=headless KVX_KEYS=" + kvx::test::ShellQuote(keys) + " " + program +
        " >said.txt 2>&1";
    const int rc = std::system(command.c_str());
    said = ReadWholeFile(out);
    fs::remove(out);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(ReadmeWalk, TheBentCantileverGoesThroughTheFourProgramsAsTheReadmeSays) {
    const auto steps = WalkSteps();
    for (const char* program : {"kvxinp", "krvxrnm", "korvex", "kvxplot"})
        ASSERT_EQ(steps.count(program), 1u) << program << " has no row in the walk";

    EditorRunner r;
    ::testing::internal::CaptureStdout();
    const int status = r.Run(steps.at("kvxinp"));
    const std::string editor_said = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << r.end_message;
    const std::string dir = r.dir.path().string();
    EXPECT_EQ(editor_said, std::string(program_invocation_short_name) +
                               ": bracket.kmd written in " + dir + "\n");
    // Node 1 fixed at the origin, node 2 3 m above it, node 3 4 m along X from node 2; steel;
    // a tip load of 10 kN down and 5 kN along -Z at node 3.
    EXPECT_EQ(ReadWholeFile(dir + "/bracket.kmd"),
              "BRACKET" + std::string(23, ' ') +
                  "\r\n3,1,1,2,0,0\r\n1,0,0,0,111111,0\r\n2,0,3,0,0,0\r\n3,4,3,0,0,0\r\n"
                  "1,2.05E+08,7.9E+07,0\r\n1,.01,0,0,.0002,.0001,.0001\r\n1,1,2,1,1,0,0\r\n"
                  "2,2,3,1,1,0,0\r\n1,0,0\r\nTIP" +
                  std::string(22, ' ') + "\r\n1,0,0,0,0\r\n3,0,0,-10,-5,0,0,0\r\n");

    const std::string bin = KVX_BIN_DIR;
    std::string said;
    ASSERT_EQ(RunHeadless(dir, bin + "/reorder/krvxrnm", Joined(steps.at("krvxrnm")), said), 0)
        << said;
    EXPECT_EQ(said,
              "krvxrnm: bracket.CDT, bracket.RNM written in " + dir + "; band width 1 -> 1\n");

    fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data/FORM.dat", r.dir.path() / "FORM.dat");
    ASSERT_EQ(RunHeadless(dir, bin + "/solver/korvex", Joined(steps.at("korvex")), said), 0)
        << said;
    EXPECT_EQ(said, "korvex: bracket.RST, .DSP, .FRC, .RAC, .DSS written in " + dir + "\n");
    // Statics: the support takes the load back, Ry = 10, Rz = 5 kN, and its moment about the
    // base, - (4, 3, 0) x (0, -10, -5) = (15, -20, 40) kNm. The column shortens by
    // N L / (E A) = 10 * 3 / (2.05E+08 * .01) = 1.463E-05 m at node 2.
    const std::string listing = ReadWholeFile(dir + "/bracket.RST");
    EXPECT_NE(listing.find("        1     1             0.000         10.000          5.000"
                           "         15.000        -20.000         40.000"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("        2     0.00878049    -0.00001463"), std::string::npos)
        << listing;

    ASSERT_EQ(RunHeadless(dir, bin + "/plotter/kvxplot", Joined(steps.at("kvxplot")), said), 0)
        << said;
    EXPECT_TRUE(fs::exists(dir + "/COPY0001.prn"));
    EXPECT_TRUE(fs::exists(dir + "/COPY0001.png"));
}

} // namespace
} // namespace kvx::editor
