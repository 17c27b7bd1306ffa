// kvxinp in a real terminal (tmux): the drive form, the menu, the quit writing the model
// file; the command interpreter and the text editor run in the normal screen and the
// editor's screen comes back whole; a model file that does not read ends the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "common/tmux.h"
#include "editor/support/editor_run.h"
#include "model/model_file.h"
#include "model/text_file.h"

namespace kvx::editor {
namespace {

using kvx::test::ShellQuote;
using kvx::test::TmuxPane;
using test::Fixture;
using test::U8;
namespace fs = std::filesystem;

// The tests wait for this text as the sign that the menu takes keys, and for its absence as the
// sign that another program has the terminal.
const std::string kMenuTitle = U8(u8"入力 / 修正デ－タ");

// Waits until the pane no longer shows text (the outside program has the terminal).
bool WaitGone(TmuxPane& pane, const std::string& text) {
    // Looks every 50 ms, 200 times in all, so it gives up after about ten seconds plus the time
    // the screen reads take.
    for (int waited = 0; waited < 10000; waited += 50) {
        if (pane.Screen().find(text) == std::string::npos) return true;
        ::usleep(50000);
    }
    return false;
}

class KvxinpTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxPane::Available()) GTEST_SKIP() << "tmux not installed";
        data_ = dir_.File("models");
        fs::create_directory(data_);
    }
    // Starts kvxinp in the test's directory with extra environment settings.
    void Start(TmuxPane& pane, const std::string& env = "") {
        pane.Start("cd " + ShellQuote(dir_.path().string()) + " && " + env +
                   " KVX_FRONTEND=terminal " + std::string(KVX_BIN_DIR) +
                   "/editor/kvxinp; echo EXIT=$?; sleep 60");
    }
    // From the drive form (RETURN) to the menu, a file chosen first with file input.
    void ToMenu(TmuxPane& pane, const std::string& file = "") {
        ASSERT_TRUE(pane.WaitFor(U8(u8"ＦＩＬＥ入力 = 1"))) << pane.Screen();
        // The input device field: " 1" when DRIVE was read (file input), else " 0".
        const std::string device = file.empty() ? "  0\n" : "  1\n";
        EXPECT_TRUE(pane.WaitFor(U8(u8"入力装置を選択して下さい。       :") + device))
            << pane.Screen();
        pane.Keys("Enter");
        if (!file.empty()) {
            ASSERT_TRUE(pane.WaitFor(file)) << pane.Screen();
            pane.Keys("Enter");
        }
        ASSERT_TRUE(pane.WaitFor(kMenuTitle)) << pane.Screen();
    }
    // Quit with a new model file in the models directory; the run ends with status 0.
    void QuitAs(TmuxPane& pane, const std::string& name) {
        pane.Type("q");
        ASSERT_TRUE(pane.WaitFor("PATHNAME")) << pane.Screen();
        pane.Type(data_);
        pane.Keys("Enter");
        pane.Type(name);
        pane.Keys("Enter");
        ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
        EXPECT_NE(pane.Screen().find("EXIT=0"), std::string::npos) << pane.Screen();
    }
    // In the file read (loads.kmd), WP of member load row 1 of case n (reached from case 1
    // with keys down) becomes value, through the load-case selector and back to the menu.
    void EditMemberLoad(TmuxPane& pane, int n, const std::string& name, const std::string& value) {
        pane.Type("9");
        ASSERT_TRUE(pane.WaitFor("2 : WIND")) << pane.Screen();
        for (int i = 1; i < n; ++i)
            pane.Keys("Down");
        pane.Keys("Enter");
        const std::string header = U8(u8"荷重ケ－ス番号 = ") + std::to_string(n);
        ASSERT_TRUE(pane.WaitFor(header)) << pane.Screen();
        pane.Keys("Down Down Down Tab");
        ASSERT_TRUE(pane.WaitFor("Loading Case No. : " + std::to_string(n) + " / " + name))
            << pane.Screen();
        pane.Keys("Tab Tab Tab");
        pane.Type(value);
        pane.Keys("Escape");
        ASSERT_TRUE(WaitGone(pane, "Loading Case")) << pane.Screen();
        pane.Keys("Escape");
        ASSERT_TRUE(WaitGone(pane, header)) << pane.Screen();
        pane.Keys("Escape");
        ASSERT_TRUE(pane.WaitFor(kMenuTitle)) << pane.Screen();
    }
    // loads.kmd and a DRIVE naming the models directory.
    void PutLoads(mode_t mode = 0644) {
        const std::string path = data_ + "/loads.kmd";
        kvx::test::WriteBytes(path, Fixture("editor/fixtures/loads.kmd"));
        ::chmod(path.c_str(), mode);
        kvx::test::WriteBytes(dir_.File("DRIVE"), "\"" + data_ + "\",\"\"\r\n");
    }
    std::string Script(const std::string& name, const std::string& body) {
        const std::string path = dir_.File(name);
        kvx::test::WriteBytes(path, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    }
    kvx::test::TempDir dir_;
    std::string data_;
};

TEST_F(KvxinpTerminal, ATypedModelIsSavedUnderTheNameGiven) {
    TmuxPane pane("kvxinp_new");
    Start(pane);
    ToMenu(pane);
    QuitAs(pane, "Frame");
    EXPECT_TRUE(fs::exists(data_ + "/Frame.kmd"));
    // DRIVE takes the directory typed at quit, as the drive form was left empty.
    EXPECT_EQ(ReadWholeFile(dir_.File("DRIVE")), "\"" + data_ + "\",\"\"\r\n");
}

TEST_F(KvxinpTerminal, TheShellAndTheEditorRunInTheNormalScreen) {
    // The script prints its arguments and then waits for a line, so its output stays on the screen
    // until the test presses Enter.
    const std::string editor = Script("fake-editor", "echo EDITOR-RAN \"$@\"\nread line\n");
    TmuxPane pane("kvxinp_tools");
    // VISUAL holds a command with an argument. The quoting keeps both in one setting, and kvxinp
    // has to split them again for "--wait" to arrive as an argument.
    Start(pane, "SHELL=/bin/sh VISUAL=" + ShellQuote(editor + " --wait"));
    ToMenu(pane);

    pane.Type("m");
    ASSERT_TRUE(WaitGone(pane, kMenuTitle)) << pane.Screen();
    // The sum is worked out by the shell, so HELLO-42 can only be its output and not the echo of
    // the typed line.
    pane.Type("echo HELLO-$((40+2))");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("HELLO-42")) << pane.Screen();
    EXPECT_EQ(pane.Screen().find(kMenuTitle), std::string::npos) << pane.Screen();
    pane.Type("exit");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor(kMenuTitle)) << pane.Screen();
    // The whole screen is back: the title window beneath the menu too.
    EXPECT_TRUE(pane.WaitFor("Draw Skeleton")) << pane.Screen();
    EXPECT_NE(pane.Screen().find(U8(u8"ＦＩＬＥ入力 = 1")), std::string::npos) << pane.Screen();
    // The shell's output belongs to the normal screen and must not show through the editor's.
    EXPECT_EQ(pane.Screen().find("HELLO-42"), std::string::npos) << pane.Screen();

    pane.Type("e");
    ASSERT_TRUE(pane.WaitFor("EDITOR-RAN --wait")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor(kMenuTitle)) << pane.Screen();
    EXPECT_EQ(pane.Screen().find("EDITOR-RAN"), std::string::npos) << pane.Screen();
    QuitAs(pane, "x");
}

// A program that cannot be started must not end the run: its name is shown, a key closes the
// message, and the model can still be saved.
TEST_F(KvxinpTerminal, AnEditorThatCannotStartIsToldAndTheMenuComesBack) {
    TmuxPane pane("kvxinp_noeditor");
    Start(pane, "VISUAL=/nonexistent/editor");
    ToMenu(pane);
    pane.Type("e");
    ASSERT_TRUE(pane.WaitFor("/nonexistent/editor")) << pane.Screen();
    pane.Keys("Space");
    ASSERT_TRUE(pane.WaitFor(kMenuTitle)) << pane.Screen();
    EXPECT_EQ(pane.Screen().find("/nonexistent/editor"), std::string::npos) << pane.Screen();
    QuitAs(pane, "x");
}

TEST_F(KvxinpTerminal, AModelFileReadAndRewrittenAfterNo) {
    kvx::test::WriteBytes(data_ + "/loads.kmd", Fixture("editor/fixtures/loads.kmd"));
    kvx::test::WriteBytes(dir_.File("DRIVE"), "\"" + data_ + "\",\"R\"\r\n");
    TmuxPane pane("kvxinp_read");
    Start(pane);
    ToMenu(pane, "loads");
    // The work files must be there while the menu stands; the listing at the end shows them gone.
    EXPECT_TRUE(fs::exists(data_ + "/Load3.tmp"));
    pane.Type("q");
    ASSERT_TRUE(pane.WaitFor(U8(u8"元のデ－タＦＩＬＥを保存しますか"))) << pane.Screen();
    pane.Keys("Right");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("EXIT=0"), std::string::npos) << pane.Screen();
    // The file comes back byte for byte, so the fixture has to be kept in the form a save writes.
    EXPECT_EQ(ReadWholeFile(data_ + "/loads.kmd"), Fixture("editor/fixtures/loads.kmd"));
    EXPECT_EQ(test::Names(data_), "loads.kmd ");
}

TEST_F(KvxinpTerminal, AMemberLoadOfCase2ChangedIsTheOnlyChangeOfTheFileWritten) {
    const std::string original = Fixture("editor/fixtures/loads.kmd");
    std::string changed = original;
    const std::size_t at = changed.find("1,4,8,-2.5,0");
    ASSERT_NE(at, std::string::npos);
    // 12 is the length of the record searched for, and the new one is as long, so only the value
    // differs and the rest of the file stays as it was.
    changed.replace(at, 12, "1,4,8,-7.5,0");
    // "No" rewrites the file read; "yes" leaves it and writes the new name.
    for (const bool keep : {false, true}) {
        // The first pass rewrites loads.kmd, so the second needs the original put back.
        kvx::test::WriteBytes(data_ + "/loads.kmd", original);
        kvx::test::WriteBytes(dir_.File("DRIVE"), "\"" + data_ + "\",\"\"\r\n");
        TmuxPane pane(keep ? "kvxinp_load_keep" : "kvxinp_load");
        Start(pane);
        ToMenu(pane, "loads");
        pane.Type("9");
        ASSERT_TRUE(pane.WaitFor("2 : WIND")) << pane.Screen();
        pane.Keys("Down Enter");
        ASSERT_TRUE(pane.WaitFor(U8(u8"荷重ケ－ス番号 = 2"))) << pane.Screen();
        // Three Downs reach the member load row of the case form and Tab opens its table. There,
        // three more Tabs reach the fourth value, the -2.5.
        pane.Keys("Down Down Down Tab");
        ASSERT_TRUE(pane.WaitFor("Loading Case No. : 2 / WIND")) << pane.Screen();
        pane.Keys("Tab Tab Tab");
        pane.Type("-7.5");
        pane.Keys("Escape");
        // Three windows lie over the menu: the table, the case form and the case list. Each Escape
        // waits until its window has gone, so that no key reaches the wrong one.
        ASSERT_TRUE(WaitGone(pane, "Loading Case")) << pane.Screen();
        pane.Keys("Escape");
        ASSERT_TRUE(WaitGone(pane, U8(u8"荷重ケ－ス番号 = 2"))) << pane.Screen();
        pane.Keys("Escape");
        ASSERT_TRUE(pane.WaitFor(kMenuTitle)) << pane.Screen();
        pane.Type("q");
        ASSERT_TRUE(pane.WaitFor(U8(u8"元のデ－タＦＩＬＥを保存しますか"))) << pane.Screen();
        if (keep) {
            pane.Keys("Enter");
            ASSERT_TRUE(pane.WaitFor("PATHNAME")) << pane.Screen();
            pane.Type(data_);
            pane.Keys("Enter");
            pane.Type("Wind2");
            pane.Keys("Enter");
        } else {
            pane.Keys("Right Enter");
        }
        ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
        EXPECT_NE(pane.Screen().find("EXIT=0"), std::string::npos) << pane.Screen();
        if (keep) {
            EXPECT_EQ(ReadWholeFile(data_ + "/loads.kmd"), original);
            EXPECT_EQ(ReadWholeFile(data_ + "/Wind2.kmd"), changed);
            EXPECT_EQ(test::Names(data_), "Wind2.kmd loads.kmd ");
            fs::remove(data_ + "/Wind2.kmd");
        } else {
            EXPECT_EQ(ReadWholeFile(data_ + "/loads.kmd"), changed);
            EXPECT_EQ(test::Names(data_), "loads.kmd ");
        }
    }
}

TEST_F(KvxinpTerminal, AModelFileThatDoesNotReadEndsTheRunNamingIt) {
    // The counts announce two nodes, but the file ends after three values of the first, which
    // gives error 62.
    kvx::test::WriteBytes(data_ + "/cut.kmd", "CUT\r\n2,1,1,1,0,0\r\n1,0,0\r\n");
    kvx::test::WriteBytes(dir_.File("DRIVE"), "\"" + data_ + "\",\"\"\r\n");
    TmuxPane pane("kvxinp_bad");
    Start(pane);
    ASSERT_TRUE(pane.WaitFor(U8(u8"ＦＩＬＥ入力 = 1"))) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("cut")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("(ERR=62)")) << pane.Screen();
    EXPECT_NE(pane.Screen().find(data_ + "/cut.kmd"), std::string::npos) << pane.Screen();
    pane.Keys("Space");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    const std::string screen = pane.Screen();
    EXPECT_NE(screen.find("EXIT=1"), std::string::npos) << screen;
    // Said on the normal screen after the run.
    EXPECT_NE(screen.find("kvxinp: " + data_ + "/cut.kmd"), std::string::npos) << screen;
    // The failed run leaves the bad file alone and no work files beside it.
    EXPECT_EQ(test::Names(data_), "cut.kmd ");
}

// The shell started from the menu dies with its own process group in the terminal's
// foreground and the terminal in its mode: the editor takes both back, and an edit made
// before and one made after reach the file written at quit.
TEST_F(KvxinpTerminal, AShellThatDiesGivesTheTerminalBackAndEveryEditIsWritten) {
    std::string changed = Fixture("editor/fixtures/loads.kmd");
    for (const auto& [from, to] :
         {std::pair{"1,2,9,-3.5,0", "1,2,9,-4.5,0"}, std::pair{"1,4,8,-2.5,0", "1,4,8,-7.5,0"}}) {
        const std::size_t at = changed.find(from);
        ASSERT_NE(at, std::string::npos);
        changed.replace(at, 12, to);
    }
    const struct {
        const char* shell;
        const char* signal;
    } kCases[] = {
        {"/bin/bash", "KILL"},
        {"/bin/sh", "SEGV"},
        {"/bin/sh", "KILL"},
        {"/bin/bash", "SEGV"},
    };
    // One case: its failed assertion ends only that case.
    auto run = [&](const char* shell, const char* signal) {
        PutLoads();
        TmuxPane pane(std::string("kvxinp_shell_") + signal + (shell[5] == 'b' ? "b" : "s"));
        Start(pane, std::string("SHELL=") + shell);
        ToMenu(pane, "loads");
        EditMemberLoad(pane, 1, "DEAD", "-4.5");
        pane.Type("m");
        ASSERT_TRUE(WaitGone(pane, kMenuTitle)) << pane.Screen();
        pane.Type(std::string("kill -") + signal + " $$");
        pane.Keys("Enter");
        ASSERT_TRUE(pane.WaitFor(kMenuTitle)) << pane.Screen();
        EditMemberLoad(pane, 2, "WIND", "-7.5");
        pane.Type("q");
        ASSERT_TRUE(pane.WaitFor(U8(u8"元のデ－タＦＩＬＥを保存しますか"))) << pane.Screen();
        pane.Keys("Right Enter");
        ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
        EXPECT_NE(pane.Screen().find("EXIT=0"), std::string::npos) << pane.Screen();
        EXPECT_EQ(ReadWholeFile(data_ + "/loads.kmd"), changed);
        EXPECT_EQ(test::Names(data_), "loads.kmd ");
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.shell) + " " + c.signal);
        if (fs::exists(c.shell)) run(c.shell, c.signal);
    }
}

// A work file the run wrote, deleted behind its back: named at quit, the model file left
// as it was and the menu back; the case opened again (empty) and the quit then writes.
TEST_F(KvxinpTerminal, ADeletedWorkFileIsNamedAtQuitAndTheModelFileIsNotWrittenFromIt) {
    PutLoads();
    TmuxPane pane("kvxinp_lost");
    Start(pane);
    ToMenu(pane, "loads");
    ASSERT_TRUE(fs::remove(data_ + "/Load2.tmp"));
    pane.Type("q");
    ASSERT_TRUE(pane.WaitFor(data_ + "/Load2.tmp")) << pane.Screen();
    EXPECT_TRUE(pane.WaitFor(U8(u8"荷重ケ－ス 2 の作業ＦＩＬＥが読めないため保存しません")))
        << pane.Screen();
    EXPECT_EQ(ReadWholeFile(data_ + "/loads.kmd"), Fixture("editor/fixtures/loads.kmd"));
    pane.Keys("Space");
    ASSERT_TRUE(WaitGone(pane, "Load2.tmp")) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor(kMenuTitle)) << pane.Screen();
    pane.Type("9");
    ASSERT_TRUE(pane.WaitFor("2 : WIND")) << pane.Screen();
    pane.Keys("Down Enter");
    ASSERT_TRUE(pane.WaitFor(U8(u8"荷重ケ－ス番号 = 2"))) << pane.Screen();
    pane.Keys("Escape");
    ASSERT_TRUE(WaitGone(pane, U8(u8"荷重ケ－ス番号 = 2"))) << pane.Screen();
    pane.Keys("Escape");
    ASSERT_TRUE(pane.WaitFor(kMenuTitle)) << pane.Screen();
    pane.Type("q");
    ASSERT_TRUE(pane.WaitFor(U8(u8"元のデ－タＦＩＬＥを保存しますか"))) << pane.Screen();
    pane.Keys("Right Enter");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("EXIT=0"), std::string::npos) << pane.Screen();
    // Case 2 as opened again: empty; the other cases as read.
    const std::string written = ReadWholeFile(data_ + "/loads.kmd");
    const std::string original = Fixture("editor/fixtures/loads.kmd");
    const std::size_t wind = original.find("WIND"), empty = original.find("EMPTY");
    ASSERT_NE(wind, std::string::npos);
    EXPECT_EQ(written.substr(0, wind), original.substr(0, wind));
    EXPECT_EQ(written.substr(wind),
              std::string(25, ' ') + "\r\n0,0,0,0,0\r\n" + original.substr(empty));
    EXPECT_EQ(test::Names(data_), "loads.kmd ");
}

// A model file of mode 0444 is not replaced at quit "no" (the run is an ordinary user's:
// root may write any file): the editor says why and asks for another place.
TEST_F(KvxinpTerminal, AReadOnlyModelFileIsNotReplaced) {
    std::string as_user;
    if (::geteuid() == 0) {
        if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "root without setpriv";
        as_user = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups env";
    }
    PutLoads(0444);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir_.str().c_str(), 65534, 65534), 0);
        for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
            ASSERT_EQ(::lchown(e.path().c_str(), 65534, 65534), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat((data_ + "/loads.kmd").c_str(), &before), 0);
    TmuxPane pane("kvxinp_readonly");
    Start(pane, as_user);
    ToMenu(pane, "loads");
    pane.Type("q");
    ASSERT_TRUE(pane.WaitFor(U8(u8"元のデ－タＦＩＬＥを保存しますか"))) << pane.Screen();
    pane.Keys("Right Enter");
    ASSERT_TRUE(pane.WaitFor("(ERR=70)")) << pane.Screen();
    EXPECT_NE(pane.Screen().find(data_ + "/loads.kmd"), std::string::npos) << pane.Screen();
    pane.Keys("Space");
    ASSERT_TRUE(pane.WaitFor("PATHNAME")) << pane.Screen();
    pane.Type(data_);
    pane.Keys("Enter");
    pane.Type("Copy");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("EXIT=0"), std::string::npos) << pane.Screen();
    struct stat after {};
    ASSERT_EQ(::stat((data_ + "/loads.kmd").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(ReadWholeFile(data_ + "/loads.kmd"), Fixture("editor/fixtures/loads.kmd"));
    EXPECT_EQ(ReadWholeFile(data_ + "/Copy.kmd"), Fixture("editor/fixtures/loads.kmd"));
    EXPECT_EQ(test::Names(data_), "Copy.kmd loads.kmd ");
}

// A new name that holds another model: asked first; "no" gives the name window again.
TEST_F(KvxinpTerminal, ANewNameOverAnotherModelIsAskedFirst) {
    const std::string other = "OTHER MODEL\r\n";
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "yes" : "no");
        kvx::test::WriteBytes(data_ + "/Frame.kmd", other);
        fs::remove(dir_.File("DRIVE")); // a typed model: the first run's DRIVE would read
        TmuxPane pane(replace ? "kvxinp_replace_yes" : "kvxinp_replace_no");
        Start(pane);
        ToMenu(pane);
        pane.Type("q");
        ASSERT_TRUE(pane.WaitFor("PATHNAME")) << pane.Screen();
        pane.Type(data_);
        pane.Keys("Enter");
        pane.Type("Frame");
        pane.Keys("Enter");
        const std::string question = U8(u8"既にあるＦＩＬＥを置き換えますか");
        ASSERT_TRUE(pane.WaitFor(question)) << pane.Screen();
        EXPECT_EQ(ReadWholeFile(data_ + "/Frame.kmd"), other);
        if (replace) {
            pane.Keys("Enter");
        } else {
            pane.Keys("Right Enter");
            ASSERT_TRUE(WaitGone(pane, question)) << pane.Screen();
            ASSERT_TRUE(pane.WaitFor("PATHNAME")) << pane.Screen();
            pane.Type(data_);
            pane.Keys("Enter");
            pane.Type("Other");
            pane.Keys("Enter");
        }
        ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
        EXPECT_NE(pane.Screen().find("EXIT=0"), std::string::npos) << pane.Screen();
        const std::string typed = ReadWholeFile(data_ + (replace ? "/Frame.kmd" : "/Other.kmd"));
        EXPECT_EQ(typed.substr(0, 2), "\r\n"); // the empty model typed
        EXPECT_EQ(ReadWholeFile(data_ + "/Frame.kmd") == other, !replace);
        EXPECT_EQ(test::Names(data_), replace ? "Frame.kmd " : "Frame.kmd Other.kmd ");
        fs::remove(data_ + "/Other.kmd");
    }
}

} // namespace
} // namespace kvx::editor
