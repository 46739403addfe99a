// The 2003 release's wiped percentage: the glass between the four planes of
// a test area, and the share of it inside the wiped outline.
#include "r2003_windshield.h"
#include "windshield.h"
#include "windshield/ws_internal.h"

#include "hm_vd.h"
#include "hm_vd_curve.h"
#include "toolbox/detail/owners.h"
#include "toolbox/detail/sew_faces.h"
#include "toolbox/detail/undo_scope.h"
#include "toolbox/detail/vec3.h"

#include "elvosk.h"
#include "omvra.h"
#include "quillon.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

using namespace carvell;

constexpr int kSides = 4;
// Sheets are sewn and trimmed by the planes at five times the distance tolerance.
constexpr double kSheetToleranceFactor = 5.0;
// Mass properties of sheets, density 1, accuracy option 1 with accuracy 1.
constexpr int kSheetMassType = 2;
constexpr double kCentimetresToMillimetres = 10.0;
constexpr double kNoArea = 1e-10;
// A wiped area may pass the test area by this share of it (the two are
// measured on differently trimmed sheets); beyond it the curves wipe glass
// twice and are not the wiped outline.
constexpr double kShareTolerance = 1e-6;
// The wiped outline holds one loop (one wiper, or a ring of two touching
// bands) or one loop per wiper.
constexpr std::size_t kMostLoops = 2;
// Each outline curve is sampled at this many points to see whether the
// outline crosses itself.
constexpr int kRingPointsPerCurve = 101;

// The centre of the sheet's area in part units; false when it cannot be measured.
bool centroid(tag_t sheet, double point[3]) {
    int units = 1;
    (void)HM_PART_ask_units(HM_ASSEM_ask_work_part(), &units);
    const bool millimetres = units == 1;
    const double accuracy[11] = {1.0};
    double props[47] = {0};
    if (HM_MODL_ask_mass_props_3d(1, &sheet, kSheetMassType, millimetres ? HM_MASS_UNITS_CM : HM_MASS_UNITS_INCH, 1.0,
                                  1, accuracy, props, nullptr))
        return false;
    const double factor = millimetres ? kCentimetresToMillimetres : 1.0;
    for (int c = 0; c < 3; ++c) point[c] = props[3 + c] * factor;
    return true;
}

double area(tag_t sheet) { return windshield::ws_ask_sheet_area(1, &sheet); }

// The glass of the test area: the faces copied and sewn, each sheet cut by
// each plane that crosses its edges, keeping keep_point; a sheet that no
// plane cut counts only when it lies off the normal side of all four planes.
struct TestArea {
    detail::Temporaries made;
    std::vector<tag_t> sheets;
    double total = 0.0;

    TestArea(int face_count, const tag_t* faces, const double keep[3], const double origins[4][3],
             const double normals[4][3]) {
        tag_t planes[kSides] = {0, 0, 0, 0};
        for (int k = 0; k < kSides; ++k)
            if (HM_MODL_create_plane(origins[k], normals[k], &planes[k]) || made.add(planes[k]) == 0) return;
        int count = 0;
        detail::SmBlock<tag_t> copies;
        (void)extract_and_sew_faces(face_count, faces, &count, copies.out());
        for (int i = 0; i < count; ++i) made.add(copies[i]);
        double tolerance = 0.0;
        (void)HM_MODL_ask_distance_tolerance(&tolerance);
        for (int i = 0; i < count; ++i) {
            const tag_t sheet = copies[i];
            bool cut = false;
            for (int k = 0; k < kSides; ++k) {
                if (!r2003::ws_old_plane_crosses_edges(sheet, planes[k])) continue;
                const HM_MODL_trim_object_t bound = {planes[k], 1};
                const HM_MODL_proj_method_t projection{};
                int gap_count = 0;
                detail::SmBlock<double> gaps;
                if (HM_VD_WS_trim_sheet(sheet, 1, &bound, &projection, 1, 1, keep, kSheetToleranceFactor * tolerance,
                                        &gap_count, gaps.out()) == 0)
                    cut = true;
            }
            if (!cut && !outside_all(sheet, origins, normals)) continue;
            sheets.push_back(sheet);
            total += area(sheet);
        }
    }

    static bool outside_all(tag_t sheet, const double origins[4][3], const double normals[4][3]) {
        double c[3];
        if (!centroid(sheet, c)) return false;
        for (int k = 0; k < kSides; ++k)
            if (HM_VD_judge_point_in_plane_side(c, origins[k], normals[k])) return false;
        return true;
    }
};

struct Wipers {
    double arm, blade;
    const double* pivot1;
    const double* pivot2;
    int curve_count;
    const tag_t* curves;
    int face_count;
    const tag_t* faces;
};

// The reference point of the band whose outline curve is `curve` about the
// pivot: on the arm-tip circle (radius A), towards the curve's nearer end
// (towards the meeting point of the outer circles in a ring of two wipers)
// or towards its middle.
bool band_reference(const Wipers& w, tag_t curve, const double pivot[3], bool towards_end, double reference[3]) {
    double b[3];
    if (towards_end ? r2003::ws_old_curve_end(curve, w.pivot1, w.pivot2, 0, b) != 0
                    : HM_VD_CURVE_ask_point_on_curve(curve, 0.5, b) != 0)
        return false;
    HM_VD_create_point_in_two_points(pivot, b, 2.0 / (w.blade / w.arm + 2.0), reference);
    return true;
}

// Whether the point's foot on the face's surface lies on the face: within
// its parameter box (a foot beyond the box's edge has parameters outside
// it) and the face's own nearest point to the point.
bool on_face(tag_t face, const double point[3], double tolerance) {
    double parm[2], foot[3], nearest_parm[2], nearest[3];
    if (HM_MODL_ask_face_foot(face, point, nullptr, parm, foot) != 0 ||
        HM_MODL_ask_face_parm(face, point, nearest_parm, nearest) != 0)
        return false;
    for (double t : parm)
        if (t < 0.0 || t > 1.0) return false;
    return detail::distance3(foot, nearest) <= tolerance;
}

std::vector<tag_t> faces_of(tag_t sheet) {
    detail::HostList list;
    if (HM_MODL_ask_body_faces(sheet, list.out()) != 0) return {};
    return list.items();
}

// Whether the point, brought onto the sheet's surface, lies on the sheet.
bool on_sheet(tag_t sheet, const double point[3], double tolerance) {
    for (tag_t face : faces_of(sheet))
        if (on_face(face, point, tolerance)) return true;
    return false;
}

// The region of the glass inside the loop: the faces copied, sewn and each
// sheet trimmed by the loop around the reference point; the sheets that
// hold it. Empty when none does.
struct WipedGlass {
    detail::Temporaries made;
    std::vector<tag_t> sheets;

    WipedGlass(const Wipers& w, const std::vector<tag_t>& loop, const double reference[3], double tolerance) {
        int count = 0;
        detail::SmBlock<tag_t> copies;
        (void)extract_and_sew_faces(w.face_count, w.faces, &count, copies.out());
        for (int i = 0; i < count; ++i) {
            made.add(copies[i]);
            if (windshield::trim_to_single_wiped_area(copies[i], int(loop.size()), loop.data(), true, reference) ==
                    0 &&
                on_sheet(copies[i], reference, tolerance))
                sheets.push_back(copies[i]);
        }
    }
};

// The area the sheet has in common with the wiped glass (measured on
// copies of both); false when a measure fails.
bool overlap_with(const WipedGlass& wiped, tag_t sheet, double& area_in_common) {
    area_in_common = 0.0;
    for (tag_t part : wiped.sheets) {
        detail::Temporaries made;
        tag_t target = 0, tool = 0;
        if (HM_VD_copy_object(HM_VD_KEEP_LAYER, 1, &sheet, &target) || made.add(target) == 0 ||
            HM_VD_copy_object(HM_VD_KEEP_LAYER, 1, &part, &tool) || made.add(tool) == 0)
            return false;
        double overlap = 0.0;
        if (windshield::ws_ask_overlap_area(target, tool, overlap) != 0) return false;
        area_in_common += overlap;
    }
    return true;
}

// The wiped area of the sheets inside the loop: each sheet trimmed by the
// loop's curves around the reference point; a sheet the loop does not cut
// counts whole when its centre lies in the band. A sheet that does not hold
// the reference point would keep the region nearest it, on either side of
// the loop and only one of its regions: its wiped area is what it has in
// common with the glass the loop cuts out around the reference point, and
// when that cannot be measured the share is not measured
// (HM_VD_WS_2003_NOT_MEASURED): the trim of the sheet itself would answer
// the region nearest the point, often the unwiped one.
// (The curves bound the trim as they are: one curve joined from them, with
// its corners, is not brought onto a curved glass as reliably as its smooth
// pieces.)
int wiped_in_loop(const Wipers& w, const std::vector<tag_t>& loop, const double reference[3], bool on_copies,
                  int pick_nearer, int use_first, const std::vector<tag_t>& sheets, double& wiped) {
    detail::Temporaries made;
    double tolerance = 0.0;
    (void)HM_MODL_ask_distance_tolerance(&tolerance);
    const double on_sheet_tolerance = kSheetToleranceFactor * tolerance;
    std::unique_ptr<WipedGlass> wiped_glass;
    wiped = 0.0;
    for (tag_t sheet : sheets) {
        if (!on_sheet(sheet, reference, on_sheet_tolerance)) {
            if (!wiped_glass) wiped_glass = std::make_unique<WipedGlass>(w, loop, reference, on_sheet_tolerance);
            double in_common = 0.0;
            if (wiped_glass->sheets.empty() || !overlap_with(*wiped_glass, sheet, in_common))
                return HM_VD_WS_2003_NOT_MEASURED;
            wiped += in_common;
            continue;
        }
        tag_t target = sheet;
        if (on_copies && (HM_VD_copy_object(HM_VD_KEEP_LAYER, 1, &sheet, &target) || made.add(target) == 0)) continue;
        double c[3];
        const bool have_centre = centroid(target, c);
        if (windshield::trim_to_single_wiped_area(target, int(loop.size()), loop.data(), true, reference) == 0)
            wiped += area(target);
        else if (have_centre && r2003::ws_old_point_in_wiped_band(c, w.curve_count, pick_nearer, use_first, w.arm,
                                                                   w.blade, w.pivot1, w.pivot2))
            wiped += area(target);
    }
    return HM_VD_WS_2003_DONE;
}

// Whether the loop holds the curve with index i of the outline.
bool holds(const Wipers& w, const std::vector<tag_t>& loop, int i) {
    return i < w.curve_count && std::count(loop.begin(), loop.end(), w.curves[i]) > 0;
}

// The curves joined end to end into loops when they are the outline that
// HM_VD_WS_create_wiped_area makes: every loop closed, at most two, each
// holding curve 0 or curve 1 (each wiper's outer circle). Empty otherwise.
std::vector<std::vector<tag_t>> outline_loops(const Wipers& w) {
    double tolerance = 0.0;
    (void)HM_MODL_ask_distance_tolerance(&tolerance);
    int loop_count = 0, closed = 0;
    detail::SmBlock<int> per_loop;
    tag_t** arrays = nullptr;
    if (HM_VD_CURVE_make_loop_curve_from_array(w.curves, w.curve_count, tolerance, &loop_count, &closed,
                                               per_loop.out(), &arrays))
        return {};
    std::vector<std::vector<tag_t>> loops;
    for (int i = 0; i < loop_count; ++i) {
        loops.emplace_back(arrays[i], arrays[i] + per_loop[i]);
        SM_free(arrays[i]);
    }
    SM_free(arrays);
    if (closed != loop_count || loops.empty() || loops.size() > kMostLoops) return {};
    for (const std::vector<tag_t>& loop : loops)
        if (!holds(w, loop, 0) && !holds(w, loop, 1)) return {};
    return loops;
}

// Whether a curve is given twice.
bool repeats_a_curve(int count, const tag_t* curves) {
    std::vector<tag_t> sorted(curves, curves + count);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// The wiped area of the test sheets: HM_VD_WS_2003_DONE, or
// HM_VD_WS_2003_NO_OUTLINE when the curves are not the wiped outline, or
// HM_VD_WS_2003_NOT_MEASURED when a reference point cannot be found or a
// sheet's wiped part cannot be measured.
int wiped_area(const Wipers& w, const std::vector<tag_t>& sheets, double& wiped) {
    wiped = 0.0;
    const std::vector<std::vector<tag_t>> loops = outline_loops(w);
    if (loops.empty()) return HM_VD_WS_2003_NO_OUTLINE;
    // An outline that crosses itself bounds no one region: the trims would
    // keep one side of a crossing and miss the glass beyond it.
    std::vector<r2003::Points> rings;
    for (const std::vector<tag_t>& loop : loops) {
        rings.push_back(r2003::sampled_ring(loop, kRingPointsPerCurve));
        if (rings.back().empty()) return HM_VD_WS_2003_NOT_MEASURED;
    }
    if (!r2003::simple_on_glass(std::vector<tag_t>(w.faces, w.faces + w.face_count), w.pivot1, rings))
        return HM_VD_WS_2003_CROSSING;
    double reference[3];
    const bool ring = r2003::is_ring(w.curve_count);
    if (loops.size() == 1) {
        if (!band_reference(w, w.curves[0], w.pivot1, ring, reference)) return HM_VD_WS_2003_NOT_MEASURED;
        return wiped_in_loop(w, loops[0], reference, false, 1, 1, sheets, wiped);
    }
    for (const std::vector<tag_t>& loop : loops) {
        const int first = holds(w, loop, 0) ? 0 : 1;
        const double* pivot = first == 0 ? w.pivot1 : w.pivot2;
        // Each band's own outline: the nearer end of its outer circle lies on
        // the glass's cut edge, on the outline itself, and picks no region;
        // the middle of the circle lies inside the band.
        if (!band_reference(w, w.curves[first], pivot, false, reference)) return HM_VD_WS_2003_NOT_MEASURED;
        double in_loop = 0.0;
        if (const int status = wiped_in_loop(w, loop, reference, true, 0, first == 0 ? 1 : 0, sheets, in_loop))
            return status;
        wiped += in_loop;
    }
    return HM_VD_WS_2003_DONE;
}

// Whether the point lies inside all four planes, by more than the tolerance.
bool inside_planes(const double point[3], const double origins[4][3], const double normals[4][3], double tolerance) {
    for (int k = 0; k < kSides; ++k) {
        double along = 0.0;
        for (int c = 0; c < 3; ++c) along += (point[c] - origins[k][c]) * normals[k][c];
        if (along / detail::length3(normals[k]) > -tolerance) return false;
    }
    return true;
}

// The wiped share into the percentage: a status.
int measure_share(int face_count, const tag_t* faces, const double keep_point[3], const double origins[4][3],
                  const double normals[4][3], const Wipers& wipers, double* percentage) {
    double tolerance = 0.0;
    (void)HM_MODL_ask_distance_tolerance(&tolerance);
    // Outside a plane the trims would keep the glass beyond it.
    if (!inside_planes(keep_point, origins, normals, tolerance)) return HM_VD_WS_2003_KEEP_OUTSIDE;
    TestArea test(face_count, faces, keep_point, origins, normals);
    if (test.total <= kNoArea) return HM_VD_WS_2003_NO_TEST_AREA;
    double wiped = 0.0;
    if (const int status = wiped_area(wipers, test.sheets, wiped)) return status;
    // More wiped than there is glass: the curves cover some of it twice.
    if (wiped > test.total * (1.0 + kShareTolerance)) return HM_VD_WS_2003_NO_OUTLINE;
    *percentage = std::min(wiped, test.total) / test.total * 100.0;
    return HM_VD_WS_2003_DONE;
}

// What the user reads in the status area when no share is measured.
const char* failure_text(int status) {
    switch (status) {
    case HM_VD_WS_2003_BAD_INPUT: return "wiped percentage not calculated: bad input";
    case HM_VD_WS_2003_KEEP_OUTSIDE:
        return "wiped percentage not calculated: the point of the test area lies outside its planes";
    case HM_VD_WS_2003_NO_TEST_AREA: return "wiped percentage not calculated: no glass in the test area";
    case HM_VD_WS_2003_NO_OUTLINE: return "wiped percentage not calculated: the curves are not the wiped outline";
    case HM_VD_WS_2003_CROSSING: return "wiped percentage not calculated: the wiped outline crosses itself";
    default: return "wiped percentage not calculated: the glass could not be cut or measured";
    }
}

bool percent_input_usable(int face_count, const tag_t* faces, const double keep[3], const double origins[4][3],
                          const double normals[4][3], int curve_count, const tag_t* curves, double arm, double blade,
                          const double p1[3], const double p2[3]) {
    if (!r2003::faces_usable(face_count, faces) || !r2003::numbers_usable(keep, 3) ||
        !r2003::planes_usable(origins, normals) || !r2003::is_outline_count(curve_count) || !curves ||
        !r2003::numbers_usable(&arm, 1) || !r2003::numbers_usable(&blade, 1) || !(arm > 0.0) || !(blade > 0.0) ||
        !r2003::numbers_usable(p1, 3) || !r2003::numbers_usable(p2, 3))
        return false;
    for (int i = 0; i < curve_count; ++i)
        if (!HM_VD_is_curve(curves[i])) return false;
    return !repeats_a_curve(curve_count, curves);
}

}  // namespace

int HM_VD_WS_calculate_percent(int face_count, const tag_t* faces, const double keep_point[3],
                               const double origins[4][3], const double normals[4][3], int curve_count,
                               const tag_t* curves, double arm_length, double blade_length, const double pivot1[3],
                               const double pivot2[3], double* percentage) {
    int status = HM_VD_WS_2003_BAD_INPUT;
    if (percentage) {
        *percentage = 0.0;
        if (percent_input_usable(face_count, faces, keep_point, origins, normals, curve_count, curves, arm_length,
                                 blade_length, pivot1, pivot2)) {
            (void)UI_set_status("calculating wiped pecentage to test area");
            r2003::DisplayOff display;
            try {
                const Wipers wipers = {arm_length, blade_length, pivot1,     pivot2,
                                       curve_count, curves,      face_count, faces};
                status = measure_share(face_count, faces, keep_point, origins, normals, wipers, percentage);
            } catch (...) {
                (void)detail::caught_code(windshield::kSource, __LINE__);
                status = HM_VD_WS_2003_NOT_MEASURED;
            }
        }
    }
    if (status != HM_VD_WS_2003_DONE) {
        // A share that was not measured reads 0.
        if (percentage) *percentage = 0.0;
        (void)UI_set_status(failure_text(status));
    }
    return status;
}
