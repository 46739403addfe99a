// The spline model of the tire envelope: the tire profile prepared from the
// caller's points, the radial section angles, the profile spline with the
// wheel, tire and spindle lines, a circle for every spindle position and
// profile point, and for each radial section the outermost crossings of
// those circles with the section's half-plane, which become its spline.
#include "envelope_internal.h"
#include "toolbox/detail/constants.h"

#include "belmorra.h"
#include "elvosk.h"
#include "omvra.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace carvell::envelope {
namespace {

// Each regular angle is radial_start plus a whole multiple of this step, computed afresh for every
// k so no rounding builds up from one angle to the next.
constexpr double kSectionStep = 15.0;   // degrees between regular radial sections
// Once the section loop reaches this layer it stops advancing, so every later section shares it.
constexpr int kLastLayer = 255;

// Appends an angle; false (after the dialog) when the list is full.
bool push_angle(tire_envelope_params_s* p, double a) {
    // At the limit num_sections is left as it is and the caller returns failure at once; the
    // angles already pushed stay in the list.
    if (p->num_sections >= TIRE_ENVELOPE_MAX_SECTIONS) {
        warn("Number of Radial Sections", {"Number of radial sections exceeded program limits"});
        return false;
    }
    p->section_angles[p->num_sections++] = a;
    return true;
}

// With an identity system the point is already absolute; otherwise it is mapped in place, the same
// array serving as input and output.
void to_absolute(const tire_envelope_params_s* p, bool identity, double point[3]) {
    if (!identity) VD_map_point_csys2abs(point, p->csys_origin, p->csys_matrix, point);
}

// Both ends go through m first, from the local frame to model coordinates, and then into the
// absolute system. A failed creation is reported under the create_profile_spline label, the name
// of the one function in this file that calls it.
int create_line(const double m[12], const double a[3], const double b[3], const tire_envelope_params_s* p,
                bool identity, tag_t* line) {
    HM_CURVE_line_t coords;
    mtx34_transform_point(m, a, coords.start_point);
    mtx34_transform_point(m, b, coords.end_point);
    to_absolute(p, identity, coords.start_point);
    to_absolute(p, identity, coords.end_point);
    return ENVELOPE_CHECK("create_profile_spline", HM_CURVE_create_line(&coords, line));
}

// Only the first two coordinates count, so profile points are compared in their own plane.
double distance2d(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// For positions n-2 down to 0, the point among 0..i nearest to the point at
// i+1 is swapped into position i: the half runs from the centerline outward.
void order_half_from_centerline(std::vector<std::pair<double, double>>& pts) {
    // With the centerline point at n-1, position n-2 receives the point nearest to it, n-3 the
    // point nearest that one, and so on. Read from the end backwards, the half is a greedy
    // nearest-neighbour chain.
    const int n = static_cast<int>(pts.size());
    for (int i = n - 2; i >= 0; --i) {
        int nearest = i;
        double best = 1e300;
        for (int k = 0; k <= i; ++k) {
            const double d = std::hypot(pts[k].first - pts[i + 1].first, pts[k].second - pts[i + 1].second);
            if (d < best) {
                best = d;
                nearest = k;
            }
        }
        std::swap(pts[i], pts[nearest]);
    }
}

// Precondition: at least 2 points, which read_tire_file checks. The first point lying exactly on x
// = 0 is moved to the end. Only an exact zero counts, so a profile whose nearest point sits at x =
// 1e-12 fails.
int prepare_half_profile(std::vector<std::pair<double, double>>& pts) {
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < n - 1; ++i)
        if (pts[i].first == 0.0) {
            std::swap(pts[i], pts[n - 1]);
            break;
        }
    if (pts[n - 1].first != 0.0) {
        warn("Tire Profile Point", {"ERROR: No tire profile point on the tire centerline"});
        return kFailed;
    }
    order_half_from_centerline(pts);
    // Every point but the centerline one is appended again, negated in x and in reverse order, so
    // n half points give 2n-1. For example, 3 points give 5, running from the chain's far end
    // through the centerline to its mirror.
    for (int i = n - 2; i >= 0; --i) pts.emplace_back(-pts[i].first, pts[i].second);
    return 0;
}

// Inserts the spline point between every two consecutive points farther
// apart than the average spacing.
int densify_profile(std::vector<std::pair<double, double>>& pts) {
    // The threshold is the summed gap length divided by the number of points. For example, gaps of
    // 2 and 4 over 3 points give 6/3 = 2, so only the gap of 4 gets a new point, because a gap
    // equal to the average is skipped.
    const int n = static_cast<int>(pts.size());
    double sum = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        sum += std::hypot(pts[i + 1].first - pts[i].first, pts[i + 1].second - pts[i].second);
    const double average = sum / n;
    std::vector<double> xyz;
    for (auto& q : pts) xyz.insert(xyz.end(), {q.first, q.second, 0.0});
    (void)HM_DISP_set_display(0);
    tag_t spline = 0;
    const int made = create_spline_thru_pts(n, xyz.data(), &spline);
    (void)HM_DISP_set_display(1);
    if (made != 0) {
        warn("2D Profile Spline", {"ERROR creating 2D profile spline."});
        return kFailed;
    }
    // Each input point's parameter comes from its nearest point on the spline. Halfway between two
    // neighbours' parameters, the inserted point lies on the curve rather than on their chord.
    std::vector<double> t(n);
    for (int i = 0; i < n; ++i) {
        double nearest[3];
        (void)eval_spline_pt(spline, &xyz[3 * i], &t[i], nearest);
    }
    for (int i = 0; i + 1 < n; ++i) {
        if (std::hypot(pts[i + 1].first - pts[i].first, pts[i + 1].second - pts[i].second) <= average) continue;
        double point[3], tangent[3];
        // A failed evaluation leaves that gap as it is. New points go on the end and are put in
        // place by the reordering below.
        if (eval_spline(spline, 0.5 * (t[i] + t[i + 1]), point, tangent) == 0) pts.emplace_back(point[0], point[1]);
    }
    (void)HM_OBJ_delete_object(spline);
    // Nearest-neighbour order from the first point.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        size_t nearest = i + 1;
        double best = 1e300;
        for (size_t k = i + 1; k < pts.size(); ++k) {
            const double d = std::hypot(pts[k].first - pts[i].first, pts[k].second - pts[i].second);
            if (d < best) {
                best = d;
                nearest = k;
            }
        }
        // Each step swaps the remaining point nearest the current one into the next slot. The
        // first point stays fixed, and an appended midpoint is pulled in beside its gap's ends as
        // the chain reaches them.
        std::swap(pts[i + 1], pts[nearest]);
    }
    return 0;
}

// Checked after mirroring and again after densifying, since each can raise the count: mirroring to
// 2n-1, densifying by up to one point per gap.
bool profile_fits(size_t count) {
    if (count <= TIRE_ENVELOPE_MAX_PROFILE_PTS) return true;
    warn("Tire Profile Point", {"ERROR: The prepared tire profile has more than 100 points"});
    return false;
}

// Points come as x, y, z triples, and a trailing partial triple is ignored. A created point joins
// the group when one exists; a failed creation is reported and the rest are still made.
void create_section_points(tire_envelope_params_s* p, bool identity, const std::vector<double>& points) {
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        double q[3] = {points[i], points[i + 1], points[i + 2]};
        to_absolute(p, identity, q);
        tag_t point = 0;
        if (ENVELOPE_CHECK("gen_spline_model", HM_CURVE_create_point(q, &point)) == 0 && p->thegroup)
            (void)HM_GROUP_add_member_to_group(point, p->thegroup);
    }
}

}  // namespace

// Example: start 60 and end 120 give 60, 67.5, 75, 80, 85, 90, 95, 100, 105, 112.5 and 120. Extra
// angles are inserted only before a regular angle within 0.1 of 75, 90, 105 or 120 that is not the
// first, so a start of 75 gets no 67.5. A start greater than the end gives no sections yet still
// succeeds.
int set_radial_section_angles(tire_envelope_params_s* p) {
    p->num_sections = 0;
    if (p->radial_start > p->radial_end) return 0;
    for (int k = 0;; ++k) {
        const double a = p->radial_start + k * kSectionStep;
        if (a > p->radial_end) break;
        if (p->num_sections > 0) {
            if (std::fabs(a - 75.0) < 0.1 && !push_angle(p, 67.5)) return kFailed;
            if (std::fabs(a - 90.0) < 0.1 && (!push_angle(p, 80.0) || !push_angle(p, 85.0))) return kFailed;
            if (std::fabs(a - 105.0) < 0.1 && (!push_angle(p, 95.0) || !push_angle(p, 100.0))) return kFailed;
            if (std::fabs(a - 120.0) < 0.1 && !push_angle(p, 112.5)) return kFailed;
        }
        if (!push_angle(p, a)) return kFailed;
    }
    return 0;
}

// Precondition: profile_pts holds num_profile_pts caller points. Every failure returns before the
// write-back below, leaving the caller's points untouched. On success the array and count are
// replaced by the prepared profile.
int read_tire_file(tire_envelope_params_s* p) {
    const int n = p->num_profile_pts;
    if (n < 2 || n > TIRE_ENVELOPE_MAX_PROFILE_PTS) {
        warn("Tire Profile Point", {"ERROR: The tire profile needs 2 to 100 points"});
        return kFailed;
    }
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(p->profile_pts[i][0], p->profile_pts[i][1]);
    // Every pair is compared. Two points within 1e-9 of each other in both coordinates count as
    // coincident.
    for (int i = 0; i < n; ++i)
        for (int k = i + 1; k < n; ++k)
            if (std::fabs(pts[i].first - pts[k].first) < 1e-9 && std::fabs(pts[i].second - pts[k].second) < 1e-9) {
                warn("Coincident Points", {"Tire profile file has coincident points!"});
                return kFailed;
            }
    if (p->half_profile && prepare_half_profile(pts) != 0) return kFailed;
    if (!profile_fits(pts.size())) return kFailed;
    // Mirroring only negates the first coordinate, so raising every second coordinate by half the
    // rim diameter afterwards gives the same result as doing it before.
    for (auto& q : pts) q.second += 0.5 * p->rim_diameter;
    if (densify_profile(pts) != 0) return kFailed;
    if (!profile_fits(pts.size())) return kFailed;
    double largest = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
        p->profile_pts[i][0] = pts[i].first;
        p->profile_pts[i][1] = pts[i].second;
        if (i > 0) largest = std::max(largest, distance2d(p->profile_pts[i], p->profile_pts[i - 1]));
    }
    p->num_profile_pts = static_cast<int>(pts.size());
    // The largest gap between consecutive points of the final, densified profile becomes
    // concavity_base.
    p->concavity_base = largest;
    return 0;
}

// points holds count x, y, z triples; a count of zero or less gives an empty list.
int create_spline_thru_pts(int count, const double* points, tag_t* spline) {
    *spline = 0;
    std::vector<HM_CURVE_thru_point_t> thru(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        HM_CURVE_thru_point_t& t = thru[i];
        t = HM_CURVE_thru_point_t{};
        for (int k = 0; k < 3; ++k) t.point[k] = points[3 * i + k];
        // The two end points get a slope type that differs from the one used for interior points;
        // every point gets the same curvature type.
        t.slope_type = (i == 0 || i == count - 1) ? 0 : -1;
        t.crvatr_type = -1;
    }
    const int code = ENVELOPE_CHECK("create_spline_thru_pts",
                                    HM_CURVE_create_spline_thru_pts(3, 0, count, thru.data(), nullptr, 1, spline));
    // On failure every point is printed to standard output before kFailed is returned.
    if (code != 0) {
        for (int i = 0; i < count; ++i)
            std::printf("pt %d   %.2f  %.2f  %.2f\n", i, points[3 * i], points[3 * i + 1], points[3 * i + 2]);
        return kFailed;
    }
    // A zero tag after a reported success is still a failure, with its own dialog.
    if (*spline == 0) {
        warn("2D Spline", {"Error creating 2D spline!"});
        return kFailed;
    }
    return 0;
}

// d is the design spindle's direction. The frame has axes v, w and d as its columns, with its
// origin at the design point. w = d x (-side, 0, 0) is zero when d lies along x or side is 0; v =
// w x d then completes the set.
int create_profile_spline(tire_envelope_params_s* p, const double d[3], tag_t* profile_spline, tag_t* wheel_line,
                          tag_t* tire_line, tag_t* spindle_line) {
    const double v0[3] = {-p->side, 0.0, 0.0};
    double w[3], v[3];
    vec3_cross(d, v0, w);
    if (vec3_unitize_or_zero(w, w) == 0.0) {
        warn("Spindle", {"ERROR 62: Design position spindle is parallel to XZ plane"});
        return kFailed;
    }
    vec3_cross(w, d, v);
    if (vec3_unitize_or_zero(v, v) == 0.0) {
        warn("Spindle", {"ERROR 63: Design position spindle is nearly vertical"});
        return kFailed;
    }
    double m[12];
    mtx34_from_axes(v, w, d, p->design_point, m);
    const bool identity = VD_csys_is_identity(p->csys_origin, p->csys_matrix);
    std::vector<double> pts;
    for (int i = 0; i < p->num_profile_pts; ++i) {
        // Each profile point is placed in the frame's w-d plane: its second coordinate along w,
        // and its first, negated, along d.
        const double local[3] = {0.0, p->profile_pts[i][1], -p->profile_pts[i][0]};
        double q[3];
        mtx34_transform_point(m, local, q);
        to_absolute(p, identity, q);
        pts.insert(pts.end(), {q[0], q[1], q[2]});
    }
    (void)HM_LAYER_set_status(p->profile_layer, HM_LAYER_WORK_LAYER);
    if (create_spline_thru_pts(p->num_profile_pts, pts.data(), profile_spline) != 0) return kFailed;
    (void)HM_OBJ_set_color(*profile_spline, 3);
    (void)HM_LAYER_set_status(p->spindle_line_layer, HM_LAYER_WORK_LAYER);
    // The wheel and tire lines run 400 units along w from the frame, and the tire line is set off
    // by centerline_shift along d.
    const double o[3] = {0, 0, 0}, far[3] = {0, 400, 0};
    const double c = p->centerline_shift;
    const double tire0[3] = {0, 0, c}, tire1[3] = {0, 400, c};
    if (create_line(m, o, far, p, identity, wheel_line) != 0) return kFailed;
    (void)HM_OBJ_set_color(*wheel_line, 5);
    // Each line is also recorded in part_members, in the order wheel, tire, spindle.
    p->part_members[p->num_part_members++] = *wheel_line;
    if (create_line(m, tire0, tire1, p, identity, tire_line) != 0) return kFailed;
    (void)HM_OBJ_set_color(*tire_line, 3);
    p->part_members[p->num_part_members++] = *tire_line;
    // The spindle line's ends are already model coordinates, so it goes through the identity
    // frame. It runs from the design point to 100 units along -d.
    const double identity_m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    double end[3];
    vec3_scale(d, -100.0, end);
    vec3_add(p->design_point, end, end);
    if (create_line(identity_m, p->design_point, end, p, identity, spindle_line) != 0) return kFailed;
    (void)HM_OBJ_set_color(*spindle_line, 5);
    p->part_members[p->num_part_members++] = *spindle_line;
    const tag_t members[4] = {*profile_spline, *wheel_line, *tire_line, *spindle_line};
    // The group stored in thegroup is the one that later section splines and point clouds join.
    if (ENVELOPE_CHECK("create_profile_spline", HM_GROUP_create_group(members, 4, &p->thegroup)) != 0) return kFailed;
    return 0;
}

// Builds one frame per spindle point, with axes u, w and d and an origin at the point relative to
// the design point; turns keeps the rigid inverse of that frame. A record whose d lies along x
// gives a zero w and is skipped and counted. All skipped records share a single dialog, and the
// function itself returns 0.
int build_circle_frames(const tire_envelope_params_s* p, const double* points, const double* directions,
                        int record_count, CircleFrames* circles) {
    circles->turns.clear();
    circles->turns_back.clear();
    circles->first.clear();
    circles->list.clear();
    const double x_axis[3] = {1, 0, 0};
    int skipped = 0;
    for (int i = 0; i < record_count; ++i) {
        const double* d = directions + 3 * i;
        double w[3], u[3], origin[3];
        vec3_cross(d, x_axis, w);
        if (vec3_unitize_or_zero(w, w) == 0.0) {
            ++skipped;
            continue;
        }
        vec3_cross(w, d, u);
        if (vec3_unitize_or_zero(u, u) == 0.0) {
            ++skipped;
            continue;
        }
        vec3_sub(points + 3 * i, p->design_point, origin);
        double frame[12], inverse[12];
        mtx34_from_axes(u, w, d, origin, frame);
        mtx34_invert_rigid(frame, inverse);
        circles->turns.insert(circles->turns.end(), inverse, inverse + 12);
        // first[r] is the index of record r's first circle. With the sentinel pushed after the
        // loop, record r's circles run from first[r] up to first[r+1], an empty range when there
        // are no profile points.
        circles->first.push_back(static_cast<int>(circles->size()));
        for (int j = 0; j < p->num_profile_pts; ++j) {
            // Adding profile x to the third translation raises every mapped point's local z by
            // that amount. The shifted translation, where the design point lands, becomes the
            // circle's centre, and profile y becomes its radius. The inverse's translation is the
            // circle's origin relative to the design point. The subtraction below restores the
            // record's own inverse for the next profile point.
            inverse[11] += p->profile_pts[j][0];
            double back[12];
            mtx34_invert_rigid(inverse, back);
            // The way back turns alike for all the record's circles.
            if (j == 0) circles->turns_back.insert(circles->turns_back.end(), back, back + 12);
            circles->list.push_back(
                {{inverse[3], inverse[7], inverse[11]}, p->profile_pts[j][1], {back[3], back[7], back[11]}});
            inverse[11] -= p->profile_pts[j][0];
        }
        // This keeps exactly one 12-value entry in turns_back for every kept record, so indexing
        // by record stays aligned.
        if (p->num_profile_pts < 1) circles->turns_back.insert(circles->turns_back.end(), inverse, inverse + 12);
    }
    circles->first.push_back(static_cast<int>(circles->size()));
    if (skipped) warn("Spindle Points File", {"Spindle points file has spindles parallel to XZ plane"});
    return 0;
}

namespace {

// A record whose circles' planes the section's plane does not cross: the
// section's normal lies along their axis.
int report_parallel_circle(const CircleFrames& circles, size_t record, int k, const double B[3]) {
    double T[12];
    std::copy_n(circles.turns.data() + 12 * record, 12, T);
    const double* o = circles.list[k].centre;
    T[3] = o[0], T[7] = o[1], T[11] = o[2];
    char text[128];
    syslog("\nZero length plane vector or circle matrix:\n");
    std::snprintf(text, sizeof text, "aplane_z:\n   %8.3f %8.3f %8.3f\n", B[0], B[1], B[2]);
    syslog(text);
    std::snprintf(text, sizeof text, "mata2l[%d]", k);
    print_matrix_to_syslog(text, T);
    warn("Syslog", {"Report error in syslog"});
    return kFailed;
}

// Whether a lies nearer to `to` than b, as their distances compare (one
// rounded square root against another), mostly without the roots: a root
// never falls as its square grows, and squares a part in 1e12 apart or more
// have roots apart; only squares closer than that ask the roots.
bool nearer(const double a[3], const double b[3], const double to[3]) {
    // Example: sa = 1 and sb = 4 give true without any root. Equal squares give false, so a tie
    // keeps b.
    constexpr double kSquaresApart = 1.0 - 1e-12;
    double da[3], db[3];
    vec3_sub(a, to, da);
    vec3_sub(b, to, db);
    const double sa = vec3_dot(da, da), sb = vec3_dot(db, db);
    if (!(sa < sb)) return false;
    if (sa < sb * kSquaresApart) return true;
    return std::sqrt(sa) < std::sqrt(sb);
}

}  // namespace

// A and B are unit vectors in the XZ plane with A.B = 0. At 0 degrees, A = (-1,0,0) and B =
// (0,0,1); at 90 degrees, A = (0,0,1) and B = (1,0,0). A points into the section's half-plane and
// B is its plane's normal.
void section_axes(double degrees, double A[3], double B[3]) {
    const double a = degrees * detail::kRadiansPerDegree;
    A[0] = -std::cos(a);
    A[1] = 0.0;
    A[2] = std::sin(a);
    B[0] = std::sin(a);
    B[1] = 0.0;
    B[2] = std::cos(a);
}

int intersect_section_circles(const CircleFrames& circles, const double A[3], const double B[3],
                              const double design_point[3], std::vector<double>* points) {
    points->clear();
    double far[3];
    // far lies 10000 along A. Of each circle's two crossings, the one nearer to far is kept, which
    // is the crossing reaching farthest out on the section's side.
    vec3_scale(A, 10000.0, far);
    const double minus_x[3] = {-1, 0, 0};
    // reverse holds when B's dot product with -x exceeds 0.9999; it then flips the sign of every
    // circle's offset c.
    const bool reverse = vec3_dot(minus_x, B) > 0.9999;
    for (size_t record = 0; record + 1 < circles.first.size(); ++record) {
        const int begin = circles.first[record], end = circles.first[record + 1];
        if (begin == end) continue;
        // The section plane's normal in the record's circles' frame: one turn
        // for all of them.
        double n[3];
        mtx34_rotate_vector(circles.turns.data() + 12 * record, B, n);
        const double h = std::hypot(n[0], n[1]);
        // When n lies along the circles' axis, the section plane is parallel to all of the
        // record's circles. The whole call then fails after logging, with no points kept from
        // later records.
        if (h == 0.0) return report_parallel_circle(circles, record, begin, B);
        const double ex = n[0] / h, ey = n[1] / h;
        double back[12];
        std::copy_n(circles.turns_back.data() + 12 * record, 12, back);
        for (int k = begin; k < end; ++k) {
            // The circle's centre in its own plane's frame, and its radius.
            const CircleFrames::Circle& circle = circles.list[k];
            const double* o = circle.centre;
            const double r = circle.radius;
            // The section plane meets the circle's plane in the line ex X + ey Y = c. Substituting
            // into X^2 + Y^2 = r^2 gives X = ex c plus or minus sqrt(D). For example, ex = 0, ey =
            // 1, c = 3 and r = 5 give D = 16 and crossings (4, 3) and (-4, 3). D < 0 means the
            // line misses the circle, which then adds no point.
            double c = vec3_dot(n, o);
            if (reverse) c = -c;
            c /= h;
            double X[2], Y[2];
            if (std::fabs(ey) > 0.0001) {
                const double D = ex * ex * c * c - c * c + r * r * ey * ey;
                if (D < 0.0) continue;
                X[0] = ex * c + std::sqrt(D);
                X[1] = ex * c - std::sqrt(D);
                Y[0] = (c - X[0] * ex) / ey;
                Y[1] = (c - X[1] * ex) / ey;
            } else {
                const double D = r * r - c * c;
                if (D < 0.0) continue;
                X[0] = X[1] = c;
                Y[0] = std::sqrt(D);
                Y[1] = -std::sqrt(D);
            }
            // The rotation back is copied once per record. Only the translation changes per
            // circle, so that each crossing lands relative to the design point.
            back[3] = circle.back[0], back[7] = circle.back[1], back[11] = circle.back[2];
            double q[2][3];
            for (int s = 0; s < 2; ++s) {
                const double local[3] = {X[s], Y[s], 0.0};
                mtx34_transform_point(back, local, q[s]);
            }
            // The crossing nearer to far wins, with ties going to q[0]. It is kept only if its dot
            // product with far is positive, on A's side, and is then shifted back to model
            // coordinates.
            const int pick = nearer(q[1], q[0], far) ? 1 : 0;
            if (vec3_dot(q[pick], far) > 0.0)
                for (int i = 0; i < 3; ++i) points->push_back(q[pick][i] + design_point[i]);
        }
    }
    return 0;
}

namespace {

// The section loop of the spline model, from the first section on.
int build_sections(tire_envelope_params_s* p, const CircleFrames& circles, int* num_splines, tag_t* spline_tags) {
    const bool identity = VD_csys_is_identity(p->csys_origin, p->csys_matrix);
    int result = 0;
    // Section s goes on layer sec1_layer + s, unless single_layer is 1; for example, a first layer
    // of 10 puts sections on 10, 11, 12 and so on, up to the last layer.
    int layer = p->sec1_layer;
    std::vector<double> points;
    for (int s = 0; s < p->num_sections; ++s) {
        const double a = p->section_angles[s];
        char text[64];
        std::snprintf(text, sizeof text, "Section %.1f", a);
        (void)UI_set_status(text);
        if (p->offset_from_file) {
            p->cur_offset_section = -1;
            for (int r = 0; r < p->num_offset_sections; ++r)
                if (std::fabs(p->offset_angles[r] - a) <= 0.1) p->cur_offset_section = r;
            if (p->cur_offset_section < 0) {
                std::snprintf(text, sizeof text, "ERROR: Section %6.1f has no offset values", a);
                warn("Offset", {text});
                return kFailed;
            }
        }
        (void)HM_LAYER_set_status(layer, HM_LAYER_WORK_LAYER);
        if (p->single_layer != 1 && layer < kLastLayer) ++layer;
        double A[3], B[3];
        section_axes(a, A, B);
        if (const int code = intersect_section_circles(circles, A, B, p->design_point, &points))
            return code;
        tag_t spline = 0;
        const int made = develop_radial_spline(p, A, B, points, &spline);
        // Running out of memory ends the loop at once.
        if (made == kOutOfMemory) return kFailed;
        // One failed section fails the run; the others are still made.
        if (made != 0) {
            std::snprintf(text, sizeof text, "\nSection %.1f failed\n", a);
            syslog(text);
            result = kFailed;
        }
        if (made == 0) {
            // spline_tags must have room for num_sections tags, since each section adds at most
            // one.
            spline_tags[(*num_splines)++] = spline;
            if (p->thegroup) (void)HM_GROUP_add_member_to_group(spline, p->thegroup);
        }
        if (p->point_cloud) {
            std::snprintf(text, sizeof text, "Section %.1f  Creating points", a);
            (void)UI_set_status(text);
            // The section's points are made whether or not its spline was.
            create_section_points(p, identity, points);
        }
    }
    return result;
}

}  // namespace

bool load_swept_circles(const tire_envelope_params_s* p, SweptCircles* swept) {
    // While this is alive, all dialogs and log lines are suppressed, up to return.
    const QuietReports quiet;
    tire_envelope_params_s& s = swept->scratch;
    // The run's parameters are copied into scratch with the log file cleared, so p itself is not
    // changed. Every failure, including running out of memory, simply returns false.
    s = *p;
    s.log_file = nullptr;
    SpindleCount count;
    if (p->num_profile_pts < 1 || count_spindle_records(&s, &count) != 0 || count.capacity == 0) return false;
    std::vector<double> points, directions;
    int records = 0;
    try {
        if (read_spindle_points(&s, count.has_header, count.capacity, &points, &directions, &records) != 0)
            return false;
        // The copy must still be the run's: the same design position.
        if (vec3_distance(s.design_point, p->design_point) > 1e-9 || s.side != p->side) return false;
        // concavity_base is set from p after the read.
        s.concavity_base = p->concavity_base;
        build_circle_frames(&s, points.data(), directions.data(), records, &swept->circles);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // True only when at least one circle was built; if every record is skipped, none is.
    return swept->circles.size() != 0;
}

// Needs a successful load_swept_circles first. Each call works on a fresh heap copy of scratch
// holding just its one angle. swept->cut is reused as the crossing buffer and holds this section's
// points afterwards.
int swept_section(SweptCircles* swept, double a, tag_t* spline) {
    *spline = 0;
    const QuietReports quiet;
    // The section's own block: its offset row found or interpolated as the
    // run finds one for each of its sections.
    auto block = std::make_unique<tire_envelope_params_s>(swept->scratch);
    block->num_sections = 1;
    block->section_angles[0] = a;
    if (block->offset_from_file) {
        if (prepare_section_offsets(block.get()) != 0) return kFailed;
        block->cur_offset_section = -1;
        for (int r = 0; r < block->num_offset_sections; ++r)
            if (std::fabs(block->offset_angles[r] - a) <= 0.1) block->cur_offset_section = r;
        // If no row lies within 0.1 degree, the section fails without a dialog, since reports are
        // quiet here.
        if (block->cur_offset_section < 0) return kFailed;
    }
    double A[3], B[3];
    section_axes(a, A, B);
    if (const int code = intersect_section_circles(swept->circles, A, B, block->design_point, &swept->cut))
        return code;
    return develop_radial_spline(block.get(), A, B, swept->cut, spline);
}

// Steps run in order, and each failure returns at once: profile, offsets, spindle copy, record
// count, spindle read, profile spline, circles, sections. The profile's x values are shifted by
// centerline_shift before the profile spline and circles are built, so both use the shifted
// profile. The first record's direction is taken as the design spindle.
int gen_spline_model(tire_envelope_params_s* p, int* num_splines, tag_t* spline_tags, tag_t* profile_spline,
                     tag_t* wheel_line, tag_t* tire_line, tag_t* spindle_line) {
    *num_splines = 0;
    if (read_tire_file(p) != 0) return kFailed;
    if (p->offset_from_file && prepare_section_offsets(p) != 0) return kFailed;
    if (generate_spindle_copy(p) != 0) return kFailed;
    SpindleCount count;
    if (count_spindle_records(p, &count) != 0) return kFailed;
    if (count.capacity == 0) {
        warn("Spindle Points", {"Zero spindle points in spindle points file"});
        return kFailed;
    }
    char text[64];
    std::snprintf(text, sizeof text, "\n%d points in spindle file\n", count.capacity);
    syslog(text);
    std::vector<double> points, directions;
    CircleFrames circles;
    int records = 0;
    try {
        const int result = read_spindle_points(p, count.has_header, count.capacity, &points, &directions, &records);
        // A failed read returns its own code rather than kFailed.
        if (result != 0) return result;
        for (int i = 0; i < p->num_profile_pts; ++i) p->profile_pts[i][0] -= p->centerline_shift;
        if (create_profile_spline(p, directions.data(), profile_spline, wheel_line, tire_line, spindle_line) != 0)
            return kFailed;
        build_circle_frames(p, points.data(), directions.data(), records, &circles);
    } catch (const std::bad_alloc&) {
        // Running out of memory anywhere in the read, the profile spline or the circle building
        // ends here.
        warn("Memory", {"Error allocating memory.  Check kernel parameters."});
        return kFailed;
    }
    // The sections' result is the run's result. Failed sections make it kFailed, yet the splines
    // that were made still count in num_splines.
    return build_sections(p, circles, num_splines, spline_tags);
}

}  // namespace carvell::envelope
