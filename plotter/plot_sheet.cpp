/*
 * Sends the commands a sheet starts with: pen widths, scaling, border and title block. The border
 * and title give their coordinates in the user units that PlotSheetSetup establishes, so the
 * set-up has to go out before them.
 */
#include "plotter/plot_sheet.h"

#include "plotter/number_fields.h"

namespace kvx::plotter {

void PlotPenWidths(PlotStream& out) {
    static constexpr const char* kWidths[] = {"LW4,1", "LW2,2", "LW1,3", "LW5,4", "LW2,5", "LW1,6"};
    for (const char* w : kWidths)
        out.Line(w);
}

void PlotSheetSetup(PlotStream& out) {
    out.Line("IN");
    out.Line("RO", {PlotInt(0)});
    out.Line("IW");
    out.Line("IP", {PlotInt(0), PlotInt(0), PlotInt(16422), PlotInt(11342)});
    out.Line("CS0");
    out.Line("SS");
    out.Line("SL0");
    out.Line("DI");
    // The spans match the IP rectangle: 410.55 over 16422 plotter units and 283.55 over 11342 both
    // give 0.025 per unit. Changing one line without the other alters the drawing's scale.
    out.Line("SC", {PlotSingle(-20), PlotSingle(390.55f), PlotSingle(-10), PlotSingle(273.55f)});
}

void PlotBorder(PlotStream& out) {
    const PlotItem w = PlotSingle(static_cast<float>(kSheetWidth));
    const PlotItem h = PlotSingle(static_cast<float>(kSheetHeight));
    const PlotItem zero = PlotInt(0);
    out.Line("SP", {PlotInt(kPenBorder)});
    out.Line("PU", {zero, zero});
    out.Line("PD", {w, zero, w, h, zero, h, zero, zero});
}

void PlotTitleBlock(PlotStream& out, const TitleBlock& b) {
    out.Line("SP", {PlotInt(kPenTitle)});
    out.Line("SI", {PlotSingle(0.2f), PlotSingle(0.2f)});
    out.Line("DR", {PlotInt(1), PlotInt(0)});
    // The start moves left by one unit per character, so a title of 20 characters begins at x =
    // 170.
    out.Line("PU", {PlotInt(190 - static_cast<int>(b.title.size())), PlotInt(20)});
    out.Label(b.title);
    const std::string scale = "FRAME SCALE = 1 :" + ShortText(b.frame_scale);
    // The scale text alone fixes the left edge shared by the other lines of the block: 20
    // characters give 340 - 40 = 300.
    const int xr = 340 - 2 * static_cast<int>(scale.size());
    const auto at = [&](int y, const std::string& text) {
        out.Line("PU", {PlotInt(xr), PlotInt(y)});
        out.Label(text);
    };
    at(5, scale);
    if (b.has_value_scale) at(10, "VALUE SCALE = 1 :" + ShortText(b.value_scale));
    at(15, b.frame_name);
    const auto point = [](const Point3f& p) {
        return ShortText(p.x) + "," + ShortText(p.y) + "," + ShortText(p.z) + ",)";
    };
    at(255, "Eye  :(" + point(b.eye));
    at(250, "View :(" + point(b.view));
    at(245, b.bird ? "Bird view" : "Isometric view");
}

} // namespace kvx::plotter
