// Intersection of objects: curve-plane crossings, curve-curve points, points
// against objects, sections of faces and bodies.
#include "ambrith.h"
#include "host_fixture.h"
#include "test_helpers.h"
#include "omvra.h"
#include "quillon.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using host_testing::Point3;
using support::kPi;

using Found = support::Intersection;

// Runs the intersection and frees what it hands back.
inline Found Intersect(tag_t a, tag_t b, double tolerance = 0.01) { return support::intersect(a, b, tolerance); }

double Parameter(tag_t curve, const Point3& p) {
    double t = -1, on[3];
    EXPECT_EQ(HM_MODL_ask_curve_parm(curve, p.data(), &t, on), 0);
    return t;
}

double Length(tag_t curve) {
    double length = 0;
    EXPECT_EQ(HM_CURVE_ask_arc_length(curve, 0.0, 1.0, &length), 0);
    return length;
}

class CurvePlaneIntersectionTest : public HostTest {};

TEST_F(CurvePlaneIntersectionTest, ZigzagCrossesThreeTimesInParameterOrder) {
    // Equal chords: the plane x = 0 cuts each segment at its middle.
    tag_t zigzag = host_testing::make_spline({{-1, 0, 0}, {1, 1, 0}, {-1, 2, 0}, {1, 3, 0}}, 1);
    tag_t plane = host_testing::make_plane({0, 7, 7}, {1, 0, 0});
    Found f = Intersect(plane, zigzag);
    ASSERT_EQ(f.result, 0);
    ASSERT_EQ(f.points.size(), 3u);
    support::expect_point(f.points[0], {0, 0.5, 0});
    support::expect_point(f.points[1], {0, 1.5, 0});
    support::expect_point(f.points[2], {0, 2.5, 0});
    ExpectNoLeaks();
}

TEST_F(CurvePlaneIntersectionTest, CubicCrossingsAreExactAndAscending) {
    tag_t wave = host_testing::make_spline({{0, -1, 0}, {1, 1, 0}, {2, -1, 0}, {3, 1, 0}, {4, -1, 0}, {5, 0.5, 0}});
    tag_t plane = host_testing::make_plane({0, 0.2, 0}, {0, 1, 0});
    Found f = Intersect(wave, plane, 1e-6);
    ASSERT_EQ(f.result, 0);
    ASSERT_EQ(f.points.size(), 5u);
    double previous = -1;
    for (const Point3& p : f.points) {
        EXPECT_NEAR(p[1], 0.2, 1e-9) << "on the plane";
        double on[3], t = 0;
        ASSERT_EQ(HM_MODL_ask_curve_parm(wave, p.data(), &t, on), 0);
        support::expect_point({on[0], on[1], on[2]}, p, 1e-8);
        EXPECT_GT(t, previous);
        previous = t;
    }
}

TEST_F(CurvePlaneIntersectionTest, CircleParallelLineLineInPlaneAndTouchingEnd) {
    tag_t plane = host_testing::make_plane({0, 0, 0}, {0, 0, 1});
    tag_t circle = host_testing::make_arc({0, 0, 0}, 2.0, 0.0, 2 * kPi, {1, 0, 0}, {0, 0, 1});
    Found f = Intersect(circle, plane);
    ASSERT_EQ(f.points.size(), 2u);
    support::expect_point(f.points[0], {2, 0, 0});
    support::expect_point(f.points[1], {-2, 0, 0});

    tag_t above = host_testing::make_line({0, 0, 1}, {5, 0, 1});
    f = Intersect(above, plane);
    EXPECT_EQ(f.result, 0);
    EXPECT_TRUE(f.kinds.empty());
    EXPECT_TRUE(f.null_array);

    tag_t inside = host_testing::make_line({0, 0, 0}, {5, 5, 0});
    f = Intersect(plane, inside);
    ASSERT_EQ(f.kinds, std::vector<int>{2});
    EXPECT_NE(f.curves[0], inside) << "a new curve object";
    EXPECT_NEAR(Length(f.curves[0]), 5 * std::sqrt(2.0), 1e-9);

    tag_t ending = host_testing::make_line({1, 1, 3}, {1, 1, 0});
    f = Intersect(plane, ending);
    ASSERT_EQ(f.points.size(), 1u);
    support::expect_point(f.points[0], {1, 1, 0});
    ExpectNoLeaks();
}

class ObjectIntersectionTest : public HostTest {};

TEST_F(ObjectIntersectionTest, CurvesMeetingCurves) {
    tag_t a = host_testing::make_line({0, 0, 0}, {4, 4, 0});
    tag_t b = host_testing::make_line({0, 4, 0}, {4, 0, 0});
    Found f = Intersect(a, b);
    ASSERT_EQ(f.points.size(), 1u);
    support::expect_point(f.points[0], {2, 2, 0});

    // The unit circle and the parabola x = 0.5 - y^2 (vertex (0.5, 0), turned
    // half a turn to open towards -x) meet where x = (1 - sqrt 3) / 2.
    tag_t circle = host_testing::make_arc({0, 0, 0}, 1.0, 0.0, 2 * kPi);
    HM_CURVE_conic_t parabola = {0, HM_CONIC_parabola, kPi, -2.0, 2.0, {0.5, 0, 0}, 1.0, 0.0};
    tag_t p = 0;
    ASSERT_EQ(HM_CURVE_create_conic(&parabola, &p), 0);
    f = Intersect(circle, p, 1e-4);
    ASSERT_EQ(f.points.size(), 2u);
    for (const Point3& q : f.points) {
        EXPECT_NEAR(q[0], (1 - std::sqrt(3.0)) / 2, 1e-7);
        EXPECT_NEAR(std::fabs(q[1]), std::sqrt(0.5 - q[0]), 1e-7);
    }

    tag_t apart = host_testing::make_line({10, 10, 0}, {11, 10, 0});
    f = Intersect(apart, circle);
    EXPECT_EQ(f.result, 0);
    EXPECT_TRUE(f.points.empty());
    ExpectNoLeaks();
}

TEST_F(ObjectIntersectionTest, PointsAgainstObjects) {
    tag_t line = host_testing::make_line({0, 0, 0}, {4, 0, 0});
    tag_t on = host_testing::make_point({1, 0.005, 0});
    tag_t off = host_testing::make_point({1, 1, 0});
    Found f = Intersect(on, line);
    ASSERT_EQ(f.points.size(), 1u);
    support::expect_point(f.points[0], {1, 0.005, 0});
    EXPECT_TRUE(Intersect(off, line).points.empty());
    tag_t plane = host_testing::make_plane({0, 0, 1}, {0, 1, 1});
    tag_t in_plane = host_testing::make_point({7, 1, 0});
    EXPECT_EQ(Intersect(plane, in_plane).points.size(), 1u);
}

TEST_F(ObjectIntersectionTest, SectionsOfBodiesAndFaces) {
    const double corner[3] = {0, 0, 0}, size[3] = {2, 3, 4};
    tag_t box = host_testing::make_box(corner, size);
    tag_t plane = host_testing::make_plane({0, 0, 1}, {0, 0, 1});
    Found f = Intersect(plane, box);
    ASSERT_EQ(f.result, 0);
    ASSERT_EQ(f.curves.size(), 4u);
    double total = 0;
    for (tag_t c : f.curves) {
        total += Length(c);
        double p[3], t[3], n[3], b[3], torsion, radius;
        ASSERT_EQ(HM_MODL_ask_curve_props(c, 0.5, p, t, n, b, &torsion, &radius), 0);
        EXPECT_NEAR(p[2], 1.0, 1e-9);
    }
    EXPECT_NEAR(total, 10.0, 1e-9);

    // A line through the box enters and leaves, in the line's order.
    tag_t line = host_testing::make_line({5, 1, 2}, {-5, 1, 2});
    f = Intersect(box, line);
    ASSERT_EQ(f.points.size(), 2u);
    support::expect_point(f.points[0], {2, 1, 2}, 1e-7);
    support::expect_point(f.points[1], {0, 1, 2}, 1e-7);
    EXPECT_LT(Parameter(line, f.points[0]), Parameter(line, f.points[1]));

    hm_list_p_t faces = nullptr;
    ASSERT_EQ(HM_MODL_ask_body_faces(box, &faces), 0);
    tag_t face = 0;
    ASSERT_EQ(HM_MODL_ask_list_item(faces, 0, &face), 0);
    HM_MODL_delete_list(&faces);
    f = Intersect(face, plane);
    EXPECT_EQ(f.curves.size(), 1u);
}

// A cone from a point through a polyline is flat between its rulings: a
// plane cuts it in the polyline seen from the apex, a straight piece per
// facet, not the thousands of points the section walks on the way.
TEST_F(ObjectIntersectionTest, SectionOfAConeThroughAPolylineIsThePolylineOfItsCorners) {
    // A zigzag of 12 corners, 10 apart along x, 5 either side of it.
    std::vector<Point3> corners;
    for (int i = 0; i < 12; ++i) corners.push_back({10.0 * i, i % 2 ? 5.0 : -5.0, 0});
    const tag_t polyline = host_testing::make_spline(corners, 1, false);
    const tag_t apex = host_testing::make_point({0, 0, 10});
    HM_STRING_LIST_t sections, spine;
    HM_MODL_init_string_list(&sections);
    HM_MODL_init_string_list(&spine);
    HM_MODL_create_string_list(2, 2, &sections);
    sections.curve_counts[0] = sections.curve_counts[1] = 1;
    sections.directions[0] = sections.directions[1] = 1;
    sections.curves[0] = apex;
    sections.curves[1] = polyline;
    double scratch[6] = {0};
    const double tolerances[3] = {0, 0, 0};
    tag_t cone = 0;
    // Rulings by parameter: the sheet keeps the polyline's corners.
    const int by_parameter = 1;
    ASSERT_EQ(HM_MODL_create_ruled1(&sections, &spine, by_parameter, scratch, 0, 0, 0, 0, tolerances, &cone), 0);
    HM_MODL_free_string_list(&sections);
    // The same cone cut off at x = 27 by a box: a trimmed sheet on the same
    // surface.
    const double corner[3] = {-100, -100, -100}, size[3] = {127, 200, 300};
    const tag_t box = host_testing::make_box(corner, size);
    int pieces = 0;
    tag_t* trimmed = nullptr;
    ASSERT_EQ(GQ_BODY_intersect_bodies(cone, 1, &box, &pieces, &trimmed), 0);
    ASSERT_EQ(pieces, 1);
    const tag_t cut_cone = trimmed[0];
    SM_free(trimmed);
    // Halfway down, the section is the polyline halved towards the apex: the
    // poles of its curves are the halved corners and nothing else (on the
    // cut cone, those short of x = 27 and the cut's end there). The walk used
    // to stop at the first corner and leave the middle out.
    const struct {
        const char* name;
        tag_t sheet;
        double end;   // x where the section ends
    } cases[] = {{"whole cone", cone, 55.0}, {"cone cut off at x = 27", cut_cone, 27.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Point3> expected;
        for (const Point3& k : corners)
            if (0.5 * k[0] <= c.end) expected.push_back({0.5 * k[0], 0.5 * k[1], 5.0});
        if (expected.back()[0] < c.end) {
            // The end lies on the piece towards the next corner.
            const Point3& a = corners[expected.size() - 1];
            const Point3& b = corners[expected.size()];
            const double t = (2.0 * c.end - a[0]) / (b[0] - a[0]);
            expected.push_back({c.end, 0.5 * (a[1] + t * (b[1] - a[1])), 5.0});
        }
        const Found f = Intersect(c.sheet, host_testing::make_plane({0, 0, 5}, {0, 0, 1}));
        ASSERT_EQ(f.result, 0);
        ASSERT_FALSE(f.curves.empty());
        std::vector<Point3> poles_found;
        for (tag_t curve : f.curves) {
            int n = 0, order = 0;
            double *knots = nullptr, *poles = nullptr;
            ASSERT_EQ(HM_CURVE_ask_spline_data(curve, &n, &order, &knots, &poles), 0);
            EXPECT_EQ(order, 2);
            for (int i = 0; i < n; ++i) {
                const Point3 p = {poles[4 * i], poles[4 * i + 1], poles[4 * i + 2]};
                const bool known = std::any_of(poles_found.begin(), poles_found.end(), [&](const Point3& q) {
                    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) < 1e-4;
                });
                if (!known) poles_found.push_back(p);
            }
            SM_free(knots);
            SM_free(poles);
        }
        ASSERT_EQ(poles_found.size(), expected.size());
        for (const Point3& e : expected)
            EXPECT_TRUE(std::any_of(poles_found.begin(), poles_found.end(), [&](const Point3& q) {
                return std::hypot(q[0] - e[0], q[1] - e[1], q[2] - e[2]) < 1e-4;
            })) << e[0] << ", " << e[1];
    }
}

// Faces as the vision analyses meet them: a windshield-like tilted face
// against an upright one, and sight lines against a face.
TEST_F(ObjectIntersectionTest, FacesMeetFacesAndLinesWithinTheirBounds) {
    // Tilted: from (0, -50, 0) across y by 100 and up the slope (40, 0, 30);
    // upright: the plane x = 20 from y -100 to 100, z -10 to 50. They meet
    // where the slope reaches x = 20, at z = 15, along the tilted face's
    // whole width.
    const double c1[3] = {0, -50, 0}, w1[3] = {0, 100, 0}, up1[3] = {40, 0, 30};
    const double c2[3] = {20, -100, -10}, w2[3] = {0, 200, 0}, up2[3] = {0, 0, 60};
    const tag_t tilted = support::faces_of(host_testing::make_planar_sheet(c1, w1, up1))[0];
    const tag_t upright = support::faces_of(host_testing::make_planar_sheet(c2, w2, up2))[0];
    Found f = Intersect(tilted, upright);
    ASSERT_EQ(f.result, 0);
    ASSERT_EQ(f.curves.size(), 1u);
    EXPECT_NEAR(Length(f.curves[0]), 100.0, 1e-7);
    const Point3 a = support::curve_point(f.curves[0], 0.0), b = support::curve_point(f.curves[0], 1.0);
    for (const Point3& p : {a, b}) {
        EXPECT_NEAR(p[0], 20.0, 1e-7);
        EXPECT_NEAR(p[2], 15.0, 1e-7);
        EXPECT_NEAR(std::fabs(p[1]), 50.0, 1e-7);
    }
    // A line through the tilted face's slope at its middle: one point, at
    // (20, 10, 15); the same line moved beyond its edge meets nothing.
    const tag_t through = host_testing::make_line({0, 10, 40}, {40, 10, -10});
    f = Intersect(through, tilted);
    ASSERT_EQ(f.points.size(), 1u);
    EXPECT_TRUE(f.curves.empty());
    // The line x = 4t, z = 40 - 5t meets z = 0.75 x where 40 - 5t = 3t: t = 5.
    support::expect_point(f.points[0], {20, 10, 15}, 1e-7);
    const tag_t beside = host_testing::make_line({0, 60, 40}, {40, 60, -10});
    f = Intersect(beside, tilted);
    EXPECT_EQ(f.result, 0);
    EXPECT_TRUE(f.points.empty());
    EXPECT_TRUE(f.curves.empty());
    ExpectNoLeaks();
}

// A plane's cut of faces. A solid is sectioned whole; its faces one at a
// time are each cut by the plane alone: the curves must be the same (count,
// ends, lengths), and where the answer is known, that answer. A face's cut
// is the plane's own cut of its surface kept to the face where that is
// plain, the Boolean section elsewhere (a face touching the plane).
class PlaneSectionTest : public HostTest {
protected:
    struct Cut {
        double length;
        Point3 a, b;   // ends, the lesser first
    };

    // The curves found, each with its ends and length, in a fixed order.
    static std::vector<Cut> Cuts(const std::vector<tag_t>& curves) {
        std::vector<Cut> cuts;
        for (tag_t c : curves) {
            Cut cut{Length(c), support::curve_point(c, 0.0), support::curve_point(c, 1.0)};
            if (cut.b < cut.a) std::swap(cut.a, cut.b);
            cuts.push_back(cut);
        }
        std::sort(cuts.begin(), cuts.end(), [](const Cut& x, const Cut& y) {
            if (std::fabs(x.length - y.length) > 1e-6) return x.length < y.length;
            return x.a < y.a;
        });
        return cuts;
    }

    // The plane's cut of each face of the solid against its section of the
    // whole solid; answers the cut's total length.
    static double ExpectFacesCutAsTheSolid(tag_t solid, tag_t plane) {
        const Found whole = Intersect(plane, solid);
        EXPECT_EQ(whole.result, 0);
        std::vector<tag_t> by_face;
        std::vector<Point3> points;
        for (tag_t face : support::faces_of(solid)) {
            const Found f = Intersect(plane, face);
            EXPECT_EQ(f.result, 0);
            by_face.insert(by_face.end(), f.curves.begin(), f.curves.end());
            points.insert(points.end(), f.points.begin(), f.points.end());
        }
        // A face touching the plane at a point: a point of the solid's
        // section, or on one of its curves (where a neighbour face lies
        // along the plane).
        for (const Point3& p : points) {
            double nearest = 1e300;
            for (const Point3& q : whole.points) nearest = std::min(nearest, support::distance(p, q));
            for (tag_t c : whole.curves) nearest = std::min(nearest, support::distance_to_curve(c, p));
            EXPECT_LT(nearest, 1e-6);
        }
        EXPECT_LE(whole.points.size(), points.size());
        const std::vector<Cut> expected = Cuts(whole.curves), found = Cuts(by_face);
        EXPECT_EQ(found.size(), expected.size());
        double total = 0;
        for (size_t i = 0; i < std::min(found.size(), expected.size()); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(found[i].length, expected[i].length, 1e-6);
            support::expect_point(found[i].a, expected[i].a, 1e-6);
            support::expect_point(found[i].b, expected[i].b, 1e-6);
            total += found[i].length;
        }
        return total;
    }
};

TEST_F(PlaneSectionTest, FacesOfSolidsCutAsTheSolidsSection) {
    // A box 100 x 60 x 40 with a hole of diameter 20 through it upright at
    // (50, 30); a cylinder of diameter 50, 100 high; a ball of diameter 100.
    const double corner[3] = {0, 0, 0}, size[3] = {100, 60, 40}, origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    const double hole_base[3] = {50, 30, -10};
    const tag_t box = host_testing::make_box(corner, size);
    const tag_t hole = host_testing::make_cylinder(hole_base, up, 20, 60);
    int count = 0;
    tag_t* bodies = nullptr;
    ASSERT_EQ(GQ_BODY_subtract_bodies(box, 1, &hole, &count, &bodies), 0);
    ASSERT_EQ(count, 1);
    const tag_t holed = bodies[0];
    HM_free(bodies);
    const tag_t cylinder = host_testing::make_cylinder(origin, up, 50, 100);
    const tag_t ball = host_testing::make_sphere(origin, 100);
    const double r525 = std::sqrt(525.0), r75 = std::sqrt(75.0);
    struct Case {
        const char* name;
        tag_t solid;
        Point3 origin, normal;
        double total;   // known length of the cut; < 0: not stated
    } cases[] = {
        // Across the box's sides at a quarter of its height: its girth.
        {"box across its sides", box, {0, 0, 10}, {0, 0, 1}, 320},
        // y = 35 misses the hole's axis by 5: top and bottom lose 2 sqrt(75)
        // each to the hole, whose wall gives two lines of the box's height.
        {"box with a hole, beside the hole's axis", holed, {0, 35, 0}, {0, 1, 0},
         2 * 40 + 2 * (100 - 2 * r75) + 2 * 40},
        {"box with a hole, across it", holed, {0, 0, 20}, {0, 0, 1}, 320 + 20 * kPi},
        {"cylinder along its axis", cylinder, {0, 10, 0}, {0, 1, 0}, 2 * 100 + 2 * 2 * r525},
        {"cylinder across its axis", cylinder, {0, 0, 30}, {0, 0, 1}, 50 * kPi},
        {"cylinder slanted", cylinder, {0, 0, 50}, {0.3, 0, 1}, -1},
        {"cylinder touched along its side", cylinder, {25, 0, 0}, {1, 0, 0}, -1},
        {"ball off its middle", ball, {0, 0, 30}, {0, 0, 1}, 2 * kPi * 40},
        {"ball slanted", ball, {10, 0, 0}, {1, 1, 1}, -1},
        {"ball touched at its top", ball, {0, 0, 50}, {0, 0, 1}, -1},
        {"ball missed", ball, {0, 0, 80}, {0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double total = ExpectFacesCutAsTheSolid(c.solid, host_testing::make_plane(c.origin, c.normal));
        if (c.total >= 0) {
            EXPECT_NEAR(total, c.total, 1e-6);
        }
    }
    ExpectNoLeaks();
}

// Arc length of z = a x + b x^2 / 2 over x from 0 to x1 (its slope a + b x).
double ParabolaLength(double a, double b, double x1) {
    const auto g = [](double s) { return 0.5 * (s * std::sqrt(1 + s * s) + std::asinh(s)); };
    return (g(a + b * x1) - g(a)) / b;
}

TEST_F(PlaneSectionTest, DoublyCurvedSheetsCutAlongTheirKnownCurves) {
    // A Bezier patch 100 x 100, x = 100 t, y = 100 s, z = 80 t (1 - t) +
    // 60 s (1 - s): poles (50 i, 50 j, zu[i] + zv[j]) with zu = 0, 40, 0
    // and zv = 0, 30, 0.
    const double zu[3] = {0, 40, 0}, zv[3] = {0, 30, 0};
    double poles[27];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double* p = poles + 3 * (i * 3 + j);
            p[0] = 50.0 * i, p[1] = 50.0 * j, p[2] = zu[i] + zv[j];
        }
    const tag_t patch = host_testing::make_bspline_sheet(3, 3, poles, 2, 2);
    // A glass of a torus about z (major radius 1000, tube 200), 0.6 rad
    // around the axis and 1 rad around the tube, its middle on the outer
    // equator at (1200, 0, 0).
    const double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, x_dir[3] = {1, 0, 0};
    const tag_t glass = host_testing::make_toroidal_sheet(centre, axis, x_dir, 1000, 200, -0.3, 0.3, -0.5, 0.5);
    const double d = 100 * std::sqrt(2.0);
    struct Case {
        const char* name;
        tag_t sheet;
        Point3 origin, normal;
        double length;
        Point3 a, b;   // ends, the lesser first
    } cases[] = {
        // t = 0.2: z = 12.8 + 0.6 y - 0.006 y^2.
        {"patch at x = 20", patch, {20, 0, 0}, {1, 0, 0}, ParabolaLength(0.6, -0.012, 100), {20, 0, 12.8},
         {20, 100, 12.8}},
        // s = 0.3: z = 12.6 + 0.8 x - 0.008 x^2.
        {"patch at y = 30", patch, {0, 30, 0}, {0, 1, 0}, ParabolaLength(0.8, -0.016, 100), {0, 30, 12.6},
         {100, 30, 12.6}},
        // t + s = 1: z = 140 t (1 - t), t = u / d along the diagonal.
        {"patch across its diagonal", patch, {50, 50, 0}, {1, 1, 0}, ParabolaLength(140 / d, -280 / (d * d), d),
         {0, 100, 0}, {100, 0, 0}},
        // Through the axis: the tube's circle over 1 rad.
        {"glass through the axis", glass, {0, 0, 0}, {0, 1, 0}, 200,
         {1000 + 200 * std::cos(0.5), 0, -200 * std::sin(0.5)}, {1000 + 200 * std::cos(0.5), 0, 200 * std::sin(0.5)}},
        // Across the axis through the tube's middle: the outer equator over 0.6 rad.
        {"glass across the axis", glass, {0, 0, 0}, {0, 0, 1}, 720,
         {1200 * std::cos(0.3), -1200 * std::sin(0.3), 0}, {1200 * std::cos(0.3), 1200 * std::sin(0.3), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Found f = Intersect(host_testing::make_plane(c.origin, c.normal), c.sheet);
        ASSERT_EQ(f.result, 0);
        ASSERT_EQ(f.curves.size(), 1u);
        EXPECT_TRUE(f.points.empty());
        const Cut cut = Cuts(f.curves)[0];
        EXPECT_NEAR(cut.length, c.length, 1e-4);
        support::expect_point(cut.a, c.a, 1e-6);
        support::expect_point(cut.b, c.b, 1e-6);
    }
    ExpectNoLeaks();
}

TEST_F(PlaneSectionTest, GlassCutBySlantedPlanesAsTheKernelsSection) {
    // A windshield-like glass: a torus about z (major radius 2000, tube
    // 2000: radii 4000 across and 2000 top to bottom), 0.36 rad around the
    // axis and 0.48 rad around the tube. Planes through points of it at
    // slants like a wiper blade's, against the kernel's Boolean section of
    // the same face by the same plane.
    const double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, x_dir[3] = {1, 0, 0};
    const tag_t glass = host_testing::make_toroidal_sheet(centre, axis, x_dir, 2000, 2000, -0.18, 0.18, -0.24, 0.24);
    const TopoDS_Face kernel_glass =
        BRepBuilderAPI_MakeFace(new Geom_ToroidalSurface(gp_Ax3(gp::Origin(), gp::DZ(), gp::DX()), 2000, 2000), -0.18,
                                0.18, -0.24, 0.24, 1e-7)
            .Face();
    struct Case {
        const char* name;
        Point3 origin, normal;
    } cases[] = {
        {"blade upright through the middle", {4000, 0, 0}, {0, 1, 0.2}},
        {"blade slanted off the middle", {3950, 300, 200}, {0.1, 0.8, -0.5}},
        {"blade across a corner", {3900, 600, 400}, {0.2, 1, 1}},
        {"blade beside the glass", {3900, 900, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Found f = Intersect(host_testing::make_plane(c.origin, c.normal), glass);
        ASSERT_EQ(f.result, 0);
        const gp_Pln pln(gp_Pnt(c.origin[0], c.origin[1], c.origin[2]), gp_Dir(c.normal[0], c.normal[1], c.normal[2]));
        BRepAlgoAPI_Section kernel(kernel_glass, BRepBuilderAPI_MakeFace(pln, -1e5, 1e5, -1e5, 1e5).Face(), false);
        kernel.Approximation(true);
        kernel.Build();
        ASSERT_TRUE(kernel.IsDone());
        std::vector<Cut> expected;
        for (TopExp_Explorer e(kernel.Shape(), TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            GProp_GProps props;
            BRepGProp::LinearProperties(edge, props);
            const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(edge)), b = BRep_Tool::Pnt(TopExp::LastVertex(edge));
            Cut cut{props.Mass(), {a.X(), a.Y(), a.Z()}, {b.X(), b.Y(), b.Z()}};
            if (cut.b < cut.a) std::swap(cut.a, cut.b);
            expected.push_back(cut);
        }
        const std::vector<Cut> found = Cuts(f.curves);
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].length, expected[i].length, 1e-6);
            support::expect_point(found[i].a, expected[i].a, 1e-6);
            support::expect_point(found[i].b, expected[i].b, 1e-6);
        }
    }
    ExpectNoLeaks();
}

TEST_F(ObjectIntersectionTest, BadInputCodes) {
    tag_t line = host_testing::make_line({0, 0, 0}, {4, 0, 0});
    int count = -1;
    HM_MODL_intersection_t** entries = nullptr;
    EXPECT_EQ(HM_MODL_intersect_objects(line, 0, 0.01, &count, &entries), HM_ERR_INVALID_TAG);
    EXPECT_EQ(HM_MODL_intersect_objects(line, part_, 0.01, &count, &entries), HM_ERR_WRONG_TYPE);
    EXPECT_EQ(HM_MODL_intersect_objects(line, line, -1.0, &count, &entries), HM_ERR_BAD_ARGUMENT);
    EXPECT_EQ(HM_MODL_intersect_objects(line, line, 0.01, nullptr, &entries), HM_ERR_NULL_POINTER);
    EXPECT_EQ(count, -1);
}

}  // namespace

namespace {

class CurveFaceIntersectionTest : public HostTest {};

TEST_F(CurveFaceIntersectionTest, CurvesCrossSheetsAtTheirKnownPoints) {
    // Half a cylinder of radius 50 about z (x >= 0), 100 long; a patch of a
    // ball of radius 100 about its equator point (100, 0, 0), 1 rad each way.
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1}, toward_minus_y[3] = {0, -1, 0}, along_x[3] = {1, 0, 0};
    const tag_t cylinder = host_testing::make_cylindrical_sheet(origin, up, toward_minus_y, 50, kPi, 100);
    const tag_t patch = host_testing::make_spherical_patch(origin, 100, along_x, up, 100, 100);
    // The circle (x - 100)^2 + z^2 = 30^2 in y = 0 meets the ball at x = 95.5.
    const double z = std::sqrt(10000.0 - 95.5 * 95.5);
    // A square of 100 in z = 0.
    const double corner[3] = {0, 0, 0}, side_x[3] = {100, 0, 0}, side_y[3] = {0, 100, 0};
    const tag_t square = host_testing::make_planar_sheet(corner, side_x, side_y);
    struct Case {
        const char* name;
        tag_t curve, sheet;
        std::vector<Point3> points;   // in the curve's parameter order
        size_t curves = 0;
    } cases[] = {
        {"line lying in the square", host_testing::make_line({10, 10, 0}, {90, 50, 0}), square, {}, 1},
        {"line through the square", host_testing::make_line({20, 30, -5}, {20, 30, 5}), square, {{20, 30, 0}}},
        // (x - 30)^2 + y^2 = 40^2 at z = 50 meets x^2 + y^2 = 50^2 at x = 30.
        {"circle through the cylinder", host_testing::make_arc({30, 0, 50}, 40, 0, 2 * kPi), cylinder,
         {{30, 40, 50}, {30, -40, 50}}},
        {"circle through the ball", host_testing::make_arc({100, 0, 0}, 30, 0, 2 * kPi, {0, 0, 1}, {1, 0, 0}), patch,
         {{95.5, 0, -z}, {95.5, 0, z}}},
        {"line ending on the cylinder", host_testing::make_line({0, 0, 50}, {50, 0, 50}), cylinder, {{50, 0, 50}}},
        {"line through the cylinder", host_testing::make_line({0, 0, 50}, {80, 0, 60}), cylinder, {{50, 0, 56.25}}},
        {"line touching the cylinder", host_testing::make_line({50, -20, 50}, {50, 20, 50}), cylinder,
         {{50, 0, 50}}},
        // Within the tolerance of the surface without crossing it: the
        // section reports no touch.
        {"line missing the cylinder by less than the tolerance",
         host_testing::make_line({50.005, -1, 50}, {50.005, 1, 50}), cylinder, {}},
        {"line missing the cylinder", host_testing::make_line({51, -1, 50}, {51, 1, 50}), cylinder, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Found f = Intersect(c.curve, c.sheet);
        ASSERT_EQ(f.result, 0);
        EXPECT_EQ(f.curves.size(), c.curves);
        ASSERT_EQ(f.points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) support::expect_point(f.points[i], c.points[i], 1e-6);
    }
    ExpectNoLeaks();
}

}  // namespace
