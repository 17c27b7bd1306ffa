// The number formatter of the entry tables and drawn labels, and the one rule of a number
// field: the text it shows for a stored value and the value it stores when it is left.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

// The shape of an entry picture: its width and the decimals after its first "." (a point
// first or alone makes no decimals; a point last makes a whole number ending in ".").
struct FieldPicture {
    int width = 0;
    int decimals = 0;
    bool trailing_point = false;
};

constexpr FieldPicture ParseFieldPicture(std::string_view picture) {
    FieldPicture f;
    f.width = static_cast<int>(picture.size());
    const std::size_t point = picture.find('.');
    if (point == std::string_view::npos) return f;
    const int p = static_cast<int>(point) + 1; // 1-based
    if (p > 1 && p < f.width) f.decimals = f.width - p;
    f.trailing_point = p == f.width && f.width > 1;
    return f;
}

// value as a text of exactly the picture's width, rounded to the picture's decimals (halves
// up), right-aligned; leading characters that do not fit are dropped.
std::string FormatField(const float& value, const FieldPicture& picture);
std::string FormatField(const float& value, std::string_view picture);

// What a field's value is held in: a 4-byte real or a 16-bit integer.
enum class FieldSlot { kReal, kInteger };

// A number field of a table, form or window. It shows the picture's text when that reads
// back as the stored value; else the text of the field's width nearest the value (the
// model file's number text first, plain before scaled, the exponent as the model file
// writes it unless its short form keeps more digits), right-aligned as the picture
// aligns; else the field filled with "*". A field left with the text it was shown keeps
// its value exactly; a typed text stores the number it reads as, in the slot's kind.
class NumberField {
  public:
    // A field of width characters under a picture; a code column shows its value as
    // zero_padded_digits digits with leading zeros.
    NumberField(std::string_view picture, int width, FieldSlot slot, int zero_padded_digits = 0);
    // A field without picture: the value's number text after a blank in the sign's place,
    // left-aligned (" 12.5", "-3").
    static NumberField Free(int width, FieldSlot slot);

    // The text shown for value, at most width characters (no trailing blanks).
    std::string Text(double value) const;
    // What the field stores when left with text after it was shown `shown` for value:
    // value itself while the text is unchanged, else typed (the number the text reads as)
    // as its slot holds it: the nearest 4-byte real, or the integer nearest it (halves to
    // even). A typed number beyond the slot's range is refused: value stays.
    double Stored(std::string_view text, std::string_view shown, double typed, double value) const;

    int width() const { return width_; }

  private:
    NumberField() = default;
    std::string PictureText(double value) const;
    std::string Aligned(std::string text, double value) const;
    bool ReadsBack(std::string_view text, double value) const;
    std::string Nearest(double value) const;

    FieldPicture picture_;
    bool free_ = false;
    int width_ = 0;
    FieldSlot slot_ = FieldSlot::kReal;
    int zero_padded_digits_ = 0;
};

} // namespace kvx
