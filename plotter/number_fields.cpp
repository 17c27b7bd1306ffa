#include "plotter/number_fields.h"

#include "kit/form.h"
#include "model/format_field.h"
#include "model/number_text.h"

namespace kvx::plotter {

std::string ShortText(float v) {
    std::string t = NumberText(v);
    return v >= 0 ? " " + t : t;
}

namespace {

NumberField Field(int width) {
    return NumberField::Free(width, FieldSlot::kReal);
}

} // namespace

std::string FitNumberText(float v, int width) {
    return Field(width).Text(v);
}

float FieldValue(std::string_view text, std::string_view shown, float value) {
    // The width does not change what a text stores.
    return static_cast<float>(Field(0).Stored(text, shown, ReadFieldNumber(text), value));
}

std::string PutNumberField(Kit& kit, int n, float value, int width) {
    FldSet(kit, n, FitNumberText(value, width));
    // What the field holds: a text the field had to cut still counts as unedited.
    std::string t;
    FldGet(kit, n, t);
    return t;
}

float GetNumberField(Kit& kit, int n, std::string_view shown, float value) {
    std::string text;
    FldGet(kit, n, text);
    return FieldValue(text, shown, value);
}

} // namespace kvx::plotter
