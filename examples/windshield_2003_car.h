// The set-up of the 2003 windshield example as parameters: the passenger
// car's glass of passenger_windshield.h (its height along the slope may be
// set), its wipers (mode, arm, blade and the pivots on the glass) and the
// FMVSS 104 / SAE J903 test areas A, B and C as planes through the driver's
// eye. The defaults are the example's car: a 950 mm glass, tandem wipers of
// 530 mm arms with 600 mm blades, their pivots 80 mm up the glass at
// y = -560 and y = +80. Millimetres, vehicle frame as in
// passenger_windshield.h.
#ifndef CARVELL_EXAMPLES_WINDSHIELD_2003_CAR_H
#define CARVELL_EXAMPLES_WINDSHIELD_2003_CAR_H

#include "passenger_windshield.h"

namespace windshield_2003_car {

using passenger_windshield::Point3;

struct Wipers {
    int mode = 0;                   // 0 tandem, 1 opposed, 2 one wiper (pivot 1)
    double arm = 530.0;             // pivot to blade centre
    double blade = 600.0;
    double pivot1_across = -560.0;  // across the glass's middle row (+y side positive)
    double pivot2_across = 80.0;
    double pivot_up = 80.0;         // up the glass from its bottom edge
};

struct Car {
    passenger_windshield::Glass glass;
    Wipers wipers;

    Point3 pivot1() const { return glass.glass(wipers.pivot1_across, wipers.pivot_up); }
    Point3 pivot2() const { return glass.glass(wipers.pivot2_across, wipers.pivot_up); }
};

struct TestArea {
    const char* name;
    double left, right, up, down;   // degrees from the eye
    double required;                // FMVSS 104 minimum wiped share, percent
};
// The test areas of a passenger car (SAE J903 angles of FMVSS 104).
inline constexpr TestArea kAreas[3] = {
    {"A", 18, 56, 10, 5, 80.0},
    {"B", 14, 53, 5, 3, 94.0},
    {"C", 10, 15, 5, 1, 99.0},
};

}  // namespace windshield_2003_car

#endif
