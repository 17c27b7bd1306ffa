// The solver's program-wide tables and values, in named parts. The solver's main owns one
// SolverState. Index ranges are those of the tables as the flow creates them (1-based where
// the data is numbered from 1); every index is checked.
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

// The global stiffness of the equations in a profile (skyline) store, factorised there in
// place (skyline.h), with the tables derived from it.
struct ProfileStiffness {
    double capacity = 0;     // store size S, a whole number
    Table<double> store;     // the profile column by column, 1..S; L D L' once factorised
    Table<int32_t> diagonal; // address of each equation's diagonal, 1..6NN+1 (32-bit)
    int equations = 0;       // NEQ
    long length = 0;         // NPROF (32-bit: the store limit stays 32767)
    bool factorised = false; // the store holds L D L'
};

// Who the run is: its files and settings. The data file is read in sequence all run; a load
// case read ahead holds it while it is read (load_case_reader.h).
struct RunFiles {
    std::string data_directory;   // data directory ("" = current directory)
    std::string file_name;        // analysis data file name, without directory
    std::string reserved_setting; // second string of the drive settings file, carried through
    std::unique_ptr<kvx::ValueStream> cdt; // analysis data file
    std::unique_ptr<RunLock> lock;         // on the analysis data file, until its files are written
};

// The counts of the structure and of the loads, and the capacity they are held to.
struct RunCounts {
    std::string frame_name;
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
    int nreac = 0;     // reaction node count NREAC
    // Free-memory figure in bytes that the profile store is sized from (INT(free/8) - 3000
    // entries). There is no DOS memory arena here; a test lowers it to force error 301.
    long free_memory = 524288;
};

// The result listing: its file, its form strings and where it stands on its page.
struct ListingState {
    Listing rst;                  // result listing file, open all run
    int lines_left = 0;           // lines-left counter of the result listing
    int listing_mode = 1;         // 1 load cases, 2 combinations
    Table<std::string> form;      // listing form strings, 1..73 in file order
    Table<Picture> form_pictures; // the same parsed as pictures
};

// The nodes, their supports and their equations (1..NN unless said).
struct NodeTables {
    Table<float> x, y, z;
    Table<int16_t> restraint_upper, restraint_lower;
    Table<int16_t> restraint;       // restraint flags 1..6NN
    Table<int16_t> cum_restrained;  // cumulative restrained count 1..6NN
    Table<int16_t> user_number;     // internal -> user, 0..NN
    Table<int16_t> internal_number; // user -> internal, 1..NN
    Table<int16_t> reaction_nodes;  // 1..NN
    Table<int16_t> master;          // master node 1..NN (0 none)
    Table2<int16_t> eq;             // equation number table 1..6 x 1..NN
    Table2<int16_t> dof_owner;      // 1..6 x 1..NN: node whose prescribed value a DOF without
                                    // an equation takes (the node itself, or its final master)
    Table<int16_t> spring_node;     // elastic supports 0..nspring
    Table2<float> spring_k;         // 0..nspring x 1..6
    Table2<int16_t> inclined;       // inclined nodes 0..ninclined x 0..3
};

// The members with their materials and sections, and what is built from them once: the beam
// coefficient tables and every member's matrices and axes (member_stiffness.h).
struct MemberTables {
    Table<float> e, g, alpha;                // materials 1..nmat
    Table<float> area, asy, asz, ix, iy, iz; // sections 1..nsec
    Table<double> length;                    // members 1..NMEM
    Table<int16_t> start_node, end_node, material, section;
    Table<double> angle;
    Table<int16_t> end_code;
    Table2<int16_t> meq;                         // member equation table 1..12 x 1..NMEM
    Table<double> phi_z, phi_y;                  // shear factors
    Table2<double> prestress_force;              // 1..NMEM x 1..12
    Table2<int16_t> coef1, coef2, coef3;         // beam coefficient tables 3x10, 3x10, 3x3
    std::vector<MemberMatrices> member_matrices; // members 1..NMEM at 0..NMEM-1
    std::vector<MemberFrame> member_frames;      // the same
};

// The tables of one load case while its loads are entered, it is solved and its forces
// recovered. Each load case (or unit-load position) holds a set of its own (load_case.h);
// the run's state holds none.
struct CaseTables {
    Table<double> dof_force, eq_load; // DOF force vector, equation load vector 1..6NN+1
    Table2<double> end_force;         // member end force table 1..NMEM x 1..12
    Table2<float> prescribed;         // prescribed displacement table 1..NN x 0..6
    Table<int16_t> member_load_flag;  // 1..NMEM
    Table<int16_t> prestress_flag;    // 1..NMEM
};

// The load cases and combinations as the run reads them.
struct LoadCases {
    Table<std::string> case_names; // 0..NLC
    // Counts of the current load case's load count line: node loads, prescribed
    // displacements, member loads, temperature loads, prestress loads.
    std::array<int, 5> load_counts{};
    // The load case whose records the analysis data file is read in (for the message of a
    // load naming no node or member).
    int case_read = 0;
    Table<std::string> comb_names; // 0..NCOMB
    Table<int16_t> comb_terms;     // 0..NCOMB
    Table2<int16_t> comb_case;     // 0..NCOMB x 1..NLC
    Table2<float> comb_factor;     // 0..NCOMB x 1..NLC
};

// What the run gives: the last case's displacements, the result record files and the
// factorised stiffness file built in memory and written with the listing when the run ends,
// the influence files of influence mode, and the output phase's tables of every case.
struct RunResults {
    Table<double> dof_disp; // DOF displacement vector 1..6NN+1
    ResultImage dsp, frc, rac;
    std::string dss;
    // An influence file: bytes up to extent.
    struct InfluenceImage {
        std::string bytes;
        std::size_t extent = 0;
        bool created = false;
    };
    InfluenceImage ind, inf, inr;
    Table2<float> end_pair;    // member end value pair 1..6 x 1..2
    Table2<float> disp_table;  // 1..6NN x 1..NLC
    Table2<float> react_table; // 1..6NN x 1..NLC
};

// The solver's run: its named parts. The solver's main owns one; a routine takes the parts
// it uses (a SolverState gives each of them).
struct SolverState : RunFiles,
                     RunCounts,
                     ListingState,
                     NodeTables,
                     MemberTables,
                     LoadCases,
                     RunResults {
    ProfileStiffness stiffness; // the global stiffness, in its profile store
};

} // namespace kvx::solver
