// The 2003 wiped outline checked on the glass of the windshield examples'
// model, apart from the exports: a point of the glass as its coordinates
// across and up (found by fitting the model's own parametrisation, for any
// shape of glass), the outline as a ring in those coordinates, where the
// ring crosses itself, and the share of a test area inside the ring counted
// on a dense grid of the glass, each cell weighted by its area on the glass.
#ifndef CARVELL_TESTS_RELEASE2003_WINDSHIELD_2003_RING_H
#define CARVELL_TESTS_RELEASE2003_WINDSHIELD_2003_RING_H

#include "hm_vd_curve.h"
#include "quillon.h"

#include "examples/windshield_glass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ring2003 {

using windshield_vehicle::Glass;
using Point3 = host_testing::Point3;
// A point of the glass: mm across its middle row (+y side positive) and mm
// up from its bottom edge along the middle column (Glass::glass).
using GlassPoint = std::array<double, 2>;
using Ring = std::vector<GlassPoint>;

// The outline as the caller gets it, freed with the caller's calls.
struct Lists {
    int count = 0;
    int* point_counts = nullptr;
    double*** points = nullptr;
    Lists() = default;
    Lists(const Lists&) = delete;
    Lists& operator=(const Lists&) = delete;
    ~Lists() {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < point_counts[i]; ++j) SM_free(points[i][j]);
            SM_free(points[i]);
        }
        SM_free(point_counts);
        SM_free(points);
    }
    Point3 at(int i, int j) const { return {points[i][j][0], points[i][j][1], points[i][j][2]}; }
    Point3 first(int i) const { return at(i, 0); }
    Point3 last(int i) const { return at(i, point_counts[i] - 1); }
    // Splines through each list, as the dialog makes them.
    std::vector<tag_t> splines() const {
        std::vector<tag_t> curves;
        for (int i = 0; i < count; ++i) {
            std::vector<Point3> row;
            for (int j = 0; j < point_counts[i]; ++j) row.push_back(at(i, j));
            curves.push_back(host_testing::make_spline(row, 1));
        }
        return curves;
    }
};

inline double distance(const Point3& a, const Point3& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The glass coordinates of a point of the glass: Gauss-Newton on the
// model's Glass::glass from the point's distance along y and up the slope.
inline GlassPoint glass_point(const Glass& g, const double* p) {
    const Point3 base = g.vehicle().base;
    double s = p[1], t = 0.0;
    for (int i = 0; i < 3; ++i) t += (p[i] - base[i]) * g.slope()[i];
    constexpr double h = 1e-3;
    for (int iteration = 0; iteration < 30; ++iteration) {
        const Point3 q = g.glass(s, t), qs = g.glass(s + h, t), qt = g.glass(s, t + h);
        double a[3], b[3], r[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = (qs[i] - q[i]) / h;
            b[i] = (qt[i] - q[i]) / h;
            r[i] = p[i] - q[i];
        }
        // The normal equations of the 3 x 2 system [a b] (ds, dt) = r.
        const double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2], ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2],
                     bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
        const double ar = a[0] * r[0] + a[1] * r[1] + a[2] * r[2], br = b[0] * r[0] + b[1] * r[1] + b[2] * r[2];
        const double det = aa * bb - ab * ab;
        const double ds = (bb * ar - ab * br) / det, dt = (aa * br - ab * ar) / det;
        s += ds, t += dt;
        if (std::fabs(ds) + std::fabs(dt) < 1e-9) break;
    }
    return {s, t};
}

// The ring of the lists' points (each list's first point is the last one's end).
inline Ring ring_of(const Glass& g, const Lists& out) {
    Ring ring;
    for (int i = 0; i < out.count; ++i)
        for (int j = i == 0 ? 0 : 1; j < out.point_counts[i]; ++j) ring.push_back(glass_point(g, out.points[i][j]));
    return ring;
}

// The ring of the curves made through the lists, each sampled densely: the
// ring that bounds the trims.
inline Ring ring_of_curves(const Glass& g, const std::vector<tag_t>& curves, int samples = 400) {
    Ring ring;
    for (tag_t curve : curves)
        for (int j = 0; j < samples; ++j) {
            double p[3];
            if (HM_VD_CURVE_ask_point_on_curve(curve, double(j) / samples, p) == 0) ring.push_back(glass_point(g, p));
        }
    return ring;
}

// Where two segments cross at a point inside both (segments that touch or
// run along each other do not cross).
inline bool segments_cross(const GlassPoint& a, const GlassPoint& b, const GlassPoint& c, const GlassPoint& d,
                           GlassPoint& at) {
    auto side = [](const GlassPoint& p, const GlassPoint& q, const GlassPoint& r) {
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
    };
    const double abc = side(a, b, c), abd = side(a, b, d), cda = side(c, d, a), cdb = side(c, d, b);
    auto sign = [](double v) { return std::fabs(v) < 1e-6 ? 0 : (v > 0 ? 1 : -1); };
    if (!(sign(abc) * sign(abd) < 0 && sign(cda) * sign(cdb) < 0)) return false;
    const double f = cda / (cda - cdb);
    at = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1])};
    return true;
}

// The points where the closed ring crosses itself (none: a simple outline):
// each segment tried against the segments that start across before it ends.
inline std::vector<GlassPoint> self_crossings(const Ring& ring) {
    std::vector<GlassPoint> crossings;
    const std::size_t n = ring.size();
    auto low = [&](std::size_t i) { return std::min(ring[i][0], ring[(i + 1) % n][0]); };
    auto high = [&](std::size_t i) { return std::max(ring[i][0], ring[(i + 1) % n][0]); };
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n && low(order[b]) <= high(order[a]); ++b) {
            const std::size_t i = order[a], k = order[b];
            // Neighbouring segments share a point.
            if ((i + 1) % n == k || (k + 1) % n == i) continue;
            GlassPoint at;
            if (segments_cross(ring[i], ring[(i + 1) % n], ring[k], ring[(k + 1) % n], at)) crossings.push_back(at);
        }
    return crossings;
}

// The share of a test area that is wiped, by area on the glass: a grid of
// cells across and up, each weighted by the area of its patch of glass,
// inside the test area when its centre lies off the normal side of all four
// planes, wiped when `wiped`(its centre, across, up) says so. Also a glass
// point inside the test area to measure the share around.
struct Share {
    double percent = 0.0;
    double area = 0.0;   // of the test area on the glass, mm^2
    Point3 keep = {0, 0, 0};
};
template <class Wiped>
Share share_where(const Glass& g, const double origins[4][3], const double normals[4][3], Wiped wiped,
                  int cells_across = 600, int cells_up = 600) {
    const double width = g.vehicle().width, height = g.vehicle().slope_length;
    const double ds = width / cells_across, dt = height / cells_up;
    double area = 0.0, wiped_area = 0.0, s_sum = 0.0, t_sum = 0.0;
    int cells = 0;
    for (int j = 0; j < cells_up; ++j) {
        const double t = (j + 0.5) * dt;
        for (int i = 0; i < cells_across; ++i) {
            const double s = -width / 2.0 + (i + 0.5) * ds;
            const Point3 p = g.glass(s, t);
            bool inside = true;
            for (int k = 0; k < 4 && inside; ++k)
                inside = (p[0] - origins[k][0]) * normals[k][0] + (p[1] - origins[k][1]) * normals[k][1] +
                             (p[2] - origins[k][2]) * normals[k][2] <= 0.0;
            if (!inside) continue;
            // The patch's area: |dp/ds x dp/dt| ds dt.
            const Point3 ps = g.glass(s + 0.5 * ds, t), ms = g.glass(s - 0.5 * ds, t);
            const Point3 pt = g.glass(s, t + 0.5 * dt), mt = g.glass(s, t - 0.5 * dt);
            const double a[3] = {ps[0] - ms[0], ps[1] - ms[1], ps[2] - ms[2]};
            const double b[3] = {pt[0] - mt[0], pt[1] - mt[1], pt[2] - mt[2]};
            const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            const double cell = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            area += cell;
            s_sum += s, t_sum += t, ++cells;
            if (wiped(p, s, t)) wiped_area += cell;
        }
    }
    Share share;
    share.area = area;
    if (area > 0.0) {
        share.percent = 100.0 * wiped_area / area;
        share.keep = g.glass(s_sum / cells, t_sum / cells);
    }
    return share;
}

// The share of a test area inside the ring (even-odd by the ring's
// crossings of each row of cells).
inline Share share_inside(const Glass& g, const Ring& ring, const double origins[4][3], const double normals[4][3]) {
    double row = -1.0;
    std::vector<double> crossings;
    return share_where(g, origins, normals, [&](const Point3&, double s, double t) {
        if (t != row) {
            row = t;
            crossings.clear();
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const GlassPoint& a = ring[i];
                const GlassPoint& b = ring[(i + 1) % ring.size()];
                if ((a[1] <= t) != (b[1] <= t))
                    crossings.push_back(a[0] + (t - a[1]) / (b[1] - a[1]) * (b[0] - a[0]));
            }
            std::sort(crossings.begin(), crossings.end());
        }
        return (std::lower_bound(crossings.begin(), crossings.end(), s) - crossings.begin()) % 2 == 1;
    });
}

}  // namespace ring2003

#endif
