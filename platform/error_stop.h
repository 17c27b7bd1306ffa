// The general error stop: the way every program ends on a failed file operation, a value
// that cannot be read, or an index beyond a table. Raised as an exception so that the
// program's main can close files, run the exit list and restore the terminal before it
// shows the message and exits non-zero.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kvx {

// Error numbers of the general error stop (the old runtime's numbering).
enum ErrorNumber : int {
    kErrIllegalFunctionCall = 5,
    kErrOverflow = 6,
    kErrSubscriptOutOfRange = 9,
    kErrDuplicateDefinition = 10,
    kErrTypeMismatch = 13,
    kErrBadFileNumber = 52,
    kErrFileNotFound = 53,
    kErrFileAlreadyOpen = 55,
    kErrDiskFull = 61,
    kErrInputPastEnd = 62,
    kErrBadFileName = 64,
    kErrDiskWriteProtected = 70,
    kErrPathNotFound = 76,
};

class ErrorStop : public std::runtime_error {
  public:
    ErrorStop(int number, std::string detail, std::string location = {});
    int number() const { return number_; }
    // The error's own text: CP932 ending in "(ERR=n)".
    const std::string& message() const { return message_; }
    // Where it happened (file name, record), for logs and tests; may be empty.
    const std::string& detail() const { return detail_; }
    // The file and line a reader stopped at, with the line's text; empty when no reader
    // knows one.
    const std::string& location() const { return location_; }
    // What the user is shown: the message, then ": " and the location when there is one.
    std::string Shown() const { return location_.empty() ? message_ : message_ + ": " + location_; }

  private:
    int number_;
    std::string detail_;
    std::string location_;
    std::string message_;
};

// The Japanese text for an error number, ending in "(ERR=n)" (CP932).
std::string ErrorStopMessage(int number);

[[noreturn]] void RaiseErrorStop(int number, std::string_view detail = {});
// The error stop of a reader that knows the file and line (also its detail).
[[noreturn]] void RaiseErrorStopAt(int number, std::string location);

} // namespace kvx
