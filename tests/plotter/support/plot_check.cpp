#include "plotter/support/plot_check.h"

#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvx::test {

// A file that cannot be opened gives an empty string.
std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool PngPicture::Dark(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
    // One channel below 128 is enough, so pure red counts as dark while light grey does not.
    return p[0] < 128 || p[1] < 128 || p[2] < 128;
}

bool PngPicture::DarkNear(int x, int y, int r) const {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (Dark(x + dx, y + dy)) return true;
    return false;
}

bool ReadPngFile(const std::string& path, PngPicture& picture) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // The format must be set before PNG_IMAGE_SIZE, which uses it to work out the buffer size.
    img.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(img.width);
    picture.height = static_cast<int>(img.height);
    picture.rgb.assign(PNG_IMAGE_SIZE(img), 0);
    const bool ok = png_image_finish_read(&img, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

bool Hp2xxInstalled() {
    return ::access("/usr/bin/hp2xx", X_OK) == 0;
}

Hp2xxResult RenderHpgl(const std::string& hpgl, const std::filesystem::path& dir) {
    Hp2xxResult r;
    const std::string in = (dir / "render.plt").string(), out = (dir / "render.png").string(),
                      log = (dir / "render.log").string();
    // The temporary stream closes at the end of this statement, so the whole job is on disk before
    // hp2xx starts.
    std::ofstream(in, std::ios::binary) << hpgl;
    // 127 dots per inch is 127 / 25.4 = 5 pixels a millimetre, the factor in Col and Row. The
    // ranges 16422 and 11342 repeat the IP corners of the sheet.
    std::vector<std::string> args = {"hp2xx", "-m", "png", "-t", "-d",    "127", "-x", "0", "-X",
                                     "16422", "-y", "0",   "-Y", "11342", "-f",  out,  in};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Runs after the open above, so that errors join the normal output in one log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid;
    const int rc = posix_spawn(&pid, "/usr/bin/hp2xx", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.ran = true;
    // A program ended by a signal has no exit status and is reported as -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.log = ReadFileBytes(log);
    ReadPngFile(out, r.picture);
    return r;
}

} // namespace kvx::test
