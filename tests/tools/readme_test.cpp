// The README names what is there: every path and command it shows exists, its layout lists
// the repository's folders as they are, and its screenshots are the pictures of the
// programs (640 x 400 PNG files), none missing and none left over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = KVX_SOURCE_DIR;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Folders made by builds and runs, not kept in the repository.
bool Generated(const std::string& name) {
    return name.rfind("build", 0) == 0 || name == "out" || name.empty() || name[0] == '.';
}

// The repository paths the README names: words with a "/" in code spans, the scripts of its
// command lines ("    bash x") and the targets of its links and pictures. Absolute paths,
// variables, placeholders (<target>) and generated folders are left out.
std::vector<std::string> NamedPaths(const std::string& readme) {
    std::vector<std::string> words;
    const std::regex span("`([^`]+)`"), link("\\]\\(([^)]+)\\)");
    for (std::sregex_iterator i(readme.begin(), readme.end(), span), end; i != end; ++i)
        for (const std::string& w : Words((*i)[1]))
            words.push_back(w);
    for (std::sregex_iterator i(readme.begin(), readme.end(), link), end; i != end; ++i)
        words.push_back((*i)[1]);
    for (const std::string& line : Lines(readme))
        if (line.rfind("    bash ", 0) == 0) words.push_back(Words(line)[1]);
    std::vector<std::string> paths;
    for (const std::string& w : words) {
        if (w.find('/') == std::string::npos || w[0] == '/' || w.find('=') != std::string::npos ||
            w.find('<') != std::string::npos || w.find("://") != std::string::npos)
            continue;
        if (Generated(w.substr(0, w.find('/')))) {
            if (w.rfind("build/", 0) == 0) paths.push_back(w);
            continue;
        }
        paths.push_back(w);
    }
    return paths;
}

// A program path build/<folder>/<name> (or <folder>/<name>) is there when its main is:
// every <name>_main.cpp is built into one.
bool ProgramSource(const fs::path& p) {
    return fs::exists(kSource / p.parent_path() / (p.filename().string() + "_main.cpp"));
}

bool PathThere(const std::string& named) {
    fs::path p = named;
    if (named.rfind("build/", 0) == 0) return ProgramSource(p.lexically_relative("build"));
    const std::string file = p.filename().string();
    const std::size_t star = file.find('*');
    if (star != std::string::npos) {
        const std::string suffix = file.substr(star + 1);
        const fs::path dir = kSource / p.parent_path();
        if (!fs::is_directory(dir)) return false;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (n.size() >= suffix.size() &&
                n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        }
        return false;
    }
    return fs::exists(kSource / p) || ProgramSource(p);
}

class Readme : public ::testing::Test {
  protected:
    std::string readme_ = ReadFile(kSource / "README.md");
};

TEST_F(Readme, EveryPathAndCommandItNamesIsThere) {
    ASSERT_FALSE(readme_.empty());
    const std::vector<std::string> paths = NamedPaths(readme_);
    // The two commands of the package are among them.
    for (const char* script : {"scripts/run.sh", "scripts/test.sh"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), script), paths.end()) << script;
    for (const std::string& p : paths)
        EXPECT_TRUE(PathThere(p)) << "README names " << p;
}

TEST_F(Readme, LayoutListsTheFoldersAsTheyAre) {
    std::set<std::string> listed;
    bool in_layout = false;
    const std::regex entry("^    ([a-z]+)/ .*");
    for (const std::string& line : Lines(readme_)) {
        if (line.rfind("## ", 0) == 0) in_layout = line == "## Layout";
        std::smatch m;
        if (in_layout && std::regex_match(line, m, entry)) listed.insert(m[1]);
    }
    std::set<std::string> folders;
    for (const fs::directory_entry& e : fs::directory_iterator(kSource))
        if (e.is_directory() && !Generated(e.path().filename().string()))
            folders.insert(e.path().filename().string());
    EXPECT_EQ(listed, folders);
}

TEST_F(Readme, ScreenshotsAreProgramScreensAndAllShown) {
    const fs::path dir = kSource / "docs" / "screenshots";
    ASSERT_TRUE(fs::is_directory(dir));
    std::set<std::string> shown;
    const std::regex picture("!\\[[^\\]]*\\]\\(docs/screenshots/([^)]+)\\)");
    for (std::sregex_iterator i(readme_.begin(), readme_.end(), picture), end; i != end; ++i)
        shown.insert((*i)[1]);
    std::set<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        files.insert(e.path().filename().string());
    EXPECT_EQ(shown, files);
    for (const std::string& f : files) {
        // Signature, then the IHDR chunk: width and height, 4 bytes each, big-endian.
        const std::string png = ReadFile(dir / f);
        ASSERT_GE(png.size(), 24u) << f;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << f;
        EXPECT_EQ(png.substr(12, 4), "IHDR") << f;
        EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x90", 8)) << f; // 640 x 400
    }
}

} // namespace
