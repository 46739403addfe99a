// Vision zones on a raked planar windshield: cut by four planes, closed by a
// trim where the planes leave the glass, the whole boundary when they miss,
// and the eye point that does not reach the glass; only the zone's own
// curves stay in the part.
#include "ws_fixtures.h"

#include "ws_internal.h"

#include "hm_vd.h"
#include "morvish.h"
#include "quillon.h"
#include "toolbox/detail/sew_faces.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace carvell::windshield;

class WsZoneTest : public WindshieldTest {
protected:
    // Sheet points (0, -50 + 100 a, 0) + b (-60, 0, 80): 100 x 100.
    static tag_t raked_sheet() {
        const double corner[3] = {0, -50, 0}, u[3] = {0, 100, 0}, v[3] = {-60, 0, 80};
        return host_testing::make_planar_sheet(corner, u, v);
    }
    // The same glass as two faces meeting at y = 0, sewn into one sheet.
    static tag_t raked_halves() {
        const double left[3] = {0, -50, 0}, right[3] = {0, 0, 0}, u[3] = {0, 50, 0}, v[3] = {-60, 0, 80};
        const tag_t faces[2] = {support::faces_of(host_testing::make_planar_sheet(left, u, v))[0],
                                support::faces_of(host_testing::make_planar_sheet(right, u, v))[0]};
        int count = 0;
        tag_t* sheets = nullptr;
        if (extract_and_sew_faces_with_disjoint(2, faces, &count, &sheets) != 0 || count != 1) return 0;
        const tag_t sheet = sheets[0];
        SM_free(sheets);
        return sheet;
    }
    // The curves of the part (the faces and edges of a sheet get their
    // identifiers when first asked for: they are not counted).
    std::vector<tag_t> curves_in_part() const {
        std::vector<tag_t> all;
        for (int type : {HM_line_type, HM_circle_type, HM_conic_type, HM_spline_type})
            for (tag_t t = HM_OBJ_cycle_objs_in_part(part_, type, 0); t; t = HM_OBJ_cycle_objs_in_part(part_, type, t))
                all.push_back(t);
        std::sort(all.begin(), all.end());
        return all;
    }
    static double perimeter(const ws_point_group_t& g) {
        double total = 0.0;
        for (int i = 0; i < g.count; ++i)
            for (int j = 1; j < g.point_counts[i]; ++j) {
                const double* p = g.points[i][j - 1];
                const double* q = g.points[i][j];
                total += std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                   (p[2] - q[2]) * (p[2] - q[2]));
            }
        return total;
    }
};

TEST_F(WsZoneTest, FourPlanesCutTheZoneAndMissedPlanesGiveTheWholeBoundary) {
    // Planes y = -20, y = 20 (normals away from the zone), z = low, z = high.
    // After the update the part holds the zone's curves and nothing else
    // the zone made: neither the cut curves that a trim replaced nor the
    // pieces of a side joined across two faces.
    struct Case {
        const char* name;
        bool halves;
        double y, low, high;
        double perimeter;
    } cases[] = {
        {"inside the glass: 40 wide, b 0.2 to 0.8", false, 20.0, 16.0, 64.0, 2 * (40.0 + 60.0)},
        {"upper plane above the glass: trimmed, b 0.2 to 1", false, 20.0, 16.0, 200.0, 2 * (40.0 + 80.0)},
        {"all planes miss: the whole sheet", false, 500.0, -100.0, 200.0, 400.0},
        {"two faces: the lower and upper sides joined", true, 20.0, 16.0, 64.0, 2 * (40.0 + 60.0)},
        {"two faces, trimmed", true, 20.0, 16.0, 200.0, 2 * (40.0 + 80.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t sheet = c.halves ? raked_halves() : raked_sheet();
        ASSERT_NE(sheet, 0);
        const std::vector<tag_t> before = curves_in_part();
        const double origins[4][3] = {{0, -c.y, 0}, {0, c.y, 0}, {0, 0, c.low}, {0, 0, c.high}};
        const double normals[4][3] = {{0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
        const MTX4_t m = identity_frame();
        const double eye[3] = {200, 0, 40};
        ws_point_group_t group{};
        std::vector<tag_t> curves;
        ASSERT_EQ(ws_create_vision_zone(frame_of(&m), sheet, origins, normals, eye, 11, group, curves), 0);
        EXPECT_EQ(group.count, int(curves.size()));
        EXPECT_GE(group.count, 4);
        // Straight sides sampled at 11 points measure exactly.
        EXPECT_NEAR(perimeter(group), c.perimeter, 1e-6);
        group_free(group);
        UPDATE_do_update();
        std::vector<tag_t> made;
        for (tag_t t : curves_in_part())
            if (!std::binary_search(before.begin(), before.end(), t)) made.push_back(t);
        std::vector<tag_t> zone = curves;
        std::sort(zone.begin(), zone.end());
        EXPECT_EQ(made, zone) << "the part keeps " << made.size() << " new curves for " << zone.size()
                              << " zone curves";
    }
}

TEST_F(WsZoneTest, CodesOfNoSheetBadPlanesAndAnEyeThatMissesTheGlass) {
    const MTX4_t m = identity_frame();
    const double origins[4][3] = {{0, -20, 0}, {0, 20, 0}, {0, 0, 16}, {0, 0, 64}};
    const double normals[4][3] = {{0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    const double zero_normals[4][3] = {};
    const double eye[3] = {200, 0, 40}, eye_behind[3] = {-45, 0, 40};
    ws_point_group_t group{};
    std::vector<tag_t> curves;
    EXPECT_EQ(ws_create_vision_zone(frame_of(&m), 0, origins, normals, eye, 11, group, curves), 1);
    const tag_t sheet = raked_sheet();
    const std::vector<tag_t> before = curves_in_part();
    EXPECT_EQ(ws_create_vision_zone(frame_of(&m), sheet, origins, zero_normals, eye, 11, group, curves), 2);
    EXPECT_EQ(ws_create_vision_zone(frame_of(&m), sheet, origins, normals, eye_behind, 11, group, curves), 3);
    EXPECT_EQ(group.count, 0);
    EXPECT_EQ(group.points, nullptr);
    EXPECT_TRUE(curves.empty());
    UPDATE_do_update();
    EXPECT_EQ(curves_in_part(), before) << "a failed zone left its cut curves in the part";
}

}  // namespace
