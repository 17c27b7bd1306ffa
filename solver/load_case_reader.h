// The load cases read one ahead: while a case is solved and its forces recovered, the next
// is read, on a thread of the reader's own, into the run's case tables (the case being
// solved holds its own apart, CaseTables). What reading it gives the run - its listing
// lines, its error stop or fatal error - waits until the case is taken, so that the
// listing, the screen and every stop are those of cases read in turn; a case read ahead
// and never taken (a stop key, an error in the case before) leaves nothing behind.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::solver {

// The run's tables of one load case made anew, for the next case to be read into.
void NewCaseTables(SolverState& s);

class LoadCaseReader {
  public:
    explicit LoadCaseReader(SolverState& s) : s_(s) {}
    // Drops a case read ahead (waiting for it) and ends the thread.
    ~LoadCaseReader();
    LoadCaseReader(const LoadCaseReader&) = delete;
    LoadCaseReader& operator=(const LoadCaseReader&) = delete;

    // Starts reading case c while the caller goes on: its listing lines are held. The
    // reading thread keeps off the processor the caller ran on when it started. Where no
    // thread starts, or only one processor is there, nothing is read before the case is
    // taken. The thread ends after reading the last case.
    void ReadAhead(int c);
    // Case c becomes the run's, read here unless it was read ahead: its listing lines are
    // kept, and an error met in reading it is raised now (a fatal error through io).
    void Take(SolverIo& io, int c);
    // A case read ahead that is not to be taken: waited for, its lines taken back.
    void Drop() noexcept;

  private:
    void Run();
    void WaitRead();
    SolverState& s_;
    std::mutex mutex_; // for the sleeps; the flags are read without it while spinning
    std::condition_variable changed_;
    std::atomic<int> to_read_{0};      // the case the thread is to read, 0 none
    std::atomic<bool> reading_{false}; // until the thread has read it
    std::atomic<bool> done_{false};
    int read_case_ = 0; // the case read ahead, while it is not taken
    bool no_thread_ = false;
    int lines_left_ = 0;       // the listing's lines left before the case read ahead
    int fatal_code_ = 0;       // a fatal error met in reading it
    std::exception_ptr error_; // any other stop met in reading it
    std::thread thread_;
};

} // namespace kvx::solver
