// A vehicle's windshield glass as the windshield examples set it up, with
// its dimensions as parameters: the glass raked from vertical, its width
// across its middle and its length from bottom edge to top edge along the
// glass, curved with one radius across the car and one from top to bottom,
// the dark band (ceramic frit) inside its edge, the driver's eye (SAE J941
// cyclops point of a left-hand drive car) and the tandem wipers with their
// pivots in the lower band. Vehicle frame = absolute frame, x rearward, y to
// the right, z up; millimetres, degrees.
//
// The glass is a patch of the surface that has both radii at the glass's
// middle and keeps its rows and columns circles:
// - curved less across than from top to bottom (radius across above the
//   radius top to bottom): a torus about the slope line behind the glass,
//   its tube the radius top to bottom;
// - curved less from top to bottom than across (radius top to bottom above
//   the radius across, as most production glass is): a torus about the
//   lateral axis behind the glass, its tube the radius across (a spindle
//   torus when the radius top to bottom is below twice the radius across);
// - both radii equal: a sphere;
// - straight from top to bottom (radius top to bottom 0): a cylinder about
//   the slope line.
#ifndef CARVELL_EXAMPLES_WINDSHIELD_GLASS_H
#define CARVELL_EXAMPLES_WINDSHIELD_GLASS_H

#include "host_testing.h"
#include "omvra.h"

#include <cmath>
#include <vector>

namespace windshield_vehicle {

using host_testing::Point3;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDeg = kPi / 180.0;

// One wiper: its pivot across the glass's middle row (+y side positive) in
// the middle of the dark band, arm and blade lengths and its sweep; parked
// along the base pointing to the passenger side.
struct Wiper {
    double pivot_across;
    double arm;
    double blade;
    double sweep;   // degrees
};

struct Vehicle {
    const char* name;
    double rake;            // degrees from vertical
    double width;           // across the middle, along the glass
    double slope_length;    // bottom edge to top edge, along the glass
    double radius_across;
    double radius_up;       // top to bottom; 0: straight (a cylinder)
    double band;            // dark band inside the edge
    Point3 base;            // the middle of the glass's bottom edge
    Point3 eye;
    Wiper driver_wiper;
    Wiper passenger_wiper;
};

// The sedan of the examples: a passenger car's glass raked 62 degrees,
// 1,450 mm wide and 950 mm high, radii 4,000 mm across and 2,000 mm top to
// bottom, a 100 mm dark band; the driver's wiper with a 560 mm arm and a
// 600 mm blade sweeping 95 degrees, the passenger's with a 500 mm arm and a
// 450 mm blade sweeping 90 degrees.
inline constexpr Vehicle kSedan = {"sedan",
                                   62.0,
                                   1450.0,
                                   950.0,
                                   4000.0,
                                   2000.0,
                                   100.0,
                                   {1200.0, 0.0, 950.0},
                                   {2950.0, -370.0, 1150.0},
                                   {-560.0, 560.0, 600.0, 95.0},
                                   {-20.0, 500.0, 450.0, 90.0}};

// The glass of a vehicle: up the glass (rearward and up), the outward
// normal at its middle (forward and up), and its centre of curvature across
// (`centre`, kRadiusAcross behind the glass's middle on the normal).
//
// A glass point is given by its turn u across (+u towards -y) and its
// distance t up the glass from the bottom edge along the middle column:
// across, the glass turns on circles of the radius row_radius(t) (about
// the slope line, or around the lateral torus's tube); up, t runs along the
// middle column, a circle of the radius top to bottom.
class Glass {
public:
    enum class Shape { kCylinder, kSlopeTorus, kLateralTorus, kSphere };

    explicit Glass(const Vehicle& v) : v_(v) {
        const double rake = v.rake * kDeg;
        slope_ = {std::sin(rake), 0.0, std::cos(rake)};
        normal_ = {-std::cos(rake), 0.0, std::sin(rake)};
        for (int i = 0; i < 3; ++i) {
            middle_[i] = v.base[i] + v.slope_length / 2.0 * slope_[i];
            centre_[i] = middle_[i] - v.radius_across * normal_[i];
        }
        if (v.radius_up <= 0.0)
            shape_ = Shape::kCylinder;
        else if (v.radius_up < v.radius_across)
            shape_ = Shape::kSlopeTorus;
        else if (v.radius_up > v.radius_across)
            shape_ = Shape::kLateralTorus;
        else
            shape_ = Shape::kSphere;
    }
    const Vehicle& vehicle() const { return v_; }
    Shape shape() const { return shape_; }
    const Point3& slope() const { return slope_; }
    const Point3& normal() const { return normal_; }
    const Point3& centre() const { return centre_; }
    // Half the turn across (at the middle row).
    double half_across() const { return v_.width / 2.0 / v_.radius_across; }

    // The radius of the row at t along the glass from its bottom edge: the
    // rows of the slope-line torus shrink away from the middle row, those of
    // the lateral torus and the sphere are its tube's circles.
    double row_radius(double t) const {
        if (shape_ != Shape::kSlopeTorus) return v_.radius_across;
        return v_.radius_across - v_.radius_up + v_.radius_up * std::cos(up_angle(t));
    }
    // The glass point at the turn u across (+u towards -y) and t along the
    // glass from its bottom edge.
    Point3 on_glass(double u, double t) const {
        Point3 p;
        if (shape_ == Shape::kCylinder || shape_ == Shape::kSlopeTorus) {
            // The row's circle about the slope line, shifted along it.
            const double r = row_radius(t);
            const double along =
                shape_ == Shape::kCylinder ? t - v_.slope_length / 2.0 : v_.radius_up * std::sin(up_angle(t));
            for (int i = 0; i < 3; ++i)
                p[i] = centre_[i] + r * (std::cos(u) * normal_[i] - std::sin(u) * lateral(i)) + along * slope_[i];
            return p;
        }
        // The tube's circle across, its centre turned about the lateral
        // axis through the centre of curvature top to bottom.
        const double a = up_angle(t), major = v_.radius_up - v_.radius_across;
        for (int i = 0; i < 3; ++i) {
            const double out = std::cos(a) * normal_[i] + std::sin(a) * slope_[i];
            p[i] = axis_point(i) + (major + v_.radius_across * std::cos(u)) * out -
                   v_.radius_across * std::sin(u) * lateral(i);
        }
        return p;
    }
    // The glass point s across its middle row (+y side positive) and t up from the bottom edge.
    Point3 glass(double s, double t) const { return on_glass(-s / v_.radius_across, t); }

    tag_t make_sheet() const {
        const double normal[3] = {normal_[0], normal_[1], normal_[2]};
        const double slope[3] = {slope_[0], slope_[1], slope_[2]};
        const double lateral_axis[3] = {0.0, 1.0, 0.0};
        const double half_up = shape_ == Shape::kCylinder ? 0.0 : v_.slope_length / 2.0 / v_.radius_up;
        tag_t sheet = 0;
        switch (shape_) {
            case Shape::kCylinder: {
                // The cylinder's angle runs from -half_across: x_dir turned that far towards +y.
                const double a = half_across();
                const double x_dir[3] = {std::cos(a) * normal_[0], std::sin(a), std::cos(a) * normal_[2]};
                double origin[3];
                for (int i = 0; i < 3; ++i) origin[i] = centre_[i] - v_.slope_length / 2.0 * slope[i];
                sheet = host_testing::make_cylindrical_sheet(origin, slope, x_dir, v_.radius_across, 2.0 * a,
                                                             v_.slope_length);
                break;
            }
            case Shape::kSlopeTorus: {
                const double centre[3] = {centre_[0], centre_[1], centre_[2]};
                sheet = host_testing::make_toroidal_sheet(centre, slope, normal, v_.radius_across - v_.radius_up,
                                                          v_.radius_up, -half_across(), half_across(), -half_up,
                                                          half_up);
                break;
            }
            case Shape::kLateralTorus: {
                // About +y from the normal the torus turns up the slope; around
                // its tube, from the outer equator towards +y.
                const double axis[3] = {axis_point(0), axis_point(1), axis_point(2)};
                sheet = host_testing::make_toroidal_sheet(axis, lateral_axis, normal, v_.radius_up - v_.radius_across,
                                                          v_.radius_across, -half_up, half_up, -half_across(),
                                                          half_across());
                break;
            }
            case Shape::kSphere: {
                // Its equator up the glass about the lateral axis, its meridians across.
                const double centre[3] = {centre_[0], centre_[1], centre_[2]};
                sheet = host_testing::make_spherical_patch(centre, v_.radius_across, normal, lateral_axis,
                                                           v_.slope_length, v_.width);
                break;
            }
        }
        HM_OBJ_set_name(sheet, "WINDSHIELD");
        return sheet;
    }

    // A test area of FMVSS 104 / SAE J903: four planes through the eye at
    // the angles (degrees) left, right, up and down of it, their normals
    // pointing away from the area: left and right (vertical planes), then
    // up and down.
    void test_area_planes(double left, double right, double up, double down, double origins[4][3],
                          double normals[4][3]) const {
        const double l = left * kDeg, r = right * kDeg, u = up * kDeg, d = down * kDeg;
        const double n[4][3] = {{std::sin(l), -std::cos(l), 0.0},
                                {std::sin(r), std::cos(r), 0.0},
                                {std::sin(u), 0.0, std::cos(u)},
                                {std::sin(d), 0.0, -std::cos(d)}};
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 3; ++i) {
                origins[p][i] = v_.eye[i];
                normals[p][i] = n[p][i];
            }
    }

private:
    static double lateral(int i) { return i == 1 ? 1.0 : 0.0; }
    // The turn up the glass (about the slope line's normal plane) from the middle row.
    double up_angle(double t) const { return (t - v_.slope_length / 2.0) / v_.radius_up; }
    // The centre of curvature top to bottom: on the lateral axis of the
    // torus (or the sphere's centre), the radius top to bottom behind the
    // glass's middle.
    double axis_point(int i) const { return middle_[i] - v_.radius_up * normal_[i]; }

    Vehicle v_;
    Shape shape_ = Shape::kCylinder;
    Point3 slope_{}, normal_{}, middle_{}, centre_{};
};

// The clear-vision boundary lies one inch (FMVSS 104's border) inside the band.
inline constexpr double kClearVisionOffset = 25.4;

// The dark band's inner edge, the band's width inside the glass edge all
// round: four splines through points of the glass, bottom, passenger side,
// top, driver side.
inline std::vector<tag_t> make_dark_band(const Glass& g) {
    constexpr int kPoints = 21;
    const Vehicle& v = g.vehicle();
    const double bottom = v.band, top = v.slope_length - v.band;
    auto inset = [&](double t) { return g.half_across() - v.band / g.row_radius(t); };   // the band's turn at t
    auto row = [&](double t, double from, double to) {
        std::vector<Point3> points;
        for (int i = 0; i < kPoints; ++i) points.push_back(g.on_glass(from + (to - from) * i / (kPoints - 1), t));
        return host_testing::make_spline(points);
    };
    auto side = [&](double sign, double from, double to) {
        std::vector<Point3> points;
        for (int i = 0; i < kPoints; ++i) {
            const double t = from + (to - from) * i / (kPoints - 1);
            points.push_back(g.on_glass(sign * inset(t), t));
        }
        return host_testing::make_spline(points);
    };
    return {row(bottom, inset(bottom), -inset(bottom)), side(-1.0, bottom, top), row(top, -inset(top), inset(top)),
            side(1.0, top, bottom)};
}

}  // namespace windshield_vehicle

#endif
