// The instrument-panel tool's lower layer in the current release: the shared
// toolbox and curve functions, and the host's frame mappings.
#include "ipv_layer.h"
#include "vision_ipv.h"

#include "hm_vd.h"
#include "hm_vd_curve.h"
#include "hm_vd_vision.h"

#include "belmorra.h"
#include "omvra.h"
#include "quillon.h"

#include <cmath>

namespace carvell::vision {
namespace {

// Ruled-sheet alignments tried in turn: by parameter, then by arc length.
constexpr int kRuledAlignments[2] = {2, 1};

// The point's lateral coordinate in the vehicle frame given by ipv_vehicle_origin and
// ipv_vehicle_matrix; ipv_moa_ellipse orders the tangent points of section 0 by it, the larger
// first.
double vehicle_lateral(const double point[3]) { return VD_LOCAL_Y(point, ipv_vehicle_origin, ipv_vehicle_matrix); }
// The vertical counterpart, used to order the tangent points of section 1.
double vehicle_vertical(const double point[3]) { return VD_LOCAL_Z(point, ipv_vehicle_origin, ipv_vehicle_matrix); }

}  // namespace

int ipv_layer_spline(int n, double** points, int periodic, int degree, tag_t* spline) {
    // The trailing 0 is passed to the host as is; degree and periodic go through unchanged.
    return HM_VD_create_spline_thru_points_by_degree(n, points, periodic, degree, 0, spline);
}

std::vector<tag_t> ipv_layer_single_loop(hm_list_p_t curves, double tolerance) {
    return ipv_single_loop(curves, tolerance);
}

int ipv_layer_curve_piece(tag_t curve, const double parms[2], tag_t* piece) {
    return HM_VD_CURVE_trim_curve_by_parms(curve, parms, piece);
}

int ipv_layer_ellipse(const double centre[3], double a, const double x_dir[3], double b, const double y_dir[3],
                      const double limits[2], tag_t* curve) {
    return HM_VD_curve_create_ellipse(centre, a, x_dir, b, y_dir, limits, curve);
}

int ipv_layer_ruled_sheet(hm_list_p_t first, hm_list_p_t second, bool same_direction, tag_t* sheet) {
    // Both alignments in kRuledAlignments are offered, so the host can try the parameter alignment
    // and then the arc-length one.
    return HM_VD_create_ruled(first, second, 0, same_direction, kRuledAlignments, 2, sheet);
}

int ipv_layer_plane_foot(const double point[3], const double origin[3], const double normal[3], double tolerance,
                         double foot[3], double* distance) {
    double d = 0.0, n[3], m = 0.0;
    // A failure from the distance query returns its code before foot or distance is written.
    if (int r = HM_VEC3_distance_to_plane(point, origin, normal, tolerance, &d)) return r;
    // The normal is unitized so that d, measured along it, moves the point onto the plane: from
    // (0,0,5) with normal (0,0,2), n is (0,0,1), d is 5 and the foot is (0,0,0).
    HM_VEC3_unitize(normal, 1e-12, &m, n);
    for (int k = 0; k < 3; ++k) foot[k] = point[k] - d * n[k];
    *distance = d;
    return 0;
}

int ipv_layer_line_plane_point(const double point[3], const double direction[3], const double origin[3],
                               const double normal[3], double out[3]) {
    return HM_VD_ask_intersect_point_of_plane_and_line(point, direction, origin, normal, out);
}

int ipv_layer_point_to_frame(const double point[3], const double origin[3], const double matrix[9], double out[3]) {
    return VD_map_point_abs2csys(point, origin, matrix, out);
}

int ipv_layer_point_from_frame(const double point[3], const double origin[3], const double matrix[9], double out[3]) {
    return VD_map_point_csys2abs(point, origin, matrix, out);
}

int ipv_layer_vector_to_frame(const double vector[3], const double /*origin*/[3], const double matrix[9],
                              double out[3]) {
    // A vector has no position, so only the matrix maps it and the origin is ignored.
    return VD_map_vector_abs2csys(vector, matrix, out);
}

int ipv_layer_vector_from_frame(const double vector[3], const double /*origin*/[3], const double matrix[9],
                                double out[3]) {
    return VD_map_vector_csys2abs(vector, matrix, out);
}

// The longest loop, the first of equal ones.
int ipv_layer_mustache_loop(const std::vector<std::vector<tag_t>>& loops, double min_length) {
    // Starting below any real length means the first loop always becomes the first candidate.
    double best = -1.0;
    int kept = -1;
    for (size_t i = 0; i < loops.size(); ++i) {
        const double length = HM_VD_ask_curve_array_length(static_cast<int>(loops[i].size()), loops[i].data());
        // The strict comparison keeps the earliest of equal lengths: with lengths 40, 55 and 55,
        // index 1 wins.
        if (length > best) {
            best = length;
            kept = static_cast<int>(i);
        }
    }
    // With no loops, kept stays -1 whatever the threshold. A best of 5 against a min_length of 10
    // also gives -1.
    return std::fabs(best) > min_length ? kept : -1;
}

// The record holds the full axis lengths of the chosen percentile.
void ipv_layer_semi_axes(const vd_eyellipse_t* eyellipse, double semi[3]) {
    // A full axis length of 120 gives a semi-axis of 60.
    for (int i = 0; i < 3; ++i) semi[i] = 0.5 * eyellipse->axis_length[i];
}

int ipv_layer_section_tangents(vd_eyellipse_t* eyellipse, int type, const double tolerances[2],
                               const double point[3], int section, int* count, double points[2][3]) {
    // The arguments are reordered to the global entry's signature: point, tolerances, type.
    return ipv_ask_section_tangent_points(eyellipse, point, tolerances, type, section, count, points);
}

// Tangent points ordered across and up the vehicle.
int ipv_layer_moa(vd_eyellipse_t* eyellipse, const double point[3], tag_t plane, tag_t* point_object,
                  tag_t* ellipse) {
    // Passing the vehicle-frame coordinates fixes how the moa's tangent points are ordered across
    // and up the vehicle.
    return ipv_moa_ellipse(eyellipse, point, plane, vehicle_lateral, vehicle_vertical, point_object, ellipse);
}

}  // namespace carvell::vision

// A global-namespace entry that forwards to the namespaced eyellipse routine, restoring that
// routine's argument order.
int ipv_ask_section_tangent_points(vd_eyellipse_t* eyellipse, const double point[3], const double tolerances[2],
                                   int type, int section, int* count, double points[2][3]) {
    return carvell::vision::ipv_eyellipse_section_tangents(eyellipse, type, tolerances, point, section, count,
                                                           points);
}
