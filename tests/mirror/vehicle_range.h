// The vehicles of the mirror engines' range tests, from the lowest to the
// highest seat: a sports coupe, a small hatchback, the examples' sedan, an
// SUV and a full-size van. Each is a driver's package (SgRP, heel point,
// seat height H30 and L6) with the pedal reference point where SAE J4004
// puts it for that seat height (X95 = 913.7 + 0.672316 H30 - 0.0019553
// H30^2 ahead of the SgRP) and the eyellipse SAE J941 places from it; the
// outside mirror's glass, the inside mirror and the backlite where the
// class of vehicle has them. The SgRP heights span the 300 to 900 mm of
// cars to vans; the outside-mirror tests also move the sedan's SgRP over
// 250 to 700 mm.
#ifndef CARVELL_TESTS_MIRROR_VEHICLE_RANGE_H
#define CARVELL_TESTS_MIRROR_VEHICLE_RANGE_H

#include "../../examples/mirror_sedan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vehicle_range {

using mirror_vehicle::Vehicle;

// The pedal reference point x of SAE J4004 for the SgRP x and seat height.
inline double prp_x(double sgrp_x, double h30) { return sgrp_x - (913.7 + 0.672316 * h30 - 0.0019553 * h30 * h30); }

// Sports coupe: H30 170, L6 540; mirror glass 180 x 110; a long, low
// backlite.
inline const Vehicle kSportsCoupe = {"sports coupe", {1400.0, -360.0, 300.0}, 530.0, 130.0, prp_x(1400.0, 170.0),
                                     540.0, {780.0, -980.0, 870.0}, 1200.0, 180.0, 110.0, -930.0,
                                     {850.0, 0.0, 1010.0}, 230.0, 60.0, 6.0,
                                     {2150.0, 460.0, 1120.0}, {2750.0, 560.0, 880.0},
                                     {2050.0, -330.0, 930.0}};
// Small hatchback: H30 300, L6 600; a steep tailgate glass.
inline const Vehicle kSmallHatchback = {"small hatchback", {1150.0, -350.0, 540.0}, 310.0, 240.0, prp_x(1150.0, 300.0),
                                        600.0, {600.0, -950.0, 1020.0}, 1200.0, 170.0, 110.0, -860.0,
                                        {620.0, 0.0, 1250.0}, 230.0, 60.0, 6.0,
                                        {2250.0, 480.0, 1350.0}, {2400.0, 520.0, 950.0},
                                        {2050.0, -350.0, 1120.0}};
// SUV: H30 360, L6 560; mirror glass 210 x 140; the liftgate glass.
inline const Vehicle kSuv = {"SUV", {1300.0, -390.0, 700.0}, 500.0, 340.0, prp_x(1300.0, 360.0),
                             560.0, {780.0, -1050.0, 1200.0}, 1200.0, 210.0, 140.0, -960.0,
                             {760.0, 0.0, 1450.0}, 260.0, 70.0, 6.0,
                             {3800.0, 560.0, 1720.0}, {3950.0, 620.0, 1250.0},
                             {2300.0, -400.0, 1320.0}};
// Full-size van: H30 400, L6 500; mirror glass 230 x 160; the rear doors'
// glass upright at the back.
inline const Vehicle kFullSizeVan = {"full-size van", {1300.0, -420.0, 900.0}, 530.0, 500.0, prp_x(1300.0, 400.0),
                                     500.0, {700.0, -1150.0, 1450.0}, 1200.0, 230.0, 160.0, -1000.0,
                                     {780.0, 0.0, 1650.0}, 280.0, 75.0, 6.0,
                                     {5000.0, 700.0, 1950.0}, {5020.0, 700.0, 1450.0},
                                     {2600.0, -450.0, 1500.0}};

// The sedan's inside glass pivoting elsewhere, aimed elsewhere, or seen from
// an eyellipse moved with the seat (the driver's package, SgRP, heel and
// pedal reference points, goes with the seat, and the eyellipse with it).
struct Moved {
    const char* what;
    mirror_vehicle::V aim_shift, pivot_shift, seat_shift;
};
inline const Moved kPivotMoves[] = {{"pivot 30 mm towards the driver", {0, 0, 0}, {0, -30, 0}, {0, 0, 0}},
                                    {"pivot 30 mm higher", {0, 0, 0}, {0, 0, 30}, {0, 0, 0}}};
inline const Moved kAimMoves[] = {{"aimed 100 mm towards the passenger", {0, 100, 0}, {0, 0, 0}, {0, 0, 0}},
                                  {"aimed 80 mm lower", {0, 0, -80}, {0, 0, 0}, {0, 0, 0}}};
inline const Moved kSeatMoves[] = {{"seat 60 mm rearward", {0, 0, 0}, {0, 0, 0}, {60, 0, 0}},
                                   {"seat 40 mm higher", {0, 0, 0}, {0, 0, 0}, {0, 0, 40}}};

inline Vehicle sedan_with_seat_moved(const mirror_vehicle::V& shift) {
    Vehicle v = mirror_sedan::kSedan;
    v.sgrp = mirror_vehicle::add(v.sgrp, shift);
    v.heel_x += shift[0];
    v.heel_z += shift[2];
    v.prp_x += shift[0];
    return v;
}

// Pass U_'s figures within physical bounds, for either engine: a view wider
// than nothing and no wider than a glass of 230 to 280 mm shows from 500 to
// 800 mm away, the road seen behind the car within a few hundred metres, the
// glass turned a few degrees from its aim (degrees, millimetres).
inline void expect_physical_pass(double ambinocular, double ground_distance, double plan_angle, double side_angle) {
    EXPECT_GT(ambinocular, 5.0);
    EXPECT_LT(ambinocular, 45.0);
    EXPECT_GT(ground_distance, 3000.0);
    EXPECT_LT(ground_distance, 300000.0);
    EXPECT_LT(std::fabs(plan_angle), 20.0);
    EXPECT_LT(std::fabs(side_angle), 20.0);
}

}  // namespace vehicle_range

#endif
