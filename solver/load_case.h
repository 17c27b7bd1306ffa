// One load-case section of the analysis data file: its header, node loads, prescribed
// displacements, member, temperature and prestress loads. Reading a case reads, checks and
// lists each record against the run's model, which it only reads (fatal errors 501, 5011,
// 502, 503, 504), into a value of the case's own; taking the case lists its lines in the
// result listing and enters its loads into the run's case tables. So a case can be read on
// a thread of its own while the run goes on (load_case_reader.h).
#pragma once

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "model/model_data.h"
#include "solver/listing_pieces.h"
#include "solver/solver_io.h"

namespace kvx::solver {

// What reading one load case gives: its records as read (each checked), its listing lines
// and the listing's page counter after them, and the stop it met (its lines up to it kept).
struct ReadCase {
    int number = 0;
    std::string name;
    // Node loads, prescribed displacements, member, temperature and prestress loads.
    std::array<int, 5> counts{};
    std::vector<NodeLoadRecord> node_loads;
    std::vector<PrescribedDisplacementRecord> prescribed_displacements;
    std::vector<MemberLoadRecord> member_loads;
    std::vector<TemperatureLoadRecord> temperature_loads;
    std::vector<PrestressLoadRecord> prestress_loads;
    CaseTables tables; // its loads entered, its equation load vector made
    ListingPiece lines{0, 0};
    int lines_left = 0;
    int fatal_code = 0;       // a fatal error met, 0 none
    std::exception_ptr error; // any other stop met
};

// Reads load case c (its name line on) from in and enters its loads into tables of its own;
// the listing stands at lines_left. A stop met is kept in the value, never raised.
ReadCase ReadLoadCase(const SolverState& run, kvx::ValueStream& in, int c, int lines_left);
// Whether reading the case met a stop, after which nothing more is read.
inline bool CaseStopped(const ReadCase& read) {
    return read.fatal_code != 0 || read.error;
}

// The case becomes the run's: its lines listed, its name and counts kept, its stop raised (a
// fatal error through io); else its tables handed over.
CaseTables TakeLoadCase(SolverState& s, SolverIo& io, ReadCase&& read);
// The tables of one load case made anew for the model s, for a case to be entered into.
void NewCaseTables(const SolverState& s, CaseTables& t);
// The loads of a case read into tables t made anew (NewCaseTables), on the model s.
void EnterLoads(const SolverState& s, CaseTables& t, const ReadCase& read);

// Items named by a range pair (a, b): a..b for b > 0, a alone for b = 0, a and |b| for
// b < 0. The pair (a, -a), whose step would be 0, names a alone. Walked in a range-for
// without building a list.
struct PairItems {
    struct Iterator {
        long item, step;
        long left;
        int operator*() const { return static_cast<int>(item); }
        Iterator& operator++() { return item += step, --left, *this; }
        bool operator!=(const Iterator& end) const { return left != end.left; }
    };
    Iterator begin() const { return {first, step, count}; }
    Iterator end() const { return {0, 0, 0}; }
    long first, step, count;
};
PairItems RangePairItems(int a, int b);

} // namespace kvx::solver
