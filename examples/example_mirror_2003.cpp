// The 2003 release's mirror certification of the left-hand-drive mirror
// sedan, run as its dialog calls it, with the current engine's figures for
// the same set-up beside each run:
//  - the inside mirror against FMVSS 111: eyes from the SAE J941
//    95th-percentile eyellipse (made by the eyellipse class from the
//    driver's package); the horizontal angle of view from the eye point must
//    be at least 20 degrees, and the view of the level road to the horizon
//    must begin no further than 61 m (200 ft) behind the eyes; the two rear
//    head restraints as mirror-target restrictions. The glass is the sedan's,
//    aimed at the driver's eyes; the eye is the engine's default, the
//    eyellipse sample farthest from the mirror's pivot (as the current
//    engine's line takes it). First on the backlite of two faces, which
//    the 2003 engine does not sew (it stops with 3), then on the backlite as
//    one face (the current engine's line is for that one face too);
//  - the driver's convex outside mirror (R 1400, legal radii 1200 to
//    999999) against ECE R46.01 class III: the eyes 635 mm above the SgRP;
//    of the class III field only the 4 m width at 20 m is checked (the
//    ground seen 4000 mm wide from the car's side at 20000 mm behind the
//    eyes); then the same with the vehicle loaded (G1 and G2 at the axles,
//    2800 mm apart, 10 and 40 mm below G0: the car settles 10 mm at the
//    front axle and 40 mm at the rear).
// For each run: the return code, the report, the messages, the pass or
// target values, the result objects and the verdict: whether the run
// certifies, and if not, why.
//
// Usage: example_mirror_2003 [output folder]   (mirror_current_figures beside it)
#include "hm_vd_mc.h"

#include "host_testing.h"
#include "mirror_sedan.h"
#include "omvra.h"
#include "result_names.h"
#include "mirror_eyellipse.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace mirror_sedan;

constexpr const char* kEyellipse = "root:DRIVER_EYE:";

// The current engine's figures, one line per run, from its own program
// `mirror_current_figures` (the two releases export the same names: a
// process each), which lies beside this one. It is started directly, with
// no shell between (the folder's path may hold any character), its output
// read through a pipe; a line is read when its run is printed. Whatever
// keeps a run's line from being printed (the program missing, failing, or
// printing no such line) is reported on stderr and makes the example fail.
class CurrentFigures {
public:
    CurrentFigures() {
        char self[4096] = "";
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) {
            fail("cannot find this program's own folder");
            return;
        }
        program_.assign(self, static_cast<size_t>(n));
        program_ = program_.substr(0, program_.rfind('/') + 1) + kProgram;

        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            fail(std::string("cannot make a pipe: ") + std::strerror(errno));
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        char* const argv[] = {const_cast<char*>(program_.c_str()), nullptr};
        const int error = ::posix_spawn(&child_, program_.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (error != 0) {
            ::close(ends[0]);
            child_ = -1;
            fail("cannot run " + program_ + ": " + std::strerror(error));
            return;
        }
        pipe_ = ::fdopen(ends[0], "r");
    }
    ~CurrentFigures() { finish(); }
    CurrentFigures(const CurrentFigures&) = delete;
    CurrentFigures& operator=(const CurrentFigures&) = delete;

    // Whether the program started: without it the example stops at once.
    bool started() const { return pipe_ != nullptr; }

    void print(const char* label) {
        for (;;) {
            for (const std::string& line : lines_)
                if (line.rfind(label, 0) == 0) {
                    std::printf("  current engine: %s", line.c_str());
                    return;
                }
            char line[512];
            if (!pipe_ || !std::fgets(line, sizeof line, pipe_)) {
                fail(std::string("printed no figures of the run \"") + label + "\"");
                return;
            }
            lines_.emplace_back(line);
        }
    }

    // Waits for the program; whether it exited 0 and every run's line was
    // printed.
    bool finish() {
        if (pipe_) {
            std::fclose(pipe_);
            pipe_ = nullptr;
        }
        if (child_ > 0) {
            int status = 0;
            while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
            }
            child_ = -1;
            if (WIFSIGNALED(status))
                fail("was stopped by signal " + std::to_string(WTERMSIG(status)));
            else if (WEXITSTATUS(status) != 0)
                fail("exited with " + std::to_string(WEXITSTATUS(status)));
        }
        return ok_;
    }

private:
    static constexpr const char* kProgram = "mirror_current_figures";

    void fail(const std::string& what) {
        std::fprintf(stderr, "%s (the current engine's figures): %s\n", kProgram, what.c_str());
        ok_ = false;
    }

    std::string program_;
    pid_t child_ = -1;
    FILE* pipe_ = nullptr;
    bool ok_ = true;
    std::vector<std::string> lines_;
};

mc_input_data_2003_t base_input(int kind, int standard) {
    mc_input_data_2003_t in{};
    in.mirror_kind = kind;
    in.standard = standard;
    in.result_layer = 200;
    in.eyellipse_name = kEyellipse;
    in.eye_type = 0;
    for (int i = 0; i < 3; ++i) in.eye_reference_point[i] = kSgrp[i];
    const int colours[9] = {36, 186, 211, 42, 6, 78, 108, 6, 78};
    for (int i = 0; i < 9; ++i) in.colours[i] = colours[i];
    return in;
}

// What a run that stopped could not do, by its return code.
const char* stopped_at(int status) {
    switch (status) {
    case 1: return "the loading failed";
    case 2: return "no eye points were found";
    case 3: return "the inside analysis stopped";
    case 4: return "the outside analysis stopped";
    default: return "the record was refused";
    }
}

// The verdict an engineer draws from a run: a run that stopped does not
// certify; a finished one certifies unless a message says "*DOES NOT
// CERTIFY*" (the engine's own finding, with its reason) or that the mirror
// never settled (its figures are those of an unsettled position).
// `extra` is a reason the engine does not judge (null for none).
bool print_verdict(int status, const mc_data_2003_s& d, const char* extra) {
    std::vector<std::string> reasons;
    if (status != 0) reasons.push_back(std::string("the run stopped with ") + std::to_string(status) + ": " +
                                       stopped_at(status));
    for (int i = 0; status == 0 && i < d.message_count; ++i) {
        std::string m = d.messages[i];
        for (char& c : m)
            if (c == '\n') c = ' ';
        while (!m.empty() && m.front() == ' ') m.erase(0, 1);
        while (!m.empty() && m.back() == ' ') m.pop_back();
        if (m.find("*DOES NOT CERTIFY*") != std::string::npos || m.find("did not converge") != std::string::npos)
            reasons.push_back(m);
    }
    if (extra) reasons.emplace_back(extra);
    if (reasons.empty()) {
        std::printf("  verdict: CERTIFIES\n");
        return true;
    }
    std::printf("  verdict: DOES NOT CERTIFY\n");
    for (const std::string& r : reasons) std::printf("    - %s\n", r.c_str());
    return false;
}

// `left_colour` and `right_colour`: the colours the run gives what the left
// and the right eye see (its restriction images).
void print_run(const char* title, int status, const mc_data_2003_s& d, hm_list_p_t results, int left_colour,
               int right_colour, std::string* seen) {
    std::printf("\n=== %s\n  HM_VD_MC_process: %d\n", title, status);
    for (int i = 0; i < d.message_count; ++i) {
        std::string m = d.messages[i];
        for (char& c : m)
            if (c == '\n') c = ' ';
        std::printf("  message %d:%s\n", i + 1, m.c_str());
    }
    name_run_results(results, left_colour, right_colour);
    print_result_objects(results, d.result_layer, "(unnamed)");
    print_new_listing(seen);
}

// The backlite as two sheets sewn into one sheet of two faces, or as one
// face: (2500, +-500, 1400) down to (3000, +-575, 1000).
tag_t backlite_sheet(bool two_faces) {
    const std::vector<tag_t> sheets = backlite_sheets(kSedan, two_faces, 0.0, "");
    if (!two_faces) return sheets[0];
    const tag_t upper = sheets[0], lower = sheets[1];
    hm_list_p_t disjoint = nullptr;
    tag_t feature = 0;
    HM_MODL_create_sew(0, 1, &upper, 1, &lower, 0.01, 0, &disjoint, &feature);
    HM_MODL_delete_list(&disjoint);
    return upper;
}

int inside_run(bool two_faces, CurrentFigures& current, std::string* seen) {
    // The sedan's glass, aimed at the driver's eyes; the engine turns it from
    // there until the backlite is centred and the horizon at the top.
    const tag_t glass = inside_glass();
    const tag_t lite = backlite_sheet(two_faces);
    HM_OBJ_set_name(lite, "BACKLITE");
    // The two rear head restraints as the driver sees them: 250 x 200 mm
    // sheets at x 2300, centred at y -/+370, z 1150.
    std::vector<tag_t> restraints = mirror_vehicle::head_restraint_sheets(kSedan);
    mc_input_data_2003_t in = base_input(0, 0);
    in.mirror_sheet = glass;
    // The pivot at the glass centre, the prime point in the middle of its
    // lower edge, as the current engine's run has them.
    const V prime = inside_prime_point();
    for (int i = 0; i < 3; ++i) {
        in.pivot_point[i] = kInsideCentre[i];
        in.prime_point[i] = prime[i];
    }
    in.backlite_sheet = lite;
    // FMVSS 111: 20 degrees of horizontal view, the road seen from 61000 mm
    // (200 ft); the width 20 degrees cover there.
    in.standard_distance = 61000.0;
    in.standard_angle = 20.0;
    in.standard_width = 2.0 * 61000.0 * std::tan(10.0 * M_PI / 180.0);
    in.mt_restriction_count = static_cast<int>(restraints.size());
    in.mt_restrictions = restraints.data();
    mc_data_2003_s d{};
    if (int r = HM_VD_MC_init_data(&in, &d)) return r;
    const int status = HM_VD_MC_process(&d);
    print_run(two_faces ? "Inside mirror, FMVSS 111 (kind 0, standard 0, eyellipse), backlite of two faces"
                        : "Inside mirror, FMVSS 111 (kind 0, standard 0, eyellipse), backlite of one face",
              status, d, d.inside->result_objects, in.colours[3], in.colours[4], seen);   // the upper pass's eyes
    const char* short_of = nullptr;
    if (status == 0) {
        std::printf("  eye: the eyellipse sample farthest from the mirror's pivot (the engine's default, as the "
                    "current engine's line below takes it)\n");
        for (const mc_inside_pass_s* p : {d.inside->up, d.inside->down})
            std::printf("  pass %s: glass turned from as drawn %.2f PV (about z) %.2f LS (about y) | ambinocular "
                        "%.2f deg, %.0f mm wide at 61000 mm | up %.2f down %.2f deg | road seen from %.0f mm | "
                        "backlite restriction %.2f %%\n",
                        p == d.inside->up ? "U_" : "D_", p->plan_angle, p->side_angle, p->ambinocular_angle[0],
                        p->ground_width, p->up_angle, p->down_angle, p->ground_distance, p->restriction_result);
        const mc_inside_pass_s& u = *d.inside->up;
        const bool wide = u.ambinocular_angle[0] >= 20.0, near = u.ground_distance <= 61000.0;
        std::printf("  FMVSS 111: horizontal angle of view from the eye point %.2f deg, at least 20 required (%s); "
                    "with the horizon at the top of the view the level road is seen from %.0f mm behind the eye "
                    "point, no further than 61000 mm required (%s)\n",
                    u.ambinocular_angle[0], wide ? "meets" : "short", u.ground_distance, near ? "meets" : "short");
        if (!near) short_of = "the view of the level road begins beyond 61000 mm";
        current.print("inside");
    } else if (two_faces) {
        short_of = "the 2003 engine takes the backlite as one sheet of one face, and this one has two";
    }
    print_verdict(status, d, short_of);
    HM_VD_MC_release_data(&d);
    HM_MODL_update();   // the host's update after the command: the run's temporary bodies go
    return status;
}

int driver_run(bool loaded, CurrentFigures& current, std::string* seen) {
    const tag_t glass = glass_patch(190.0, 120.0);
    HM_OBJ_set_name(glass, loaded ? "DRIVER_MIRROR_LOADED" : "DRIVER_MIRROR");
    const tag_t opening = glass_patch(180.0, 110.0, 15.0);   // the bezel's opening, 15 mm proud of the glass
    HM_OBJ_set_name(opening, loaded ? "BEZEL_OPENING_LOADED" : "BEZEL_OPENING");
    const std::vector<tag_t> bezel = edges_of(opening);
    mc_input_data_2003_t in = base_input(1, 1);
    in.mirror_sheet = glass;
    // The pivot at the glass centre, the prime point in the middle of the
    // glass's inboard edge, as the current engine's run has them.
    const V prime = edge_middle(glass, {0.0, 1.0, 0.0});
    for (int i = 0; i < 3; ++i) {
        in.pivot_point[i] = kGlassCentre[i];
        in.prime_point[i] = prime[i];
    }
    in.mirror_shape = 1;
    in.mirror_radius[0] = kGlassRadius;
    in.mirror_radius[1] = 1200.0;
    in.mirror_radius[2] = 999999.0;
    in.standard_distance = 20000.0;
    in.standard_width = 4000.0;
    // The target's side and the ground: the car's side at y -900, z 0.
    in.caller_points[0][1] = kCarSide;
    in.bezel_count = static_cast<int>(bezel.size());
    in.bezel_curves = bezel.data();
    if (loaded) {
        in.loading = true;
        const double points[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, -10.0}, {2800.0, 0.0, -40.0}};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) in.loading_vectors[i][k] = points[i][k];
    }
    mc_data_2003_s d{};
    if (int r = HM_VD_MC_init_data(&in, &d)) return r;
    const int status = HM_VD_MC_process(&d);
    // With the car loaded, the engine's copies of the bezel in the loaded
    // position stay in the part.
    if (loaded) result_names::name_unnamed(d.bezel_curves, "BEZEL_EDGE_LOADED");
    print_run(loaded ? "Driver outside mirror, ECE R46.01 (kind 1, standard 1, eyes from the SgRP), loaded"
                     : "Driver outside mirror, ECE R46.01 (kind 1, standard 1, eyes from the SgRP)",
              status, d, d.outside->result_objects, in.colours[1], in.colours[2], seen);
    if (loaded && status == 0)
        std::printf("  loaded: SgRP (%.1f, %.1f, %.1f) at (%.1f, %.1f, %.1f), mirror pivot z %.1f at %.1f\n",
                    d.eye_reference_copy[0], d.eye_reference_copy[1], d.eye_reference_copy[2], d.eye_reference[0],
                    d.eye_reference[1], d.eye_reference[2], d.start_pivot[2], d.pivot[2]);
    if (status == 0) {
        const mc_outside_result_s& o = *d.outside;
        const mc_target_result_s& t = *o.first;
        std::printf("  target A: y %.0f to %.0f at x %.0f | achieved width %.1f mm | deviations in %.1f out %.1f mm\n",
                    t.inboard_point[1], t.outboard_point[1], t.inboard_point[0], t.achieved_width,
                    t.inboard_deviation, t.outboard_deviation);
        std::printf("  turned %.2f PV %.2f LS | ambinocular @ ground %.2f, max %.2f deg | ground %.0f mm | "
                    "vision triangle obstructed %.2f %%\n",
                    o.mirror_rotation_angle_pv, o.mirror_rotation_angle_ls, o.ambinocular_angle_at_ground,
                    o.max_ambinocular_angle, t.ground_distance, o.vision_triangle_obstruction);
        std::printf("  ECE R46 class III (only the 4 m width at 20 m is checked): %.1f mm wide at %.0f mm, "
                    "at least 4000 required (%s)\n",
                    t.achieved_width, in.standard_distance, t.achieved_width >= 4000.0 ? "meets" : "short");
        current.print(loaded ? "loaded" : "outside");
    }
    print_verdict(status, d, nullptr);
    HM_VD_MC_release_data(&d);
    HM_MODL_update();   // the host's update after the command: the run's temporary bodies go
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "mirror-2003-output";
    ::mkdir(folder.c_str(), 0755);
    CurrentFigures current;
    if (!current.started()) return 1;
    host_testing::reset();
    const std::string part_file = folder + "/sedan_mirror_2003.prt";
    const tag_t part = host_testing::make_part(part_file.c_str(), false);
    if (int r = mirror_eyellipse::make("DRIVER_EYE")) {
        std::fprintf(stderr, "the eyellipse was not made: %d\n", r);
        return 1;
    }
    std::printf("SAE J941 95th-percentile eyellipse %s from the driver's package: SgRP (1250, -370, 520), "
                "heel z 250, PRP x 297, L6 641, automatic\n",
                kEyellipse);

    std::string seen;
    const int unsewn = inside_run(true, current, &seen);
    const int inside = inside_run(false, current, &seen);
    const int driver = driver_run(false, current, &seen);
    const int loaded = driver_run(true, current, &seen);

    if (HM_PART_save(part) == 0) std::printf("\nPart saved: %s\n", part_file.c_str());
    const std::string step = folder + "/mirror_2003.step";
    const int count = host_testing::write_step(step.c_str());
    if (count <= 0) {
        std::fprintf(stderr, "writing %s failed\n", step.c_str());
        return 1;
    }
    std::printf("Result geometry written: %s (%d objects; open it in any CAD viewer)\n", step.c_str(), count);
    std::printf("Live memory-manager blocks after release: %zu\n", host_testing::live_allocations());
    // The backlite of two faces is refused with 3; every other run finishes
    // (its verdict is printed with it), each beside the current engine's.
    if (!current.finish()) return 1;
    return unsewn == 3 && inside == 0 && driver == 0 && loaded == 0 ? 0 : 2;
}
