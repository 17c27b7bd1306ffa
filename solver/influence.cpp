#include "solver/influence.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <vector>

#include "model/result_records.h"
#include "platform/dos_find.h"
#include "platform/error_stop.h"
#include "solver/file_helpers.h"
#include "solver/listing.h"
#include "solver/load_vector.h"
#include "solver/member_axes.h"

namespace kvx::solver {

namespace {

std::string RunFile(const SolverState& s, const char* ext) {
    return DosDataPath(s.data_directory, ChangeExtension(s.file_name, ext));
}

void PutBytes(std::vector<char>& out, std::uint64_t u, int n) {
    for (int b = 0; b < n; ++b)
        out.push_back(static_cast<char>(u >> (8 * b)));
}

// Raw 4-byte real file: blocks of k values written or read at a byte position.
class RealFile {
  public:
    RealFile(const std::string& path, bool write, bool create) : path_(path) {
        std::ios::openmode mode = std::ios::binary | std::ios::in;
        if (write) mode |= std::ios::out;
        if (create) mode |= std::ios::trunc;
        f_.open(path, mode);
        if (!f_) RaiseErrorStop(write ? kErrPathNotFound : kErrFileNotFound, path);
    }
    void Write(std::streamoff at, const std::vector<double>& v) {
        std::vector<char> bytes;
        for (double x : v)
            PutBytes(bytes, std::bit_cast<std::uint32_t>(static_cast<float>(x)), 4);
        f_.seekp(at);
        f_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f_) RaiseErrorStop(kErrDiskFull, path_);
    }
    std::vector<double> Read(std::streamoff at, int k) {
        std::vector<unsigned char> bytes(4 * static_cast<std::size_t>(k));
        f_.seekg(at);
        f_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f_) RaiseErrorStop(kErrInputPastEnd, path_);
        std::vector<double> v(static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i)
            v[static_cast<std::size_t>(i)] = LoadReal4(bytes.data() + 4 * i);
        return v;
    }
    void Close() {
        f_.close();
        if (f_.fail()) RaiseErrorStop(kErrDiskFull, path_);
    }

  private:
    std::fstream f_;
    std::string path_;
};

// Byte position of the block of item r, position p, k values per block, P positions.
std::streamoff BlockAt(int k, int r, int p, int positions) {
    if (p < 1 || p > positions) RaiseErrorStop(kErrSubscriptOutOfRange, "unit-load position");
    return std::streamoff(4) * k * (std::streamoff(r - 1) * positions + (p - 1));
}

} // namespace

void WriteFactorFile(SolverState& s) {
    std::vector<char> bytes;
    PutBytes(bytes, static_cast<std::uint16_t>(s.stiffness.equations), 2);
    for (int i = 1; i <= s.stiffness.equations; ++i) {
        PutBytes(bytes, static_cast<std::uint16_t>(s.stiffness.diagonal(i)), 2);
        PutBytes(bytes, std::bit_cast<std::uint64_t>(s.stiffness.store(s.stiffness.diagonal(i))),
                 8);
    }
    s.dss.assign(bytes.begin(), bytes.end());
}

void UnitLoadVector(SolverState& s, SolverIo& io, int p, CaseTables& t) {
    const int u = (p >= 1 && p <= s.nn) ? s.user_number(p) : 0;
    const int n = (u >= 1 && u <= s.nn) ? s.internal_number(u) : 0;
    if (n < 1 || n > s.nn) io.Fatal(s, kFatalNodeLoad);
    // A force 1 in global x, taken along the node's own axes as node loads are.
    NodeVector q = {1, 0, 0, 0, 0, 0};
    AxisMatrix a;
    if (InclinedNodeAxesOf(s, n, a)) q = GlobalToNodeAxes(a, q);
    for (int j = 1; j <= 6; ++j)
        t.dof_force(6 * (n - 1) + j) += q[j - 1];
    // One node load and nothing else: no member loads, no prescribed displacements.
    s.load_counts = {1, 0, 0, 0, 0};
    t.prescribed.Clear();
    AssembleLoadVector(s, t);
}

namespace {

// Position 1 starts an influence file's image anew (blocks of k values, items x positions).
void StartImage(SolverState::InfluenceImage& f, int k, int items, int p, int positions) {
    if (p != 1 && f.created) return;
    f.bytes.assign(std::size_t(4) * k * (items > 0 ? items : 0) * positions, '\0');
    f.extent = 0;
    f.created = true;
}

// Block (item r, position p) of k values as 4-byte reals into an influence file's image.
void PutBlock(SolverState::InfluenceImage& f, int k, int items, int r, int p, int positions,
              const double* v) {
    const auto at = static_cast<std::size_t>(BlockAt(k, r, p, positions));
    if (r < 1 || r > items) RaiseErrorStop(kErrSubscriptOutOfRange, "influence item");
    for (int i = 0; i < k; ++i)
        StoreReal4(f.bytes.data() + at + 4 * i, static_cast<float>(v[i]));
    f.extent = std::max(f.extent, at + std::size_t(4) * k);
}

} // namespace

void WriteInfluenceDisp(SolverState& s, int p) {
    StartImage(s.ind, 6, s.nn, p, s.nn);
    for (int r = 1; r <= s.nn; ++r) {
        double v[6];
        for (int k = 1; k <= 6; ++k)
            v[k - 1] = s.dof_disp(6 * (r - 1) + k);
        PutBlock(s.ind, 6, s.nn, r, p, s.nn, v);
    }
}

void WriteInfluenceForce(SolverState& s, int p) {
    StartImage(s.inf, 12, s.nmem, p, s.nn);
    for (int r = 1; r <= s.nmem; ++r) {
        double v[12];
        for (int k = 1; k <= 12; ++k)
            v[k - 1] = s.end_force(r, k);
        PutBlock(s.inf, 12, s.nmem, r, p, s.nn, v);
    }
}

void WriteInfluenceReaction(SolverState& s, int p) {
    StartImage(s.inr, 6, s.nreac, p, s.nn);
    for (int r = 1; r <= s.nreac; ++r) {
        const int n = s.reaction_nodes(r);
        double v[6];
        for (int k = 1; k <= 6; ++k)
            v[k - 1] = s.dof_force(6 * (n - 1) + k);
        PutBlock(s.inr, 6, s.nreac, r, p, s.nn, v);
    }
}

void ReadInfluenceDisp(const SolverState& s, int p, Table<double>& disp) {
    RealFile f(RunFile(s, "IND"), false, false);
    disp.Create(1, 6 * s.nn);
    for (int r = 1; r <= s.nn; ++r) {
        const std::vector<double> v = f.Read(BlockAt(6, r, p, s.nn), 6);
        for (int k = 1; k <= 6; ++k)
            disp(6 * (r - 1) + k) = v[k - 1];
    }
    f.Close();
}

void ReadInfluenceForce(const SolverState& s, int p, Table2<double>& force) {
    RealFile f(RunFile(s, "INF"), false, false);
    force.Create(1, s.nmem, 1, 12);
    for (int r = 1; r <= s.nmem; ++r) {
        const std::vector<double> v = f.Read(BlockAt(12, r, p, s.nn), 12);
        for (int k = 1; k <= 12; ++k)
            force(r, k) = v[k - 1];
    }
    f.Close();
}

void ReadInfluenceReaction(const SolverState& s, int p, Table2<double>& react) {
    RealFile f(RunFile(s, "INR"), false, false);
    react.Create(1, s.nreac, 1, 6);
    for (int r = 1; r <= s.nreac; ++r) {
        const std::vector<double> v = f.Read(BlockAt(6, r, p, s.nn), 6);
        for (int k = 1; k <= 6; ++k)
            react(r, k) = v[k - 1];
    }
    f.Close();
}

void ReadPanelFile(const SolverState& s, PanelLoads& panels) {
    kvx::ValueStream in = kvx::ValueStream::FromFile(RunFile(s, "IL"));
    panels.nx = in.ReadInt();
    panels.ny = in.ReadInt();
    if (panels.nx < 2 || panels.ny < 2)
        RaiseErrorStop(kErrIllegalFunctionCall, "panel grid of fewer than 2 x 2 nodes");
    for (Table2<double>* t : {&panels.uniform, &panels.line, &panels.crowd, &panels.impact})
        t->Create(1, panels.nx - 1, 1, panels.ny - 1);
    for (int i = 1; i <= panels.nx - 1; ++i)
        for (int j = 1; j <= panels.ny - 1; ++j)
            for (Table2<double>* t : {&panels.uniform, &panels.line, &panels.crowd, &panels.impact})
                (*t)(i, j) = in.ReadReal();
}

void PanelAverages(const SolverState& s, const PanelLoads& panels, const Table<double>& value,
                   Table2<double>& mean) {
    mean.Create(1, panels.nx - 1, 1, panels.ny - 1);
    auto at = [&](int user) { return value(s.internal_number(user)); };
    for (int i = 1; i <= panels.nx - 1; ++i)
        for (int j = 1; j <= panels.ny - 1; ++j) {
            const int a = (i - 1) * panels.ny + j, b = a + panels.ny, c = b + 1, d = a + 1;
            mean(i, j) = (at(a) + at(b) + at(c) + at(d)) / 4.0;
        }
}

void LiveLoadEnvelope(SolverState& s, const PanelLoads& panels) {
    static const char* const kNames[6] = {"AXIAL FORCE      ", "SHAERING FORCE Y ",
                                          "SHAERING FORCE Z ", "TORSIONAL MOMENT ",
                                          "BENDING MOMENT Y ", "BENDING MOMENT Z "};
    static const char* const kRows[4] = {"UNIF", "LINE", "INPACT", "MAN"};
    const int positions = s.nn;
    RealFile inf(RunFile(s, "INF"), false, false);
    RealFile inm(RunFile(s, "INM"), true, true);
    Table<double> value(1, positions);
    Table2<double> mean[6];
    for (int c = 1; c <= 6; ++c)
        for (int m = 1; m <= s.nmem; ++m) {
            // The member's blocks for all positions follow each other.
            const std::vector<double> all = inf.Read(BlockAt(12, m, 1, positions), 12 * positions);
            for (int q = 1; q <= 6; ++q) {
                for (int p = 1; p <= positions; ++p)
                    value(p) = all[std::size_t(12) * (p - 1) + (q - 1)];
                PanelAverages(s, panels, value, mean[q - 1]);
            }
            // rows[side][row][q]: side 0 MAX (panels where component c is positive), 1 MIN.
            double rows[2][4][6] = {};
            for (int i = 1; i <= panels.nx - 1; ++i)
                for (int j = 1; j <= panels.ny - 1; ++j) {
                    const double wc = mean[c - 1](i, j);
                    if (wc == 0) continue;
                    const int side = wc > 0 ? 0 : 1;
                    for (int q = 0; q < 6; ++q) {
                        const double w = mean[q](i, j);
                        const double unif = panels.uniform(i, j) * w;
                        const double line = panels.line(i, j) * w;
                        rows[side][0][q] += unif;
                        rows[side][1][q] += line;
                        rows[side][2][q] += panels.impact(i, j) * (unif + line);
                        rows[side][3][q] += panels.crowd(i, j) * w;
                    }
                }
            std::vector<double> block;
            for (auto& side : rows)
                for (auto& row : side)
                    for (double v : row)
                        block.push_back(v);
            inm.Write(std::streamoff(4) * 48 * (std::streamoff(c - 1) * s.nmem + (m - 1)), block);

            // Listing of the member.
            if (s.lines_left < 5) NewPage(s);
            const std::string row_picture =
                "     &     & & & ######.### ######.### ######.### ######.### ######.### "
                "######.###";
            auto row = [&](const std::string& label, const char* side, const double* v) {
                std::vector<PictureItem> items{label, std::string(side), std::string(),
                                               std::string()};
                for (int q = 0; q < 6; ++q)
                    items.emplace_back(v[q]);
                s.rst.Line(FormatPicture(row_picture, items));
            };
            s.rst.Line();
            s.rst.Line(FormatPicture("  NO. #### ## - ## ",
                                     {double(m), double(s.user_number(s.start_node(m))),
                                      double(s.user_number(s.end_node(m)))}));
            s.rst.Line(FormatPicture("     &             & Fx         Fy         Fz         Mx"
                                     "         My         Mz",
                                     {std::string(kNames[c - 1]), std::string()}));
            double live[2][6] = {};
            for (int side = 0; side < 2; ++side) {
                for (int k = 0; k < 4; ++k) {
                    row(kRows[k], side == 0 ? "MAX" : "MIN", rows[side][k]);
                    for (int q = 0; q < 6; ++q)
                        live[side][q] += rows[side][k][q];
                }
                s.rst.Line();
            }
            row("LIVE", "MAX", live[0]);
            row("LIVE", "MIN", live[1]);
            s.rst.Line();
            s.lines_left -= 16;
        }
    inm.Close();
    inf.Close();
}

} // namespace kvx::solver
