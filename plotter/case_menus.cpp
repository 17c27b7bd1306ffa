#include "plotter/case_menus.h"

#include <cmath>

#include "kit/colours.h"
#include "kit/form.h"
#include "kit/helpers_path.h"
#include "kit/helpers_screen.h"
#include "platform/key_script.h"
#include "plotter/diagrams.h"
#include "plotter/dialogs.h"
#include "plotter/number_fields.h"
#include "plotter/plot_data.h"
#include "plotter/view_projection.h"
#include "plotter/viewers.h"

namespace kvx::plotter {

namespace {

constexpr int kCaseRows = 15;
constexpr int kCaseColumnWidth = 20;
// One less than the column width, so that a blank column parts neighbouring names.
constexpr int kCaseTextLength = 19;
// Components count from 1, so entry 0 is only a filler that lets the number index the table
// directly.
constexpr const char* kComponentNames[7] = {"", "Fx", "Fy", "Fz", "Mx", "My", "Mz"};

int CaseCount(const PlotModel& m) {
    return m.load_case_count + m.combination_count;
}

// With 3 load cases and 2 combinations, case 3 is the last load case and case 5 is combination 2.
std::string CaseText(const PlotModel& m, int c) {
    return c <= m.load_case_count ? m.case_name(c) : m.combination_name(c - m.load_case_count);
}

// The progress lines of a case window while the values are read.
void ShowConverting(Kit& kit) {
    PrintAt(kit, 0, 2, "デ－タ変換中");
    kit.WinColor(colour::kBlink | colour::kReverse | colour::kWhite);
    PrintAt(kit, 0, 0, "しばらくお待ち下さい");
}

// Every term of combination k names a load case; else a message naming the combination.
bool TermsValid(PlotterState& s, int k) {
    const PlotModel& m = s.model;
    for (int t = 1; t <= m.term_count(k); ++t) {
        const int c = m.term_case(k, t);
        // A term may name a load case but not another combination: with 3 load cases, term case 4
        // is refused although the case list has an entry 4. The callers check this before they
        // read any term.
        if (c < 1 || c > m.load_case_count) {
            Notice(s, "組合せ" + ShortText(static_cast<float>(k)) + " " +
                          Trim(m.combination_name(k)) + "：荷重ケ－ス番号が範囲外です");
            return false;
        }
    }
    return true;
}

// Every member has axes to draw its diagram along; else a message naming the member.
bool MembersHaveAxes(PlotterState& s) {
    for (int mem = 1; mem <= s.model.member_count; ++mem) {
        MemberAxesTable a{};
        if (!MemberAxes(s.model, mem, a)) {
            Notice(s, "部材" + ShortText(static_cast<float>(mem)) + "：部材軸が決まりません");
            return false;
        }
    }
    return true;
}

// The case list, page by page; false when left with ESC.
bool ChooseCase(PlotterState& s, int16_t& cursor) {
    Kit& kit = s.kit;
    const int n = CaseCount(s.model);
    int page = (cursor - 1) / kCasesPerPage;
    for (;;) {
        kit.WinOpen(1, 1, 80, 18, kWinSave | kWinClear, colour::kPopupFrame);
        for (int col = 0; col < 4; ++col)
            PrintAt(kit, col * kCaseColumnWidth, 0, "Case No.  name");
        FldClear(kit);
        const int first = page * kCasesPerPage + 1;
        const int last = std::min(n, first + kCasesPerPage - 1);
        for (int c = first; c <= last; ++c) {
            const int slot = c - first;
            FldDefine(kit, (slot / kCaseRows) * kCaseColumnWidth, slot % kCaseRows + 1,
                      kCaseTextLength);
            FldSet(kit, slot + 1, CaseText(s.model, c).substr(0, kCaseTextLength));
        }
        int16_t field = static_cast<int16_t>(cursor - first + 1), code = 0, key = 0, scan = 0;
        bool turn = false;
        for (;;) {
            FldEdit(kit, kFldMenu, field, code, key, scan);
            if (code != kFldOther) break;
            const int sc = scan & 0xFF;
            if (n > kCasesPerPage && (sc == scan::kRollUp || sc == scan::kRollDown)) {
                const int pages = (n + kCasesPerPage - 1) / kCasesPerPage;
                page = (page + (sc == scan::kRollUp ? 1 : pages - 1)) % pages;
                cursor = static_cast<int16_t>(page * kCasesPerPage + 1);
                turn = true;
                break;
            }
        }
        kit.WinClose();
        if (turn) continue;
        if (code == kFldEsc) return false;
        cursor = static_cast<int16_t>(first + field - 1);
        return true;
    }
}

// Component q of case c into v(1..2, members); false after a message.
bool ForceValuesOf(PlotterState& s, const std::string& result_name, int c, int q, ForceValues& v) {
    const PlotModel& m = s.model;
    const auto read = [&](int load_case, ForceValues& values) {
        if (!ReadForceCase(s, result_name, load_case)) return false;
        for (int mem = 1; mem <= m.member_count; ++mem) {
            values(1, mem) = s.forces.end_i(mem, q);
            values(2, mem) = s.forces.end_j(mem, q);
        }
        return true;
    };
    if (c <= m.load_case_count) return read(c, v);
    const int k = c - m.load_case_count;
    if (!TermsValid(s, k)) return false;
    ForceValues term = MakeForceValues(m), sum = MakeForceValues(m);
    if (!CombineCases(m, k, {1, 2, 1, m.member_count}, read, term, sum)) return false;
    for (int mem = 1; mem <= m.member_count; ++mem) {
        v(1, mem) = sum(1, mem);
        v(2, mem) = sum(2, mem);
    }
    return true;
}

std::string ForceHeading(const PlotModel& m, int c) {
    if (c <= m.load_case_count)
        return "Load Case No. " + ShortText(static_cast<float>(c)) + "     " + m.case_name(c);
    const int k = c - m.load_case_count;
    return "Comb Case No. " + ShortText(static_cast<float>(k)) + "     " + m.combination_name(k);
}

} // namespace

bool CombineCases(const PlotModel& m, int k, const CaseSpan& span, const CaseReader& read,
                  Table2<double>& term, Table2<double>& sum) {
    for (int r = span.first_row; r <= span.last_row; ++r)
        for (int c = span.first_column; c <= span.last_column; ++c)
            sum(r, c) = 0;
    for (int t = 1; t <= m.term_count(k); ++t) {
        const double f = m.term_factor(k, t);
        if (!read(m.term_case(k, t), term)) return false;
        for (int r = span.first_row; r <= span.last_row; ++r)
            for (int c = span.first_column; c <= span.last_column; ++c)
                sum(r, c) = term(r, c) * f + sum(r, c);
    }
    return true;
}

void ForceMenu(PlotterState& s, const std::string& model_name) {
    Kit& kit = s.kit;
    ForceValues v = MakeForceValues(s.model);
    const std::string result_name = SetExtension(model_name, "FRC");
    int16_t case_cursor = 1, component = 1;
    for (;;) {
        if (!ChooseCase(s, case_cursor)) return;
        const std::string heading = ForceHeading(s.model, case_cursor);
        for (;;) {
            kit.WinOpen(57, 18, 79, 24, kWinSave | kWinClear, 38);
            kit.WinColor(colour::kWhite);
            PrintAt(kit, 0, 0, heading);
            PrintAt(kit, 0, 2, "SECTIONAL FORCE    ");
            PrintAt(kit, 0, 3, "  Fx Fy Fz Mx My Mz");
            FldClear(kit);
            for (int k = 1; k <= 6; ++k) {
                FldDefine(kit, 3 * k - 2, 4, 2);
                FldSet(kit, k, " " + std::to_string(k));
            }
            int16_t code = 0, key = 0, scan = 0;
            do {
                FldEdit(kit, kFldMenu, component, code, key, scan);
            } while (code == kFldOther);
            if (code == kFldEsc) {
                kit.WinClose();
                break;
            }
            ShowConverting(kit);
            const std::string title = heading + " " + kComponentNames[component];
            const bool ready =
                ForceValuesOf(s, result_name, case_cursor, component, v) && MembersHaveAxes(s);
            kit.WinClose();
            if (!ready) continue;
            ForceViewer(s, title, v, component);
            kit.WinOpen(0, 0, 80, 25, kWinSave | kWinClear, 0);
            s.graphics.ClearBothPages();
            kit.WinClose();
        }
    }
}

void DisplacementMenu(PlotterState& s, const std::string& model_name) {
    Kit& kit = s.kit;
    const PlotModel& m = s.model;
    DisplacementTable d = MakeDisplacementTable(m), w = MakeDisplacementTable(m);
    const std::string result_name = SetExtension(model_name, "DSP");
    const int n = CaseCount(m);
    for (int c = 1; c <= n; ++c) {
        PopupAtCursor(kit, 21, 4, kWinSave | kWinClear, 38);
        kit.WinColor(colour::kWhite);
        PrintAt(kit, 0, 1, "DISPLACEMENT");
        FldClear(kit);
        PrintAt(kit, 0, 2, "ケ－スNo.");
        FldDefine(kit, 10, 2, 5);
        FldSet(kit, 1, ShortText(static_cast<float>(c)));
        int16_t field = 1, code = 0, key = 0, scan = 0;
        for (;;) {
            do {
                FldEdit(kit, kFldEditMode, field, code, key, scan);
            } while (code != kFldReturn && code != kFldEsc);
            if (code == kFldEsc) break;
            int16_t typed = 0;
            FldGetInt(kit, 1, typed);
            if (typed >= 1 && typed <= n) {
                c = typed;
                break;
            }
        }
        if (code == kFldEsc) {
            kit.WinClose();
            return;
        }
        ShowConverting(kit);
        std::string title;
        bool ready = true;
        if (c <= m.load_case_count) {
            title = "LOAD CASE NO. " + ShortText(static_cast<float>(c)) + "   " + m.case_name(c) +
                    "  DISPLACEMENT";
            ready = ReadDisplacementCase(s, result_name, c, d);
        } else {
            const int k = c - m.load_case_count;
            title = "COMB CASE NO. " + ShortText(static_cast<float>(k)) + "   " +
                    m.combination_name(k) + "  DISPLACEMENT";
            const auto read = [&](int load_case, DisplacementTable& values) {
                return ReadDisplacementCase(s, result_name, load_case, values);
            };
            ready = TermsValid(s, k) && CombineCases(m, k, {1, m.node_count, 1, 6}, read, w, d);
        }
        kit.WinClose();
        if (ready) DisplacementViewer(s, title, d);
    }
}

} // namespace kvx::plotter
