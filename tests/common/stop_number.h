// The error number of the general error stop that f ends in, or 0 when it returns.
#pragma once

#include <functional>

#include "platform/error_stop.h"

namespace kvx::test {

inline int StopNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorStop& e) {
        return e.number();
    }
    return 0;
}

} // namespace kvx::test
