// A vehicle's windshield as the windshield-data example sets it up, with its
// dimensions as parameters: the glass raked from vertical, its width across
// its middle and its length from bottom edge to top edge along the glass,
// curved with one radius across the car and one from top to bottom (a patch
// of a torus about the slope line; a cylinder when the glass is straight
// from top to bottom), the dark band (ceramic frit) inside its edge, the
// driver's eye (SAE J941 cyclops point of a left-hand drive car) and the
// tandem wipers with their pivots in the lower band. Vehicle frame =
// absolute frame, x rearward, y to the right, z up; millimetres, degrees.
#ifndef CARVELL_EXAMPLES_WINDSHIELD_VEHICLE_H
#define CARVELL_EXAMPLES_WINDSHIELD_VEHICLE_H

#include "hm_vd_ws.h"
#include "host_testing.h"
#include "omvra.h"
#include "quillon.h"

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
// normal at its middle (forward and up) and the axis the rows turn about
// (the slope line through `centre`, kRadiusAcross behind the glass's middle).
class Glass {
public:
    explicit Glass(const Vehicle& v) : v_(v) {
        const double rake = v.rake * kDeg;
        slope_ = {std::sin(rake), 0.0, std::cos(rake)};
        normal_ = {-std::cos(rake), 0.0, std::sin(rake)};
        for (int i = 0; i < 3; ++i) {
            middle_[i] = v.base[i] + v.slope_length / 2.0 * slope_[i];
            centre_[i] = middle_[i] - v.radius_across * normal_[i];
        }
    }
    const Vehicle& vehicle() const { return v_; }
    const Point3& slope() const { return slope_; }
    const Point3& normal() const { return normal_; }
    bool straight_up() const { return v_.radius_up <= 0.0; }
    // Half the turn across (at the middle row).
    double half_across() const { return v_.width / 2.0 / v_.radius_across; }

    // The radius of the row at t along the glass from its bottom edge, and
    // the glass point at the turn u about the slope line (+u towards -y).
    double row_radius(double t) const {
        if (straight_up()) return v_.radius_across;
        return v_.radius_across - v_.radius_up + v_.radius_up * std::cos(tube_angle(t));
    }
    Point3 on_glass(double u, double t) const {
        const double r = row_radius(t);
        const double along = straight_up() ? t - v_.slope_length / 2.0 : v_.radius_up * std::sin(tube_angle(t));
        Point3 p;
        for (int i = 0; i < 3; ++i)
            p[i] = centre_[i] + r * (std::cos(u) * normal_[i] - std::sin(u) * (i == 1 ? 1.0 : 0.0)) + along * slope_[i];
        return p;
    }
    // The glass point s across its middle row (+y side positive) and t up from the bottom edge.
    Point3 glass(double s, double t) const { return on_glass(-s / v_.radius_across, t); }

    tag_t make_sheet() const {
        const double centre[3] = {centre_[0], centre_[1], centre_[2]};
        const double axis[3] = {slope_[0], slope_[1], slope_[2]};
        tag_t sheet = 0;
        if (straight_up()) {
            // The cylinder's angle runs from -half_across: x_dir turned that far towards +y.
            const double a = half_across();
            const double x_dir[3] = {std::cos(a) * normal_[0], std::sin(a), std::cos(a) * normal_[2]};
            double origin[3];
            for (int i = 0; i < 3; ++i) origin[i] = centre[i] - v_.slope_length / 2.0 * axis[i];
            sheet = host_testing::make_cylindrical_sheet(origin, axis, x_dir, v_.radius_across, 2.0 * a,
                                                         v_.slope_length);
        } else {
            const double x_dir[3] = {normal_[0], normal_[1], normal_[2]};
            const double half_up = v_.slope_length / 2.0 / v_.radius_up;
            sheet = host_testing::make_toroidal_sheet(centre, axis, x_dir, v_.radius_across - v_.radius_up,
                                                      v_.radius_up, -half_across(), half_across(), -half_up, half_up);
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
    double tube_angle(double t) const { return (t - v_.slope_length / 2.0) / v_.radius_up; }

    Vehicle v_;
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

// The windshield-data run of a vehicle as a glazing engineer sets it up:
// the glass's faces, the dark band and the clear-vision offset, the FMVSS
// 104 / SAE J903 test areas A, B and C of the widest passenger-car class
// (left, right, up, down: A 18, 56, 10, 5 degrees; B 14, 53, 5, 3; C 10,
// 15, 5, 1), the tandem wipers and the flat pattern. The record points at
// the frame and the band, which outlive the run; it owns its faces
// (HM_VD_WS_release_windshield_data frees them).
inline void set_up_run(const Glass& g, tag_t windshield, std::vector<tag_t>& band, MTX4_t& frame,
                       ws_data_t& data) {
    const Vehicle& v = g.vehicle();
    HM_VD_WS_init_windshield_data(&data);
    data.vehicle_frame = &frame;
    hm_list_p_t faces = nullptr;
    HM_MODL_ask_body_faces(windshield, &faces);
    int face_count = 0;
    HM_MODL_ask_list_count(faces, &face_count);
    data.face_count = face_count;
    data.faces = static_cast<tag_t*>(SM_alloc(face_count * sizeof(tag_t)));
    for (int i = 0; i < face_count; ++i) HM_MODL_ask_list_item(faces, i, &data.faces[i]);
    HM_MODL_delete_list(&faces);
    data.dark_band_count = int(band.size());
    data.dark_band_curves = band.data();
    data.offset_distance = kClearVisionOffset;
    for (int i = 0; i < 3; ++i) data.eye_point[i] = v.eye[i];
    data.want_zone1 = data.want_zone2 = data.want_zone3 = true;
    const double areas[3][4] = {{18, 56, 10, 5}, {14, 53, 5, 3}, {10, 15, 5, 1}};
    for (int k = 0; k < 3; ++k)
        g.test_area_planes(areas[k][0], areas[k][1], areas[k][2], areas[k][3], data.zone_planes[k].zone_origins,
                           data.zone_planes[k].zone_normals);
    data.want_wiped_area = true;
    data.wiper_mode = 0;   // tandem: two wipers
    const Wiper* wipers[2] = {&v.driver_wiper, &v.passenger_wiper};
    for (int k = 0; k < 2; ++k) {
        const Point3 pivot = g.glass(wipers[k]->pivot_across, v.band / 2.0);
        for (int i = 0; i < 3; ++i) data.pivot[k][i] = pivot[i];
        data.arm_length[k] = wipers[k]->arm;
        data.blade_length[k] = wipers[k]->blade;
        // Angles about the glass normal from the -y side: 180 points to the
        // passenger side (+y), 90 up the glass.
        data.arm_angle[k] = 180.0;
        data.sweep_angle[k] = wipers[k]->sweep;
        data.blade_angle[k] = 0.0;
    }
    data.want_flat_pattern = true;
}

}  // namespace windshield_vehicle

#endif
