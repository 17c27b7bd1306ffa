// The picture rule of formatted printing, shared by the solver's result listing and the
// status lines of the editor and the plotter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kvx {

// One item of formatted printing: a number (16-bit integers included) or a string.
using PictureItem = std::variant<double, std::string>;

// A 4-byte real as the decimal number it stands for (its shortest round-trip digits), so
// that 0.0118 prints as 0.0118000000 in a wide picture rather than with the binary noise.
double Real4(float v);

// Prints the items into the picture's fields: a run of "#" with an optional "." is a number
// field, "&" a string field, everything else is copied. The picture is reused from its start
// while items remain; the text ends before the first field without an item. An item of the
// wrong kind for its field is the general error stop (type mismatch).
std::string FormatPicture(std::string_view picture, const std::vector<PictureItem>& items);

// A picture parsed once, for the rows printed many times: the same rule, appended to out.
class Picture {
  public:
    Picture() = default;
    explicit Picture(std::string_view text);
    void Append(std::string& out, const std::vector<PictureItem>& items) const;
    // Number items only: formatted without building items or texts.
    void AppendNumbers(std::string& out, const double* values, std::size_t count) const;
    // The lead numbers, then 4-byte reals, each printed as Real4 of it is (without forming
    // its shortest digits where that cannot change the printed places).
    void AppendReals(std::string& out, const double* lead, std::size_t lead_count,
                     const float* reals, std::size_t real_count) const;

    // The general error stop (type mismatch) where count numbers would meet a string field:
    // what printing them raises, without printing them.
    void CheckNumbers(std::size_t count) const;

  private:
    struct Field {
        std::size_t literal_begin = 0, literal_end = 0; // text copied before the field
        bool number = false;
        int int_hashes = 0, decimals = 0;
        bool point = false;
    };
    template <class Item> void AppendItems(std::string& out, std::size_t count, Item item) const;
    std::string text_; // the picture, then blanks
    std::size_t size_ = 0;
    std::vector<Field> fields_;
    std::size_t tail_begin_ = 0;                              // text after the last field
    std::size_t first_string_ = static_cast<std::size_t>(-1); // the first "&" field
};

} // namespace kvx
