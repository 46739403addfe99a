// The outside mirrors of a mirror_vehicle::Vehicle as the current engine's
// dialog takes them: the driver's (left, kind 1) or the passenger's (right,
// kind 2) glass, convex or flat, against ECE R46.02 Class III (the ground
// 4 m wide from the car's side at 20 m behind the eyes; ocular points by the
// back angle), with its pivot on the glass or behind it along the glass's
// normal, as a pivot in the mirror housing sits. The passenger's glass is
// the driver's mirrored to the right side, its normal halfway between the
// driver's mid ocular point and the field's centre 2 m out from the car's
// right side; the prime point is the middle of the glass's inboard edge.
#ifndef CARVELL_TESTS_MIRROR_OUTSIDE_GLASS_H
#define CARVELL_TESTS_MIRROR_OUTSIDE_GLASS_H

#include "examples/mirror_current_runs.h"
#include "mirror_fixtures.h"
#include "omvra.h"
#include "toolbox/detail/owners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace outside_glass {

using mirror_vehicle::V;
using mirror_vehicle::Vehicle;

enum class Side { kDriver, kPassenger };
enum class Shape { kConvex, kFlat };

constexpr int kDriverRow = 6;      // ECE R46.02 Class III far
constexpr int kPassengerRow = 8;   // ECE R46.02 Class III near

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

// The dialog's input for that glass, its pivot `depth` behind the glass's
// centre along the normal.
inline mc_input_data_t input(const Vehicle& v, Side side, Shape shape, double radius, double depth) {
    const bool driver = side == Side::kDriver;
    mc_input_data_t in = mirror_current_runs::base_input(driver ? 1 : 2, driver ? kDriverRow : kPassengerRow, v);
    in.mirror = glass(v, side, shape, radius);
    const V n = glass_normal(v, side), c = glass_centre(v, side);
    const V prime = mirror_vehicle::edge_middle(in.mirror, {0.0, driver ? 1.0 : -1.0, 0.0});
    for (int i = 0; i < 3; ++i) {
        in.mirror_reference_point[i] = c[i] - depth * n[i];
        in.prime_point[i] = prime[i];
    }
    in.mirror_shape = shape == Shape::kConvex ? 1 : 0;
    in.user_radius = shape == Shape::kConvex ? radius : 0.0;
    in.standard_distance = 20000.0;
    in.standard_value = 4000.0;
    in.first_target_point[1] = driver ? v.car_side : -v.car_side;
    return in;
}

// The figures of an outside run that a pivot deeper in the housing may move
// only as far as turning about it explains: the aim (degrees), the
// deviations (mm), and how far the two mirror points lie off the aimed
// glass (mm).
struct Figures {
    double plan = 0.0, side = 0.0, inboard = 0.0, outboard = 0.0, off_glass = 0.0;
};

}  // namespace outside_glass

// Runs of outside mirrors, read against the aimed glass itself.
class OutsideGlassTest : public MirrorRecordTest {
protected:
    int Run(const mc_input_data_t& in) {
        HM_VD_MC_release_data(&data_);
        if (Init(in) != 0) return -100;
        return HM_VD_MC_process(&data_);
    }
    tag_t Result(const std::string& name) const {
        for (tag_t t : carvell::detail::list_items(data_.outside->result_objects)) {
            char n[64] = "";
            HM_OBJ_ask_name(t, n, sizeof n);
            if (name == n) return t;
        }
        return 0;
    }
    // The inboard and the outboard mirror point: the run's two point objects.
    std::vector<std::array<double, 3>> MirrorPoints() const {
        std::vector<std::array<double, 3>> out;
        for (tag_t t : carvell::detail::list_items(data_.outside->result_objects)) {
            int type = 0, subtype = 0;
            HM_OBJ_ask_type_and_subtype(t, &type, &subtype);
            std::array<double, 3> p{};
            if (type == HM_point_type && HM_CURVE_ask_point_data(t, p.data()) == 0) out.push_back(p);
        }
        return out;
    }
    // The distance from a point to the aimed glass "ROTMIRROR": to its
    // sphere or plane, beyond its edges too. The sphere is the record's
    // surface once the glass is checked to lie on it (every point of a cap
    // of the sphere is its radius from the centre; a flat glass holds the
    // vertex).
    double OffTheAimedGlass(const double p[3]) const {
        const mc_mirror_surface_record& s = *data_.outside->surface;
        const bool sphere = s.radius > 0.0;
        tag_t probe = 0;
        double distance = -1.0, on_probe[3], on_glass[3];
        EXPECT_EQ(HM_CURVE_create_point(sphere ? s.centre : s.vertex, &probe), 0);
        EXPECT_EQ(HM_MODL_ask_minimum_dist(probe, Result("ROTMIRROR"), 0, nullptr, 0, nullptr, &distance, on_probe,
                                           on_glass),
                  0);
        HM_OBJ_delete_object(probe);
        EXPECT_NEAR(distance, sphere ? s.radius : 0.0, data_.distance_tolerance) << "the record holds the glass";
        double d[3], length = 0.0, along = 0.0;
        for (int i = 0; i < 3; ++i) {
            d[i] = p[i] - (sphere ? s.centre[i] : s.vertex[i]);
            length += d[i] * d[i];
            along += d[i] * s.normal[i];
        }
        return sphere ? std::fabs(std::sqrt(length) - s.radius) : std::fabs(along);
    }
    outside_glass::Figures Read() const {
        const mc_outside_result_s& o = *data_.outside;
        outside_glass::Figures f{o.mirror_rotation_angle_pv, o.mirror_rotation_angle_ls, o.first->inboard_deviation,
                                 o.first->outboard_deviation, 0.0};
        const std::vector<std::array<double, 3>> points = MirrorPoints();
        EXPECT_EQ(points.size(), 2u);
        for (const auto& p : points) f.off_glass = std::max(f.off_glass, OffTheAimedGlass(p.data()));
        return f;
    }
    // The run with the pivot deeper in the housing against the run with it
    // on the glass: both reflect by the glass, and the turn about the deeper
    // pivot moves the aim by less than 0.1 degrees and the deviations by
    // less than 3 mm.
    void ExpectOnlyTheTurnMoved(const outside_glass::Figures& deep, const outside_glass::Figures& on_glass) const {
        EXPECT_LT(deep.off_glass, data_.distance_tolerance);
        EXPECT_NEAR(deep.plan, on_glass.plan, 0.1);
        EXPECT_NEAR(deep.side, on_glass.side, 0.1);
        EXPECT_NEAR(deep.inboard, on_glass.inboard, 3.0);
        EXPECT_NEAR(deep.outboard, on_glass.outboard, 3.0);
    }
};

#endif
