/*
 * Checks that one- and two-dimensional tables accept indices up to both bounds and raise ErrorStop
 * beyond them, for elements, spans and rows alike.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/table.h"

namespace kvx {
namespace {

TEST(Table, IndexOutsideRangeIsSubscriptErrorStop) {
    Table<int> t(1, 3);
    t(1) = 5;
    t(3) = 7;
    EXPECT_EQ(t(1) + t(3), 12);
    for (long bad : {0L, 4L, -1L, 100000L}) {
        try {
            t(bad);
            FAIL() << bad;
        } catch (const ErrorStop& e) {
            EXPECT_EQ(e.number(), kErrSubscriptOutOfRange);
            EXPECT_NE(e.message().find("(ERR=9)"), std::string::npos);
        }
    }
    EXPECT_EQ(t.Span(1, 3)[2], 7);
    EXPECT_THROW(t.Span(0, 2), ErrorStop);
    EXPECT_THROW(t.Span(2, 4), ErrorStop);
    // Bounds come in pairs: rows 0 to 2, columns 1 to 6.
    Table2<double> m(0, 2, 1, 6);
    m(2, 6) = 1.5;
    EXPECT_EQ(m(2, 6), 1.5);
    EXPECT_THROW(m(3, 1), ErrorStop);
    EXPECT_THROW(m(0, 0), ErrorStop);
    // A row is checked at both ends once, then indexed from its first column.
    double* row = m.Row(2, 3, 6);
    // The row starts at column 3, so offset 3 is column 6 and its 1.5 becomes 2.5.
    row[3] += 1;
    EXPECT_EQ(m(2, 6), 2.5);
    EXPECT_EQ(m.Row(0, 1, 6), &m(0, 1));
    // Each case breaks one bound: row 3, column 0, column 7, row -1.
    for (auto [i, first, last] : {std::array<long, 3>{3, 1, 6}, {2, 0, 6}, {2, 1, 7}, {-1, 1, 1}})
        EXPECT_THROW(m.Row(i, first, last), ErrorStop) << i << " " << first << " " << last;
    Table<int> empty;
    EXPECT_THROW(empty(0), ErrorStop);
}

} // namespace
} // namespace kvx
