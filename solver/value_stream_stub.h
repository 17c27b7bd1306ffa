// Stand-in for the shared value-stream reader until model/value_stream.h is in this tree;
// same interface, so the solver's readers need no change when the real one arrives.
// Included only through solver/input_stream.h.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/error_stop.h"

namespace kvx {

// Holds a whole file or byte string in memory and hands it out front to back through one shared
// position. Line and number reads can be mixed, but must follow the order of the data: a number
// read takes its comma or line end with it, so a line read after a comma returns only the rest of
// that line.
class ValueStream {
  public:
    static ValueStream FromFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) RaiseErrorStop(kErrFileNotFound, path);
        ValueStream v;
        v.text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        v.name_ = path;
        return v;
    }
    ValueStream() = default;
    explicit ValueStream(std::string bytes, std::string name = {})
        : text_(std::move(bytes)), name_(std::move(name)) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The whole next line without its line end.
    std::string ReadLine() {
        if (AtEnd()) RaiseErrorStop(kErrInputPastEnd, name_);
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != '\n')
            ++pos_;
        std::string line = text_.substr(start, pos_ - start);
        SkipLineEnd();
        return line;
    }
    double ReadDouble() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
        if (AtEnd()) RaiseErrorStop(kErrInputPastEnd, name_);
        std::size_t end = pos_;
        while (end < text_.size() && text_[end] != ',' && text_[end] != '\r' && text_[end] != '\n')
            ++end;
        std::string item = text_.substr(pos_, end - pos_);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.pop_back();
        // The separator goes before the item is tested, so an empty or bad item is passed too:
        // "1,,3" reads as 1, 0, 3, and a blank line as one 0.
        pos_ = end;
        if (pos_ < text_.size() && text_[pos_] == ',')
            ++pos_;
        else
            SkipLineEnd();
        if (item.empty()) return 0.0;
        const char* b = item.data();
        // from_chars takes no leading plus sign.
        if (*b == '+') ++b;
        double v = 0;
        auto [p, ec] = std::from_chars(b, item.data() + item.size(), v);
        // The whole item must be a number; "12x" stops here rather than reading as 12.
        if (ec != std::errc() || p != item.data() + item.size())
            RaiseErrorStop(kErrTypeMismatch, name_ + ": " + item);
        return v;
    }
    float ReadReal() { return static_cast<float>(ReadDouble()); }
    int ReadInt() {
        const double v = std::nearbyint(ReadDouble());
        // Tested after rounding, so 32767.4 passes as 32767; written negated so that NaN is
        // refused too.
        if (!(v >= -32768.0 && v <= 32767.0)) RaiseErrorStop(kErrOverflow, name_);
        return static_cast<int>(v);
    }

  private:
    void SkipLineEnd() {
        // CR LF, a lone CR and a lone LF each count as one line end; at the end of the text
        // nothing moves.
        if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }
    std::string text_;
    std::string name_;
    std::size_t pos_ = 0;
};

} // namespace kvx
