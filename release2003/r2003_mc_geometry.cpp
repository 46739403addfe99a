// Geometry operations of the 2003 mirror-certification engine: the outline of
// a sheet or curve loop as a geometry set of 129 points, the display of
// result objects, named lines, the union of two sheets and the extreme point
// of a sheet. Each does one attempt and answers a status code; none logs.
#include "r2003_mirror.h"

#include "hm_vd.h"
#include "hm_vd_curve.h"
#include "hm_vd/vectors.h"
#include "hm_vd_mc.h"
#include "omvra.h"
#include "quillon.h"
#include "toolbox/detail/owners.h"
#include "toolbox/detail/undo_scope.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace carvell::r2003 {
namespace {

using detail::HostList;

constexpr int kOutlineIntervals = MC_OUTLINE_POINTS - 1;
constexpr int kJoinType = 2;

// The set's curves made from the sheet's single face: 0; 1 a host step
// failed; 2 the sheet has more than one face.
int curves_of_sheet(tag_t sheet, mc_geometry_set_s* set, std::vector<tag_t>* curves) {
    HostList faces;
    if (HM_MODL_ask_body_faces(sheet, faces.out()) != 0) return 1;
    const std::vector<tag_t> face_tags = detail::list_items(faces.get());
    if (face_tags.empty()) return 1;
    if (face_tags.size() > 1) return 2;
    set->face = face_tags[0];
    HostList edges;
    if (HM_MODL_ask_face_edges(set->face, edges.out()) != 0) return 1;
    for (tag_t edge : detail::list_items(edges.get())) {
        tag_t curve = NULL_TAG;
        if (HM_MODL_create_curve_from_edge(edge, &curve) != 0 || curve == NULL_TAG) return 1;
        curves->push_back(curve);
    }
    return curves->empty() ? 1 : 0;
}

// Hands the curves to the set (its own array from the host's memory).
int store_curves(const std::vector<tag_t>& curves, mc_geometry_set_s* set) {
    if (curves.empty()) return 0;
    set->curves = static_cast<tag_t*>(SM_alloc(curves.size() * sizeof(tag_t)));
    if (!set->curves) return 1;
    std::memcpy(set->curves, curves.data(), curves.size() * sizeof(tag_t));
    set->curve_count = static_cast<int>(curves.size());
    return 0;
}

}  // namespace

int mc_free_geometry_set(mc_geometry_set_s* set) {
    // Null is a no-op. Otherwise the set must be zeroed or built before; a set holding garbage
    // would be read here. The outline is deleted only while curves exist, and it can be the same
    // tag as curves[0].
    if (!set) return 0;
    if (set->curve_count > 0 && set->curves) {
        for (int i = 0; i < set->curve_count; ++i) detail::delete_if_alive(set->curves[i]);
        detail::delete_if_alive(set->outline);
    }
    SM_free(set->curves);
    if (set->points) {
        for (int i = 0; i < set->point_count; ++i) SM_free(set->points[i]);
        SM_free(set->points);
    }
    // Zeroing leaves the set empty, so a second free or a rebuild finds no tags or arrays to
    // release.
    std::memset(set, 0, sizeof *set);
    return 0;
}

// Returns 0 on success, 1 when a host step or allocation fails, 2 when the sheet has more than one
// face and 3 when the curves do not join into one outline. Otherwise it returns the status of the
// final sampling. On failure the set keeps whatever was already made, so the caller must still
// free it.
int mc_build_geometry_set(tag_t sheet, const tag_t* curves, int curve_count, mc_geometry_set_s* set) {
    if (!set) return 1;
    // Freeing first lets one set be rebuilt in place, as mc_check_mirror_radius does.
    mc_free_geometry_set(set);
    set->sheet = sheet;
    std::vector<tag_t> made;
    // With no sheet, the caller's curves are copied, so the set owns and later deletes only the
    // copies, never the caller's originals.
    if (sheet == NULL_TAG && curves && curve_count > 0) {
        made.assign(static_cast<size_t>(curve_count), NULL_TAG);
        const int copied = HM_VD_copy_object(HM_VD_KEEP_LAYER, curve_count, curves, made.data());
        // Copies that came back as NULL_TAG are dropped before storing, so curve_count counts real
        // tags only.
        made.erase(std::remove(made.begin(), made.end(), NULL_TAG), made.end());
        // The copies are stored before the copy status is tested, so even a partial copy ends up
        // owned by the set and freed with it.
        if (store_curves(made, set) != 0 || copied != 0) return 1;
    } else {
        // With a sheet, the curves come from the edges of its one face.
        const int status = curves_of_sheet(sheet, set, &made);
        // Curves made before a failing edge are handed to the set before the status is returned,
        // so mc_free_geometry_set deletes them too.
        if (store_curves(made, set) != 0) return 1;
        if (status != 0) return status;
    }
    // A single curve is its own outline and shares its tag with curves[0].
    if (set->curve_count == 1) {
        set->outline = set->curves[0];
    } else {
        int joined_count = 0;
        tag_t* joined = nullptr;
        const int status = HM_CURVE_auto_join_curves(set->curves, set->curve_count, kJoinType, &joined_count, &joined);
        // Only a join into exactly one curve gives an outline. That curve is kept and the loop
        // below starts past it.
        if (status == 0 && joined_count == 1) set->outline = joined[0];
        // Each other joined curve is deleted, or every one of them when the join failed or gave
        // several pieces.
        for (int i = status == 0 && joined_count == 1 ? 1 : 0; joined && i < joined_count; ++i)
            detail::delete_if_alive(joined[i]);
        SM_free(joined);
        if (set->outline == NULL_TAG) return 3;
    }
    // The point array holds MC_OUTLINE_POINTS rows of three doubles. It is zero-filled so that
    // rows not yet allocated are null for the free.
    set->points = static_cast<double**>(SM_calloc(MC_OUTLINE_POINTS, sizeof(double*)));
    if (!set->points) return 1;
    for (int i = 0; i < MC_OUTLINE_POINTS; ++i) {
        set->points[i] = static_cast<double*>(SM_calloc(3, sizeof(double)));
        if (!set->points[i]) return 1;
        // point_count grows with each row allocated, so a failure partway leaves a count that
        // mc_free_geometry_set can use.
        set->point_count = i + 1;
    }
    // Sampling kOutlineIntervals intervals yields MC_OUTLINE_POINTS points, one per allocated row.
    // point_count is overwritten with the number actually written.
    return HM_VD_curve_disperse_param_points(set->outline, kOutlineIntervals, &set->point_count, set->points);
}

int mc_set_object_display(tag_t object, const char* name, int colour, bool blanked, hm_list_p_t list) {
    // A null name or a colour of 0 or less skips that step. Codes 1 to 4 name the step that
    // failed, and the steps before it stay applied.
    if (name && HM_OBJ_set_name(object, name) != 0) return 1;
    if (colour > 0 && HM_OBJ_set_color(object, colour) != 0) return 2;
    if (HM_MODL_put_list_item(list, object) != 0) return 3;
    if (HM_OBJ_set_blank_status(object, blanked) != 0) return 4;
    return 0;
}

int mc_create_named_line(const double start[3], const double end[3], const char* name, int colour, bool blanked,
                         hm_list_p_t list, tag_t* line) {
    // *line is cleared first and is written only on full success. On code 2 the line exists but is
    // not handed back.
    if (!line) return 1;
    *line = NULL_TAG;
    if (!start || !end) return 1;
    HM_CURVE_line_t points{};
    std::memcpy(points.start_point, start, sizeof points.start_point);
    std::memcpy(points.end_point, end, sizeof points.end_point);
    tag_t made = NULL_TAG;
    if (HM_CURVE_create_line(&points, &made) != 0 || made == NULL_TAG) return 1;
    if (mc_set_object_display(made, name, colour, blanked, list) != 0) return 2;
    *line = made;
    return 0;
}

// Returns 0 on success, 1 when a copy fails and 2 when the union fails. The sources a and b are
// never changed, because only their copies take part.
int mc_unite_sheet_copies(tag_t a, tag_t b, tag_t* united) {
    if (!united) return 1;
    *united = NULL_TAG;
    tag_t copies[2] = {NULL_TAG, NULL_TAG};
    const tag_t sources[2] = {a, b};
    // On failure, either copy may or may not exist, so both are deleted.
    if (HM_VD_copy_object(HM_VD_KEEP_LAYER, 2, sources, copies) != 0) {
        detail::delete_if_alive(copies[0]);
        detail::delete_if_alive(copies[1]);
        return 1;
    }
    // The union consumes the second copy; a failed one leaves both.
    if (HM_MODL_operations(copies[0], copies[1], HM_MODL_UNITE) != 0) {
        detail::delete_if_alive(copies[0]);
        detail::delete_if_alive(copies[1]);
        return 2;
    }
    // The united body in copies[0] is copied once more and then deleted, so the caller gets only
    // that copy.
    tag_t result = NULL_TAG;
    const int copied = HM_VD_copy_object(HM_VD_KEEP_LAYER, 1, copies, &result);
    (void)HM_VD_delete_object(copies[0]);
    // A failed final copy still leaves copies[0] deleted, so nothing is left behind.
    if (copied != 0) return 1;
    *united = result;
    return 0;
}

// Codes: 1 arguments or face list, 2 list count, 3 not exactly one face, 4 face item, 5 extreme
// query, 6 edge list. The face is written as soon as it is found.
int mc_ask_sheet_extreme_point(tag_t sheet, const double d1[3], const double d2[3], const double d3[3],
                               tag_t* subentity, tag_t* face, double point[3]) {
    if (!d1 || !d2 || !d3 || !subentity || !face || !point) return 1;
    HostList faces;
    if (HM_MODL_ask_body_faces(sheet, faces.out()) != 0) return 1;
    int count = 0;
    if (HM_MODL_ask_list_count(faces.get(), &count) != 0) return 2;
    if (count != 1) return 3;
    if (HM_MODL_ask_list_item(faces.get(), 0, face) != 0) return 4;
    if (HM_MODL_ask_extreme(*face, d1, d2, d3, subentity, point) != 0) return 5;
    // A named sub-entity means the face query already chose the point.
    if (*subentity != NULL_TAG) return 0;
    // No sub-entity named: the face's edges, the one farthest along d1.
    HostList edges;
    if (HM_MODL_ask_face_edges(*face, edges.out()) != 0) return 6;
    const std::vector<tag_t> edge_tags = detail::list_items(edges.get());
    if (edge_tags.empty()) return 2;
    // The first edge's point always replaces the face's point. Later edges replace it only when
    // strictly farther along d1, so on a tie the earlier edge wins.
    bool first = true;
    for (tag_t edge : edge_tags) {
        tag_t held = NULL_TAG;
        double p[3];
        if (HM_MODL_ask_extreme(edge, d1, d2, d3, &held, p) != 0) return 5;
        // The projection onto d1 ranks points. For example, with d1 = (0, 1, 0), the point (5, 3,
        // 0) scores 3 and beats (9, 2, 0), which scores 2.
        const double along = p[0] * d1[0] + p[1] * d1[1] + p[2] * d1[2];
        const double best = point[0] * d1[0] + point[1] * d1[1] + point[2] * d1[2];
        if (first || along > best) std::memcpy(point, p, sizeof p);
        first = false;
    }
    return 0;
}

// The n curves form a single boundary loop in a one-entry string list. Returns 1 on bad input or a
// host failure, and 2 when decoration fails, with *sheet still NULL_TAG.
int mc_create_bounded_plane(int n, const tag_t* curves, bool decorate, const char* name, int colour, bool blanked,
                            hm_list_p_t list, const double tolerances[3], tag_t* sheet) {
    if (!sheet) return 1;
    *sheet = NULL_TAG;
    if (n < 1 || !curves || !tolerances) return 1;
    HM_STRING_LIST_t boundary;
    (void)HM_MODL_init_string_list(&boundary);
    if (HM_MODL_create_string_list(1, n, &boundary) != 0) return 1;
    boundary.curve_counts[0] = n;
    boundary.directions[0] = 1;
    std::memcpy(boundary.curves, curves, static_cast<size_t>(n) * sizeof(tag_t));
    tag_t made = NULL_TAG;
    const int status = HM_MODL_create_bplane(&boundary, tolerances, &made);
    (void)HM_MODL_free_string_list(&boundary);
    if (status != 0 || made == NULL_TAG) return 1;
    if (VD_convert_to_brep_feature(made) != 0) {
        (void)HM_VD_delete_object(made);
        return 1;
    }
    if (decorate && mc_set_object_display(made, name, colour, blanked, list) != 0) return 2;
    *sheet = made;
    return 0;
}

// The sheet's outline is projected along the normal of the least-squares plane of its sampled
// points, and the projection is bounded into a flat sheet. Build codes 2 and 3 pass straight
// through.
int mc_project_sheet_to_plane(tag_t sheet, tag_t* planar, const double tolerances[3]) {
    if (!planar || !tolerances) return 1;
    mc_geometry_set_s set{};
    int status = mc_build_geometry_set(sheet, nullptr, 0, &set);
    if (status != 0) {
        mc_free_geometry_set(&set);
        return status;
    }
    double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    (void)HM_VD_ask_leastsq_plane(set.point_count, set.points, origin, normal);
    tag_t plane = NULL_TAG;
    if (HM_MODL_create_plane(origin, normal, &plane) != 0 || plane == NULL_TAG) {
        mc_free_geometry_set(&set);
        return 1;
    }
    HM_CURVE_proj_curves_data_t along;
    (void)HM_CURVE_init_proj_curves_data(&along);
    along.proj_dir_method = HM_PROJ_ALONG_VECTOR;
    std::memcpy(along.proj_vec, normal, sizeof along.proj_vec);
    tag_t group = NULL_TAG;
    status = HM_CURVE_create_proj_curves(set.curve_count, set.curves, 1, &plane, 1, &along, &group);
    // The set, its copied curves and the helper plane are all released before the projection
    // status is checked, so every exit after this point leaves only the group members.
    mc_free_geometry_set(&set);
    detail::delete_if_alive(plane);
    if (status != 0) return status;
    // The projected outline bounds the planar sheet; without members there
    // is no sheet, which is a failure, never an unwritten success.
    tag_t* members = nullptr;
    int count = 0;
    const int asked = HM_GROUP_ask_group_data(group, &members, &count);
    // Members are read only when the query succeeded and returned an array. Any other case gives
    // an empty list and code 1.
    std::vector<tag_t> curves(members, members + (asked == 0 && members ? count : 0));
    SM_free(members);
    (void)HM_GROUP_ungroup_top(group);
    if (curves.empty()) return 1;
    // The third tolerance is forced to 0 for the bounded plane, whatever the caller passed.
    const double bounds[3] = {tolerances[0], tolerances[1], 0.0};
    tag_t made = NULL_TAG;
    status = mc_create_bounded_plane(static_cast<int>(curves.size()), curves.data(), false, nullptr, 0, false,
                                     nullptr, bounds, &made);
    // The projected curves are deleted after the plane is made from them, on success and on
    // failure.
    for (tag_t c : curves) detail::delete_if_alive(c);
    if (status == 0) *planar = made;
    return status;
}

// Returns the host status. *area is written only when that status is 0.
int mc_ask_shell_area(tag_t sheet, int unit_system, double* area) {
    if (!area) return 1;
    // The area of a sheet as a thin shell of density 1, the first value of
    // its mass properties.
    const double accuracy[11] = {0.9};
    double props[47] = {};
    const int status = HM_MODL_ask_mass_props_3d(1, &sheet, 2, unit_system, 1.0, 1, accuracy, props, nullptr);
    if (status == 0) *area = props[0];
    return status;
}

int mc_ask_sheet_area(tag_t sheet, const double tolerances[3], double* area) {
    if (!area || !tolerances) return 1;
    int dimensionality = 0;
    double data[6];
    // A distance tolerance of 0 or less is replaced by 0.01 for the dimensionality test.
    if (int status = HM_MODL_ask_obj_dimensionality(sheet, tolerances[0] > 0.0 ? tolerances[0] : 0.01, &dimensionality,
                                                    data))
        return status;
    const auto measure = [area](tag_t body) { return mc_ask_shell_area(body, HM_MASS_UNITS_INCH, area); };
    // Dimensionality 2 is taken as flat, and such a sheet is measured directly without an undo
    // mark.
    if (dimensionality == 2) return measure(sheet);
    // A curved sheet is measured flat, on its least-squares plane; the
    // projection leaves the part again by the mark on every path.
    detail::UndoScope scope(UNDO_visible, "planar_mark");
    // Without the mark, nothing is projected, so the part is not changed.
    if (!scope.is_set()) return HM_ERR_UNDO_MARK;
    tag_t planar = NULL_TAG;
    int status = mc_project_sheet_to_plane(sheet, &planar, tolerances);
    // The planar sheet is measured while the mark is still held. Leaving the scope then removes it
    // again.
    if (status == 0) status = measure(planar);
    return status;
}

namespace {

// Points sampled along a closed outline: 128 intervals for one curve, and as
// many over several curves shared out among them (at least 8 each).
constexpr int kOutlineSampleIntervals = 128;
// The intervals per curve are max(8, ceil(128 / count)). One curve gets 128; three get (128 + 2) /
// 3 = 43 each; twenty get max(8, 7) = 8.
constexpr int kLeastCurveIntervals = 8;

// The closed row of points along the curves chained end to end within the
// tolerance (each curve's samples, reversed where it runs against the
// chain), packed three doubles a point, with the row index of every curve's
// ends as breaks (0 first, the last point last, which is the first point
// again). False when a curve cannot be sampled or the curves do not close
// into one loop.
bool outline_row(const tag_t* curves, int count, double tolerance, std::vector<double>* row,
                 std::vector<int>* breaks) {
    // The row ends with count * intervals + 1 points. For three curves of 43 intervals, that is
    // 130 points with breaks 0, 43, 86, 129.
    const int intervals = std::max(kLeastCurveIntervals, (kOutlineSampleIntervals + count - 1) / count);
    std::vector<std::vector<double>> samples(static_cast<size_t>(count));
    std::vector<double> block(3 * static_cast<size_t>(intervals + 1));
    std::vector<double*> rows(static_cast<size_t>(intervals + 1));
    // One block of intervals + 1 rows is reused for every curve, and each sampled curve is copied
    // out of it into samples.
    for (int i = 0; i <= intervals; ++i) rows[i] = &block[3 * static_cast<size_t>(i)];
    for (int c = 0; c < count; ++c) {
        int sampled = 0;
        // A curve whose sampling fails or gives other than intervals + 1 points ends the whole
        // row.
        if (HM_VD_curve_disperse_param_points(curves[c], intervals, &sampled, rows.data()) != 0 ||
            sampled != intervals + 1)
            return false;
        samples[c] = block;
    }
    const auto gap = [](const double* a, const double* b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    };
    const size_t last = 3 * static_cast<size_t>(intervals);
    // The first curve starts the chain in its own direction, and its breaks are its two ends.
    row->assign(samples[0].begin(), samples[0].end());
    breaks->assign({0, intervals});
    std::vector<bool> used(static_cast<size_t>(count), false);
    used[0] = true;
    for (int placed = 1; placed < count; ++placed) {
        // The unused curve with an end nearest the chain's end.
        const double* end = &(*row)[row->size() - 3];
        int next = -1;
        bool reversed = false;
        double nearest = 0.0;
        // Each unused curve is tried at both its ends. The nearest end wins, and a tie keeps the
        // first one found.
        for (int c = 0; c < count; ++c) {
            if (used[c]) continue;
            for (bool from_end : {false, true}) {
                const double d = gap(end, &samples[c][from_end ? last : 0]);
                if (next < 0 || d < nearest) {
                    next = c;
                    reversed = from_end;
                    nearest = d;
                }
            }
        }
        // A gap larger than the tolerance means the curves do not form one chain.
        if (nearest > tolerance) return false;
        used[next] = true;
        // The joining point is skipped, i = 1, so shared ends appear once. A reversed curve is
        // read from its far end back.
        for (int i = 1; i <= intervals; ++i) {
            const int k = reversed ? intervals - i : i;
            row->insert(row->end(), &samples[next][3 * static_cast<size_t>(k)],
                        &samples[next][3 * static_cast<size_t>(k)] + 3);
        }
        breaks->push_back(static_cast<int>(row->size() / 3) - 1);
    }
    // The loop closes onto its first point.
    double* end = &(*row)[row->size() - 3];
    // The loop must close within the tolerance. The last point is then overwritten with the first
    // so that the row closes exactly.
    if (gap(end, row->data()) > tolerance) return false;
    std::copy(row->data(), row->data() + 3, end);
    return true;
}

// Each point moved along the axis onto the side of the sphere the axis
// points to; a point whose line along the axis misses the sphere stays.
void onto_sphere_along_axis(const mc_mirror_surface_s& sphere, std::vector<double>* row) {
    const double* c = sphere.centre;
    const double* n = sphere.normal;
    const double r2 = sphere.radius * sphere.radius;
    // This solves |d + t n|² = r² for t, with n taken as unit length, and keeps the larger root.
    // For a centre at 0, r = 1, n = (0, 0, 1) and p = (0, 0, 0): b = 0, disc = 1, t = 1, and the
    // point moves to (0, 0, 1).
    for (size_t i = 0; i + 2 < row->size(); i += 3) {
        double* p = &(*row)[i];
        const double d[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
        const double b = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
        const double disc = b * b - (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - r2);
        if (disc < 0.0) continue;
        const double t = std::sqrt(disc) - b;
        for (int k = 0; k < 3; ++k) p[k] += t * n[k];
    }
}

}  // namespace

// Returns 0 with *sheet set, or 1. The surface's vertex is rewritten even when a later step fails,
// and its curvature is rewritten only on success.
int mc_trim_sphere_to_outline(const tag_t* curves, int count, double tolerance, tag_t* sheet,
                              mc_mirror_surface_s* surface) {
    if (!sheet) return 1;
    *sheet = NULL_TAG;
    // !(radius > 0) also rejects a NaN radius.
    if (!curves || count < 1 || !surface || !(surface->radius > 0.0)) return 1;
    const double* n = surface->normal;
    // The vertex is the point of the sphere along the axis from the centre, and the chaining below
    // needs a positive tolerance.
    for (int i = 0; i < 3; ++i) surface->vertex[i] = surface->centre[i] + surface->radius * n[i];
    // The curves brought onto the half sphere about the axis along the axis;
    // the cap is the region they enclose there, drawn in the sphere's own
    // parameters: the side holding the axis unless the curves leave it
    // outside, never more than they enclose.
    std::vector<double> row;
    std::vector<int> breaks;
    // The tolerance is floored at 1e-9 so that the chaining accepts ends that meet exactly.
    if (!outline_row(curves, count, std::max(tolerance, 1e-9), &row, &breaks)) return 1;
    onto_sphere_along_axis(*surface, &row);
    tag_t made = NULL_TAG;
    if (HM_MODL_create_sphere_patch(surface->centre, surface->radius, n, static_cast<int>(row.size() / 3), row.data(),
                                    static_cast<int>(breaks.size()), breaks.data(), &made) != 0 ||
        made == NULL_TAG)
        return 1;
    // Curvature is the reciprocal of the radius; a radius of 500 gives 0.002.
    surface->curvature = 1.0 / surface->radius;
    *sheet = made;
    return 0;
}

// Codes: 1 input, pierce, reflection or a ray parallel to the target; 5 and 6 the splines; 7 the
// target sheet. Codes 3, 2, 9 and 8 are returned after both sheets were tried, so a target sheet
// may exist with a nonzero status.
int mc_project_outline_through_mirror(const mc_geometry_set_s* set, int mode, const double eye[3],
                                      const mc_mirror_surface_s* surface, const double tolerances[2],
                                      const double* target_x, tag_t projection_target, tag_t* mirror_sheet,
                                      tag_t* target_sheet) {
    if (!mirror_sheet || !target_sheet) return 1;
    *mirror_sheet = *target_sheet = NULL_TAG;
    if (!set || !set->points || set->point_count < 3 || !eye || !surface || !tolerances || !target_x) return 1;
    const int n = set->point_count;
    std::vector<double> on_mirror(3 * static_cast<size_t>(n)), on_target(3 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double q[3], h[3], d[3];
        // Mode 1 first carries each outline point from the eye onto the mirror. Any other mode
        // takes the points as already on it.
        if (mode == 1) {
            if (HM_VD_MC_pierce(tolerances, surface, eye, set->points[i], q) != 0) return 1;
        } else {
            std::memcpy(q, set->points[i], sizeof q);
        }
        if (HM_VD_MC_reflex(surface, eye, q, tolerances, h, d) != 0) return 1;
        // A reflected ray along the target plane never reaches it.
        if (std::fabs(d[0]) <= 1e-10) return 1;
        // The reflected ray meets the plane x = target_x. For h[0] = 100, d[0] = -2 and target_x =
        // 40, t = 30, and the point lies 30 direction lengths along the ray.
        const double t = (*target_x - h[0]) / d[0];
        for (int k = 0; k < 3; ++k) {
            on_mirror[3 * i + k] = h[k];
            on_target[3 * i + k] = h[k] + d[k] * t;
        }
    }
    tag_t mirror_spline = NULL_TAG, target_spline = NULL_TAG;
    // The cleanup runs on every exit after the splines. A spline is handled only when its status
    // query returns 3, and the projected spline that replaced the target spline is included.
    const auto clean_up = [&] {
        for (tag_t spline : {mirror_spline, target_spline}) {
            if (spline == NULL_TAG || HM_OBJ_ask_status(spline) != 3) continue;
            (void)HM_OBJ_set_layer(spline, 256);
            (void)HM_OBJ_delete_object(spline);
        }
    };
    if (HM_VD_create_spline_thru_points_by_degree(n, on_mirror.data(), &mirror_spline) != 0) return clean_up(), 5;
    if (HM_VD_create_spline_thru_points_by_degree(n, on_target.data(), &target_spline) != 0) return clean_up(), 6;
    int status = 0;
    if (projection_target != NULL_TAG) {
        HM_CURVE_proj_curves_data_t data;
        (void)HM_CURVE_init_proj_curves_data(&data);
        data.proj_dir_method = HM_PROJ_ALONG_TARGET_NORMALS;
        tag_t group = NULL_TAG;
        if (HM_CURVE_create_proj_curves(1, &target_spline, 1, &projection_target, 1, &data, &group) != 0) {
            status = 3;
        } else {
            tag_t* members = nullptr;
            int count = 0;
            // After a failed group query the unprojected spline stays the target, and the target
            // sheet is still built from it.
            if (HM_GROUP_ask_group_data(group, &members, &count) != 0 || count < 1) {
                status = 2;
            } else {
                (void)HM_OBJ_delete_object(target_spline);
                // The first projected member becomes the target curve, and any further members are
                // deleted.
                target_spline = members[0];
                for (int i = 1; i < count; ++i) detail::delete_if_alive(members[i]);
            }
            SM_free(members);
            (void)HM_GROUP_ungroup_top(group);
        }
    }
    // The angle tolerance is multiplied by pi/180, and the third bound is 0.
    const double bounds[3] = {tolerances[0], tolerances[1] * 0.017453292519943295, 0.0};
    if (mc_create_bounded_plane(1, &target_spline, false, nullptr, 0, false, nullptr, bounds, target_sheet) != 0)
        return clean_up(), 7;
    // A surface without positive curvature bounds the mirror spline as a flat sheet.
    if (surface->curvature <= 0.0) {
        if (mc_create_bounded_plane(1, &mirror_spline, false, nullptr, 0, false, nullptr, bounds, mirror_sheet) != 0)
            status = 9;
    } else {
        // A copy takes the sphere trim's writes to vertex and curvature, so the caller's surface
        // stays unchanged.
        mc_mirror_surface_s local = *surface;
        if (mc_trim_sphere_to_outline(&mirror_spline, 1, tolerances[0], mirror_sheet, &local) != 0) status = 8;
    }
    clean_up();
    return status;
}

int mc_check_mirror_radius(mc_geometry_set_s* set, mc_data_2003_s* data, tag_t* sheet,
                           mc_mirror_surface_s* surface) {
    // Returns 0 on success or on an unrecognised fit status, 1 on bad input or a failed trim or
    // rebuild, 3 when the fitted circle is wider than the user's sphere, and 99 on fit status -1
    // or 2.
    if (!set || !data || !sheet || !surface || !set->points || set->point_count < 3) return 1;
    const double tolerance = data->distance_tolerance;
    const double R = data->mirror_radius[0];
    double sphere_centre[3], sphere_radius = 0.0, c[3], r = 0.0, n[3];
    const int fit = HM_VD_ask_leastsq_sphere(set->points, set->point_count, tolerance, sphere_centre, &sphere_radius,
                                             c, &r, n);
    if (fit == -1 || fit == 2) return 99;
    if (fit != 0 && fit != 1) return 0;
    // The axis is turned to face +x, which fixes the side on which the centre is placed.
    if (n[0] < 0.0)
        for (double& v : n) v = -v;
    // A radius mismatch only adds a message. With fit status 1 it is not checked.
    if (fit == 0 && std::fabs(sphere_radius - R) > tolerance)
        mc_add_message(data, "\nCalculated radius differs from user specified");
    // A circle of radius r fits on a sphere of radius R only while r ≤ R.
    if (r > R) {
        mc_add_message(data, "\nInvalid radius for given mirror geometry");
        return 3;
    }
    // The user's sphere through the outline's circle, its centre on the
    // circle's axis behind the mirror.
    const double back = std::sqrt(R * R - r * r);
    for (int i = 0; i < 3; ++i) {
        surface->centre[i] = c[i] - n[i] * back;
        surface->normal[i] = n[i];
    }
    surface->radius = R;
    // The trim reads set->curves before the rebuild below frees them, so this order must be kept.
    if (mc_trim_sphere_to_outline(set->curves, set->curve_count, tolerance, sheet, surface) != 0) return 1;
    // The set is rebuilt from the new spherical sheet, replacing the flat outline with the
    // sphere's own.
    return mc_build_geometry_set(*sheet, nullptr, 0, set) == 0 ? 0 : 1;
}

}  // namespace carvell::r2003
