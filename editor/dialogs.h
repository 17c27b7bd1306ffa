// The editor's small windows that are not data screens: the menu, the wait message, the
// yes/no question, the new file name window, and the window that tells a file error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace kvx {
class ErrorStop;
}

namespace kvx::editor {

inline constexpr int kPopupFlags = kWinSave | kWinClear;

// Repeats form steps in mode until one ends with RETURN or ESC (code 1 or 2); field is the
// current field after the last step.
void EditUntilReturnOrEsc(Kit& kit, int mode, int16_t& field, int16_t& code);

// Shows the menu on the entry chosen last (remembered, 1 at first) and returns the entry
// chosen with RETURN or its first letter; the menu cannot be left otherwise.
void EditorMenu(Kit& kit, int16_t& remembered, int16_t& item);

// Opens a message window that stays open; the caller closes it with WinClose.
void WaitMessage(Kit& kit, std::string_view message);

// answer = -1 for yes, 0 for no; only RETURN leaves the question.
void AskYesNo(Kit& kit, std::string_view question, int16_t& answer);

// Asks for the directory and the name of a new model file, the fields starting with
// shown_dir and shown_name. path = the directory typed (NormaliseDirectory), name = the
// name typed, its extension (from the last ".") replaced by "kmd", letter case kept.
// Returns only with RETURN on the name field and a name that is not empty.
void NewFileNameWindow(Kit& kit, const std::string& shown_dir, const std::string& shown_name,
                       std::string& path, std::string& name);

// name loses its extension (from its last "."), which goes to extension; a name without
// "." keeps itself and gives the extension "KMD".
void SplitExtension(std::string& name, std::string& extension);

// A directory as typed: blanks trimmed at both ends, one trailing "/" removed unless the
// text is "/" alone; letter case kept, nothing appended ("" is the current directory).
std::string NormaliseDirectory(std::string_view typed);

// A host text (a path, a file name) in long form field n (kit/long_field.h), shown in
// Shift-JIS. After a form step HostFieldText hands back host itself while the field's text
// is the one set (a text in no Shift-JIS is not changed), else the text typed there as a
// host name.
struct HostField {
    int n = 0;
    std::string host;
    std::string shown;  // the field's text, Shift-JIS
    std::string as_set; // shown as host was set
};
void SetHostField(Kit& kit, HostField& field, std::string_view host);
std::string HostFieldText(const HostField& field);

// Tells that something went wrong with a file: what (a host path, shown cut at the front to fit)
// and the cause, until a key is pressed.
void FileErrorWindow(Kit& kit, std::string_view what, std::string_view cause);
void FileErrorWindow(Kit& kit, std::string_view what, const ErrorStop& error);

} // namespace kvx::editor
