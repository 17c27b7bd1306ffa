// The save store: its size from the wanted kilobytes, its place (expanded memory or a
// conventional block), its layout, and the named handle across program starts.
#include <gtest/gtest.h>

#include "kit/kit.h"

namespace kvx {
namespace {

struct SizeCase {
    int kbytes;
    bool ems;
    uint16_t size_value; // as stored (0 stands for 65,536)
    uint16_t stack_start;
};

TEST(StoreTest, SizeFromWantedKilobytes) {
    const SizeCase cases[] = {
        {0, false, 3072, 1536},
        {1, false, 3072, 1536},
        {2, false, 3072, 1536},
        {65, false, 0, 32768},
        {255, false, 0, 32768},
        {256, false, 3072, 1536},
        {300, false, 45056, 22528}, // low 8 bits: 44
        {32, false, 32768, 16384},
        {48, false, 49152, 24576},
        {64, false, 0, 32768},
        // expanded memory: rounded up to whole 16 KB pages
        {3, true, 16384, 8192},
        {48, true, 49152, 24576},
        {17, true, 32768, 16384},
        {64, true, 0, 32768},
    };
    for (const auto& c : cases) {
        Machine m;
        Kit kit(m);
        kit.WinInit(c.ems ? 1 : 0, c.kbytes);
        SCOPED_TRACE(c.kbytes);
        EXPECT_EQ(kit.store().mode, c.ems ? 2 : 1);
        EXPECT_EQ(kit.store().size, c.size_value);
        EXPECT_EQ(kit.store().window_stack_start, c.stack_start);
        EXPECT_EQ(kit.store().field_text_start, 1024);
        EXPECT_EQ(kit.store().next_text_offset, 1024);
        EXPECT_EQ(kit.store().field_count, 0);
        EXPECT_EQ(kit.StoreAccess().size(), kit.store().bytes());
        // The empty window stack: a zero word at its start.
        EXPECT_EQ(kit.StackTop(), c.stack_start);
    }
}

TEST(StoreTest, ExpandedMemoryStoreUsesTheNamedHandle) {
    Machine m;
    Kit kit(m);
    kit.WinInit(1, 48);
    ASSERT_EQ(kit.store().mode, 2);
    EXPECT_EQ(kit.store().segment, m.ems().frame_segment);
    EXPECT_EQ(m.ems().HandlePages(kit.store().ems_handle), 3);
    uint16_t found = 0;
    ASSERT_EQ(m.ems().SearchName({'K', 'P', 'A', 'N', 'B', 'U', 'F', 'F'}, found), 0);
    EXPECT_EQ(found, kit.store().ems_handle);
    // Bytes written through one access are there at the next (pages mapped again).
    kit.StoreAccess().Set16(40000, 0xBEEF);
    EXPECT_EQ(kit.StoreAccess().Get16(40000), 0xBEEF);
    // Beyond the store: reads 0, writes nothing.
    StoreView v = kit.StoreAccess();
    v.Set8(49152, 7);
    EXPECT_EQ(v.Get8(49152), 0);
}

TEST(StoreTest, NoUsableDriverGivesAConventionalStore) {
    for (int variant = 0; variant < 4; ++variant) {
        Machine m;
        if (variant == 0) m.ems().present = false;
        if (variant == 1) m.ems().version = 0x32;
        if (variant == 2) m.ems().frame_segment = 0xB000;
        if (variant == 3) m.ems().total_pages = 1; // allocation fails
        Kit kit(m);
        kit.WinInit(1, 32);
        SCOPED_TRACE(variant);
        EXPECT_EQ(kit.store().mode, 1);
        EXPECT_EQ(kit.store().size, 32768);
        EXPECT_EQ(m.ems().HandleCount(), 0);
    }
}

TEST(StoreTest, FirstAccessBeforeWinInitSetsUpSixteenKilobytes) {
    Machine m;
    Kit kit(m);
    EXPECT_EQ(kit.store().mode, 0);
    kit.WinOpen(0, 0, 10, 5, 3, 0);
    EXPECT_EQ(kit.store().mode, 2);
    EXPECT_EQ(kit.store().size, 16384);
    Machine m2;
    m2.ems().present = false;
    Kit kit2(m2);
    (void)kit2.StoreAccess();
    EXPECT_EQ(kit2.store().mode, 1);
    EXPECT_EQ(kit2.store().size, 16384);
}

TEST(StoreTest, SecondWinInitReusesTheHandleAndEmptiesTheStore) {
    Machine m;
    Kit kit(m);
    kit.WinInit(1, 32);
    const uint16_t handle = kit.store().ems_handle;
    kit.WinOpen(0, 0, 20, 5, 3, 0x105);
    EXPECT_NE(kit.StackTop(), kit.store().window_stack_start);
    kit.WinInit(1, 48);
    EXPECT_EQ(kit.store().ems_handle, handle);
    EXPECT_EQ(m.ems().HandleCount(), 1);
    EXPECT_EQ(m.ems().HandlePages(handle), 3);
    EXPECT_EQ(kit.StackTop(), kit.store().window_stack_start);
    EXPECT_EQ(kit.release_list().count, 1);
}

TEST(StoreTest, ExitListReleasesTheHandleOnce) {
    auto ems = std::make_shared<ExpandedMemory>();
    {
        Machine m(nullptr, ems);
        Kit kit(m);
        kit.WinInit(1, 32);
        kit.WinInit(1, 32);
        EXPECT_EQ(ems->HandleCount(), 1);
        m.RunExitList();
        EXPECT_EQ(ems->HandleCount(), 0);
    }
    EXPECT_EQ(ems->HandleCount(), 0);
}

TEST(StoreTest, HandleLeftBehindIsFoundAtTheNextStart) {
    // A run that ended without its exit list (the machine was reset) left the named
    // handle behind; the next start finds it by name and resizes it.
    auto ems = std::make_shared<ExpandedMemory>();
    uint16_t left = 0;
    ASSERT_EQ(ems->Allocate(1, left), 0);
    ASSERT_EQ(ems->SetName(left, {'K', 'P', 'A', 'N', 'B', 'U', 'F', 'F'}), 0);
    {
        Machine m(nullptr, ems);
        Kit kit(m);
        kit.WinInit(1, 48);
        EXPECT_EQ(kit.store().ems_handle, left);
        EXPECT_EQ(ems->HandlePages(left), 3);
        EXPECT_EQ(ems->HandleCount(), 1);
    } // program end: the exit list releases it
    EXPECT_FALSE(ems->HandleExists(left));
    // The next start after a proper end gets the same handle number again, and its end
    // releases it too.
    Machine m(nullptr, ems);
    Kit kit(m);
    kit.WinInit(1, 32);
    EXPECT_EQ(kit.store().mode, 2);
    EXPECT_EQ(kit.store().ems_handle, left);
    m.RunExitList();
    EXPECT_EQ(ems->HandleCount(), 0);
}

TEST(StoreTest, FailedReallocationReleasesTheFoundHandle) {
    Machine m;
    m.ems().total_pages = 3;
    Kit kit(m);
    kit.WinInit(1, 16);
    ASSERT_EQ(kit.store().mode, 2);
    const uint16_t h = kit.store().ems_handle;
    kit.WinInit(1, 64); // four pages do not fit: the handle goes, the store is conventional
    EXPECT_EQ(kit.store().mode, 1);
    EXPECT_FALSE(m.ems().HandleExists(h));
    EXPECT_EQ(kit.store().size, 0);
    EXPECT_EQ(kit.store().window_stack_start, 32768);
}

TEST(StoreTest, KpanBufAllocReturnsTheAddressEveryTime) {
    Machine m;
    Kit kit(m);
    int16_t kb = 4, seg = 0, off = 0;
    kit.KpanBufAlloc(kb, seg, off);
    int16_t kb0 = 0, seg0 = 0, off0 = 0;
    kit.KpanBufAlloc(kb0, seg0, off0);
    EXPECT_EQ(seg, seg0);
    EXPECT_EQ(off, off0);
}

} // namespace
} // namespace kvx
