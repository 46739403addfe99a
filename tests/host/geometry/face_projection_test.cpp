// The point projectors the stand-in keeps per face: they belong to the
// model's faces, so deleting a body drops its faces' projectors and
// emptying the model drops them all; and the nearest point of a face where
// the surface's foot lies off it, by the full search and from the foot of a
// point close by.
#include "geometry/bodies.h"
#include "geometry/face_projection.h"
#include "host_fixture.h"
#include "omvra.h"
#include "test_helpers.h"

#include <TopoDS.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using support::faces_of;

class FaceProjectorTest : public HostTest {
protected:
    // A 100 x 50 sheet in the plane z = height.
    static tag_t sheet_at(double height) {
        const double corner[3] = {0, 0, height}, u[3] = {100, 0, 0}, v[3] = {0, 50, 0};
        return host_testing::make_planar_sheet(corner, u, v);
    }
    // Projects a point 10 above the sheet's middle onto its face; the foot
    // is the middle itself.
    static void project_onto(tag_t sheet, double height) {
        const std::vector<tag_t> faces = faces_of(sheet);
        ASSERT_EQ(faces.size(), 1u);
        const double above[3] = {50, 25, height + 10};
        double parm[2], foot[3];
        ASSERT_EQ(HM_MODL_ask_face_parm(faces[0], above, parm, foot), 0);
        EXPECT_NEAR(std::hypot(foot[0] - 50, foot[1] - 25, foot[2] - height), 0.0, 1e-9);
    }
};

TEST_F(FaceProjectorTest, DeletingASheetDropsItsFaceAndKeepsTheOthers) {
    const tag_t doomed = sheet_at(0), kept = sheet_at(20);
    project_onto(doomed, 0);
    project_onto(kept, 20);
    ASSERT_EQ(host_testing::kept_face_projectors(), 2);
    ASSERT_EQ(HM_OBJ_delete_object(doomed), 0);
    EXPECT_EQ(host_testing::kept_face_projectors(), 1) << "the deleted sheet's face is not kept";
    ASSERT_EQ(HM_OBJ_delete_object(kept), 0);
    EXPECT_EQ(host_testing::kept_face_projectors(), 0);
}

TEST_F(FaceProjectorTest, TheResetDropsEveryFace) {
    project_onto(sheet_at(0), 0);
    project_onto(sheet_at(20), 20);
    ASSERT_EQ(host_testing::kept_face_projectors(), 2);
    host_testing::reset();
    EXPECT_EQ(host_testing::kept_face_projectors(), 0);
}

// A cylinder patch of radius 50 about the z axis, from angle 0 (along x)
// round three quarters of a turn to 270 degrees, 100 long. A point at
// 275 degrees lies 5 degrees past the patch's edge at 270: the surface's
// foot there is off the face, and the nearest point of the face is on that
// edge, at the point's height: (0, -50, 50) for a point at height 50, the
// distance to any other point of the cylinder at that height growing with
// the angle between. The cylinder's point opposite, at 95 degrees, lies on
// the face but is the farthest round the axis.
TEST_F(FaceProjectorTest, APointJustPastACylinderPatchsEdgeHasItsNearestPointOnThatEdge) {
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, x_dir[3] = {1, 0, 0};
    const tag_t sheet = host_testing::make_cylindrical_sheet(origin, axis, x_dir, 50.0, 1.5 * M_PI, 100.0);
    ASSERT_NE(sheet, 0u);
    const tag_t face = faces_of(sheet).at(0);
    const double past = 275.0 * M_PI / 180.0;
    // Outside the cylinder, inside it, and near its axis.
    for (double radius : {60.0, 40.0, 5.0}) {
        SCOPED_TRACE("point at radius " + std::to_string(radius));
        const double point[3] = {radius * std::cos(past), radius * std::sin(past), 50.0};
        double parm[2], foot[3];
        ASSERT_EQ(HM_MODL_ask_face_parm(face, point, parm, foot), 0);
        EXPECT_NEAR(std::hypot(foot[0] - 0.0, foot[1] + 50.0, foot[2] - 50.0), 0.0, 1e-6);
        // The parameters as shares of the face's ranges: the end of the
        // turn, half way along.
        EXPECT_NEAR(parm[0], 1.0, 1e-6);
        EXPECT_NEAR(parm[1], 0.5, 1e-6);
    }
    HM_OBJ_delete_object(sheet);
}

// The parabolic sheet z = x^2 / 200 over 0 <= x <= 100, 0 <= y <= 50 (a
// Bezier patch quadratic in x, poles at x 0, 50, 100 and z 0, 0, 50, and
// linear in y, so that x = 100 u and y = 50 v), and points over it, past
// its edge y = 50 and past its corner (100, 50), each asked from the foot of
// a point near that edge (u 0.5, v 0.9), as a curve's side of a face is
// sampled. Over the sheet, or past the edge y = 50 (whose side is the
// parabola at y = 50), the nearest point of the sheet lies at the point's y,
// or on that edge, at the parabola's nearest point to the point's (x, z):
// where (x - px) + (x^2 / 200 - pz) x / 100 = 0, a cubic increasing in x
// for pz below 100, solved here by bisection. Past the corner, where that
// cubic is still negative at x = 100, the corner itself.
TEST_F(FaceProjectorTest, APointPastACurvedSheetsEdgeHasItsNearestPointFoundFromAFootNearTheEdge) {
    const double poles[] = {0, 0, 0, 0, 50, 0, 50, 0, 0, 50, 50, 0, 100, 0, 50, 100, 50, 50};
    const tag_t sheet = host_testing::make_bspline_sheet(3, 2, poles, 2, 1);
    ASSERT_NE(sheet, 0u);
    const TopoDS_Face& face = TopoDS::Face(host::find_face(faces_of(sheet).at(0))->shape);
    // The parabola's nearest point's x to (px, pz), held to the sheet's [0, 100].
    const auto nearest_x = [](double px, double pz) {
        const auto slope = [&](double x) { return (x - px) + (x * x / 200.0 - pz) * x / 100.0; };
        if (slope(100.0) <= 0.0) return 100.0;
        double lo = 0.0, hi = 100.0;
        for (int i = 0; i < 200; ++i) ((slope(0.5 * (lo + hi)) < 0.0) ? lo : hi) = 0.5 * (lo + hi);
        return 0.5 * (lo + hi);
    };
    const struct {
        const char* name;
        double point[3];
    } cases[] = {
        {"over the sheet", {30, 20, 30}},
        {"just past the edge", {40, 52, 5}},
        {"past the edge, aslant", {70, 80, 10}},
        {"past the corner", {140, 90, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double x = nearest_x(c.point[0], c.point[2]), y = std::min(c.point[1], 50.0);
        const gp_Pnt expected(x, y, x * x / 200.0);
        double u = 0.5, v = 0.9;
        gp_Pnt nearest;
        ASSERT_TRUE(host::nearest_on_face_from(face, gp_Pnt(c.point[0], c.point[1], c.point[2]), u, v, nearest));
        EXPECT_NEAR(nearest.Distance(expected), 0.0, 1e-6);
        EXPECT_NEAR(u, x / 100.0, 1e-8);
        EXPECT_NEAR(v, y / 50.0, 1e-8);
    }
    HM_OBJ_delete_object(sheet);
}

// A cylinder of diameter 100 about the z axis from z = 0 to 50, and its top
// face, the disc of radius 50 at z = 50, whose parameter box is the square
// about it. The point (45, 45, 60) lies over that square's corner, off the
// disc: its nearest point of the face is on the rim, at 45 degrees:
// (25 sqrt 2, 25 sqrt 2, 50). Asked from the foot of a point over the disc
// near there, as a curve's side of a face is sampled, the plane's foot
// inside the box is off the face, and the rim's point is found.
TEST_F(FaceProjectorTest, APointOverADiscsParameterBoxButOffTheDiscHasItsNearestPointOnTheRim) {
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    const tag_t cylinder = host_testing::make_cylinder(base, axis, 100.0, 50.0);
    ASSERT_NE(cylinder, 0u);
    const TopoDS_Face* top = nullptr;
    double u = 0.0, v = 0.0;
    for (const tag_t f : faces_of(cylinder)) {
        const TopoDS_Face& face = TopoDS::Face(host::find_face(f)->shape);
        gp_Pnt nearest;
        if (host::nearest_on_face(face, gp_Pnt(30, 30, 60), u, v, nearest) &&
            nearest.Distance(gp_Pnt(30, 30, 50)) < 1e-9) {
            top = &face;
            break;
        }
    }
    ASSERT_NE(top, nullptr) << "the top face";
    gp_Pnt nearest;
    ASSERT_TRUE(host::nearest_on_face_from(*top, gp_Pnt(45, 45, 60), u, v, nearest));
    const double rim = 25.0 * std::sqrt(2.0);
    EXPECT_NEAR(nearest.Distance(gp_Pnt(rim, rim, 50)), 0.0, 1e-6);
    HM_OBJ_delete_object(cylinder);
}

}  // namespace
