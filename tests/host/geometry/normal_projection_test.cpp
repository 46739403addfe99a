// Curves projected onto faces along the faces' normals (the curve
// projector's type 1): every point of the answer lies on the face, and the
// answer covers the curve's shadow (the foot along the normal of each curve
// point whose foot falls inside the face lies on it). The faces' feet and
// distances are worked in closed form (a plane, a cylinder, a sphere, a
// disc trimmed from a plane) or by a one-dimensional search (a parabolic
// B-spline patch), apart from the host.
#include "host_fixture.h"
#include "generated_cases.h"
#include "host_testing.h"
#include "kestrin.h"
#include "omvra.h"
#include "quillon.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using host_testing::Point3;

constexpr double kPi = 3.14159265358979323846;
// The part's distance tolerance: the answer lies on the face within it.
constexpr double kTolerance = 0.01;
// Shadow points this close to the face's edge are not asked to be covered
// (there the foot may fall either side of the edge within the tolerance).
constexpr double kEdgeMargin = 0.05;

Point3 add(const Point3& a, const Point3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Point3 sub(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point3 scale(const Point3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double dot(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point3 cross(const Point3& a, const Point3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Point3& a) { return std::sqrt(dot(a, a)); }
Point3 unit(const Point3& a) { return scale(a, 1.0 / norm(a)); }

// A right-handed frame: the faces are made in it, their closed forms work
// in its coordinates.
struct Frame {
    Point3 origin{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Point3 world(const Point3& p) const { return add(origin, direction(p)); }
    Point3 direction(const Point3& d) const { return add(scale(x, d[0]), add(scale(y, d[1]), scale(z, d[2]))); }
    Point3 local(const Point3& p) const {
        const Point3 d = sub(p, origin);
        return {dot(d, x), dot(d, y), dot(d, z)};
    }
};

// The foot of a point along the face's normal (local coordinates) and how
// far inside the face it lies (negative outside).
struct Foot {
    bool found = false;
    Point3 point{0, 0, 0};
    double inside = -1.0;
};

// A face of one of the kinds, in its frame: its surface over (s, t) (the
// face is s, t in [0, 1], the disc the circle inside that square), the
// surface's unit normal there, and the foot of a point.
struct Face {
    enum Kind { kPlane, kCylinder, kSphere, kParabolic, kDisc } kind = kPlane;
    Frame frame;
    double a = 100, b = 100, c = 100;   // plane: sides a, b; cylinder: radius a, angle b, length c; sphere:
                                        // radius a, longitude span b, latitude span c; parabolic: length a,
                                        // height b; disc: radius a
    tag_t tag = 0, body = 0;

    Point3 surface(double s, double t) const {
        switch (kind) {
            case kPlane: return {s * a, t * b, 0};
            case kCylinder: return {a * std::cos(s * b), a * std::sin(s * b), t * c};
            case kSphere: {
                const double lon = (s - 0.5) * b, lat = (t - 0.5) * c;
                return {a * std::cos(lat) * std::cos(lon), a * std::cos(lat) * std::sin(lon), a * std::sin(lat)};
            }
            case kParabolic: return {s * a, b * (1 - (1 - t) * (1 - t)), b * t * t};
            case kDisc: return {a * (2 * s - 1), a * (2 * t - 1), 0};
        }
        return {0, 0, 0};
    }
    Point3 normal(double s, double t) const {
        switch (kind) {
            case kCylinder: return unit({std::cos(s * b), std::sin(s * b), 0});
            case kSphere: return unit(surface(s, t));
            case kParabolic: return unit({0, -2 * b * t, 2 * b * (1 - t)});   // (0, Y', Z') turned a quarter
            default: return {0, 0, 1};
        }
    }
    // How far off the face a point's foot is surely its nearest point of the
    // surface: anywhere on a cylinder and a sphere but on the axis or at
    // the centre (where the feet of the points either side jump across),
    // half the smallest radius of curvature on the parabolic patch.
    double reach() const {
        switch (kind) {
            case kCylinder:
            case kSphere: return 1e300;
            case kParabolic: return 0.35 * b;   // the parabola's radius is 0.71 b at its vertex
            default: return 1e300;
        }
    }
    Foot foot(const Point3& p) const {
        Foot f;
        switch (kind) {
            case kPlane:
                f = {true, {p[0], p[1], 0}, std::min({p[0], a - p[0], p[1], b - p[1]})};
                break;
            case kDisc:
                f = {true, {p[0], p[1], 0}, a - std::hypot(p[0], p[1])};
                break;
            case kCylinder: {
                const double r = std::hypot(p[0], p[1]);
                if (r < 1e-9) return f;
                double phi = std::atan2(p[1], p[0]);
                // The angle nearest the face's span [0, b], on either side.
                if (phi < 0 && phi < (b - 2 * kPi) / 2) phi += 2 * kPi;
                f = {true, {a * p[0] / r, a * p[1] / r, p[2]}, std::min({a * phi, a * (b - phi), p[2], c - p[2]})};
                break;
            }
            case kSphere: {
                const double r = norm(p);
                if (r < 1e-9) return f;
                const double lon = std::atan2(p[1], p[0]), lat = std::asin(p[2] / r);
                f = {true, scale(p, a / r),
                     std::min(a * std::cos(lat) * (b / 2 - std::fabs(lon)), a * (c / 2 - std::fabs(lat)))};
                break;
            }
            case kParabolic: {
                // The stationary points of the distance over t, from a scan
                // of the derivative's sign refined by bisection.
                auto slope = [&](double t) {
                    const Point3 q = surface(0, t);
                    return (q[1] - p[1]) * 2 * b * (1 - t) + (q[2] - p[2]) * 2 * b * t;
                };
                double best = 1e300;
                const int n = 400;
                for (int k = 0; k < n; ++k) {
                    double lo = -0.5 + 2.0 * k / n, hi = -0.5 + 2.0 * (k + 1) / n;
                    if ((slope(lo) < 0) == (slope(hi) < 0)) continue;
                    for (int i = 0; i < 60; ++i) {
                        const double mid = 0.5 * (lo + hi);
                        ((slope(mid) < 0) == (slope(lo) < 0) ? lo : hi) = mid;
                    }
                    const double t = 0.5 * (lo + hi);
                    const Point3 q = {p[0], surface(0, t)[1], surface(0, t)[2]};
                    const double d = norm(sub(p, q));
                    if (d >= best) continue;
                    best = d;
                    // How far inside: along x, and along the parabola to its ends.
                    const double along = std::min(norm(sub(surface(0, t), surface(0, 0))) * (t < 0 ? -1 : 1),
                                                  norm(sub(surface(0, t), surface(0, 1))) * (t > 1 ? -1 : 1));
                    f = {true, q, std::min({p[0], a - p[0], along})};
                }
                break;
            }
        }
        return f;
    }
};

// Faces made in the work part, in the frame.
tag_t first_face(tag_t body) { return support::faces_of(body).at(0); }

void make_face(Face& f) {
    const Frame& fr = f.frame;
    switch (f.kind) {
        case Face::kPlane: {
            const Point3 corner = fr.world({0, 0, 0}), u = fr.direction({f.a, 0, 0}), v = fr.direction({0, f.b, 0});
            f.body = host_testing::make_planar_sheet(corner.data(), u.data(), v.data());
            f.tag = first_face(f.body);
            break;
        }
        case Face::kCylinder:
            f.body = host_testing::make_cylindrical_sheet(fr.origin.data(), fr.z.data(), fr.x.data(), f.a, f.b, f.c);
            f.tag = first_face(f.body);
            break;
        case Face::kSphere:
            f.body = host_testing::make_spherical_patch(fr.origin.data(), f.a, fr.x.data(), fr.z.data(), f.a * f.b,
                                                        f.a * f.c);
            f.tag = first_face(f.body);
            break;
        case Face::kParabolic: {
            std::vector<double> poles;
            for (double s : {0.0, 1.0})
                for (const Point3& q : {Point3{s * f.a, 0, 0}, Point3{s * f.a, f.b, 0}, Point3{s * f.a, f.b, f.b}}) {
                    const Point3 w = fr.world(q);
                    poles.insert(poles.end(), w.begin(), w.end());
                }
            f.body = host_testing::make_bspline_sheet(2, 3, poles.data(), 1, 2);
            f.tag = first_face(f.body);
            break;
        }
        case Face::kDisc: {
            // The top of a cylinder standing on the frame's x-y plane: a
            // plane trimmed by a circle.
            const Point3 base = fr.world({0, 0, -20});
            f.body = host_testing::make_cylinder(base.data(), fr.z.data(), 2 * f.a, 20);
            for (tag_t face : support::faces_of(f.body)) {
                // The cap is the face whose box's centre lies on the frame's plane.
                double box[6];
                HM_MODL_ask_bounding_box(face, box);
                const Point3 centre = fr.local({(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2});
                if (std::fabs(centre[2]) < 1e-6) f.tag = face;
            }
            break;
        }
    }
}

// The curve's shadow on the face's surface: the feet of the curve's points
// (local coordinates), sampled densely and searched between the samples.
class Shadow {
public:
    Shadow(const Face& face, tag_t curve) : face_(face), curve_(curve) {
        for (int k = 0; k <= kSamples; ++k) feet_.push_back(foot_at(double(k) / kSamples));
    }
    // How far the point lies from the foot of the nearest point of the
    // curve: the sample whose foot is nearest, then a golden-section search
    // of the curve on either side of it.
    double distance(const Point3& p) const {
        int best = 0;
        for (int k = 1; k <= kSamples; ++k)
            if (norm(sub(feet_[k], p)) < norm(sub(feet_[best], p))) best = k;
        double lo = std::max(0, best - 1) / double(kSamples), hi = std::min(kSamples, best + 1) / double(kSamples);
        auto off = [&](double w) { return norm(sub(foot_at(w), p)); };
        const double g = (std::sqrt(5.0) - 1) / 2;
        double a = hi - g * (hi - lo), b = lo + g * (hi - lo), fa = off(a), fb = off(b);
        for (int i = 0; i < 40; ++i) {
            if (fa < fb) {
                hi = b, b = a, fb = fa, a = hi - g * (hi - lo), fa = off(a);
            } else {
                lo = a, a = b, fa = fb, b = lo + g * (hi - lo), fb = off(b);
            }
        }
        return std::min({norm(sub(feet_[best], p)), fa, fb});
    }

private:
    static constexpr int kSamples = 64;
    Point3 foot_at(double w) const {
        const Foot f = face_.foot(face_.frame.local(support::curve_point(curve_, w)));
        return f.found ? f.point : Point3{1e300, 1e300, 1e300};
    }
    const Face& face_;
    tag_t curve_;
    std::vector<Point3> feet_;
};

class NormalProjectionTest : public HostTest {
protected:
    // The curve projected onto the face along its normals: the new curves.
    std::vector<tag_t> project(tag_t curve, tag_t face, int* status = nullptr) {
        CPROJ_data_t data;
        EXPECT_EQ(CPROJ_init_data(CPROJ_latest_version(), &data), 0);
        data.projection_type = 1;
        const tag_t set = OM_create_tag_set();
        int count = 0;
        const int r = CPROJ_create_curves(&data, 1, &curve, 1, &face, set, &count);
        if (status) *status = r;
        else EXPECT_EQ(r, 0);
        int n = 0;
        tag_t* members = nullptr;
        OM_flatten_tag_set(set, &n, &members);
        std::vector<tag_t> out(members, members + n);
        SM_free(members);
        OM_delete_object(set);
        return out;
    }
    // Points checked each way by check().
    struct Checked {
        int piece_points = 0;    // points of the answer found to be feet of the curve
        int shadow_points = 0;   // feet of the curve found on the answer
    };
    // Checks the answer for the curve on the face both ways: each sampled
    // point of a piece lies inside the face and is the foot of a point of
    // the curve, and each foot of a sampled curve point that falls inside
    // the face lies on a piece (when the foot is surely the point's nearest
    // of the surface). The points checked each way.
    Checked check(const Face& face, tag_t curve, const std::vector<tag_t>& pieces) {
        Checked checked;
        const Shadow shadow(face, curve);
        for (size_t i = 0; i < pieces.size(); ++i)
            for (int k = 0; k <= 16; ++k) {
                const Point3 p = face.frame.local(support::curve_point(pieces[i], k / 16.0));
                const Foot f = face.foot(p);
                SCOPED_TRACE("piece " + std::to_string(i) + " at " + std::to_string(k / 16.0));
                EXPECT_TRUE(f.found);
                EXPECT_LE(norm(sub(p, f.point)), kTolerance);
                EXPECT_GE(f.inside, -kTolerance);
                EXPECT_LE(shadow.distance(p), kTolerance) << "not the foot of a point of the curve";
                ++checked.piece_points;
            }
        for (int k = 0; k <= 40; ++k) {
            const Point3 p = face.frame.local(support::curve_point(curve, k / 40.0));
            const Foot f = face.foot(p);
            if (!f.found || f.inside < kEdgeMargin || norm(sub(p, f.point)) > face.reach()) continue;
            ++checked.shadow_points;
            double nearest = 1e300;
            for (tag_t piece : pieces)
                nearest = std::min(nearest, support::distance_to_curve(piece, face.frame.world(f.point)));
            EXPECT_LE(nearest, kTolerance) << "foot of the curve at " << k / 40.0;
        }
        return checked;
    }
    // Projects the curve onto the face and checks the answer both ways at
    // most of the points check() samples: 15 of the 41 feet of the curve
    // and 17 points of the pieces at least.
    void expect_covered(const Face& face, tag_t curve) {
        const std::vector<tag_t> pieces = project(curve, face.tag);
        ASSERT_FALSE(pieces.empty());
        const auto checked = check(face, curve, pieces);
        EXPECT_GE(checked.shadow_points, 15);
        EXPECT_GE(checked.piece_points, 17);
    }
};

// The rocker's rounded lower face behind a front wheel (a quadratic sheet,
// 2.1 m long and 150 mm high) and a contour of equal impact angle on it: a
// polyline of 18 points across the face, from the tread's edge to the
// face's inner edge, where it ends. Lying on the face, its projection is
// itself; 3 mm off the face along the normal, its feet; either way one curve.
TEST_F(NormalProjectionTest, AContourLyingOnAFaceAndOneNearItComeBackOnTheFace) {
    Face rocker;
    rocker.kind = Face::kParabolic;
    rocker.frame.origin = {371.55, 565, 150};
    rocker.a = 2100;
    rocker.b = 150;
    make_face(rocker);
    for (double off : {0.0, 3.0}) {
        SCOPED_TRACE("off the face by " + std::to_string(off));
        std::vector<Point3> points;
        for (int k = 0; k < 18; ++k) {
            const double s = (190 + 400 * std::sin(k / 17.0 * 1.3)) / 2100, t = 0.93 * (1 - k / 17.0);
            points.push_back(rocker.frame.world(add(rocker.surface(s, t), scale(rocker.normal(s, t), off))));
        }
        const tag_t contour = host_testing::make_spline(points, 1);
        const std::vector<tag_t> pieces = project(contour, rocker.tag);
        // Its shadow is one unbroken stretch inside the face: one curve,
        // corners and all, not pieces of it.
        ASSERT_EQ(pieces.size(), 1u);
        const auto checked = check(rocker, contour, pieces);
        EXPECT_GE(checked.shadow_points, 30);
        EXPECT_GE(checked.piece_points, 17);
        // The feet of the polyline's corners, the inner edge's end among them.
        for (const Point3& p : points) {
            const Foot f = rocker.foot(rocker.frame.local(p));
            double nearest = 1e300;
            for (tag_t piece : pieces)
                nearest = std::min(nearest, support::distance_to_curve(piece, rocker.frame.world(f.point)));
            EXPECT_LE(nearest, kTolerance);
        }
    }
}

// The circle through three points: an arc from the first to the last
// through the middle one; 0 when they lie on one line.
tag_t arc_through(const Point3& a, const Point3& m, const Point3& b) {
    const Point3 ab = sub(b, a), am = sub(m, a), n = cross(ab, am);
    if (norm(n) < 1e-6 * norm(ab) * norm(am)) return 0;
    const Point3 centre =
        add(a, scale(add(scale(cross(n, ab), dot(am, am)), scale(cross(am, n), dot(ab, ab))), 0.5 / dot(n, n)));
    const double radius = norm(sub(a, centre));
    const Point3 x = unit(sub(a, centre));
    Point3 y = unit(cross(unit(n), x));
    auto angle_of = [&](const Point3& p) {
        const double w = std::atan2(dot(sub(p, centre), y), dot(sub(p, centre), x));
        return w < 0 ? w + 2 * kPi : w;
    };
    if (angle_of(m) > angle_of(b)) y = scale(y, -1.0);   // the way round through the middle point
    return host_testing::make_arc(centre, radius, 0.0, angle_of(b), x, y);
}

// An arc dipping from 3 mm inside a cylindrical sheet (radius 66.8 mm,
// 207.6 degrees round) to 7 mm from its axis and back: where it passes the
// axis its nearest foot jumps across, and on either side its feet are its
// projection. The stretch past the jump, which the kernel puts on the far
// side, comes back on the near side, and the feet run right up to the
// jump on both sides of it.
TEST_F(NormalProjectionTest, AnArcPassingNearACylindersAxisIsCoveredOnBothSidesOfTheJump) {
    Face cylinder;
    cylinder.kind = Face::kCylinder;
    cylinder.a = 66.8;
    cylinder.b = 3.6236;
    cylinder.c = 165.0;
    make_face(cylinder);
    auto at = [](double r, double phi, double z) { return Point3{r * std::cos(phi), r * std::sin(phi), z}; };
    const tag_t arc = arc_through(at(64.0, 0.5857, 71.84), at(6.82, -0.2856, 8.77), at(64.0, 1.7294, 63.91));
    ASSERT_NE(arc, 0u);
    expect_covered(cylinder, arc);
}

// An arc 13.2 mm off a cylindrical sheet (radius 65.7 mm over 0.704 rad,
// 354 mm long, in a slanted frame) whose shadow runs off the sheet's
// straight edge and back across it. A stretch of the shadow ends on the
// edge, found by bisection, and the foot there, searched again, fell a
// hair outside the face: the feet never made a piece up to the edge, and
// the projection was refused. Drawn from the generated table.
TEST_F(NormalProjectionTest, AnArcWhoseShadowRunsOffAStraightEdgeIsCoveredUpToTheEdge) {
    Face cylinder;
    cylinder.kind = Face::kCylinder;
    cylinder.a = 65.707516005680787;
    cylinder.b = 0.70435822585066399;
    cylinder.c = 354.43296727465241;
    cylinder.frame.origin = {243.60843770297561, -24.757411146214224, 306.04640901340917};
    cylinder.frame.x = {-0.29770857089269331, -0.70430872050303672, 0.64445235125679035};
    cylinder.frame.y = {-0.60809255676447749, -0.38049082443823229, -0.6967425456551043};
    cylinder.frame.z = {0.73593005729122862, -0.5993129055357389, -0.31500951102092056};
    make_face(cylinder);
    const tag_t arc = arc_through({240.89587340926116, -122.58545040448112, 301.42274398521135},
                                  {294.10382752990108, -153.57752253103109, 308.2019272838819},
                                  {425.85923985459794, -253.22809657467522, 262.56783740005392});
    ASSERT_NE(arc, 0u);
    expect_covered(cylinder, arc);
}

// A random right-handed frame.
Frame random_frame(std::mt19937_64& random) {
    std::uniform_real_distribution<double> coordinate(-500, 500), component(-1, 1);
    Frame f;
    f.origin = {coordinate(random), coordinate(random), coordinate(random)};
    Point3 a{0, 0, 0}, b{0, 0, 0};
    while (norm(a) < 0.1) a = {component(random), component(random), component(random)};
    f.z = unit(a);
    while (norm(cross(f.z, b)) < 0.1) b = {component(random), component(random), component(random)};
    f.x = unit(cross(b, f.z));
    f.y = cross(f.z, f.x);
    return f;
}

// A face of a random kind and size.
Face random_face(std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit_draw(0, 1);
    auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit_draw(random); };
    Face f;
    f.kind = static_cast<Face::Kind>(std::uniform_int_distribution<int>(0, 4)(random));
    f.frame = random_frame(random);
    switch (f.kind) {
        case Face::kPlane: f.a = between(50, 400), f.b = between(50, 400); break;
        case Face::kCylinder: f.a = between(40, 300), f.b = between(0.5, 4.5), f.c = between(50, 400); break;
        case Face::kSphere: f.a = between(50, 300), f.b = between(0.5, 2.4), f.c = between(0.4, 1.8); break;
        case Face::kParabolic: f.a = between(100, 800), f.b = between(60, 300); break;
        case Face::kDisc: f.a = between(30, 200); break;
    }
    return f;
}

// How a curve sits on the face.
enum class Placing { kOn, kNear, kCrossingTheEdge };
enum class Shape { kLine, kArc, kSpline };

// The world point over (s, t) of the face, `off` along the normal.
Point3 over(const Face& f, double s, double t, double off) {
    return f.frame.world(add(f.surface(s, t), scale(f.normal(s, t), off)));
}

class NormalProjectionGeneratedTest : public NormalProjectionTest {};

TEST_F(NormalProjectionGeneratedTest, CurvesAlongTheNormalsLieOnTheFaceAndCoverTheirShadow) {
    // A case is skipped when its curve has no point whose foot lies well
    // inside the face within the surface's reach: a curve crossing the edge
    // whose part over the face is shorter than the margin.
    support::for_each_generated_case("curves along the normals", 20261212u, 300, 0.05,
                                     [&](int, std::mt19937_64& random, support::GeneratedSkips& skips) {
        std::uniform_real_distribution<double> unit_draw(0, 1);
        auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit_draw(random); };
        Face face = random_face(random);
        make_face(face);
        ASSERT_NE(face.tag, 0u);
        const auto placing = static_cast<Placing>(std::uniform_int_distribution<int>(0, 2)(random));
        const auto shape = static_cast<Shape>(std::uniform_int_distribution<int>(0, 2)(random));
        // Ends in the face's parameters; crossing the edge, one end beyond it.
        double s0 = between(0.1, 0.9), t0 = between(0.1, 0.9), s1 = between(0.1, 0.9), t1 = between(0.1, 0.9);
        if (placing == Placing::kCrossingTheEdge) (unit_draw(random) < 0.5 ? s1 : t1) = between(1.15, 1.4);
        if (face.kind == Face::kDisc) {
            // Inside the circle unless crossing its edge.
            auto pull_in = [](double& s, double& t) {
                const double r = std::hypot(2 * s - 1, 2 * t - 1);
                if (r > 0.85) s = 0.5 + (s - 0.5) * 0.85 / r, t = 0.5 + (t - 0.5) * 0.85 / r;
            };
            pull_in(s0, t0);
            if (placing != Placing::kCrossingTheEdge) pull_in(s1, t1);
        }
        // Off the face along the normal: less than a quarter of its
        // smallest radius of curvature, so that the foot is the nearest point.
        const double reach = face.kind == Face::kSphere || face.kind == Face::kCylinder ? face.a / 4
                             : face.kind == Face::kParabolic ? face.b * 0.08
                                                             : 20.0;
        const double off = placing == Placing::kOn ? 0.0 : (unit_draw(random) < 0.5 ? -1 : 1) * between(0.5, reach);
        const std::string what = "face kind " + std::to_string(face.kind) + ", placing " +
                                 std::to_string(static_cast<int>(placing)) + ", shape " +
                                 std::to_string(static_cast<int>(shape)) + ", off " + std::to_string(off);
        SCOPED_TRACE(what);
        tag_t curve = 0;
        const Point3 a = over(face, s0, t0, off), b = over(face, s1, t1, off);
        switch (shape) {
            case Shape::kLine: curve = host_testing::make_line(a, b); break;
            case Shape::kArc: {
                // Through the point over the middle pushed aside in the
                // face's parameters.
                const double bump = between(0.1, 0.25);
                const double sm = (s0 + s1) / 2 - bump * (t1 - t0), tm = (t0 + t1) / 2 + bump * (s1 - s0);
                curve = arc_through(a, over(face, sm, tm, off), b);
                break;
            }
            case Shape::kSpline: {
                std::vector<Point3> points;
                const double bend = between(-0.2, 0.2);
                for (int k = 0; k <= 8; ++k) {
                    const double w = k / 8.0, lift = bend * 4 * w * (1 - w);
                    const double s = s0 + (s1 - s0) * w - lift * (t1 - t0), t = t0 + (t1 - t0) * w + lift * (s1 - s0);
                    points.push_back(over(face, s, t, off));
                }
                curve = host_testing::make_spline(points, 3);
                break;
            }
        }
        if (curve == 0) {
            skips.skip("three points on one line: no arc");
            return;
        }
        const std::vector<tag_t> pieces = project(curve, face.tag);
        const auto checked = check(face, curve, pieces);
        if (checked.shadow_points == 0) {
            skips.skip("no foot of the curve well inside the face");
        } else {
            EXPECT_GT(checked.piece_points, 0);
        }
        for (tag_t piece : pieces) HM_OBJ_delete_object(piece);
        HM_OBJ_delete_object(curve);
        HM_OBJ_delete_object(face.body);
    });
}

}  // namespace
