// Number texts of the package's text files (model file, analysis data file, maps).
#pragma once

#include <string>

namespace kvx {

// A 4-byte real as the files write it: rounded to 7 significant digits, no trailing zeros,
// no zero before a leading point, plain form when it needs at most 7 digit positions,
// otherwise the scaled form "d.ddddddE+xx". A value that is not finite ends in the
// general error stop (overflow).
std::string NumberText(float v);

// An integer field: optional "-" and the digits without leading zeros.
std::string IntegerText(long v);

// An integer as the screens print it: a blank in the sign's place before a value of 0 or
// more, as " 12" or "-3".
std::string IntegerWithBlank(long v);

} // namespace kvx
