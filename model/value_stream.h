// Reading the package's text files: free-text lines read whole, value items read as a
// stream. An item ends at ",", at a blank after its text or at a line end; blanks, CR and
// LF before an item are skipped, so line ends separate items like commas and a record may
// run over several lines. After an item the blanks behind it and one "," or one line end
// are consumed, so a free-text line that follows a value record starts at the next line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/text_file.h"
#include "platform/error_stop.h"

namespace kvx {

class ValueStream {
  public:
    // The whole file; one that cannot be opened, or above max_bytes, ends in the error stop 53.
    static ValueStream FromFile(const std::string& path, std::size_t max_bytes = kModelInputLimit);
    explicit ValueStream(std::string bytes, std::string name = {});

    // The next line without its line end (CR LF or LF); error stop 62 at end of file.
    std::string ReadLine();
    // The next item as a 4-byte or 8-byte real. Error stop 13 for a text that is not a
    // number, 6 for one beyond the range of the type, 62 at end of file.
    float ReadReal();
    double ReadDouble();
    // The next item rounded to the nearest integer (halves to even); error stop 6 beyond
    // the 16-bit range.
    int ReadInt();
    // No byte is left to read.
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    // Something besides blanks and line ends is left to read.
    bool ItemsLeft() const { return ItemStart() < bytes_.size(); }

    const std::string& name() const { return name_; }
    // The error stop of a check on the item read last (a count beyond its table): the
    // location of that item's line, then what the check found.
    [[noreturn]] void FailLastItem(int number, std::string_view found) const;
    // Where the item read last stands, as the error stop names it ("M.CDT line 7: "...""),
    // for a check that ends the run its own way.
    std::string LastItemPlace() const { return Place(last_item_); }
    // 1-based line number of the read position, for messages.
    int line_number() const;

  private:
    // The first byte of the next item (after blanks and line ends), and the position after
    // the separator that follows the item ending at at (blanks, then one "," or line end).
    std::size_t ItemStart() const;
    std::size_t AfterSeparator(std::size_t at) const;
    std::string_view NextItem();
    // The next item as a number of type T, its first byte in at.
    template <class T> T ReadNumber(std::size_t& at);
    // The error stop with the location of the line that holds byte at: the file's name
    // (without its directory), the line number and, unless at end of file, the line's text.
    [[noreturn]] void Fail(int number, std::size_t at, std::string_view found = {}) const;
    std::string Place(std::size_t at) const;
    int LineAt(std::size_t at) const;

    std::string bytes_;
    std::string name_;
    std::size_t pos_ = 0;
    std::size_t last_item_ = 0; // first byte of the item or line read last
    // Lines are counted only for a message, onwards from where the last count ended.
    mutable std::size_t counted_to_ = 0;
    mutable int counted_lines_ = 1;
};

// Runs read on in: a general error stop it raises that names no place (a record's number
// beyond its table) is raised again at the line of the item read last.
template <class F> void ReadAtLine(const ValueStream& in, F&& read) {
    try {
        read();
    } catch (const ErrorStop& e) {
        if (!e.location().empty()) throw;
        in.FailLastItem(e.number(), e.detail());
    }
}

} // namespace kvx
