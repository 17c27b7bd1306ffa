// The graphic page in the terminal: a terminal that answers that it draws sixel images gets
// every new picture as an image with the text drawn over it; one that does not, or does not
// answer at all, gets one notice and the program goes on.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "common/tmux.h"
#include "platform/machine.h"
#include "platform/support/sixel_decoder.h"
#include "platform/terminal_front_end.h"

namespace kvx {
namespace {

// A terminal played by two pipes large enough to hold the whole output of a step.
class PipeTerminal {
  public:
    PipeTerminal() {
        EXPECT_EQ(pipe(in_), 0);
        EXPECT_EQ(pipe(out_), 0);
        fcntl(out_[0], F_SETFL, O_NONBLOCK);
        fcntl(out_[1], F_SETPIPE_SZ, 1 << 20);
        machine = std::make_unique<Machine>(std::make_unique<TerminalFrontEnd>(in_[0], out_[1]));
        Output();
    }
    ~PipeTerminal() {
        machine.reset();
        for (int fd : {in_[0], in_[1], out_[0], out_[1]})
            close(fd);
    }
    // What the terminal answers, or what the user types.
    void Type(const std::string& bytes) {
        EXPECT_EQ(write(in_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // What the program wrote since the last call.
    std::string Output() {
        std::string s;
        char buf[65536];
        for (ssize_t n; (n = read(out_[0], buf, sizeof buf)) > 0;)
            s.append(buf, static_cast<std::size_t>(n));
        return s;
    }
    std::unique_ptr<Machine> machine;

  private:
    int in_[2], out_[2];
};

void DrawPicture(GraphicScreen& g, int colour) {
    g.SelectMode();
    g.SetDrawPage(1);
    g.ClearPage();
    g.Line(0, 0, 639, 399, colour);
    g.Box(100, 100, 300, 200, 7);
    g.SetShownPage(1);
}

int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

TEST(TerminalPicture, SixelTerminalGetsEachNewPictureWithTheTextOverIt) {
    PipeTerminal term;
    Machine& m = *term.machine;
    term.Type("x\x1b[?62;4;22c"); // a key typed before the answer
    m.ConsoleLocate(0, 0);
    m.ConsoleWrite("HIT KEY TO MENU"); // refreshes: no picture yet, nothing asked
    EXPECT_EQ(Count(term.Output(), "\x1b[c"), 0);

    DrawPicture(m.graphics(), 2);
    m.Refresh();
    const std::string out = term.Output();
    EXPECT_EQ(Count(out, "\x1b[c"), 1);
    ASSERT_EQ(test::CountSixelImages(out), 1);
    test::SixelPicture pic;
    std::string error;
    ASSERT_TRUE(test::DecodeSixel(out, pic, &error)) << error;
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(pic.At(x, y), m.graphics().Pixel(1, x, y)) << x << "," << y;
    // The text is drawn over the image, word by word: the blank cells are not.
    const std::string after = out.substr(out.find("\x1b\\"));
    EXPECT_NE(after.find("\x1b[1;1H\x1b[0;37;40mHIT\x1b[1;5HKEY\x1b[1;9HTO\x1b[1;12HMENU"),
              std::string::npos)
        << testing::PrintToString(after);
    EXPECT_EQ(after.find(' '), std::string::npos);
    EXPECT_EQ(out.find(TerminalFrontEnd::kNoPictureNotice), std::string::npos);

    // The key typed before the answer still arrives.
    m.WaitForKey();
    EXPECT_EQ(m.Inkey(), "x");

    m.Refresh(); // nothing new
    EXPECT_EQ(test::CountSixelImages(term.Output()), 0);
    m.ConsoleLocate(0, 5);
    m.ConsoleWrite("A"); // text alone: the cell, no image
    EXPECT_EQ(test::CountSixelImages(term.Output()), 0);
    DrawPicture(m.graphics(), 4); // a new page
    m.Refresh();
    EXPECT_EQ(test::CountSixelImages(term.Output()), 1);
    m.ConsoleLocate(0, 5);
    m.ConsoleWrite(" "); // text over the picture gives way: the picture is shown there again
    const std::string again = term.Output();
    EXPECT_EQ(test::CountSixelImages(again), 1);
    EXPECT_EQ(Count(again, "\x1b[c"), 0); // asked once
}

TEST(TerminalPicture, TerminalThatDoesNotAnswerGetsOneNoticeAndTheProgramGoesOn) {
    PipeTerminal term;
    Machine& m = *term.machine;
    DrawPicture(m.graphics(), 2);
    m.Refresh(); // returns after the time-out
    std::string out = term.Output();
    EXPECT_EQ(Count(out, "\x1b[c"), 1);
    EXPECT_EQ(test::CountSixelImages(out), 0);
    EXPECT_EQ(Count(out, TerminalFrontEnd::kNoPictureNotice), 1);
    // Not a terminal of 26 rows: the notice stands on row 25 until the next key.
    EXPECT_NE(out.find("\x1b[25;1H\x1b[0;33;40m"), std::string::npos);

    DrawPicture(m.graphics(), 4);
    m.ConsoleLocate(0, 24);
    m.ConsoleWrite("LAST ROW");
    out = term.Output();
    EXPECT_EQ(Count(out, TerminalFrontEnd::kNoPictureNotice), 0); // said once
    EXPECT_EQ(Count(out, "\x1b[c"), 0);

    // A key (the answer never came; a late one is no key) gives row 25 back to the program.
    term.Type("\x1b[?62;4cq");
    m.WaitForKey();
    EXPECT_EQ(m.Inkey(), "q");
    m.Refresh();
    EXPECT_NE(term.Output().find("LAST ROW"), std::string::npos);
}

TEST(TerminalPicture, AskedAndAnsweredWithoutSixelTheTerminalGetsTheNotice) {
    PipeTerminal term;
    Machine& m = *term.machine;
    term.Type("\x1b[?1;2c");
    DrawPicture(m.graphics(), 1);
    m.Refresh();
    const std::string out = term.Output();
    EXPECT_EQ(test::CountSixelImages(out), 0);
    EXPECT_EQ(Count(out, TerminalFrontEnd::kNoPictureNotice), 1);
    EXPECT_FALSE(m.BiosKeySense()); // the answer is no key
}

// The real program in a real terminal: tmux (3.3) answers the query without sixel graphics.
TEST(TerminalPicture, GraphicProgramInTmuxSaysOnceThatPicturesNeedSixelAndGoesOn) {
    if (!test::TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    test::TmuxPane pane("picture");
    const std::string demo = std::string(KVX_BIN_DIR) + "/bench/graphic_demo";
    pane.Start("KVX_FRONTEND=terminal " + test::ShellQuote(demo) + "; echo EXIT=$?; sleep 30");
    ASSERT_TRUE(pane.WaitFor(TerminalFrontEnd::kNoPictureNotice)) << pane.Screen();
    const std::string screen = pane.Screen();
    EXPECT_NE(screen.find("NODE 6  MEMBER 5"), std::string::npos) << screen; // the text is there
    pane.Keys("x");
    EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

} // namespace
} // namespace kvx
