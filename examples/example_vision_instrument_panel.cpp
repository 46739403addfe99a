// Instrument-panel visibility and windshield reflections of a mid-size car's
// cockpit, as a vehicle-vision engineer sets them up (the cockpit's
// dimensions are parameters: examples/instrument_panel_cockpit.h).
//
// The eyellipse is the SAE J941 95th-percentile one of the A-pillar example
// (axes 206.4 x 60.3 x 93.4 mm, x axis tipped 12 degrees, cyclops centroid
// (2743, -370, 1188), eyes 32.5 mm to either side). The steering wheel has a
// 380 mm rim (30 mm section) about (2350, -370, 950), tilted 25 degrees from
// vertical, an 80 mm hub and spokes at 3, 6 and 9 o'clock. Its silhouette
// from the cyclops eye gives the upper outline (the rim band above the
// spokes) that hides the panel, the hub edge and the see-through openings;
// the steering-wheel plane is the wheel's mean plane. The
// instrument-panel plane is x = 2050. The driver looks at the panel along
// the sight line from the eye through the wheel centre, which meets the
// panel at z 768.3; the two 90 mm round gauges, standing 10 mm proud of the
// panel, sit where that view falls: the speedometer on the sight line, the
// tachometer beside it inboard. The windshield runs from (1250, +-690,
// 1000) to (2000, +-600, 1400), 62 degrees from vertical, crowned 25 mm
// across; the dashboard's top edge (x 1600, z 1020) is reflected in it.
//
// Usage: example_vision_instrument_panel [output folder]
#include "hm_vd_vision.h"
#include "host_testing.h"
#include "instrument_panel_cockpit.h"
#include "j941_eyellipse.h"
#include "omvra.h"
#include "quillon.h"
#include "result_names.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using host_testing::Point3;
using ipv_cockpit::count;
using ipv_cockpit::list_of;
using ipv_cockpit::named;
using result_names::name_unnamed;

constexpr const char* kEyellipse = "root:J941_EYELLIPSE:";
using j941::kCyclops;
// The example's cockpit: change its dimensions here to try another wheel,
// column or panel.
const ipv_cockpit::Cockpit kCockpit = ipv_cockpit::kMidSizeCar;

// The windshield: base to top edge, crowned 25 mm across (a quadratic
// sheet whose middle poles stand 50 mm off the chord along its normal).
tag_t windshield_face() {
    const Point3 base = {1250.0, -690.0, 1000.0}, top = {2000.0, -600.0, 1400.0};
    const double len = std::hypot(top[0] - base[0], top[2] - base[2]);
    const double n[3] = {-(top[2] - base[2]) / len, 0.0, (top[0] - base[0]) / len};
    std::vector<double> poles;
    for (const Point3& edge : {base, top})
        for (int j = 0; j < 3; ++j) {
            const double lift = j == 1 ? 50.0 : 0.0;
            poles.push_back(edge[0] + lift * n[0]);
            poles.push_back(edge[1] * (1 - j));   // -y, 0, +y
            poles.push_back(edge[2] + lift * n[2]);
        }
    const tag_t sheet = named(host_testing::make_bspline_sheet(2, 3, poles.data(), 1, 2), "WINDSHIELD");
    hm_list_p_t faces = nullptr;
    tag_t face = 0;
    HM_MODL_ask_body_faces(sheet, &faces);
    HM_MODL_ask_list_item(faces, 0, &face);
    HM_MODL_delete_list(&faces);
    return face;
}

void print_xyz(const char* label, const double p[3]) {
    std::printf("  %-34s (%.1f, %.1f, %.1f)\n", label, p[0], p[1], p[2]);
}

void print_point(const char* label, tag_t point) {
    double p[3] = {0, 0, 0};
    if (point) HM_CURVE_ask_point_data(point, p);
    print_xyz(label, p);
}

void run_visibility(vd_eyellipse_t& eyellipse) {
    const ipv_cockpit::Cockpit& c = kCockpit;
    std::printf("Steering-wheel outline seen from the cyclops eye\n");
    ipv_cockpit::WheelOutline wheel = ipv_cockpit::extract_wheel(c);
    std::printf("  extraction result                  %d (0: all built)\n", wheel.result);
    print_xyz("wheel centre (mass centroid)", wheel.centre);
    // The rim's section in the vehicle's x-z plane through the centre is two
    // circles of the rim's section; the upper one's centre is the rim top point.
    print_xyz("rim top point", wheel.top);
    const Point3 top = ipv_cockpit::rim_top(c);
    std::printf("  check: rim top = centre + %.0f * (-sin %.0f, 0, cos %.0f) = (%.1f, %.1f, %.1f)\n",
                0.5 * c.rim_diameter, c.column_tilt, c.column_tilt, top[0], top[1], top[2]);
    std::printf("  upper outline / hub / see-through curves  %d / %d / %d\n", count(wheel.curves), count(wheel.hubs),
                count(wheel.see_throughs));
    name_unnamed(wheel.curves, "WHEEL_UPPER_OUTLINE");
    name_unnamed(wheel.hubs, "WHEEL_HUB_OUTLINE");
    name_unnamed(wheel.see_throughs, "WHEEL_SEE_THROUGH");
    std::printf("\nInstrument-panel visibility through the upper steering wheel\n");
    // The steering-wheel plane is the wheel's own, from the extraction. The
    // target, the wheel centre, lies in it: the moa there shrinks to the
    // sight point (a degenerate moa), so the wheel's hotdog is its mustache.
    // The gauges stand where the sight line meets the panel (the check below).
    hm_list_p_t gauges = list_of(ipv_cockpit::gauges(c));
    moa_hotdog_output_t* out = nullptr;
    const int code = ipv_cockpit::analyse(c, eyellipse, wheel, gauges, &out);
    std::printf("  analysis result                    %d (0: all built)\n", code);
    if (out) {
        print_point("sight point on the panel plane", out->ip_point);
        print_point("sight point on the wheel plane", out->sw_point);
        // The sight line from the cyclops eye through the wheel centre meets
        // the panel plane by similar triangles.
        const Point3& e = c.cyclops;
        const Point3& w = c.wheel_centre;
        std::printf("  check: panel sight point z = %.0f - %.0f * %.0f / %.0f = %.1f\n", w[2], w[0] - c.panel_x,
                    e[2] - w[2], e[0] - w[0], ipv_cockpit::sight_z(c));
        std::printf("  moa / mustache / hotdog curves     panel %d / %d / %d, wheel %d / %d / %d\n", count(out->ip_moa),
                    count(out->ip_mustache), count(out->ip_hotdog), count(out->sw_moa), count(out->sw_mustache),
                    count(out->sw_hotdog));
        std::printf("  gauge hits of the sight line       %d (points where the line from the eye through the wheel "
                    "centre meets a gauge)\n",
                    count(out->objects_1_points));
        std::printf("  gauge curves on the vision faces   %d (where the gauges cut the faces from the panel's "
                    "outlines to the wheel's: the gauge outlines the driver sees past the rim)\n",
                    count(out->objects_1_curves));
        result_names::named(out->ip_point, "PANEL_SIGHT_POINT");
        result_names::named(out->sw_point, "WHEEL_SIGHT_POINT");
        name_unnamed(out->ip_moa, "PANEL_MOA");
        name_unnamed(out->ip_mustache, "PANEL_MUSTACHE");
        name_unnamed(out->ip_hotdog, "PANEL_HOTDOG");
        name_unnamed(out->sw_moa, "WHEEL_MOA");
        name_unnamed(out->sw_mustache, "WHEEL_MUSTACHE");
        name_unnamed(out->sw_hotdog, "WHEEL_HOTDOG");
        name_unnamed(out->objects_1_points, "GAUGE_SIGHT_HIT");
        name_unnamed(out->objects_1_curves, "GAUGE_OUTLINE_SEEN");
        ipv_cockpit::free_output(out);
    }
    HM_MODL_delete_list(&gauges);
    wheel.release();
    std::printf("\n");
}

void run_reflection() {
    std::printf("Reflection of the dashboard's top edge in the windshield (N = 25)\n");
    tag_t face = windshield_face();
    const tag_t edge = named(host_testing::make_line({1600.0, -700.0, 1020.0}, {1600.0, 300.0, 1020.0}), "PANEL_TOP");
    refl_output_s settings{};
    settings.display[0] = {0, 186, 30};   // reflection curves
    settings.display[1] = {0, 36, 31};
    settings.display[2] = {1, 6, 32};     // reflection rays drawn
    settings.display[3] = {0, 6, 33};
    hm_list_p_t results = nullptr;
    HM_MODL_create_list(&results);
    int number = -1;
    HM_VD_RD_create_reflect_refract_geometry(0, settings, 1, &face, false, 1, &edge, kCyclops.data(), 25, 1.52, 5.0,
                                             0.01, &results, &number);
    int curves = 0, lines = 0, points = 0;
    for (int i = 0; i < count(results); ++i) {
        tag_t t = 0;
        int type = 0, subtype = 0;
        HM_MODL_ask_list_item(results, i, &t);
        HM_OBJ_ask_type_and_subtype(t, &type, &subtype);
        lines += type == HM_line_type;
        points += type == HM_point_type;
        curves += type == HM_spline_type;
    }
    // The error number: 0 every sample of the edge is reflected to the eye;
    // 1 a stretch at an end of the edge is not (it lies beyond the
    // windshield's reflection); 2 no sample is.
    const char* meaning = number == 0   ? "every sample of the edge is seen reflected"
                          : number == 1 ? "a stretch at an end of the edge is not reflected to the eye"
                          : number == 2 ? "no sample of the edge is reflected to the eye"
                                        : "the edge touches the windshield";
    std::printf("  error number of the edge           %d (%s: %d of its 25 samples reach the eye)\n", number,
                meaning, lines / 2);
    std::printf("  \"Reflect Data\" objects            %d splines, %d points, %d rays (2 per found sample)\n", curves,
                points, lines);
    HM_MODL_delete_list(&results);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "vision-output";
    ::mkdir(folder.c_str(), 0755);
    host_testing::reset();
    host_testing::make_part("instrument_panel_vision", false);
    ipv_cockpit::make_eyellipse(kCockpit, "J941_EYELLIPSE");
    vd_eyellipse_t eyellipse{};
    if (HM_VD_initialize_eyellipse(kEyellipse, 0, &eyellipse) != 0) {
        std::fprintf(stderr, "the eyellipse could not be read\n");
        return 1;
    }
    std::printf("Eyellipse (J941, 95th): axes %.1f x %.1f x %.1f mm about (%.0f, %.0f, %.0f)\n\n",
                eyellipse.axis_length[0], eyellipse.axis_length[1], eyellipse.axis_length[2], eyellipse.centroid[1][0],
                eyellipse.centroid[1][1], eyellipse.centroid[1][2]);
    run_visibility(eyellipse);
    run_reflection();
    std::printf("System log:\n");
    for (const std::string& line : host_testing::syslog()) std::printf("  %s\n", line.c_str());
    HM_MODL_update();
    const std::string step = folder + "/vision_instrument_panel.step";
    const int written = host_testing::write_step(step.c_str());
    if (written <= 0) {
        std::fprintf(stderr, "writing %s failed\n", step.c_str());
        return 1;
    }
    std::printf("Result geometry written: %s (%d objects; open it in any CAD viewer)\n", step.c_str(), written);
    host_testing::reset();
    return 0;
}
