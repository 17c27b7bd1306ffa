#include "solver/load_case_reader.h"

#include <system_error>

#include "platform/thread_placement.h"
#include "solver/input.h"

namespace kvx::solver {

void LoadCaseReader::ReadAhead(int c) {
    if (no_thread_ || ahead_) return;
    // On one processor the reading would only wait its turn.
    if (!HelperThreadsAllowed() || UsableCpuCount() < 2) {
        no_thread_ = true;
        return;
    }
    if (!s_.cdt) return; // read when taken, which stops for the missing file
    auto ahead = std::make_unique<Ahead>(std::move(s_.cdt));
    Ahead& a = *ahead;
    ahead_ = std::move(ahead);
    try {
        a.thread = ThreadOffThisCpu([this, &a, c, lines = s_.lines_left] { Read(a, c, lines); });
    } catch (const std::system_error&) {
        no_thread_ = true; // every case is read when it is taken
        Drop();
        return;
    }
    next_taken_ = c;
}

CaseTables LoadCaseReader::Take(SolverIo& io, int c) {
    std::optional<ReadCase> read;
    if (ahead_ && c == next_taken_) read = ahead_->read.Pop();
    if (!read) {
        Drop(); // nothing ahead: the case is read here
        return TakeLoadCase(s_, io, ReadLoadCase(s_, DataFile(s_), c, s_.lines_left));
    }
    ++next_taken_;
    if (CaseStopped(*read) || c >= model_.nlc) Drop(); // the thread reads no more
    return TakeLoadCase(s_, io, std::move(*read));
}

void LoadCaseReader::Drop() noexcept {
    if (!ahead_) return;
    ahead_->read.Stop(); // the cases in hand dropped; the thread reads no more
    if (ahead_->thread.joinable()) ahead_->thread.join();
    s_.cdt = std::move(ahead_->file);
    ahead_.reset();
    next_taken_ = 0;
}

void LoadCaseReader::Read(Ahead& a, int first, int lines_left) const {
    for (int c = first; c <= model_.nlc; ++c) {
        ReadCase read = ReadLoadCase(model_, *a.file, c, lines_left);
        lines_left = read.lines_left;
        const bool stopped = CaseStopped(read);
        if (!a.read.Push(std::move(read)) || stopped) break;
    }
    a.read.Close();
}

} // namespace kvx::solver
