// The load cases read one ahead: while a case is solved and its forces recovered, the next
// is read on a thread of the reader's own. The thread is handed the analysis data file and
// the listing's page counter, and hands back the case read (load_case.h) with the file; it
// reads the run's model and writes nothing of the run's. The run takes the case in turn:
// its listing lines, its stop, its loads, so that the listing, the screen and every stop are
// those of cases read in turn; a case read ahead and never taken (a stop key, an error in
// the case before) leaves nothing behind.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "solver/load_case.h"
#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::solver {

class LoadCaseReader {
  public:
    explicit LoadCaseReader(SolverState& s) : s_(s), model_(s) {}
    // Drops a case read ahead (waiting for it) and ends the thread.
    ~LoadCaseReader();
    LoadCaseReader(const LoadCaseReader&) = delete;
    LoadCaseReader& operator=(const LoadCaseReader&) = delete;

    // Starts reading case c while the caller goes on. Where no thread starts, one thread
    // is asked for (KVX_THREADS=1) or only one processor is there, nothing is read before
    // the case is taken. The thread ends after reading the last case.
    void ReadAhead(int c);
    // Case c becomes the run's (TakeLoadCase), read here unless it was read ahead; its
    // tables.
    CaseTables Take(SolverIo& io, int c);
    // A case read ahead that is not to be taken: waited for, the data file given back.
    void Drop() noexcept;

  private:
    void Run();
    void WaitRead();
    SolverState& s_;
    const SolverState& model_; // all the thread sees of the run
    std::mutex mutex_;         // for the sleeps; the flags are read without it while spinning
    std::condition_variable changed_;
    std::atomic<int> to_read_{0};      // the case the thread is to read, 0 none
    std::atomic<bool> reading_{false}; // until the thread has read it
    std::atomic<bool> done_{false};
    int read_case_ = 0; // the case read ahead, while it is not taken
    bool no_thread_ = false;
    // Handed to the thread with the case to read, and back with the case read.
    std::unique_ptr<kvx::ValueStream> file_;
    int lines_left_ = 0;
    ReadCase read_;
    std::thread thread_;
};

} // namespace kvx::solver
