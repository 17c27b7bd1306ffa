#include "solver/listing.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "solver/solver_state.h"

namespace kvx::solver {

namespace {

// Strings per line of the listing form file.
constexpr std::array<int, 13> kFormLineCounts = {9, 4, 7, 3, 6, 3, 8, 9, 8, 2, 3, 6, 5};
constexpr int kFormStringCount = 73;

} // namespace

void Listing::Open(const std::string& path) {
    file_ = std::make_unique<PendingFile>(path);
    text_.clear();
    text_.reserve(kPieceBytes + kPieceBytes / 4);
    open_ = true;
}

void Listing::WritePiece() {
    try {
        file_->Append(text_);
    } catch (...) {
        // Nothing more is written: its temporary file goes with it.
        open_ = false;
        text_.clear();
        file_.reset();
        throw;
    }
    text_.clear();
}

void Listing::Close(std::vector<FileContents> others) {
    // Closed before the writing: a failure leaves nothing to write again.
    std::string text;
    text.swap(text_);
    const std::unique_ptr<PendingFile> file = std::move(file_);
    if (open_) others.insert(others.begin(), FileContents{*file, text});
    open_ = false;
    if (!others.empty()) ReplaceFiles(others);
}

namespace {

int FormIndex(int line, int k) {
    if (line < 1 || line > 13 || k < 1 || k > kFormLineCounts[line - 1])
        RaiseErrorStop(kErrSubscriptOutOfRange, "form string");
    int index = k;
    for (int l = 1; l < line; ++l)
        index += kFormLineCounts[l - 1];
    return index;
}

} // namespace

const std::string& FormString(const SolverState& s, int line, int k) {
    return s.form(FormIndex(line, k));
}

const Picture& FormPicture(const SolverState& s, int line, int k) {
    return s.form_pictures(FormIndex(line, k));
}

void NumberLine(SolverState& s, const Picture& picture, const double* values, std::size_t count) {
    picture.AppendNumbers(s.rst.Text(), values, count);
    s.rst.EndLine();
}

void NumberLine(SolverState& s, const Picture& picture, const double* lead, std::size_t lead_count,
                const float* reals, std::size_t real_count) {
    picture.AppendReals(s.rst.Text(), lead, lead_count, reals, real_count);
    s.rst.EndLine();
}

void ReadFormFile(SolverState& s, const std::string& path) {
    const std::string text = ReadWholeFile(path, kSmallInputLimit);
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
    s.form_pictures.Create(1, kFormStringCount);
    for (int n = 1; n <= kFormStringCount; ++n)
        s.form_pictures(n) = Picture(s.form(n));
}

void NewPage(SolverState& s) {
    s.rst.FormFeedLine();
    s.lines_left = 66;
}

} // namespace kvx::solver
