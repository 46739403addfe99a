// The spindle positions and the tire of a front right wheel, as the lines of
// a spindle-points file (a header ended by a line of '#', then one record a
// line, the design position first) and the tire's half profile. Every
// dimension is a parameter; `example_wheel()` holds the example's: a
// 235/55 R18 tire on a 1,580 mm track (wheel centre 360 mm up, 0.2 degrees
// toe-in, -0.5 degrees camber) over 80 mm of jounce, 90 mm of rebound and 35
// degrees of steer to both locks. The tire-envelope example, the point-cloud
// envelope example and the envelope tests share them.
#ifndef CARVELL_EXAMPLES_FRONT_WHEEL_SPINDLE_H
#define CARVELL_EXAMPLES_FRONT_WHEEL_SPINDLE_H

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace front_wheel {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr int kHeaderLines = 4;

// A tire by its size designation: section width (mm), aspect ratio (%) and
// rim diameter (inches).
struct Tire {
    double width;
    double aspect;
    double rim_inches;
    double section_height() const { return width * aspect / 100.0; }
    double rim_diameter() const { return rim_inches * 25.4; }
    double radius() const { return rim_diameter() / 2.0 + section_height(); }
};

struct Wheel {
    Tire tire;
    double track;
    double centre_z;   // design wheel centre above the ground line
    double toe;        // degrees, toe-in positive
    double camber;     // degrees, top inward negative
    double jounce;
    double rebound;
    double lock;       // degrees of steer to either side
};

inline Wheel example_wheel() { return Wheel{{235.0, 55.0, 18.0}, 1580.0, 360.0, 0.2, -0.5, 80.0, 90.0, 35.0}; }

// The half profile of the tire, from its centreline outward: lateral offset
// and height above the rim seat. The points follow a 235/55 R18 tire's
// section (235 mm wide, 129.25 mm high), scaled to the tire's width and
// section height.
inline std::vector<std::array<double, 2>> half_profile(const Tire& t) {
    static const double shape[][2] = {{0.0, 129.25},  {20.0, 129.0},  {40.0, 128.3}, {60.0, 127.0},
                                      {80.0, 124.5},  {95.0, 120.0},  {105.0, 112.0}, {112.0, 100.0},
                                      {116.5, 80.0},  {117.5, 55.0},  {115.0, 30.0}, {108.0, 10.0}};
    const double sx = t.width / 235.0, sy = t.section_height() / 129.25;
    std::vector<std::array<double, 2>> out;
    for (const auto& q : shape) out.push_back({q[0] * sx, q[1] * sy});
    return out;
}

// One spindle record: wheel centre raised by dz and steered by the lock, the
// second point 100 mm inboard on the spindle axis (toe-in turns the front of
// the wheel inward, negative camber tilts its top inward).
inline std::string record(const Wheel& w, double dz, double steer) {
    double d[3] = {-std::tan(w.toe * kDeg), 1.0, -std::tan(w.camber * kDeg)};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& v : d) v /= n;
    const double s = steer * kDeg;
    const double r[3] = {d[0] * std::cos(s) - d[1] * std::sin(s), d[0] * std::sin(s) + d[1] * std::cos(s), d[2]};
    const double c[3] = {0.0, w.track / 2, w.centre_z + dz};
    char line[160];
    std::snprintf(line, sizeof line, "%9.3f, %9.3f, %9.3f, %9.3f, %9.3f, %9.3f", c[0], c[1], c[2],
                  c[0] - 100 * r[0], c[1] - 100 * r[1], c[2] - 100 * r[2]);
    return line;
}

// The file's lines without line ends: the header, then 33 records.
inline std::vector<std::string> spindle_file(const Wheel& w) {
    char size[80], track[80], travel[80];
    std::snprintf(size, sizeof size, "FRONT RIGHT WHEEL  %.0f/%.0f R%.0f", w.tire.width, w.tire.aspect,
                  w.tire.rim_inches);
    std::snprintf(track, sizeof track, "TRACK %.0f  TOE %.1f  CAMBER %.1f", w.track, w.toe, w.camber);
    std::snprintf(travel, sizeof travel, "JOUNCE %.0f  REBOUND %.0f  STEER +/-%.0f", w.jounce, w.rebound, w.lock);
    std::vector<std::string> lines = {size, track, travel, "##########"};
    lines.push_back(record(w, 0.0, 0.0));   // design position first
    for (int i = 1; i <= 8; ++i) lines.push_back(record(w, w.jounce * i / 8, 0.0));
    for (int i = 1; i <= 8; ++i) lines.push_back(record(w, -w.rebound * i / 8, 0.0));
    for (int i = 1; i <= 4; ++i) {
        lines.push_back(record(w, 0.0, w.lock * i / 4));
        lines.push_back(record(w, 0.0, -w.lock * i / 4));
    }
    for (double lock : {-w.lock, -w.lock / 2, w.lock / 2, w.lock}) {
        lines.push_back(record(w, w.jounce, lock));
        lines.push_back(record(w, -w.rebound, lock));
    }
    return lines;
}

}  // namespace front_wheel

#endif
