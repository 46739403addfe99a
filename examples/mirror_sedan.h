// The left-hand-drive sedan of the mirror examples: its package and
// SgRP, the driver's convex outside mirror, the backlite and the inside
// mirror glass, as a mirror_vehicle::Vehicle, and the sedan's geometry under
// the names the examples, tests and benchmarks use. Vehicle frame x
// rearward, y to the right (driver at -y), z up, ground at z = 0;
// millimetres.
#ifndef CARVELL_EXAMPLES_MIRROR_SEDAN_H
#define CARVELL_EXAMPLES_MIRROR_SEDAN_H

#include "host_testing.h"
#include "mirror_vehicle.h"
#include "omvra.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace mirror_sedan {

using namespace mirror_vehicle;

// SgRP (1250, -370, 520); accelerator heel point at x 400, z 250 (seat
// height H30 270); pedal reference point at x 297 (SAE J4004 X95 for that
// seat height), 641 from it to the steering-wheel centre (L6). The driver's
// mirror: convex glass R 1400, 190 x 120, centred at (650, -1000, 1000), the
// car's side at y -900. The inside mirror: flat glass 250 x 65 at (650, 0,
// 1210), tipped 6 degrees down. The backlite from (2500, +-500, 1400) down
// to (3000, +-575, 1000); the head restraints at x 2300, y -/+370, z 1150.
inline constexpr Vehicle kSedan = {"sedan",        {1250.0, -370.0, 520.0}, 400.0, 250.0, 297.0, 641.0,
                               {650.0, -1000.0, 1000.0}, 1400.0, 190.0, 120.0, -900.0,
                               {650.0, 0.0, 1210.0},    250.0,  65.0,  6.0,
                               {2500.0, 500.0, 1400.0}, {3000.0, 575.0, 1000.0},
                               {2300.0, -370.0, 1150.0}};

inline constexpr V kSgrp = kSedan.sgrp;
// SAE J941 95th-percentile eyellipse centroids (left and right eye):
// (1290, -370 -/+ 32.5, 1158).
inline constexpr V kLeftCentroid = left_centroid(kSedan);
inline constexpr V kRightCentroid = right_centroid(kSedan);
// Mid point of the two eyellipse centroids: where the inside glass is aimed.
inline constexpr V kMidCentroid = eye_centroid(kSedan);
// Left ocular point of the plain ocular method: SgRP + (0, -32.5, 635).
inline constexpr V kLeftEye = left_eye(kSedan);
inline constexpr V kGlassCentre = kSedan.glass_centre;
inline constexpr double kGlassRadius = kSedan.glass_radius;
inline constexpr double kCarSide = kSedan.car_side;
inline constexpr V kInsideCentre = kSedan.inside_centre;

// The glass normal halfway between the left eye and the Class III field's centre.
inline V glass_normal() { return mirror_vehicle::glass_normal(kSedan); }

// A patch about the glass centre on the glass's sphere, or `standoff` in
// front of it on a concentric sphere (the bezel's opening).
inline tag_t glass_patch(double width, double height, double standoff = 0.0) {
    return mirror_vehicle::glass_patch(kSedan, kGlassRadius, width, height, standoff);
}

// Backlite of two planar faces: (2500, +-500, 1400) down to (3000, +-575, 1000).
// `lift_lower` raises the lower face so that the two faces no longer meet.
inline std::vector<tag_t> backlite(double lift_lower = 0.0, const char* name = "BACKLITE") {
    return mirror_vehicle::backlite(kSedan, true, lift_lower, name);
}

inline V inside_normal(V eye = kMidCentroid) { return mirror_vehicle::inside_normal(kSedan, eye); }
inline V inside_across(V eye = kMidCentroid) { return mirror_vehicle::inside_across(kSedan, eye); }
inline V inside_up(V eye = kMidCentroid) { return mirror_vehicle::inside_up(kSedan, eye); }
inline std::array<V, 4> inside_corners(V eye = kMidCentroid) { return mirror_vehicle::inside_corners(kSedan, eye); }
// The inside mirror's prime point: the middle of the glass's lower edge.
inline V inside_prime_point(V eye = kMidCentroid) { return mirror_vehicle::inside_prime_point(kSedan, eye); }
// The flat inside glass, 250 x 65, aimed at `eye` as `inside_normal` says.
inline tag_t inside_glass(V eye = kMidCentroid, const char* name = "INSIDE_MIRROR") {
    return mirror_vehicle::inside_glass(kSedan, eye, name);
}

// Names what a run leaves unnamed in its result list, so that it comes out
// of the STEP file under what it is: the images of each restriction as one
// eye sees it, first on the glass and then on the target plane (a pair per
// restriction, in the colour the run's input gave that eye's objects:
// `left_colour` for the left eye, `right_colour` for the right), and the two
// points on the glass whose deviations the report gives, inboard then
// outboard. A name the engine gave stays.
inline void name_run_results(hm_list_p_t results, int left_colour, int right_colour) {
    int n = 0, images = 0, points = 0;
    HM_MODL_ask_list_count(results, &n);
    for (int i = 0; i < n; ++i) {
        tag_t t = 0;
        char had[2] = "";
        if (HM_MODL_ask_list_item(results, i, &t) != 0 || HM_OBJ_ask_name(t, had, sizeof had) != 0 || had[0])
            continue;
        int type = 0, subtype = 0, colour = 0;
        HM_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (type == HM_point_type) {
            HM_OBJ_set_name(t, points++ % 2 == 0 ? "INBOARD_MIRROR_POINT" : "OUTBOARD_MIRROR_POINT");
            continue;
        }
        if (type != HM_solid_type || HM_OBJ_ask_color(t, &colour) != 0) continue;
        const char* eye = colour == left_colour ? "L" : colour == right_colour ? "R" : nullptr;
        if (!eye) continue;
        const std::string name =
            std::string(eye) + (images++ % 2 == 0 ? "_RESTRICTION_MIRROR_IMAGE" : "_RESTRICTION_TARGET_IMAGE");
        HM_OBJ_set_name(t, name.c_str());
    }
}

// Prints the names of the run's result objects, six to a line (`unnamed`
// for an object without a name).
inline void print_result_objects(hm_list_p_t results, int layer, const char* unnamed) {
    int n = 0;
    HM_MODL_ask_list_count(results, &n);
    std::printf("  %d result objects on layer %d:", n, layer);
    for (int i = 0; i < n; ++i) {
        tag_t t = 0;
        char name[64] = "";
        HM_MODL_ask_list_item(results, i, &t);
        HM_OBJ_ask_name(t, name, sizeof name);
        std::printf("%s%s", i % 6 ? " " : "\n    ", name[0] ? name : unnamed);
    }
    std::printf("\n");
}

// Prints what the listing window gained since `seen`, and remembers it.
inline void print_new_listing(std::string* seen) {
    const std::string& all = host_testing::listing_window();
    if (all.size() > seen->size()) std::printf("  listing window:\n%s", all.substr(seen->size()).c_str());
    *seen = all;
}

}  // namespace mirror_sedan

#endif
