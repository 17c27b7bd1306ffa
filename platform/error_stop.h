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

// The exit status of every program.
enum ExitStatus : int {
    kExitDone = 0,    // normal end: the work done, its files written
    kExitFailed = 1,  // a failure: a general error stop, the solver's fatal error window,
                      // a file that cannot be written, any other failure
    kExitStopped = 2, // ended early without a failure: ESC in the program's file selector,
                      // a stop key (C, B), no more keys (input closed, key script used up)
};
// Killed by a signal (SIGTERM, SIGINT, SIGHUP): 128 + the signal number, as the shell tells.

// How a program ends before its end: the exit status and what the user is told once the
// screen is given back (CP932, may be empty). Thrown through the program to its frame,
// which closes files, runs the exit list and restores the terminal first.
class ProgramStop : public std::runtime_error {
  public:
    ProgramStop(int exit_status, std::string message, const std::string& what);
    int exit_status() const { return exit_status_; }
    const std::string& message() const { return message_; }
    // The program's closing line after the stop (CP932): the message, and for the general
    // error stop what it found and where, and what its number means.
    const std::string& closing_line() const { return closing_line_; }

  protected:
    std::string closing_line_;

  private:
    int exit_status_;
    std::string message_;
};

// The general error stop: exit status 1, the message ending in "(ERR=n)", followed by
// ": " and the location where a reader knows the file and line. Its closing line adds the
// detail where no location says more, and the meaning of the number in English.
class ErrorStop : public ProgramStop {
  public:
    ErrorStop(int number, std::string detail, std::string location = {});
    int number() const { return number_; }
    // Where it happened (file name, record), for logs and tests; may be empty.
    const std::string& detail() const { return detail_; }
    // The file, line and the line's text a reader stopped at; may be empty.
    const std::string& location() const { return location_; }

  private:
    int number_;
    std::string detail_;
    std::string location_;
};

// The Japanese text for an error number, ending in "(ERR=n)" (CP932).
std::string ErrorStopMessage(int number);
// What an error number means, in English.
std::string ErrorStopMeaning(int number);

[[noreturn]] void RaiseErrorStop(int number, std::string_view detail = {});
// The error stop of a reader that knows the file and line (the location is its detail too).
[[noreturn]] void RaiseErrorStopAt(int number, std::string location);

} // namespace kvx
