// Offsets of closed planar strings whose joints gap by up to the tolerance
// the string was accepted at: polygons, rounded rectangles of lines and arcs,
// and smooth loops of splines, in planes of several orientations. The offset
// is one closed curve at the asked distance from the string (sampled against
// a fine polyline of the string), and the area it encloses is the string's
// grown by the offset: A + P d + pi d^2 outward (Steiner's formula, the host
// rounding the corners), which holds wherever the offset stays one smooth
// loop; A - P d + d^2 sum cot(a/2) inward of a convex polygon (its corners
// stay sharp). Named strings below hold the offsets the host once got wrong.
#include "geometry/curve_strings.h"
#include "host_fixture.h"
#include "test_helpers.h"
#include "generated_cases.h"
#include "omvra.h"
#include "quillon.h"

#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>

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

// Nearest distances to fine polylines. Their segments go in runs of 32,
// each with a ball holding it, and a run whose ball lies farther than the
// nearest segment found so far is passed over.
class ToPolylines {
public:
    explicit ToPolylines(const std::vector<std::vector<Point3>>& polylines) : polylines_(polylines) {
        for (size_t k = 0; k < polylines.size(); ++k)
            for (size_t i = 0; i + 1 < polylines[k].size(); i += kRun) {
                const size_t end = std::min(i + kRun, polylines[k].size() - 1);
                const Point3 &a = polylines[k][i], &b = polylines[k][end];
                Run run{k, i, end, {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), 0.5 * (a[2] + b[2])}, 0.0};
                for (size_t j = i; j <= end; ++j)
                    run.radius = std::max(run.radius, support::distance(run.centre, polylines[k][j]));
                runs_.push_back(run);
            }
    }
    double operator()(const Point3& p) const {
        double best = 1e300;
        for (const Run& run : runs_) {
            if (support::distance(p, run.centre) - run.radius >= best) continue;
            const auto& line = polylines_[run.line];
            for (size_t i = run.first; i < run.last; ++i) best = std::min(best, ToSegment(p, line[i], line[i + 1]));
        }
        return best;
    }

private:
    static constexpr size_t kRun = 32;
    struct Run {
        size_t line, first, last;
        Point3 centre;
        double radius;
    };
    const std::vector<std::vector<Point3>>& polylines_;
    std::vector<Run> runs_;
};

// The fine polylines in the plane's coordinates, each piece whole.
std::vector<std::vector<std::array<double, 2>>> InPlane(const std::vector<std::vector<Point3>>& polylines,
                                                        const Frame& f) {
    std::vector<std::vector<std::array<double, 2>>> out;
    for (const auto& line : polylines) {
        out.emplace_back();
        for (const Point3& p : line) {
            const Point3 d = {p[0] - f.origin[0], p[1] - f.origin[1], p[2] - f.origin[2]};
            out.back().push_back(
                {d[0] * f.u[0] + d[1] * f.u[1] + d[2] * f.u[2], d[0] * f.w[0] + d[1] * f.w[1] + d[2] * f.w[2]});
        }
    }
    return out;
}

double Cross2(const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c) {
    return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
}

// Why Steiner's closed form A + P d + pi d^2 may not hold for the outward
// offset d of the loop, or "" where it holds. It holds wherever the offset
// is one smooth loop: every stretch turns the loop's way, or bends the other
// way more gently than the offset's radius (its offset stays smooth), and
// no joint turns against the loop by more than the little a gap tilts a
// spline's first span: a reflex turn of a radians costs d^2 (tan(a/2) - a/2),
// about d^2 a^3 / 24, of area, which must stay within a tenth of what the
// gaps may move it by. Curvature is read off three points in a row within a piece; the
// gap between pieces is stepped over, never read as a turn.
std::string AreaFormFails(const std::vector<std::vector<Point3>>& polylines, const Frame& f, double d,
                          double tolerance, double perimeter) {
    const auto pieces = InPlane(polylines, f);
    double twice_area = 0.0;
    for (const auto& piece : pieces)
        for (size_t i = 0; i + 1 < piece.size(); ++i)
            twice_area += piece[i][0] * piece[i + 1][1] - piece[i + 1][0] * piece[i][1];
    const double sense = twice_area > 0 ? 1.0 : -1.0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const auto& piece = pieces[k];
        for (size_t i = 0; i + 2 < piece.size(); ++i) {
            const auto &a = piece[i], &b = piece[i + 1], &c = piece[i + 2];
            const double turn = sense * Cross2(a, b, c);
            const double ab = std::hypot(b[0] - a[0], b[1] - a[1]), bc = std::hypot(c[0] - b[0], c[1] - b[1]),
                         ac = std::hypot(c[0] - a[0], c[1] - a[1]);
            if (turn < 0 && 2.0 * -turn * d >= ab * bc * ac) return "a stretch bends against the loop tighter than d";
        }
        const auto& next = pieces[(k + 1) % pieces.size()];
        const auto &a = piece[piece.size() - 2], &b = piece.back(), &c = next[0], &e = next[1];
        const double out[2] = {b[0] - a[0], b[1] - a[1]}, in[2] = {e[0] - c[0], e[1] - c[1]};
        const double against = -sense * std::atan2(out[0] * in[1] - out[1] * in[0], out[0] * in[0] + out[1] * in[1]);
        if (against > 0 && d * d * (std::tan(0.5 * against) - 0.5 * against) > 0.1 * tolerance * perimeter)
            return "a joint turns against the loop";
    }
    return "";
}

// The curve's points from t0 (at p0) towards t1 (at p1, left out), halving
// the step wherever two stand over 2 apart.
constexpr double kLongestChord = 2.0;
void AddSamples(tag_t curve, double t0, const Point3& p0, double t1, const Point3& p1, int depth,
                std::vector<Point3>& out) {
    if (support::distance(p0, p1) <= kLongestChord || depth > 12) {
        out.push_back(p0);
        return;
    }
    const double middle = 0.5 * (t0 + t1);
    const Point3 pm = support::curve_point(curve, middle);
    AddSamples(curve, t0, p0, middle, pm, depth + 1, out);
    AddSamples(curve, middle, pm, t1, p1, depth + 1, out);
}

// Points along a closed curve: 200 equal steps of its parameter, and more
// between any two that stand over 2 apart. An offset piece keeps its own
// parameter within its share of the whole, which runs fast round the sharp
// bends of a free-form string; the longest chord bounds what the samples
// miss of the curve.
std::vector<Point3> Samples(tag_t curve) {
    constexpr int kSteps = 200;
    std::vector<Point3> out;
    Point3 previous = support::curve_point(curve, 0.0);
    for (int i = 1; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const Point3 next = support::curve_point(curve, t);
        AddSamples(curve, static_cast<double>(i - 1) / kSteps, previous, t, next, 0, out);
        previous = next;
    }
    return out;
}

// Checks the offset of the loop's pieces by d: one closed curve, every one
// of its points at |d| from the string within the tolerance, and, where the
// expected area is given (not NaN), the area it encloses.
void ExpectOffsetAtDistance(const std::vector<tag_t>& pieces, const std::vector<std::vector<Point3>>& fine, double d,
                            double tolerance, double expected_area, double perimeter) {
    int result = -1;
    const std::vector<tag_t> offset = support::offset_closed_string(pieces, d, tolerance, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(offset.size(), 1u) << "one closed offset curve";
    if (offset.size() == 1) {
        const tag_t curve = offset[0];
        EXPECT_LT(support::distance(support::curve_point(curve, 0.0), support::curve_point(curve, 1.0)), tolerance)
            << "closed";
        const std::vector<Point3> samples = Samples(curve);
        const ToPolylines to_string(fine);
        int off = 0;
        for (const Point3& p : samples)
            if (std::fabs(to_string(p) - std::fabs(d)) > tolerance && off++ < 3)
                ADD_FAILURE() << "at (" << p[0] << ", " << p[1] << ", " << p[2] << ") " << to_string(p)
                              << " from the string";
        if (!std::isnan(expected_area)) {
            std::vector<Point3> ring = samples;
            ring.push_back(samples.front());
            // The gaps move the boundary by up to the tolerance; chords of up
            // to 2 cut a round of the offset (turning 2 pi) short by at most
            // 2^2 / 12 * 2 pi = 2.1.
            EXPECT_NEAR(support::outline_area({ring}), expected_area,
                        tolerance * (perimeter + 2 * kPi * std::fabs(d)) + 2.1);
        }
    }
    for (tag_t t : offset) HM_OBJ_delete_object(t);
}

// The area and length of the outline the fine polylines make.
void Measure(const std::vector<std::vector<Point3>>& fine, Loop& loop) {
    loop.area = support::outline_area(fine);
    loop.perimeter = 0.0;
    for (const auto& piece : fine)
        for (size_t i = 0; i + 1 < piece.size(); ++i) loop.perimeter += support::distance(piece[i], piece[i + 1]);
}

class CurveOffsetGapsGeneratedTest : public HostTest {};

// 120 cases: about 40 of each kind. Spline loops whose offset is not one
// smooth loop have their area left unchecked and are counted; at most 1 %
// of the cases may be (7 in 10,000 are).
TEST_F(CurveOffsetGapsGeneratedTest, GappedClosedStringOffsetsAsOneLoopAtTheDistance) {
    support::for_each_generated_case(
        "gapped closed strings offset", 4127u, 120, 0.01,
        [&](int, std::mt19937_64& random, support::GeneratedSkips& skips) {
            const Frame frame = DrawFrame(random);
            // The acceptance tolerance, from the modelling tolerance to 0.06,
            // and joints gapped by up to 95 % of it.
            std::uniform_real_distribution<double> accepted(0.01, 0.06), outward(0.5, 40.0), share(0.1, 0.9);
            const double tolerance = accepted(random), gap = 0.95 * tolerance;
            const int kind = static_cast<int>(random() % 3);
            Loop loop = kind == 0 ? Polygon(frame, gap, random)
                                  : kind == 1 ? RoundedRectangle(frame, gap, random) : Splines(frame, gap, random);
            const std::vector<std::vector<Point3>> fine = FinePolylines(loop.pieces);
            if (kind == 2) Measure(fine, loop);
            const bool inward = loop.inward_limit > 0.5 && random() % 3 == 0;
            const double d = inward ? -std::max(0.5, share(random) * loop.inward_limit) : outward(random);
            SCOPED_TRACE(testing::Message() << loop.kind << " of " << loop.pieces.size() << " pieces, tolerance "
                                            << tolerance << ", offset " << d << ", plane axes (" << frame.u[0] << ", "
                                            << frame.u[1] << ", " << frame.u[2] << ") (" << frame.w[0] << ", "
                                            << frame.w[1] << ", " << frame.w[2] << ")");
            // Polygons and rounded rectangles are convex, and an inward
            // offset stays within a polygon's limit; a spline loop is
            // checked for whether its offset stays one smooth loop.
            const std::string fails = kind == 2 ? AreaFormFails(fine, frame, d, tolerance, loop.perimeter) : "";
            if (!fails.empty()) skips.skip("area not checked: " + fails);
            const double expected = !fails.empty() ? std::nan("")
                                    : d > 0       ? loop.area + loop.perimeter * d + kPi * d * d
                                                  : loop.area + loop.perimeter * d + d * d * loop.corner_cot_sum;
            ExpectOffsetAtDistance(loop.pieces, fine, d, tolerance, expected, loop.perimeter);
            for (tag_t t : loop.pieces) HM_OBJ_delete_object(t);
        });
    ExpectNoLeaks();
}

}  // namespace

namespace {

// Strings whose offsets the host once got wrong, in the plane z = 0, each
// offset by the distance outward and checked as the table checks its cases:
// one closed curve at the distance, enclosing A + P d + pi d^2.
class CurveOffsetStringsTest : public HostTest {
protected:
    const Frame plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

    // Cubic splines through the points (in the frame's coordinates), each
    // list one piece.
    static std::vector<tag_t> SplinesThrough(const Frame& f,
                                             const std::vector<std::vector<std::array<double, 2>>>& pieces) {
        std::vector<tag_t> out;
        for (const auto& piece : pieces) {
            std::vector<Point3> through;
            for (const auto& p : piece) through.push_back(f.at(p[0], p[1]));
            out.push_back(host_testing::make_spline(through));
        }
        return out;
    }
    std::vector<tag_t> SplinesThrough(const std::vector<std::vector<std::array<double, 2>>>& pieces) const {
        return SplinesThrough(plane, pieces);
    }

    // The outward offset by d checked; its area where the offset stays one
    // smooth loop (`smooth`), else the string is known to bend against
    // itself tighter than d.
    void ExpectOutwardOffset(const std::vector<tag_t>& pieces, double d, double tolerance, bool smooth = true,
                             const Frame* in = nullptr) {
        const std::vector<std::vector<Point3>> fine = FinePolylines(pieces);
        Loop loop;
        Measure(fine, loop);
        const std::string fails = AreaFormFails(fine, in ? *in : plane, d, tolerance, loop.perimeter);
        EXPECT_EQ(fails.empty(), smooth) << fails;
        ExpectOffsetAtDistance(pieces, fine, d, tolerance,
                               smooth ? loop.area + loop.perimeter * d + kPi * d * d : std::nan(""), loop.perimeter);
        for (tag_t t : pieces) HM_OBJ_delete_object(t);
        ExpectNoLeaks();
    }
};

// Two splines through the points of an ellipse of half axes 20.59 and
// 73.83, the first starting 0.023 off its point, in a tilted plane 2,600
// from the origin, offset by 9.541248 at the tolerance 0.0496: round the
// ellipse's ends (radius of curvature 5.7) the kernel's own conversion of
// the offset curves strays 0.074 from them.
TEST_F(CurveOffsetStringsTest, SplineLoopBendingSharplyOffsetsWithinTheTolerance) {
    const Frame tilted{{2519.6529952877909, 632.11375371116583, -488.87555442866415},
                       {0, -0.19611613513818404, 0.98058067569092011},
                       {0.95935081294638247, -0.27673581142684106, -0.055347162285368214}};
    ExpectOutwardOffset(
        SplinesThrough(tilted, {{{20.56333676649439, 0.021286803034813482}, {19.885139382851744, 19.1097608050072},
                         {17.82852823130786, 36.91722299152605}, {14.556932343836307, 52.208837439768},
                         {10.293305573600437, 63.94250589567303}, {5.328207039015438, 71.3185982447752},
                         {0.0, 73.83444598305212}, {-5.328207039015436, 71.3185982447752},
                         {-10.29330557360043, 63.942505895673044}, {-14.556932343836305, 52.208837439768004},
                         {-17.82852823130786, 36.91722299152605}, {-19.885139382851744, 19.10976080500722},
                         {-20.58661114720087, 0.0}},
                        {{-20.541608335130107, -0.009263791068698618}, {-19.885139382851744, -19.109760805007202},
                         {-17.828528231307864, -36.91722299152604}, {-14.556932343836314, -52.20883743976797},
                         {-10.293305573600444, -63.942505895673015}, {-5.328207039015436, -71.3185982447752},
                         {0.0, -73.83444598305212}, {5.328207039015429, -71.3185982447752},
                         {10.293305573600437, -63.94250589567303}, {14.556932343836301, -52.20883743976801},
                         {17.828528231307853, -36.917222991526096}, {19.88513938285174, -19.10976080500726},
                         {20.58661114720087, 0.0}}}),
        9.541248, 0.049569918532211765, true, &tilted);
}

// Three splines through the points of an ellipse of half axes 20.09 and
// 110.93 (radius of curvature 3.6 at its ends), joints gapped by up to
// 0.03, offset by 29.177045 at the tolerance 0.031. Where a spline ends
// curving tighter than the offset towards the offset's side the kernel
// offsets a polyline of it whose chords stand a hundredth of the distance
// off it: a straight piece 4.2 long stood 0.035 too far out. (The
// splines wave against the loop near their ends, so the area is not
// checked.)
TEST_F(CurveOffsetStringsTest, FreeFormEdgeTheKernelDrawsAsChordsOffsetsWithinTheTolerance) {
    ExpectOutwardOffset(
        SplinesThrough({{{20.08501509393468, -0.0016840970333113368}, {19.777122359617355, 19.262077129243455},
                         {18.871110513568475, 37.93888579199618}, {17.39170952380749, 55.46294060796163},
                         {15.383870240795272, 71.30178203915631}, {12.908599845130446, 84.97415490353384},
                         {10.041108175238033, 96.06463107016462}, {6.868522514486913, 104.2362320327773},
                         {3.487240272773202, 109.24066783115249}, {0.0, 110.92588121592327},
                         {-3.4872402727732, 109.24066783115249}, {-6.868522514486906, 104.23623203277731},
                         {-10.041108175238026, 96.06463107016464}},
                        {{-10.01361267399828, 96.05634529302847}, {-12.908599845130446, 84.97415490353384},
                         {-15.383870240795268, 71.30178203915632}, {-17.391709523807485, 55.46294060796167},
                         {-18.87111051356847, 37.9388857919962}, {-19.777122359617355, 19.262077129243448},
                         {-20.082216350476063, 0.0}, {-19.77712235961736, -19.26207712924342},
                         {-18.871110513568475, -37.93888579199617}, {-17.39170952380749, -55.46294060796165},
                         {-15.383870240795277, -71.30178203915627}, {-12.908599845130448, -84.97415490353383},
                         {-10.04110817523804, -96.0646310701646}},
                        {{-10.04993716307659, -96.08149197294887}, {-6.868522514486908, -104.23623203277731},
                         {-3.487240272773201, -109.24066783115249}, {0.0, -110.92588121592327},
                         {3.4872402727731933, -109.2406678311525}, {6.868522514486917, -104.2362320327773},
                         {10.041108175238017, -96.06463107016467}, {12.908599845130444, -84.97415490353386},
                         {15.383870240795266, -71.30178203915634}, {17.391709523807492, -55.4629406079616},
                         {18.871110513568475, -37.938885791996164}, {19.777122359617355, -19.26207712924346},
                         {20.082216350476063, 0.0}}}),
        29.177045, 0.030955583653057346, false);
}

// Two splines through the points of an ellipse of half axes 119.14 and
// 81.75, the second starting 0.0008 off its point, offset by 32.856603 at
// the tolerance 0.0236: the kernel's offset wire leaves a gap of 0.297
// where the offsets of the two splines should meet, which joined as it
// stood made an open curve.
TEST_F(CurveOffsetStringsTest, OffsetWireTheKernelLeavesOpenComesBackClosed) {
    ExpectOutwardOffset(
        SplinesThrough({{{119.12310428484075, 0.009765908189556341}, {115.07949100081207, 21.158024599895423},
                         {103.17744898091235, 40.874164788596836}, {84.24403432175983, 57.804798194706464},
                         {59.56952794342863, 70.79613013079253}, {30.835456679052243, 78.96282279460189},
                         {0.0, 81.74832957719369}, {-30.83545667905223, 78.96282279460189},
                         {-59.56952794342859, 70.79613013079253}, {-84.24403432175981, 57.80479819470647},
                         {-103.17744898091235, 40.874164788596836}, {-115.07949100081206, 21.158024599895445},
                         {-119.13905588685724, 0.0}},
                        {{-119.13954588240239, 0.0006278505814002769}, {-115.07949100081207, -21.158024599895427},
                         {-103.17744898091236, -40.87416478859682}, {-84.24403432175986, -57.804798194706436},
                         {-59.56952794342867, -70.7961301307925}, {-30.83545667905223, -78.96282279460189},
                         {0.0, -81.74832957719369}, {30.83545667905219, -78.9628227946019},
                         {59.56952794342863, -70.79613013079253}, {84.2440343217598, -57.80479819470648},
                         {103.1774489809123, -40.87416478859688}, {115.07949100081204, -21.15802459989549},
                         {119.13905588685724, 0.0}}}),
        32.856603, 0.023628137164500174);
}

// Offset pieces as B-splines: the kernel's offset curve of a spline through
// the end of an ellipse of half axes 40 and 10 (radius of curvature 2.5
// there), over a quarter of a radian either side. Offset outward by 5 it has
// a B-spline within a tenth of the tolerance 0.01; offset inward by 3, past
// its radius of curvature, it folds back on itself through two cusps, and
// the piece is either such a B-spline or refused (null), never the offset
// curve left to the kernel's default conversion.
TEST_F(CurveOffsetStringsTest, OffsetPieceComesAsASplineWithinTheToleranceOrNone) {
    const double tolerance = 0.01;
    const Handle(Geom_Curve) end_of_ellipse = GeomConvert::CurveToBSplineCurve(
        new Geom_TrimmedCurve(new Geom_Ellipse(gp_Ax2(gp::Origin(), gp::DZ(), gp::DX()), 40.0, 10.0), -0.25, 0.25));
    for (double d : {5.0, -3.0}) {
        SCOPED_TRACE(testing::Message() << "offset " << d);
        const Handle(Geom_Curve) piece = new Geom_TrimmedCurve(
            new Geom_OffsetCurve(end_of_ellipse, d, gp::DZ()), end_of_ellipse->FirstParameter(),
            end_of_ellipse->LastParameter());
        const Handle(Geom_Curve) spline = host::offset_piece_as_spline(piece, tolerance);
        if (spline.IsNull()) {
            EXPECT_LT(d, 0.0) << "refused";
            continue;
        }
        ASSERT_TRUE(spline->IsKind(STANDARD_TYPE(Geom_BSplineCurve)));
        for (int i = 0; i <= 400; ++i) {
            const double t = piece->FirstParameter() + (piece->LastParameter() - piece->FirstParameter()) * i / 400;
            EXPECT_LE(spline->Value(t).Distance(piece->Value(t)), host::kOffsetPieceShare * tolerance) << "t = " << t;
        }
    }
}

// A D: 100 lines of 0.008 round an arc of radius 1 over 0.8 radians, closed
// by its chord, offset by 0.5 at the tolerance 0.01. Round the arc every
// piece of the offset (lines of 0.008 and corner arcs of 0.004) is a sliver,
// and the run of them bends by 0.8 radians at radius 1.5: its end-to-end
// chord would stand 0.118 inside the offset, and slivers taken out one by
// one would leave a gap of 1.17.
TEST_F(CurveOffsetStringsTest, RunOfSliversRoundABendIsStoodForByChordsNearIt) {
    constexpr int kLines = 100;
    std::vector<Point3> arc;
    for (int i = 0; i <= kLines; ++i) {
        const double a = -0.4 + 0.8 * i / kLines;
        arc.push_back({std::cos(a), std::sin(a), 0.0});
    }
    std::vector<tag_t> pieces;
    for (int i = 0; i < kLines; ++i) pieces.push_back(host_testing::make_line(arc[i], arc[i + 1]));
    pieces.push_back(host_testing::make_line(arc.back(), arc.front()));
    ExpectOutwardOffset(pieces, 0.5, 0.01);
}

}  // namespace
