// The outside mirrors of a mirror_vehicle::Vehicle for either engine's
// tests: the driver's (left) or the passenger's (right) glass, convex or
// flat, with its pivot on the glass or behind it along the glass's normal,
// as a pivot in the mirror housing sits; and the figures of a run read
// against the aimed glass. The passenger's glass is the driver's mirrored
// to the right side, its normal halfway between the driver's mid ocular
// point and the centre of the field 2 m out from the car's right side 20 m
// behind; the prime point is the middle of the glass's inboard edge.
#ifndef CARVELL_TESTS_MIRROR_OUTSIDE_GLASS_H
#define CARVELL_TESTS_MIRROR_OUTSIDE_GLASS_H

#include "examples/mirror_vehicle.h"
#include "omvra.h"
#include "toolbox/detail/owners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace outside_glass {

using mirror_vehicle::V;
using mirror_vehicle::Vehicle;

enum class Side { kDriver, kPassenger };
enum class Shape { kConvex, kFlat };

inline V glass_centre(const Vehicle& v, Side side) {
    const V c = v.glass_centre;
    return side == Side::kDriver ? c : V{c[0], -c[1], c[2]};
}

inline V glass_normal(const Vehicle& v, Side side) {
    using namespace mirror_vehicle;
    if (side == Side::kDriver) return mirror_vehicle::glass_normal(v);
    const V eye = add(v.sgrp, {0.0, 0.0, 635.0});
    const V c = glass_centre(v, side);
    const V field = {eye[0] + 20000.0, -v.car_side + 2000.0, 0.0};
    return unit(add(unit(sub(eye, c)), unit(sub(field, c))));
}

// The glass, glass_width x glass_height about its centre: a patch of the
// sphere of `radius` convex towards the normal, or a flat rectangle.
inline tag_t glass(const Vehicle& v, Side side, Shape shape, double radius) {
    using namespace mirror_vehicle;
    const V n = glass_normal(v, side);
    const V c = glass_centre(v, side);
    const V up = unit(sub(V{0, 0, 1}, scale(n[2], n)));
    if (shape == Shape::kConvex) {
        const V centre = sub(c, scale(radius, n));
        return host_testing::make_spherical_patch(centre.data(), radius, n.data(), up.data(), v.glass_width,
                                                  v.glass_height);
    }
    const V across = scale(v.glass_width, unit(cross(up, n)));
    const V rise = scale(v.glass_height, up);
    const V corner = sub(c, scale(0.5, add(across, rise)));
    return host_testing::make_planar_sheet(corner.data(), across.data(), rise.data());
}

inline V prime_point(tag_t glass, Side side) {
    return mirror_vehicle::edge_middle(glass, {0.0, side == Side::kDriver ? 1.0 : -1.0, 0.0});
}

// The pivot `depth` behind the glass's centre along its normal.
inline V pivot(const Vehicle& v, Side side, double depth) {
    using namespace mirror_vehicle;
    return sub(glass_centre(v, side), scale(depth, glass_normal(v, side)));
}

// The figures of an outside run that a pivot deeper in the housing may move
// only as far as turning about it explains: the aim (degrees), the
// deviations (mm), and how far the mirror points lie off the aimed glass
// (mm).
struct Figures {
    double plan = 0.0, side = 0.0, inboard = 0.0, outboard = 0.0, off_glass = 0.0;
};

// How far a point lies off the aimed glass's sphere or plane, beyond the
// glass's edges too: the glass's own surface at its point nearest the
// point (a glass faces rearward, so its centre lies on the -x side).
inline double off_glass(tag_t aimed_glass, const double p[3]) {
    const tag_t face = mirror_vehicle::first_face(aimed_glass);
    double parm[2], q[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
    EXPECT_EQ(HM_MODL_ask_face_parm(face, p, parm, q), 0);
    EXPECT_EQ(HM_MODL_ask_face_props(face, parm, q, u1, v1, u2, v2, n, radii), 0);
    const double r = std::fabs(radii[0]);
    const double towards_centre = n[0] > 0.0 ? -r : r;
    double length = 0.0, along = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double d = p[i] - (q[i] + towards_centre * n[i]);
        length += d * d;
        along += (p[i] - q[i]) * n[i];
    }
    return r > 0.0 ? std::fabs(std::sqrt(length) - r) : std::fabs(along);
}

// The outside mirror's kinds that every vehicle row runs.
struct Kind {
    const char* what;
    Side side;
    Shape shape;
};
inline constexpr Kind kKinds[] = {
    {"driver's convex", Side::kDriver, Shape::kConvex},
    {"passenger's convex", Side::kPassenger, Shape::kConvex},
    {"driver's flat", Side::kDriver, Shape::kFlat},
    {"passenger's flat", Side::kPassenger, Shape::kFlat},
};

// The outside result's object of the name (0 when none).
template <class OutsideResult>
tag_t result_named(const OutsideResult& o, const char* name) {
    for (tag_t t : carvell::detail::list_items(o.result_objects)) {
        char n[64] = "";
        HM_OBJ_ask_name(t, n, sizeof n);
        if (std::strcmp(name, n) == 0) return t;
    }
    return 0;
}

// The aim, the deviations, and the farther of the inboard and the outboard
// mirror point (the run's two point objects) from the aimed glass, read
// from either engine's outside result.
template <class OutsideResult>
Figures read_figures(const OutsideResult& o, tag_t aimed_glass) {
    Figures f{o.mirror_rotation_angle_pv, o.mirror_rotation_angle_ls, o.first->inboard_deviation,
              o.first->outboard_deviation, 0.0};
    int points = 0;
    for (tag_t t : carvell::detail::list_items(o.result_objects)) {
        int type = 0, subtype = 0;
        double p[3];
        HM_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (type != HM_point_type || HM_CURVE_ask_point_data(t, p) != 0) continue;
        ++points;
        f.off_glass = std::max(f.off_glass, off_glass(aimed_glass, p));
    }
    EXPECT_EQ(points, 2);
    return f;
}

// The run with the pivot `depth` deeper in the housing against the run with
// it on the glass: both reflect by the glass, and only the turn about the
// deeper pivot moves the figures. Turning the glass by the aim's angle a
// about a pivot d behind it carries the glass d a sideways, which on a
// sphere of radius R tilts the glass at the prime point by d a / R: the aim
// moves by no more than that or 0.1 degrees, the deviations by less than
// 3 mm.
inline void expect_only_the_turn_moved(const Figures& deep, const Figures& on_glass, double depth, double radius,
                                       double tolerance) {
    constexpr double kDegreesPerRadian = 57.29577951308232;
    const double turn = std::hypot(on_glass.plan, on_glass.side) / kDegreesPerRadian;
    const double aim = std::max(0.1, radius > 0.0 ? depth * turn / radius * kDegreesPerRadian : 0.0);
    EXPECT_LT(deep.off_glass, tolerance);
    EXPECT_NEAR(deep.plan, on_glass.plan, aim);
    EXPECT_NEAR(deep.side, on_glass.side, aim);
    EXPECT_NEAR(deep.inboard, on_glass.inboard, 3.0);
    EXPECT_NEAR(deep.outboard, on_glass.outboard, 3.0);
}

}  // namespace outside_glass

#endif
