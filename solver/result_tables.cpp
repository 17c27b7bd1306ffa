#include "solver/result_tables.h"

#include <array>
#include <string>

#include "solver/input.h"
#include "solver/listing.h"
#include "solver/result_files.h"

#include "solver/force_recovery.h"

namespace kvx::solver {

namespace {

using Six = std::array<float, 6>;

constexpr const char* kCombNumberLabel = "    組合せ荷重番号";
constexpr const char* kCombNameLabel = "    組合せ荷重名称　　　　　　:";

// A row of up to two leading numbers and six values.
void Row(SolverState& s, const Picture& picture, std::initializer_list<double> head, const Six& v) {
    NumberLine(s, picture, head.begin(), head.size(), v.data(), v.size());
}

// Sum over the terms of combination k of factor times value(case), in 4-byte reals.
template <class F> float CombinationSum(const SolverState& s, int k, F value) {
    // A combination without terms gives 0.
    float sum = 0.0f;
    for (int t = 1; t <= s.comb_terms(k); ++t)
        sum = sum + s.comb_factor(k, t) * value(static_cast<int>(s.comb_case(k, t)));
    // One test after the loop is enough: once a partial sum is infinite or not a number, no later
    // term can make it finite again.
    RequireFinite(sum, "combined results");
    return sum;
}

// Upper bound of the column loops. The same index c therefore means a load case in mode 1 and a
// combination in mode 2.
int Columns(const SolverState& s) {
    return s.listing_mode == 1 ? s.nlc : s.ncomb;
}

// The heading of the displacements of column c: 8 lines.
void DisplacementHeading(SolverState& s, int c) {
    const bool cases = s.listing_mode == 1;
    s.rst.Line();
    s.rst.Line(FormString(s, form::kDisplacementTitle));
    s.rst.Line();
    // A combination page carries the labels of the combination definitions.
    s.rst.Line((cases ? FormString(s, form::kLoadCaseNumberLabel) : std::string(kCombNumberLabel)) +
               FormatPicture(FormString(s, form::kCountPicture), {double(c)}));
    s.rst.Line((cases ? FormString(s, form::kLoadCaseNameLabel) : std::string(kCombNameLabel)) +
               FormatPicture(FormString(s, form::kNamePicture),
                             {cases ? s.case_names(c) : s.comb_names(c)}));
    s.rst.Line();
    s.rst.Line(FormString(s, form::kDisplacementHeading));
    s.rst.Line();
    s.lines_left -= 8;
}

} // namespace

void ListDisplacements(SolverState& s) {
    ListingPage page = Page(s);
    for (int c = 1; c <= Columns(s); ++c) {
        page.NewPage();
        DisplacementHeading(s, c);
        for (int n = 1; n <= s.nn; ++n) {
            if (page.NewPageUnder(9)) DisplacementHeading(s, c);
            Six v{};
            for (int j = 1; j <= 6; ++j) {
                const int dof = 6 * n - 6 + j;
                v[j - 1] =
                    s.listing_mode == 1
                        ? s.disp_table(dof, c)
                        : CombinationSum(s, c, [&](int lc) { return s.disp_table(dof, lc); });
            }
            Row(s, FormPicture(s, form::kDisplacementRow), {double(s.user_number(n))}, v);
            s.lines_left -= 1;
        }
    }
}

void ListMemberForces(SolverState& s) {
    const bool cases = s.listing_mode == 1;
    const std::string& title = FormString(s, form::kEndForceTitle);
    const std::string& heading =
        FormString(s, cases ? form::kEndForceCaseHeading : form::kEndForceCombinationHeading);
    const int threshold = cases ? 7 : 5;
    ListingPage page = Page(s);
    page.NewPage();
    page.Heading(title, heading);
    for (int m = 1; m <= s.nmem; ++m) {
        s.rst.Line();
        s.lines_left -= 1;
        for (int c = 1; c <= Columns(s); ++c) {
            Six vi{}, vj{};
            if (cases) {
                for (int j = 1; j <= 6; ++j) {
                    vi[j - 1] = s.frc.Get(m, j, c);
                    vj[j - 1] = s.frc.Get(m, j + 6, c);
                }
            } else {
                for (int t = 1; t <= s.comb_terms(c); ++t) {
                    const int lc = s.comb_case(c, t);
                    if (lc < 1 || lc > s.nlc)
                        RaiseErrorStop(kErrSubscriptOutOfRange, "combination term");
                    const float factor = s.comb_factor(c, t);
                    for (int j = 1; j <= 6; ++j) {
                        vi[j - 1] = vi[j - 1] + factor * s.frc.Get(m, j, lc);
                        vj[j - 1] = vj[j - 1] + factor * s.frc.Get(m, j + 6, lc);
                    }
                }
                for (int j = 0; j < 6; ++j) {
                    RequireFinite(vi[j], "combined member end forces");
                    RequireFinite(vj[j], "combined member end forces");
                }
            }
            for (int j = 1; j <= 6; ++j) {
                s.end_pair(j, 1) = vi[j - 1];
                s.end_pair(j, 2) = vj[j - 1];
            }
            if (page.NewPageUnder(threshold)) page.Heading(title, heading);
            if (c == 1)
                Row(s, FormPicture(s, form::kEndForceFirstRow), {double(m), double(c)}, vi);
            else
                Row(s, FormPicture(s, form::kEndForceRow), {double(c)}, vi);
            Row(s, FormPicture(s, form::kEndForceEndJRow), {}, vj);
            s.lines_left -= 2;
        }
    }
    if (cases && s.nspring > 0) {
        ElasticSupportReactions(s);
    }
}

void ListReactions(SolverState& s) {
    const bool cases = s.listing_mode == 1;
    const std::string& title = FormString(s, form::kReactionTitle);
    const std::string& heading =
        FormString(s, cases ? form::kReactionCaseHeading : form::kReactionCombinationHeading);
    ListingPage page = Page(s);
    page.NewPage();
    page.Heading(title, heading);
    for (int r = 1; r <= s.nreac; ++r) {
        const int n = s.reaction_nodes(r);
        s.rst.Line();
        s.lines_left -= 1;
        for (int c = 1; c <= Columns(s); ++c) {
            if (page.NewPageUnder(6)) page.Heading(title, heading);
            Six v{};
            for (int j = 1; j <= 6; ++j) {
                const int dof = 6 * n - 6 + j;
                v[j - 1] =
                    cases ? s.react_table(dof, c)
                          : CombinationSum(s, c, [&](int lc) { return s.react_table(dof, lc); });
            }
            if (c == 1)
                Row(s, FormPicture(s, form::kReactionFirstRow),
                    {double(s.user_number(n)), double(c)}, v);
            else
                Row(s, FormPicture(s, form::kReactionRow), {double(c)}, v);
            s.lines_left -= 1;
        }
    }
}

void ReadCombination(SolverState& s, SolverIo& io, int k) {
    kvx::ValueStream& in = DataFile(s);
    s.comb_names(k) = in.ReadLine();
    s.comb_terms(k) = static_cast<int16_t>(in.ReadInt());
    Page(s).NewPageUnder(8);
    const std::string& count_picture = FormString(s, form::kCountPicture);
    s.rst.Line();
    s.rst.Line(kCombNumberLabel + FormatPicture(count_picture, {double(k)}));
    s.rst.Line(kCombNameLabel +
               FormatPicture(FormString(s, form::kNamePicture), {s.comb_names(k)}));
    s.rst.Line("    組合せる荷重ケ－ス数　　　:" +
               FormatPicture(count_picture, {double(s.comb_terms(k))}));
    s.rst.Line();
    s.rst.Line("     荷重ケ－ス番号    倍率係数");
    s.rst.Line();
    s.lines_left -= 7;
    for (int t = 1; t <= s.comb_terms(k); ++t) {
        const int lc = in.ReadInt();
        const float factor = in.ReadReal();
        s.comb_case(k, t) = static_cast<int16_t>(lc);
        s.comb_factor(k, t) = factor;
        static const Picture term("        ####     ######.###");
        NumberLine(s, term, {double(lc), Real4(factor)});
        s.lines_left -= 1;
        if (lc < 1 || lc > s.nlc) io.Fatal(s, kFatalCombinationTerm);
    }
}

} // namespace kvx::solver
