// The reordering program on the window kit, and its main routine.
#pragma once

#include "kit/kit.h"
#include "platform/machine.h"
#include "reorder/reorder_screen.h"

namespace kvx::reorder {

class KitReorderScreen : public ReorderScreen {
  public:
    explicit KitReorderScreen(Kit& kit) : kit_(kit) {}
    void OpenMainWindow() override;
    void PrintAt(int col, int row, std::string_view text) override;
    std::optional<std::string> ChooseFile(const std::string& directory,
                                          const std::string& wildcard) override;
    void OpenProgress() override;
    void ProgressPrint(std::string_view text) override;
    void CloseProgress() override;
    void CloseMainWindow() override;
    std::string TimeOfDay() override;

  private:
    Kit& kit_;
};

// The program on one machine: function-key line off (on again at the end, also after a
// failure stop), the kit, the flow.
void KrvxrnmMain(Machine& machine);

} // namespace kvx::reorder
