// Page helpers and the listing form file.
#include <gtest/gtest.h>

#include "solver/listing.h"
#include "solver/solver_state.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

// Number of fields of a picture: a "#" run with an optional "." or an "&".
int FieldCount(const std::string& p) {
    int n = 0;
    for (std::size_t i = 0; i < p.size();) {
        if (p[i] == '&') {
            ++n, ++i;
        } else if (p[i] == '#' || (p[i] == '.' && i + 1 < p.size() && p[i + 1] == '#')) {
            // A point opens a field only when a "#" follows, so punctuation in a heading is not
            // counted. The steps below consume the whole number field, so "####.## &" gives 2.
            ++n;
            while (i < p.size() && p[i] == '#')
                ++i;
            // At most one point belongs to a field: "#.#.#" counts as two, "#.#" and ".#".
            if (i < p.size() && p[i] == '.') ++i;
            while (i < p.size() && p[i] == '#')
                ++i;
        } else {
            ++i;
        }
    }
    return n;
}

class FormFileTest : public test::TempDirTest {};

TEST_F(FormFileTest, OurFormFileHoldsEveryPictureWithItsFields) {
    CopyForm();
    const std::string bytes = ReadBytes("FORM.dat");
    EXPECT_EQ(test::CrLfLines(bytes).size(), 13u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    SolverState s;
    ReadFormFile(s, "FORM.dat");
    // Row pictures and the number of items printed with each.
    const std::vector<std::tuple<int, int, int>> pictures = {
        {1, 1, 1}, {1, 2, 1},  {2, 4, 11}, {3, 4, 9},  {3, 7, 4},  {4, 3, 7},  {5, 3, 7},
        {5, 6, 3}, {8, 3, 8},  {8, 4, 7},  {8, 5, 8},  {8, 8, 7},  {9, 6, 5},  {9, 7, 4},
        {9, 8, 5}, {11, 3, 7}, {12, 4, 8}, {12, 5, 7}, {12, 6, 6}, {13, 3, 8}, {13, 4, 7}};
    // Each triple gives the line and position of a string in the form and the number of items
    // printed with it. A picture edited to a different number of fields fails here.
    for (auto [l, k, n] : pictures)
        EXPECT_EQ(FieldCount(FormString(s, l, k)), n) << l << "." << k;
    // Headings and labels have no fields.
    for (auto [l, k] : std::vector<std::pair<int, int>>{{1, 3}, {2, 1}, {6, 2}, {7, 2}, {11, 2}})
        EXPECT_EQ(FieldCount(FormString(s, l, k)), 0) << l << "." << k;
    EXPECT_EQ(FormString(s, 1, 2), "&");
    // Typical magnitudes in kN and m print without overflow and with their digits.
    const std::string mat = FormatPicture(FormString(s, 3, 7), {1.0, 2.05e8, 7.9e7, 1.2e-5});
    // A "%" marks a number too wide for its field, so this shows that 2.05e8 fits.
    EXPECT_EQ(mat.find('%'), std::string::npos) << mat;
    EXPECT_NE(mat.find("205000000.000"), std::string::npos) << mat;
    EXPECT_NE(mat.find("0.000012"), std::string::npos) << mat;
    const std::string sec =
        FormatPicture(FormString(s, 4, 3), {1.0, 0.01, 0.005, 0.005, 2.3e-5, 1.234e-5, 1e-5});
    // The section picture needs ten decimals here: with six, 1.234e-5 would shrink to 0.000012 and
    // lose digits.
    EXPECT_NE(sec.find("0.0000123400"), std::string::npos) << sec;
    const std::string disp =
        FormatPicture(FormString(s, 11, 3), {12.0, 1.2345e-4, -0.5, 0.0, 0.0, 0.0, -3.2e-3});
    EXPECT_NE(disp.find("0.00012345"), std::string::npos) << disp;
    EXPECT_NE(disp.find("-0.00320000"), std::string::npos) << disp;
    const std::string force =
        FormatPicture(FormString(s, 12, 4), {3.0, 1.0, -1234.5, 10.0, 0.0, 0.0, 0.0, 40.0});
    EXPECT_NE(force.find("-1234.500"), std::string::npos) << force;
}

TEST_F(FormFileTest, MissingOrShortFormFileIsTheErrorStop) {
    SolverState s;
    // The form has not been copied into the test directory, so the first read finds no file.
    try {
        ReadFormFile(s, "FORM.dat");
        FAIL();
    } catch (const ErrorStop& e) {
        EXPECT_EQ(e.number(), kErrFileNotFound);
    }
    // 72 strings: one short.
    std::string text;
    // Eight strings go on each of nine lines. A line end separates items just as a comma does, so
    // only the missing 73rd string causes the stop.
    for (int i = 1; i <= 72; ++i)
        text += "\"S" + std::to_string(i) + "\"" + (i % 8 ? "," : "\n");
    WriteCrLf("FORM.dat", text);
    try {
        ReadFormFile(s, "FORM.dat");
        FAIL();
    } catch (const ErrorStop& e) {
        EXPECT_EQ(e.number(), kErrInputPastEnd);
    }
}

TEST_F(FormFileTest, QuotedStringsKeepBlanksAndCommas) {
    // Unquoted items lose their leading blanks and end at a comma.
    std::string text = "\"  A, B  \",   plain  ,\"\"";
    for (int i = 4; i <= 73; ++i)
        text += ",\"x" + std::to_string(i) + "\"";
    WriteCrLf("FORM.dat", text + "\n");
    SolverState s;
    ReadFormFile(s, "FORM.dat");
    EXPECT_EQ(FormString(s, 1, 1), "  A, B  ");
    EXPECT_EQ(FormString(s, 1, 2), "plain");
    // An empty quoted string still takes its place, so the strings after it do not move up.
    EXPECT_EQ(FormString(s, 1, 3), "");
    EXPECT_EQ(FormString(s, 13, 5), "x73");
}

} // namespace
} // namespace kvx::solver
