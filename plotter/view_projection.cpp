#include "plotter/view_projection.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "kit/colours.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "model/member_axes.h"
#include "platform/names.h"
#include "plotter/number_fields.h"
#include "plotter/plot_data.h"

namespace kvx::plotter {

namespace {

constexpr float kExtentStart = 9E+10f;
constexpr int kCoordinateWidth = 5;

// The picture point of a global point: the shared construction, with a point at or behind
// the eye thrown far off by the far-point factor.
PicturePoint Project(ViewState& v, float x, float y, float z) {
    // Built anew for each point, so a moved eye takes effect without a separate set-up call.
    const EyeView ev = MakeEyeView(v.eye, v.view);
    v.eye_distance = ev.R;
    PicturePoint p = ProjectEyePoint(ev, x, y, z, Perspective(v));
    // The factor is positive, so x and y keep the signs of s2 and t: an s2 of 2 gives 199998. The
    // depth d is left alone, and ProjectNodes still stores it as raw_depth.
    if (p.behind_eye) {
        p.x = kFarPointFactor * p.s2;
        p.y = kFarPointFactor * p.t;
    }
    return p;
}

} // namespace

void EyeViewWindow(Kit& kit, ViewState& v, const PlotModel& model, int16_t& result) {
    v.least_x = v.least_y = kExtentStart;
    v.greatest_x = v.greatest_y = -kExtentStart;
    PopupAtCursor(kit, 78, 5, kWinSave | kWinClear, colour::kPopupFrame);
    PrintAt(kit, 0, 1, "                  x       y       z");
    PrintAt(kit, 0, 2, "Eye point       ");
    PrintAt(kit, 0, 3, "View point      ");
    PrintAt(kit, 38, 1, "Isome/Bird");
    FldClear(kit);
    constexpr int kCols[3] = {17, 24, 31};
    for (int row = 2; row <= 3; ++row)
        for (int c : kCols)
            FldDefine(kit, c, row, kCoordinateWidth);
    FldDefine(kit, 38, 2, 1);
    float* values[6] = {&v.eye.x, &v.eye.y, &v.eye.z, &v.view.x, &v.view.y, &v.view.z};
    std::string shown[6];
    for (int k = 0; k < 6; ++k)
        shown[k] = PutNumberField(kit, k + 1, *values[k], kCoordinateWidth);
    FldSet(kit, 7, v.kind);
    int16_t field = 1, code = 0, key = 0, scan = 0;
    do {
        FldEdit(kit, kFldEditMode, field, code, key, scan);
    } while (code != kFldReturn && code != kFldEsc);
    for (int k = 0; k < 6; ++k)
        *values[k] = GetNumberField(kit, k + 1, shown[k], *values[k]);
    std::string kind;
    FldGet(kit, 7, kind);
    while (!kind.empty() && kind.back() == ' ')
        kind.pop_back();
    v.kind = kind;
    kit.WinClose();
    if (code == kFldEsc) {
        result = 2;
        return;
    }
    result = 1;
    v.kind = TrimUpper(v.kind);
    if (v.kind != "B" && v.kind != "I") v.kind = "I";
    ProjectNodes(v, model, 1.0f);
    for (int m = 1; m <= model.member_count; ++m) {
        for (int node : {model.start(m), model.end(m)}) {
            const ProjectedNode& p = v.projected(node);
            v.least_x = std::min(v.least_x, p.x);
            v.greatest_x = std::max(v.greatest_x, p.x);
            v.least_y = std::min(v.least_y, p.y);
            v.greatest_y = std::max(v.greatest_y, p.y);
        }
    }
}

void ProjectNodes(ViewState& view, const PlotModel& model, float m) {
    for (int n = 1; n <= model.node_count; ++n) {
        const PicturePoint p = Project(view, model.x(n), model.y(n), model.z(n));
        ProjectedNode& q = view.projected(n);
        q.x = p.x * m;
        q.y = p.y * m;
        q.depth = p.behind_eye ? kBehindEyeDepth : m * p.d;
        q.raw_depth = p.d;
    }
}

void ProjectPoint(ViewState& view, float& x, float& y, float& z) {
    const PicturePoint p = Project(view, x, y, z);
    x = p.x;
    y = p.y;
    z = p.s1;
}

void ProjectOffsetNode(ViewState& view, const PlotModel& model, int node, float& dx, float& dy,
                       float& dz) {
    dx += model.x(node);
    dy += model.y(node);
    dz += model.z(node);
    ProjectPoint(view, dx, dy, dz);
}

bool MemberAxes(const PlotModel& pm, int m, MemberAxesTable& axes) {
    axes.fill(0);
    const int ref = pm.reference(m);
    DirectionCosines r{};
    const Vec3 reference = ref > 0 ? NodePoint(pm, ref) : Vec3{};
    if (kvx::MemberAxes(NodePoint(pm, pm.start(m)), NodePoint(pm, pm.end(m)), pm.angle(m),
                        reference, r) != AxesStatus::kOk)
        return false;
    for (int k = 0; k < 9; ++k)
        axes[k + 1] = r[k];
    return true;
}

void MemberLength(const PlotModel& model, int i, int j, float& length) {
    const double dx = static_cast<double>(model.x(j)) - model.x(i);
    const double dy = static_cast<double>(model.y(j)) - model.y(i);
    const double dz = static_cast<double>(model.z(j)) - model.z(i);
    length = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

bool InFrontOfEye(const ViewState& view, int node, float e) {
    return view.projected(node).raw_depth > e;
}

} // namespace kvx::plotter
