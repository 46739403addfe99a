// The box that holds a face, over generated patches of spindle and ring tori
// turned at random: it must hold every point of the patch (the kernel's own
// box of such a patch left points out by up to a hundred millimetres), and
// stand off the patch by no more than the tolerance, checked against the
// patch's points taken densely over its parameters.
#include "geometry/bodies.h"
#include "geometry/face_bounds.h"
#include "geometry/geometry.h"
#include "generated_cases.h"
#include "host_fixture.h"
#include "kestrin.h"
#include "omvra.h"
#include "quillon.h"
#include "test_helpers.h"

#include <BRepAdaptor_Surface.hxx>
#include <TopoDS.hxx>
#include <gp.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

using support::faces_of;
using support::kPi;

double uniform(std::mt19937_64& random, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
}

class FaceBoxGeneratedTest : public HostTest {};

constexpr int kTorusPatchCases = 300;

TEST_F(FaceBoxGeneratedTest, TheBoxOfATorusPatchHoldsItAndNoMore) {
    support::for_each_generated_case("box of a torus patch", 63, kTorusPatchCases, [&](int, std::mt19937_64& random) {
        const bool spindle = random() % 2;
        const double r = std::exp(uniform(random, std::log(100.0), std::log(10000.0)));
        const double R = spindle ? r * uniform(random, 0.05, 0.95) : r * uniform(random, 1.2, 5.0);
        // A frame turned at random, or (one case in four) square to the model's axes.
        std::normal_distribution<double> normal;
        gp_Dir axis(normal(random), normal(random), normal(random));
        gp_Dir x_dir = gp_Dir(gp_Vec(axis).Crossed(gp_Vec(normal(random), normal(random), normal(random))));
        if (random() % 4 == 0) {
            axis = gp::DZ();
            x_dir = gp::DX();
        }
        const double du = uniform(random, 0.1, 2.0 * kPi), dv = uniform(random, 0.1, 2.0 * kPi);
        const double u0 = uniform(random, -kPi, kPi), v0 = uniform(random, -kPi, kPi);
        const std::string what = std::string(spindle ? "spindle" : "ring") + " torus R " + std::to_string(R) + " r " +
                                 std::to_string(r) + ", u " + std::to_string(u0) + " + " + std::to_string(du) +
                                 ", v " + std::to_string(v0) + " + " + std::to_string(dv);
        SCOPED_TRACE(what);
        const double centre[3] = {uniform(random, -5000, 5000), uniform(random, -5000, 5000),
                                  uniform(random, -5000, 5000)},
                     a[3] = {axis.X(), axis.Y(), axis.Z()}, x[3] = {x_dir.X(), x_dir.Y(), x_dir.Z()};
        const tag_t sheet = host_testing::make_toroidal_sheet(centre, a, x, R, r, u0, u0 + du, v0, v0 + dv);
        ASSERT_NE(sheet, 0u);
        const TopoDS_Face face = TopoDS::Face(host::find_face(faces_of(sheet).at(0))->shape);
        const Bnd_Box box = host::face_box(face);
        ASSERT_FALSE(box.IsVoid());
        std::array<double, 3> lo{}, hi{};
        box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        // The patch's points over a grid of its parameters: a coordinate's
        // extreme lies within half a step (hu, hv) of one of them, where the
        // coordinate falls short of it by at most (R + r) (hu + hv)^2 / 2,
        // no second derivative of the torus's point being larger than R + r.
        constexpr int kGrid = 100;
        const BRepAdaptor_Surface surface(face);
        std::array<double, 3> least{1e300, 1e300, 1e300}, most{-1e300, -1e300, -1e300};
        for (int i = 0; i <= kGrid; ++i)
            for (int j = 0; j <= kGrid; ++j) {
                const gp_Pnt p = surface.Value(
                    surface.FirstUParameter() + (surface.LastUParameter() - surface.FirstUParameter()) * i / kGrid,
                    surface.FirstVParameter() + (surface.LastVParameter() - surface.FirstVParameter()) * j / kGrid);
                for (int k = 0; k < 3; ++k) {
                    least[k] = std::min(least[k], p.Coord(k + 1));
                    most[k] = std::max(most[k], p.Coord(k + 1));
                }
            }
        const double half_steps = (du + dv) / (2.0 * kGrid), sag = 0.5 * (R + r) * half_steps * half_steps + 1e-6;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("coordinate " + std::to_string(k));
            EXPECT_LE(lo[k], least[k]) << "a point of the patch lies out of the box";
            EXPECT_GE(hi[k], most[k]) << "a point of the patch lies out of the box";
            EXPECT_GE(lo[k], least[k] - sag) << "the box stands off the patch";
            EXPECT_LE(hi[k], most[k] + sag) << "the box stands off the patch";
        }
        HM_OBJ_delete_object(sheet);
    });
}

// A patch of a torus of major radius 1,500 and tube 400 whose axis leans
// 0.3 radians from z, over u 1 to 1.5 and v 1.5 to 2, and its point at
// u 1.01, v 1.83, which the kernel's box of the patch leaves 10.5 mm out
// (above it). The host's answers that rest on a box of the face must still
// see that point.
class TorusBulgeTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        const double u = 1.01, v = 1.83;
        const gp_Vec radial = std::cos(u) * gp_Vec(gp::DX()) + std::sin(u) * gp_Vec(axis.Crossed(gp::DX()));
        normal = std::cos(v) * radial + std::sin(v) * gp_Vec(axis);
        hit = gp_Pnt(0, 0, 0).Translated(kR * radial + kr * normal);
        sheet = patch(0.0);
        ASSERT_NE(sheet, 0u);
    }
    void TearDown() override {
        HM_OBJ_delete_object(sheet);
        HostTest::TearDown();
    }
    // The patch, its torus's centre raised by the lift along z.
    tag_t patch(double lift) const {
        const double centre[3] = {0, 0, lift}, a[3] = {axis.X(), axis.Y(), axis.Z()}, x[3] = {1, 0, 0};
        return host_testing::make_toroidal_sheet(centre, a, x, kR, kr, 1.0, 1.5, 1.5, 2.0);
    }
    static constexpr double kR = 1500.0, kr = 400.0, kLean = 0.3;
    const gp_Dir axis{0, std::sin(kLean), std::cos(kLean)};
    tag_t sheet = 0;
    gp_Vec normal;   // unit, the patch's at the point
    gp_Pnt hit;      // the point, on the patch not raised
};

// Projected along a level line (the patch's normal there with its z part
// taken out), a point 50 mm before the bulging point lands on it first,
// though the line stays above the kernel's box of the patch all the way.
TEST_F(TorusBulgeTest, APointProjectedAlongALevelLineLandsWhereThePatchBulges) {
    const gp_Dir along(normal.X(), normal.Y(), 0.0);
    const gp_Pnt start = hit.Translated(-50.0 * gp_Vec(along));
    const tag_t point = host_testing::make_point({start.X(), start.Y(), start.Z()});
    HM_CURVE_proj_curves_data_t data{};
    ASSERT_EQ(HM_CURVE_init_proj_curves_data(&data), 0);
    data.proj_dir_method = HM_PROJ_ALONG_VECTOR;
    data.proj_vec[0] = along.X();
    data.proj_vec[1] = along.Y();
    data.proj_vec[2] = along.Z();
    tag_t group = 0;
    ASSERT_EQ(HM_CURVE_create_proj_curves(1, &point, 1, &sheet, 1, &data, &group), 0);
    tag_t* members = nullptr;
    int count = 0;
    ASSERT_EQ(HM_GROUP_ask_group_data(group, &members, &count), 0);
    ASSERT_GE(count, 1);
    double p[3];
    ASSERT_EQ(HM_CURVE_ask_point_data(members[0], p), 0);
    EXPECT_NEAR(hit.Distance(gp_Pnt(p[0], p[1], p[2])), 0.0, 1e-6);
    SM_free(members);
}

// Every box the host gives of the patch or its face holds the point, to 1e-6.
TEST_F(TorusBulgeTest, TheBoxesOfThePatchHoldThePointWhereItBulges) {
    struct Way {
        const char* what;
        std::function<int(double lo[3], double hi[3])> box;
    };
    const tag_t face = faces_of(sheet).at(0);
    auto aligned = [&](bool expand) {
        return [&, expand](double lo[3], double hi[3]) {
            double corner[3], directions[3][3], distances[3];
            const int r = HM_MODL_ask_bounding_box_aligned(sheet, 0, expand, corner, directions, distances);
            for (int i = 0; i < 3; ++i) {
                lo[i] = corner[i];
                hi[i] = corner[i] + distances[i];
            }
            return r;
        };
    };
    const Way ways[] = {
        {"tight box", [&](double lo[3], double hi[3]) {
             double b[6];
             const int r = HM_MODL_ask_bounding_box(sheet, b);
             std::copy(b, b + 3, lo);
             std::copy(b + 3, b + 6, hi);
             return r;
         }},
        {"tight aligned box", aligned(false)},
        {"widened aligned box", aligned(true)},
        {"face data", [&](double lo[3], double hi[3]) {
             int type = 0, sense = 0;
             double point[3], direction[3], b[6], radius = 0, radius2 = 0;
             const int r = HM_MODL_ask_face_data(face, &type, point, direction, b, &radius, &radius2, &sense);
             std::copy(b, b + 3, lo);
             std::copy(b + 3, b + 6, hi);
             return r;
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        double lo[3], hi[3];
        ASSERT_EQ(way.box(lo, hi), 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(lo[k], hit.Coord(k + 1) + 1e-6) << "coordinate " << k;
            EXPECT_GE(hi[k], hit.Coord(k + 1) - 1e-6) << "coordinate " << k;
        }
    }
}

// A plane object's face reaches 100 m from its origin. With the patch
// raised so that the kernel's box of it tops out 5 mm below the plane face's
// edge while the patch itself reaches 5.5 mm past it, the plane x = the
// point's x cuts the patch up to that edge only: no point of the cut lies
// above it.
TEST_F(TorusBulgeTest, APlaneFaceCutsARaisedPatchOnlyUpToItsEdge) {
    const double edge = host::kPlaneHalfSize, lift = edge - 5.0 - 9.12708;
    const tag_t raised = patch(lift);
    ASSERT_NE(raised, 0u);
    const tag_t plane = host_testing::make_plane({hit.X(), 0, 0}, {1, 0, 0});
    int count = 0;
    HM_MODL_intersection_t** entries = nullptr;
    ASSERT_EQ(HM_MODL_intersect_objects(plane, raised, 0.0, &count, &entries), 0);
    ASSERT_GE(count, 1);
    double top = -1e300;
    for (int i = 0; i < count; ++i) {
        if (entries[i]->kind == HM_INTERSECTION_CURVE) {
            for (int k = 0; k <= 100; ++k) top = std::max(top, support::curve_point(entries[i]->curve, k / 100.0)[2]);
            HM_OBJ_delete_object(entries[i]->curve);
        } else {
            top = std::max(top, entries[i]->point[2]);
        }
        HM_free(entries[i]);
    }
    HM_free(entries);
    EXPECT_LE(top, edge + 1e-6);
    EXPECT_GE(top, edge - 1e-6) << "the cut reaches the plane face's edge";
    HM_OBJ_delete_object(plane);
    HM_OBJ_delete_object(raised);
}

}  // namespace
