// The paged table: one screen row per item, one form field per value, 15 rows a page.
// Every list-shaped data group of the editor is one table description run by PagedTable,
// which works on the model in place: leaving a page, by any key, stores the fields typed
// into; a field left as it was shown keeps its value exactly.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "model/format_field.h"

namespace kvx::editor {

inline constexpr int kRowsPerPage = 15;
inline constexpr int kTableHeight = 25;
inline constexpr int kTableFlags = kWinSave | kWinClear;

// The model slot one field shows: a 16-bit integer (held in an int) or a 4-byte real.
struct ValueRef {
    int* integer = nullptr;
    float* real = nullptr;
};
using ValueAccessor = std::function<ValueRef(int item)>;

struct TableColumn {
    int col = 0;
    NumberField field; // its picture, width and slot kind
    ValueAccessor value;
};

// A column of 16-bit integers or of 4-byte reals; the accessor returns the slot of item i.
// zero_padded_digits n > 0: codes shown as n zero-padded digits (000101).
TableColumn IntColumn(int col, int width, std::string_view picture,
                      std::function<int&(int item)> slot, int zero_padded_digits = 0);
TableColumn RealColumn(int col, int width, std::string_view picture,
                       std::function<float&(int item)> slot, int zero_padded_digits = 0);

struct HeadingText {
    int col = 0;
    int row = 0;
    std::string_view text;
    int colour = 7;
};

struct TableDescription {
    int window_width = 80;
    std::string title;
    std::vector<HeadingText> headings;
    int first_data_row = 4;
    int row_count = 0; // N as the owning screen left it
    int capacity = 0;  // rows the model's arrays hold; rows beyond are never touched
    int row_number_col = 0;
    std::string_view row_number_picture;
    std::vector<TableColumn> columns;
    // The first column holds the item's own number: 0 there is shown and stored as i.
    bool item_number_column = false;
};

// Opens the table window, edits it page by page, and closes it on ESC.
void PagedTable(Kit& kit, const TableDescription& table);

// Page count of N rows: FIX((N - 1) / 15) + 1.
int PageCount(int rows);

} // namespace kvx::editor
