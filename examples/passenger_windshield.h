// The windshield of the windshield examples: a passenger car's glass raked
// 62 degrees from vertical, 1,450 mm wide across its middle and 950 mm from
// its bottom edge to its top edge, its middle row at (1200, 0, 950) + 475 mm
// up the slope, curved both ways (a radius of 4,000 mm across the car and of
// 2,000 mm from top to bottom: a patch of a torus about the slope line, made
// by the examples' glass model of windshield_glass.h), with a dark band
// (ceramic frit) 100 mm inside its edge; the driver's eye (SAE J941 cyclops
// point of a left-hand drive car); and the FMVSS 104 / SAE J903 test areas
// as planes through the eye. Vehicle frame = absolute frame, x rearward, y
// to the right, z up; millimetres.
#ifndef CARVELL_EXAMPLES_PASSENGER_WINDSHIELD_H
#define CARVELL_EXAMPLES_PASSENGER_WINDSHIELD_H

#include "windshield_glass.h"

#include <cmath>

namespace passenger_windshield {

using host_testing::Point3;
using windshield_vehicle::kDeg;
using windshield_vehicle::kPi;
inline constexpr double kRakeDegrees = 62.0;          // from vertical
inline constexpr double kRake = kRakeDegrees * kDeg;
inline constexpr double kWidth = 1450.0;              // across the middle, along the glass
inline constexpr double kSlopeLength = 950.0;         // bottom to top, along the glass
inline constexpr double kRadiusAcross = 4000.0;
inline constexpr double kRadiusUp = 2000.0;
inline constexpr double kBand = 100.0;                // dark band inside the edge
inline const Point3 kBase = {1200.0, 0.0, 950.0};
inline const Point3 kEye = {2950.0, -370.0, 1150.0};

// Up the glass (rearward and up) and the outward normal of the glass at its
// middle (forward and up).
inline const Point3 kSlope = {std::sin(kRake), 0.0, std::cos(kRake)};
inline const Point3 kNormal = {-std::cos(kRake), 0.0, std::sin(kRake)};
// The glass is a torus about the slope line: its tube of radius kRadiusUp
// turns about the line at kRadiusAcross - kRadiusUp.
inline constexpr double kTubeCentre = kRadiusAcross - kRadiusUp;
// Half the turn across (at the middle row).
inline constexpr double kHalfAcross = kWidth / 2.0 / kRadiusAcross;

// The glass of a height (bottom edge to top edge along the slope) from the
// same bottom edge, rake, width and radii, as the windshield examples' glass
// model makes it (windshield_glass.h): the torus about the slope line
// through its centre, whose outer equator is the glass's middle row.
struct Glass {
    double height = kSlopeLength;

    windshield_vehicle::Vehicle vehicle() const {
        windshield_vehicle::Vehicle v = windshield_vehicle::kSedan;
        v.name = "passenger car";
        v.rake = kRakeDegrees;
        v.width = kWidth;
        v.slope_length = height;
        v.radius_across = kRadiusAcross;
        v.radius_up = kRadiusUp;
        v.band = kBand;
        v.base = kBase;
        v.eye = kEye;
        return v;
    }
    windshield_vehicle::Glass model() const { return windshield_vehicle::Glass(vehicle()); }

    // The centre of the glass's middle row: on the slope line, kRadiusAcross
    // behind the glass's middle.
    Point3 centre() const { return model().centre(); }
    // The radius of the row t along the glass from its bottom edge.
    double row_radius(double t) const { return model().row_radius(t); }
    // The glass point at the turn u about the slope line (+u towards -y, as
    // the torus turns) and t along the glass from its bottom edge.
    Point3 on_glass(double u, double t) const { return model().on_glass(u, t); }
    // The glass point s across its middle row (+y side positive) and t up from the bottom edge.
    Point3 glass(double s, double t) const { return model().glass(s, t); }
    tag_t make() const { return model().make_sheet(); }
};

// The examples' glass, 950 mm high.
inline double row_radius(double t) { return Glass{}.row_radius(t); }
inline Point3 on_glass(double u, double t) { return Glass{}.on_glass(u, t); }
inline Point3 glass(double s, double t) { return Glass{}.glass(s, t); }
inline tag_t make_windshield() { return Glass{}.make(); }

// A test area of FMVSS 104 / SAE J903: four planes through the eye at the
// angles (degrees) left, right, up and down of it, their normals pointing
// away from the area: left and right (vertical planes), then up and down.
inline void test_area_planes(double left, double right, double up, double down, double origins[4][3],
                             double normals[4][3]) {
    Glass{}.model().test_area_planes(left, right, up, down, origins, normals);
}

}  // namespace passenger_windshield

#endif
