// The window front end under a real X server: the graphic demo shown in a window on Xvfb
// looks pixel for pixel like the PNG it writes headless, sits idle while it waits for a
// key, and ends on ESC typed into it. Skipped where Xvfb or xwd is not installed.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <png.h>

extern char** environ;

namespace kvx {
namespace {

namespace fs = std::filesystem;

// Time in milliseconds on the monotonic clock, and sleeping (<chrono> does not build with
// the CP932 execution character set: plain POSIX here).
long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}
void SleepMs(long ms) {
    usleep(static_cast<useconds_t>(ms) * 1000);
}

// The full path of a program on PATH, or empty.
std::string FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string d;
    while (std::getline(dirs, d, ':')) {
        if (d.empty()) continue;
        const fs::path p = fs::path(d) / name;
        if (access(p.c_str(), X_OK) == 0) return p.string();
    }
    return "";
}

std::string DemoPath() {
    return std::string(KVX_BIN_DIR) + "/bench/graphic_demo";
}

// A child process started with posix_spawn, its output into a file; killed and reaped when
// it goes out of scope unless it was waited for.
class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Kill(SIGKILL); }

    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const fs::path& output) {
        std::vector<char*> args, envp;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        status_.reset();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        const int rc = posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) pid_ = -1;
        return rc == 0;
    }

    pid_t pid() const { return pid_; }

    // The wait status once it ended within the timeout; nothing while it still runs.
    std::optional<int> Wait(long timeout_ms) {
        const long end = NowMs() + timeout_ms;
        for (;;) {
            if (pid_ <= 0) return status_;
            int st = 0;
            const pid_t r = waitpid(pid_, &st, WNOHANG);
            if (r == pid_ || (r < 0 && errno != EINTR)) {
                pid_ = -1;
                status_ = st;
                return status_;
            }
            if (NowMs() >= end) return std::nullopt;
            SleepMs(10);
        }
    }

    void Kill(int sig) {
        if (pid_ <= 0) return;
        kill(pid_, sig);
        if (!Wait(5000)) {
            kill(pid_, SIGKILL);
            Wait(5000);
        }
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a program to its end (at most 20 s); its exit status, -1 when it did not exit.
int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const fs::path& output) {
    Child c;
    if (!c.Start(argv, env, output)) return -1;
    const auto st = c.Wait(20000);
    return st && WIFEXITED(*st) ? WEXITSTATUS(*st) : -1;
}

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> px; // three bytes a pixel
};

bool ReadPng(const fs::path& path, Rgb& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.px.resize(PNG_IMAGE_SIZE(img));
    return png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr) != 0;
}

// An X window dump (XWD version 7): a header of big-endian 32-bit fields, the window's name,
// the colour map (12 bytes an entry), then the pixels in the server's image format. Only
// true colour images are read.
bool ReadXwd(const fs::path& path, Rgb& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    auto field = [&](int i) {
        const uint8_t* p = &d[4 * i];
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    };
    if (d.size() < 100) return why = "short header", false;
    const uint32_t header = field(0), version = field(1), format = field(2);
    const uint32_t width = field(4), height = field(5), byte_order = field(7);
    const uint32_t bpp = field(11), line = field(12), visual = field(13);
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    const uint32_t ncolors = field(19);
    if (version != 7 || format != 2) return why = "not a version 7 ZPixmap dump", false;
    if (visual != 4 && visual != 5) return why = "not a true colour visual", false;
    if (bpp != 24 && bpp != 32) return why = "bits per pixel " + std::to_string(bpp), false;
    const std::size_t pixels = header + std::size_t{ncolors} * 12;
    if (width == 0 || height == 0 || d.size() < pixels + std::size_t{line} * height ||
        line < width * bpp / 8)
        return why = "truncated pixels", false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.px.assign(3 * std::size_t{width} * height, 0);
    const uint32_t bytes = bpp / 8;
    for (uint32_t r = 0; r < height; ++r)
        for (uint32_t c = 0; c < width; ++c) {
            const uint8_t* p = &d[pixels + std::size_t{r} * line + c * bytes];
            uint32_t v = 0;
            for (uint32_t k = 0; k < bytes; ++k)
                v |= uint32_t{p[byte_order == 0 ? k : bytes - 1 - k]} << (8 * k);
            for (int k = 0; k < 3; ++k) {
                const uint32_t m = masks[k];
                if (m == 0) continue;
                const int shift = __builtin_ctz(m);
                const uint32_t max = m >> shift, x = (v & m) >> shift;
                out.px[3 * (std::size_t{r} * width + c) + k] =
                    static_cast<uint8_t>((x * 255 + max / 2) / max);
            }
        }
    return true;
}

// The pixels that differ from `want` in `shot` scaled down by its integer scale; a block of
// the scaled picture that is not one colour throughout counts as differing. -1 when the
// sizes are no integer multiple.
long CountDifferences(const Rgb& shot, const Rgb& want, int& scale) {
    if (want.width <= 0 || shot.width % want.width != 0) return -1;
    scale = shot.width / want.width;
    if (scale < 1 || shot.height != want.height * scale) return -1;
    long diff = 0;
    for (int r = 0; r < want.height; ++r)
        for (int c = 0; c < want.width; ++c) {
            const uint8_t* w = &want.px[3 * (std::size_t(r) * want.width + c)];
            bool same = true;
            for (int y = 0; y < scale && same; ++y)
                for (int x = 0; x < scale && same; ++x) {
                    const std::size_t at =
                        3 * ((std::size_t(r) * scale + y) * shot.width + c * scale + x);
                    same = std::memcmp(&shot.px[at], w, 3) == 0;
                }
            diff += !same;
        }
    return diff;
}

// CPU time (user + system, clock ticks) of a process, from /proc/PID/stat.
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream f(s.substr(close + 2));
    // After the name: state (3), then fields 4-13, utime (14), stime (15).
    std::string skip;
    for (int i = 3; i <= 13; ++i)
        f >> skip;
    long utime = -1, stime = -1;
    f >> utime >> stime;
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// A fresh temporary directory and an Xvfb server of 1280 x 1024 on a free display number,
// both gone after the test.
class XvfbTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef KVX_HAVE_SDL2
        GTEST_SKIP() << "built without SDL2";
#endif
        xvfb_ = FindTool("Xvfb");
        xwd_ = FindTool("xwd");
        xdotool_ = FindTool("xdotool");
        if (xvfb_.empty() || xwd_.empty()) GTEST_SKIP() << "Xvfb and xwd are needed";
        ASSERT_EQ(access(DemoPath().c_str(), X_OK), 0) << DemoPath() << " is not built";
        dir_ = fs::temp_directory_path() / ("kvx_xvfb_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_TRUE(StartServer()) << "no Xvfb server could be started:\n"
                                   << Slurp(dir_ / "xvfb.log");
    }

    void TearDown() override {
        demo_.Kill(SIGKILL);
        server_.Kill(SIGTERM);
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // The environment of a child: this one's without anything that picks another display,
    // front end, temporary or cache directory.
    std::vector<std::string> ChildEnv(bool with_display) const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string s = *e;
            const std::string name = s.substr(0, s.find('='));
            if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" ||
                name == "KVX_FRONTEND" || name == "TMPDIR" || name == "XDG_CACHE_HOME")
                continue;
            env.push_back(s);
        }
        if (with_display) env.push_back("DISPLAY=:" + std::to_string(display_));
        env.push_back("TMPDIR=" + dir_.string());
        env.push_back("XDG_CACHE_HOME=" + dir_.string()); // the GL driver's shader cache
        return env;
    }

    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Display numbers from 90 + pid % 100 up; a number whose lock file is there, or whose
    // server does not come up as ours, is passed over.
    bool StartServer() {
        const int first = 90 + getpid() % 100;
        for (int n = first; n < first + 10; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(lock) || fs::exists(socket)) continue;
            display_ = n;
            if (!server_.Start({xvfb_, ":" + std::to_string(n), "-screen", "0", "1280x1024x24",
                                "-nolisten", "tcp"},
                               ChildEnv(false), dir_ / "xvfb.log"))
                return false;
            const long end = NowMs() + 10000;
            while (NowMs() < end) {
                if (server_.Wait(0)) break; // it ended: the number was taken meanwhile
                // Ready once its lock names it and its socket is there.
                long owner = 0;
                std::ifstream(lock) >> owner;
                if (owner == server_.pid() && fs::exists(socket)) return true;
                SleepMs(20);
            }
            server_.Kill(SIGTERM);
        }
        return false;
    }

    // What stands on the display and what the demo is doing, for the message of a failure.
    std::string Diagnose() {
        std::string out = "server " + std::string(server_.Wait(0) ? "ended" : "running");
        const fs::path tree = dir_ / "tree.log";
        fs::remove(tree);
        if (const std::string xwininfo = FindTool("xwininfo"); !xwininfo.empty()) {
            RunToEnd({xwininfo, "-root", "-tree"}, ChildEnv(true), tree);
            out += "; windows:\n" + Slurp(tree);
        }
        if (demo_.pid() > 0) {
            const std::string task = "/proc/" + std::to_string(demo_.pid()) + "/task";
            std::error_code ec;
            for (const auto& t : fs::directory_iterator(task, ec)) {
                std::string stat = Slurp(t.path() / "stat");
                const auto close = stat.rfind(')');
                out += "thread " + t.path().filename().string() + " " +
                       (close == std::string::npos ? stat : stat.substr(0, close + 3)) + " in " +
                       Slurp(t.path() / "wchan") + "\n";
            }
        }
        return out + "demo: " + Slurp(dir_ / "demo.log");
    }

    // One start of the demo in its window, waiting at most `wait_ms` until the window is
    // mapped and shows the picture (the first dump may come before the first frame): the
    // differing pixels of the last dump, scaled down, against `want`; -1 without a dump.
    long ShowDemoOnce(const Rgb& want, long wait_ms, int& scale, std::string& why) {
        if (!demo_.Start({DemoPath()}, ChildEnv(true), dir_ / "demo.log"))
            return why = "demo not started", -1;
        long diff = -1;
        why.clear();
        const long end = NowMs() + wait_ms;
        while (NowMs() < end) {
            if (demo_.Wait(0)) return why = "the demo ended: " + Slurp(dir_ / "demo.log"), -1;
            const fs::path dump = dir_ / "window.xwd";
            fs::remove(dump);
            fs::remove(dir_ / "xwd.log");
            // xwd fails while no window of the name is mapped.
            Rgb shot;
            if (RunToEnd({xwd_, "-silent", "-name", "KVX", "-out", dump.string()}, ChildEnv(true),
                         dir_ / "xwd.log") == 0 &&
                ReadXwd(dump, shot, why)) {
                diff = CountDifferences(shot, want, scale);
                if (diff < 0)
                    why = "window " + std::to_string(shot.width) + "x" +
                          std::to_string(shot.height) + " is no integer scale of 640x400";
                if (diff == 0) return 0;
                if (diff > 0)
                    why = std::to_string(diff) + " pixels differ at scale " + std::to_string(scale);
            }
            SleepMs(100);
        }
        if (why.empty())
            why = "no window dump on :" + std::to_string(display_) + ": " +
                  Slurp(dir_ / "xwd.log") + Diagnose();
        return diff;
    }

    // Starts the demo in its window and compares it with the PNG the demo writes headless.
    // A start that shows no window at all is tried again (twice at most): on a loaded
    // machine the first connection to a fresh server has been seen to stall. A window that
    // shows the wrong picture fails at once.
    long ShowDemoAndCompare(int& scale, std::string& why) {
        Rgb want;
        if (RunToEnd({DemoPath(), (dir_ / "headless.png").string()}, ChildEnv(false),
                     dir_ / "headless.log") != 0 ||
            !ReadPng(dir_ / "headless.png", want)) {
            why = "the headless run wrote no PNG: " + Slurp(dir_ / "headless.log");
            return -1;
        }
        if (want.width != 640 || want.height != 400) return why = "PNG size", -1;
        std::string earlier;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const long diff = ShowDemoOnce(want, 20000, scale, why);
            if (diff >= 0) {
                if (!earlier.empty())
                    std::printf("earlier starts without a window:\n%s", earlier.c_str());
                return diff;
            }
            earlier += "start " + std::to_string(attempt) + ": " + why + "\n";
            demo_.Kill(SIGKILL);
        }
        why = earlier;
        return -1;
    }

    std::string xvfb_, xwd_, xdotool_;
    fs::path dir_;
    int display_ = 0;
    Child server_, demo_;
};

TEST_F(XvfbTest, WindowShowsThePictureOfTheHeadlessPng) {
    int scale = 0;
    std::string why;
    const long diff = ShowDemoAndCompare(scale, why);
    EXPECT_EQ(diff, 0) << why;
    // 1280 x 1024 holds 640 x 400 twice over (with room for a title bar), not three times.
    EXPECT_EQ(scale, 2);
}

TEST_F(XvfbTest, WaitsForAKeyWithoutSpinningAndEndsOnEsc) {
    int scale = 0;
    std::string why;
    ASSERT_EQ(ShowDemoAndCompare(scale, why), 0) << why;
    const long before = CpuTicks(demo_.pid());
    ASSERT_GE(before, 0);
    SleepMs(2000);
    const long after = CpuTicks(demo_.pid());
    EXPECT_LE(after - before, 2) << "CPU ticks used while waiting for a key";

    if (xdotool_.empty()) {
        // Without a way to type into the window, it must still end on a plain request.
        kill(demo_.pid(), SIGTERM);
        const auto st = demo_.Wait(10000);
        ASSERT_TRUE(st.has_value()) << "the demo did not end on SIGTERM";
        GTEST_SKIP() << "xdotool is needed to type ESC into the window";
    }
    // No window manager: the window gets the focus, then ESC is typed through XTEST (as a
    // person types; events sent to the window directly are not read as typed keys).
    const fs::path ids = dir_ / "window.id", log = dir_ / "xdotool.log";
    ASSERT_EQ(
        RunToEnd({xdotool_, "search", "--onlyvisible", "--name", "^KVX$"}, ChildEnv(true), ids), 0)
        << Slurp(ids);
    std::string id;
    std::ifstream(ids) >> id;
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(RunToEnd({xdotool_, "windowfocus", "--sync", id}, ChildEnv(true), log), 0)
        << Slurp(log);
    ASSERT_EQ(RunToEnd({xdotool_, "key", "Escape"}, ChildEnv(true), log), 0) << Slurp(log);
    const auto st = demo_.Wait(10000);
    ASSERT_TRUE(st.has_value()) << "the demo did not end on ESC";
    ASSERT_TRUE(WIFEXITED(*st)) << "status " << *st;
    EXPECT_EQ(WEXITSTATUS(*st), 0) << Slurp(dir_ / "demo.log");
}

// SDL2 is loaded when the window opens: where the file at its name is no SDL2 the program
// runs on the next front end (headless here, its key script typed) instead of failing.
TEST_F(XvfbTest, WithoutSdl2AtRunTimeAProgramUnderADisplayRunsWithoutAWindow) {
    Dl_info png{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&png_image_begin_read_from_file), &png), 0);
    const fs::path lib = dir_ / "lib";
    fs::create_directories(lib);
    const fs::path sdl = lib / "libSDL2-2.0.so.0";
    const struct {
        const char* what;
        fs::path from; // empty: a text file
    } cases[] = {
        {"a text file", {}},
        {"another library", png.dli_fname},
    };
    for (const auto& c : cases) {
        fs::remove(sdl);
        if (c.from.empty())
            std::ofstream(sdl) << "not a library\n";
        else
            fs::copy_file(c.from, sdl);
        std::vector<std::string> env = ChildEnv(true);
        env.push_back("LD_LIBRARY_PATH=" + lib.string());
        env.push_back("KVX_KEYS={ESC}");
        const fs::path log = dir_ / "demo.log";
        EXPECT_EQ(RunToEnd({DemoPath()}, env, log), 0) << c.what << ": " << Slurp(log);
    }
}

} // namespace
} // namespace kvx
