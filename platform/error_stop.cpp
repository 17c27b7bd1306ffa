#include "platform/error_stop.h"

namespace kvx {

namespace {

// Each error number's Japanese text (CP932) and its meaning in English.
struct ErrorText {
    int number;
    const char* message;
    const char* meaning;
};
constexpr ErrorText kErrorTexts[] = {
    {kErrIllegalFunctionCall, "関数の呼び出しが正しくありません",
     "a call with a value it cannot take"},
    {kErrOverflow, "数値がオーバーフローしました",
     "a number too large for its field, or a result that is not finite"},
    {kErrSubscriptOutOfRange, "添字が範囲を越えています", "an index or count beyond a table"},
    {kErrDuplicateDefinition, "配列が二重に定義されています", "a table created twice"},
    {kErrTypeMismatch, "データの型が一致しません", "text where a number stands, or an empty item"},
    {kErrBadFileNumber, "ファイル番号が正しくありません", "a file used that is not open"},
    {kErrFileNotFound, "ファイルが見つかりません",
     "a file that is not there, or not a regular file"},
    {kErrFileAlreadyOpen, "ファイルは既に開かれています",
     "a file another run of the program holds"},
    {kErrDiskFull, "ディスクが一杯です", "the disk is full (the old files stay)"},
    {kErrInputPastEnd, "ファイルの終わりを越えて読もうとしました", "a file that ends too early"},
    {kErrBadFileName, "ファイル名が正しくありません", "a name that cannot be written"},
    {kErrDiskWriteProtected, "ディスクが書き込み禁止です",
     "no permission to read or write the file"},
    {kErrPathNotFound, "パスが見つかりません", "a directory that is not there"},
};
constexpr ErrorText kOtherError = {0, "実行時エラーが発生しました", "a failure at run time"};

const ErrorText& ErrorTextOf(int number) {
    for (const ErrorText& t : kErrorTexts)
        if (t.number == number) return t;
    return kOtherError;
}

} // namespace

std::string ErrorStopMessage(int number) {
    return std::string(ErrorTextOf(number).message) + " (ERR=" + std::to_string(number) + ")";
}

std::string ErrorStopMeaning(int number) {
    return ErrorTextOf(number).meaning;
}

ProgramStop::ProgramStop(int exit_status, std::string message, const std::string& what)
    : std::runtime_error(what), closing_line_(message), exit_status_(exit_status),
      message_(message) {}

ErrorStop::ErrorStop(int number, std::string detail, std::string location)
    : ProgramStop(kExitFailed,
                  ErrorStopMessage(number) + (location.empty() ? std::string() : ": " + location),
                  "error stop " + std::to_string(number) +
                      (detail.empty() ? std::string() : ": " + detail)),
      number_(number), detail_(std::move(detail)), location_(std::move(location)) {
    if (location_.empty() && !detail_.empty()) closing_line_ += ": " + detail_;
    closing_line_ += "; ERR=" + std::to_string(number) + " is " + ErrorStopMeaning(number);
}

// The location stays empty here, so the detail reaches what() but not the user's message.
void RaiseErrorStop(int number, std::string_view detail) {
    throw ErrorStop(number, std::string(detail));
}

void RaiseErrorStopAt(int number, std::string location) {
    throw ErrorStop(number, location, location);
}

} // namespace kvx
