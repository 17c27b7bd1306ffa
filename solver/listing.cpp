#include "solver/listing.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "solver/solver_state.h"

namespace kvx::solver {

namespace {

// Strings per line of the listing form file.
constexpr std::array<int, 13> kFormLineCounts = {9, 4, 7, 3, 6, 3, 8, 9, 8, 2, 3, 6, 5};
constexpr int kFormStringCount = 73;

bool NumberFieldAt(std::string_view p, std::size_t i) {
    return p[i] == '#' || (p[i] == '.' && i + 1 < p.size() && p[i + 1] == '#');
}

std::string FormatNumberField(double v, int int_hashes, bool point, int decimals) {
    const int width = int_hashes + (point ? 1 : 0) + decimals;
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals);
    std::string digits = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("%");
    if (point && decimals == 0) digits += '.';
    if (int_hashes == 0 && digits.size() > 1 && digits[0] == '0' && digits[1] == '.')
        digits.erase(0, 1);
    bool nonzero = false;
    for (char c : digits)
        nonzero |= (c >= '1' && c <= '9');
    std::string text = (v < 0 && nonzero ? "-" : "") + digits;
    if (static_cast<int>(text.size()) > width) return "%" + text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

} // namespace

double Real4(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, r.ptr, d);
    return d;
}

void Listing::Open(const std::string& path) {
    Close();
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) RaiseErrorStop(kErrPathNotFound, path);
    path_ = path;
}

void Listing::Line(std::string_view text) {
    if (!out_.is_open()) RaiseErrorStop(kErrBadFileNumber, "result listing");
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.write("\r\n", 2);
    if (!out_) RaiseErrorStop(kErrDiskFull, path_);
}

void Listing::Close() {
    if (out_.is_open()) out_.close();
}

std::string FormatPicture(std::string_view picture, const std::vector<PictureItem>& items) {
    std::string out;
    std::size_t item = 0;
    for (;;) {
        bool any_field = false;
        for (std::size_t i = 0; i < picture.size();) {
            const bool number = NumberFieldAt(picture, i);
            if (!number && picture[i] != '&') {
                out += picture[i++];
                continue;
            }
            any_field = true;
            if (item >= items.size()) return out;
            const PictureItem& it = items[item++];
            if (number) {
                int int_hashes = 0, decimals = 0;
                bool point = false;
                while (i < picture.size() && picture[i] == '#')
                    ++int_hashes, ++i;
                if (i < picture.size() && picture[i] == '.') {
                    point = true;
                    ++i;
                    while (i < picture.size() && picture[i] == '#')
                        ++decimals, ++i;
                }
                const double* v = std::get_if<double>(&it);
                if (!v) RaiseErrorStop(kErrTypeMismatch, "string in a number field");
                out += FormatNumberField(*v, int_hashes, point, decimals);
            } else {
                const std::string* t = std::get_if<std::string>(&it);
                if (!t) RaiseErrorStop(kErrTypeMismatch, "number in a string field");
                out += *t;
                ++i;
            }
        }
        if (!any_field || item >= items.size()) return out;
    }
}

const std::string& FormString(const SolverState& s, int line, int k) {
    if (line < 1 || line > 13 || k < 1 || k > kFormLineCounts[line - 1])
        RaiseErrorStop(kErrSubscriptOutOfRange, "form string");
    int index = k;
    for (int l = 1; l < line; ++l)
        index += kFormLineCounts[l - 1];
    return s.form(index);
}

void ReadFormFile(SolverState& s, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) RaiseErrorStop(kErrFileNotFound, path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    s.form.Create(1, kFormStringCount);
    // Items as a stream: blanks before an item skipped, a quoted item runs to the next
    // quote, any other to the next comma or line end; line ends separate like commas.
    std::size_t pos = 0;
    auto at_line_end = [&](std::size_t p) { return text[p] == '\r' || text[p] == '\n'; };
    for (int n = 1; n <= kFormStringCount; ++n) {
        for (;;) {
            while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
                ++pos;
            if (pos < text.size() && at_line_end(pos))
                ++pos; // empty lines hold no item
            else
                break;
        }
        if (pos >= text.size()) RaiseErrorStop(kErrInputPastEnd, path);
        std::string item;
        if (text[pos] == '"') {
            const std::size_t end = text.find('"', pos + 1);
            std::size_t stop = end == std::string::npos ? text.size() : end;
            for (std::size_t p = pos + 1; p < stop; ++p) {
                if (at_line_end(p)) {
                    stop = p;
                    break;
                }
            }
            item = text.substr(pos + 1, stop - pos - 1);
            pos = stop < text.size() && text[stop] == '"' ? stop + 1 : stop;
            while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
                ++pos;
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && text[pos] != ',' && !at_line_end(pos))
                ++pos;
            item = text.substr(start, pos - start);
            while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
                item.pop_back();
        }
        if (pos < text.size() && text[pos] == ',') ++pos;
        s.form(n) = item;
    }
}

void NewPage(SolverState& s) {
    s.rst.FormFeedLine();
    s.lines_left = 66;
}

} // namespace kvx::solver
