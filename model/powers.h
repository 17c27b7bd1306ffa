// Powers of a base as tables, for the exact number conversions of the listing and of the
// value stream.
#pragma once

#include <array>
#include <cstddef>

namespace kvx {

// base^0 .. base^(count - 1) in T, each formed by exact multiplications while T holds the
// power exactly (10^22 in a double, 10^10 in a float, 10^19 in 64 bits).
template <class T, int base, std::size_t count> constexpr std::array<T, count> Powers() {
    std::array<T, count> p{};
    T x = 1;
    for (T& e : p) {
        e = x;
        x = static_cast<T>(x * base);
    }
    return p;
}

} // namespace kvx
