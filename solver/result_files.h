// The result record files beside the analysis data file: fixed-length records of 200-byte
// blocks, one block per result component and one 4-byte little-endian real per load case.
//   "DSP" 1200 bytes per internal node: 6 blocks (x, y, z, rx, ry, rz)
//   "FRC" 2400 bytes per member: 12 blocks (end forces 1-6 at end i, 7-12 at end j)
//   "RAC" 1202 bytes per reaction node: its internal number (2 bytes), then 6 blocks
// Slot of component k, case c in a record: 200 (k - 1) + 4 (c - 1) (+ 2 in "RAC").
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "solver/solver_state.h"

namespace kvx::solver {

constexpr int kCaseSlots = 50;
constexpr int kBlockBytes = 4 * kCaseSlots;
constexpr int kDispRecord = 6 * kBlockBytes;      // 1200
constexpr int kForceRecord = 12 * kBlockBytes;    // 2400
constexpr int kReactRecord = 2 + 6 * kBlockBytes; // 1202

// Record access to one result file; records are numbered from 1.
class RecordFile {
  public:
    RecordFile(const std::string& path, int record_length, bool create = false);
    std::vector<unsigned char> Read(int r);
    void Write(int r, const std::vector<unsigned char>& record);
    void Close();

  private:
    std::fstream f_;
    std::string path_;
    int length_;
};

float GetSlot(const std::vector<unsigned char>& record, int offset);
void PutSlot(std::vector<unsigned char>& record, int offset, float v);

// The three file paths of a run.
std::string ResultPath(const SolverState& s, const char* ext);

// Creates the three files at their exact size: NN, member count and NREAC zero records (a
// reaction record carrying its node's internal number).
void CreateResultFiles(SolverState& s);
void WriteDisplacements(SolverState& s, int c); // column c from the DOF displacement vector
void WriteMemberForces(SolverState& s, int c);  // from the member end force table
void WriteReactions(SolverState& s, int c);     // from the DOF force vector
void ReadDisplacements(SolverState& s);         // all NLC columns into the displacement table
void ReadReactions(SolverState& s);             // into the reaction table

} // namespace kvx::solver
