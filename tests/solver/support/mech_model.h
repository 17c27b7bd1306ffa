// Little models for the mechanics tests: a SolverState filled as the input phase leaves it,
// a fake of the program around the phases, and the phases run in the flow's order.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::test {

using solver::CaseTables;
using solver::SolverIo;
using solver::SolverState;

struct FatalCalled {
    int code;
};
struct RunEnded {};

class FakeIo : public SolverIo {
  public:
    [[noreturn]] void Fatal(SolverState&, int code) override { throw FatalCalled{code}; }
    void Progress(std::string_view text) override { progress += text; }
    int PollKey() override {
        ++polls;
        if (keys.empty()) return 0;
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    std::string TimeOfDay() override { return "12:34:56"; }

    std::string progress;
    std::deque<int> keys;
    int polls = 0;
};

class MechModel {
  public:
    // Restraint digits d1..d6 as text ("110001"); returns the node number.
    int Node(double x, double y, double z, const std::string& restraint = "000000", int master = 0);
    int Material(double e, double g, double alpha = 0);
    int Section(double a, double asy, double asz, double ix, double iy, double iz);
    int Member(int ni, int nj, int mat = 1, int sec = 1, double angle = 0, int end_code = 0);
    void Spring(int node, const std::array<double, 6>& k);
    void Inclined(int node, int xnode, int ynode);

    // The state after input (lengths, shear factors, restraint counts); a case's tables are
    // made apart (NewCase).
    SolverState Build(double store_size = 32767) const;

  private:
    struct N {
        double x, y, z;
        std::string r;
        int master;
    };
    struct M {
        int ni, nj, mat, sec;
        double angle;
        int code;
    };
    std::vector<N> nodes_;
    std::vector<std::array<double, 3>> mats_;
    std::vector<std::array<double, 6>> secs_;
    std::vector<M> mems_;
    std::vector<std::pair<int, std::array<double, 6>>> springs_;
    std::vector<std::array<int, 3>> inclined_;
};

// SkylineSetup, AssembleStiffness, SkylineDecompose.
void StiffnessPhases(SolverState& s, SolverIo& io);
// A case's tables made anew (as the flow does before each case), the displacements cleared.
CaseTables NewCase(SolverState& s);
// AssembleLoadVector, SkylineSolve, ExpandDisplacements, MemberEndForces.
void SolveCase(SolverState& s, CaseTables& c, SolverIo& io);
// A node load component d (1..6) at node n, as the node load block adds it.
void AddNodeLoad(CaseTables& c, int n, int d, double value);
// Displacement of DOF d of node n, and the reaction there after recovery.
double Disp(const SolverState& s, int n, int d);
double Reaction(const CaseTables& c, int n, int d);

// Relative closeness: |a - b| <= tol * max(|b|, floor); an expected 0 against the floor
// (1 when none is given).
::testing::AssertionResult Near(double a, double b, double tol = 1e-9, double floor = 0.0);

} // namespace kvx::test
