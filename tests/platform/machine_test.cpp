// The emulated machine: screen text, key scripts, terminal key decoding and output, the
// console, the exit list and the program frame.
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/cp932.h"
#include "platform/error_stop.h"
#include "platform/headless_front_end.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/terminal_front_end.h"

namespace kvx {
namespace {

// A u8 literal is made of char8_t, which does not convert to std::string, so its bytes are copied
// one by one.
std::string U8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

// Puts whole, halved, hidden and cut characters into cells and checks that each row still fills
// its 80 columns. A half without its partner turns into one blank, which keeps the cells after it
// in place.
TEST(ScreenTextTest, CellsShowAsUtf8) {
    Machine m;
    TextScreen& t = m.text();
    t.SetCell(TextScreen::Offset(0, 0), 'A', 0xE1);
    t.SetCell(TextScreen::Offset(1, 0), 0x2204, 0xE1);  // あ, left half
    t.SetCell(TextScreen::Offset(2, 0), 0x2284, 0xE1);  // right half
    t.SetCell(TextScreen::Offset(3, 0), 0x250B, 0xE1);  // ruled line JIS 2B25h: U+2501
    t.SetCell(TextScreen::Offset(4, 0), 0x2204, 0xE1);  // a left half without its right half
    t.SetCell(TextScreen::Offset(6, 0), 0x2284, 0xE1);  // a right half without its left half
    t.SetCell(TextScreen::Offset(7, 0), 'h', 0xE0);     // hidden (bit 0 clear)
    t.SetCell(TextScreen::Offset(8, 0), 0xB1, 0xE1);    // half-width katakana
    t.SetCell(TextScreen::Offset(79, 1), 0x3021, 0xE1); // 亜 cut at the row end
    const std::string row = ScreenRowText(t, 0);
    // The count is in bytes, not cells: A is 1, あ and ━ are 3 each, cells 4 to 7 give 4 spaces, ｱ
    // is 3 and two more blanks follow, 16 in all.
    EXPECT_EQ(row.substr(0, 16), U8(u8"Aあ━    ｱ  "));
    // The left half in column 79 has no cell for its right half, so the row is blank and still 80
    // wide.
    EXPECT_EQ(ScreenRowText(t, 1), std::string(80, ' '));
    EXPECT_EQ(ScreenText(t).size(), 25u);
    EXPECT_EQ(ScreenDump(t).substr(0, 4), "A" + U8(u8"あ").substr(0, 3));
}

// Plain characters, names in braces and the S- and C- prefixes each become one key event. A
// capital letter brings the shift bit with it, and a newline counts as the Return key.
TEST(KeyScriptTest, NamesPrefixesAndCharacters) {
    const auto keys = ParseKeyScript("aZ{RET}{S-TAB}{C-C}{PGDN}{ROLLDOWN}{F7}{LBRACE}\n");
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys[0].scan, 0x1D);
    EXPECT_EQ(keys[1].scan, 0x29);
    EXPECT_EQ(keys[1].shift, kShiftBit);
    EXPECT_EQ(keys[2].bytes[0], 0x0D);
    EXPECT_EQ(keys[3].scan, 0x0F);
    EXPECT_EQ(keys[3].shift, kShiftBit);
    // Ctrl with a letter keeps the low five bits of its code: C is 0x43, so the byte is 0x03.
    EXPECT_EQ(keys[4].bytes[0], 0x03);
    EXPECT_EQ(keys[4].scan, 0x2B);
    EXPECT_EQ(keys[4].shift, kCtrlBit);
    EXPECT_EQ(keys[5].scan, 0x36);
    EXPECT_EQ(keys[6].scan, 0x37);
    EXPECT_EQ(keys[7].scan, 0x68);
    EXPECT_EQ(keys[8].bytes[0], '{');
    EXPECT_EQ(keys[9].scan, 0x1C);
    const auto jp = ParseKeyScript(U8(u8"日ｱ"));
    ASSERT_EQ(jp.size(), 2u);
    // A double-byte character is a single event holding its Shift-JIS lead and trail bytes, while
    // half-width katakana needs one byte.
    EXPECT_EQ(jp[0].count, 2);
    EXPECT_EQ(jp[0].bytes[0], 0x93);
    EXPECT_EQ(jp[0].bytes[1], 0xFA);
    EXPECT_EQ(jp[1].count, 1);
    EXPECT_EQ(jp[1].bytes[0], 0xB1);
    EXPECT_THROW(ParseKeyScript("{NOSUCH}"), std::invalid_argument);
    EXPECT_THROW(ParseKeyScript("{RET"), std::invalid_argument);
}

// Decodes terminal input bytes into the keys they stand for.
std::vector<KeyEvent> Decode(const std::string& bytes, bool flush = true) {
    // No descriptors are attached: AddInput supplies the bytes, so only the decoder is at work
    // here.
    TerminalFrontEnd fe(-1, -1);
    Machine m;
    fe.AddInput(bytes);
    fe.Decode(m, flush);
    std::vector<KeyEvent> out;
    for (;;) {
        const uint8_t b = m.DosDirectConsoleInput();
        // Zero means that no key is waiting. A key with a zero first byte would end the loop
        // early, which is why the key table also checks that the byte is not zero.
        if (b == 0) break;
        KeyEvent k;
        k.bytes[0] = b;
        // The console call returns only the character, so the scan code is taken from the keyboard
        // ring in low memory. The word at 0x524 points to the next entry, and the one just read
        // lies 2 bytes before it: 0x506 leads to 0x504. At 0x502 the ring has wrapped, and the
        // entry is the last one, at 0x520. This must be done before another byte is read.
        k.scan =
            static_cast<uint8_t>(m.PeekWord(static_cast<uint16_t>(
                                     m.PeekWord(0x524) == 0x502 ? 0x520 : m.PeekWord(0x524) - 2)) >>
                                 8);
        k.shift = m.PeekByte(0x53A);
        // These values are Shift-JIS lead bytes, so the next byte belongs to the same key: 0x82 is
        // followed by 0xA0 for あ.
        if (b >= 0x81 && b <= 0x9F) {
            k.bytes[1] = m.DosDirectConsoleInput();
            k.count = 2;
        }
        out.push_back(k);
    }
    return out;
}

TEST(TerminalInputTest, SequencesBecomePc98Keys) {
    struct Case {
        std::string bytes;
        uint8_t scan;
        uint8_t shift;
    };
    // Terminals disagree on sequences, so one key appears in several forms: F1 comes as ESC O P,
    // ESC [ 11 ~ or ESC [ [ A. A second parameter holds the modifiers plus one: 2 is Shift, 5 is
    // Ctrl.
    const Case cases[] = {
        {"\x1b[A", 0x3A, 0},
        {"\x1b[B", 0x3D, 0},
        {"\x1b[C", 0x3C, 0},
        {"\x1b[D", 0x3B, 0},
        {"\x1bOA", 0x3A, 0},
        {"\x1b[2~", 0x38, 0},
        {"\x1b[3~", 0x39, 0},
        {"\x1b[5~", 0x37, 0},
        {"\x1b[6~", 0x36, 0},
        {"\x1bOP", 0x62, 0},
        {"\x1bOS", 0x65, 0},
        {"\x1b[15~", 0x66, 0},
        {"\x1b[17~", 0x67, 0},
        {"\x1b[21~", 0x6B, 0},
        {"\x1b[11~", 0x62, 0},
        {"\x1b[[A", 0x62, 0},
        {"\x1b[1;2A", 0x3A, kShiftBit},
        {"\x1b[Z", 0x0F, kShiftBit},
        {"\x1b[H", 0x3E, 0},
        {"\x1b[1~", 0x3E, 0},
        {"\x1b[1;5D", 0x3B, kCtrlBit},
        {"\x1b[3;2~", 0x39, kShiftBit},
        {"\x1bOM", 0x1C, 0},
        {"\x1b[[E", 0x66, 0},
        {"\x1b[20~", 0x6A, 0},
        {"\x7f", 0x0E, 0},
        {"\x08", 0x0E, 0},
        {"\t", 0x0F, 0},
        {"\r", 0x1C, 0},
        {"\x1b", 0x00, 0},
        {"p", 0x19, 0},
        {"W", 0x11, kShiftBit},
        {"\x01", 0x1D, kCtrlBit},
    };
    for (const auto& c : cases) {
        // Drops the first byte, mostly ESC, which would garble the trace; a one-byte case leaves
        // an empty text.
        SCOPED_TRACE(c.bytes.substr(1));
        const auto keys = Decode(c.bytes);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].scan, c.scan);
        EXPECT_EQ(keys[0].shift, c.shift);
        EXPECT_NE(keys[0].bytes[0], 0);
    }
    // A Japanese character typed in UTF-8 arrives as lead and trail byte.
    const auto jp = Decode(U8(u8"あ"));
    ASSERT_EQ(jp.size(), 1u);
    EXPECT_EQ(jp[0].count, 2);
    EXPECT_EQ(jp[0].bytes[0], 0x82);
    EXPECT_EQ(jp[0].bytes[1], 0xA0);
    EXPECT_EQ(jp[0].scan, 0xFF);
    // Unknown sequences give no key; several keys in one read all arrive.
    EXPECT_TRUE(Decode("\x1b[99x").empty());
    EXPECT_TRUE(Decode("\x1b[").empty()); // cut short: no key, not ESC
    EXPECT_TRUE(Decode("\x1bOx").empty());
    // The sequence ends at its letter A, so the keys are a, b, Up and c.
    EXPECT_EQ(Decode("ab\x1b[Ac").size(), 4u);
}

// Without the flush, Decode keeps an incomplete tail for the next call and returns the number of
// keys it delivered. A read may split a sequence at any byte, so nothing may be dropped or taken
// for ESC too early.
TEST(TerminalInputTest, UnfinishedSequenceWaitsForItsRest) {
    TerminalFrontEnd fe(-1, -1);
    Machine m;
    fe.AddInput("\x1b[");
    EXPECT_EQ(fe.Decode(m, false), 0);
    fe.AddInput("6~");
    EXPECT_EQ(fe.Decode(m, false), 1);
    const std::string a = U8(u8"あ");
    // あ is three bytes in UTF-8; two of them are not yet a character.
    fe.AddInput(a.substr(0, 2));
    EXPECT_EQ(fe.Decode(m, false), 0);
    fe.AddInput(a.substr(2));
    EXPECT_EQ(fe.Decode(m, false), 1);
    fe.AddInput("\x1b");
    EXPECT_EQ(fe.Decode(m, false), 0);
    EXPECT_EQ(fe.Decode(m, true), 1); // nothing followed: the ESC key
}

// Reads until the pipe is empty. It relies on a non-blocking descriptor, where read then returns
// -1; on a blocking one with its writer still open it would hang.
std::string Drain(int fd) {
    std::string s;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
}

// A terminal played by two pipes: what is typed goes into in[1], what the program writes
// comes out of out[0] (neither side blocks on output).
struct PipeTerminal {
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    // The output pipe is non-blocking at both ends, so a full pipe cannot stall the single thread
    // that both writes and reads it.
    PipeTerminal() {
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        fcntl(out[0], F_SETFL, O_NONBLOCK);
        fcntl(out[1], F_SETFL, O_NONBLOCK);
    }
    // Closes all four ends. The tests keep their Machine in an inner block so that it is gone
    // before this runs.
    ~PipeTerminal() {
        for (int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
    }
    std::unique_ptr<FrontEnd> Open() { return std::make_unique<TerminalFrontEnd>(in[0], out[1]); }
    int in[2], out[2];
};

TEST(TerminalOutputTest, OnlyChangedCellsAreRedrawn) {
    PipeTerminal t;
    const int* out = t.out;
    {
        Machine m(t.Open());
        m.Refresh();
        const std::string first = Drain(out[0]);
        EXPECT_NE(first.find("\x1b[?1049h"), std::string::npos); // alternate screen
        m.Refresh();
        EXPECT_EQ(Drain(out[0]), "");                           // nothing changed
        m.text().SetCell(TextScreen::Offset(10, 5), 'Q', 0x45); // red reverse
        m.text().SetCell(TextScreen::Offset(20, 6), 0x2204, 0xE1);
        m.text().SetCell(TextScreen::Offset(21, 6), 0x2284, 0xE1);
        m.Refresh();
        const std::string upd = Drain(out[0]);
        EXPECT_NE(upd.find("\x1b[0;31;40;7mQ"), std::string::npos);
        EXPECT_NE(upd.find(U8(u8"あ")), std::string::npos);
        EXPECT_LT(upd.size(), 120u); // a few cells, not the screen
        // Underline and blink with the colour bits: 5 blue, 6 red, 7 green.
        const struct {
            int col;
            char ch;
            uint8_t attr;
            const char* sgr;
        } looks[] = {{30, 'U', 0xE9, "\x1b[0;37;40;4mU"},
                     {40, 'B', 0x23, "\x1b[0;34;40;5mB"},
                     {50, 'G', 0x89, "\x1b[0;32;40;4mG"}};
        for (const auto& l : looks)
            m.text().SetCell(TextScreen::Offset(l.col, 7), static_cast<uint8_t>(l.ch), l.attr);
        m.Refresh();
        const std::string looked = Drain(out[0]);
        for (const auto& l : looks)
            EXPECT_NE(looked.find(l.sgr), std::string::npos) << l.ch << " in " << looked;
        m.Csrw(80 * 3 + 4);
        m.CsrForm(0x8F, 0, 0x7A);
        EXPECT_NE(Drain(out[0]).find("\x1b[4;5H\x1b[?25h"), std::string::npos);
        m.front_end().Stop();
        EXPECT_NE(Drain(out[0]).find("\x1b[?1049l"), std::string::npos);
    }
}

// A computation that polls for keys in a tight loop (the solver once an equation) asks the
// terminal only now and then, but a key typed meanwhile still reaches it, and so does the
// one after it.
TEST(TerminalInputTest, KeysTypedWhileAComputationPollsArrive) {
    PipeTerminal t;
    {
        Machine m(t.Open());
        m.Refresh();
        // Polls until a key is waiting, for 5 s at most.
        auto key_seen = [&m] {
            // The monotonic clock is immune to changes of the system time. Only whole seconds are
            // compared, so a start at 10.9 gives up at 15.0, after 4.1 s. The do loop polls at
            // least once.
            timespec t0{}, now{};
            clock_gettime(CLOCK_MONOTONIC, &t0);
            do {
                if (m.BiosKeySense()) return true;
                clock_gettime(CLOCK_MONOTONIC, &now);
            } while (now.tv_sec - t0.tv_sec < 5);
            return false;
        };
        // Many polls with nothing typed put the machine into the state of a long computation
        // before the first key arrives.
        for (int i = 0; i < 100000; ++i)
            ASSERT_FALSE(m.BiosKeySense());
        // The second key shows that polling goes on after one has been delivered. Inkey removes
        // the first, so key_seen cannot report it again.
        for (const char* key : {"b", "c"}) {
            SCOPED_TRACE(key);
            ASSERT_EQ(write(t.in[1], key, 1), 1);
            ASSERT_TRUE(key_seen());
            EXPECT_EQ(m.Inkey(), key);
        }
        m.front_end().Stop();
        Drain(t.out[0]);
    }
}

TEST(ConsoleTest, FunctionKeyLineAndText) {
    Machine m;
    EXPECT_TRUE(m.function_key_line());
    m.ConsoleWrite("\x1b[>1");
    m.ConsoleWrite("h");
    EXPECT_FALSE(m.function_key_line());
    m.ConsoleLocate(2, 3);
    m.ConsoleWrite("OK 漢");
    EXPECT_EQ(ScreenRowText(m.text(), 3).substr(0, 8), "  OK " + U8(u8"漢").substr(0, 3));
    // A full-width character that would be cut by the line end starts the next line.
    m.ConsoleLocate(79, 5);
    m.ConsoleWrite("漢");
    EXPECT_EQ(ScreenRowText(m.text(), 5), std::string(80, ' '));
    EXPECT_EQ(ScreenRowText(m.text(), 6).substr(0, 3), U8(u8"漢"));
    m.ConsoleWrite("\x1b[>1l");
    EXPECT_TRUE(m.function_key_line());
}

TEST(ConsoleTest, InkeyGivesTwoByteCodesForSpecialKeys) {
    Machine m(std::make_unique<HeadlessFrontEnd>());
    EXPECT_EQ(m.Inkey(), "");
    for (const auto& k : ParseKeyScript("{UP}{PGDN}{PGUP}{F1}{F10}{DEL}{BS}{ESC}{RET}x"))
        m.FeedKey(k);
    // The length is given because the string starts with a zero byte. One Inkey call returns both
    // bytes, the second being the PC scan code: 0x48 for Up.
    EXPECT_EQ(m.Inkey(), std::string("\0\x48", 2));
    EXPECT_EQ(m.Inkey(), std::string("\0\x51", 2));
    EXPECT_EQ(m.Inkey(), std::string("\0\x49", 2));
    EXPECT_EQ(m.Inkey(), std::string("\0\x3b", 2));
    EXPECT_EQ(m.Inkey(), std::string("\0\x44", 2));
    EXPECT_EQ(m.Inkey(), std::string("\0\x53", 2));
    EXPECT_EQ(m.Inkey(), "\x08");
    EXPECT_EQ(m.Inkey(), "\x1b");
    EXPECT_EQ(m.Inkey(), "\r");
    EXPECT_EQ(m.Inkey(), "x");
}

TEST(ProgramTest, ExitStatusAndExitList) {
    int ran = 0;
    EXPECT_EQ(RunProgram(std::make_unique<HeadlessFrontEnd>(),
                         [&](Machine& m) { m.AddExitRoutine([&] { ++ran; }); }),
              0);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(RunProgram(std::make_unique<HeadlessFrontEnd>(),
                         [&](Machine& m) {
                             m.AddExitRoutine([&] { ++ran; });
                             RaiseErrorStop(kErrSubscriptOutOfRange);
                         }),
              1);
    EXPECT_EQ(ran, 2); // also after a failure stop
    // A run that ends well but whose exit routine fails has failed.
    EXPECT_EQ(RunProgram(std::make_unique<HeadlessFrontEnd>(),
                         [](Machine& m) {
                             m.AddExitRoutine([] { throw std::runtime_error("exit routine"); });
                         }),
              1);
    EXPECT_EQ(RunProgram(std::make_unique<HeadlessFrontEnd>(), [&](Machine& m) { m.WaitForKey(); }),
              2); // the key script ran out
    Machine m(std::make_unique<HeadlessFrontEnd>("x"));
    EXPECT_EQ(RunProgram(m,
                         [](Machine& mm) {
                             mm.WaitForKey();
                             mm.ConsoleWrite("done");
                         }),
              0);
    EXPECT_EQ(ScreenRowText(m.text(), 0).substr(0, 4), "done");
}

// Every way a program stops ends in its own status, its message on the standard error.
TEST(ProgramTest, ProgramStopGivesItsStatusAndMessage) {
    struct Case {
        const char* what;
        std::function<void()> stop;
        int status;
        std::string stderr_text;
    };
    const Case cases[] = {
        {"stopped by the user", [] { throw ProgramStop(kExitStopped, "stopped", "x"); }, 2,
         "stopped\n"},
        {"failure told on screen", [] { throw ProgramStop(kExitFailed, "", "fatal"); }, 1, ""},
        // The closing line names what the stop found and says what its number means.
        {"general error stop", [] { RaiseErrorStop(kErrFileNotFound, "F.CDT"); }, 1,
         Cp932ToUtf8(ErrorStopMessage(kErrFileNotFound)) +
             ": F.CDT; ERR=53 is a file that is not there, or not a regular file\n"},
        {"error stop at a line", [] { RaiseErrorStopAt(kErrTypeMismatch, "F.CDT line 3: \"x\""); },
         1,
         Cp932ToUtf8(ErrorStopMessage(kErrTypeMismatch)) +
             ": F.CDT line 3: \"x\"; ERR=13 is text where a number stands, or an empty item\n"},
    };
    for (const Case& c : cases) {
        int ran = 0;
        ::testing::internal::CaptureStderr();
        const int status = RunProgram(std::make_unique<HeadlessFrontEnd>(), [&](Machine& m) {
            m.AddExitRoutine([&] { ++ran; });
            c.stop();
        });
        // The message follows the program's name, as every closing line does.
        const std::string prefix =
            c.stderr_text.empty() ? "" : std::string(program_invocation_short_name) + ": ";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), prefix + c.stderr_text) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(ran, 1) << c.what;
    }
}

// The real time changes from run to run, so only its hh:mm:ss shape is checked. After that a fixed
// function replaces the clock and the exact text can be compared.
TEST(MachineTest, TimeAndFreeMemory) {
    Machine m;
    const std::string t = m.TimeOfDay();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[2], ':');
    EXPECT_EQ(t[5], ':');
    m.SetTimeOfDay([] { return std::string("12:34:56"); });
    EXPECT_EQ(m.TimeOfDay(), "12:34:56");
    EXPECT_EQ(m.FreeMemory(), Machine::kDefaultFreeMemory);
    m.SetFreeMemory(123456);
    EXPECT_EQ(m.FreeMemory(), 123456);
}

} // namespace
} // namespace kvx
