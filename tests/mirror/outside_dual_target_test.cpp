// The passenger's outside mirror checked against a second target as well
// (the row that adds a target 300 mm wide close behind the car): the run
// sees the second target in the mirror as a patch of the aimed glass,
// bounded by the four mirror points of the target's foot and of the top of
// its cylinder, whatever the glass's aim and its pivot in the housing.
#include "hm_vd_mc.h"
#include "outside_range_rows.h"
#include "outside_runs.h"
#include "vehicle_range.h"

#include <cmath>
#include <string>

namespace {

using mirror_vehicle::V;
using mirror_vehicle::Vehicle;
using namespace mirror_vehicle;

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int kPassengerSecondTargetRow = 4;   // kind 2: a second target 300 mm wide

// A passenger's glass as a body engineer leaves it after aiming: the
// tests' passenger glass turned `plan` degrees about the vertical and tipped
// `elevation` degrees (positive up), with its pivot in the housing
// `behind`, `across` (outboard) and `down` from the glass's centre, in the
// glass's own directions.
struct AimedGlass {
    double radius, width, height;   // convex R (0: flat)
    double plan, elevation;         // degrees
    double behind, across, down;    // mm
};

struct GlassFrame {
    V centre, normal, up, across;
};

GlassFrame frame(const Vehicle& v, const AimedGlass& g) {
    using outside_glass::Side;
    const V n0 = outside_glass::glass_normal(v, Side::kPassenger);
    const double plan = std::atan2(n0[1], n0[0]) + g.plan * kRadiansPerDegree;
    const double rise = std::asin(n0[2]) + g.elevation * kRadiansPerDegree;
    GlassFrame f;
    f.centre = outside_glass::glass_centre(v, Side::kPassenger);
    f.normal = {std::cos(rise) * std::cos(plan), std::cos(rise) * std::sin(plan), std::sin(rise)};
    f.up = unit(sub(V{0, 0, 1}, scale(f.normal[2], f.normal)));
    f.across = unit(cross(f.up, f.normal));
    return f;
}

// A convex patch of the glass's sphere about its centre, `standoff` in front
// of it on a concentric sphere for the bezel's opening.
tag_t spherical_patch(const GlassFrame& f, double radius, double width, double height, double standoff = 0.0) {
    const V centre = sub(f.centre, scale(radius, f.normal));
    return host_testing::make_spherical_patch(centre.data(), radius + standoff, f.normal.data(), f.up.data(), width,
                                              height);
}

class OutsideDualTargetTest : public OutsideGlassTest {
protected:
    // The run's input: the passenger's glass of `v` on the second-target
    // row, its bezel 15 mm proud and 5 mm inside the glass's edge, the
    // second target at `second_x`.
    mc_input_data_t Input(const Vehicle& v, const AimedGlass& g, double second_x) {
        using outside_glass::Shape;
        using outside_glass::Side;
        mc_input_data_t in = outside_runs::input(v, Side::kPassenger, Shape::kConvex, g.radius, 0.0);
        const GlassFrame f = frame(v, g);
        in.mirror = spherical_patch(f, g.radius, g.width, g.height);
        bezel_ = mirror_vehicle::edges_of(spherical_patch(f, g.radius, g.width - 10.0, g.height - 10.0, 15.0));
        in.bezel_count = static_cast<int>(bezel_.size());
        in.bezels = bezel_.data();
        const V prime = outside_glass::prime_point(in.mirror, Side::kPassenger);
        const V pivot =
            add(sub(sub(f.centre, scale(g.behind, f.normal)), scale(g.down, f.up)), scale(g.across, f.across));
        for (int i = 0; i < 3; ++i) {
            in.prime_point[i] = prime[i];
            in.mirror_reference_point[i] = pivot[i];
        }
        in.standard_row = kPassengerSecondTargetRow;
        in.second_target_point[0] = second_x;
        in.eyellipse_size = 0;
        in.skip_area_test = true;
        return in;
    }
    std::vector<tag_t> bezel_;
};

// The SUV's passenger mirror, SgRP 648 mm high, R 1200 glass 190 x 120
// turned as a fitter leaves it, the second target 950 mm behind the SgRP:
// the run certifies and the second target's mirror patch is made on the
// aimed glass. (The patch is the half of the glass's sphere about its vertex
// trimmed by the four sight lines' feet; the host's trim of the whole sphere
// by the plane through its centre answered gaps for this glass's axis, and
// the run stopped with status 4 and the certifies flag still set.)
TEST_F(OutsideDualTargetTest, ThePassengerMirrorSeesTheSecondTargetOnItsAimedGlass) {
    Vehicle v = vehicle_range::kSuv;
    v.heel_z += 648.0 - v.sgrp[2];
    v.sgrp[2] = 648.0;
    mirror_current_runs::make_eyellipse(v);
    const AimedGlass g = {1200.0, 190.0, 120.0, -2.3, -2.4, 21.0, 8.0, 22.0};
    ASSERT_EQ(Run(Input(v, g, 2250.0)), 0) << data_.error_text;
    EXPECT_TRUE(data_.certifies);
    const outside_glass::Figures f = Read();
    EXPECT_LT(f.off_glass, data_.distance_tolerance);
    outside_range_rows::expect_second_target_on_glass(*data_.outside, Result("ROTMIRROR"), data_.distance_tolerance);
}

}  // namespace
