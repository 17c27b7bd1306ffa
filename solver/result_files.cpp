#include "solver/result_files.h"

#include <bit>
#include <cstring>

#include "platform/dos_find.h"
#include "platform/error_stop.h"
#include "solver/file_helpers.h"

namespace kvx::solver {

RecordFile::RecordFile(const std::string& path, int record_length, bool create)
    : path_(path), length_(record_length) {
    const auto mode = std::ios::binary | std::ios::in | std::ios::out |
                      (create ? std::ios::trunc : std::ios::openmode{});
    f_.open(path, mode);
    if (!f_) RaiseErrorStop(create ? kErrPathNotFound : kErrFileNotFound, path);
}

std::vector<unsigned char> RecordFile::Read(int r) {
    std::vector<unsigned char> rec(static_cast<std::size_t>(length_));
    f_.seekg(static_cast<std::streamoff>(r - 1) * length_);
    f_.read(reinterpret_cast<char*>(rec.data()), length_);
    if (!f_) RaiseErrorStop(kErrInputPastEnd, path_ + " record " + std::to_string(r));
    return rec;
}

void RecordFile::Write(int r, const std::vector<unsigned char>& record) {
    f_.seekp(static_cast<std::streamoff>(r - 1) * length_);
    f_.write(reinterpret_cast<const char*>(record.data()), length_);
    if (!f_) RaiseErrorStop(kErrDiskFull, path_);
}

void RecordFile::Close() {
    f_.close();
    if (f_.fail()) RaiseErrorStop(kErrDiskFull, path_);
}

float GetSlot(const std::vector<unsigned char>& record, int offset) {
    if (offset < 0 || offset + 4 > static_cast<int>(record.size()))
        RaiseErrorStop(kErrSubscriptOutOfRange, "result slot");
    const std::uint32_t u = std::uint32_t(record[offset]) | std::uint32_t(record[offset + 1]) << 8 |
                            std::uint32_t(record[offset + 2]) << 16 |
                            std::uint32_t(record[offset + 3]) << 24;
    return std::bit_cast<float>(u);
}

void PutSlot(std::vector<unsigned char>& record, int offset, float v) {
    if (offset < 0 || offset + 4 > static_cast<int>(record.size()))
        RaiseErrorStop(kErrSubscriptOutOfRange, "result slot");
    const std::uint32_t u = std::bit_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b)
        record[offset + b] = static_cast<unsigned char>(u >> (8 * b));
}

namespace {

int SlotOffset(int k, int c, int head = 0) {
    if (c < 1 || c > kCaseSlots) RaiseErrorStop(kErrSubscriptOutOfRange, "load case column");
    return head + kBlockBytes * (k - 1) + 4 * (c - 1);
}

} // namespace

std::string ResultPath(const SolverState& s, const char* ext) {
    return DosDataPath(s.data_dir, ChangeExtension(s.file_name, ext));
}

void CreateResultFiles(SolverState& s) {
    {
        RecordFile f(ResultPath(s, "DSP"), kDispRecord, true);
        const std::vector<unsigned char> zero(kDispRecord, 0);
        for (int r = 1; r <= s.nn; ++r)
            f.Write(r, zero);
        f.Close();
    }
    {
        RecordFile f(ResultPath(s, "FRC"), kForceRecord, true);
        const std::vector<unsigned char> zero(kForceRecord, 0);
        for (int r = 1; r <= s.nmem; ++r)
            f.Write(r, zero);
        f.Close();
    }
    {
        RecordFile f(ResultPath(s, "RAC"), kReactRecord, true);
        for (int r = 1; r <= s.nreac; ++r) {
            std::vector<unsigned char> rec(kReactRecord, 0);
            const auto n = static_cast<std::uint16_t>(s.reaction_nodes(r));
            rec[0] = static_cast<unsigned char>(n & 0xff);
            rec[1] = static_cast<unsigned char>(n >> 8);
            f.Write(r, rec);
        }
        f.Close();
    }
}

void WriteDisplacements(SolverState& s, int c) {
    RecordFile f(ResultPath(s, "DSP"), kDispRecord);
    for (int r = 1; r <= s.nn; ++r) {
        auto rec = f.Read(r);
        for (int k = 1; k <= 6; ++k)
            PutSlot(rec, SlotOffset(k, c), static_cast<float>(s.dof_disp(6 * (r - 1) + k)));
        f.Write(r, rec);
    }
    f.Close();
}

void WriteMemberForces(SolverState& s, int c) {
    RecordFile f(ResultPath(s, "FRC"), kForceRecord);
    for (int r = 1; r <= s.nmem; ++r) {
        auto rec = f.Read(r);
        for (int k = 1; k <= 12; ++k)
            PutSlot(rec, SlotOffset(k, c), static_cast<float>(s.end_force(r, k)));
        f.Write(r, rec);
    }
    f.Close();
}

void WriteReactions(SolverState& s, int c) {
    RecordFile f(ResultPath(s, "RAC"), kReactRecord);
    for (int r = 1; r <= s.nreac; ++r) {
        const int n = s.reaction_nodes(r);
        auto rec = f.Read(r);
        for (int k = 1; k <= 6; ++k)
            PutSlot(rec, SlotOffset(k, c, 2), static_cast<float>(s.dof_force(6 * (n - 1) + k)));
        f.Write(r, rec);
    }
    f.Close();
}

void ReadDisplacements(SolverState& s) {
    RecordFile f(ResultPath(s, "DSP"), kDispRecord);
    for (int r = 1; r <= s.nn; ++r) {
        const auto rec = f.Read(r);
        for (int k = 1; k <= 6; ++k)
            for (int c = 1; c <= s.nlc; ++c)
                s.disp_table(6 * (r - 1) + k, c) = GetSlot(rec, SlotOffset(k, c));
    }
    f.Close();
}

void ReadReactions(SolverState& s) {
    RecordFile f(ResultPath(s, "RAC"), kReactRecord);
    for (int r = 1; r <= s.nreac; ++r) {
        const int n = s.reaction_nodes(r);
        const auto rec = f.Read(r);
        for (int k = 1; k <= 6; ++k)
            for (int c = 1; c <= s.nlc; ++c)
                s.react_table(6 * (n - 1) + k, c) = GetSlot(rec, SlotOffset(k, c, 2));
    }
    f.Close();
}

} // namespace kvx::solver
