#include "platform/error_stop.h"

namespace kvx {

std::string ErrorStopMessage(int number) {
    const char* text = "実行時エラーが発生しました";
    switch (number) {
    case kErrIllegalFunctionCall:
        text = "関数の呼び出しが正しくありません";
        break;
    case kErrOverflow:
        text = "数値がオーバーフローしました";
        break;
    case kErrSubscriptOutOfRange:
        text = "添字が範囲を越えています";
        break;
    case kErrDuplicateDefinition:
        text = "配列が二重に定義されています";
        break;
    case kErrTypeMismatch:
        text = "データの型が一致しません";
        break;
    case kErrBadFileNumber:
        text = "ファイル番号が正しくありません";
        break;
    case kErrFileNotFound:
        text = "ファイルが見つかりません";
        break;
    case kErrFileAlreadyOpen:
        text = "ファイルは既に開かれています";
        break;
    case kErrDiskFull:
        text = "ディスクが一杯です";
        break;
    case kErrInputPastEnd:
        text = "ファイルの終わりを越えて読もうとしました";
        break;
    case kErrBadFileName:
        text = "ファイル名が正しくありません";
        break;
    case kErrDiskWriteProtected:
        text = "ディスクが書き込み禁止です";
        break;
    case kErrPathNotFound:
        text = "パスが見つかりません";
        break;
    default:
        break;
    }
    return std::string(text) + " (ERR=" + std::to_string(number) + ")";
}

std::string ErrorStopMeaning(int number) {
    struct Meaning {
        int number;
        const char* text;
    };
    static constexpr Meaning kMeanings[] = {
        {kErrIllegalFunctionCall, "a call with a value it cannot take"},
        {kErrOverflow, "a number too large for its field, or a result that is not finite"},
        {kErrSubscriptOutOfRange, "an index or count beyond a table"},
        {kErrDuplicateDefinition, "a table created twice"},
        {kErrTypeMismatch, "text where a number stands, or an empty item"},
        {kErrBadFileNumber, "a file used that is not open"},
        {kErrFileNotFound, "a file that is not there, or not a regular file"},
        {kErrFileAlreadyOpen, "a file another run of the program holds"},
        {kErrDiskFull, "the disk is full (the old files stay)"},
        {kErrInputPastEnd, "a file that ends too early"},
        {kErrBadFileName, "a name that cannot be written"},
        {kErrDiskWriteProtected, "no permission to read or write the file"},
        {kErrPathNotFound, "a directory that is not there"},
    };
    for (const Meaning& m : kMeanings)
        if (m.number == number) return m.text;
    return "a failure at run time";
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

void RaiseErrorStop(int number, std::string_view detail) {
    throw ErrorStop(number, std::string(detail));
}

void RaiseErrorStopAt(int number, std::string location) {
    throw ErrorStop(number, location, location);
}

} // namespace kvx
