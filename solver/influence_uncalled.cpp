#include "solver/influence_uncalled.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "model/result_records.h"
#include "platform/dos_find.h"
#include "platform/error_stop.h"
#include "solver/file_helpers.h"
#include "solver/influence.h"
#include "solver/listing.h"

namespace kvx::solver {

namespace {

std::string RunFile(const SolverState& s, const char* ext) {
    return DosDataPath(s.data_directory, ChangeExtension(s.file_name, ext));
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
        for (double x : v) {
            const std::uint32_t u = std::bit_cast<std::uint32_t>(static_cast<float>(x));
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<char>(u >> (8 * b)));
        }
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

} // namespace

void ReadInfluenceDisp(const SolverState& s, int p, Table<double>& disp) {
    RealFile f(RunFile(s, "IND"), false, false);
    disp.Create(1, 6 * s.nn);
    for (int r = 1; r <= s.nn; ++r) {
        const std::vector<double> v = f.Read(InfluenceBlockAt(6, r, p, s.nn), 6);
        for (int k = 1; k <= 6; ++k)
            disp(6 * (r - 1) + k) = v[k - 1];
    }
    f.Close();
}

void ReadInfluenceForce(const SolverState& s, int p, Table2<double>& force) {
    RealFile f(RunFile(s, "INF"), false, false);
    force.Create(1, s.nmem, 1, 12);
    for (int r = 1; r <= s.nmem; ++r) {
        const std::vector<double> v = f.Read(InfluenceBlockAt(12, r, p, s.nn), 12);
        for (int k = 1; k <= 12; ++k)
            force(r, k) = v[k - 1];
    }
    f.Close();
}

void ReadInfluenceReaction(const SolverState& s, int p, Table2<double>& react) {
    RealFile f(RunFile(s, "INR"), false, false);
    react.Create(1, s.nreac, 1, 6);
    for (int r = 1; r <= s.nreac; ++r) {
        const std::vector<double> v = f.Read(InfluenceBlockAt(6, r, p, s.nn), 6);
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

namespace {

// rows[side][row][q] of one member and component: side 0 MAX, 1 MIN; rows UNIF, LINE,
// INPACT, MAN; q the six end-i components.
using EnvelopeRows = double[2][4][6];

// The loaded panels' sums: a panel is loaded on the MAX side where the mean of component c
// (0-based) is positive, on the MIN side where it is negative.
void SumLoadedPanels(const PanelLoads& panels, const Table2<double> (&mean)[6], int c,
                     EnvelopeRows& rows) {
    for (int i = 1; i <= panels.nx - 1; ++i)
        for (int j = 1; j <= panels.ny - 1; ++j) {
            const double wc = mean[c](i, j);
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
}

// The listing block of member m, component c (1-based): 16 lines.
void ListEnvelope(SolverState& s, int c, int m, const EnvelopeRows& rows) {
    static const char* const kNames[6] = {"AXIAL FORCE      ", "SHAERING FORCE Y ",
                                          "SHAERING FORCE Z ", "TORSIONAL MOMENT ",
                                          "BENDING MOMENT Y ", "BENDING MOMENT Z "};
    static const char* const kRows[4] = {"UNIF", "LINE", "INPACT", "MAN"};
    Page(s).NewPageUnder(5);
    const std::string row_picture =
        "     &     & & & ######.### ######.### ######.### ######.### ######.### "
        "######.###";
    auto row = [&](const std::string& label, const char* side, const double* v) {
        std::vector<PictureItem> items{label, std::string(side), std::string(), std::string()};
        for (int q = 0; q < 6; ++q)
            items.emplace_back(v[q]);
        s.rst.Line(FormatPicture(row_picture, items));
    };
    s.rst.Line();
    s.rst.Line(
        FormatPicture("  NO. #### ## - ## ", {double(m), double(s.user_number(s.start_node(m))),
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

} // namespace

void LiveLoadEnvelope(SolverState& s, const PanelLoads& panels) {
    const int positions = s.nn;
    RealFile inf(RunFile(s, "INF"), false, false);
    RealFile inm(RunFile(s, "INM"), true, true);
    Table<double> value(1, positions);
    Table2<double> mean[6];
    for (int c = 1; c <= 6; ++c)
        for (int m = 1; m <= s.nmem; ++m) {
            // The member's blocks for all positions follow each other.
            const std::vector<double> all =
                inf.Read(InfluenceBlockAt(12, m, 1, positions), 12 * positions);
            for (int q = 1; q <= 6; ++q) {
                for (int p = 1; p <= positions; ++p)
                    value(p) = all[std::size_t(12) * (p - 1) + (q - 1)];
                PanelAverages(s, panels, value, mean[q - 1]);
            }
            EnvelopeRows rows = {};
            SumLoadedPanels(panels, mean, c - 1, rows);
            std::vector<double> block;
            for (auto& side : rows)
                for (auto& row : side)
                    for (double v : row)
                        block.push_back(v);
            inm.Write(std::streamoff(4) * 48 * (std::streamoff(c - 1) * s.nmem + (m - 1)), block);
            ListEnvelope(s, c, m, rows);
        }
    inm.Close();
    inf.Close();
}

} // namespace kvx::solver
