// Numbers in the plotter's short entry fields and headings.
#pragma once

#include <string>
#include <string_view>

#include "kit/kit.h"
#include "platform/names.h"

namespace kvx::plotter {

// The shortest number text of a 4-byte real with a leading blank when it is not negative
// (" 3", "-0.5").
std::string ShortText(float v);

// The value's text for a field of width characters, by the rule of every number field
// (NumberField without picture): " 12.5", "12346" for 12345.5, "1.5E8".
std::string FitNumberText(float v, int width);

// A field filled with FitNumberText(value, width) reads back value itself while its text is
// unchanged, else the number its text holds (0 for none); a number beyond the 4-byte range
// is refused and value stays.
float FieldValue(std::string_view text, std::string_view shown, float value);

// Puts value into field n as FitNumberText and returns the text shown.
std::string PutNumberField(Kit& kit, int n, float value, int width);
// Reads field n back as FieldValue against the text PutNumberField showed.
float GetNumberField(Kit& kit, int n, std::string_view shown, float value);

} // namespace kvx::plotter
