// The editor's model file flow on any bytes: the file chosen in the selector and read, each
// load case moved to its work file, maybe one work file lost, then the quit rewriting the
// file read. The read must agree with the model reader; a model read must come back through
// its work files unchanged, byte for byte as the model writer writes it; a lost work file
// must be told and leave the file read as it was; nothing else may be left behind.
//
// The first input byte: bit 7 loses a work file, bit 6 deletes it (else it is cut to half),
// bits 0-5 pick the case. The rest is the model file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/model_io.h"
#include "editor/work_files.h"
#include "fuzz/support/fuzz_support.h"
#include "kit/program_shell.h"
#include "model/model_file.h"
#include "platform/error_stop.h"
#include "platform/headless_front_end.h"
#include "platform/machine.h"

namespace {

using kvx::fuzz::ListDir;
using kvx::fuzz::ReadFile;

void Check(bool ok) {
    if (!ok) std::abort();
}

// What the model writer makes of the bytes, or "" when the model reader refuses them.
// The model as the writer writes it ("" when it does not read); *trailing tells whether
// text stands after its last record (the editor then says so in a window).
std::string Canonical(const std::string& bytes, bool* trailing) {
    auto model = std::make_unique<kvx::WholeModel>();
    kvx::fuzz::WriteFile("E.IN", bytes);
    std::string out;
    *trailing = false;
    try {
        *trailing = kvx::LoadWholeModel("E.IN", *model) == kvx::AfterLastRecord::kText;
        kvx::SaveWholeModel("E.OUT", *model);
        out = ReadFile("E.OUT");
    } catch (const kvx::ErrorStop&) {
    }
    std::remove("E.IN");
    std::remove("E.OUT");
    return out;
}

// Whether a load-case section reads from the bytes.
bool SectionReads(const std::string& bytes) {
    try {
        kvx::ValueStream in(bytes, "Load.tmp");
        std::string name;
        kvx::LoadCase lc;
        kvx::ReadLoadCaseSection(in, name, lc);
        return true;
    } catch (const kvx::ErrorStop&) {
        return false;
    }
}

// The names ListDir gives for the model file and the work files of cases 1 to n.
std::string Names(int n) {
    std::vector<std::string> names = {"M.KMD"};
    for (int c = 1; c <= n; ++c)
        names.push_back(kvx::editor::WorkFileName(c));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : " ") + name;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t control = data[0];
    const std::string bytes = kvx::fuzz::Bytes(data + 1, size - 1);
    kvx::fuzz::FreshWorkDir();
    bool trailing = false;
    const std::string expected = Canonical(bytes, &trailing);
    kvx::fuzz::WriteFile("M.KMD", bytes);

    // Each wait of the program takes the next step; a wait with none left ends the input
    // (InputEnded escapes: a window nobody expected).
    auto front = std::make_unique<kvx::HeadlessFrontEnd>();
    kvx::HeadlessFrontEnd* keys = front.get();
    std::deque<std::string> steps;
    keys->SetOnWait([&](kvx::Machine&) {
        if (steps.empty()) return;
        keys->AddKeys(steps.front());
        steps.pop_front();
    });
    kvx::Machine machine(std::move(front));
    kvx::ProgramShell shell(machine);
    kvx::Kit& kit = shell.kit();
    kit.WinInit(1, 48);
    auto state = std::make_unique<kvx::editor::EditorState>();
    state->input_device = kvx::editor::kInputFile;

    // The selector's RETURN; a file that does not read is told (one key).
    steps = {"{RET}"};
    if (expected.empty() || trailing) steps.push_back("{SPACE}");
    const kvx::editor::ReadResult read = kvx::editor::ReadModelFile(shell, *state);
    Check(steps.empty());
    if (expected.empty()) {
        Check(read == kvx::editor::ReadResult::kFailed);
        Check(ListDir() == "M.KMD");
        Check(ReadFile("M.KMD") == bytes);
        return 0;
    }
    Check(read == kvx::editor::ReadResult::kRead);
    const int cases = state->model.load_case_count;
    Check(ListDir() == Names(cases));

    bool lost = false, cut_reads = false;
    if ((control & 0x80) && cases > 0) {
        const int c = (control & 0x3F) % cases + 1;
        const std::string path = kvx::editor::WorkFilePath("", c);
        if (control & 0x40) {
            std::remove(path.c_str());
            lost = true;
        } else {
            const std::string cut = ReadFile(path).substr(0, ReadFile(path).size() / 2);
            kvx::fuzz::WriteFile(path, cut);
            lost = !SectionReads(cut);
            cut_reads = !lost;
        }
    }

    // "No" to keeping the file read: it is rewritten. A lost work file is told instead.
    steps = {lost ? "{SPACE}" : "{RIGHT}{RET}"};
    std::string directory;
    const std::optional<std::string> written = kvx::editor::WriteModelFile(kit, *state, directory);
    Check(steps.empty());
    Check(written.has_value() == !lost);
    Check(!written || *written == "M.KMD");
    if (cut_reads) {
        // The case as cut: the model file still reads.
        auto again = std::make_unique<kvx::WholeModel>();
        kvx::LoadWholeModel("M.KMD", *again); // an error stop here escapes: a finding
    } else {
        Check(ReadFile("M.KMD") == (lost ? bytes : expected));
    }
    kvx::editor::RemoveWorkFiles("");
    Check(ListDir() == "M.KMD");
    return 0;
}
