// The result listing: a CP932 text file of 66-line pages (CR LF line ends, a form feed line
// between pages), the listing form strings read from "FORM.dat", and formatted printing
// with a picture.
#pragma once

#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/table.h"

namespace kvx::solver {

struct SolverState;

// The result listing file, open from start-up to the end of a run.
class Listing {
  public:
    void Open(const std::string& path); // created anew; a failure is the general error stop
    bool IsOpen() const { return out_.is_open(); }
    void Line(std::string_view text = {}); // text + CR LF
    void FormFeedLine() { Line("\f"); }
    void Close();

  private:
    std::ofstream out_;
    std::string path_;
};

// One item of formatted printing: a number (16-bit integers included) or a string.
using PictureItem = std::variant<double, std::string>;

// A 4-byte real as the decimal number it stands for (its shortest round-trip digits), so
// that 0.0118 prints as 0.0118000000 in a wide picture rather than with the binary noise.
double Real4(float v);

// Prints the items into the picture's fields: a run of "#" with an optional "." is a number
// field, "&" a string field, everything else is copied. The picture is reused from its start
// while items remain; the text ends before the first field without an item.
std::string FormatPicture(std::string_view picture, const std::vector<PictureItem>& items);

// Form string l.k (line l = 1..13, string k of that line).
const std::string& FormString(const SolverState& s, int line, int k);

// Reads the 13 lines of the listing form file into the state's 73 form strings. A missing
// file, or one with fewer strings than its layout, is the general error stop.
void ReadFormFile(SolverState& s, const std::string& path);

// Page rule: a form feed line, then 66 lines left.
void NewPage(SolverState& s);

} // namespace kvx::solver
