// The 2003 release's wiped area: the circles of the blade's inner and outer
// ends about each pivot on the glass above pivot 1, and the outline of the
// band (one wiper) or of the two bands (two wipers) as point lists.
#include "r2003_windshield.h"
#include "windshield.h"
#include "windshield/ws_internal.h"

#include "hm_vd.h"
#include "hm_vd_curve.h"
#include "toolbox/detail/owners.h"
#include "toolbox/detail/vec3.h"
#include "toolbox/detail/undo_scope.h"

#include "elvosk.h"
#include "omvra.h"
#include "quillon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using namespace carvell;
using r2003::Points;

enum WiperMode { kTandem = 0, kOpposed = 1, kOneWiper = 2 };
// Two circles touch when they come this close (part units).
constexpr double kTouchDistance = 0.001;
// Two ends of stretches this close are one point.
constexpr double kSamePoint = kTouchDistance;
constexpr int kFarther = 1, kNearer = 0;

struct Point {
    double p[3] = {0, 0, 0};
};

// The glass each circle lies on: each face copied as a sheet and cut by the
// horizontal plane through pivot 1, keeping the glass above it. The copies go
// with the owner.
struct GlassAbovePivot {
    detail::Temporaries copies;
    std::vector<tag_t> faces;

    GlassAbovePivot(int face_count, const tag_t* given, const double pivot1[3]) {
        const double down[3] = {0.0, 0.0, -1.0};
        tag_t plane = 0;
        if (HM_MODL_create_plane(pivot1, down, &plane) || copies.add(plane) == 0) return;
        // One unit against the plane's normal: the side the wipers sweep.
        double keep[3];
        HM_VD_create_point_by_distance(pivot1, down, -1.0, keep);
        double tolerance = 0.0;
        (void)HM_MODL_ask_distance_tolerance(&tolerance);
        for (int i = 0; i < face_count; ++i) {
            tag_t copy = 0;
            if (HM_MODL_extract_face(given[i], 0, &copy) || copies.add(copy) == 0) continue;
            if (r2003::ws_old_plane_crosses_edges(copy, plane)) {
                const HM_MODL_trim_object_t bound = {plane, 1};
                const HM_MODL_proj_method_t projection{};
                int gap_count = 0;
                detail::SmBlock<double> gaps;
                (void)HM_VD_WS_trim_sheet(copy, 1, &bound, &projection, 1, 1, keep, tolerance, &gap_count,
                                          gaps.out());
            }
            detail::HostList copy_faces;
            if (HM_MODL_ask_body_faces(copy, copy_faces.out()) == 0 && !copy_faces.items().empty())
                faces.push_back(copy_faces.items().front());
        }
    }
};

using r2003::GlassCircle;

// The circles of both blade ends about a pivot (empty where there is none).
struct Band {
    GlassCircle outer, inner;
};

GlassCircle circle_about(const std::vector<tag_t>& faces, const double pivot[3], double diameter,
                         detail::Temporaries& made) {
    GlassCircle circle = r2003::ws_old_sphere_section(int(faces.size()), faces.data(), pivot, diameter);
    for (const r2003::CircleRun& run : circle) made.add(run.curve);
    return circle;
}

Band band_about(const std::vector<tag_t>& faces, const double pivot[3], double arm, double blade,
                detail::Temporaries& made) {
    return {circle_about(faces, pivot, 2.0 * arm + blade, made), circle_about(faces, pivot, 2.0 * arm - blade, made)};
}

Point start_of(const GlassCircle& circle) {
    Point p;
    detail::copy3(circle.front().start, p.p);
    return p;
}
Point end_of(const GlassCircle& circle) {
    Point p;
    detail::copy3(circle.back().end, p.p);
    return p;
}

// The run of the circle that holds the point (the nearest); -1 when none can be asked.
int run_holding(const GlassCircle& circle, const Point& point) {
    int best = -1;
    double nearest = 0.0;
    for (std::size_t i = 0; i < circle.size(); ++i) {
        double t = 0.0, foot[3];
        if (HM_MODL_ask_curve_parm(circle[i].curve, point.p, &t, foot)) return -1;
        const double d = detail::distance3(foot, point.p);
        if (best < 0 || d < nearest) best = int(i), nearest = d;
    }
    return best;
}

// A stretch of a wiped-outline curve: on a run of a circle from one point to
// the other, or (curve 0) along the glass between two runs.
struct Stretch {
    tag_t curve;
    Point from, to;
};

// Samples along a run between two of its points when measuring a stretch.
constexpr int kLengthSamples = 17;

double length_of(const Stretch& s) {
    if (s.curve == 0) return detail::distance3(s.from.p, s.to.p);
    Points points;
    if (windshield::ws_curve_points_between(s.curve, s.from.p, s.to.p, kLengthSamples, points)) return -1.0;
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) length += detail::distance3(points[i - 1].data(), points[i].data());
    return length;
}

// The intervals of n - 1 given to the stretches by their lengths, each at
// least one, so that every corner where the circle meets the glass edge is
// a point of the curve; empty when there are fewer than the stretches.
std::vector<int> intervals_by_length(const std::vector<double>& lengths, int n) {
    const int spare = n - 1 - int(lengths.size());
    if (spare < 0) return {};
    double total = 0.0;
    for (double l : lengths) total += l;
    std::vector<int> intervals(lengths.size(), 1);
    std::vector<std::pair<double, std::size_t>> remainders;
    int given = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const double share = total > 0.0 ? spare * lengths[i] / total : double(spare) / double(lengths.size());
        intervals[i] += int(share);
        given += int(share);
        remainders.emplace_back(share - std::floor(share), i);
    }
    std::sort(remainders.begin(), remainders.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    for (int k = 0; k < spare - given; ++k) ++intervals[remainders[std::size_t(k)].second];
    return intervals;
}

// A way along the edge passes a point this close to it (part units): the
// tolerance within which a point lies on the sampled edge.
constexpr double kEdgeWayTolerance = 0.5;

// n points at equal steps of length along the polyline, its ends included.
Points even_along(const Points& polyline, int n) {
    const double total = r2003::polyline_length(polyline);
    Points points;
    std::size_t i = 1;
    double before = 0.0;   // the polyline's length up to point i - 1
    for (int k = 0; k < n; ++k) {
        const double at = k == n - 1 ? total : total * k / (n - 1);
        while (i + 1 < polyline.size() &&
               before + detail::distance3(polyline[i - 1].data(), polyline[i].data()) < at) {
            before += detail::distance3(polyline[i - 1].data(), polyline[i].data());
            ++i;
        }
        const double step = detail::distance3(polyline[i - 1].data(), polyline[i].data());
        const double share = step > 0.0 ? std::clamp((at - before) / step, 0.0, 1.0) : 0.0;
        std::vector<double> p(3);
        for (int c = 0; c < 3; ++c) p[c] = polyline[i - 1][c] + share * (polyline[i][c] - polyline[i - 1][c]);
        points.push_back(p);
    }
    return points;
}

// The edge of the glass's boundary (an edge of one face only) that holds
// the point, within the touching distance; 0 when none does.
tag_t boundary_edge_holding(int face_count, const tag_t* faces, const Point& point) {
    for (int f = 0; f < face_count; ++f) {
        detail::HostList edges;
        if (HM_MODL_ask_face_edges(faces[f], edges.out()) != 0) continue;
        for (tag_t edge : edges.items()) {
            detail::HostList edge_faces;
            if (HM_MODL_ask_edge_faces(edge, edge_faces.out()) != 0 || edge_faces.items().size() != 1) continue;
            double d = 0.0, on_point[3], on_edge[3];
            if (HM_MODL_ask_minimum_dist(0, edge, 1, point.p, 0, nullptr, &d, on_point, on_edge) == 0 &&
                d <= kTouchDistance)
                return edge;
        }
    }
    return 0;
}

// The corner of the glass between two points on different boundary edges
// that meet there; false when the points do not lie so.
bool corner_between(int face_count, const tag_t* faces, const Point& a, const Point& b, Point& corner) {
    const tag_t edge_a = boundary_edge_holding(face_count, faces, a);
    const tag_t edge_b = boundary_edge_holding(face_count, faces, b);
    if (edge_a == 0 || edge_b == 0 || edge_a == edge_b) return false;
    double ends_a[2][3], ends_b[2][3];
    int count_a = 0, count_b = 0;
    if (HM_MODL_ask_edge_verts(edge_a, ends_a[0], ends_a[1], &count_a) != 0 ||
        HM_MODL_ask_edge_verts(edge_b, ends_b[0], ends_b[1], &count_b) != 0)
        return false;
    for (const auto& end_a : ends_a)
        for (const auto& end_b : ends_b)
            if (detail::distance3(end_a, end_b) <= kTouchDistance) {
                detail::copy3(end_a, corner.p);
                // A corner at either point is no corner between them.
                return detail::distance3(corner.p, a.p) > kSamePoint && detail::distance3(corner.p, b.p) > kSamePoint;
            }
    return false;
}

// Builds the outline curve by curve into the outputs; the first failure
// leaves the outline empty.
class Outline {
public:
    // `edge`: the edge of the glass the circles lie on; `ends`: where the
    // circles meet it.
    Outline(int face_count, const tag_t* faces, int n, const r2003::GlassBoundary& edge, std::vector<Point> ends)
        : face_count_(face_count), faces_(faces), n_(n), edge_(edge), ends_(std::move(ends)) {}
    ~Outline() { windshield::group_free(count_, point_counts_, points_); }

    // The circle between the two points, running from `from` to `to`: over
    // the glass edge wherever the circle leaves the glass between them.
    void arc(const GlassCircle& circle, const Point& from, const Point& to) {
        if (failed_) return;
        std::vector<Stretch> stretches;
        if (!arc_stretches(circle, from, to, stretches)) return fail();
        path(stretches, from);
    }
    // The circle from `from` to the point where it leaves the glass, then
    // along the glass edge to `edge_to`; a circle already at its exit gives
    // the edge alone.
    void arc_then_edge(const GlassCircle& circle, const Point& from, const Point& exit, const Point& edge_to) {
        if (failed_) return;
        std::vector<Stretch> stretches;
        if (detail::distance3(from.p, exit.p) > kSamePoint && !arc_stretches(circle, from, exit, stretches))
            return fail();
        stretches.push_back({0, exit, edge_to});
        path(stretches, from);
    }
    // Along the glass from one point to the other. Between two points on
    // the glass's edge, along the edge the way round that passes no other
    // point where a circle meets it: the band between two circles that end
    // on the edge is closed along the edge between their ends, round every
    // corner on the way (a straight way across the glass cuts the glass
    // between them off the outline and crosses the circles that run into
    // it). Else between two points on adjacent edges of the glass, round
    // the corner between them, and else straight along the glass.
    void connector(const Point& from, const Point& to) {
        if (failed_) return;
        std::vector<Points> pieces;
        if (edge_.way(from.p, to.p, others(from, to), pieces)) return path_of_pieces(pieces, from);
        Point corner;
        if (!corner_between(face_count_, faces_, from, to, corner))
            return append(r2003::ws_old_points_on_faces_between(face_count_, faces_, from.p, to.p, n_));
        path({{0, from, corner}, {0, corner, to}}, from);
    }
    // The outline to the caller; false (nothing handed over) when a step failed.
    bool hand_over(int* count, int** point_counts, double**** points) {
        if (failed_) return false;
        *count = std::exchange(count_, 0);
        *point_counts = std::exchange(point_counts_, nullptr);
        *points = std::exchange(points_, nullptr);
        return true;
    }
    void fail() { failed_ = true; }
    // Whether a way along the edge from `from` to `to` passes none of the
    // points where the circles meet the edge.
    bool edge_way_is_clear(const Point& from, const Point& to) const {
        std::vector<Points> pieces;
        const std::vector<const double*> rest = others(from, to);
        return edge_.way(from.p, to.p, rest, pieces) && !passes_any(pieces, rest);
    }

private:
    // The points where the circles meet the edge, but for the two given.
    std::vector<const double*> others(const Point& from, const Point& to) const {
        std::vector<const double*> rest;
        for (const Point& end : ends_)
            if (detail::distance3(end.p, from.p) > kSamePoint && detail::distance3(end.p, to.p) > kSamePoint)
                rest.push_back(end.p);
        return rest;
    }
    // Whether the pieces of a way pass one of the points (within the touching distance).
    static bool passes_any(const std::vector<Points>& pieces, const std::vector<const double*>& points) {
        for (const Points& piece : pieces)
            for (std::size_t i = 1; i < piece.size(); ++i)
                for (const double* p : points)
                    if (detail::distance_to_segment3(piece[i - 1].data(), piece[i].data(), p) <= kEdgeWayTolerance)
                        return true;
        return false;
    }
    // The n points of the pieces of a way along the edge into the outline
    // as one curve, every corner between two pieces a point of it (all
    // spread evenly by length when there are more corners than points).
    void path_of_pieces(std::vector<Points> pieces, const Point& from) {
        std::vector<double> lengths;
        for (const Points& piece : pieces) lengths.push_back(r2003::polyline_length(piece));
        std::vector<int> intervals = intervals_by_length(lengths, n_);
        if (intervals.empty()) {
            Points all;
            for (const Points& piece : pieces)
                all.insert(all.end(), piece.begin() + (all.empty() ? 0 : 1), piece.end());
            pieces.assign(1, all);
            intervals.assign(1, n_ - 1);
        }
        Points points;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const Points part = even_along(pieces[k], intervals[k] + 1);
            points.insert(points.end(), part.begin() + (k == 0 ? 0 : 1), part.end());
        }
        if (detail::distance3(points.front().data(), from.p) > kSamePoint) return fail();
        edge_.onto_glass(points);
        append(points);
    }
    // The stretches of the circle between the two points, in the order of
    // the circle's runs: its runs, and the glass edge between them.
    static bool arc_stretches(const GlassCircle& circle, const Point& from, const Point& to,
                              std::vector<Stretch>& out) {
        const int a = run_holding(circle, from), b = run_holding(circle, to);
        if (a < 0 || b < 0) return false;
        // Along the circle's order from the earlier point to the later.
        const bool backward = a > b;
        const int first = std::min(a, b), last = std::max(a, b);
        std::vector<Stretch> stretches;
        for (int i = first; i <= last; ++i) {
            Stretch on_run{circle[std::size_t(i)].curve, i == first ? (backward ? to : from) : Point{},
                           i == last ? (backward ? from : to) : Point{}};
            if (i != first) detail::copy3(circle[std::size_t(i)].start, on_run.from.p);
            if (i != last) detail::copy3(circle[std::size_t(i)].end, on_run.to.p);
            stretches.push_back(on_run);
            if (i != last) {
                Stretch over_edge{0, on_run.to, Point{}};
                detail::copy3(circle[std::size_t(i) + 1].start, over_edge.to.p);
                stretches.push_back(over_edge);
            }
        }
        // Each stretch the way from `from` to `to`.
        if (backward) {
            std::reverse(stretches.begin(), stretches.end());
            for (Stretch& s : stretches) std::swap(s.from, s.to);
        }
        out.insert(out.end(), stretches.begin(), stretches.end());
        return true;
    }
    // The n points of the stretches into the outline as one curve, from `from`.
    void path(const std::vector<Stretch>& stretches, const Point& from) {
        Points points = along(stretches);
        if (points.empty()) return fail();
        if (detail::distance3(points.front().data(), from.p) > detail::distance3(points.back().data(), from.p))
            std::reverse(points.begin(), points.end());
        append(points);
    }
    // The n points of the stretches one after the other (empty on failure).
    Points along(const std::vector<Stretch>& stretches) const {
        Points points;
        if (stretches.size() == 1) {
            const Stretch& s = stretches.front();
            if (s.curve == 0) return r2003::ws_old_points_on_faces_between(face_count_, faces_, s.from.p, s.to.p, n_);
            if (windshield::ws_curve_points_between(s.curve, s.from.p, s.to.p, n_, points)) points.clear();
            return points;
        }
        std::vector<double> lengths;
        for (const Stretch& s : stretches) {
            lengths.push_back(length_of(s));
            if (lengths.back() < 0.0) return {};
        }
        const std::vector<int> intervals = intervals_by_length(lengths, n_);
        if (intervals.empty()) return {};
        for (std::size_t k = 0; k < stretches.size(); ++k) {
            const Stretch& s = stretches[k];
            Points part;
            if (s.curve == 0)
                part = r2003::ws_old_points_on_faces_between(face_count_, faces_, s.from.p, s.to.p, intervals[k] + 1);
            else if (windshield::ws_curve_points_between(s.curve, s.from.p, s.to.p, intervals[k] + 1, part))
                return {};
            if (int(part.size()) != intervals[k] + 1) return {};
            if (detail::distance3(part.front().data(), s.from.p) > detail::distance3(part.back().data(), s.from.p))
                std::reverse(part.begin(), part.end());
            // Each stretch starts where the one before ends.
            points.insert(points.end(), part.begin() + (k == 0 ? 0 : 1), part.end());
        }
        return points;
    }
    void append(const Points& points) {
        if (int(points.size()) != n_) {
            failed_ = true;
            return;
        }
        windshield::group_append(count_, point_counts_, points_, points);
    }
    int face_count_;
    const tag_t* faces_;
    int n_;
    const r2003::GlassBoundary& edge_;
    std::vector<Point> ends_;
    bool failed_ = false;
    int count_ = 0;
    int* point_counts_ = nullptr;
    double*** points_ = nullptr;
};

// The end of the circle judged from both pivots (ws_old_pick_end).
Point circle_end(const GlassCircle& circle, const double p1[3], const double p2[3], int which) {
    Point out;
    r2003::ws_old_pick_end(circle.front().start, circle.back().end, p1, p2, which, out.p);
    return out;
}

// Whether the circles come within the touching distance; the point on a.
bool touch(const GlassCircle& a, const GlassCircle& b, Point& at) {
    bool touching = false;
    double nearest = 0.0;
    for (const r2003::CircleRun& ra : a)
        for (const r2003::CircleRun& rb : b) {
            double d = 0.0, on_a[3], on_b[3];
            if (HM_MODL_ask_minimum_dist(ra.curve, rb.curve, 0, nullptr, 0, nullptr, &d, on_a, on_b) != 0) continue;
            if (d <= kTouchDistance && (!touching || d < nearest)) {
                touching = true;
                nearest = d;
                detail::copy3(on_a, at.p);
            }
        }
    return touching;
}

// The point of the circle nearest the straight line from a to b.
bool nearest_to_line(const GlassCircle& circle, const double a[3], const double b[3], Point& out) {
    HM_CURVE_line_t data;
    std::copy(a, a + 3, data.start_point);
    std::copy(b, b + 3, data.end_point);
    tag_t line = 0;
    if (HM_CURVE_create_line(&data, &line) || line == 0) return false;
    bool found = false;
    double nearest = 0.0;
    for (const r2003::CircleRun& run : circle) {
        double d = 0.0, on_run[3], on_line[3];
        if (HM_MODL_ask_minimum_dist(run.curve, line, 0, nullptr, 0, nullptr, &d, on_run, on_line) != 0) {
            found = false;
            break;
        }
        if (!found || d < nearest) {
            found = true;
            nearest = d;
            detail::copy3(on_run, out.p);
        }
    }
    (void)HM_OBJ_delete_object(line);
    return found;
}

// One wiper's band: the outer circle, along the glass to the inner
// circle's end that lies next to the outer circle's end along the glass's
// edge (the way between them passes no other circle end), the inner circle
// and back along the glass to the outer circle's start. Where the edge
// cannot tell, the inner circle's end nearer the outer circle's end.
void one_wiper(const Band& band, Outline& outline) {
    const Point outer_start = start_of(band.outer), outer_end = end_of(band.outer);
    Point inner_a = start_of(band.inner), inner_b = end_of(band.inner);
    const bool a_next = outline.edge_way_is_clear(outer_end, inner_a);
    const bool b_next = outline.edge_way_is_clear(outer_end, inner_b);
    if (a_next != b_next ? b_next
                         : detail::distance3(inner_b.p, outer_end.p) < detail::distance3(inner_a.p, outer_end.p))
        std::swap(inner_a, inner_b);
    outline.arc(band.outer, outer_start, outer_end);
    outline.connector(outer_end, inner_a);
    outline.arc(band.inner, inner_a, inner_b);
    outline.connector(inner_b, outer_start);
}

// Whether the run of the circle lies within the sphere of the radius about
// the centre (judged at its middle: a run that does not touch the other
// circle lies wholly inside or wholly outside it).
bool run_inside(const r2003::CircleRun& run, const double centre[3], double radius, bool& inside) {
    double middle[3];
    if (HM_VD_CURVE_ask_point_on_curve(run.curve, 0.5, middle)) return false;
    inside = detail::distance3(middle, centre) < radius;
    return true;
}

// The last point of the circle, walked from its end `from`, before it runs
// into the sphere about the centre: the end of the last run outside before
// the first run inside, or `from` when the run holding it lies inside.
bool last_outside(const GlassCircle& circle, const Point& from, const double centre[3], double radius, Point& out) {
    const bool forward =
        detail::distance3(from.p, circle.front().start) <= detail::distance3(from.p, circle.back().end);
    out = from;
    for (std::size_t k = 0; k < circle.size(); ++k) {
        const r2003::CircleRun& run = circle[forward ? k : circle.size() - 1 - k];
        bool inside = false;
        if (!run_inside(run, centre, radius, inside)) return false;
        if (inside) return true;
        detail::copy3(forward ? run.end : run.start, out.p);
    }
    return true;
}

// Curves 1 and 2 of the ring: over outer circle 1 from its farther end and
// outer circle 2 to its farther end, through the point where they touch.
// Outer circles that cross in space but not on the glass cross off it: the
// ring takes the glass edge between them in place of their meeting point
// (going round each circle alone would cross the other's band). Outer
// circle 1 is followed while it stays outside outer circle 2, to where it
// leaves the glass (its farther end when none of it on the glass lies
// outside), then the glass edge to where outer circle 2 comes onto the
// glass outside outer circle 1 (its farther end when none of it does), and
// outer circle 2 on to its farther end. Whether the outer circles meet, on
// the glass or off it.
bool over_outer_circles(const GlassCircle& outer1, const GlassCircle& outer2, const double p1[3], const double p2[3],
                        double outer_radius, Outline& outline) {
    const Point o1_far = circle_end(outer1, p1, p2, kFarther), o1_near = circle_end(outer1, p1, p2, kNearer);
    const Point o2_far = circle_end(outer2, p1, p2, kFarther), o2_near = circle_end(outer2, p1, p2, kNearer);
    Point touching;
    if (touch(outer1, outer2, touching)) {
        outline.arc(outer1, o1_far, touching);
        outline.arc(outer2, touching, o2_far);
        return true;
    }
    if (detail::distance3(p1, p2) < 2.0 * outer_radius) {
        Point exit1, entry2;
        if (!last_outside(outer1, o1_far, p2, outer_radius, exit1) ||
            !last_outside(outer2, o2_far, p1, outer_radius, entry2)) {
            outline.fail();
            return true;
        }
        outline.arc_then_edge(outer1, o1_far, exit1, entry2);
        outline.arc(outer2, entry2, o2_far);
        return true;
    }
    outline.arc(outer1, o1_far, o1_near);
    outline.arc(outer2, o2_near, o2_far);
    return false;
}

// The ring round both bands, from wiper 1's outer circle.
void two_wipers(int mode, const Band& b1, const Band& b2, const double p1[3], const double p2[3], double outer_radius,
                Outline& outline) {
    const Point o1_far = circle_end(b1.outer, p1, p2, kFarther), o1_near = circle_end(b1.outer, p1, p2, kNearer);
    const Point o2_far = circle_end(b2.outer, p1, p2, kFarther), o2_near = circle_end(b2.outer, p1, p2, kNearer);
    const Point i1_far = circle_end(b1.inner, p1, p2, kFarther), i1_near = circle_end(b1.inner, p1, p2, kNearer);
    const Point i2_far = circle_end(b2.inner, p1, p2, kFarther), i2_near = circle_end(b2.inner, p1, p2, kNearer);
    // 1 and 2: over both outer circles.
    const bool outers_meet = over_outer_circles(b1.outer, b2.outer, p1, p2, outer_radius, outline);
    // 3: down to inner circle 2.
    Point inner2_from = i2_far;
    if (mode == kOpposed && !nearest_to_line(b2.inner, o2_far.p, p2, inner2_from)) return outline.fail();
    outline.connector(o2_far, inner2_from);
    // 4 and 5: along inner circle 2, and on to where the ring stands next.
    Point inner2_meets_outer1;
    const bool crossing = mode == kTandem && touch(b2.inner, b1.outer, inner2_meets_outer1);
    outline.arc(b2.inner, inner2_from, crossing ? inner2_meets_outer1 : i2_near);
    Point last = i2_near;
    bool wiper2_closed = false;
    if (crossing) {
        outline.arc(b1.outer, inner2_meets_outer1, o1_near);
        last = o1_near;
    } else if (mode == kTandem && outers_meet) {
        // Inner circle 2 clear of outer circle 1 while the outer circles
        // meet: the ring goes on along the glass's cut edge towards inner
        // circle 1, in two halves (5 and 6). Outer circle 2's nearer end lies
        // beyond wiper 1's band, and the way there crossed it; outer circle
        // 1's nearer end lies back past inner circle 2's far end.
        Point halfway;
        for (int c = 0; c < 3; ++c) halfway.p[c] = 0.5 * (i2_near.p[c] + i1_near.p[c]);
        outline.connector(i2_near, halfway);
        last = halfway;
    } else if (mode == kTandem || !outers_meet) {
        outline.connector(i2_near, o2_near);
        last = o2_near;
        // Wiper 2's outline closed on itself: wiper 1's goes on from curve 1's end.
        wiper2_closed = !outers_meet;
    }
    const Point& inner1_to = wiper2_closed ? o1_near : last;
    // 6 to 8: down to inner circle 1, along it and back to the start.
    outline.connector(inner1_to, i1_near);
    Point inner1_end;
    if (!nearest_to_line(b1.inner, i1_far.p, p1, inner1_end)) return outline.fail();
    outline.arc(b1.inner, i1_near, inner1_end);
    outline.connector(inner1_end, o1_far);
}

bool wiped_input_usable(int face_count, const tag_t* faces, int mode, double arm, double blade, const double p1[3],
                        const double p2[3], int n) {
    return r2003::faces_usable(face_count, faces) && mode >= kTandem && mode <= kOneWiper &&
           r2003::numbers_usable(&arm, 1) && r2003::numbers_usable(&blade, 1) && arm > 0.0 && blade > 0.0 &&
           r2003::numbers_usable(p1, 3) && r2003::numbers_usable(p2, 3) && r2003::point_count_usable(n);
}

// An outline's lists until they are handed over, freed with the owner.
struct OutlineLists {
    int count = 0;
    int* point_counts = nullptr;
    double*** points = nullptr;
    OutlineLists() = default;
    OutlineLists(const OutlineLists&) = delete;
    OutlineLists& operator=(const OutlineLists&) = delete;
    ~OutlineLists() { windshield::group_free(count, point_counts, points); }
};

// Where the circles meet the glass's edge: the ends of their runs.
std::vector<Point> circle_ends(const Band& band1, const Band& band2) {
    std::vector<Point> ends;
    for (const GlassCircle* circle : {&band1.outer, &band1.inner, &band2.outer, &band2.inner})
        for (const r2003::CircleRun& run : *circle) {
            Point start, end;
            detail::copy3(run.start, start.p);
            detail::copy3(run.end, end.p);
            ends.push_back(start);
            ends.push_back(end);
        }
    return ends;
}

// The outline's points as closed rings: a curve that does not start where
// the one before ends starts a ring (two wipers' bands apart are two).
std::vector<r2003::Points> rings_of(int count, const int* point_counts, double*** points) {
    std::vector<r2003::Points> rings;
    for (int i = 0; i < count; ++i) {
        const bool goes_on =
            !rings.empty() && detail::distance3(rings.back().back().data(), points[i][0]) <= kSamePoint;
        if (!goes_on) rings.emplace_back();
        for (int j = goes_on ? 1 : 0; j < point_counts[i]; ++j)
            rings.back().emplace_back(points[i][j], points[i][j] + 3);
    }
    // A ring that ends where it starts holds that point once.
    for (r2003::Points& ring : rings)
        if (ring.size() > 1 && detail::distance3(ring.front().data(), ring.back().data()) <= kSamePoint)
            ring.pop_back();
    return rings;
}

int build_outline(int face_count, const tag_t* faces, int mode, double arm_length, double blade_length,
                  const double pivot1[3], const double pivot2[3], int points_per_curve, int* count,
                  int** point_counts, double**** points) {
    detail::Temporaries circles(detail::Temporaries::Disposal::log_for_update);
    Band band1, band2;
    // The glass above pivot 1 stays while the outline is made: its edge is
    // where the connectors run.
    GlassAbovePivot glass(face_count, faces, pivot1);
    band1 = band_about(glass.faces, pivot1, arm_length, blade_length, circles);
    if (band1.outer.empty() || band1.inner.empty()) return HM_VD_WS_2003_NO_CIRCLE;
    if (mode != kOneWiper) {
        band2 = band_about(glass.faces, pivot2, arm_length, blade_length, circles);
        if (band2.outer.empty() || band2.inner.empty()) return HM_VD_WS_2003_NO_CIRCLE;
    }
    const r2003::GlassBoundary edge(glass.faces);
    Outline outline(face_count, faces, points_per_curve, edge, circle_ends(band1, band2));
    if (mode == kOneWiper)
        one_wiper(band1, outline);
    else
        two_wipers(mode, band1, band2, pivot1, pivot2, arm_length + blade_length / 2.0, outline);
    OutlineLists made;
    if (!outline.hand_over(&made.count, &made.point_counts, &made.points)) return HM_VD_WS_2003_NO_OUTLINE;
    if (!r2003::simple_on_glass(glass.faces, pivot1, rings_of(made.count, made.point_counts, made.points)))
        return HM_VD_WS_2003_CROSSING;
    *count = std::exchange(made.count, 0);
    *point_counts = std::exchange(made.point_counts, nullptr);
    *points = std::exchange(made.points, nullptr);
    return HM_VD_WS_2003_DONE;
}

// What the user reads in the status area when no outline is made.
const char* failure_text(int status) {
    switch (status) {
    case HM_VD_WS_2003_BAD_INPUT: return "wiped area not created: bad input";
    case HM_VD_WS_2003_NO_CIRCLE: return "wiped area not created: a circle of the blade's ends is not on the glass";
    case HM_VD_WS_2003_NO_OUTLINE: return "wiped area not created: the circles give no closed outline";
    case HM_VD_WS_2003_CROSSING: return "wiped area not created: the outline of the circles crosses itself";
    default: return "wiped area not created: the glass could not be cut";
    }
}

}  // namespace

int HM_VD_WS_create_wiped_area(int face_count, const tag_t* faces, int mode, double arm_length, double blade_length,
                               const double pivot1[3], const double pivot2[3], int points_per_curve, int* count,
                               int** point_counts, double**** points) {
    int status = HM_VD_WS_2003_BAD_INPUT;
    if (count && point_counts && points) {
        *count = 0;
        *point_counts = nullptr;
        *points = nullptr;
        if (wiped_input_usable(face_count, faces, mode, arm_length, blade_length, pivot1, pivot2, points_per_curve)) {
            (void)UI_set_status("creating windshield wiped area");
            r2003::DisplayOff display;
            try {
                status = build_outline(face_count, faces, mode, arm_length, blade_length, pivot1, pivot2,
                                       points_per_curve, count, point_counts, points);
            } catch (...) {
                // A host failure leaves no outline.
                (void)detail::caught_code(windshield::kSource, __LINE__);
                status = HM_VD_WS_2003_NOT_MEASURED;
            }
        }
    }
    if (status != HM_VD_WS_2003_DONE) (void)UI_set_status(failure_text(status));
    return status;
}
