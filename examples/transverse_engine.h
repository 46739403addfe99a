// A transverse engine as the point-cloud envelope example packages it: the
// engine block and the flywheel housing (a disc on the crank axis), a seeded
// cloud of points for the dressing (manifolds, pumps, harness) inside the
// engine space, and the roll on the mounts about the crank axis. Every
// dimension is a parameter; `example_engine()` holds the example's values.
// The point-cloud envelope example and the envelope tests share them.
//
// Vehicle frame: x rearward, y lateral, z up; millimetres and degrees. The
// crank axis runs along y through (0, 0, crank_z).
#ifndef CARVELL_EXAMPLES_TRANSVERSE_ENGINE_H
#define CARVELL_EXAMPLES_TRANSVERSE_ENGINE_H

#include <cmath>
#include <random>
#include <vector>

namespace transverse_engine {

constexpr double kPi = 3.14159265358979323846;

struct Engine {
    double block_corner[3];     // lowest corner of the block
    double block_size[3];       // x, y, z extents of the block
    double housing_base[3];     // centre of the housing's outer face on the crank axis
    double housing_diameter;
    double housing_width;       // along +y from the base
    double crank_z;             // height of the crank axis
    double space_lo[3];         // lowest corner of the engine space
    double space_size[3];       // x, y, z extents of the engine space
    int cloud_points;           // dressing points in the engine space
    unsigned cloud_seed;
    double rolls[5];            // roll positions about the crank axis, degrees
    double clearance;           // enlargement of each position's hull
};

// The example's engine: block 440 x 520 x 420 mm, a 360 mm housing 60 mm
// wide, the 560 x 700 x 620 mm engine space from z = 150, crank at 400 mm,
// rolled from -6 to +6 degrees, 10 mm clearance.
inline Engine example_engine() {
    return Engine{{-220.0, -300.0, 250.0}, {440.0, 520.0, 420.0}, {0.0, -350.0, 400.0}, 360.0, 60.0, 400.0,
                  {-280.0, -350.0, 150.0}, {560.0, 700.0, 620.0}, 4000, 1908u, {-6.0, -3.0, 0.0, 3.0, 6.0},
                  10.0};
}

// The dressing cloud, uniform in the engine space.
inline std::vector<double> dressing_cloud(const Engine& e) {
    std::mt19937 random(e.cloud_seed);
    std::vector<double> out;
    for (int i = 0; i < e.cloud_points; ++i)
        for (int k = 0; k < 3; ++k)
            out.push_back(e.space_lo[k] + e.space_size[k] * std::uniform_real_distribution<double>(0.0, 1.0)(random));
    return out;
}

// A point rolled by `degrees` about the crank axis (the frame's x axis is
// (cos a, 0, -sin a), its y axis y).
inline void roll_point(const Engine& e, double degrees, const double p[3], double out[3]) {
    const double a = degrees * kPi / 180.0;
    const double x = p[0], z = p[2] - e.crank_z;
    out[0] = x * std::cos(a) + z * std::sin(a);
    out[1] = p[1];
    out[2] = e.crank_z - x * std::sin(a) + z * std::cos(a);
}

}  // namespace transverse_engine

#endif
