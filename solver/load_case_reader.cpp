#include "solver/load_case_reader.h"

#include <system_error>

#include "platform/thread_placement.h"
#include "solver/input.h"

namespace kvx::solver {

namespace {

// A thread waiting for the other spins this many times before it sleeps on the condition
// (some tens of microseconds): a hand-off that is nearly ready is taken at once, and one that
// is not leaves the processor to whatever else is to run, the other thread among them.
constexpr unsigned kSpins = 2048;

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// True once ready() holds, false when the spin ran out first.
template <class Ready> bool Spin(Ready ready) {
    for (unsigned i = 0; i < kSpins; ++i) {
        if (ready()) return true;
        CpuRelax();
    }
    return ready();
}

} // namespace

LoadCaseReader::~LoadCaseReader() {
    Drop();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LoadCaseReader::ReadAhead(int c) {
    if (no_thread_) return;
    if (!thread_.joinable()) {
        // On one processor the reading would only wait its turn.
        if (!HelperThreadsAllowed() || UsableCpuCount() < 2) {
            no_thread_ = true;
            return;
        }
        try {
            thread_ = ThreadOffThisCpu([this] { Run(); });
        } catch (const std::system_error&) {
            no_thread_ = true; // every case is read when it is taken
            return;
        }
    }
    if (!s_.cdt) return; // read when taken, which stops for the missing file
    file_ = std::move(s_.cdt);
    lines_left_ = s_.lines_left;
    read_case_ = c;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        reading_ = true;
        to_read_ = c;
    }
    changed_.notify_all();
}

void LoadCaseReader::WaitRead() {
    if (Spin([this] { return !reading_; })) return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !reading_; });
}

CaseTables LoadCaseReader::Take(SolverIo& io, int c) {
    if (read_case_ != c)
        return TakeLoadCase(s_, io, ReadLoadCase(s_, DataFile(s_), c, s_.lines_left));
    WaitRead();
    read_case_ = 0;
    s_.cdt = std::move(file_);
    return TakeLoadCase(s_, io, std::move(read_));
}

void LoadCaseReader::Drop() noexcept {
    if (read_case_ == 0) return;
    WaitRead();
    read_case_ = 0;
    s_.cdt = std::move(file_);
}

void LoadCaseReader::Run() {
    for (;;) {
        const auto given = [this] { return to_read_ != 0 || done_; };
        if (!Spin(given)) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, given);
        }
        const int c = to_read_.exchange(0);
        if (c == 0) return; // done
        read_ = ReadLoadCase(model_, *file_, c, lines_left_);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            reading_ = false;
        }
        changed_.notify_all();
        if (c >= model_.nlc) return; // nothing is read after the last case
    }
}

} // namespace kvx::solver
