// The model files kept from fuzzing the reordering program (fuzz/regressions/reorder/): each
// ends in the general error stop with its number, and neither the analysis data file nor
// the node number map is written.
#include <gtest/gtest.h>

#include "common/stop_number.h"
#include "common/temp_dir.h"
#include "model/text_file.h"
#include "reorder/reorder_flow.h"

namespace kvx::reorder {
namespace {

TEST(FuzzRegressions, ReorderStopsWithoutWriting) {
    const struct {
        const char* fixture;
        int number;
    } cases[] = {
        {"truncated.kmd", kErrInputPastEnd},
        {"missing_node.kmd", kErrSubscriptOutOfRange},
        {"angle_reference_beyond_table.kmd", kErrSubscriptOutOfRange},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::WriteBytes(
            dir.File("M.KMD"),
            ReadWholeFile(std::string(KVX_SOURCE_DIR) + "/fuzz/regressions/reorder/" + c.fixture));
        HeadlessReorderScreen screen;
        screen.choice = dir.File("M.KMD");
        ReorderState s;
        EXPECT_EQ(test::StopNumber([&] { RunReorder(screen, s, dir.File("DRIVE")); }), c.number)
            << c.fixture;
        EXPECT_EQ(dir.Listing(), "DRIVE\nM.KMD\n") << c.fixture;
    }
}

} // namespace
} // namespace kvx::reorder
