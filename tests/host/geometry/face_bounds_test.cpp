// The box that holds a face, over generated patches of spindle and ring tori
// turned at random: it must hold every point of the patch (the kernel's own
// box of such a patch left points out by up to a hundred millimetres), and
// stand off the patch by no more than the tolerance, checked against the
// patch's points taken densely over its parameters.
#include "geometry/bodies.h"
#include "geometry/face_bounds.h"
#include "generated_cases.h"
#include "host_fixture.h"
#include "kestrin.h"
#include "omvra.h"
#include "test_helpers.h"

#include <BRepAdaptor_Surface.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>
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

}  // namespace
