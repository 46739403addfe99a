// The current engine's certification runs of the mirror sedan: its
// eyellipse, and the caller's input for the inside mirror through the
// backlite and for the driver's convex outside mirror. The programs that
// link the current release share them (the certification example, and the
// figures that the 2003 example prints beside its own).
#ifndef CARVELL_EXAMPLES_MIRROR_CURRENT_RUNS_H
#define CARVELL_EXAMPLES_MIRROR_CURRENT_RUNS_H

#include "hm_vd/curve_utils.h"
#include "hm_vd_curve.h"
#include "hm_vd_mc.h"
#include "host_testing.h"
#include "mirror_sedan.h"
#include "omvra.h"

#include <vector>

namespace mirror_current_runs {

using namespace mirror_sedan;

// The eyellipse instance "EYELLIPSE_95" (or `name`): SAE J941 95th
// percentile about the vehicle's eye centroids, with its neck pivots.
inline void make_eyellipse(const Vehicle& v = kSedan, const char* name = "EYELLIPSE_95") {
    host_testing::EyellipseSpec e;
    const V left = left_centroid(v), right = right_centroid(v);
    e.centroids = {left, eye_centroid(v), right};
    // SAE J941 axis lengths (x, y, z), 95th and 99th percentile.
    e.lengths = {206.4, 60.3, 93.4};
    e.lengths_95 = {206.4, 60.3, 93.4};
    e.lengths_99 = {287.1, 85.3, 132.1};
    e.pivots_1 = {add(left, {98.54, 0, -50}), add(right, {98.54, 0, -50})};
    e.pivots_2 = e.pivots_1;
    host_testing::make_eyellipse(name, e);
}

inline mc_input_data_t base_input(int kind, int row, const Vehicle& v = kSedan) {
    mc_input_data_t in{};
    in.vehicle_orientation[0] = in.vehicle_orientation[4] = in.vehicle_orientation[8] = 1.0;
    in.mirror_kind = kind;
    in.standard_row = row;
    in.eyellipse_rule_name = "EYELLIPSE_95";
    for (int i = 0; i < 3; ++i) in.eye_reference_point[i] = v.sgrp[i];
    in.ocular_back_angle_index = 25;
    in.positioning = true;
    in.lower_legal_radius = 1200.0;
    in.upper_legal_radius = 99999.0;
    const int colours[7] = {36, 186, 211, 42, 6, 78, 108};
    for (int i = 0; i < 7; ++i) in.colours[i] = colours[i];
    in.result_layer = 200;
    return in;
}

// The loaded sedan: the body at design height (z 0 at the front wheels), the
// loaded body 10 mm lower above the front wheels and 40 mm lower above the
// rear wheels 2800 mm behind them.
inline void load_vehicle(mc_input_data_t* in) {
    in->loading = true;
    const double points[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, -10.0}, {2800.0, 0.0, -40.0}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) in->loading_points[i][k] = points[i][k];
}

// The geometry a run's input borrows.
struct RunGeometry {
    std::vector<tag_t> backlite;
    std::vector<tag_t> restraints;
    std::vector<tag_t> bezel;
};

// FMVSS 111 inside mirror: the flat glass aimed at the eye centroids with
// its prime point in the middle of its lower edge, the two-face backlite and
// the two rear head restraints (250 x 100 x 200) as mirror-target
// restrictions; a horizontal angle of view of at least 20 degrees from the
// eyes, the view of the level road beginning within 61000 mm (200 ft)
// behind them.
inline mc_input_data_t inside_input(RunGeometry* g, const Vehicle& v = kSedan) {
    const tag_t glass = inside_glass(v, eye_centroid(v));
    g->backlite = backlite(v, true);
    const double size[3] = {250.0, 100.0, 200.0};
    const V r = v.restraint_centre;
    for (double y : {r[1], -r[1]}) {
        const double corner[3] = {r[0] - 0.5 * size[0], y - 0.5 * size[1], r[2] - 0.5 * size[2]};
        g->restraints.push_back(host_testing::make_box(corner, size));
        HM_OBJ_set_name(g->restraints.back(), "HEAD_RESTRAINT");
    }
    mc_input_data_t in = base_input(0, 0, v);
    in.mirror = glass;
    const V prime = inside_prime_point(v, eye_centroid(v));
    for (int i = 0; i < 3; ++i) {
        in.mirror_reference_point[i] = v.inside_centre[i];
        in.prime_point[i] = prime[i];
    }
    in.standard_distance = 61000.0;
    in.standard_value = 20.0;
    in.backlite_count = static_cast<int>(g->backlite.size());
    in.backlite_faces = g->backlite.data();
    in.mirror_target_restriction_count = static_cast<int>(g->restraints.size());
    in.mirror_target_restrictions = g->restraints.data();
    return in;
}

// The driver's convex outside mirror (the sedan's: R 1400 glass 190 x 120)
// with its bezel opening 15 mm proud, on standards row `row`: 4000 mm of
// ground from the car's side at 20000 mm. The prime point is the middle of
// the glass's inboard edge, where the driver's sight straight rearward
// passes the car's side.
inline mc_input_data_t driver_input(int row, RunGeometry* g, const Vehicle& v = kSedan) {
    const tag_t glass = glass_patch(v, v.glass_radius, v.glass_width, v.glass_height);
    HM_OBJ_set_name(glass, "DRIVER_MIRROR");
    const tag_t opening = glass_patch(v, v.glass_radius, v.glass_width - 10.0, v.glass_height - 10.0, 15.0);
    HM_OBJ_set_name(opening, "BEZEL_OPENING");
    g->bezel = edges_of(opening);
    mc_input_data_t in = base_input(1, row, v);
    in.mirror = glass;
    const V prime = edge_middle(glass, {0.0, 1.0, 0.0});
    for (int i = 0; i < 3; ++i) {
        in.mirror_reference_point[i] = v.glass_centre[i];
        in.prime_point[i] = prime[i];
    }
    in.mirror_shape = 1;
    in.user_radius = v.glass_radius;
    in.standard_distance = 20000.0;
    in.standard_value = 4000.0;
    in.first_target_point[1] = v.car_side;
    in.bezel_count = static_cast<int>(g->bezel.size());
    in.bezels = g->bezel.data();
    return in;
}

}  // namespace mirror_current_runs

#endif
