#include "editor/support/editor_run.h"

#include <algorithm>

#include "editor/editor_program.h"
#include "model/text_file.h"
#include "platform/program.h"

namespace kvx::test {

KitRig::KitRig(const std::string& keys)
    : machine(std::make_unique<HeadlessFrontEnd>(keys)), kit(machine) {
    kit.WinInit(1, 48);
}

std::string KitRig::Screen() const {
    return ScreenDump(machine.text());
}

InDirectory::InDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

InDirectory::~InDirectory() {
    // The error code overload keeps a failed change back from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
}

int EditorRunner::Run(const std::vector<std::string>& steps) {
    InDirectory in(dir.path());
    state = std::make_unique<EditorState>();
    screens.clear();
    end_screen.clear();
    end_message.clear();
    auto front = std::make_unique<HeadlessFrontEnd>();
    HeadlessFrontEnd* f = front.get();
    std::size_t next = 0;
    f->SetOnWait([&](Machine& m) {
        if (next >= steps.size()) return;
        screens.push_back(ScreenDump(m.text()));
        if (on_step) on_step(next);
        f->AddKeys(steps[next++]);
    });
    machine = nullptr;
    int status = 0;
    const int rc = RunProgram(std::move(front), [&](Machine& m) {
        machine = &m;
        status = EditorMain(m, *state, &end_message);
        end_screen = ScreenDump(m.text());
    });
    function_keys_on = machine && machine->function_key_line();
    return rc != 0 ? rc : status;
}

std::string EditorRunner::DataDir(const std::string& name) {
    const std::string d = dir.File(name);
    std::filesystem::create_directories(d);
    return d;
}

void EditorRunner::WriteDrive(const std::string& data_dir, const std::string& reserved) {
    kvx::test::WriteBytes(dir.File("DRIVE"), "\"" + data_dir + "\",\"" + reserved + "\"\r\n");
}

// Cuts n screen cells from a UTF-8 row. Full-width characters count as two cells, and one lying
// only partly inside the range is left out: for "節A", column 1 and n = 2 give "A".
std::string Cells(const std::string& row, int col, int n) {
    std::string out;
    int cell = 0;
    for (std::size_t i = 0; i < row.size();) {
        const auto b = static_cast<unsigned char>(row[i]);
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len && i + k < row.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(row[i + k]) & 0x3F);
        const int width = (cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF01 && cp <= 0xFF60) ? 2 : 1;
        if (cell >= col && cell + width <= col + n) out += row.substr(i, len);
        cell += width;
        i += len;
    }
    return out;
}

std::string Names(const std::string& dir) {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        v.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting makes the joined names comparable.
    std::sort(v.begin(), v.end());
    std::string names;
    for (const auto& n : v)
        names += n + " ";
    return names;
}

std::string Fixture(const std::string& path) {
    return ReadWholeFile(std::string(KVX_TEST_DIR) + "/" + path);
}

} // namespace kvx::test
