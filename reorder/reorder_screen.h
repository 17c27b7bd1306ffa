// What the reordering program shows and asks, and the machine services it uses, behind one
// interface: the window kit implementation drives the real screen, the headless one
// records what was shown (tests).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::reorder {

// The program's own texts (CP932 at run time).
inline constexpr const char* kTitle = " 立体骨組モデル応力解析プログラム（従属・傾斜接点考慮）";
inline constexpr const char* kModelWildcard = "*.KMD";
inline constexpr const char* kUnreachedNodes = "K-NODE?  ";
inline constexpr const char* kBandWidthOld = "BAND WIDTH OLD = ";
inline constexpr const char* kBandWidthNew = "BAND WIDTH NEW = ";

// The progress popup of the numbering as PopupAtCursor takes it (it opens width + 1
// columns and height + 1 rows).
inline constexpr int kProgressWidth = 60;
inline constexpr int kProgressHeight = 10;

class ReorderScreen {
  public:
    virtual ~ReorderScreen() = default;
    // Clears the screen, sets the kit up (32 KB save store, expanded memory first), sets
    // screen mode 0, clears again, opens the full-screen frame and clears it.
    virtual void OpenMainWindow() = 0;
    // Text at column and row of the current window.
    virtual void PrintAt(int col, int row, std::string_view text) = 0;
    // The file selector on directory and wildcard: the chosen full path, or nothing when
    // the user left it with ESC.
    virtual std::optional<std::string> ChooseFile(const std::string& directory,
                                                  const std::string& wildcard) = 0;
    // The progress popup of the level numbering, printed into as it runs.
    virtual void OpenProgress() = 0;
    virtual void ProgressPrint(std::string_view text) = 0;
    virtual void CloseProgress() = 0;
    virtual void CloseMainWindow() = 0;
    // The time of day as hh:mm:ss.
    virtual std::string TimeOfDay() = 0;
};

// Records everything; the file choice and the clock are given by the test.
class HeadlessReorderScreen : public ReorderScreen {
  public:
    struct Print {
        int col, row;
        std::string text;
    };

    std::optional<std::string> choice;    // what ChooseFile returns
    std::string time_of_day = "12:00:00"; // what TimeOfDay returns
    std::vector<Print> prints;            // PrintAt calls of the main window
    std::string progress;                 // everything printed in the progress popup
    std::vector<std::string> events;      // open/close/choose calls in order
    std::string chosen_directory, chosen_wildcard;

    void OpenMainWindow() override { events.push_back("open main"); }
    void PrintAt(int col, int row, std::string_view text) override {
        prints.push_back({col, row, std::string(text)});
    }
    std::optional<std::string> ChooseFile(const std::string& directory,
                                          const std::string& wildcard) override {
        events.push_back("choose");
        chosen_directory = directory;
        chosen_wildcard = wildcard;
        return choice;
    }
    void OpenProgress() override { events.push_back("open progress"); }
    void ProgressPrint(std::string_view text) override { progress += text; }
    void CloseProgress() override { events.push_back("close progress"); }
    void CloseMainWindow() override { events.push_back("close main"); }
    std::string TimeOfDay() override { return time_of_day; }

    // The text printed at a row (the last print there), empty when none.
    std::string TextAt(int row) const {
        std::string t;
        for (const Print& p : prints)
            if (p.row == row) t = p.text;
        return t;
    }
};

} // namespace kvx::reorder
