// The outside mirrors of either engine's range rows over the vehicle
// classes: the driver's mirror, the passenger's against one target, and the
// passenger's against a second target as well (the standards tables give
// the second target to the passenger's mirror alone); flat glass and convex
// glass at both ends of the radii fitted (R 889 and R 2500); the pivot on the
// glass and 5, 20 and 35 mm behind it. The 180 combinations over the five
// vehicles run too long under the sanitizers, so the rows are a pairwise
// design: every two of the four factors meet in every pair of their values
// at least once, in 20 rows, four per vehicle.
#ifndef CARVELL_TESTS_MIRROR_OUTSIDE_RANGE_ROWS_H
#define CARVELL_TESTS_MIRROR_OUTSIDE_RANGE_ROWS_H

#include "outside_glass.h"
#include "toolbox/detail/owners.h"
#include "vehicle_range.h"

#include <gtest/gtest.h>

#include <string>

namespace outside_range_rows {

enum class Mirror { kDriver, kPassengerOneTarget, kPassengerTwoTargets };
enum class Glass { kFlat, kConvex889, kConvex2500 };

struct Row {
    Mirror mirror;
    Glass glass;
    double depth;   // mm behind the glass
};

inline const char* what(Mirror m) {
    switch (m) {
    case Mirror::kDriver: return "driver's mirror";
    case Mirror::kPassengerOneTarget: return "passenger's mirror, one target";
    default: return "passenger's mirror, two targets";
    }
}

inline outside_glass::Side side(Mirror m) {
    return m == Mirror::kDriver ? outside_glass::Side::kDriver : outside_glass::Side::kPassenger;
}
inline outside_glass::Shape shape(Glass g) {
    return g == Glass::kFlat ? outside_glass::Shape::kFlat : outside_glass::Shape::kConvex;
}
inline double radius(Glass g) { return g == Glass::kConvex889 ? 889.0 : g == Glass::kConvex2500 ? 2500.0 : 0.0; }

inline std::string describe(const Row& r) {
    const std::string glass = r.glass == Glass::kFlat ? "flat glass" : "R " + std::to_string(int(radius(r.glass)));
    return std::string(what(r.mirror)) + ", " + glass + ", pivot " + std::to_string(int(r.depth)) +
           " mm behind the glass";
}

// The second target stands on the ground 950 mm behind the SgRP, close
// behind the front door, as the SUV's at x 2250 does.
inline double second_target_x(const mirror_vehicle::Vehicle& v) { return v.sgrp[0] + 950.0; }

// The four rows of each vehicle, in the vehicles' order: the sports coupe,
// the small hatchback, the sedan, the SUV and the full-size van.
inline constexpr Row kRows[5][4] = {
    {{Mirror::kPassengerTwoTargets, Glass::kConvex2500, 0.0},
     {Mirror::kPassengerOneTarget, Glass::kFlat, 5.0},
     {Mirror::kPassengerOneTarget, Glass::kConvex889, 20.0},
     {Mirror::kDriver, Glass::kFlat, 35.0}},
    {{Mirror::kPassengerOneTarget, Glass::kFlat, 0.0},
     {Mirror::kPassengerTwoTargets, Glass::kConvex889, 5.0},
     {Mirror::kPassengerTwoTargets, Glass::kFlat, 20.0},
     {Mirror::kDriver, Glass::kConvex2500, 35.0}},
    {{Mirror::kDriver, Glass::kConvex889, 0.0},
     {Mirror::kPassengerTwoTargets, Glass::kConvex2500, 5.0},
     {Mirror::kDriver, Glass::kFlat, 20.0},
     {Mirror::kPassengerOneTarget, Glass::kConvex2500, 35.0}},
    {{Mirror::kPassengerOneTarget, Glass::kConvex2500, 0.0},
     {Mirror::kPassengerOneTarget, Glass::kFlat, 5.0},
     {Mirror::kPassengerTwoTargets, Glass::kFlat, 20.0},
     {Mirror::kDriver, Glass::kConvex889, 35.0}},
    {{Mirror::kPassengerOneTarget, Glass::kConvex889, 0.0},
     {Mirror::kDriver, Glass::kFlat, 5.0},
     {Mirror::kDriver, Glass::kConvex2500, 20.0},
     {Mirror::kPassengerTwoTargets, Glass::kFlat, 35.0}},
};

inline const mirror_vehicle::Vehicle& vehicle(int index) {
    static const mirror_vehicle::Vehicle* const kVehicles[5] = {&vehicle_range::kSportsCoupe,
                                                               &vehicle_range::kSmallHatchback, &mirror_sedan::kSedan,
                                                               &vehicle_range::kSuv, &vehicle_range::kFullSizeVan};
    return *kVehicles[index];
}

// The second target's mirror patch of a two-target run: made, and its edges
// on the aimed glass's sphere or plane (mm).
template <class OutsideResult>
void expect_second_target_on_glass(const OutsideResult& o, tag_t aimed_glass, double tolerance) {
    const tag_t patch = outside_glass::result_named(o, "MIR_ROT_TRNGL_B");
    ASSERT_NE(patch, 0) << "no mirror patch of the second target";
    const std::vector<tag_t> edges = mirror_vehicle::edges_of(patch);
    EXPECT_GE(edges.size(), 4u);
    for (tag_t edge : edges) {
        double middle[3];
        ASSERT_EQ(HM_MODL_evaluate_curve(edge, 0.5, 0, middle, nullptr), 0);
        EXPECT_LT(outside_glass::off_glass(aimed_glass, middle), tolerance);
    }
}

}  // namespace outside_range_rows

#endif
