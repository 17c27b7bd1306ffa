#include <gtest/gtest.h>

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
    Table2<double> m(0, 2, 1, 6);
    m(2, 6) = 1.5;
    EXPECT_EQ(m(2, 6), 1.5);
    EXPECT_THROW(m(3, 1), ErrorStop);
    EXPECT_THROW(m(0, 0), ErrorStop);
    Table<int> empty;
    EXPECT_THROW(empty(0), ErrorStop);
}

} // namespace
} // namespace kvx
