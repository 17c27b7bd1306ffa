#include "solver/support/run_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "solver/file_helpers.h"

namespace kvx::test {

using namespace kvx::solver;

namespace fs = std::filesystem;

void TempDirTest::WriteCrLf(const std::string& name, const std::string& text) {
    std::string out;
    for (char c : text) {
        // Text must come with bare LF; an existing CR LF would turn into CR CR LF.
        if (c == '\n') out += '\r';
        out += c;
    }
    WriteBytes(name, out);
}

void TempDirTest::CopyForm() {
    fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data" / "FORM.dat", "FORM.dat",
                  fs::copy_options::overwrite_existing);
}

OneThread::OneThread() {
    if (const char* v = std::getenv("KVX_THREADS")) had_ = true, before_ = v;
    ::setenv("KVX_THREADS", "1", 1);
}

OneThread::~OneThread() {
    if (had_)
        ::setenv("KVX_THREADS", before_.c_str(), 1);
    else
        ::unsetenv("KVX_THREADS");
}

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        // A last piece without CR LF still counts as a line: "a\r\nb" gives a and b.
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

void RunSolver(SolverState& s, RunResult& r, const std::string& cdt_path, long free_memory) {
    // Zero keeps the free memory the state already has.
    if (free_memory > 0) s.free_memory = free_memory;
    r.io.selected_path = cdt_path;
    r.status = SolverMain(s, r.io);
    // Binary mode keeps the CR LF pairs that CrLfLines splits on. If no listing can be opened, the
    // text is simply empty.
    std::ifstream f(ChangeExtension(cdt_path, "RST"), std::ios::binary);
    r.listing.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    r.lines = CrLfLines(r.listing);
    // There is at least one page, even for an empty listing; a form feed line opens the next page
    // and is not stored.
    r.pages.assign(1, {});
    for (const std::string& l : r.lines) {
        if (l == "\f")
            r.pages.emplace_back();
        else
            r.pages.back().push_back(l);
    }
}

float ResultSlot(const std::string& bytes, const ResultLayout& layout, int r, int k, int c) {
    const std::size_t length = layout.record_length();
    const std::size_t start = std::size_t(r - 1) * length;
    // Records count from 1: with length 100, record 3 covers bytes 200 to 299. ADD_FAILURE does
    // not end the test, so a marker value is returned.
    if (r < 1 || start + length > bytes.size()) {
        ADD_FAILURE() << "record " << r << " beyond the file";
        return -12345.0f;
    }
    const ResultRecord rec(bytes.begin() + start, bytes.begin() + start + length);
    return RecordSlot(rec, layout, k, c);
}

std::string CantileverCdt() {
    return "CANTILEVER                    \n"
           "2,1,1,1,0,0\n"
           "1,0,0,0,111111,0\n"
           "2,4,0,0,0,0\n"
           "1,2.05E+08,7.9E+07,1.2E-05\n"
           "1,.01,0,0,2E-05,1E-05,1E-05\n"
           "1,1,2,1,1,0,0\n"
           "1,0,0\n"
           "TIP LOAD                 \n"
           "1,0,0,0,0\n"
           "2,0,0,-10,0,0,0,0\n";
}

} // namespace kvx::test
