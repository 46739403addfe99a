// A left-hand-drive vehicle as the mirror examples and the mirror tests
// build it from its package: the driver's seating reference point and
// pedal geometry (SAE J1100), the eyellipse that SAE J941 places from them,
// the driver's convex outside mirror, the flat inside mirror and the
// backlite it looks through, and the rear head restraints. Vehicle frame x
// rearward, y to the right (driver at -y), z up, ground at z = 0;
// millimetres.
#ifndef CARVELL_EXAMPLES_MIRROR_VEHICLE_H
#define CARVELL_EXAMPLES_MIRROR_VEHICLE_H

#include "host_testing.h"
#include "omvra.h"

#include <array>
#include <cmath>
#include <vector>

namespace mirror_vehicle {

using V = std::array<double, 3>;
constexpr V add(V a, V b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline V sub(V a, V b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline V scale(double k, V a) { return {k * a[0], k * a[1], k * a[2]}; }
inline double dot(V a, V b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline V unit(V a) { return scale(1.0 / std::sqrt(dot(a, a)), a); }
inline V cross(V a, V b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

struct Vehicle {
    const char* name;
    // The driver's package (automatic transmission).
    V sgrp;              // seating reference point
    double heel_x;       // accelerator heel point x
    double heel_z;       // its z; SgRP z - heel z is the seat height H30
    double prp_x;        // pedal reference point x
    double prp_swc;      // L6: pedal reference point to steering-wheel centre
    // The driver's convex outside mirror: its glass centre (the pivot), its
    // radius and size, and the car's side (y) that the Class III field starts at.
    V glass_centre;
    double glass_radius, glass_width, glass_height;
    double car_side;
    // The flat inside mirror: its centre (the pivot) and size, and how far
    // its aim is tipped below level.
    V inside_centre;
    double inside_width, inside_height;
    double inside_tip_degrees;
    // The backlite as one flat quadrilateral: its upper and its lower edge,
    // each (x, half width, z).
    V backlite_top, backlite_bottom;
    // The rear head restraints: the centre of the driver's side one (the
    // other mirrored in y = 0), each 250 x 100 x 200 (x, y, z).
    V restraint_centre;
};

constexpr double seat_height(const Vehicle& v) { return v.sgrp[2] - v.heel_z; }

// The cyclops centroid of the SAE J941 eyellipse (class A vehicle,
// automatic): x = PRP x + 664 + 0.587 L6 - 0.176 H30, z = heel z + 638 +
// H30, on the SgRP's y; to the millimetre, as the eyellipse dialog gives it.
// Worked out at compile time, so that every translation unit that names the
// sedan's centroids sees them as constants.
constexpr double to_millimetre(double x) {
    const double r = static_cast<double>(static_cast<long long>(x < 0.0 ? -x + 0.5 : x + 0.5));
    return x < 0.0 ? -r : r;
}
constexpr V eye_centroid(const Vehicle& v) {
    const double h30 = seat_height(v);
    return {to_millimetre(v.prp_x + 664.0 + 0.587 * v.prp_swc - 0.176 * h30), v.sgrp[1],
            to_millimetre(v.heel_z + 638.0 + h30)};
}
// The left and right eye centroids, 65 mm apart.
constexpr V left_centroid(const Vehicle& v) { return add(eye_centroid(v), {0.0, -32.5, 0.0}); }
constexpr V right_centroid(const Vehicle& v) { return add(eye_centroid(v), {0.0, 32.5, 0.0}); }
// The left ocular point of the plain ocular method: SgRP + (0, -32.5, 635).
constexpr V left_eye(const Vehicle& v) { return add(v.sgrp, {0.0, -32.5, 635.0}); }

inline tag_t first_face(tag_t body) {
    hm_list_p_t faces = nullptr;
    tag_t face = 0;
    if (HM_MODL_ask_body_faces(body, &faces) == 0) HM_MODL_ask_list_item(faces, 0, &face);
    HM_MODL_delete_list(&faces);
    return face;
}

inline std::vector<tag_t> edges_of(tag_t body) {
    hm_list_p_t edges = nullptr;
    HM_MODL_ask_face_edges(first_face(body), &edges);
    int n = 0;
    HM_MODL_ask_list_count(edges, &n);
    std::vector<tag_t> result(n);
    for (int i = 0; i < n; ++i) HM_MODL_ask_list_item(edges, i, &result[i]);
    HM_MODL_delete_list(&edges);
    return result;
}

// The middle of the glass edge that reaches farthest along `towards`: a
// point of the glass's perimeter, where an engineer puts the prime point.
inline V edge_middle(tag_t glass, V towards) {
    V best{};
    double reach = -1e300;
    for (tag_t edge : edges_of(glass)) {
        double middle[3];
        if (HM_MODL_evaluate_curve(edge, 0.5, 0, middle, nullptr) != 0) continue;
        const V m = {middle[0], middle[1], middle[2]};
        if (dot(m, towards) > reach) {
            reach = dot(m, towards);
            best = m;
        }
    }
    return best;
}

// The outside glass's normal halfway between the left eye and the Class III
// field's centre (20 m behind the eye, 2 m out from the car's side).
inline V glass_normal(const Vehicle& v) {
    const V eye = left_eye(v);
    const V field = {eye[0] + 20000.0, v.car_side - 2000.0, 0.0};
    return unit(add(unit(sub(eye, v.glass_centre)), unit(sub(field, v.glass_centre))));
}

// A patch about the outside glass's centre on a sphere of `radius`, or
// `standoff` in front of it on a concentric sphere (the bezel's opening).
inline tag_t glass_patch(const Vehicle& v, double radius, double width, double height, double standoff = 0.0) {
    const V n = glass_normal(v);
    const V centre = sub(v.glass_centre, scale(radius, n));
    const V up = unit(sub(V{0, 0, 1}, scale(n[2], n)));
    return host_testing::make_spherical_patch(centre.data(), radius + standoff, n.data(), up.data(), width, height);
}

// The backlite as one flat sheet, or, with `split`, as the two sheets of
// its upper and lower half; `lift_lower` raises the lower one so that the
// two no longer meet. Each sheet carries the name.
inline std::vector<tag_t> backlite_sheets(const Vehicle& v, bool split, double lift_lower = 0.0,
                                          const char* name = "BACKLITE") {
    const V t = v.backlite_top, b = v.backlite_bottom;
    const V top_l = {t[0], -t[1], t[2]}, top_r = {t[0], t[1], t[2]};
    const V low_l = {b[0], -b[1], b[2]}, low_r = {b[0], b[1], b[2]};
    auto sheet = [name](V p0, V p1, V p2, V p3) {
        const double poles[12] = {p0[0], p0[1], p0[2], p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], p3[0], p3[1], p3[2]};
        const tag_t made = host_testing::make_bspline_sheet(2, 2, poles, 1, 1);
        HM_OBJ_set_name(made, name);
        return made;
    };
    if (!split) return {sheet(top_l, top_r, low_l, low_r)};
    const V mid_l = scale(0.5, add(top_l, low_l)), mid_r = scale(0.5, add(top_r, low_r));
    const V lift = {0, 0, lift_lower};
    return {sheet(top_l, top_r, mid_l, mid_r),
            sheet(add(mid_l, lift), add(mid_r, lift), add(low_l, lift), add(low_r, lift))};
}

// The faces of those sheets.
inline std::vector<tag_t> backlite(const Vehicle& v, bool split, double lift_lower = 0.0,
                                   const char* name = "BACKLITE") {
    std::vector<tag_t> faces;
    for (tag_t sheet : backlite_sheets(v, split, lift_lower, name)) faces.push_back(first_face(sheet));
    return faces;
}

// The two rear head restraints as the driver sees them: 250 x 200 mm
// sheets (across and up) square to x at their centres' x, the driver's side
// one and its mirror image in y = 0.
inline std::vector<tag_t> head_restraint_sheets(const Vehicle& v, const char* name = "HEAD_RESTRAINT") {
    std::vector<tag_t> sheets;
    const V r = v.restraint_centre;
    for (double y : {r[1], -r[1]}) {
        const double corner[3] = {r[0], y - 125.0, r[2] - 100.0}, across[3] = {0.0, 250.0, 0.0},
                     up[3] = {0.0, 0.0, 200.0};
        sheets.push_back(host_testing::make_planar_sheet(corner, across, up));
        HM_OBJ_set_name(sheets.back(), name);
    }
    return sheets;
}

// The inside glass's normal, aimed in plan view halfway between `eye` and
// straight rearward, then tipped down by the vehicle's tip so that the
// driver sees the road through it.
inline V inside_normal(const Vehicle& v, V eye) {
    const V c = v.inside_centre;
    const V plan = unit(add(unit({eye[0] - c[0], eye[1] - c[1], 0.0}), {1.0, 0.0, 0.0}));
    const double tip = v.inside_tip_degrees * 3.14159265358979323846 / 180.0;
    return add(scale(std::cos(tip), plan), {0.0, 0.0, -std::sin(tip)});
}

// The inside glass's horizontal direction across the car (towards +y).
inline V inside_across(const Vehicle& v, V eye) {
    const V n = inside_normal(v, eye);
    return unit({-n[1], n[0], 0.0});
}

// The inside glass's upward direction in its plane.
inline V inside_up(const Vehicle& v, V eye) { return cross(inside_normal(v, eye), inside_across(v, eye)); }

// The four corners of the inside glass aimed at `eye`.
inline std::array<V, 4> inside_corners(const Vehicle& v, V eye) {
    const V u = scale(0.5 * v.inside_width, inside_across(v, eye)), w = scale(0.5 * v.inside_height, inside_up(v, eye));
    const V c = v.inside_centre;
    return {sub(sub(c, u), w), sub(add(c, u), w), add(add(c, u), w), add(sub(c, u), w)};
}

// The inside mirror's prime point: the middle of the glass's lower edge.
inline V inside_prime_point(const Vehicle& v, V eye) {
    return sub(v.inside_centre, scale(0.5 * v.inside_height, inside_up(v, eye)));
}

// The flat inside glass aimed at `eye` as `inside_normal` says.
inline tag_t inside_glass(const Vehicle& v, V eye, const char* name = "INSIDE_MIRROR") {
    const std::array<V, 4> k = inside_corners(v, eye);
    const V across = sub(k[1], k[0]), up = sub(k[3], k[0]);
    const tag_t sheet = host_testing::make_planar_sheet(k[0].data(), across.data(), up.data());
    HM_OBJ_set_name(sheet, name);
    return sheet;
}

}  // namespace mirror_vehicle

#endif
