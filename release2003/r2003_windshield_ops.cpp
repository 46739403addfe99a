// The 2003 release's older operations on the glass faces: points laid along
// the glass, sphere sections as the runs of a circle on the glass, the ends of a circle
// seen from the pivots, the band a wiper sweeps; and the settings its
// windshield exports hold while they work.
#include "r2003_windshield.h"

#include "hm_vd.h"
#include "hm_vd_curve.h"
#include "hm_vd_ws.h"
#include "toolbox/detail/constants.h"
#include "toolbox/detail/finite.h"
#include "toolbox/detail/object_kinds.h"
#include "toolbox/detail/owners.h"
#include "toolbox/detail/vec3.h"

#include "elvosk.h"
#include "morvish.h"
#include "omvra.h"
#include "quillon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace carvell::r2003 {
namespace {

// A face farther than this from a point along the glass leaves it where it is.
constexpr double kFaceSearchStart = 10000.0;
// Sphere sections are made at this tolerance (part units).
constexpr double kSphereSectionTolerance = 0.001;
// Joining pieces of a section or side: a hundred times the distance tolerance.
constexpr double kJoinToleranceFactor = 100.0;
constexpr int kJoinLoopMode = 2;
// Steps along each edge when judging whether a plane crosses a sheet's edges.
constexpr int kEdgeSteps = 32;

}  // namespace

DisplayOff::DisplayOff() {
    (void)HM_DISP_set_display(0);
    if (MACH__checking_level >= 1) (void)HM_DISP_set_display(1);
}

DisplayOff::~DisplayOff() { (void)HM_DISP_set_display(1); }

RaisedTolerance::RaisedTolerance(double factor) {
    (void)HM_MODL_ask_distance_tolerance(&saved_);
    (void)HM_MODL_set_distance_tolerance(factor * saved_);
}

RaisedTolerance::~RaisedTolerance() { (void)HM_MODL_set_distance_tolerance(saved_); }

bool faces_usable(int face_count, const tag_t* faces) {
    if (face_count < 1 || !faces || !detail::count_fits(face_count, sizeof(tag_t))) return false;
    for (int i = 0; i < face_count; ++i)
        if (!detail::is_of_kind(faces[i], HM_solid_type, HM_solid_face_subtype)) return false;
    return true;
}

bool numbers_usable(const double* values, int n) { return detail::in_model_space(values, n); }

bool planes_usable(const double origins[4][3], const double normals[4][3]) {
    if (!origins || !normals || !numbers_usable(&origins[0][0], 12) || !numbers_usable(&normals[0][0], 12))
        return false;
    for (int k = 0; k < 4; ++k)
        if (normals[k][0] == 0.0 && normals[k][1] == 0.0 && normals[k][2] == 0.0) return false;
    return true;
}

bool point_count_usable(int points_per_curve) {
    return points_per_curve >= 2 && points_per_curve <= HM_VD_WS_MAX_POINTS_PER_CURVE;
}

namespace {

// The curves grouped end to end into loops (closed loops first) at the
// distance tolerance in force; empty when they cannot be grouped.
std::vector<std::vector<tag_t>> loops_of(const std::vector<tag_t>& curves) {
    double tolerance = 0.0;
    (void)HM_MODL_ask_distance_tolerance(&tolerance);
    int count = 0, closed = 0;
    detail::SmBlock<int> per_loop;
    tag_t** arrays = nullptr;
    if (HM_VD_CURVE_make_loop_curve_from_array(curves.data(), int(curves.size()), tolerance, &count, &closed,
                                               per_loop.out(), &arrays))
        return {};
    std::vector<std::vector<tag_t>> loops;
    for (int i = 0; i < count; ++i) {
        loops.emplace_back(arrays[i], arrays[i] + per_loop[i]);
        SM_free(arrays[i]);
    }
    SM_free(arrays);
    return loops;
}

// One curve of the loop's curves: the curve itself, or the curves joined (0
// when they do not join).
tag_t joined(const std::vector<tag_t>& loop, int join_mode) {
    if (loop.size() == 1) return loop[0];
    detail::HostList list(detail::new_list(loop));
    tag_t curve = 0;
    if (HM_CURVE_create_joined_curve(list.get(), join_mode, &curve) != 0) curve = 0;
    return curve;
}

}  // namespace

tag_t join_first_loop(const std::vector<tag_t>& curves, int join_mode) {
    if (curves.empty()) return 0;
    if (curves.size() == 1) return curves[0];
    RaisedTolerance raised(kJoinToleranceFactor);
    const std::vector<std::vector<tag_t>> loops = loops_of(curves);
    return loops.empty() ? 0 : joined(loops[0], join_mode);
}

Points ws_old_points_on_faces_between(int face_count, const tag_t* faces, const double p1[3], const double p2[3],
                                      int n) {
    Points points;
    if (n < 2) return points;
    for (int i = 0; i < n; ++i) {
        std::vector<double> p(3);
        HM_VD_create_point_in_two_points(p1, p2, double(i) / (n - 1), p.data());
        double nearest = kFaceSearchStart, best[3] = {p[0], p[1], p[2]};
        for (int f = 0; f < face_count; ++f) {
            double parm[2], on_face[3];
            if (HM_MODL_ask_face_parm(faces[f], p.data(), parm, on_face)) continue;
            const double d = detail::distance3(p.data(), on_face);
            if (d < nearest) {
                nearest = d;
                for (int c = 0; c < 3; ++c) best[c] = on_face[c];
            }
        }
        points.push_back({best[0], best[1], best[2]});
    }
    return points;
}

bool ws_old_plane_crosses_edges(tag_t sheet, tag_t plane) {
    double origin[3], normal[3];
    if (hm5375(plane, origin, normal)) return false;
    detail::HostList edges;
    if (HM_MODL_ask_body_edges(sheet, edges.out())) return false;
    bool above = false, below = false;
    for (tag_t edge : edges.items()) {
        // Points along the edge as well as its ends: a plane may cross a
        // bowed edge twice and leave both its ends on one side.
        for (int i = 0; i <= kEdgeSteps; ++i) {
            double p[3];
            if (HM_VD_CURVE_ask_point_on_curve(edge, double(i) / kEdgeSteps, p)) break;
            const double d = (p[0] - origin[0]) * normal[0] + (p[1] - origin[1]) * normal[1] +
                             (p[2] - origin[2]) * normal[2];
            if (d > 0.0) above = true;
            if (d < 0.0) below = true;
        }
    }
    return above && below;
}

namespace {

double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void cross3(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The runs of a circle about the centre put in their order along it: each
// run turned (its ends swapped) to run the way the circle turns, the runs
// sorted by the turn of their starts about the centre, and the circle
// opened at the widest stretch between one run's end and the next run's
// start, the part of the circle that is not on the glass (below the
// horizontal plane through the pivot, beyond the glass's sides); the
// stretches over the glass's top edge are narrower. The turn is measured
// in the plane through the centre that the runs span.
bool order_along_circle(const double centre[3], GlassCircle& runs) {
    const std::size_t n = runs.size();
    std::vector<double> turn(n * 3, 0.0);   // per run: the turn vector of start, middle, end about the centre
    double axis[3] = {0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        double mid[3], a[3], m[3], b[3], am[3], mb[3];
        if (HM_VD_CURVE_ask_point_on_curve(runs[i].curve, 0.5, mid)) return false;
        for (int c = 0; c < 3; ++c) {
            a[c] = runs[i].start[c] - centre[c];
            m[c] = mid[c] - centre[c];
            b[c] = runs[i].end[c] - centre[c];
        }
        cross3(a, m, am);
        cross3(m, b, mb);
        for (int c = 0; c < 3; ++c) turn[3 * i + c] = am[c] + mb[c];
        // Runs that turn the other way count with their ends swapped.
        const double sign = i > 0 && dot3(&turn[3 * i], axis) < 0.0 ? -1.0 : 1.0;
        for (int c = 0; c < 3; ++c) axis[c] += sign * turn[3 * i + c];
    }
    const double length = detail::length3(axis);
    if (!(length > 0.0)) return false;
    for (double& c : axis) c /= length;
    for (std::size_t i = 0; i < n; ++i)
        if (dot3(&turn[3 * i], axis) < 0.0)
            for (int c = 0; c < 3; ++c) std::swap(runs[i].start[c], runs[i].end[c]);
    // The angle of a point about the axis, from the first run's start.
    double e1[3], e2[3];
    for (int c = 0; c < 3; ++c) e1[c] = runs[0].start[c] - centre[c];
    const double along = dot3(e1, axis);
    for (int c = 0; c < 3; ++c) e1[c] -= along * axis[c];
    const double e1_length = detail::length3(e1);
    if (!(e1_length > 0.0)) return false;
    for (double& c : e1) c /= e1_length;
    cross3(axis, e1, e2);
    auto angle = [&](const double* p) {
        const double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        const double a = std::atan2(dot3(d, e2), dot3(d, e1));
        return a < 0.0 ? a + 2.0 * detail::kPi : a;
    };
    std::sort(runs.begin(), runs.end(),
              [&](const CircleRun& x, const CircleRun& y) { return angle(x.start) < angle(y.start); });
    std::size_t widest = n - 1;
    double widest_gap = -1.0;
    for (std::size_t i = 0; i < n; ++i) {
        double gap = angle(runs[(i + 1) % n].start) - angle(runs[i].end);
        if (gap < 0.0) gap += 2.0 * detail::kPi;
        if (gap > widest_gap) widest_gap = gap, widest = i;
    }
    std::rotate(runs.begin(), runs.begin() + std::ptrdiff_t((widest + 1) % n), runs.end());
    return true;
}

}  // namespace

GlassCircle ws_old_sphere_section(int face_count, const tag_t* faces, const double centre[3], double diameter) {
    // A blade longer than twice the arm asks for a circle of negative size.
    if (!(diameter > 0.0)) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%f", diameter);
    tag_t feature = 0, sphere = 0;
    if (HM_MODL_create_sphere1(HM_NULLSIGN, centre, text, &feature) || HM_MODL_ask_feat_body(feature, &sphere) ||
        sphere == 0)
        return {};
    std::vector<tag_t> pieces;
    for (int f = 0; f < face_count; ++f) {
        int count = 0;
        HM_MODL_intersection_t** entries = nullptr;
        if (HM_MODL_intersect_objects(sphere, faces[f], kSphereSectionTolerance, &count, &entries) == 0)
            for (int i = 0; i < count; ++i)
                if (entries[i]->kind == HM_INTERSECTION_CURVE) pieces.push_back(entries[i]->curve);
        detail::free_intersection_entries(count, entries);
    }
    (void)UPDATE_log_entity_to_delete(sphere);
    if (pieces.empty()) return {};
    // Pieces that meet (on faces that meet) make one run; a run ends where
    // the circle leaves the glass.
    GlassCircle runs;
    bool whole = true;
    {
        RaisedTolerance raised(kJoinToleranceFactor);
        for (const std::vector<tag_t>& loop : pieces.size() == 1 ? std::vector<std::vector<tag_t>>{pieces}
                                                                 : loops_of(pieces)) {
            CircleRun run;
            run.curve = joined(loop, kJoinLoopMode);
            if (run.curve == 0 || HM_VD_CURVE_ask_point_on_curve(run.curve, 0.0, run.start) ||
                HM_VD_CURVE_ask_point_on_curve(run.curve, 1.0, run.end))
                whole = false;
            if (run.curve != 0) runs.push_back(run);
        }
    }
    for (tag_t piece : pieces)
        if (std::none_of(runs.begin(), runs.end(), [&](const CircleRun& r) { return r.curve == piece; }))
            detail::delete_if_alive(piece);
    if (runs.empty()) return {};
    if (whole && (runs.size() == 1 || order_along_circle(centre, runs))) return runs;
    for (const CircleRun& run : runs) detail::delete_if_alive(run.curve);
    return {};
}

void ws_old_pick_end(const double start[3], const double end[3], const double p1[3], const double p2[3], int which,
                     double point[3]) {
    const double s = detail::distance3(start, p1) + detail::distance3(start, p2);
    const double e = detail::distance3(end, p1) + detail::distance3(end, p2);
    const bool take_end = which == 1 ? e >= s : e <= s;
    detail::copy3(take_end ? end : start, point);
}

int ws_old_curve_end(tag_t curve, const double p1[3], const double p2[3], int which, double point[3]) {
    double start[3], end[3];
    if (int r = HM_VD_CURVE_ask_point_on_curve(curve, 0.0, start)) return r;
    if (int r = HM_VD_CURVE_ask_point_on_curve(curve, 1.0, end)) return r;
    ws_old_pick_end(start, end, p1, p2, which, point);
    return 0;
}

bool ws_old_point_in_wiped_band(double point[3], int curve_count, int pick_nearer, int use_first, double arm_length,
                                double blade_length, const double pivot1[3], const double pivot2[3]) {
    (void)HM_CSYS_map_point(HM_CSYS_WORK, point, HM_CSYS_WORK_PART, point);
    const double up[3] = {0.0, 0.0, 1.0};
    if (!HM_VD_judge_point_in_plane_side(point, pivot1, up)) return false;
    double d = detail::distance3(point, pivot1);
    if (is_ring(curve_count)) {
        const double d2 = detail::distance3(point, pivot2);
        if (pick_nearer == 1)
            d = std::fmin(d, d2);
        else if (use_first != 1)
            d = d2;
    }
    return arm_length - blade_length / 2.0 < d && d < arm_length + blade_length / 2.0;
}

}  // namespace carvell::r2003
