#include "editor/skeleton_view.h"

#include <array>
#include <cmath>
#include <string_view>

#include "kit/colours.h"
#include "kit/eye_viewer.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "model/format_field.h"
#include "model/picture.h"
#include "platform/graphic_console.h"
#include "platform/keys.h"
#include "platform/names.h"

namespace kvx {

namespace {

// Screen positions of a node the view cannot draw (at or behind the eye, or far off).
constexpr int16_t kFarOff = 10000;
constexpr int kCentreX = 320, kCentreY = 200;
constexpr int kColour = 7;

constexpr std::string_view kStatusPicture =
    "#####.## #####.## #####.## (###.###) S=####.#### M=####.####";
constexpr std::string_view kKeyLine =
    "AHEAD:f1/2 ZOOM:f7/8 SC:f9/10 INC:BS/DEL XE:LEFT/RIGHT YE:RLUP/DN ZE:UP/DN";

// The parameter form: its labels (column 1, rows 1 to 8) and fields.
constexpr std::array<std::string_view, 8> kFormLabels = {
    "EYE  POINT X,Y,Z     :", "VIEW POINT X,Y,Z     :",         "SCALE FACTOR         :",
    "NODE NO  DRAW  (1/0) :", "MEMBER NO  DRAW(1/0) :",         "Isome/Bird     (I/B) :",
    "NODE  DRAW     (1/0) :", "QUIT                 : [ESC]  ",
};
struct FieldPlace {
    int col, row, width;
};
// Fields 1-3 the eye point, 4-6 the view point, 7 the scale, then the flags and the kind.
constexpr std::array<FieldPlace, 11> kFormFields = {{
    {24, 1, 8}, // eye x
    {34, 1, 8}, // eye y
    {44, 1, 8}, // eye z
    {24, 2, 8}, // view point x
    {34, 2, 8}, // view point y
    {44, 2, 8}, // view point z
    {24, 3, 8}, // scale
    {24, 4, 3}, // node numbers
    {24, 5, 3}, // member numbers
    {24, 6, 3}, // projection kind
    {24, 7, 3}, // node marks
}};

// One call of the view: M, the pages and the nodes' screen positions.
struct ViewCall {
    SkeletonSettings& s;
    float m = 0;
    int a = 0, b = 1; // drawing and shown page
    Table<int16_t> sx{1, kMaxNodes}, sy{1, kMaxNodes};
};

void ApplyDefaults(SkeletonSettings& s) {
    if (s.inc == 0) s.inc = 10;
    if (s.eye.x + s.eye.y + s.eye.z == 0) {
        s.eye = {1000, 1000, 1000};
        s.view = {100, 0, 0};
    }
    if (s.scale == 0) s.scale = 1;
}

// The form's fields: reals and flags by the rule of every number field.
NumberField RealField(int n) {
    return NumberField::Free(kFormFields[static_cast<std::size_t>(n - 1)].width, FieldSlot::kReal);
}
NumberField FlagField(int n) {
    return NumberField::Free(kFormFields[static_cast<std::size_t>(n - 1)].width,
                             FieldSlot::kInteger);
}

// The kind as typed: its first two characters, trimmed, in upper case, padded to two.
std::string KindOf(const std::string& field) {
    std::string k = TrimUpper(field.substr(0, 2));
    k.resize(2, ' ');
    return k;
}

// A field read back: the old value while it shows what it was given, else the typed
// number (one beyond the slot's range refused: the old value stays).
double FieldNumber(Kit& kit, const NumberField& f, int n, const std::string& shown, double old) {
    std::string text;
    FldGet(kit, n, text);
    return f.Stored(text, shown, ReadFieldNumber(text), old);
}

// The parameter form; false when it was left with ESC (nothing stored).
bool ParameterForm(Kit& kit, SkeletonSettings& s) {
    PopupAtCursor(kit, 60, 10, kWinSave | kWinClear, colour::kPopupFrame);
    FldClear(kit);
    for (std::size_t r = 0; r < kFormLabels.size(); ++r)
        PrintAt(kit, 1, static_cast<int>(r) + 1, kFormLabels[r]);
    for (const FieldPlace& f : kFormFields)
        FldDefine(kit, f.col, f.row, f.width);
    float* const reals[7] = {&s.eye.x,  &s.eye.y,  &s.eye.z, &s.view.x,
                             &s.view.y, &s.view.z, &s.scale};
    int16_t* const flags[3] = {&s.node_numbers, &s.member_numbers, &s.node_marks};
    constexpr int kFlagFields[3] = {8, 9, 11};
    std::string shown[12];
    for (int n = 1; n <= 7; ++n)
        FldSet(kit, n, shown[n] = RealField(n).Text(*reals[n - 1]));
    for (int k = 0; k < 3; ++k) {
        const int n = kFlagFields[k];
        FldSet(kit, n, shown[n] = FlagField(n).Text(*flags[k]));
    }
    FldSet(kit, 10, s.kind);

    int16_t field = 1, code = 0, key = 0, scan = 0;
    for (;;) {
        FldEdit(kit, kFldEditMode, field, code, key, scan);
        const int exit = code % kFldTyped;
        const uint8_t sc = static_cast<uint8_t>(scan & 0xFF);
        if (exit == kFldEsc) {
            kit.WinClose();
            return false;
        }
        if (exit == kFldReturn || sc == scan::kRollUp || sc == scan::kRollDown) break;
    }
    for (int n = 1; n <= 7; ++n)
        *reals[n - 1] =
            static_cast<float>(FieldNumber(kit, RealField(n), n, shown[n], *reals[n - 1]));
    for (int k = 0; k < 3; ++k) {
        const int n = kFlagFields[k];
        *flags[k] = static_cast<int16_t>(FieldNumber(kit, FlagField(n), n, shown[n], *flags[k]));
    }
    std::string kind;
    FldGet(kit, 10, kind);
    s.kind = KindOf(kind);
    kit.WinClose();
    return true;
}

// A picture coordinate on the screen: centred and rounded, or 10000 with its sign when it
// lies 10000 or more from the centre (also for a value that is not a number).
int16_t ScreenCoordinate(float picture, float scale, int centre) {
    const float v = picture * scale;
    if (std::fabs(v) < kFarOff) return RoundHalfEven(v + static_cast<float>(centre));
    return picture < 0 ? -kFarOff : kFarOff;
}

void ProjectNodes(const ModelData& model, ViewCall& c) {
    const SkeletonSettings& s = c.s;
    const EyeView view = MakeEyeView(s.eye, s.view);
    const bool perspective = s.perspective();
    for (int i = 1; i <= model.node_count; ++i) {
        const NodeRecord& n = model.nodes(i);
        const PicturePoint p = ProjectEyePoint(view, n.x, n.y, n.z, perspective);
        c.sx(i) = ScreenCoordinate(p.x, s.scale, kCentreX);
        c.sy(i) = ScreenCoordinate(p.y, s.scale, kCentreY);
    }
}

void DrawingPass(Kit& kit, GraphicScreen& g, const GlyphTables& glyphs, const ModelData& model,
                 ViewCall& c) {
    SkeletonSettings& s = c.s;
    g.SetWindow(0, 0, 639, 399);
    g.ClearPage();
    ProjectNodes(model, c);
    g.ClearPage();
    s.labels.Reset();
    std::array<int16_t, 6> px{}, py{};
    auto label = [&](float x, float y, int value) {
        PlaceNumberLabel(g, glyphs, s.labels, x, y, value, 1, 0, kColour);
    };
    for (int m = 1; m <= model.member_count; ++m) {
        const MemberRecord& rec = model.members(m);
        const int i = rec.start, j = rec.end;
        // A member whose end is no node of the tables is left out.
        if (!c.sx.InRange(i) || !c.sx.InRange(j)) continue;
        if (c.sx(i) == kFarOff || c.sx(j) == kFarOff) continue;
        int16_t n = 0;
        ClipToScreen(c.sx(i), c.sy(i), c.sx(j), c.sy(j), px, py, n);
        if (n < 2) continue;
        g.Line(px[0], py[0], px[1], py[1], kColour);
        if (s.node_marks != 0)
            for (int k = 0; k < 2; ++k)
                g.Box(px[k] - 1, py[k] - 1, px[k] + 1, py[k] + 1, kColour);
        if (s.node_numbers != 0) {
            label(px[0], py[0], i);
            label(px[1], py[1], j);
        }
        if (s.member_numbers != 0)
            label(static_cast<float>(px[0] + px[1]) / 2, static_cast<float>(py[0] + py[1]) / 2, m);
    }
    c.a = 1 - c.a;
    c.b = 1 - c.b;
    g.SetDrawPage(c.a);
    g.SetShownPage(c.b);
    LocateCell(kit.machine(), 0, 0);
    kit.machine().ConsoleWrite("HIT KEY TO MENU");
}

} // namespace

std::string SkeletonStatusLine(const SkeletonSettings& s, float m) {
    std::string line =
        FormatPicture(kStatusPicture, {Real4(s.eye.x), Real4(s.eye.y), Real4(s.eye.z), Real4(s.inc),
                                       Real4(s.scale), Real4(m)});
    line.resize(TextScreen::kCols, ' ');
    return line;
}

void LocateCell(Machine& machine, float col, float row) {
    machine.ConsoleLocate(RoundHalfEven(col + 1.0f) - 1, RoundHalfEven(row + 1.0f) - 1);
}

void MemberLength(const ModelData& model, int16_t i, int16_t j, float& length) {
    const NodeRecord& a = model.nodes(i);
    const NodeRecord& b = model.nodes(j);
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
    length = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

void DrawSkeletonView(Kit& kit, const GlyphTables& glyphs, const ModelData& model,
                      SkeletonSettings& settings) {
    GraphicScreen& g = kit.machine().graphics();
    ViewCall c{settings};
    g.SetWindow(0, 0, 639, 399);
    ApplyDefaults(settings);
    PopupAtCursor(kit, 80, 25, kWinSave | kWinClear, 0);
    g.DefaultPalette();

    g.ClearBothPages();
    if (ParameterForm(kit, settings)) {
        EyeViewer v;
        v.values = {&settings.scale, &c.m,           &settings.inc, &settings.eye.x,
                    &settings.eye.y, &settings.eye.z};
        v.ahead = [&](float step) {
            return MoveAlongSight<float>(settings.eye, settings.view, step);
        };
        v.draw = [&](bool) {
            DrawingPass(kit, g, glyphs, model, c);
            return true;
        };
        v.status = [&] { return SkeletonStatusLine(settings, c.m); };
        v.key_line = kKeyLine;
        RunEyeViewer(kit.machine(), v);
    }
    g.ClearPage();
    kit.WinClose();
}

} // namespace kvx
