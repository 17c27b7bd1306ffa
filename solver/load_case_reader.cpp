#include "solver/load_case_reader.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/thread_placement.h"
#include "solver/load_case.h"

namespace kvx::solver {

namespace {

// A fatal error met while reading ahead: shown through the run's io when the case is taken.
struct FatalLater {
    int code;
};

// The io of a case read ahead, which only ever raises a fatal error; the screen and the
// keys are the run's own thread's.
class ReadAheadIo final : public SolverIo {
  public:
    [[noreturn]] void Fatal(SolverState&, int code) override { throw FatalLater{code}; }
    void Progress(std::string_view) override { Unexpected(); }
    int PollKey() override { Unexpected(); }
    std::string TimeOfDay() override { Unexpected(); }

  private:
    [[noreturn]] static void Unexpected() {
        throw std::logic_error("a load case read ahead used the screen or the keys");
    }
};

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

void NewCaseTables(SolverState& s) {
    s.dof_force.Create(1, 6 * s.nn + 1);
    s.end_force.Create(1, s.nmem, 1, 12);
    s.member_load_flag.Create(1, s.nmem);
    s.prestress_flag.Create(1, s.nmem);
}

namespace {

// Case c into the run's case tables made anew.
void ReadCase(SolverState& s, SolverIo& io, int c) {
    NewCaseTables(s);
    ReadLoadCase(s, io, c);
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
    // The run's thread holds the listing and the tables until the reading starts.
    s_.rst.Hold();
    lines_left_ = s_.lines_left;
    read_case_ = c;
    fatal_code_ = 0;
    error_ = nullptr;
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

void LoadCaseReader::Take(SolverIo& io, int c) {
    if (read_case_ != c) {
        ReadCase(s_, io, c);
        return;
    }
    WaitRead();
    read_case_ = 0;
    const std::exception_ptr error = std::move(error_);
    error_ = nullptr;
    s_.rst.Release();
    if (fatal_code_ != 0) io.Fatal(s_, fatal_code_);
    if (error) std::rethrow_exception(error);
}

void LoadCaseReader::Drop() noexcept {
    if (read_case_ == 0) return;
    WaitRead();
    read_case_ = 0;
    error_ = nullptr;
    s_.rst.Drop();
    s_.lines_left = lines_left_;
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
        try {
            ReadAheadIo io;
            ReadCase(s_, io, c);
        } catch (const FatalLater& f) {
            fatal_code_ = f.code;
        } catch (...) {
            error_ = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            reading_ = false;
        }
        changed_.notify_all();
        if (c >= s_.nlc) return; // nothing is read after the last case
    }
}

} // namespace kvx::solver
