// The 2003 release's wiped outline against the edge of the glass: the
// glass's boundary as one closed loop of points, the way along it between
// two of its points that passes none of the other points given, and whether
// a closed outline crosses itself, seen along the glass's normal.
#include "r2003_windshield.h"

#include "hm_vd.h"
#include "hm_vd_curve.h"
#include "toolbox/detail/owners.h"
#include "toolbox/detail/sew_faces.h"
#include "toolbox/detail/vec3.h"

#include "omvra.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace carvell::r2003 {
namespace {

// Points a boundary curve is sampled at, its ends included.
constexpr int kPointsPerEdge = 65;
// A point lies on the boundary when it lies this close to the sampled loop
// (part units): well above the chord error of the sampling on a windshield's
// edges and the host's section tolerances, well below any wiper's size.
constexpr double kOnBoundary = 0.5;
// Two points of the loop this close are one (part units).
constexpr double kSamePoint = 1e-6;
// The boundary's edges are chained into loops at ten times the distance tolerance.
constexpr double kJoinToleranceFactor = 10.0;

// The unit vector along a x b (zero when they are parallel).
void unit_cross(const double a[3], const double b[3], double out[3]) {
    detail::cross3(a, b, out);
    const double length = detail::length3(out);
    for (int c = 0; c < 3; ++c) out[c] = length > 0.0 ? out[c] / length : 0.0;
}

// The boundary edges of the sheet, or none.
std::vector<tag_t> boundary_edges(tag_t sheet) {
    detail::HostList list;
    if (HM_VD_create_curves_by_boundary_edges(sheet, false, list.out()) != 0) return {};
    return list.items();
}

// The edge's points from one end to the other, empty when one cannot be asked.
Points edge_points(tag_t edge) {
    Points points;
    for (int j = 0; j < kPointsPerEdge; ++j) {
        std::vector<double> p(3);
        if (HM_VD_CURVE_ask_point_on_curve(edge, double(j) / (kPointsPerEdge - 1), p.data()) != 0) return {};
        points.push_back(p);
    }
    return points;
}

// The edges' points chained end to end into closed loops (an edge that
// ends on none is left out), each edge's first point in a loop marked as a
// corner; the longest loop. False when an edge cannot be sampled or no
// loop closes.
bool longest_loop(const std::vector<tag_t>& edges, double tolerance, Points& points, std::vector<bool>& corners) {
    std::vector<Points> rows;
    for (tag_t edge : edges) {
        rows.push_back(edge_points(edge));
        if (rows.back().empty()) return false;
    }
    std::vector<bool> used(rows.size(), false);
    double best = 0.0;
    for (std::size_t first = 0; first < rows.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        Points loop = rows[first];
        std::vector<bool> loop_corners(loop.size(), false);
        loop_corners.front() = true;
        bool closed = false;
        for (;;) {
            if (loop.size() > 2 && detail::distance3(loop.front().data(), loop.back().data()) <= tolerance) {
                closed = true;
                break;
            }
            std::size_t next = rows.size();
            bool reversed = false;
            for (std::size_t k = 0; k < rows.size() && next == rows.size(); ++k) {
                if (used[k]) continue;
                if (detail::distance3(rows[k].front().data(), loop.back().data()) <= tolerance) next = k;
                else if (detail::distance3(rows[k].back().data(), loop.back().data()) <= tolerance)
                    next = k, reversed = true;
            }
            if (next == rows.size()) break;
            used[next] = true;
            Points row = rows[next];
            if (reversed) std::reverse(row.begin(), row.end());
            // The edge's first point is the loop's last: a corner.
            loop_corners.back() = true;
            loop.insert(loop.end(), row.begin() + 1, row.end());
            loop_corners.resize(loop.size(), false);
        }
        if (!closed) continue;
        loop.pop_back();
        loop_corners.pop_back();
        const double length = polyline_length(loop);
        if (length > best) {
            best = length;
            points = loop;
            corners = loop_corners;
        }
    }
    return points.size() >= 3;
}

// The foot of the point on the segment a-b as its share along it, and its distance.
double foot_on_segment(const double p[3], const double a[3], const double b[3], double& share) {
    share = detail::share_along_segment3(a, b, p);
    double foot[3];
    for (int c = 0; c < 3; ++c) foot[c] = a[c] + share * (b[c] - a[c]);
    return detail::distance3(p, foot);
}

}  // namespace

GlassBoundary::GlassBoundary(const std::vector<tag_t>& faces) : faces_(faces) {
    detail::Temporaries made;
    int count = 0;
    detail::SmBlock<tag_t> sheets;
    (void)extract_and_sew_faces(int(faces.size()), faces.data(), &count, sheets.out());
    for (int i = 0; i < count; ++i) made.add(sheets[i]);
    // Glass that does not sew into one sheet has no one boundary.
    if (count != 1) return;
    double tolerance = 0.0;
    (void)HM_MODL_ask_distance_tolerance(&tolerance);
    if (!longest_loop(boundary_edges(sheets[0]), kJoinToleranceFactor * tolerance, points_, corners_)) {
        clear();
        return;
    }
    along_.assign(points_.size() + 1, 0.0);
    for (std::size_t i = 0; i < points_.size(); ++i)
        along_[i + 1] = along_[i] + detail::distance3(points_[i].data(), points_[(i + 1) % points_.size()].data());
}

void GlassBoundary::onto_glass(Points& points) const {
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        double nearest = 0.0, best[3] = {0.0, 0.0, 0.0};
        bool found = false;
        for (tag_t face : faces_) {
            double parm[2], on_face[3];
            if (HM_MODL_ask_face_parm(face, points[i].data(), parm, on_face) != 0) continue;
            const double d = detail::distance3(on_face, points[i].data());
            if (!found || d < nearest) found = true, nearest = d, detail::copy3(on_face, best);
        }
        if (found) detail::copy3(best, points[i].data());
    }
}

void GlassBoundary::clear() {
    points_.clear();
    corners_.clear();
    along_.clear();
}

bool GlassBoundary::locate(const double point[3], double& at) const {
    double nearest = 0.0;
    bool found = false;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        double share = 0.0;
        const double d = foot_on_segment(point, points_[i].data(), points_[(i + 1) % points_.size()].data(), share);
        if (!found || d < nearest) {
            found = true;
            nearest = d;
            at = along_[i] + share * (along_[i + 1] - along_[i]);
        }
    }
    return found && nearest <= kOnBoundary;
}

bool GlassBoundary::way(const double from[3], const double to[3], const std::vector<const double*>& others,
                        std::vector<Points>& pieces) const {
    double a = 0.0, b = 0.0;
    if (empty() || !locate(from, a) || !locate(to, b)) return false;
    const double total = along_.back();
    // The way forward (along the loop's order) and back, as lengths from `from`.
    const double forward = std::fmod(b - a + total, total), backward = total - forward;
    auto holds = [&](bool ahead) {
        const double length = ahead ? forward : backward;
        for (const double* other : others) {
            double c = 0.0;
            if (!locate(other, c)) continue;
            const double reach = std::fmod((ahead ? c - a : a - c) + total, total);
            if (reach > kOnBoundary && reach < length - kOnBoundary) return true;
        }
        return false;
    };
    const bool ahead_holds = holds(true), back_holds = holds(false);
    const bool ahead = ahead_holds == back_holds ? forward <= backward : !ahead_holds;
    const double length = ahead ? forward : backward;
    // The loop's points strictly between, in order of their reach from
    // `from`, split at its corners.
    pieces.assign(1, Points{std::vector<double>(from, from + 3)});
    const std::size_t n = points_.size();
    std::vector<std::pair<double, std::size_t>> between;
    for (std::size_t i = 0; i < n; ++i) {
        const double reach = std::fmod((ahead ? along_[i] - a : a - along_[i]) + 2.0 * total, total);
        if (reach > kSamePoint && reach < length - kSamePoint) between.emplace_back(reach, i);
    }
    std::sort(between.begin(), between.end());
    for (const auto& [reach, i] : between) {
        pieces.back().push_back(points_[i]);
        if (corners_[i]) pieces.push_back(Points{points_[i]});
    }
    pieces.back().push_back(std::vector<double>(to, to + 3));
    // A corner at `to` leaves an empty last piece.
    if (pieces.size() > 1 && pieces.back().size() == 2 &&
        detail::distance3(pieces.back()[0].data(), pieces.back()[1].data()) <= kSamePoint)
        pieces.pop_back();
    return true;
}

namespace {

using Point2 = std::pair<double, double>;

// Whether the segments a-b and c-d cross at a point inside both.
bool segments_cross(const Point2& a, const Point2& b, const Point2& c, const Point2& d, double scale) {
    auto side = [&](const Point2& p, const Point2& q, const Point2& r) {
        const double v = (q.first - p.first) * (r.second - p.second) - (q.second - p.second) * (r.first - p.first);
        // Turns within rounding of the outline's size are no turn.
        return std::fabs(v) <= 1e-12 * scale * scale ? 0 : (v > 0 ? 1 : -1);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

}  // namespace

bool outline_crosses_itself(const std::vector<Points>& loops, const double normal[3]) {
    // Two directions across the normal.
    const double x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 1, 0};
    double u[3], v[3];
    unit_cross(normal, std::fabs(normal[0]) < 0.9 * detail::length3(normal) ? x_axis : y_axis, u);
    unit_cross(normal, u, v);
    // Every segment of every loop, seen along the normal, with its loop and place in it.
    struct Segment {
        Point2 a, b;
        std::size_t loop, index, loop_size;
    };
    std::vector<Segment> segments;
    double low[2] = {0, 0}, high[2] = {0, 0};
    bool first = true;
    for (std::size_t l = 0; l < loops.size(); ++l) {
        const Points& ring = loops[l];
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const double* p = ring[i].data();
            const double* q = ring[(i + 1) % n].data();
            using detail::dot3;
            segments.push_back({{dot3(p, u), dot3(p, v)}, {dot3(q, u), dot3(q, v)}, l, i, n});
            const Point2& a = segments.back().a;
            if (first) low[0] = high[0] = a.first, low[1] = high[1] = a.second, first = false;
            low[0] = std::min(low[0], a.first), high[0] = std::max(high[0], a.first);
            low[1] = std::min(low[1], a.second), high[1] = std::max(high[1], a.second);
        }
    }
    const double scale = std::max(high[0] - low[0], high[1] - low[1]);
    // Segments by their left end; each tried against those that start before it ends.
    auto left = [](const Segment& s) { return std::min(s.a.first, s.b.first); };
    auto right = [](const Segment& s) { return std::max(s.a.first, s.b.first); };
    std::sort(segments.begin(), segments.end(), [&](const Segment& x, const Segment& y) { return left(x) < left(y); });
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        for (std::size_t k = i + 1; k < segments.size() && left(segments[k]) <= right(s); ++k) {
            const Segment& t = segments[k];
            // Neighbouring segments of a loop share a point.
            if (s.loop == t.loop && ((s.index + 1) % s.loop_size == t.index || (t.index + 1) % t.loop_size == s.index))
                continue;
            if (segments_cross(s.a, s.b, t.a, t.b, scale)) return true;
        }
    }
    return false;
}

double polyline_length(const Points& points) {
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) length += detail::distance3(points[i - 1].data(), points[i].data());
    return length;
}

bool simple_on_glass(const std::vector<tag_t>& faces, const double near[3], const std::vector<Points>& rings) {
    double normal[3] = {0, 0, 0}, nearest = 0.0;
    bool found = false;
    for (tag_t face : faces) {
        double parm[2], foot[3], point[3], u1[3], v1[3], u2[3], v2[3], unit[3], radii[2];
        if (HM_MODL_ask_face_parm(face, near, parm, foot) != 0 ||
            HM_MODL_ask_face_props(face, parm, point, u1, v1, u2, v2, unit, radii) != 0)
            continue;
        const double d = detail::distance3(foot, near);
        if (!found || d < nearest) found = true, nearest = d, detail::copy3(unit, normal);
    }
    return found && !outline_crosses_itself(rings, normal);
}

Points sampled_ring(const std::vector<tag_t>& loop, int points_per_curve) {
    Points ring;
    std::vector<Points> rows;
    for (tag_t curve : loop) {
        Points row;
        for (int j = 0; j < points_per_curve; ++j) {
            std::vector<double> p(3);
            if (HM_VD_CURVE_ask_point_on_curve(curve, double(j) / (points_per_curve - 1), p.data()) != 0) return {};
            row.push_back(p);
        }
        rows.push_back(row);
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        Points& row = rows[k];
        // The first curve runs towards the second, each other one on from where the ring stands.
        const double* towards = nullptr;
        if (!ring.empty()) {
            towards = ring.back().data();
            if (detail::distance3(row.back().data(), towards) < detail::distance3(row.front().data(), towards))
                std::reverse(row.begin(), row.end());
        } else if (rows.size() > 1) {
            const Points& next = rows[1];
            const double front = std::min(detail::distance3(row.front().data(), next.front().data()),
                                          detail::distance3(row.front().data(), next.back().data()));
            const double back = std::min(detail::distance3(row.back().data(), next.front().data()),
                                         detail::distance3(row.back().data(), next.back().data()));
            if (front < back) std::reverse(row.begin(), row.end());
        }
        ring.insert(ring.end(), row.begin() + (ring.empty() ? 0 : 1), row.end());
    }
    // The ring closes on its first point.
    if (ring.size() > 1 && detail::distance3(ring.front().data(), ring.back().data()) <= kOnBoundary) ring.pop_back();
    return ring;
}

}  // namespace carvell::r2003
