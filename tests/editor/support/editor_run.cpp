#include "editor/support/editor_run.h"

#include "editor/editor_program.h"
#include "model/text_file.h"
#include "platform/program.h"

namespace kvx::editor::test {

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
        f->AddKeys(steps[next++]);
    });
    Machine* machine = nullptr;
    int status = 0;
    const int rc = RunProgram(std::move(front), [&](Machine& m) {
        machine = &m;
        status = EditorMain(m, graphic, *state, &end_message);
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

std::string Fixture(const std::string& path) {
    return ReadWholeFile(std::string(KVX_TEST_DIR) + "/" + path);
}

} // namespace kvx::editor::test
