// Where a line crosses a face, over generated patches of spindle and ring
// tori, cylinders, spheres, cones and a Bezier patch, at sizes from
// centimetres to the metres of a windshield: the projection of a point along
// a vector onto a face (every hit along the half-line, nearest first), the
// crossings of a line segment with a sheet (HM_MODL_intersect_objects), and
// beside the latter the host's crossing service over the segment by itself,
// on which the intersection stands where it does not fall back on the
// sheet's section. Each is checked against the crossings found apart from
// the host: the patch's own equation sampled densely along the line and each
// sign change refined by bisection, kept when its surface parameters lie
// inside the patch. Every crossing must be found, once, and no other.
#include "geometry/bodies.h"
#include "geometry/face_crossings.h"
#include "host_fixture.h"
#include "kestrin.h"
#include "omvra.h"
#include "quillon.h"
#include "generated_cases.h"
#include "test_helpers.h"

#include <TopoDS.hxx>
#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using support::faces_of;
using support::kPi;
using V = std::array<double, 3>;

V operator+(const V& a, const V& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V operator-(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V operator*(double s, const V& a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V cross(const V& a, const V& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const V& a) { return std::sqrt(dot(a, a)); }
V unit(const V& a) { return (1.0 / norm(a)) * a; }

// A turn into [0, 2 pi).
double turn(double a) {
    a = std::fmod(a, 2.0 * kPi);
    return a < 0.0 ? a + 2.0 * kPi : a;
}

// A generated patch: its frame, its equation (zero on the surface), its
// surface parameters of a point near it and their box, and its sheet.
struct Patch {
    std::string what;
    V origin{}, ex{}, ey{}, ez{};   // orthonormal frame
    double size = 0.0;              // the patch's extent, for steps and tolerances
    std::function<double(const V&)> gap;                      // of a point in the frame
    std::function<bool(const V&, double&, double&)> params;   // of a point in the frame; false: none
    std::function<V(double, double)> point;                   // in the frame
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    std::function<tag_t()> make;

    V local(const V& p) const {
        const V d = p - origin;
        return {dot(d, ex), dot(d, ey), dot(d, ez)};
    }
    V global(const V& q) const { return origin + q[0] * ex + q[1] * ey + q[2] * ez; }
    V at(double u, double v) const { return global(point(u, v)); }
    // How far inside the parameter box (negative outside), in its units.
    double inside(const V& p) const {
        double u = 0.0, v = 0.0;
        if (!params(local(p), u, v)) return -1.0;
        return std::min(std::min(u - u0, u1 - u), std::min(v - v0, v1 - v));
    }
};

double uniform(std::mt19937_64& random, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
}
double log_uniform(std::mt19937_64& random, double lo, double hi) {
    return std::exp(uniform(random, std::log(lo), std::log(hi)));
}
V random_unit(std::mt19937_64& random) {
    std::normal_distribution<double> normal;
    return unit(V{normal(random), normal(random), normal(random)});
}

// The patch's frame about a random origin: square to the model's axes in
// three cases in four, as most models are (a line square to the patch's axis
// then has no component along it at all), turned at random in the others.
void random_frame(std::mt19937_64& random, double reach, Patch& p) {
    p.origin = {uniform(random, -reach, reach), uniform(random, -reach, reach), uniform(random, -reach, reach)};
    if (random() % 4 != 0) {
        const int z = int(random() % 3), x = (z + 1 + int(random() % 2)) % 3;
        p.ez = {0, 0, 0};
        p.ex = {0, 0, 0};
        p.ez[z] = random() % 2 ? 1.0 : -1.0;
        p.ex[x] = random() % 2 ? 1.0 : -1.0;
        p.ey = cross(p.ez, p.ex);
        return;
    }
    p.ez = random_unit(random);
    V other = random_unit(random);
    while (norm(cross(p.ez, other)) < 0.1) other = random_unit(random);
    p.ex = unit(cross(other, p.ez));
    p.ey = cross(p.ez, p.ex);
}

// The parameter of a turn measured from `from`, into [from, from + 2 pi).
double from_start(double a, double from) { return from + turn(a - from); }

// A torus of major radius R and tube radius r: a spindle torus for R < r
// (its tube passes the axis; the patch keeps to its outer part), a ring torus
// otherwise. u about the axis from ex, v around the tube from the outer equator.
Patch torus_patch(std::mt19937_64& random, bool spindle) {
    Patch p;
    const double r = log_uniform(random, 100.0, 10000.0);
    const double R = spindle ? r * uniform(random, 0.05, 0.95) : r * uniform(random, 1.2, 5.0);
    p.what = std::string(spindle ? "spindle" : "ring") + " torus R " + std::to_string(R) + " r " + std::to_string(r);
    random_frame(random, 2.0 * (R + r), p);
    const double du = uniform(random, 0.2, 2.0), dv = uniform(random, 0.2, spindle ? 2.2 : 2.5);
    p.u0 = uniform(random, -kPi, kPi);
    p.v0 = spindle ? uniform(random, -1.1, 1.1 - dv) : uniform(random, -kPi, kPi - dv);
    p.u1 = p.u0 + du;
    p.v1 = p.v0 + dv;
    p.size = R + r;
    p.gap = [R, r](const V& q) { return std::hypot(std::hypot(q[0], q[1]) - R, q[2]) - r; };
    p.params = [R, pu0 = p.u0, pv0 = p.v0](const V& q, double& u, double& v) {
        u = from_start(std::atan2(q[1], q[0]), pu0);
        v = from_start(std::atan2(q[2], std::hypot(q[0], q[1]) - R), pv0);
        return true;
    };
    p.point = [R, r](double u, double v) {
        return V{(R + r * std::cos(v)) * std::cos(u), (R + r * std::cos(v)) * std::sin(u), r * std::sin(v)};
    };
    p.make = [p, R, r] {
        const double c[3] = {p.origin[0], p.origin[1], p.origin[2]}, a[3] = {p.ez[0], p.ez[1], p.ez[2]},
                     x[3] = {p.ex[0], p.ex[1], p.ex[2]};
        return host_testing::make_toroidal_sheet(c, a, x, R, r, p.u0, p.u1, p.v0, p.v1);
    };
    return p;
}

// A cylinder of radius r: u about the axis from ex over the sheet's angle, v
// along the axis over its length.
Patch cylinder_patch(std::mt19937_64& random) {
    Patch p;
    const double r = log_uniform(random, 100.0, 10000.0), angle = uniform(random, 0.3, 5.0),
                 length = r * log_uniform(random, 0.2, 5.0);
    p.what = "cylinder r " + std::to_string(r);
    random_frame(random, 2.0 * r, p);
    p.u0 = 0.0;
    p.u1 = angle;
    p.v0 = 0.0;
    p.v1 = length;
    p.size = r + length;
    p.gap = [r](const V& q) { return std::hypot(q[0], q[1]) - r; };
    p.params = [](const V& q, double& u, double& v) {
        u = from_start(std::atan2(q[1], q[0]), 0.0);
        v = q[2];
        return true;
    };
    p.point = [r](double u, double v) { return V{r * std::cos(u), r * std::sin(u), v}; };
    p.make = [p, r, angle, length] {
        const double o[3] = {p.origin[0], p.origin[1], p.origin[2]}, a[3] = {p.ez[0], p.ez[1], p.ez[2]},
                     x[3] = {p.ex[0], p.ex[1], p.ex[2]};
        return host_testing::make_cylindrical_sheet(o, a, x, r, angle, length);
    };
    return p;
}

// A sphere of radius r: u the longitude about ez from ex, v the latitude.
Patch sphere_patch(std::mt19937_64& random) {
    Patch p;
    const double r = log_uniform(random, 100.0, 10000.0);
    const double du = uniform(random, 0.1, 2.5), dv = uniform(random, 0.1, 1.4);
    p.what = "sphere r " + std::to_string(r);
    random_frame(random, 2.0 * r, p);
    p.u0 = -du;
    p.u1 = du;
    p.v0 = -dv;
    p.v1 = dv;
    p.size = r;
    p.gap = [r](const V& q) { return norm(q) - r; };
    p.params = [](const V& q, double& u, double& v) {
        u = from_start(std::atan2(q[1], q[0]), -kPi);
        v = std::atan2(q[2], std::hypot(q[0], q[1]));
        return true;
    };
    p.point = [r](double u, double v) {
        return V{r * std::cos(v) * std::cos(u), r * std::cos(v) * std::sin(u), r * std::sin(v)};
    };
    p.make = [p, r, du, dv] {
        const double c[3] = {p.origin[0], p.origin[1], p.origin[2]}, d[3] = {p.ex[0], p.ex[1], p.ex[2]},
                     up[3] = {p.ez[0], p.ez[1], p.ez[2]};
        return host_testing::make_spherical_patch(c, r, d, up, 2.0 * du * r, 2.0 * dv * r);
    };
    return p;
}

// A cone of radius r at its origin's cross-section and semi-angle a: u about
// the axis from ex, v along its lines from that cross-section, away from
// the apex.
Patch cone_patch(std::mt19937_64& random) {
    Patch p;
    const double r = log_uniform(random, 100.0, 10000.0), a = uniform(random, 0.1, 1.2),
                 angle = uniform(random, 0.3, 5.0), length = r * log_uniform(random, 0.2, 3.0);
    p.what = "cone r " + std::to_string(r) + " semi-angle " + std::to_string(a);
    random_frame(random, 2.0 * r, p);
    p.u0 = 0.0;
    p.u1 = angle;
    p.v0 = 0.0;
    p.v1 = length;
    p.size = r + length;
    const double s = std::sin(a), c = std::cos(a);
    // The distance from the cone's line in the point's half-plane.
    p.gap = [r, s, c](const V& q) { return (std::hypot(q[0], q[1]) - r) * c - q[2] * s; };
    p.params = [r, s, c](const V& q, double& u, double& v) {
        u = from_start(std::atan2(q[1], q[0]), 0.0);
        v = (std::hypot(q[0], q[1]) - r) * s + q[2] * c;
        return true;
    };
    p.point = [r, s, c](double u, double v) {
        return V{(r + v * s) * std::cos(u), (r + v * s) * std::sin(u), v * c};
    };
    p.make = [p, r, a, angle, length] {
        const double o[3] = {p.origin[0], p.origin[1], p.origin[2]}, ax[3] = {p.ez[0], p.ez[1], p.ez[2]},
                     x[3] = {p.ex[0], p.ex[1], p.ex[2]};
        return host_testing::make_conical_sheet(o, ax, x, r, a, angle, length);
    };
    return p;
}

// A Bezier patch over the square of side w in the frame's x-y plane, its
// poles evenly spaced there (so that x and y run linearly with the patch's
// parameters) and raised by random heights: u = x / w, v = y / w, its
// equation z - height(u, v).
Patch bezier_patch(std::mt19937_64& random) {
    Patch p;
    const int nu = 3 + int(random() % 3), nv = 3 + int(random() % 3);
    const double w = log_uniform(random, 100.0, 5000.0);
    std::vector<double> heights(nu * nv);
    for (double& h : heights) h = uniform(random, -0.25, 0.25) * w;
    p.what = "Bezier patch " + std::to_string(nu) + " x " + std::to_string(nv) + " poles, side " + std::to_string(w);
    random_frame(random, w, p);
    p.u0 = p.v0 = 0.0;
    p.u1 = p.v1 = 1.0;
    p.size = w;
    auto bernstein = [](int n, int i, double t) {
        double c = 1.0;
        for (int k = 0; k < i; ++k) c = c * (n - k) / (k + 1);
        return c * std::pow(t, i) * std::pow(1.0 - t, n - i);
    };
    auto height = [=](double u, double v) {
        double z = 0.0;
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) z += bernstein(nu - 1, i, u) * bernstein(nv - 1, j, v) * heights[i * nv + j];
        return z;
    };
    p.gap = [=](const V& q) { return q[2] - height(q[0] / w, q[1] / w); };
    p.params = [w](const V& q, double& u, double& v) {
        u = q[0] / w;
        v = q[1] / w;
        return true;
    };
    p.point = [=](double u, double v) { return V{u * w, v * w, height(u, v)}; };
    p.make = [p, nu, nv, w, heights] {
        std::vector<double> poles;
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                const V q = p.global({w * i / (nu - 1), w * j / (nv - 1), heights[i * nv + j]});
                poles.insert(poles.end(), q.begin(), q.end());
            }
        return host_testing::make_bspline_sheet(nu, nv, poles.data(), nu - 1, nv - 1);
    };
    return p;
}

// Tori, whose crossings with a line are roots of a quartic, in four cases
// in nine; the Bezier patch, which the kernel intersects by sampling, in
// two; each other surface in one.
Patch random_patch(std::mt19937_64& random) {
    switch (random() % 9) {
        case 0:
        case 1: return torus_patch(random, true);
        case 2:
        case 3: return torus_patch(random, false);
        case 4: return cylinder_patch(random);
        case 5: return sphere_patch(random);
        case 6: return cone_patch(random);
        default: return bezier_patch(random);
    }
}

// A line at the patch through a point inside it, along a direction the
// surface's equation treats apart in four cases in eight: square to the
// patch's axis (two in eight: every level sight line is square to a
// windshield's lateral axis), along the axis, through the axis's origin;
// grazing the surface there in two (it leaves the surface again close by,
// and a sampling intersector may find one crossing of the two, or none);
// otherwise at up to 75 degrees from the surface's normal there, or (one
// case in eight) through a point near the patch in any direction, which may
// miss it.
struct Line {
    V start, direction;   // unit direction
    double length;        // of the segment from start along direction
};

Line random_line(std::mt19937_64& random, const Patch& p) {
    const double u = uniform(random, p.u0, p.u1), v = uniform(random, p.v0, p.v1);
    const V on = p.at(u, v);
    V direction = random_unit(random);
    V through = on;
    const double h = 1e-6 * (p.u1 - p.u0 + p.v1 - p.v0);
    const V normal = unit(cross(p.at(u + h, v) - p.at(u - h, v), p.at(u, v + h) - p.at(u, v - h)));
    switch (random() % 8) {
        case 0:
        case 1:   // square to the axis: along one of the frame's other axes (three in four), or between them
            if (random() % 4 != 0) {
                direction = random() % 2 ? p.ex : p.ey;
            } else {
                const double a = uniform(random, 0.0, 2.0 * kPi);
                direction = std::cos(a) * p.ex + std::sin(a) * p.ey;
            }
            break;
        case 2: {   // along the axis, beside the point (a cylinder's line through it would run in it)
            direction = random() % 2 ? p.ez : -1.0 * p.ez;
            const double a = uniform(random, 0.0, 2.0 * kPi);
            through = on + (uniform(random, 0.01, 0.3) * p.size) * (std::cos(a) * p.ex + std::sin(a) * p.ey);
            break;
        }
        case 3:   // through the axis's origin
            if (norm(on - p.origin) > 1e-9 * p.size) direction = unit(on - p.origin);
            break;
        case 4:   // anywhere near
            through = on + (0.3 * p.size) * random_unit(random);
            break;
        case 5:
        case 6: {   // grazing: the sine of its angle with the surface from 0.003 to 0.03
            const double slope = log_uniform(random, 0.003, 0.03);
            const V along = unit(cross(normal, random_unit(random)));
            direction = std::sqrt(1.0 - slope * slope) * along + slope * normal;
            break;
        }
        default:   // at a slant to the surface
            while (std::fabs(dot(direction, normal)) < std::cos(75.0 * kPi / 180.0)) direction = random_unit(random);
    }
    const double back = p.size * uniform(random, 0.05, 3.0), on_past = p.size * uniform(random, 0.05, 3.0);
    return {through - back * direction, direction, back + on_past};
}

// The ball about the patch that holds it: about the mean of a grid of its
// points, reaching the farthest with a tenth of the patch's size to spare
// for the surface between the grid's points.
void bounding_ball(const Patch& p, V& centre, double& radius) {
    constexpr int kGrid = 30;
    std::vector<V> points;
    centre = {0, 0, 0};
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) {
            points.push_back(p.at(p.u0 + (p.u1 - p.u0) * i / kGrid, p.v0 + (p.v1 - p.v0) * j / kGrid));
            centre = centre + points.back();
        }
    centre = (1.0 / double(points.size())) * centre;
    radius = 0.0;
    for (const V& q : points) radius = std::max(radius, norm(q - centre));
    radius += 0.1 * p.size;
}

// The crossings of the line with the patch over [0, reach] along it, found
// apart from the host. `required` are inside the patch; `allowed` adds those
// on or near its boundary (which the host may count either way). False when
// the line nearly touches the surface near the patch (two crossings a
// sampling step apart, or a touch), where a dense sampling cannot tell.
struct Expected {
    std::vector<V> required, allowed;
};

bool expected_crossings(const Patch& p, const V& start, const V& direction, double reach, Expected& out) {
    constexpr int kSteps = 4000;
    constexpr double kBoundary = 1e-6;   // parameters this near the box's edge: on the boundary
    V centre{};
    double radius = 0.0;
    bounding_ball(p, centre, radius);
    // The stretch of the line inside the ball.
    const double mid = dot(centre - start, direction);
    const double off = norm(start + mid * direction - centre);
    if (off >= radius) return true;
    const double half = std::sqrt(radius * radius - off * off);
    const double from = std::max(0.0, mid - half), to = std::min(reach, mid + half);
    if (from >= to) return true;
    const double step = (to - from) / kSteps;
    auto at = [&](double t) { return start + t * direction; };
    auto g = [&](double t) { return p.gap(p.local(at(t))); };
    std::vector<double> values(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i) values[i] = g(from + i * step);
    for (int i = 0; i < kSteps; ++i) {
        const double a = from + i * step, ga = values[i], gb = values[i + 1];
        if ((ga < 0.0) != (gb < 0.0)) {
            // A crossing at a slant below 1e-3 is a near touch.
            if (std::fabs(gb - ga) < 1e-3 * step) return false;
            double lo = a, hi = a + step, glo = ga;
            for (int k = 0; k < 200 && hi - lo > 1e-15 * (std::fabs(lo) + std::fabs(hi)); ++k) {
                const double m = 0.5 * (lo + hi), gm = g(m);
                if ((gm < 0.0) == (glo < 0.0)) {
                    lo = m;
                    glo = gm;
                } else {
                    hi = m;
                }
            }
            const V x = at(0.5 * (lo + hi));
            const double inside = p.inside(x);
            if (inside > -kBoundary) out.allowed.push_back(x);
            if (inside > kBoundary) out.required.push_back(x);
        } else if (i > 0 && (values[i - 1] < 0.0) == (ga < 0.0) && std::fabs(ga) < std::fabs(values[i - 1]) &&
                   std::fabs(ga) <= std::fabs(gb)) {
            // The least gap between two samples without a crossing: how
            // near does the line come?
            double lo = a - step, hi = a + step;
            for (int k = 0; k < 100; ++k) {
                const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
                if (std::fabs(g(m1)) < std::fabs(g(m2))) hi = m2;
                else lo = m1;
            }
            const double t = 0.5 * (lo + hi);
            if (std::fabs(g(t)) < 1e-2 * step && p.inside(at(t)) > -1e-2) return false;
        }
    }
    return true;
}

// Every required crossing among the host's points, every host point one
// of the allowed ones, within the tolerance, and no crossing found twice:
// as many points as crossings they stand for.
void check_points(const Patch& p, const Expected& expected, const std::vector<V>& found, const char* entry) {
    const double tolerance = 1e-6 * std::max(1.0, p.size);
    auto near = [&](const V& a, const std::vector<V>& among) {
        return std::any_of(among.begin(), among.end(), [&](const V& b) { return norm(a - b) <= tolerance; });
    };
    for (const V& e : expected.required)
        EXPECT_TRUE(near(e, found)) << entry << " misses the crossing (" << e[0] << ", " << e[1] << ", " << e[2]
                                    << ") of the " << p.what << ": " << found.size() << " found";
    std::vector<int> times_found(expected.allowed.size(), 0);
    for (const V& f : found) {
        size_t nearest = expected.allowed.size();
        for (size_t i = 0; i < expected.allowed.size(); ++i)
            if (norm(f - expected.allowed[i]) <= tolerance &&
                (nearest == expected.allowed.size() ||
                 norm(f - expected.allowed[i]) < norm(f - expected.allowed[nearest])))
                nearest = i;
        EXPECT_LT(nearest, expected.allowed.size())
            << entry << " finds (" << f[0] << ", " << f[1] << ", " << f[2] << ") off the " << p.what << " (gap "
            << p.gap(p.local(f)) << ", " << p.inside(f) << " inside)";
        if (nearest < expected.allowed.size()) ++times_found[nearest];
    }
    for (size_t i = 0; i < times_found.size(); ++i) {
        const V& e = expected.allowed[i];
        EXPECT_LE(times_found[i], 1) << entry << " finds the crossing (" << e[0] << ", " << e[1] << ", " << e[2]
                                     << ") of the " << p.what << " " << times_found[i] << " times";
    }
}

// The hits of the projection of the point along the direction onto the face, in order.
std::vector<V> projected(const V& start, tag_t face, const V& direction) {
    const tag_t set = OM_create_tag_set();
    int count = -1;
    EXPECT_EQ(CPROJ_point_vector_face(start.data(), face, direction.data(), 2, set, &count), 0);
    int n = 0;
    tag_t* members = nullptr;
    OM_flatten_tag_set(set, &n, &members);
    EXPECT_EQ(n, count);
    std::vector<V> found;
    for (int i = 0; i < n; ++i) {
        V q{};
        HM_CURVE_ask_point_data(members[i], q.data());
        found.push_back(q);
        HM_OBJ_delete_object(members[i]);
    }
    SM_free(members);
    OM_delete_object(set);
    return found;
}

// The host's crossings of the face with the line from its start over its
// length, as points.
std::vector<V> crossings_over(tag_t face, const Line& line) {
    const gp_Lin along(gp_Pnt(line.start[0], line.start[1], line.start[2]),
                       gp_Dir(line.direction[0], line.direction[1], line.direction[2]));
    const TopoDS_Face& shape = TopoDS::Face(host::find_face(face)->shape);
    const auto crossings = host::line_face_crossings(shape, along, 0.0, line.length);
    EXPECT_TRUE(crossings.has_value()) << "the kernel's intersector failed";
    std::vector<V> found;
    if (crossings)
        for (const host::FaceCrossing& x : *crossings) found.push_back({x.point.X(), x.point.Y(), x.point.Z()});
    return found;
}

class LineFaceCrossingTest : public HostTest {};

// A sedan's glass 1,450 mm wide and 950 mm high along the slope, raked 62
// degrees, radius 5,600 mm across and 6,400 mm top to bottom: a patch of the
// spindle torus about the lateral axis 6,400 mm behind the glass's middle
// (major radius 800, tube 5,600). The driver's level sight lines forward
// (along -x) from y = -370 cross the glass where they cross the torus's
// section by the plane y = -370: the circle about the axis of radius
// 800 + sqrt(5600^2 - 370^2). The kernel's intersector found none of these
// hits at 11 of the 44 heights that meet the glass.
TEST_F(LineFaceCrossingTest, ALevelSightLineMeetsAGlassCurvedLessTopToBottomAtEveryHeight) {
    const double rake = 62.0 * kPi / 180.0, across = 5600.0, up = 6400.0;
    const V slope{std::sin(rake), 0.0, std::cos(rake)}, normal{-std::cos(rake), 0.0, std::sin(rake)};
    const V middle = V{1200.0, 0.0, 950.0} + 475.0 * slope;
    const V axis_point = middle - up * normal;
    const double half_up = 475.0 / up, half_across = 725.0 / across;
    const double centre[3] = {axis_point[0], axis_point[1], axis_point[2]}, lateral[3] = {0, 1, 0},
                 x_dir[3] = {normal[0], normal[1], normal[2]};
    const tag_t sheet = host_testing::make_toroidal_sheet(centre, lateral, x_dir, up - across, across, -half_up,
                                                          half_up, -half_across, half_across);
    ASSERT_NE(sheet, 0u);
    const tag_t face = faces_of(sheet).at(0);
    const double y = -370.0, radius = (up - across) + std::sqrt(across * across - y * y);
    const V forward{-1.0, 0.0, 0.0};
    int heights = 0;
    for (double z = 900.0; z <= 1700.0; z += 10.0) {
        const double x = axis_point[0] - std::sqrt(radius * radius - (z - axis_point[2]) * (z - axis_point[2]));
        const V hit{x, y, z}, from = hit - axis_point;
        if (std::fabs(std::atan2(dot(from, slope), dot(from, normal))) >= half_up) continue;   // above or below the glass
        SCOPED_TRACE("eye height " + std::to_string(z));
        ++heights;
        const std::vector<V> found = projected({2950.0, y, z}, face, forward);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NEAR(norm(found[0] - hit), 0.0, 1e-6);
    }
    EXPECT_EQ(heights, 44);
}

// A Bezier patch of 3 x 3 poles, evenly spaced in x and z (so that x and z
// run linearly with its parameters u and v), and a line along x that meets
// it at a shallow angle twice, 0.49 mm apart. At the line's z the patch's y
// is a quadratic in u, whose two roots are the crossings. The kernel's
// intersector found the first only. (A case of the generated table below.)
// The projection along the line and a segment of it across the patch meet
// the patch at both.
TEST_F(LineFaceCrossingTest, AShallowLineMeetsAFreeFormPatchAtBothOfTwoCloseCrossings) {
    const double xs_of_poles[3] = {3.373828285551653, 64.355006709045739, 125.33618513253984};
    const double zs_of_poles[3] = {81.190055161627029, 142.17123358512112, 203.15241200861522};
    const double x0 = xs_of_poles[0], z0 = zs_of_poles[0], side = xs_of_poles[2] - xs_of_poles[0];
    const double heights[3][3] = {{-70.820598451198151, -81.220316556347356, -76.108353020125691},
                                  {-74.869370672521427, -76.222344190732173, -129.07346069516797},
                                  {-76.400451617127331, -122.84374342859758, -71.067905914560896}};
    std::vector<double> poles;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double pole[3] = {xs_of_poles[i], heights[i][j], zs_of_poles[j]};
            poles.insert(poles.end(), pole, pole + 3);
        }
    const tag_t sheet = host_testing::make_bspline_sheet(3, 3, poles.data(), 2, 2);
    ASSERT_NE(sheet, 0u);
    const V start{-165.40341075641061, -97.075894564586932, 180.41719186445798}, along{1.0, 0.0, 0.0};
    // y(u) at the line's v: c0 (1 - u)^2 + 2 c1 u (1 - u) + c2 u^2.
    const double v = (start[2] - z0) / side;
    const double bv[3] = {(1 - v) * (1 - v), 2 * v * (1 - v), v * v};
    double c[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) c[i] += bv[j] * heights[i][j];
    const double a = c[0] - 2 * c[1] + c[2], b = 2 * (c[1] - c[0]), k = c[0] - start[1];
    const double root = std::sqrt(b * b - 4 * a * k);
    std::vector<double> xs{x0 + side * (-b - root) / (2 * a), x0 + side * (-b + root) / (2 * a)};
    std::sort(xs.begin(), xs.end());
    ASSERT_NEAR(xs[1] - xs[0], 0.495, 1e-3);
    const std::vector<V> found = projected(start, faces_of(sheet).at(0), along);
    EXPECT_EQ(found.size(), 2u) << "the projection's hits";
    for (size_t i = 0; i < std::min<size_t>(found.size(), 2); ++i)
        EXPECT_NEAR(norm(found[i] - V{xs[i], start[1], start[2]}), 0.0, 1e-6) << i;

    const tag_t segment = host_testing::make_line(start, start + 300.0 * along);
    int count = 0;
    HM_MODL_intersection_t** entries = nullptr;
    ASSERT_EQ(HM_MODL_intersect_objects(segment, sheet, 0.0, &count, &entries), 0);
    ASSERT_EQ(count, 2) << "the segment's crossings";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entries[i]->kind, HM_INTERSECTION_POINT);
        const V point{entries[i]->point[0], entries[i]->point[1], entries[i]->point[2]};
        EXPECT_NEAR(norm(point - V{xs[i], start[1], start[2]}), 0.0, 1e-6) << i;
        HM_free(entries[i]);
    }
    HM_free(entries);
    HM_OBJ_delete_object(segment);
    HM_OBJ_delete_object(sheet);
}

// A 100 x 100 sheet in the plane z = 0 and the point (30, 40, 10) above it:
// along -z the projection hits (30, 40, 0), the segment from the point to
// (30, 40, -10) crosses there. When the kernel's intersector fails, the
// projection cannot tell whether the point has a hit: it fails, making no
// point, rather than answering none. The segment's crossing is still found,
// by the sheet's section.
TEST_F(LineFaceCrossingTest, AFailedKernelIntersectionIsAnErrorNotAMiss) {
    const double corner[3] = {0, 0, 0}, u[3] = {100, 0, 0}, v[3] = {0, 100, 0};
    const tag_t sheet = host_testing::make_planar_sheet(corner, u, v);
    ASSERT_NE(sheet, 0u);
    const tag_t face = faces_of(sheet).at(0);
    const V point{30, 40, 10}, down{0, 0, -1}, hit{30, 40, 0};
    ASSERT_EQ(projected(point, face, down).size(), 1u) << "the sound answer";

    host_testing::fail_face_crossings(1);
    const tag_t set = OM_create_tag_set();
    int count = -1;
    EXPECT_EQ(CPROJ_point_vector_face(point.data(), face, down.data(), 2, set, &count), HM_ERR_GEOMETRY);
    int n = -1;
    tag_t* members = nullptr;
    OM_flatten_tag_set(set, &n, &members);
    EXPECT_EQ(n, 0) << "no point made";
    SM_free(members);
    OM_delete_object(set);

    host_testing::fail_face_crossings(1);
    const tag_t segment = host_testing::make_line(point, {30, 40, -10});
    int crossings = 0;
    HM_MODL_intersection_t** entries = nullptr;
    ASSERT_EQ(HM_MODL_intersect_objects(segment, sheet, 0.0, &crossings, &entries), 0);
    ASSERT_EQ(crossings, 1);
    EXPECT_EQ(entries[0]->kind, HM_INTERSECTION_POINT);
    EXPECT_NEAR(norm(V{entries[0]->point[0], entries[0]->point[1], entries[0]->point[2]} - hit), 0.0, 1e-6);
    HM_free(entries[0]);
    HM_free(entries);
    host_testing::fail_face_crossings(0);
    HM_OBJ_delete_object(segment);
    HM_OBJ_delete_object(sheet);
}

// A circle of radius 50 in the plane y = 50, about a centre at the height h
// over a flat sheet in z = 0 (a plane, or a B-spline surface with its poles
// in that plane): the circle dips through the sheet at the shallow crossings
// x = 50 -+ sqrt(50^2 - h^2). The kernel's intersector, sampling the
// B-spline surface, found one of the two or none.
TEST_F(LineFaceCrossingTest, ACircleDippingThroughASheetMeetsItAtBothCrossings) {
    const struct {
        const char* name;
        bool spline;
        double height;
    } cases[] = {
        {"plane, 49.9 deep", false, 49.9},       {"plane, 49.999 deep", false, 49.999},
        {"B-spline, 49.9 deep", true, 49.9},     {"B-spline, 49.99 deep", true, 49.99},
        {"B-spline, 49.999 deep", true, 49.999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tag_t sheet = 0;
        if (c.spline) {
            std::vector<double> poles;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    const double pole[3] = {100.0 * i / 3.0, 100.0 * j / 3.0, 0.0};
                    poles.insert(poles.end(), pole, pole + 3);
                }
            sheet = host_testing::make_bspline_sheet(4, 4, poles.data(), 3, 3);
        } else {
            const double corner[3] = {0, 0, 0}, u[3] = {100, 0, 0}, v[3] = {0, 100, 0};
            sheet = host_testing::make_planar_sheet(corner, u, v);
        }
        ASSERT_NE(sheet, 0u);
        const tag_t circle = host_testing::make_arc({50, 50, c.height}, 50.0, 0.0, 2.0 * kPi, {1, 0, 0}, {0, 0, 1});
        ASSERT_NE(circle, 0u);
        const double half = std::sqrt(50.0 * 50.0 - c.height * c.height);
        int count = 0;
        HM_MODL_intersection_t** entries = nullptr;
        ASSERT_EQ(HM_MODL_intersect_objects(circle, sheet, 0.0, &count, &entries), 0);
        std::vector<V> found;
        for (int i = 0; i < count; ++i) {
            if (entries[i]->kind == HM_INTERSECTION_POINT)
                found.push_back({entries[i]->point[0], entries[i]->point[1], entries[i]->point[2]});
            else
                HM_OBJ_delete_object(entries[i]->curve);
            HM_free(entries[i]);
        }
        HM_free(entries);
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found.size(), 2u);
        EXPECT_NEAR(norm(found[0] - V{50.0 - half, 50.0, 0.0}), 0.0, 1e-6);
        EXPECT_NEAR(norm(found[1] - V{50.0 + half, 50.0, 0.0}), 0.0, 1e-6);
        HM_OBJ_delete_object(circle);
        HM_OBJ_delete_object(sheet);
    }
}

// A patch of a torus of major radius 1,500 and tube 400 whose axis leans
// 0.3 radians from z, over u 1 to 1.5 and v 1.5 to 2, and a 4 mm segment
// along the torus's normal through its point at u 1.01, v 1.83 (from 1.5 mm
// outside to 2.5 mm inside, its middle off the patch): it crosses the patch
// there, once. The kernel's box of the patch left that point
// 10.5 mm out (above it), and the segment, passing the box by, was found to
// meet the sheet nowhere.
TEST_F(LineFaceCrossingTest, ASegmentMeetsATorusPatchWhereThePatchBulgesPastItsEdges) {
    const double R = 1500.0, r = 400.0, lean = 0.3;
    const V centre{0, 0, 0}, axis{0, std::sin(lean), std::cos(lean)}, x{1, 0, 0}, y = cross(axis, x);
    const tag_t sheet =
        host_testing::make_toroidal_sheet(centre.data(), axis.data(), x.data(), R, r, 1.0, 1.5, 1.5, 2.0);
    ASSERT_NE(sheet, 0u);
    const double u = 1.01, v = 1.83;
    const V normal = std::cos(v) * (std::cos(u) * x + std::sin(u) * y) + std::sin(v) * axis;
    const V hit = centre + R * (std::cos(u) * x + std::sin(u) * y) + r * normal;
    const tag_t segment = host_testing::make_line(hit + 1.5 * normal, hit - 2.5 * normal);
    int count = 0;
    HM_MODL_intersection_t** entries = nullptr;
    ASSERT_EQ(HM_MODL_intersect_objects(segment, sheet, 0.0, &count, &entries), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(entries[0]->kind, HM_INTERSECTION_POINT);
    EXPECT_NEAR(norm(V{entries[0]->point[0], entries[0]->point[1], entries[0]->point[2]} - hit), 0.0, 1e-6);
    HM_free(entries[0]);
    HM_free(entries);
    HM_OBJ_delete_object(segment);
    HM_OBJ_delete_object(sheet);
}

class LineFaceCrossingGeneratedTest : public HostTest {};

// Cases of the ordinary run, and the share of cases whose line passes so
// near the surface that sampling cannot tell its crossings (skipped).
constexpr int kProjectionCases = 1000;
constexpr int kSegmentCases = 1000;
constexpr double kNearTouchCeiling = 0.01;

TEST_F(LineFaceCrossingGeneratedTest, ProjectingAPointAlongAVectorFindsEveryHitOfTheFaceNearestFirst) {
    support::for_each_generated_case("point along a vector onto a face", 61, kProjectionCases, kNearTouchCeiling,
                                     [&](int, std::mt19937_64& random, support::GeneratedSkips& skips) {
        const Patch p = random_patch(random);
        SCOPED_TRACE(p.what);
        const Line line = random_line(random, p);
        // Along the whole half-line.
        Expected expected;
        if (!expected_crossings(p, line.start, line.direction, 1e300, expected))
            return skips.skip("the line nearly touches the patch");
        const tag_t sheet = p.make();
        ASSERT_NE(sheet, 0u);
        const std::vector<V> found = projected(line.start, faces_of(sheet).at(0), line.direction);
        for (size_t i = 1; i < found.size(); ++i)
            EXPECT_LE(dot(found[i - 1] - line.start, line.direction), dot(found[i] - line.start, line.direction))
                << "hits nearest first";
        check_points(p, expected, found, "the projection");
        HM_OBJ_delete_object(sheet);
    });
}

TEST_F(LineFaceCrossingGeneratedTest, ALineSegmentMeetsASheetAtEveryCrossing) {
    support::for_each_generated_case("line segment with a sheet", 62, kSegmentCases, kNearTouchCeiling,
                                     [&](int, std::mt19937_64& random, support::GeneratedSkips& skips) {
        const Patch p = random_patch(random);
        SCOPED_TRACE(p.what);
        const Line line = random_line(random, p);
        Expected expected;
        if (!expected_crossings(p, line.start, line.direction, line.length, expected))
            return skips.skip("the line nearly touches the patch");
        const tag_t sheet = p.make();
        ASSERT_NE(sheet, 0u);
        const V end = line.start + line.length * line.direction;
        const tag_t segment = host_testing::make_line(line.start, end);
        int count = 0;
        HM_MODL_intersection_t** entries = nullptr;
        ASSERT_EQ(HM_MODL_intersect_objects(segment, sheet, 0.0, &count, &entries), 0);
        std::vector<V> found;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(entries[i]->kind, 0) << "a line meets a sheet at points";
            if (entries[i]->kind == 0) found.push_back({entries[i]->point[0], entries[i]->point[1], entries[i]->point[2]});
            else HM_OBJ_delete_object(entries[i]->curve);
            HM_free(entries[i]);
        }
        HM_free(entries);
        check_points(p, expected, found, "the intersection");
        // The crossing service over the segment's stretch of the line, by
        // itself: the intersection falls back on the sheet's section where
        // the crossings look doubtful (none, a touch, near an edge), which
        // would hide a crossing the service misses there.
        check_points(p, expected, crossings_over(faces_of(sheet).at(0), line), "the crossing service");
        HM_OBJ_delete_object(segment);
        HM_OBJ_delete_object(sheet);
    });
}

}  // namespace
