#include "editor/model_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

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

constexpr const char* kReplaceQuestion = "既にあるＦＩＬＥを置き換えますか";
constexpr const char* kLostCasesStart = "荷重ケ－ス ";
constexpr const char* kLostCasesEnd = " の作業ＦＩＬＥが読めないため保存しません";
constexpr std::size_t kLostListWidth = 24; // bytes of case numbers the message line holds

// Load cases 1 to the count as the work files hold them (the unsaved case from memory);
// a case without work file is empty. Returns the cases whose work file this run wrote and
// that do not read back: what they held is not in whole.
std::vector<int> GatherLoadCases(Kit& kit, const EditorState& state, WholeModel& whole) {
    const ModelData& model = state.model;
    std::vector<int> lost;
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
        const bool written = state.written_cases.test(static_cast<std::size_t>(c));
        if (!WorkFileExists(state.data_directory, c)) {
            if (written) lost.push_back(c);
            continue;
        }
        const std::string path = WorkFilePath(state.data_directory, c);
        try {
            ValueStream in = ValueStream::FromFile(path);
            ReadLoadCaseSection(in, name, lc);
        } catch (const ErrorStop& e) {
            name.clear();
            lc = LoadCase{};
            if (written) {
                lost.push_back(c);
                continue;
            }
            // Not written by this run (put there from outside): told, the case empty.
            FileErrorWindow(kit, path, e);
        }
    }
    return lost;
}

// Names the cases whose work file is lost (the first one's path, then the numbers).
void TellLostCases(Kit& kit, const EditorState& state, const std::vector<int>& lost) {
    std::string list;
    for (int c : lost) {
        const std::string item = (list.empty() ? "" : ",") + std::to_string(c);
        if (list.size() + item.size() > kLostListWidth - 4) {
            list += ",...";
            break;
        }
        list += item;
    }
    FileErrorWindow(kit, WorkFilePath(state.data_directory, lost.front()),
                    kLostCasesStart + list + kLostCasesEnd);
}

// Whether something other than the file read at start is at path, so that writing there
// replaces it.
bool ReplacesAnotherFile(const EditorState& state, const std::string& path) {
    struct stat at {};
    if (::lstat(path.c_str(), &at) != 0) return false;
    if (state.input_device != kInputFile) return true;
    struct stat read {};
    const std::string read_path = DosJoinPath(state.data_directory, state.model_file_name);
    return ::stat(read_path.c_str(), &read) != 0 || ::stat(path.c_str(), &at) != 0 ||
           at.st_dev != read.st_dev || at.st_ino != read.st_ino;
}

// A plain write would not open an existing file it may not write (a read-only model): that
// file is not replaced either.
void RefuseUnwritable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        RaiseErrorStopAt(kErrDiskWriteProtected, path + ": " + std::strerror(errno));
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
    state.written_cases.reset();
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
            state.written_cases.set(static_cast<std::size_t>(c));
        }
    } catch (const ErrorStop& e) {
        kit.WinClose();
        RemoveWorkFiles(state.data_directory);
        state.written_cases.reset();
        if (failure) *failure = HostToScreen(failed_file) + ": " + e.closing_line();
        FileErrorWindow(kit, failed_file, e);
        return ReadResult::kFailed;
    }
    kit.WinClose();
    return ReadResult::kRead;
}

std::optional<std::string> WriteModelFile(Kit& kit, EditorState& state, std::string& directory) {
    auto whole = std::make_unique<WholeModel>();
    whole->data = state.model;
    const std::vector<int> lost = GatherLoadCases(kit, state, *whole);
    if (!lost.empty()) {
        TellLostCases(kit, state, lost);
        return std::nullopt;
    }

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

    // A name typed again after a refusal starts from the one refused.
    auto ask_again = [&] {
        const std::string refused_dir = directory, refused_name = name;
        NewFileNameWindow(kit, refused_dir, refused_name, directory, name);
        ask_name = true;
    };
    for (;;) {
        const std::string path = DosJoinPath(directory, name);
        if (ask_name && ReplacesAnotherFile(state, path)) {
            int16_t replace = 0;
            AskYesNo(kit, kReplaceQuestion, replace);
            if (replace == 0) {
                ask_again();
                continue;
            }
        }
        WaitMessage(kit, kWritingMessage);
        try {
            RefuseUnwritable(path);
            SaveWholeModel(path, *whole);
            break;
        } catch (const ErrorStop& e) {
            kit.WinClose();
            FileErrorWindow(kit, path, e);
            ask_again();
        }
    }
    kit.WinClose();
    // Names as written, the last case current.
    state.model.load_case_names = whole->data.load_case_names;
    if (!whole->load_cases.empty()) state.model.current_load_case = whole->load_cases.back();
    return name;
}

} // namespace kvx::editor
