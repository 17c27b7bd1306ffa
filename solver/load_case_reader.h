// The load cases read ahead: while a case is solved and its forces recovered, the cases
// after it are read on a thread of the reader's own. The thread is handed the analysis data
// file and the listing's page counter, and hands back each case read (load_case.h), then the
// file once it has read the last case or met a stop; it reads the run's model and writes
// nothing of the run's. The run takes the cases in turn: their listing lines, their
// stops, their loads, so that the listing, the screen and every stop are those of cases read
// in turn; cases read ahead and never taken (a stop key, an error in a case before) leave
// nothing behind.
#pragma once

#include <memory>
#include <thread>

#include "model/model_data.h"
#include "solver/handoff.h"
#include "solver/load_case.h"
#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::solver {

class LoadCaseReader {
  public:
    explicit LoadCaseReader(SolverState& s) : s_(s), model_(s) {}
    // Drops the cases read ahead and ends the thread.
    ~LoadCaseReader() { Drop(); }
    LoadCaseReader(const LoadCaseReader&) = delete;
    LoadCaseReader& operator=(const LoadCaseReader&) = delete;

    // Starts reading the cases from c to the last while the caller goes on. Where no thread
    // starts, one thread is asked for (KVX_THREADS=1) or only one processor is there, nothing
    // is read before the case is taken. While the threads read, later calls change nothing.
    void ReadAhead(int c);
    // Case c becomes the run's (TakeLoadCase), read here unless it was read ahead; its
    // tables. The cases read ahead are taken in turn.
    CaseTables Take(SolverIo& io, int c);
    // The cases read ahead that are not to be taken: the thread ended, the data file back
    // and the page counter as it stood before the next case.
    void Drop() noexcept;

  private:
    // What the thread is handed while it reads. It never waits for room: a thread that
    // slept would be woken late on a busy machine, and the run would wait for it.
    struct Ahead {
        explicit Ahead(std::unique_ptr<kvx::ValueStream> f) : file(std::move(f)) {}
        std::unique_ptr<kvx::ValueStream> file;
        Handoff<ReadCase> read{kMaxLoadCases};
        std::thread thread;
    };
    void Read(Ahead& ahead, int first, int lines_left) const;
    SolverState& s_;
    const SolverState& model_; // all the thread sees of the run
    std::unique_ptr<Ahead> ahead_;
    int next_taken_ = 0; // the next case to be taken from the thread
    bool no_thread_ = false;
};

} // namespace kvx::solver
