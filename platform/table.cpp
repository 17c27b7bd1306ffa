/*
 * Formats the offending index, or a pair as "3,7", for the subscript error stop.
 */
#include "platform/table.h"

#include <string>

namespace kvx {

void TableIndexStop(long i) {
    RaiseErrorStop(kErrSubscriptOutOfRange, "index " + std::to_string(i));
}

void TableIndexStop(long i, long j) {
    RaiseErrorStop(kErrSubscriptOutOfRange, "index " + std::to_string(i) + "," + std::to_string(j));
}

} // namespace kvx
