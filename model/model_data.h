// The records of one frame model and the capacities of every program's tables.
#pragma once

#include <string>

#include "platform/table.h"

namespace kvx {

inline constexpr int kMaxNodes = 200;
inline constexpr int kMaxMaterials = 10;
inline constexpr int kMaxSections = 100;
inline constexpr int kMaxMembers = 200;
inline constexpr int kMaxElasticSupports = 50;
inline constexpr int kMaxInclinedNodes = 20;
inline constexpr int kMaxLoadCases = 50;
inline constexpr int kMaxCombinations = 50;
inline constexpr int kMaxCombinationTerms = 50;
inline constexpr int kMaxLoadRows = 200; // rows of each load kind in one load case

inline constexpr float kFullRestraint = 111111.0f;

// Byte lengths to which the editor's forms fill names with blanks.
inline constexpr int kFrameNameLength = 30;
inline constexpr int kLoadCaseNameLength = 25;
inline constexpr int kCombinationNameLength = 25;

// Integer fields hold 16-bit values (the reader stops on anything wider).
struct NodeRecord {
    int number = 0;
    float x = 0, y = 0, z = 0;
    float restraint = 0; // six digits x y z rx ry rz, 1 = restrained
    int master = 0;      // master node of a dependent node, 0 = none
};

struct MaterialRecord {
    int number = 0;
    float e = 0, g = 0, alpha = 0; // Young's and shear modulus, thermal expansion
};

struct SectionRecord {
    int number = 0;
    float a = 0, asy = 0, asz = 0, ix = 0, iy = 0, iz = 0;
};

template <class Angle> struct BasicMemberRecord {
    int number = 0;
    int start = 0, end = 0;
    int material = 0, section = 0;
    Angle angle = 0;  // >= 0 roll angle in degrees, -n reference node n
    int end_code = 0; // "zyzy": end i about z, y, end j about z, y; 1 = hinge
};
using MemberRecord = BasicMemberRecord<float>;
// The solver reads the member angle of the analysis data file as an 8-byte real.
using AnalysisMemberRecord = BasicMemberRecord<double>;

struct ElasticSupportRecord {
    int node = 0;
    float k[6] = {}; // Kx, Ky, Kz, Rx, Ry, Rz
};

struct InclinedNodeRecord {
    int node = 0, x_node = 0, y_node = 0;
};

struct NodeLoadRecord {
    int a = 0, b = 0; // range pair over user node numbers
    float p[6] = {};  // PX, PY, PZ, MX, MY, MZ
};

struct PrescribedDisplacementRecord {
    int node = 0;
    float d[6] = {}; // dx, dy, dz, rx, ry, rz
};

struct MemberLoadRecord {
    int m1 = 0, m2 = 0, type = 0;
    float wp = 0, al = 0;
};

struct TemperatureLoadRecord {
    int m1 = 0, m2 = 0;
    float change = 0;
};

struct PrestressLoadRecord {
    int m1 = 0, m2 = 0;
    float p[6] = {}; // Pi, Pj, Miy, Miz, Mjy, Mjz
};

// The load case held in memory; rows beyond the counts keep what they held.
struct LoadCase {
    int node_load_count = 0;
    int prescribed_displacement_count = 0;
    int member_load_count = 0;
    int temperature_load_count = 0;
    int prestress_load_count = 0;
    Table<NodeLoadRecord> node_loads{1, kMaxLoadRows};
    Table<PrescribedDisplacementRecord> prescribed_displacements{1, kMaxLoadRows};
    Table<MemberLoadRecord> member_loads{1, kMaxLoadRows};
    Table<TemperatureLoadRecord> temperature_loads{1, kMaxLoadRows};
    Table<PrestressLoadRecord> prestress_loads{1, kMaxLoadRows};
};

struct CombinationTerm {
    int load_case = 0;
    float factor = 0;
};

struct Combination {
    std::string name;
    int term_count = 0;
    Table<CombinationTerm> terms{1, kMaxCombinationTerms};
};

// The frame name line and the structure count line: the records of each structure group
// that follow.
struct StructureHeader {
    std::string frame_name;
    int node_count = 0;
    int material_count = 0;
    int section_count = 0;
    int member_count = 0;
    int elastic_support_count = 0;
    int inclined_node_count = 0;
};

// The structure: the header and a table of each record group at its capacity.
struct StructureData : StructureHeader {
    Table<NodeRecord> nodes{1, kMaxNodes};
    Table<MaterialRecord> materials{1, kMaxMaterials};
    Table<SectionRecord> sections{1, kMaxSections};
    Table<MemberRecord> members{1, kMaxMembers};
    Table<ElasticSupportRecord> elastic_supports{1, kMaxElasticSupports};
    Table<InclinedNodeRecord> inclined_nodes{1, kMaxInclinedNodes};
};

// One model: the structure, the load control values, the load case names, the current load
// case and the combinations. Row i of a group's table is its i-th record in file order.
struct ModelData : StructureData {

    int load_case_count = 0;
    int combination_count = 0;
    int influence_line = 0; // 0 normal analysis, 1 influence-line mode

    Table<std::string> load_case_names{1, kMaxLoadCases};
    LoadCase current_load_case;
    Table<Combination> combinations{1, kMaxCombinations};
};

} // namespace kvx
