// A whole mirror certification of a left-hand-drive sedan, as a body
// engineer runs it before the mirror release:
//  - the inside mirror through the two-face backlite against FMVSS 111
//    (eyes from the SAE J941 95th-percentile eyellipse; a horizontal angle
//    of view of at least 20 degrees from the eyes through mirror and
//    backlite, and a view of the level road to the horizon that begins no
//    farther than 61 m (200 ft) behind the eyes), the mirror aimed about its
//    pivot for an upper and a lower target, the two rear head restraints as
//    mirror-target restrictions;
//  - the driver's convex outside mirror (R 1400 with its bezel, the prime
//    point on the glass's inboard edge) against ECE R46 Class III far
//    (ocular points at a 25 degree back angle; of the Class III field only
//    the ground 4 m wide from the car's side at 20 m behind the eyes is
//    checked), unloaded and with the car loaded tail down;
//  - the same driver mirror with the prime point at the glass centre, which
//    the tool refuses: the prime point belongs on the glass's perimeter.
// For each run it prints the return code, the verdict with its reasons, the
// standard's figure beside the tool's, the listing-window report and the
// result objects; it saves the part and writes the result geometry as STEP
// into the output folder.
//
// Usage: example_mirror_certification [output-folder]   (default: mirror-output)
#include "hm_vd_mc.h"
#include "host_testing.h"
#include "mirror_current_runs.h"
#include "mirror_sedan.h"
#include "omvra.h"
#include "result_names.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace mirror_current_runs;

// The verdict is the record's certifies flag, which every finding that
// refuses the mirror clears, and a run that stops with a non-zero status;
// the reasons are the stop and the run messages that say "*DOES NOT
// CERTIFY*".
void print_verdict(int status, const mc_data_s& d) {
    std::vector<std::string> reasons;
    if (status != 0) {
        std::string why = d.error_text;
        for (char& c : why)
            if (c == '\n') c = ' ';
        reasons.push_back("the run stopped with " + std::to_string(status) + ": " + why);
    }
    for (int i = 0; d.messages && i < d.message_count; ++i) {
        std::string text = d.messages[i] ? d.messages[i] : "";
        while (!text.empty() && text[0] == '\n') text.erase(0, 1);
        if (text.find("DOES NOT CERTIFY") != std::string::npos) reasons.push_back(text);
    }
    std::printf("  verdict: %s\n", d.certifies && status == 0 ? "CERTIFIES" : "*DOES NOT CERTIFY*");
    for (const std::string& reason : reasons) std::printf("    reason: %s\n", reason.c_str());
    if (!d.certifies && reasons.empty()) std::printf("    reason: a finding for study only (see the report)\n");
}

// `left_colour` and `right_colour`: the colours the run gives what the left
// and the right eye see (its restriction images).
void print_results(const char* title, int status, const mc_data_s& d, hm_list_p_t results, int left_colour,
                   int right_colour) {
    std::printf("\n=== %s\n  HM_VD_MC_process: %d%s%s\n", title, status, status ? " - " : "", d.error_text);
    print_verdict(status, d);
    name_run_results(results, left_colour, right_colour);
    print_result_objects(results, d.result_layer, "(unnamed)");
}

int inside_run(std::string* seen) {
    RunGeometry geometry;
    mc_input_data_t in = inside_input(&geometry);
    mc_data_s d{};
    HM_VD_MC_init_data(&in, &d);
    const int status = HM_VD_MC_process(&d);
    // The inside analysis shows the left eye's objects in the second colour, the right eye's in the third.
    print_results("Inside mirror, FMVSS 111 (kind 0, row 0, eyellipse), positioning on", status, d,
                  d.inside->result_objects, d.colours[1], d.colours[2]);
    if (status == 0) {
        const mc_inside_target_s& u = *d.inside->upper;
        std::printf("  FMVSS 111: horizontal angle of view from the eyes at least 20.0 deg -> tool %.2f deg (%s)\n",
                    u.ambinocular_angle_checked, u.ambinocular_angle_checked >= 20.0 ? "meets" : "short");
        std::printf("  FMVSS 111: view of the level road beginning within 61000 mm (200 ft) behind the eyes -> "
                    "closest road seen %.0f mm behind the eyes (%s)\n",
                    u.ground_distance, u.ground_distance <= 61000.0 ? "meets" : "short");
        std::printf("  mirror turned %.2f deg PV, %.2f deg LS from the aim it was drawn with\n", u.plan_view_angle,
                    u.side_view_angle);
        print_new_listing(seen);
    }
    HM_VD_MC_release_data(&d);
    HM_MODL_update();   // the host's update after the command: the run's temporary bodies go
    return status;
}

enum class Prime { kInboardEdge, kGlassCentre };

int driver_run(const char* title, bool loaded, Prime prime, std::string* seen) {
    RunGeometry geometry;
    mc_input_data_t in = driver_input(6, &geometry);
    if (loaded) load_vehicle(&in);
    if (prime == Prime::kGlassCentre)
        for (int i = 0; i < 3; ++i) in.prime_point[i] = kGlassCentre[i];
    mc_data_s d{};
    HM_VD_MC_init_data(&in, &d);
    const int status = HM_VD_MC_process(&d);
    // With the car loaded, the engine's copies of the bezel in the loaded
    // position are results too.
    if (loaded) result_names::name_unnamed(d.bezels, "BEZEL_EDGE_LOADED");
    // The outside analysis colours by the eyes' sides: on the driver's mirror
    // the left eye is the outboard one (third colour), the right the inboard.
    print_results(title, status, d, d.outside->result_objects, d.colours[2], d.colours[1]);
    if (status == 0) {
        const mc_outside_result_s& o = *d.outside;
        if (loaded)
            std::printf("  loaded: SgRP (%.1f, %.1f, %.1f) at (%.1f, %.1f, %.1f), mirror pivot z %.1f at %.1f\n",
                        d.saved_eye_reference_point[0], d.saved_eye_reference_point[1],
                        d.saved_eye_reference_point[2], d.eye_reference_point[0], d.eye_reference_point[1],
                        d.eye_reference_point[2], d.saved_mirror_reference_point[2], d.mirror_reference_point[2]);
        std::printf("  ECE R46 Class III: ground 4000 mm wide from the car's side at 20000 mm behind the eyes "
                    "(checked; the strip 1 m wide that begins 4 m behind the eyes is not)\n");
        std::printf("    field seen from y = %.0f to %.0f: visible width margin %.1f mm, deviations in %.1f / "
                    "out %.1f mm\n",
                    o.first->point_a[1], o.first->point_b[1], o.first->visible_width_margin,
                    o.first->inboard_deviation, o.first->outboard_deviation);
        std::printf("    mirror aimed %.2f deg PV, %.2f deg LS; radius %.1f (legal from 1200)\n",
                    o.mirror_rotation_angle_pv, o.mirror_rotation_angle_ls, o.surface->radius);
        print_new_listing(seen);
    }
    HM_VD_MC_release_data(&d);
    HM_MODL_update();   // the host's update after the command: the run's temporary bodies go
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "mirror-output";
    ::mkdir(folder.c_str(), 0755);
    host_testing::reset();
    const std::string part_file = folder + "/sedan_mirror_certification.prt";
    const tag_t part = host_testing::make_part(part_file.c_str(), false);
    make_eyellipse();

    std::string seen;
    const int inside = inside_run(&seen);
    const int driver = driver_run("Driver outside mirror, ECE R46 Class III far (kind 1, row 6, back angle 25 deg)",
                                  false, Prime::kInboardEdge, &seen);
    const int loaded = driver_run("The same driver mirror, the car loaded 10 mm down at the front and 40 mm at the "
                                  "rear wheels",
                                  true, Prime::kInboardEdge, &seen);
    const int refused = driver_run("The same driver mirror with the prime point at the glass centre (refused)", false,
                                   Prime::kGlassCentre, &seen);

    if (HM_PART_save(part) == 0) std::printf("\nPart saved: %s\n", part_file.c_str());
    const std::string step = folder + "/mirror_certification.step";
    const int count = host_testing::write_step(step.c_str());
    if (count <= 0) {
        std::fprintf(stderr, "writing %s failed\n", step.c_str());
        return 1;
    }
    std::printf("Result geometry written: %s (%d objects; open it in any CAD viewer)\n", step.c_str(), count);
    std::printf("Live memory-manager blocks after release: %zu\n", host_testing::live_allocations());
    return inside == 0 && driver == 0 && loaded == 0 && refused == 0 ? 0 : 2;
}
