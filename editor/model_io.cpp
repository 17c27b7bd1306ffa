#include "editor/model_io.h"

#include <memory>

#include "editor/dialogs.h"
#include "editor/work_files.h"
#include "kit/helpers_path.h"
#include "model/model_file.h"
#include "model/value_stream.h"
#include "platform/cp932.h"
#include "platform/dos_find.h"
#include "platform/error_stop.h"

namespace kvx::editor {

namespace {

constexpr const char* kReadingMessage = "ただ今、ＦＩＬＥよりＤＡＴＡの読込中";
constexpr const char* kWritingMessage = "ただ今、ＦＩＬＥよりＤＡＴＡの書込中";
constexpr const char* kKeepQuestion = "元のデ－タＦＩＬＥを保存しますか";
constexpr const char* kBusyMessage = "このデータディレクトリは別の kvxinp が使っています";

// Load cases 1 to the count as the work files hold them (the unsaved case from memory);
// a case without work file is empty.
void GatherLoadCases(Kit& kit, const EditorState& state, WholeModel& whole) {
    const ModelData& model = state.model;
    whole.load_cases.assign(static_cast<std::size_t>(std::max(model.load_case_count, 0)),
                            LoadCase{});
    for (int c = 1; c <= model.load_case_count; ++c) {
        LoadCase& lc = whole.load_cases[static_cast<std::size_t>(c - 1)];
        std::string& name = whole.data.load_case_names(c);
        if (c == state.unsaved_case) {
            name = model.load_case_names(c);
            lc = model.current_load_case;
            continue;
        }
        name.clear();
        if (!WorkFileExists(state.data_directory, c)) continue;
        const std::string path = WorkFilePath(state.data_directory, c);
        try {
            ValueStream in = ValueStream::FromFile(path);
            ReadLoadCaseSection(in, name, lc);
        } catch (const ErrorStop& e) {
            // What the file held is lost already; the case is written empty.
            FileErrorWindow(kit, path, e);
            name.clear();
            lc = LoadCase{};
        }
    }
}

} // namespace

bool ClaimDataDirectory(Kit& kit, EditorState& state) {
    using R = WorkDirectoryLock::Result;
    if (state.work_lock.held() && state.work_lock.directory() == state.data_directory) return true;
    const R r = state.work_lock.Acquire(state.data_directory);
    if (r == R::kBusy) {
        FileErrorWindow(kit, ShownDirectory(state.data_directory), kBusyMessage);
        return false;
    }
    RemoveWorkFiles(state.data_directory);
    return true;
}

ReadResult ReadModelFile(ProgramShell& shell, EditorState& state, std::string* failure) {
    Kit& kit = shell.kit();
    const std::optional<std::string> picked = shell.ChooseFile(state.data_directory, "*.KMD");
    if (!picked) {
        state.input_device = kInputKeyboard;
        return ReadResult::kEmpty;
    }
    std::string chosen = *picked, dir;
    SplitPath(dir, chosen);
    state.data_directory = dir;
    state.model_file_name = chosen;
    if (!ClaimDataDirectory(kit, state)) return ReadResult::kBusy;

    const std::string path = DosJoinPath(state.data_directory, state.model_file_name);
    WaitMessage(kit, kReadingMessage);
    std::string failed_file = path;
    try {
        // The whole file is read before any work file is written, so that one that does
        // not read leaves nothing behind.
        auto whole = std::make_unique<WholeModel>();
        LoadWholeModel(path, *whole);
        ModelData& model = state.model;
        model = whole->data;
        for (int c = 1; c <= model.load_case_count; ++c) {
            model.current_load_case = whole->load_cases[static_cast<std::size_t>(c - 1)];
            failed_file = WorkFilePath(state.data_directory, c);
            WriteWorkFile(state.data_directory, model, c);
        }
    } catch (const ErrorStop& e) {
        kit.WinClose();
        RemoveWorkFiles(state.data_directory);
        if (failure) *failure = HostToScreen(failed_file) + ": " + e.closing_line();
        FileErrorWindow(kit, failed_file, e);
        return ReadResult::kFailed;
    }
    kit.WinClose();
    return ReadResult::kRead;
}

std::string WriteModelFile(Kit& kit, EditorState& state, std::string& directory) {
    std::string name;
    bool ask_name = true;
    if (state.input_device == kInputFile) {
        int16_t keep = 0;
        AskYesNo(kit, kKeepQuestion, keep);
        if (keep == 0) {
            directory = state.data_directory;
            name = state.model_file_name;
            ask_name = false;
        }
    }
    if (ask_name)
        NewFileNameWindow(kit, state.data_directory, state.model_file_name, directory, name);

    WaitMessage(kit, kWritingMessage);
    auto whole = std::make_unique<WholeModel>();
    whole->data = state.model;
    GatherLoadCases(kit, state, *whole);
    for (;;) {
        const std::string path = DosJoinPath(directory, name);
        try {
            SaveWholeModel(path, *whole);
            break;
        } catch (const ErrorStop& e) {
            kit.WinClose();
            FileErrorWindow(kit, path, e);
            const std::string failed_dir = directory, failed_name = name;
            NewFileNameWindow(kit, failed_dir, failed_name, directory, name);
            WaitMessage(kit, kWritingMessage);
        }
    }
    kit.WinClose();
    // As after the Part's writer: names as written, the last case current.
    state.model.load_case_names = whole->data.load_case_names;
    if (!whole->load_cases.empty()) state.model.current_load_case = whole->load_cases.back();
    return name;
}

} // namespace kvx::editor
