// Result record files: slot layout, one record and one case column read from a file, and
// files that are too short.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "common/temp_dir.h"
#include "model/result_records.h"
#include "platform/error_stop.h"

namespace kvx {
namespace {

// The bytes of n records of a layout where slot (r, k, c) holds 10000 r + 100 k + c and a
// reaction record's head holds 0x0100 + r.
std::string RecordBytes(const ResultLayout& l, int n) {
    std::string bytes;
    for (int r = 1; r <= n; ++r) {
        std::string rec(static_cast<std::size_t>(l.record_length()), '\0');
        if (l.head == 2) rec[0] = static_cast<char>(r), rec[1] = 1;
        for (int k = 1; k <= l.components; ++k)
            for (int c = 1; c <= kResultCaseSlots; ++c) {
                const auto u = std::bit_cast<std::uint32_t>(float(10000 * r + 100 * k + c));
                const std::size_t off = l.head + 200 * (k - 1) + 4 * (c - 1);
                for (int b = 0; b < 4; ++b)
                    rec[off + b] = static_cast<char>(u >> (8 * b));
            }
        bytes += rec;
    }
    return bytes;
}

int ErrorOf(const auto& f) {
    try {
        f();
    } catch (const ErrorStop& e) {
        return e.number();
    }
    return 0;
}

TEST(ResultRecords, CaseColumnOfEachLayout) {
    for (const ResultLayout& l : {kDisplacementRecords, kMemberForceRecords, kReactionRecords}) {
        test::TempDir dir;
        const std::string path = dir.File(std::string("F.") + l.extension);
        test::WriteBytes(path, RecordBytes(l, 3));
        for (int c : {1, 7, 50}) {
            const ResultColumn col = ReadCaseColumn(path, l, 3, c);
            for (int r = 1; r <= 3; ++r)
                for (int k = 1; k <= l.components; ++k)
                    ASSERT_EQ(col.values(r, k), float(10000 * r + 100 * k + c)) << l.extension;
            if (l.head == 2) {
                EXPECT_EQ(col.nodes(2), 0x0102);
            }
        }
        // Fewer records than the file holds are fine; the record read alone gives the same.
        EXPECT_EQ(ReadCaseColumn(path, l, 1, 4).values(1, l.components),
                  float(10000 + 100 * l.components + 4));
        EXPECT_EQ(RecordSlot(ReadResultRecord(path, l, 3), l, 2, 9), 30209.0f);
    }
}

TEST(ResultRecords, ShortFileOrBadIndexIsTheErrorStop) {
    test::TempDir dir;
    const std::string path = dir.File("F.DSP");
    const ResultLayout& l = kDisplacementRecords;
    // Two whole records and part of a third.
    test::WriteBytes(path, RecordBytes(l, 3).substr(0, 2 * 1200 + 600));
    std::filesystem::create_directory(dir.File("DIR.DSP"));
    struct Case {
        const char* what;
        std::function<void()> read;
        int error;
    };
    const Case cases[] = {
        {"third record cut short", [&] { ReadResultRecord(path, l, 3); }, kErrInputPastEnd},
        {"record 0", [&] { ReadResultRecord(path, l, 0); }, kErrInputPastEnd},
        {"column of 3 records", [&] { ReadCaseColumn(path, l, 3, 1); }, kErrInputPastEnd},
        {"case slot 51", [&] { ReadCaseColumn(path, l, 2, 51); }, kErrSubscriptOutOfRange},
        {"case slot 0", [&] { ReadCaseColumn(path, l, 2, 0); }, kErrSubscriptOutOfRange},
        {"component 7", [&] { RecordSlot(ReadResultRecord(path, l, 1), l, 7, 1); },
         kErrSubscriptOutOfRange},
        {"missing file", [&] { ReadCaseColumn(dir.File("NONE.DSP"), l, 1, 1); }, kErrFileNotFound},
        {"directory", [&] { ReadCaseColumn(dir.File("DIR.DSP"), l, 0, 1); }, kErrFileNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.read), c.error) << c.what;
    EXPECT_EQ(ReadCaseColumn(path, l, 2, 1).values(2, 6), 20601.0f);
}

TEST(ResultRecords, WrittenRecordsExtendTheFile) {
    test::TempDir dir;
    const std::string path = dir.File("F.RAC");
    const ResultLayout& l = kReactionRecords;
    RecordFile f(path, l, RecordFile::Mode::kCreate);
    ResultRecord rec(static_cast<std::size_t>(l.record_length()), 0);
    PutReactionNode(rec, 200);
    PutRecordSlot(rec, l, 6, 50, -1.5f);
    f.Write(2, rec); // record 1 is the zero gap before it
    EXPECT_EQ(f.RecordCount(), 2);
    EXPECT_EQ(ReactionNode(f.Read(1)), 0);
    f.Close();
    EXPECT_EQ(std::filesystem::file_size(path), 2u * 1202);
    const ResultColumn col = ReadCaseColumn(path, l, 2, 50);
    EXPECT_EQ(col.nodes(2), 200);
    EXPECT_EQ(col.values(2, 6), -1.5f);
    // The slot's bytes: little-endian at 2 + 200 * 5 + 4 * 49 of the record.
    const ResultRecord back = ReadResultRecord(path, l, 2);
    EXPECT_EQ(GetSlot(back, 2 + 1000 + 196), -1.5f);
    EXPECT_EQ(back[1199 + 2], 0xbf);
}

// An image's run of cases for one component is the cases as Get reads them one by one; a
// run past the case slots or the records is the error stop.
TEST(ResultRecords, ImageCaseRunsAreTheSlotsInTurn) {
    const ResultLayout& l = kMemberForceRecords;
    ResultImage image;
    image.Create(l, 3);
    const float values[12] = {1, -2, 3, -4, 5, -6, 7, -8, 9, -10, 11, -12};
    for (int c = 1; c <= kResultCaseSlots; ++c)
        image.PutComponents(2, c, values, 12);
    float run[kResultCaseSlots] = {};
    image.GetCases(2, 12, run, kResultCaseSlots);
    for (int c = 1; c <= kResultCaseSlots; ++c)
        EXPECT_EQ(run[c - 1], image.Get(2, 12, c)) << c;
    EXPECT_EQ(run[kResultCaseSlots - 1], -12.0f);
    image.GetCases(1, 1, run, 0); // nothing asked, nothing checked
    struct Case {
        const char* what;
        int r, k, count;
    };
    for (const Case& c : {Case{"51 cases", 2, 1, kResultCaseSlots + 1}, Case{"record 4", 4, 1, 1},
                          Case{"component 13", 2, 13, 1}, Case{"record 0", 0, 1, 1}})
        EXPECT_EQ(ErrorOf([&] { image.GetCases(c.r, c.k, run, c.count); }), kErrSubscriptOutOfRange)
            << c.what;
}

} // namespace
} // namespace kvx
