// Makes the README's screenshots: the package's road once on the bundled sample model
// (kvxinp reads and draws it, krvxrnm reorders it, korvex solves it, kvxplot draws a force
// diagram), each program's main routine on the headless front end in a temporary
// directory, and the screens named below written as PNG files (the shown graphic page with
// the text screen over it). A run that does not end normally stops the generator.
//
//   screenshots DATA_DIR OUT_DIR     (DATA_DIR: the package's data/ folder)
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>
#include <utime.h>

#include "editor/editor_program.h"
#include "platform/headless_front_end.h"
#include "platform/png_writer.h"
#include "platform/program.h"
#include "plotter/plotter_program.h"
#include "reorder/kit_reorder_screen.h"
#include "solver/kit_solver_io.h"

namespace {

namespace fs = std::filesystem;
using kvx::Machine;

// The sample model and the solver's listing form file, in the data folder.
constexpr const char* kModel = "samples/PORTAL.KMD";
constexpr const char* kForm = "FORM.dat";
// A fixed clock and file date, so that every day makes the same pictures.
constexpr const char* kClock = "10:00:00";
constexpr std::time_t kFileDate = 1767268800; // 1 January 2026, 12:00 UTC

// A screen to keep: at the wait with this number (0: the first wait that finds no key), or
// the program's last screen (kAtEnd).
constexpr int kAtEnd = -1;
struct Shot {
    int wait;
    const char* png;
};

// One program run: steps[k] is typed at the k-th wait that finds no key. The body returns
// the program's own status (0 after a normal end).
struct Run {
    const char* program;
    std::vector<const char*> steps;
    std::vector<Shot> shots;
    std::function<int(Machine&)> body;
};

int EditorBody(Machine& m) {
    auto state = std::make_unique<kvx::editor::EditorState>();
    return kvx::editor::EditorMain(m, *state);
}

int ReorderBody(Machine& m) {
    kvx::reorder::KrvxrnmMain(m);
    return 0;
}

int SolverBody(Machine& m) {
    return kvx::solver::KorvexMain(m);
}

int PlotterBody(Machine& m) {
    auto s = std::make_unique<kvx::plotter::PlotterState>(m);
    kvx::plotter::PlotterMain(*s);
    return 0;
}

// The road in order: each run works on the files the one before wrote.
std::vector<Run> Road() {
    return {
        {"kvxinp",
         {"{TAB}1{RET}", // data directory: the current one; input device 1, a model file
          "{RET}",       // the only model file
          "2",           // the node table
          "{ESC}",
          "D", // Draw Skeleton: eye point, view point, scale, node and member numbers,
               // parallel, node marks
          "-12{TAB}9{TAB}30{TAB}3{TAB}1.5{TAB}0{TAB}50{TAB}1{TAB}1{TAB}I{TAB}1{PGDN}", "{ESC}",
          "q",             // Quit
          "{RIGHT}{RET}"}, // "いいえ": the model file read is written back
         {{3, "kvxinp.png"}, {6, "kvxinp_skeleton.png"}},
         EditorBody},
        {"krvxrnm", {"{RET}"}, {{kAtEnd, "krvxrnm.png"}}, ReorderBody},
        {"korvex", {"{RET}"}, {{kAtEnd, "korvex.png"}}, SolverBody},
        {"kvxplot",
         // The analysis data file; sectional forces of case 1, Mz; eye point, view point,
         // parallel; magnification, value scale, plot scale, plot value scale, Plot N,
         // Value Y; the whole frame; the picture, no hard copy; back to the menu and Quit.
         {"R", "{RET}", "H", "{RET}", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RET}",
          "-6{TAB}6{TAB}20{TAB}3{TAB}2{TAB}0{TAB}I{RET}", "45{TAB}25{TAB}100{TAB}1{TAB}{TAB}Y{RET}",
          "{RET}", "{ESC}", "n", "{ESC}", "{ESC}", "Q{RET}"},
         {{8, "kvxplot.png"}},
         PlotterBody},
    };
}

bool WriteShot(const fs::path& png, const Machine& m, const kvx::TextScreen& text,
               kvx::TextFont& font) {
    if (kvx::WriteScreenPng(png.string(), m.graphics(), text, font)) return true;
    std::fprintf(stderr, "screenshots: cannot write %s\n", png.c_str());
    return false;
}

// One run in the current directory; false when it did not end normally, a screen named
// was never reached or could not be written.
bool RunOne(const Run& run, const fs::path& out, kvx::TextFont& font) {
    auto front = std::make_unique<kvx::HeadlessFrontEnd>();
    kvx::HeadlessFrontEnd* f = front.get();
    Machine m(std::move(front));
    m.SetTimeOfDay([] { return std::string(kClock); });
    std::size_t next = 0;
    int wait = 0, written = 0;
    bool ok = true;
    f->SetOnWait([&](Machine& machine) {
        for (const Shot& s : run.shots)
            if (s.wait == wait) {
                ok = WriteShot(out / s.png, machine, machine.text(), font) && ok;
                ++written;
            }
        ++wait;
        if (next < run.steps.size()) f->AddKeys(run.steps[next++]);
    });
    int status = 0;
    const int rc = kvx::RunProgram(m, [&](Machine& machine) { status = run.body(machine); });
    for (const Shot& s : run.shots)
        if (s.wait == kAtEnd) {
            ok = WriteShot(out / s.png, m, m.last_screen(), font) && ok;
            ++written;
        }
    if (rc != 0 || status != 0 || next < run.steps.size()) {
        std::fprintf(stderr, "screenshots: %s ended with status %d after %zu of %zu steps\n",
                     run.program, rc != 0 ? rc : status, next, run.steps.size());
        return false;
    }
    if (written != static_cast<int>(run.shots.size())) {
        std::fprintf(stderr, "screenshots: %s ended before all its screens\n", run.program);
        return false;
    }
    return ok;
}

// Every file of the current directory dated kFileDate: the file selector shows the dates.
void FixDates() {
    const struct utimbuf day { kFileDate, kFileDate };
    for (const fs::directory_entry& e : fs::directory_iterator("."))
        ::utime(e.path().c_str(), &day);
}

// The sample's files in the work directory.
bool CopySample(const fs::path& data, const fs::path& work) {
    for (const fs::path name : {kModel, kForm}) {
        const fs::path to = work / name.filename();
        std::error_code ec;
        fs::copy_file(data / name, to, ec);
        if (ec) {
            std::fprintf(stderr, "screenshots: %s: %s\n", (data / name).c_str(),
                         ec.message().c_str());
            return false;
        }
        const struct utimbuf day { kFileDate, kFileDate };
        ::utime(to.c_str(), &day);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots DATA_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    const fs::path out = fs::absolute(argv[2]);
    kvx::TextFont font;
    if (!font.Load()) {
        std::fprintf(stderr, "screenshots: GNU Unifont (%s) is needed\n", kvx::kUnifontPath);
        return 1;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    std::string tmpl = (fs::temp_directory_path() / "kvx-shots-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        std::perror("screenshots: mkdtemp");
        return 1;
    }
    const fs::path work = tmpl, old = fs::current_path();
    bool ok = CopySample(data, work);
    if (ok) {
        fs::current_path(work);
        for (const Run& run : Road()) {
            FixDates();
            if (!(ok = RunOne(run, out, font))) break;
        }
        fs::current_path(old);
    }
    fs::remove_all(work, ec);
    return ok ? 0 : 1;
}
