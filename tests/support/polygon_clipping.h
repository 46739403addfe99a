// Plane polygons for checking areas the host answers: the area of a polygon,
// its clip by a convex polygon (the part of it inside), whether a point lies
// inside and how far it lies from the boundary. A polygon is its corners in
// order, either way round, the last joined back to the first.
#ifndef CARVELL_TESTS_POLYGON_CLIPPING_H
#define CARVELL_TESTS_POLYGON_CLIPPING_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace support {

struct Point2 {
    double x, y;
};
using Polygon = std::vector<Point2>;

// Twice the signed area of the triangle a, b, c: positive when it turns left.
inline double turn(const Point2& a, const Point2& b, const Point2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The area enclosed (shoelace), positive counter-clockwise.
inline double signed_area(const Polygon& p) {
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point2& a = p[i];
        const Point2& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * twice;
}
inline double area(const Polygon& p) { return std::fabs(signed_area(p)); }

// The part of `subject` (any simple polygon) inside `convex` (a convex
// polygon), clipped edge by edge of the convex one. Where the part falls in
// several pieces they come back joined by edges of no width, which add no
// area: the area is right, the shape is one polygon.
inline Polygon clipped(const Polygon& subject, Polygon convex) {
    if (signed_area(convex) < 0.0) std::reverse(convex.begin(), convex.end());
    Polygon out = subject;
    for (std::size_t i = 0; i < convex.size() && !out.empty(); ++i) {
        const Point2& a = convex[i];
        const Point2& b = convex[(i + 1) % convex.size()];
        const Polygon in = out;
        out.clear();
        for (std::size_t j = 0; j < in.size(); ++j) {
            const Point2& p = in[j];
            const Point2& q = in[(j + 1) % in.size()];
            const double sp = turn(a, b, p), sq = turn(a, b, q);
            if (sp >= 0.0) out.push_back(p);
            if ((sp >= 0.0) != (sq >= 0.0)) {
                const double t = sp / (sp - sq);
                out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            }
        }
    }
    return out;
}

// The area the two have in common; `convex` must be convex.
inline double common_area(const Polygon& subject, const Polygon& convex) { return area(clipped(subject, convex)); }

// Whether the point lies inside (crossings of a ray towards +x).
inline bool contains(const Polygon& p, const Point2& q) {
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < p[j].x + (q.y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y))
            inside = !inside;
    }
    return inside;
}

// The distance of the point from the polygon's boundary.
inline double boundary_distance(const Polygon& p, const Point2& q) {
    double nearest = INFINITY;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point2& a = p[i];
        const Point2& b = p[(i + 1) % p.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0.0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy));
    }
    return nearest;
}

// Where the polygon crosses itself: each pair of sides (i < j, by the index
// of their first corner) that are not neighbours and cross, each one's ends
// strictly either side of the other's line. The sides are swept in the
// order of their least x, each tested against the earlier ones that reach
// that far.
inline std::vector<std::pair<std::size_t, std::size_t>> self_crossings(const Polygon& p) {
    std::vector<std::pair<std::size_t, std::size_t>> crossings;
    const std::size_t n = p.size();
    if (n < 4) return crossings;
    const auto low = [&](std::size_t i) { return std::min(p[i].x, p[(i + 1) % n].x); };
    const auto high = [&](std::size_t i) { return std::max(p[i].x, p[(i + 1) % n].x); };
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return low(i) < low(j); });
    const auto apart = [](double s, double t) { return (s > 0.0 && t < 0.0) || (s < 0.0 && t > 0.0); };
    std::vector<std::size_t> reaching;
    for (const std::size_t i : order) {
        const Point2 &a = p[i], &b = p[(i + 1) % n];
        std::size_t kept = 0;
        for (const std::size_t j : reaching) {
            if (high(j) < low(i)) continue;
            reaching[kept++] = j;
            if (j == (i + 1) % n || i == (j + 1) % n) continue;
            const Point2 &c = p[j], &d = p[(j + 1) % n];
            if (apart(turn(a, b, c), turn(a, b, d)) && apart(turn(c, d, a), turn(c, d, b)))
                crossings.emplace_back(std::min(i, j), std::max(i, j));
        }
        reaching.resize(kept);
        reaching.push_back(i);
    }
    return crossings;
}
inline bool crosses_itself(const Polygon& p) { return !self_crossings(p).empty(); }

// The regular polygon of n corners inscribed in the circle, from angle 0.
inline Polygon regular_polygon(Point2 centre, double radius, int n) {
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        p.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return p;
}

}  // namespace support

#endif
