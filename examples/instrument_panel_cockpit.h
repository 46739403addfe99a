// A driver's cockpit for instrument-panel visibility, its dimensions as
// parameters: the J941 95th-percentile eyellipse about the cyclops centroid
// (axes 206.4 x 60.3 x 93.4 mm, x axis tipped 12 degrees, eyes 32.5 mm to
// either side), a steering wheel (a rim tube round its centreline circle,
// tilted from vertical by the column angle, a hub disc 30 mm thick, 20 mm
// spokes at 3, 6 and 9 o'clock), the instrument-panel plane normal to x, and
// two 90 mm round gauges standing 10 mm proud of it where the driver's sight
// line through the wheel centre falls: the speedometer on it, the
// tachometer 100 mm inboard. Vehicle frame x rearward, y to the right (a
// left-hand-drive car: the driver at -y), z up; millimetres.
#ifndef CARVELL_EXAMPLES_INSTRUMENT_PANEL_COCKPIT_H
#define CARVELL_EXAMPLES_INSTRUMENT_PANEL_COCKPIT_H

#include "hm_vd_vision.h"
#include "host_testing.h"
#include "j941_eyellipse.h"
#include "omvra.h"
#include "quillon.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace ipv_cockpit {

using host_testing::Point3;

struct Cockpit {
    Point3 cyclops;        // the eyellipse's cyclops centroid
    Point3 wheel_centre;   // the rim's centre
    double rim_diameter;   // of the rim's centreline circle
    double rim_section;    // the rim tube's diameter
    double column_tilt;    // the wheel plane from vertical, degrees
    double panel_x;        // the instrument-panel plane x = panel_x
    double hub_diameter = 80.0;   // the hub disc's
};

// The mid-size left-hand-drive car of the vision examples: a 380 mm rim (30
// mm section) about (2350, -370, 950), tilted 25 degrees, the panel at x
// 2050, the eyellipse of the A-pillar example.
inline const Cockpit kMidSizeCar = {j941::kCyclops, {2350.0, -370.0, 950.0}, 380.0, 30.0, 25.0, 2050.0};

constexpr double kPi = 3.14159265358979323846;
constexpr double kHubThickness = 30.0, kSpokeDiameter = 20.0;
constexpr double kGaugeDiameter = 90.0, kGaugeDepth = 20.0, kGaugeProud = 10.0, kTachometerInboard = 100.0;

inline double radians(double degrees) { return degrees * kPi / 180.0; }

// The wheel plane's normal (towards the driver, up) and its in-plane "up".
inline Point3 wheel_normal(const Cockpit& c) {
    return {std::cos(radians(c.column_tilt)), 0.0, std::sin(radians(c.column_tilt))};
}
inline Point3 wheel_up(const Cockpit& c) {
    return {-std::sin(radians(c.column_tilt)), 0.0, std::cos(radians(c.column_tilt))};
}

// The rim top: the centre of the upper one of the rim's two sections by the
// vertical x-z plane through the wheel centre.
inline Point3 rim_top(const Cockpit& c) {
    const Point3 up = wheel_up(c);
    const double r = 0.5 * c.rim_diameter;
    return {c.wheel_centre[0] + r * up[0], c.wheel_centre[1], c.wheel_centre[2] + r * up[2]};
}

// Where the sight line from the cyclops eye through the wheel centre meets
// the panel plane: its z.
inline double sight_z(const Cockpit& c) {
    const Point3& e = c.cyclops;
    const Point3& w = c.wheel_centre;
    return w[2] - (w[0] - c.panel_x) * (e[2] - w[2]) / (e[0] - w[0]);
}

inline void make_eyellipse(const Cockpit& c, const char* name) { j941::make_eyellipse(name, c.cyclops); }

inline tag_t named(tag_t object, const char* name) {
    if (object) HM_OBJ_set_name(object, name);
    return object;
}

inline tag_t body_of(tag_t feature) {
    tag_t body = 0;
    HM_MODL_ask_feat_body(feature, &body);
    return body;
}

// The rim: a tube of the section round the centreline circle.
inline tag_t rim(const Cockpit& c) {
    const tag_t centreline = named(
        host_testing::make_arc(c.wheel_centre, 0.5 * c.rim_diameter, 0.0, 2.0 * kPi, {0.0, 1.0, 0.0}, wheel_up(c)),
        "RIM_CENTRELINE");
    char section[32];
    std::snprintf(section, sizeof section, "%.1f", c.rim_section);
    tag_t feature = 0;
    HM_MODL_create_tube(centreline, section, "0.0", &feature);
    return named(body_of(feature), "RIM");
}

// The hub, a disc about the wheel centre across the rim's section, and the
// spokes from the centre to the rim's centreline at 3, 6 and 9 o'clock.
inline std::vector<tag_t> hub_and_spokes(const Cockpit& c) {
    const Point3 n = wheel_normal(c), up = wheel_up(c);
    const double half = 0.5 * kHubThickness;
    const Point3 base = {c.wheel_centre[0] - half * n[0], c.wheel_centre[1], c.wheel_centre[2] - half * n[2]};
    std::vector<tag_t> out{named(host_testing::make_cylinder(base.data(), n.data(), c.hub_diameter, kHubThickness), "HUB")};
    const Point3 spokes[3] = {{0.0, 1.0, 0.0}, {-up[0], -up[1], -up[2]}, {0.0, -1.0, 0.0}};
    const char* names[3] = {"SPOKE_3_OCLOCK", "SPOKE_6_OCLOCK", "SPOKE_9_OCLOCK"};
    for (int i = 0; i < 3; ++i)
        out.push_back(named(host_testing::make_cylinder(c.wheel_centre.data(), spokes[i].data(), kSpokeDiameter,
                                                        0.5 * c.rim_diameter),
                            names[i]));
    return out;
}

// A round gauge: a cylinder standing proud of the panel towards the driver.
inline tag_t gauge(const Cockpit& c, double y, double z, const char* name) {
    const double base[3] = {c.panel_x - kGaugeProud, y, z}, axis[3] = {1.0, 0.0, 0.0};
    return named(host_testing::make_cylinder(base, axis, kGaugeDiameter, kGaugeDepth), name);
}

// The speedometer on the sight line and the tachometer inboard of it.
inline std::vector<tag_t> gauges(const Cockpit& c) {
    const double y = c.wheel_centre[1], z = sight_z(c);
    return {gauge(c, y, z, "SPEEDOMETER"), gauge(c, y + kTachometerInboard, z, "TACHOMETER")};
}

// The panel plane object.
inline tag_t panel_plane(const Cockpit& c) {
    const double origin[3] = {c.panel_x, c.wheel_centre[1], c.wheel_centre[2]}, normal[3] = {1.0, 0.0, 0.0};
    tag_t plane = 0;
    HM_MODL_create_plane(origin, normal, &plane);
    return plane;
}

inline int count(hm_list_p_t list) {
    int n = 0;
    HM_MODL_ask_list_count(list, &n);
    return n;
}

inline hm_list_p_t list_of(const std::vector<tag_t>& objects) {
    hm_list_p_t list = nullptr;
    HM_MODL_create_list(&list);
    for (tag_t t : objects) HM_MODL_put_list_item(list, t);
    return list;
}

// The steering wheel's outline seen from the cyclops eye (the upper rim
// band, the hub edge and the see-through openings) and the wheel plane,
// from the host's extraction; the caller deletes the lists.
struct WheelOutline {
    int result = -1;
    double centre[3] = {0, 0, 0}, top[3] = {0, 0, 0};
    tag_t plane = 0;
    hm_list_p_t curves = nullptr, hubs = nullptr, see_throughs = nullptr;
    void release() {
        for (hm_list_p_t* l : {&curves, &hubs, &see_throughs}) HM_MODL_delete_list(l);
    }
};

inline WheelOutline extract_wheel(const Cockpit& c) {
    const double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    hm_list_p_t wheel = list_of({rim(c)}), hub = list_of(hub_and_spokes(c));
    WheelOutline w;
    w.result = HM_VD_ipv_extract_sw_curve(origin, matrix, c.cyclops.data(), wheel, hub, w.centre, w.top, &w.plane,
                                          &w.curves, &w.hubs, &w.see_throughs);
    HM_MODL_delete_list(&wheel);
    HM_MODL_delete_list(&hub);
    return w;
}

// The analysis through the upper steering wheel onto the panel, the target
// the wheel centre and the gauges the objects; the caller frees the output
// (its lists and the record).
inline int analyse(const Cockpit& c, vd_eyellipse_t& eyellipse, const WheelOutline& wheel, hm_list_p_t objects,
                   moa_hotdog_output_t** out) {
    const double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, orient[3] = {1, 0, 0};
    return HM_VD_ipv_sw_ss_analysis(origin, matrix, &eyellipse, wheel.curves, c.wheel_centre.data(), orient,
                                    panel_plane(c), wheel.plane, objects, nullptr, 1, out);
}

inline void free_output(moa_hotdog_output_t*& out) {
    if (!out) return;
    hm_list_p_t* lists[] = {&out->ip_moa, &out->ip_mustache, &out->ip_hotdog, &out->sw_moa, &out->sw_mustache,
                            &out->sw_hotdog, &out->objects_1_curves, &out->objects_1_points,
                            &out->objects_2_curves, &out->objects_2_points};
    for (hm_list_p_t* l : lists) HM_MODL_delete_list(l);
    SM_free(out);
    out = nullptr;
}

}  // namespace ipv_cockpit

#endif
