// The point projectors the stand-in keeps per face: they belong to the
// model's faces, so deleting a body drops its faces' projectors and
// emptying the model drops them all; and the nearest point of a face where
// the surface's foot lies off it.
#include "host_fixture.h"
#include "omvra.h"
#include "test_helpers.h"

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

}  // namespace
