// The solver's program-wide tables and values. The solver's main owns one SolverState;
// every phase routine works on it in place. Index ranges are those of the tables as the
// flow creates them (1-based where the data is numbered from 1); every index is checked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/result_records.h"
#include "platform/table.h"
#include "solver/input_stream.h"
#include "solver/listing.h"

namespace kvx::solver {

// One member's matrices, built once and used by every load case (12 x 12, the member's DOFs
// i then j).
struct MemberMatrices {
    std::array<double, 144> global{};     // T' K T, with the inclined-end transform, row-major
    std::array<double, 144> force_cols{}; // P = K T (P Tinc at an inclined end), P(j, c) at 12c + j
};

// One member's axes, kept apart from its matrices: a case's loads turn through every loaded
// member's, and they stay close together.
struct MemberFrame {
    std::array<double, 9> rotation{}; // direction cosine record
    // The inclined-end transform, row-major; only a member with an inclined end has one.
    std::unique_ptr<const std::array<double, 144>> inclined;
};

struct SolverState {
    // --- Run identity (main flow) ---
    std::string data_directory;   // data directory ("" = current directory)
    std::string file_name;        // analysis data file name, without directory
    std::string reserved_setting; // second string of the drive settings file, carried through
    std::string frame_name;

    // --- Counts ---
    int nn = 0;        // node count NN
    int nmat = 0;      // material count
    int nsec = 0;      // section count
    int nmem = 0;      // member count NMEM
    int nspring = 0;   // elastic support count
    int ninclined = 0; // inclined node count
    int nlc = 0;       // load case count NLC
    int ncomb = 0;     // combination count NCOMB
    int influence = 0; // influence-line flag
    int ndof = 0;      // NDOF = 6 NN
    int nfree = 0;     // free DOF count NFREE
    int neq = 0;       // equation count NEQ
    long nprof = 0;    // profile length NPROF (32-bit: the store limit stays 32767)
    int nreac = 0;     // reaction node count NREAC

    // --- Listing ---
    int lines_left = 0;           // lines-left counter of the result listing
    int listing_mode = 1;         // 1 load cases, 2 combinations
    double store_size = 0;        // S, a whole number
    Table<std::string> form;      // listing form strings, 1..73 in file order
    Table<Picture> form_pictures; // the same parsed as pictures

    // --- Start-up work tables ---
    Table2<int16_t> coef1, coef2, coef3; // beam coefficient tables 3x10, 3x10, 3x3
    Table<double> dircos;                // direction cosine record 1..9
    Table2<float> axis;                  // axis matrix 1..3 x 1..3
    Table2<double> wm1, wm2, wm3, wm4;   // member work matrices 1..12 x 1..12 (13 x 13 with 0)
    Table<double> wv1, wv2, wv3;         // member work vectors 0..12

    // --- Nodes (1..NN unless said) ---
    Table<float> x, y, z;
    Table<int16_t> restraint_upper, restraint_lower;
    Table<int16_t> restraint;       // restraint flags 1..6NN
    Table<int16_t> cum_restrained;  // cumulative restrained count 1..6NN
    Table<int32_t> diag;            // diagonal address table 1..6NN+1 (32-bit)
    Table<double> dof_force;        // DOF force vector 1..6NN+1 (per case)
    Table<int16_t> user_number;     // internal -> user, 0..NN
    Table<int16_t> internal_number; // user -> internal, 1..NN
    Table<int16_t> reaction_nodes;  // 1..NN
    Table<double> eq_load;          // equation load vector 1..6NN+1
    Table<int16_t> master;          // master node 1..NN (0 none)
    Table2<int16_t> eq;             // equation number table 1..6 x 1..NN
    Table<double> dof_disp;         // DOF displacement vector 1..6NN+1
    Table2<float> prescribed;       // prescribed displacement table 1..NN x 0..6

    // --- Materials and sections ---
    Table<float> e, g, alpha;                // 1..nmat
    Table<float> area, asy, asz, ix, iy, iz; // 1..nsec

    // --- Members (1..NMEM) ---
    Table<int16_t> member_load_flag; // per case
    Table<double> length;
    Table<int16_t> start_node, end_node, material, section;
    Table<double> angle;
    Table<int16_t> end_code;
    Table2<int16_t> meq;            // member equation table 1..12 x 1..NMEM
    Table<double> phi_z, phi_y;     // shear factors
    Table2<double> end_force;       // member end force table 1..NMEM x 1..12 (per case)
    Table<int16_t> prestress_flag;  // prestress work tables
    Table2<double> prestress_force; // 1..NMEM x 1..12

    // --- Elastic supports and inclined nodes ---
    Table<int16_t> spring_node; // 0..nspring
    Table2<float> spring_k;     // 0..nspring x 1..6
    Table2<int16_t> inclined;   // 0..ninclined x 0..3

    // --- Profile store ---
    Table<double> a; // 1..S

    // --- Load cases ---
    Table<std::string> case_names; // 0..NLC

    // --- Output phase ---
    Table2<float> end_pair;    // member end value pair 1..6 x 1..2
    Table2<float> disp_table;  // 1..6NN x 1..NLC
    Table2<float> react_table; // 1..6NN x 1..NLC

    // --- Combinations ---
    Table<std::string> comb_names; // 0..NCOMB
    Table<int16_t> comb_terms;     // 0..NCOMB
    Table2<int16_t> comb_case;     // 0..NCOMB x 1..NLC
    Table2<float> comb_factor;     // 0..NCOMB x 1..NLC

    // --- Run files, settings and per-case counts (flow, input and listing phases) ---
    std::unique_ptr<kvx::ValueStream> cdt; // analysis data file, read in sequence all run
    std::unique_ptr<RunLock> lock;         // on the analysis data file, until its files are written
    Listing rst;                           // result listing file, open all run
    // The result record files and the factorised stiffness file, built in memory and
    // written with the listing when the run ends.
    ResultImage dsp, frc, rac;
    std::string dss;
    // The influence files of influence mode, built the same way: bytes up to extent.
    struct InfluenceImage {
        std::string bytes;
        std::size_t extent = 0;
        bool created = false;
    };
    InfluenceImage ind, inf, inr;
    // Free-memory figure in bytes that the profile store is sized from (INT(free/8) - 3000
    // entries). There is no DOS memory arena here; a test lowers it to force error 301.
    long free_memory = 524288;
    // The load case whose records the analysis data file is read in (for the message of a
    // load naming no node or member).
    int case_read = 0;
    // Counts of the current load case's load count line: node loads, prescribed
    // displacements, member loads, temperature loads, prestress loads.
    std::array<int, 5> load_counts{};

    // --- Mechanics work values (member axes, stiffness, equations, recovery) ---
    // wm1 member stiffness matrix K, wm2 member force matrix P = K T, wm3 inclined
    // transform, wm4 scratch product; wv1..wv3 member vectors.
    bool inclined_found = false; // the last InclinedForceTransform found an inclined end
    std::vector<MemberMatrices> member_matrices; // members 1..NMEM at 0..NMEM-1
    std::vector<MemberFrame> member_frames;      // the same
    Table2<int16_t> dof_owner; // 1..6 x 1..NN: node whose prescribed value a DOF without
                               // an equation takes (the node itself, or its final master)
};

// The tables of one load case while it is solved and its forces recovered, held apart from
// the run's own so that the next case can be read into those meanwhile (load_case_reader.h).
struct CaseTables {
    Table<double> dof_force, eq_load;
    Table2<double> end_force;
    Table2<float> prescribed;
};

// The case read last into t, and t's tables to the run for the next.
inline void SwapCaseTables(SolverState& s, CaseTables& t) {
    std::swap(s.dof_force, t.dof_force);
    std::swap(s.eq_load, t.eq_load);
    std::swap(s.end_force, t.end_force);
    std::swap(s.prescribed, t.prescribed);
}

} // namespace kvx::solver
