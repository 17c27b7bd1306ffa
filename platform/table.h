// Tables with fixed index ranges, as the programs declare them (for example 1..NN or
// 0..NLC). Every index is checked where it is used: one beyond the range ends in the
// general error stop for a subscript out of range, never in an out-of-bounds access.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/error_stop.h"

namespace kvx {

// The error stop for an index beyond a table's range; out of line, so that the checks
// themselves stay small enough to inline into the loops that index.
[[noreturn, gnu::cold]] void TableIndexStop(long i);
[[noreturn, gnu::cold]] void TableIndexStop(long i, long j);

template <class T> class Table {
  public:
    Table() = default;
    // Indices lo..hi inclusive, zero-filled; hi < lo makes an empty table.
    Table(int lo, int hi) { Create(lo, hi); }
    void Create(int lo, int hi) {
        lo_ = lo;
        hi_ = hi;
        data_.assign(hi >= lo ? static_cast<std::size_t>(hi - lo + 1) : 0, T{});
    }
    void Clear() { data_.assign(data_.size(), T{}); }
    void Discard() { Create(0, -1); }
    int lo() const { return lo_; }
    int hi() const { return hi_; }
    bool empty() const { return data_.empty(); }
    bool InRange(long i) const { return !data_.empty() && i >= lo_ && i <= hi_; }
    T& operator()(long i) { return data_[Slot(i)]; }
    const T& operator()(long i) const { return data_[Slot(i)]; }
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    // Elements first..last, checked once: element i is at [i - first].
    T* Span(long first, long last) { return data_.data() + SpanSlot(first, last); }
    const T* Span(long first, long last) const { return data_.data() + SpanSlot(first, last); }

  private:
    std::size_t SpanSlot(long first, long last) const {
        if (!InRange(last)) [[unlikely]]
            TableIndexStop(last);
        return Slot(first);
    }
    std::size_t Slot(long i) const {
        if (!InRange(i)) [[unlikely]]
            TableIndexStop(i);
        return static_cast<std::size_t>(i - lo_);
    }
    int lo_ = 0;
    int hi_ = -1;
    std::vector<T> data_;
};

// Two-dimensional table, indices (lo1..hi1, lo2..hi2), row-major.
template <class T> class Table2 {
  public:
    Table2() = default;
    Table2(int lo1, int hi1, int lo2, int hi2) { Create(lo1, hi1, lo2, hi2); }
    void Create(int lo1, int hi1, int lo2, int hi2) {
        lo1_ = lo1, hi1_ = hi1, lo2_ = lo2, hi2_ = hi2;
        const long n1 = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
        const long n2 = hi2 >= lo2 ? hi2 - lo2 + 1 : 0;
        data_.assign(static_cast<std::size_t>(n1 * n2), T{});
    }
    void Clear() { data_.assign(data_.size(), T{}); }
    void Discard() { Create(0, -1, 0, -1); }
    bool empty() const { return data_.empty(); }
    // Every element, row by row.
    const std::vector<T>& values() const { return data_; }
    bool InRange(long i, long j) const {
        return !data_.empty() && i >= lo1_ && i <= hi1_ && j >= lo2_ && j <= hi2_;
    }
    T& operator()(long i, long j) { return data_[Slot(i, j)]; }
    const T& operator()(long i, long j) const { return data_[Slot(i, j)]; }
    // Row i from column first to column last, checked once: element (i, j) is at
    // [j - first]. For the inner loops over a row of known length.
    T* Row(long i, long first, long last) { return data_.data() + RowSlot(i, first, last); }
    const T* Row(long i, long first, long last) const {
        return data_.data() + RowSlot(i, first, last);
    }

  private:
    std::size_t RowSlot(long i, long first, long last) const {
        if (!InRange(i, first) || !InRange(i, last)) [[unlikely]]
            TableIndexStop(i, InRange(i, first) ? last : first);
        return Slot(i, first);
    }
    std::size_t Slot(long i, long j) const {
        if (!InRange(i, j)) [[unlikely]]
            TableIndexStop(i, j);
        return static_cast<std::size_t>((i - lo1_) * (hi2_ - lo2_ + 1) + (j - lo2_));
    }
    int lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1;
    std::vector<T> data_;
};

} // namespace kvx
