#include "plotter/plot_data.h"

#include <cmath>
#include <optional>

#include "kit/file_select.h"
#include "kit/helpers_path.h"
#include "model/model_file.h"
#include "model/node_map.h"
#include "model/result_records.h"
#include "model/value_stream.h"
#include "platform/atomic_write.h"
#include "platform/dos_find.h"
#include "plotter/dialogs.h"

namespace kvx::plotter {

namespace {

// A file the tables cannot hold; what stays is the model read before.
struct Refusal {
    std::string reason;
};

[[noreturn]] void Refuse(std::string reason) {
    throw Refusal{std::move(reason)};
}

int Count(int n, int capacity, const char* what) {
    if (n < 0 || n > capacity) Refuse(std::string(what) + "の数が多すぎます");
    return n;
}

// The user number of internal node n of a record; 0 is allowed where the record may name
// no node.
int UserNode(const PlotModel& m, int n, bool zero_allowed = false) {
    if (zero_allowed && n == 0) return 0;
    if (n < 1 || n > kMaxNodes) Refuse("節点番号が範囲外です");
    const int k = m.map(n);
    if (k < 1 || k > m.node_count) Refuse("節点番号が範囲外です");
    return k;
}

// Reads `records` records of kind T that the plot model does not keep.
template <class T> void SkipRecords(ValueStream& in, int records) {
    T scratch;
    for (int k = 0; k < records; ++k)
        ReadRecord(in, scratch);
}

void ReadMap(PlotModel& m, const std::string& path) {
    const bool found = FileFound(path);
    // Without a map the file's numbers are the user numbers; with one, an internal number it
    // does not name has no user number (and is refused where a record uses it).
    for (int i = 0; i <= kMaxNodes; ++i)
        m.map(i) = static_cast<int16_t>(found ? 0 : i);
    if (!found) return;
    bool taken[kMaxNodes + 1] = {};
    ReadNodeMap(path, [&](int a, int b) {
        if (a < 1 || a > kMaxNodes || b < 1 || b > kMaxNodes) Refuse("節点番号が範囲外です");
        // Two internal nodes drawn at one user node would hide one of them.
        if (taken[a]) Refuse("節点番号が重複しています");
        taken[a] = true;
        m.map(b) = static_cast<int16_t>(a);
    });
}

void ReadStructure(PlotModel& m, ValueStream& in, std::string& frame_name) {
    StructureHeader h;
    ReadStructureHeader(in, h);
    frame_name = h.frame_name;
    m.node_count = static_cast<int16_t>(Count(h.node_count, kMaxNodes, "節点"));
    m.member_count = static_cast<int16_t>(Count(h.member_count, kMaxMembers, "部材"));
    m.support_count = static_cast<int16_t>(h.elastic_support_count);
    m.inclined_count =
        static_cast<int16_t>(Count(h.inclined_node_count, kMaxInclinedNodes, "傾斜節点"));
    // The result files hold one record per internal node: each needs a user number.
    for (int i = 1; i <= m.node_count; ++i)
        if (m.map(i) < 1 || m.map(i) > m.node_count) Refuse("節点番号が範囲外です");
    for (int r = 0; r < m.node_count; ++r) {
        NodeRecord node;
        ReadRecord(in, node);
        const int k = UserNode(m, node.number);
        m.x(k) = node.x, m.y(k) = node.y, m.z(k) = node.z;
        m.restraint(k) = node.restraint;
        m.master(k) = static_cast<int16_t>(UserNode(m, node.master, true));
    }
    SkipRecords<MaterialRecord>(in, h.material_count);
    SkipRecords<SectionRecord>(in, h.section_count);
    for (int r = 0; r < m.member_count; ++r) {
        MemberRecord member;
        ReadRecord(in, member);
        const int n = member.number;
        // The drawings run over members 1 to the member count: a number beyond it would
        // leave one of them without ends.
        if (n < 1 || n > m.member_count) Refuse("部材番号が範囲外です");
        m.start(n) = static_cast<int16_t>(UserNode(m, member.start));
        m.end(n) = static_cast<int16_t>(UserNode(m, member.end));
        // A negative angle names the internal number of the member's reference node, read
        // as the solver reads it (rounded to the nearest number), so that both draw the
        // member in the same axes.
        const float angle = member.angle;
        if (angle < 0) {
            const long ref = MemberReferenceNode(angle);
            if (ref < 1 || ref > kMaxNodes) Refuse("参照節点番号が範囲外です");
            m.reference(n) = static_cast<int16_t>(UserNode(m, static_cast<int>(ref)));
        } else {
            m.reference(n) = 0;
        }
        m.angle(n) = angle;
        m.end_code(n) = static_cast<int16_t>(member.end_code);
    }
    SkipRecords<ElasticSupportRecord>(in, m.support_count);
    for (int r = 1; r <= m.inclined_count; ++r) {
        InclinedNodeRecord rec;
        ReadRecord(in, rec);
        PlotModel::Inclined& row = m.inclined(r);
        row.node = static_cast<int16_t>(UserNode(m, rec.node));
        row.x_node = static_cast<int16_t>(UserNode(m, rec.x_node));
        row.y_node = static_cast<int16_t>(UserNode(m, rec.y_node));
    }
}

// The load count line of a load case section, then its five record groups, skipped.
void SkipLoadRecords(ValueStream& in) {
    int counts[5];
    for (int& n : counts)
        n = in.ReadInt();
    SkipRecords<NodeLoadRecord>(in, counts[0]);
    SkipRecords<PrescribedDisplacementRecord>(in, counts[1]);
    SkipRecords<MemberLoadRecord>(in, counts[2]);
    SkipRecords<TemperatureLoadRecord>(in, counts[3]);
    SkipRecords<PrestressLoadRecord>(in, counts[4]);
}

void ReadLoadControl(PlotModel& m, ValueStream& in) {
    m.load_case_count = static_cast<int16_t>(Count(in.ReadInt(), kMaxLoadCases, "荷重ケ－ス"));
    m.combination_count = static_cast<int16_t>(Count(in.ReadInt(), kMaxCombinations, "組合せ荷重"));
    m.influence_flag = static_cast<int16_t>(in.ReadInt());
    for (int c = 1; c <= m.load_case_count; ++c) {
        m.case_name(c) = in.ReadLine();
        SkipLoadRecords(in);
    }
    for (int k = 1; k <= m.combination_count; ++k) {
        m.combination_name(k) = in.ReadLine();
        m.term_count(k) =
            static_cast<int16_t>(Count(in.ReadInt(), kMaxCombinationTerms, "組合せ項"));
        for (int t = 1; t <= m.term_count(k); ++t) {
            CombinationTerm term;
            ReadRecord(in, term);
            m.term_case(k, t) = static_cast<int16_t>(term.load_case);
            m.term_factor(k, t) = term.factor;
        }
    }
}

} // namespace

Vec3 NodePoint(const PlotModel& m, int n) {
    return {m.x(n), m.y(n), m.z(n)};
}

bool InclinedNodeAxes(const PlotModel& m, int p, int q, int r, AxisMatrix& a) {
    return kvx::InclinedNodeAxes(NodePoint(m, p), NodePoint(m, q), NodePoint(m, r), a) ==
           AxesStatus::kOk;
}

bool ReadAnalysisData(PlotterState& s, const std::string& model_name) {
    PlotModel m = s.model; // entries the new file does not name keep their values
    std::string frame_name;
    // A set of the model's files a killed run left half renamed is settled before any is
    // looked at.
    FinishUnfinishedCommit(DosDataPath(s.data_directory, model_name));
    try {
        ReadMap(m, DosDataPath(s.data_directory, SetExtension(model_name, "rnm")));
        ValueStream in = ValueStream::FromFile(DosDataPath(s.data_directory, model_name));
        ReadStructure(m, in, frame_name);
        ReadLoadControl(m, in);
        for (int r = 1; r <= m.inclined_count; ++r) {
            const PlotModel::Inclined& row = m.inclined(r);
            AxisMatrix a{};
            if (!InclinedNodeAxes(m, row.node, row.x_node, row.y_node, a))
                Refuse("傾斜節点の軸が決まりません");
        }
    } catch (const Refusal& r) {
        Notice(s, model_name + "：" + r.reason);
        return false;
    }
    s.model = std::move(m);
    s.frame_name = frame_name;
    s.view.eye = {-500, 500, 500};
    s.view.view = {s.model.x(1), s.model.y(1), s.model.z(1)};
    return true;
}

DisplacementTable MakeDisplacementTable(const PlotModel& model) {
    return DisplacementTable(0, model.node_count, 0, 6);
}

namespace {

// The largest result value taken: far beyond any real structure's, and small enough that
// scales and combination factors cannot take it beyond the 4-byte reals the drawing uses.
constexpr float kLargestResult = 1e30f;

bool ResultValueFits(float v) {
    return std::isfinite(v) && std::fabs(v) <= kLargestResult;
}

// Case column c of a result file, or nothing (after a message naming the file) when the file
// is missing, holds fewer records than the model needs or a value that is not a result.
std::optional<ResultColumn> ReadColumn(PlotterState& s, const std::string& name,
                                       const ResultLayout& layout, int records, int c) {
    const std::string path = DosDataPath(s.data_directory, name);
    if (!FileFound(path)) {
        Notice(s, name + "：結果ファイルがありません");
        return std::nullopt;
    }
    if (c < 1 || c > kResultCaseSlots) {
        Notice(s, name + "：荷重ケ－ス番号が範囲外です");
        return std::nullopt;
    }
    try {
        ResultColumn col = ReadCaseColumn(path, layout, records, c);
        for (int r = 1; r <= records; ++r)
            for (int k = 1; k <= layout.components; ++k)
                if (!ResultValueFits(col.values(r, k))) {
                    Notice(s, name + "：結果ファイルの値が範囲外です");
                    return std::nullopt;
                }
        return col;
    } catch (const ErrorStop& e) {
        Notice(s, name + (e.number() == kErrInputPastEnd ? "：結果ファイルが短すぎます"
                                                         : "：結果ファイルが読めません"));
        return std::nullopt;
    }
}

} // namespace

bool ReadDisplacementCase(PlotterState& s, const std::string& result_name, int c,
                          DisplacementTable& table) {
    const PlotModel& m = s.model;
    auto col = ReadColumn(s, result_name, kDisplacementRecords, m.node_count, c);
    if (!col) return false;
    for (int i = 1; i <= m.node_count; ++i) {
        const int k = m.map(i);
        for (int j = 1; j <= 6; ++j)
            table(k, j) = col->values(i, j);
    }
    // Inclined nodes hold their displacements in their own axes: global = A x own.
    for (int r = 1; r <= m.inclined_count; ++r) {
        const PlotModel::Inclined& row = m.inclined(r);
        AxisMatrix a{};
        InclinedNodeAxes(m, row.node, row.x_node, row.y_node, a);
        const int n = row.node;
        NodeVector own;
        for (int d = 0; d < 6; ++d)
            own[d] = table(n, d + 1);
        const NodeVector global = NodeToGlobalAxes(a, own);
        for (int d = 0; d < 6; ++d)
            table(n, d + 1) = global[d];
    }
    return true;
}

bool ReadForceCase(PlotterState& s, const std::string& result_name, int c) {
    const PlotModel& m = s.model;
    auto col = ReadColumn(s, result_name, kMemberForceRecords, m.member_count, c);
    if (!col) return false;
    for (int mem = 1; mem <= m.member_count; ++mem) {
        for (int k = 1; k <= 6; ++k) {
            s.forces.end_i(mem, k) = col->values(mem, k);
            s.forces.end_j(mem, k) = col->values(mem, k + 6);
        }
    }
    return true;
}

} // namespace kvx::plotter
