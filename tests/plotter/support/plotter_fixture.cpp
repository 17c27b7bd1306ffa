#include "plotter/support/plotter_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/key_script.h"
#include "platform/machine.h"

namespace kvx::test {

namespace fs = std::filesystem;

void PlotterTest::SetUp() {
    std::string tmpl = (fs::temp_directory_path() / "kvx-plotter-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    dir_ = tmpl;
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    auto fe = std::make_unique<HeadlessFrontEnd>();
    // The raw pointer is taken before the move; the Machine then owns the front end, and front_ is
    // valid only as long as machine_ lives.
    front_ = fe.get();
    machine_ = std::make_unique<Machine>(std::move(fe));
    s_ = std::make_unique<PlotterState>(*machine_);
    s_->kit.WinInit(1, 32);
}

void PlotterTest::TearDown() {
    // The state was built on the machine, so it goes first.
    s_.reset();
    machine_.reset();
    // Leaves the directory before deleting it. The error_code overload keeps a failed removal from
    // throwing.
    fs::current_path(old_cwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

// Expects bare \n in text; a \r\n would come out as \r\r\n.
void PlotterTest::WriteCrLf(const std::string& name, const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    std::ofstream(name, std::ios::binary) << out;
}

std::string PlotterTest::ReadBytes(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void PlotterTest::CopyFixture(const std::string& name, const std::string& as) {
    fs::copy_file(fs::path(KVX_TEST_DIR) / "plotter" / "fixtures" / name, as.empty() ? name : as,
                  fs::copy_options::overwrite_existing);
}

void PlotterTest::WriteRecords(const std::string& name, const ResultLayout& layout, int records) {
    RecordFile f(name, layout, RecordFile::Mode::kCreate);
    const ResultRecord zero(static_cast<std::size_t>(layout.record_length()), 0);
    for (int r = 1; r <= records; ++r)
        f.Write(r, zero);
    f.Close();
}

// Changes one slot by reading the record, setting the value and writing it back, so the other
// slots keep theirs. The file must already exist, for example from WriteRecords, whose records
// count from 1.
void PlotterTest::PutResult(const std::string& name, const ResultLayout& layout, int r, int k,
                            int c, float v) {
    RecordFile f(name, layout, RecordFile::Mode::kUpdate);
    ResultRecord rec = f.Read(r);
    PutRecordSlot(rec, layout, k, c, v);
    f.Write(r, rec);
    f.Close();
}

bool PlotterTest::SolvePortal() {
    CopyFixture("PORTAL.CDT");
    CopyFixture("PORTAL.RNM");
    return Solve("PORTAL.CDT");
}

// Runs the solver as a separate process in the current directory. Success needs both exit status 0
// and an FRC file. cdt is not passed on the command line; it only names the files to check and
// clean up.
bool PlotterTest::Solve(const std::string& cdt) {
    fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data" / "FORM.dat", "FORM.dat",
                  fs::copy_options::overwrite_existing);
    WriteCrLf("DRIVE", "\"\",\"\"\n");
    const std::string cmd = "KVX_FRONTEND=headless KVX_KEYS='{RET}' " +
                            (fs::path(KVX_BIN_DIR) / "solver" / "korvex").string() +
                            " >/dev/null 2>&1";
    const bool ok =
        std::system(cmd.c_str()) == 0 && fs::exists(fs::path(cdt).replace_extension("FRC"));
    fs::remove("FORM.dat");
    fs::remove("DRIVE");
    // The FRC file is left in place for the test.
    for (const char* ext : {"RST", "RAC", "DSS"})
        fs::remove(fs::path(cdt).replace_extension(ext));
    return ok;
}

// At each wait, saves the screen, calls at_wait with the wait's number from 0, then types the next
// step. With two steps, waits 0 and 1 use them; from wait 2 on RET is typed if answer_rest is set,
// otherwise nothing.
void PlotterTest::TypeAtWaits(std::vector<std::string> steps, bool answer_rest,
                              std::function<void(Machine&, int)> at_wait) {
    int wait = 0;
    front_->SetOnWait(
        [this, steps = std::move(steps), answer_rest, at_wait, wait](Machine& m) mutable {
            screens_.push_back(ScreenDump(m.text()));
            if (at_wait) at_wait(m, wait);
            const std::size_t k = static_cast<std::size_t>(wait++);
            if (k < steps.size())
                front_->AddKeys(steps[k]);
            else if (answer_rest)
                front_->AddKeys("{RET}");
        });
}

std::string Screen(const PlotterState& s) {
    return ScreenDump(const_cast<PlotterState&>(s).machine().text());
}

std::string U(std::string_view cp932) {
    return Cp932ToUtf8(std::string(cp932));
}

} // namespace kvx::test
