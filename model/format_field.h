// The number formatter of the entry tables and drawn labels.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

// value as a text of exactly the picture's width, rounded to the picture's decimals (halves
// up), right-aligned; leading characters that do not fit are dropped. The first "." of the
// picture marks the decimal point; every other character only counts for the width.
std::string FormatField(const float& value, std::string_view picture);

} // namespace kvx
