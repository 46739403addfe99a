// The point of a shape farthest along a direction (HM_MODL_ask_extreme),
// checked both ways over generated shapes: it lies on the shape, and no
// point of the shape taken densely over its edges and over a grid of its
// faces' parameters stands higher. Level edges and generators, where the
// second direction decides, against known answers.
#include "geometry/bodies.h"
#include "generated_cases.h"
#include "host_fixture.h"
#include "host_testing.h"
#include "omvra.h"
#include "test_helpers.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using support::kPi;

double uniform(std::mt19937_64& random, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
}

gp_Vec random_direction(std::mt19937_64& random) {
    std::normal_distribution<double> normal;
    gp_Vec d(normal(random), normal(random), normal(random));
    return d.Magnitude() > 1e-6 ? d.Normalized() : gp_Vec(0, 0, 1);
}

// Samples along each edge and over each face's parameter grid.
constexpr int kEdgeSamples = 2000;
constexpr int kFaceGrid = 50;

// The highest point along d of the shape's edges, taken at kEdgeSamples
// parameters each, and of its faces over a grid of their parameter boxes
// (the grid's points inside the face, by the face classifier).
double highest_sampled(const TopoDS_Shape& shape, const gp_Vec& d) {
    double highest = -1e300;
    const auto take = [&](const gp_Pnt& p) { highest = std::max(highest, gp_Vec(p.XYZ()).Dot(d)); };
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        const BRepAdaptor_Curve curve(edge);
        const double t0 = curve.FirstParameter(), t1 = curve.LastParameter();
        for (int i = 0; i <= kEdgeSamples; ++i) take(curve.Value(t0 + (t1 - t0) * i / kEdgeSamples));
    }
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        const BRepAdaptor_Surface surface(face);
        for (int i = 0; i <= kFaceGrid; ++i)
            for (int j = 0; j <= kFaceGrid; ++j) {
                const double u = u0 + (u1 - u0) * i / kFaceGrid, v = v0 + (v1 - v0) * j / kFaceGrid;
                BRepClass_FaceClassifier inside(face, gp_Pnt2d(u, v), 1e-9);
                if (inside.State() != TopAbs_OUT) take(surface.Value(u, v));
            }
    }
    return highest;
}

// A closed outline about the origin of the plane: a periodic spline through
// points at even angles, each at a radius of its own (star-shaped, so it
// never crosses itself).
tag_t spline_outline_sheet(std::mt19937_64& random, const gp_Pnt& origin, const gp_Vec& x, const gp_Vec& y) {
    const int n = 6 + static_cast<int>(random() % 24);
    const double radius = uniform(random, 50.0, 800.0);
    std::vector<host_testing::Point3> points;
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * kPi * i / n, r = radius * uniform(random, 0.5, 1.0);
        const gp_Pnt p = origin.Translated(r * std::cos(t) * x + r * std::sin(t) * y);
        points.push_back({p.X(), p.Y(), p.Z()});
    }
    const tag_t outline = host_testing::make_spline(points, 3, true);
    return outline == 0 ? 0 : host_testing::make_bounded_plane(outline);
}

class ExtremePointTest : public HostTest {};

constexpr int kExtremeCases = 40;

TEST_F(ExtremePointTest, NoPointOfTheShapeStandsHigherAndTheAnswerLiesOnIt) {
    support::for_each_generated_case(
        "extreme points", 71, kExtremeCases, 0.05, [&](int, std::mt19937_64& random, support::GeneratedSkips& skips) {
            const gp_Pnt centre(uniform(random, -3000, 3000), uniform(random, -3000, 3000), uniform(random, -3000, 3000));
            const gp_Vec axis = random_direction(random);
            gp_Vec x = axis.Crossed(random_direction(random));
            if (x.Magnitude() < 1e-6) x = axis.Crossed(gp_Vec(1, 0, 0)).Crossed(axis);
            x.Normalize();
            const gp_Vec y = axis.Crossed(x);
            const double c[3] = {centre.X(), centre.Y(), centre.Z()}, a[3] = {axis.X(), axis.Y(), axis.Z()},
                         xd[3] = {x.X(), x.Y(), x.Z()};
            const int kind = static_cast<int>(random() % 5);
            const char* kinds[] = {"sheet bounded by a spline", "sphere patch", "torus patch", "spline sheet",
                                   "spline curve"};
            SCOPED_TRACE(kinds[kind]);
            tag_t object = 0;
            switch (kind) {
            case 0:
                object = spline_outline_sheet(random, centre, x, y);
                break;
            case 1:
                object = host_testing::make_spherical_patch(c, uniform(random, 100, 3000), a, xd,
                                                            uniform(random, 0.2, 2.5), uniform(random, 0.2, 1.4));
                break;
            case 2: {
                const double r = uniform(random, 50, 500), R = r * uniform(random, 1.2, 5.0);
                const double u0 = uniform(random, -kPi, kPi), v0 = uniform(random, -kPi, kPi);
                object = host_testing::make_toroidal_sheet(c, a, xd, R, r, u0, u0 + uniform(random, 0.2, 5.0), v0,
                                                           v0 + uniform(random, 0.2, 5.0));
                break;
            }
            case 3: {
                // A bumpy patch: a 6 x 5 grid of poles 200 mm apart, raised at random.
                const int nu = 6, nv = 5;
                std::vector<double> poles;
                for (int i = 0; i < nu; ++i)
                    for (int j = 0; j < nv; ++j) {
                        const gp_Pnt p = centre.Translated(200.0 * i * x + 200.0 * j * y +
                                                           uniform(random, -300, 300) * axis);
                        poles.insert(poles.end(), {p.X(), p.Y(), p.Z()});
                    }
                object = host_testing::make_bspline_sheet(nu, nv, poles.data(), 2 + static_cast<int>(random() % 2),
                                                          2 + static_cast<int>(random() % 2));
                break;
            }
            default: {
                std::vector<host_testing::Point3> points;
                const int n = 4 + static_cast<int>(random() % 9);
                for (int i = 0; i < n; ++i) {
                    const gp_Pnt p = centre.Translated(300.0 * i * x + uniform(random, -400, 400) * y +
                                                       uniform(random, -400, 400) * axis);
                    points.push_back({p.X(), p.Y(), p.Z()});
                }
                object = host_testing::make_spline(points, 3, false);
            }
            }
            if (object == 0) return skips.skip("shape not made");
            const TopoDS_Shape shape = host::operand_shape(object);
            ASSERT_FALSE(shape.IsNull());
            const gp_Vec d1 = random_direction(random);
            gp_Vec d2 = d1.Crossed(random_direction(random));
            if (d2.Magnitude() < 1e-6) return skips.skip("directions not apart");
            d2.Normalize();
            const gp_Vec d3 = d1.Crossed(d2);
            const double dir1[3] = {d1.X(), d1.Y(), d1.Z()}, dir2[3] = {d2.X(), d2.Y(), d2.Z()},
                         dir3[3] = {d3.X(), d3.Y(), d3.Z()};
            tag_t subentity = 0;
            double point[3];
            ASSERT_EQ(HM_MODL_ask_extreme(object, dir1, dir2, dir3, &subentity, point), 0);
            EXPECT_NE(subentity, 0u);
            const gp_Pnt answer(point[0], point[1], point[2]);
            // On the shape: so no higher than the shape's highest point.
            BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(answer).Vertex(), shape);
            ASSERT_TRUE(distance.IsDone());
            EXPECT_LE(distance.Value(), 1e-6) << "the answer lies off the shape";
            // No sample higher: so no lower than the highest point either.
            const double height = gp_Vec(answer.XYZ()).Dot(d1), sampled = highest_sampled(shape, d1);
            EXPECT_GE(height, sampled - 1e-7) << "a point of the shape stands " << sampled - height << " mm higher";
        });
}

// Where every point highest along the first direction ties, the second
// decides: a disc square to it, and a cylinder's generator.
TEST_F(ExtremePointTest, WhereTheHighestPointsTieTheSecondDirectionDecides) {
    // A disc of radius 100 about (10, 20, 30), its plane square to z.
    const tag_t circle = host_testing::make_arc({10, 20, 30}, 100.0, 0.0, 2.0 * kPi);
    ASSERT_NE(circle, 0u);
    const tag_t disc = host_testing::make_bounded_plane(circle);
    ASSERT_NE(disc, 0u);
    // A quarter of a cylinder of radius 100 about the z axis through the
    // origin, from -0.8 to 0.7 radians off x, 200 long.
    const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1}, xd[3] = {std::cos(-0.8), std::sin(-0.8), 0};
    const tag_t cylinder = host_testing::make_cylindrical_sheet(origin, z, xd, 100.0, 1.5, 200.0);
    ASSERT_NE(cylinder, 0u);
    // Directions off the circle's quarter points, between any samples of it.
    const double c10 = std::cos(10.0 * kPi / 180.0), s10 = std::sin(10.0 * kPi / 180.0);
    struct Case {
        const char* what;
        tag_t object;
        double d1[3], d2[3], d3[3];
        support::Point3 point;
    } cases[] = {
        {"disc, up then 10 degrees off +x", disc, {0, 0, 1}, {c10, s10, 0}, {0, 0, 1}, {10 + 100 * c10, 20 + 100 * s10, 30}},
        {"disc, down then 100 degrees off +x", disc, {0, 0, -1}, {-s10, c10, 0}, {0, 0, 1},
         {10 - 100 * s10, 20 + 100 * c10, 30}},
        {"cylinder, +x then up", cylinder, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {100, 0, 200}},
        {"cylinder, +x then down", cylinder, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {100, 0, 0}},
        {"cylinder, +y then up", cylinder, {0, 1, 0}, {0, 0, 1}, {1, 0, 0},
         {100 * std::cos(0.7), 100 * std::sin(0.7), 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tag_t subentity = 0;
        double p[3];
        ASSERT_EQ(HM_MODL_ask_extreme(c.object, c.d1, c.d2, c.d3, &subentity, p), 0);
        support::expect_point(p, c.point, 1e-6);
        EXPECT_NE(subentity, 0u);
    }
}

}  // namespace
