// The result record files the solver writes beside the analysis data file and the plotter
// reads: fixed-length records of 200-byte blocks, one block per result component and one
// 4-byte little-endian real per load case (50 case slots).
//   "DSP" 1200 bytes per internal node: 6 blocks (x, y, z, rx, ry, rz)
//   "FRC" 2400 bytes per member: 12 blocks (end forces 1-6 at end i, 7-12 at end j)
//   "RAC" 1202 bytes per reaction node: its internal number (2 bytes), then 6 blocks
// Slot of component k, case c in a record: head + 200 (k - 1) + 4 (c - 1).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "model/model_data.h"
#include "platform/table.h"

namespace kvx {

inline constexpr int kResultCaseSlots = kMaxLoadCases;
inline constexpr int kResultSlotBytes = 4;
inline constexpr int kResultBlockBytes = kResultSlotBytes * kResultCaseSlots;

// The layout of one result record file.
struct ResultLayout {
    const char* extension;
    int components; // blocks per record
    int head;       // bytes before the first block
    constexpr int record_length() const { return head + components * kResultBlockBytes; }
};

inline constexpr ResultLayout kDisplacementRecords{"DSP", 6, 0};
inline constexpr ResultLayout kMemberForceRecords{"FRC", 12, 0};
inline constexpr ResultLayout kReactionRecords{"RAC", 6, 2};
static_assert(kDisplacementRecords.record_length() == 1200);
static_assert(kMemberForceRecords.record_length() == 2400);
static_assert(kReactionRecords.record_length() == 1202);

// A 4-byte real as the files hold it (little-endian) at p.
inline void StoreReal4(void* p, float v) {
    const std::uint32_t u = std::bit_cast<std::uint32_t>(v);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &u, 4);
    } else {
        auto* b = static_cast<unsigned char*>(p);
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<unsigned char>(u >> (8 * i));
    }
}
inline float LoadReal4(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return std::bit_cast<float>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
}

using ResultRecord = std::vector<unsigned char>;

// Byte offset of component k, case c; either beyond the layout is the general error stop.
int SlotOffset(const ResultLayout& layout, int k, int c);
float GetSlot(const ResultRecord& record, int offset);
void PutSlot(ResultRecord& record, int offset, float v);
inline float RecordSlot(const ResultRecord& record, const ResultLayout& layout, int k, int c) {
    return GetSlot(record, SlotOffset(layout, k, c));
}
inline void PutRecordSlot(ResultRecord& record, const ResultLayout& layout, int k, int c, float v) {
    PutSlot(record, SlotOffset(layout, k, c), v);
}

// The internal node number at the head of a reaction record (16-bit little-endian).
int ReactionNode(const ResultRecord& record);
void PutReactionNode(ResultRecord& record, int node);

// A result record file built in memory and written whole: `records` zero records of the
// layout. Every record, component and case is checked where it is used.
class ResultImage {
  public:
    void Create(const ResultLayout& layout, int records);
    void Discard() { Create(layout_, 0), created_ = false; }
    bool created() const { return created_; }
    int records() const { return records_; }
    float Get(int r, int k, int c) const { return LoadReal4(bytes_.data() + Offset(r, k, c)); }
    // Component k of record r for cases 1..count, which lie side by side, checked once.
    void GetCases(int r, int k, float* out, int count) const {
        if (count < 1) return;
        const char* const b = bytes_.data() + Offset(r, k, 1);
        Offset(r, k, count);
        for (int c = 0; c < count; ++c)
            out[c] = LoadReal4(b + kResultSlotBytes * c);
    }
    // Components 1..count of record r, case c, checked once.
    void PutComponents(int r, int c, const float* v, int count) {
        char* const b = bytes_.data() + Offset(r, 1, c);
        Offset(r, count, c);
        for (int k = 0; k < count; ++k)
            StoreReal4(b + kResultBlockBytes * k, v[k]);
    }
    void PutNode(int r, int node); // a reaction record's internal node number
    int Node(int r) const;
    const std::string& bytes() const { return bytes_; }

  private:
    // Checked here and stopped out of line, so that the loops over the results inline it.
    std::size_t Offset(int r, int k, int c) const {
        if (r < 1 || r > records_ || c < 1 || c > kResultCaseSlots || k < 1 ||
            k > layout_.components) [[unlikely]]
            OffsetStop(r, c);
        return static_cast<std::size_t>(r - 1) * layout_.record_length() + layout_.head +
               kResultBlockBytes * (k - 1) + kResultSlotBytes * (c - 1);
    }
    [[noreturn, gnu::cold]] void OffsetStop(int r, int c) const;
    ResultLayout layout_{"", 0, 0};
    int records_ = 0;
    bool created_ = false;
    std::string bytes_;
};

// Record access to one result file; records are numbered from 1. An existing file is opened
// only when it is a regular file (else ERR=53), and read only when it is at most 64 MiB
// (kResultInputLimit; else ERR=53). Reads are checked against the file's length:
// a record beyond its end is the general error stop (ERR=62), never a read past the end.
class RecordFile {
  public:
    enum class Mode { kRead, kUpdate, kCreate };
    RecordFile(const std::string& path, const ResultLayout& layout, Mode mode = Mode::kUpdate);
    int RecordCount() const { return static_cast<int>(size_ / layout_.record_length()); }
    ResultRecord Read(int r);
    void Write(int r, const ResultRecord& record);
    void Close();

  private:
    std::fstream f_;
    std::string path_;
    ResultLayout layout_;
    long long size_ = 0;
};

// Record r of the result file at path.
ResultRecord ReadResultRecord(const std::string& path, const ResultLayout& layout, int r);

// One load case's column of a result file: values(r, k) is component k of record r (r =
// 1..records); nodes(r) is the reaction record's node number (reaction files only).
struct ResultColumn {
    Table2<float> values;
    Table<int> nodes;
};

// Case column c of the first `records` records of the result file at path; a file holding
// fewer records is the general error stop (ERR=62).
ResultColumn ReadCaseColumn(const std::string& path, const ResultLayout& layout, int records,
                            int c);

} // namespace kvx
