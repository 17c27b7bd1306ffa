#include "model/result_records.h"

#include "model/text_file.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/atomic_write.h"
#include "platform/error_stop.h"

namespace kvx {

int SlotOffset(const ResultLayout& layout, int k, int c) {
    if (c < 1 || c > kResultCaseSlots) RaiseErrorStop(kErrSubscriptOutOfRange, "load case column");
    if (k < 1 || k > layout.components) RaiseErrorStop(kErrSubscriptOutOfRange, "result component");
    // In a reaction record (head 2), component 3 of case 5 starts at 2 + 200 * 2 + 4 * 4 = 418.
    return layout.head + kResultBlockBytes * (k - 1) + kResultSlotBytes * (c - 1);
}

float GetSlot(const ResultRecord& record, int offset) {
    // The record may be shorter than the layout an offset was computed from, so all four bytes
    // must lie within its actual size.
    if (offset < 0 || offset + 4 > static_cast<int>(record.size()))
        RaiseErrorStop(kErrSubscriptOutOfRange, "result slot");
    return LoadReal4(record.data() + offset);
}

void PutSlot(ResultRecord& record, int offset, float v) {
    if (offset < 0 || offset + 4 > static_cast<int>(record.size()))
        RaiseErrorStop(kErrSubscriptOutOfRange, "result slot");
    StoreReal4(record.data() + offset, v);
}

int ReactionNode(const ResultRecord& record) {
    if (record.size() < 2) RaiseErrorStop(kErrSubscriptOutOfRange, "reaction record");
    // The low byte comes first: bytes 0x34, 0x12 give 0x1234. The bytes are unsigned, so the
    // result lies in 0..65535.
    return record[0] | record[1] << 8;
}

void PutReactionNode(ResultRecord& record, int node) {
    if (record.size() < 2) RaiseErrorStop(kErrSubscriptOutOfRange, "reaction record");
    // Just the low 16 bits are kept, so a node number must lie in 0..65535 to read back unchanged.
    const auto n = static_cast<std::uint16_t>(node);
    record[0] = static_cast<unsigned char>(n & 0xff);
    record[1] = static_cast<unsigned char>(n >> 8);
}

void ResultImage::Create(const ResultLayout& layout, int records) {
    layout_ = layout;
    // A negative count gives an empty image, in which no record number passes the range checks.
    records_ = records > 0 ? records : 0;
    created_ = true;
    bytes_.assign(static_cast<std::size_t>(records_) * layout.record_length(), '\0');
}

// Offset calls this after its own test has failed, so once record and case prove to be in range,
// the component must be the one at fault.
void ResultImage::OffsetStop(int r, int c) const {
    if (r < 1 || r > records_)
        RaiseErrorStop(kErrSubscriptOutOfRange, std::string(layout_.extension) + " record");
    if (c < 1 || c > kResultCaseSlots) RaiseErrorStop(kErrSubscriptOutOfRange, "load case column");
    RaiseErrorStop(kErrSubscriptOutOfRange, "result component");
}

void ResultImage::PutNode(int r, int node) {
    // A layout without a head has no room for a node number; writing one there would overwrite the
    // first real of the record.
    if (layout_.head < 2 || r < 1 || r > records_)
        RaiseErrorStop(kErrSubscriptOutOfRange, "reaction record");
    const auto n = static_cast<std::uint16_t>(node);
    const std::size_t o = static_cast<std::size_t>(r - 1) * layout_.record_length();
    bytes_[o] = static_cast<char>(n & 0xff);
    bytes_[o + 1] = static_cast<char>(n >> 8);
}

int ResultImage::Node(int r) const {
    if (layout_.head < 2 || r < 1 || r > records_)
        RaiseErrorStop(kErrSubscriptOutOfRange, "reaction record");
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data()) +
                    static_cast<std::size_t>(r - 1) * layout_.record_length();
    return b[0] | b[1] << 8;
}

RecordFile::RecordFile(const std::string& path, const ResultLayout& layout, Mode mode)
    : path_(path), layout_(layout) {
    FinishUnfinishedCommit(path);
    // An existing file is read only when it is a regular file (not a directory or a device).
    std::error_code ec;
    if (mode != Mode::kCreate && !std::filesystem::is_regular_file(path, ec))
        RaiseErrorStop(kErrFileNotFound, path);
    std::ios::openmode m = std::ios::binary | std::ios::in;
    if (mode != Mode::kRead) m |= std::ios::out;
    if (mode == Mode::kCreate) m |= std::ios::trunc;
    f_.open(path, m);
    if (!f_) RaiseErrorStop(mode == Mode::kCreate ? kErrPathNotFound : kErrFileNotFound, path);
    f_.seekg(0, std::ios::end);
    const std::streamoff end = f_.tellg();
    if (end < 0) RaiseErrorStop(kErrFileNotFound, path); // not a file that can be sought
    if (mode == Mode::kRead && static_cast<unsigned long long>(end) > kResultInputLimit)
        RaiseErrorStop(kErrFileNotFound, path + ": larger than any such file can be");
    size_ = end;
}

ResultRecord RecordFile::Read(int r) {
    const int length = layout_.record_length();
    // The product is formed in 64 bits so that a large r cannot overflow. A partial record at the
    // end counts as absent: with 1200-byte records, a 3000-byte file yields records 1 and 2, while
    // record 3 would need 3600 bytes.
    if (r < 1 || static_cast<long long>(r) * length > size_)
        RaiseErrorStop(kErrInputPastEnd, path_ + " record " + std::to_string(r));
    ResultRecord rec(static_cast<std::size_t>(length));
    f_.seekg(static_cast<std::streamoff>(r - 1) * length);
    f_.read(reinterpret_cast<char*>(rec.data()), length);
    if (!f_) RaiseErrorStop(kErrInputPastEnd, path_ + " record " + std::to_string(r));
    return rec;
}

void RecordFile::Write(int r, const ResultRecord& record) {
    const int length = layout_.record_length();
    if (r < 1 || static_cast<int>(record.size()) != length)
        RaiseErrorStop(kErrSubscriptOutOfRange, path_ + " record " + std::to_string(r));
    // The seek before each transfer is also what lets one stream change between reading and
    // writing.
    f_.seekp(static_cast<std::streamoff>(r - 1) * length);
    f_.write(reinterpret_cast<const char*>(record.data()), length);
    if (!f_) RaiseErrorStop(kErrDiskFull, path_);
    // The length only grows: rewriting an earlier record leaves it alone, while writing past the
    // end makes the new record readable at once.
    if (static_cast<long long>(r) * length > size_) size_ = static_cast<long long>(r) * length;
}

void RecordFile::Close() {
    f_.close();
    // The stream buffers its output, so a failed write may first show here; the stream's
    // destructor would let it pass silently.
    if (f_.fail()) RaiseErrorStop(kErrDiskFull, path_);
}

ResultRecord ReadResultRecord(const std::string& path, const ResultLayout& layout, int r) {
    RecordFile f(path, layout, RecordFile::Mode::kRead);
    ResultRecord rec = f.Read(r);
    f.Close();
    return rec;
}

ResultColumn ReadCaseColumn(const std::string& path, const ResultLayout& layout, int records,
                            int c) {
    SlotOffset(layout, 1, c); // the column is checked before the file is opened
    RecordFile f(path, layout, RecordFile::Mode::kRead);
    // Testing the count first avoids building a table that cannot be filled, and the message names
    // the first absent record: with 5 present and 8 wanted, record 6.
    if (records > f.RecordCount())
        RaiseErrorStop(kErrInputPastEnd, path + " record " + std::to_string(f.RecordCount() + 1));
    ResultColumn col;
    col.values.Create(1, records, 1, layout.components);
    if (layout.head > 0) col.nodes.Create(1, records);
    for (int r = 1; r <= records; ++r) {
        const ResultRecord rec = f.Read(r);
        for (int k = 1; k <= layout.components; ++k)
            col.values(r, k) = RecordSlot(rec, layout, k, c);
        if (layout.head > 0) col.nodes(r) = ReactionNode(rec);
    }
    f.Close();
    return col;
}

} // namespace kvx
