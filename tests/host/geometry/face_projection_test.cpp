// The point projectors the stand-in keeps per face: they belong to the
// model's faces, so deleting a body drops its faces' projectors and
// emptying the model drops them all.
#include "host_fixture.h"
#include "omvra.h"
#include "test_helpers.h"

#include <cmath>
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

}  // namespace
