// Offsets of closed planar strings whose joints gap by up to the tolerance
// the string was accepted at: polygons, rounded rectangles of lines and arcs,
// and smooth loops of splines, in planes of several orientations. The offset
// is one closed curve at the asked distance from the string (sampled against
// a fine polyline of the string), and the area it encloses is the string's
// grown by the offset: A + P d + pi d^2 outward (Steiner's formula for a
// convex region, the host rounding the corners), A - P d + d^2 sum cot(a/2)
// inward of a convex polygon (its corners stay sharp).
#include "host_fixture.h"
#include "test_helpers.h"
#include "generated_cases.h"
#include "omvra.h"
#include "quillon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using host_testing::Point3;
using support::kPi;

// A plane's origin and two in-plane unit axes.
struct Frame {
    Point3 origin, u, w;
    Point3 at(double x, double y) const {
        return {origin[0] + x * u[0] + y * w[0], origin[1] + x * u[1] + y * w[1], origin[2] + x * u[2] + y * w[2]};
    }
};

Point3 Cross(const Point3& a, const Point3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Point3 Unit(const Point3& a) {
    const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / n, a[1] / n, a[2] / n};
}

// The plane: normal to x, y or z, tilted, or any, through a point off the
// origin.
Frame DrawFrame(std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0), far(-3000.0, 3000.0);
    const Point3 normals[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, Unit({1, 0, 0.4}), Unit({0.3, 1, 0.2})};
    const int which = static_cast<int>(random() % 6);
    Point3 n = which < 5 ? normals[which] : Unit({unit(random), unit(random), unit(random) + 1e-3});
    const Point3 across = std::fabs(n[0]) < 0.9 ? Point3{1, 0, 0} : Point3{0, 1, 0};
    const Point3 u = Unit(Cross(across, n));
    return {{far(random), far(random), far(random)}, u, Cross(n, u)};
}

// A closed string drawn in the plane's coordinates, its pieces made in the
// part, and what is known of the region it bounds.
struct Loop {
    std::string kind;
    std::vector<tag_t> pieces;
    double area = 0.0, perimeter = 0.0;
    double inward_limit = 0.0;        // the largest inward offset the closed form holds for (0: none)
    double corner_cot_sum = 0.0;      // sum of cot(a/2) over a polygon's interior angles a
};

// In-plane shift of at most `gap` (a gapped joint).
Point3 Shifted(const Frame& f, double x, double y, double gap, std::mt19937_64& random) {
    std::uniform_real_distribution<double> r(0.0, gap), a(0.0, 2 * kPi);
    const double s = r(random), t = a(random);
    return f.at(x + s * std::cos(t), y + s * std::sin(t));
}

// A convex polygon of 3 to 8 corners on an ellipse, each side's start
// shifted off its corner by up to the gap.
Loop Polygon(const Frame& f, double gap, std::mt19937_64& random) {
    std::uniform_real_distribution<double> axis(20.0, 120.0), jitter(-0.3, 0.3);
    const int n = 3 + static_cast<int>(random() % 6);
    const double a = axis(random), b = axis(random);
    std::vector<std::array<double, 2>> v;
    for (int i = 0; i < n; ++i) {
        const double t = (i + jitter(random)) * 2 * kPi / n;
        v.push_back({a * std::cos(t), b * std::sin(t)});
    }
    Loop loop;
    loop.kind = "polygon";
    double least = 1e300;
    for (int i = 0; i < n; ++i) {
        const auto& p = v[i];
        const auto& q = v[(i + 1) % n];
        const auto& o = v[(i + n - 1) % n];
        loop.pieces.push_back(host_testing::make_line(Shifted(f, p[0], p[1], gap, random), f.at(q[0], q[1])));
        loop.area += 0.5 * (p[0] * q[1] - q[0] * p[1]);
        loop.perimeter += std::hypot(q[0] - p[0], q[1] - p[1]);
        const double in = std::atan2(o[1] - p[1], o[0] - p[0]), out = std::atan2(q[1] - p[1], q[0] - p[0]);
        double angle = std::fabs(in - out);
        if (angle > kPi) angle = 2 * kPi - angle;
        loop.corner_cot_sum += 1.0 / std::tan(0.5 * angle);
    }
    // An inward offset keeps every side while d (cot of its two corners'
    // halves) stays below its length.
    for (int i = 0; i < n; ++i) {
        const auto& p = v[i];
        const auto& q = v[(i + 1) % n];
        const auto& o = v[(i + n - 1) % n];
        const auto& r = v[(i + 2) % n];
        auto half_cot = [](const std::array<double, 2>& x, const std::array<double, 2>& c,
                           const std::array<double, 2>& y) {
            double angle = std::fabs(std::atan2(x[1] - c[1], x[0] - c[0]) - std::atan2(y[1] - c[1], y[0] - c[0]));
            if (angle > kPi) angle = 2 * kPi - angle;
            return 1.0 / std::tan(0.5 * angle);
        };
        least = std::min(least, std::hypot(q[0] - p[0], q[1] - p[1]) / (half_cot(o, p, q) + half_cot(p, q, r)));
    }
    loop.inward_limit = 0.5 * least;
    return loop;
}

// A rounded rectangle: four sides and four quarter arcs of the corner
// radius; each arc starts short of its side by up to the gap.
Loop RoundedRectangle(const Frame& f, double gap, std::mt19937_64& random) {
    std::uniform_real_distribution<double> side(30.0, 200.0), corner(2.0, 14.0), shrink(0.0, 1.0);
    const double w = side(random), h = side(random), r = corner(random);
    const double x = 0.5 * w - r, y = 0.5 * h - r;
    Loop loop;
    loop.kind = "rounded rectangle";
    const double cx[4] = {x, -x, -x, x}, cy[4] = {y, y, -y, -y};
    for (int i = 0; i < 4; ++i) {
        // The arc about corner i from angle i pi/2, its start pulled back
        // along it by up to the gap (chord r * angle).
        const double start = i * kPi / 2 + shrink(random) * gap / r;
        loop.pieces.push_back(host_testing::make_arc(f.at(cx[i], cy[i]), r, start, (i + 1) * kPi / 2, f.u, f.w));
        const int j = (i + 1) % 4;
        const double a0 = (i + 1) * kPi / 2;
        const Point3 from = Shifted(f, cx[i] + r * std::cos(a0), cy[i] + r * std::sin(a0), gap, random);
        loop.pieces.push_back(host_testing::make_line(from, f.at(cx[j] + r * std::cos(a0), cy[j] + r * std::sin(a0))));
    }
    loop.area = w * h - (4.0 - kPi) * r * r;
    loop.perimeter = 2.0 * (w + h) - 8.0 * r + 2.0 * kPi * r;
    return loop;
}

// An ellipse's outline as 2 or 3 cubic splines through its points, each
// piece's first point shifted by up to the gap (area and perimeter are
// measured on a fine polyline of the pieces).
Loop Splines(const Frame& f, double gap, std::mt19937_64& random) {
    std::uniform_real_distribution<double> axis(20.0, 120.0);
    const double a = axis(random), b = axis(random);
    const int n = 2 + static_cast<int>(random() % 2), per = 12;
    Loop loop;
    loop.kind = "splines";
    for (int k = 0; k < n; ++k) {
        std::vector<Point3> through;
        for (int i = 0; i <= per; ++i) {
            const double t = (k * per + i) * 2 * kPi / (n * per);
            through.push_back(i == 0 ? Shifted(f, a * std::cos(t), b * std::sin(t), gap, random)
                                     : f.at(a * std::cos(t), b * std::sin(t)));
        }
        loop.pieces.push_back(host_testing::make_spline(through));
    }
    return loop;
}

// Points along each piece: its two ends for a line, 1000 steps otherwise.
std::vector<std::vector<Point3>> FinePolylines(const std::vector<tag_t>& pieces) {
    std::vector<std::vector<Point3>> out;
    for (tag_t piece : pieces) {
        int type = 0, subtype = 0;
        HM_OBJ_ask_type_and_subtype(piece, &type, &subtype);
        const int steps = type == HM_line_type ? 1 : 1000;
        std::vector<Point3> points;
        for (int i = 0; i <= steps; ++i) points.push_back(support::curve_point(piece, static_cast<double>(i) / steps));
        out.push_back(points);
    }
    return out;
}

double ToSegment(const Point3& p, const Point3& a, const Point3& b) {
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double t = dd > 0 ? ((p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1] + (p[2] - a[2]) * d[2]) / dd : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return support::distance(p, {a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]});
}

double ToPolylines(const Point3& p, const std::vector<std::vector<Point3>>& polylines) {
    double best = 1e300;
    for (const auto& line : polylines)
        for (size_t i = 0; i + 1 < line.size(); ++i) best = std::min(best, ToSegment(p, line[i], line[i + 1]));
    return best;
}

// Whether the polylines, joined in order, turn one way all round (in the
// plane's coordinates; turns within the joints' gaps are not counted).
bool Convex(const std::vector<std::vector<Point3>>& polylines, const Frame& f) {
    std::vector<std::array<double, 2>> ring;
    for (const auto& line : polylines)
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const Point3 d = {line[i][0] - f.origin[0], line[i][1] - f.origin[1], line[i][2] - f.origin[2]};
            ring.push_back(
                {d[0] * f.u[0] + d[1] * f.u[1] + d[2] * f.u[2], d[0] * f.w[0] + d[1] * f.w[1] + d[2] * f.w[2]});
        }
    int positive = 0, negative = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % ring.size()];
        const auto& c = ring[(i + 2) % ring.size()];
        const double turn = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        if (std::hypot(b[0] - a[0], b[1] - a[1]) < 0.1 || std::hypot(c[0] - b[0], c[1] - b[1]) < 0.1) continue;
        (turn > 0 ? positive : negative) += std::fabs(turn) > 1e-9;
    }
    return positive == 0 || negative == 0;
}

class CurveOffsetGapsGeneratedTest : public HostTest {};

TEST_F(CurveOffsetGapsGeneratedTest, GappedClosedStringOffsetsAsOneLoopAtTheDistance) {
    support::for_each_generated_case("gapped closed strings offset", 4127u, 40, [&](int, std::mt19937_64& random) {
        const Frame frame = DrawFrame(random);
        // The acceptance tolerance, from the modelling tolerance to 0.06,
        // and joints gapped by up to 95 % of it.
        std::uniform_real_distribution<double> accepted(0.01, 0.06), outward(0.5, 40.0), share(0.1, 0.9);
        const double tolerance = accepted(random), gap = 0.95 * tolerance;
        const int kind = static_cast<int>(random() % 3);
        Loop loop = kind == 0 ? Polygon(frame, gap, random)
                              : kind == 1 ? RoundedRectangle(frame, gap, random) : Splines(frame, gap, random);
        const std::vector<std::vector<Point3>> fine = FinePolylines(loop.pieces);
        if (kind == 2) {
            loop.area = support::outline_area(fine);
            loop.perimeter = 0.0;
            for (const auto& piece : fine)
                for (size_t i = 0; i + 1 < piece.size(); ++i)
                    loop.perimeter += support::distance(piece[i], piece[i + 1]);
        }
        const bool inward = loop.inward_limit > 0.5 && random() % 3 == 0;
        const double d = inward ? -std::max(0.5, share(random) * loop.inward_limit) : outward(random);
        SCOPED_TRACE(testing::Message() << loop.kind << " of " << loop.pieces.size() << " pieces, tolerance "
                                        << tolerance << ", offset " << d << ", plane axes (" << frame.u[0] << ", "
                                        << frame.u[1] << ", " << frame.u[2] << ") (" << frame.w[0] << ", "
                                        << frame.w[1] << ", " << frame.w[2] << ")");
        int result = -1;
        const std::vector<tag_t> offset = support::offset_closed_string(loop.pieces, d, tolerance, &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(offset.size(), 1u) << "one closed offset curve";
        if (offset.size() == 1) {
            const tag_t curve = offset[0];
            EXPECT_LT(support::distance(support::curve_point(curve, 0.0), support::curve_point(curve, 1.0)), tolerance)
                << "closed";
            std::vector<Point3> samples;
            for (int i = 0; i < 200; ++i) samples.push_back(support::curve_point(curve, i / 200.0));
            int off = 0;
            for (const Point3& p : samples)
                if (std::fabs(ToPolylines(p, fine) - std::fabs(d)) > tolerance && off++ < 3)
                    ADD_FAILURE() << "at (" << p[0] << ", " << p[1] << ", " << p[2] << ") " << ToPolylines(p, fine)
                                  << " from the string";
            // The closed forms hold for convex strings: polygons and rounded
            // rectangles always; splines through an ellipse's points only
            // where they do not wave inward between the points.
            samples.push_back(samples.front());
            if (kind != 2 || Convex(fine, frame)) {
                const double area = support::outline_area({samples});
                const double expected = d > 0 ? loop.area + loop.perimeter * d + kPi * d * d
                                              : loop.area + loop.perimeter * d + d * d * loop.corner_cot_sum;
                // The gaps move the boundary by up to the tolerance; 200
                // chords cut each round of the offset short by about 4e-4
                // of its area.
                EXPECT_NEAR(area, expected, tolerance * (loop.perimeter + 2 * kPi * std::fabs(d)) + 6e-4 * expected);
            }
        }
        for (tag_t t : offset) HM_OBJ_delete_object(t);
        for (tag_t t : loop.pieces) HM_OBJ_delete_object(t);
    });
    ExpectNoLeaks();
}

}  // namespace
