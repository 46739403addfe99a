// The windshield data over the range of real glasses: from a small car and
// a low sports car to an SUV, a van and a truck (rake 50 to 70 degrees,
// radius across 2,500 to 8,000 mm, top to bottom 1,500 mm to straight,
// width 1,300 to 1,600 mm, dark band 60 to 120 mm), and the same vehicles
// with glass flatter from top to bottom than across, as most production
// glass is (radius across 4,500 to 6,000 mm, top to bottom 5,000 to 8,000
// mm) or curved alike both ways, each run as the windshield example sets it
// up. Every step answers 0 with figures inside
// their physical bounds: shares between 0 and 100 %, a flat pattern that
// stretches no length by 2 % or more, and wiped outlines without a jump
// (no step between neighbouring points above three times the outline's
// median step).
#include "ws_fixtures.h"

#include "examples/windshield_vehicle.h"
#include "morvish.h"
#include "omvra.h"
#include "zelvadt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using windshield_vehicle::Glass;
using windshield_vehicle::Vehicle;

// A share is measured as the sum of two areas less their union's: it may
// pass 100 % by the areas' rounding (percent).
constexpr double kShareSlack = 1e-3;

// The largest step between neighbouring points of an outline over its
// median step.
double largest_step_over_median(int count, double** points) {
    if (count < 3) return 0.0;
    std::vector<double> steps(static_cast<std::size_t>(count - 1));
    for (int j = 1; j < count; ++j)
        steps[j - 1] = std::hypot(points[j][0] - points[j - 1][0], points[j][1] - points[j - 1][1],
                                  points[j][2] - points[j - 1][2]);
    std::vector<double> sorted = steps;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    return *std::max_element(steps.begin(), steps.end()) / median;
}

class WsVehicleRangeTest : public WindshieldTest {
protected:
    // Runs the vehicle's windshield data and checks its figures; the record
    // is released on return.
    void check(const Vehicle& v) {
        SCOPED_TRACE(v.name);
        const Glass glass(v);
        const tag_t windshield = glass.make_sheet();
        ASSERT_NE(windshield, 0u);
        std::vector<tag_t> band = windshield_vehicle::make_dark_band(glass);
        MTX4_t frame = identity_frame();
        ws_data_t data;
        windshield_vehicle::set_up_run(glass, windshield, band, frame, data);
        HM_VD_WS_create_windshield_data(&data);
        EXPECT_EQ(data.offset_result.status, 0);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(data.zone_result[k].status, 0) << "test area " << k;
        EXPECT_EQ(data.wiped_result.status, 0);
        EXPECT_EQ(data.percent_status, 0);
        EXPECT_EQ(data.flat_result.status, 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(data.percentages[k], 0.0) << "test area " << k;
            EXPECT_LE(data.percentages[k], 100.0 + kShareSlack) << "test area " << k;
        }
        for (int i = 0; i < data.wiped_result.count; ++i)
            EXPECT_LE(largest_step_over_median(data.wiped_result.point_counts[i], data.wiped_result.points[i]), 3.0)
                << "wiped outline " << i;
        // A run the offset step ends makes no flat pattern (its status stays 0).
        if (data.offset_result.status == 0 && data.flat_result.status == 0) {
            tag_t flat = 0;
            double stretch = -1.0;
            HM_OBJ_cycle_by_name("TMP_WINDSHIELD_CURVE_FLATTEN", &flat);
            EXPECT_EQ(HM_ATTR_ask_real(flat, SMDFLAT_STRETCH_ATTRIBUTE, &stretch), 0);
            EXPECT_GE(stretch, 0.0);
            EXPECT_LT(stretch, 0.02);
        }
        HM_VD_WS_release_windshield_data(&data);
    }
};

// The glass model's points (its dark band, wiper pivots and test areas are
// made from them) lie on the sheet it makes, for each of its shapes, and its
// middle is the glass's middle, the radius across behind the centre of
// curvature across.
TEST_F(WsVehicleRangeTest, TheGlassModelsPointsLieOnItsSheetForEveryShape) {
    const struct {
        double across, up;
        Glass::Shape shape;
    } cases[] = {{4000, 0, Glass::Shape::kCylinder},
                 {4000, 2000, Glass::Shape::kSlopeTorus},
                 {5600, 6400, Glass::Shape::kLateralTorus},
                 {5000, 5000, Glass::Shape::kSphere}};
    for (const auto& c : cases) {
        SCOPED_TRACE("radii " + std::to_string(c.across) + " / " + std::to_string(c.up));
        Vehicle v = windshield_vehicle::kSedan;
        v.radius_across = c.across;
        v.radius_up = c.up;
        const Glass glass(v);
        EXPECT_EQ(glass.shape(), c.shape);
        const tag_t sheet = glass.make_sheet();
        ASSERT_NE(sheet, 0u);
        hm_list_p_t faces = nullptr;
        ASSERT_EQ(HM_MODL_ask_body_faces(sheet, &faces), 0);
        tag_t face = 0;
        HM_MODL_ask_list_item(faces, 0, &face);
        HM_MODL_delete_list(&faces);
        for (double s : {-700.0, -300.0, 0.0, 400.0, 700.0})
            for (double t : {20.0, 300.0, 475.0, 800.0, 930.0}) {
                const windshield_vehicle::Point3 p = glass.glass(s, t);
                double parm[2], foot[3];
                ASSERT_EQ(HM_MODL_ask_face_parm(face, p.data(), parm, foot), 0);
                EXPECT_NEAR(std::hypot(foot[0] - p[0], foot[1] - p[1], foot[2] - p[2]), 0.0, 1e-6) << s << ", " << t;
            }
        const windshield_vehicle::Point3 middle = glass.glass(0.0, v.slope_length / 2.0), centre = glass.centre();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(middle[i], v.base[i] + v.slope_length / 2.0 * glass.slope()[i], 1e-9);
            EXPECT_NEAR(centre[i], middle[i] - v.radius_across * glass.normal()[i], 1e-9);
        }
        HM_OBJ_delete_object(sheet);
    }
}

// Each vehicle is a case of its own, so that the test programme's shards run
// them side by side.
TEST_F(WsVehicleRangeTest, SedanGivesItsFiguresWithinBounds) { check(windshield_vehicle::kSedan); }

// The sedan's glass narrower (its passenger blade's outer end runs along the
// glass's side edge at the start of the sweep), rounder across and rounder
// top to bottom. Rake, width, height along the glass, radii across and top to
// bottom (0: straight), band; the glass's bottom middle and the eye; driver's
// and passenger's wiper (pivot across, arm, blade, sweep).
TEST_F(WsVehicleRangeTest, NarrowerSedanGivesItsFiguresWithinBounds) {
    check({"sedan, 1,400 mm wide", 62, 1400, 950, 4000, 2000, 100, {1200, 0, 950}, {2950, -370, 1150},
           {-560, 560, 600, 95}, {-20, 500, 450, 90}});
}

TEST_F(WsVehicleRangeTest, SedanRounderAcrossGivesItsFiguresWithinBounds) {
    check({"sedan, radius across 4,500", 62, 1450, 950, 4500, 2000, 100, {1200, 0, 950}, {2950, -370, 1150},
           {-560, 560, 600, 95}, {-20, 500, 450, 90}});
}

TEST_F(WsVehicleRangeTest, SedanRounderTopToBottomGivesItsFiguresWithinBounds) {
    check({"sedan, radius top to bottom 1,900", 62, 1450, 950, 4000, 1900, 100, {1200, 0, 950}, {2950, -370, 1150},
           {-560, 560, 600, 95}, {-20, 500, 450, 90}});
}

TEST_F(WsVehicleRangeTest, SmallCarGivesItsFiguresWithinBounds) {
    check({"small car", 60, 1300, 850, 2500, 1500, 80, {1150, 0, 900}, {2750, -350, 1120}, {-500, 500, 550, 95},
           {-20, 450, 400, 90}});
}

TEST_F(WsVehicleRangeTest, LowSportsCarGivesItsFiguresWithinBounds) {
    check({"low sports car", 70, 1350, 800, 3000, 2500, 60, {1350, 0, 800}, {3100, -370, 1000},
           {-520, 520, 550, 95}, {-20, 460, 400, 90}});
}

TEST_F(WsVehicleRangeTest, SuvGivesItsFiguresWithinBounds) {
    check({"SUV", 58, 1500, 1000, 6000, 3000, 110, {1050, 0, 1150}, {2650, -390, 1480}, {-580, 580, 650, 95},
           {-20, 520, 450, 90}});
}

TEST_F(WsVehicleRangeTest, VanGivesItsFiguresWithinBounds) {
    check({"van", 50, 1600, 1050, 8000, 0, 120, {650, 0, 1150}, {2000, -420, 1700}, {-600, 600, 650, 95},
           {-20, 540, 500, 90}});
}

TEST_F(WsVehicleRangeTest, PickupTruckGivesItsFiguresWithinBounds) {
    check({"pickup truck", 57, 1600, 1000, 6500, 0, 120, {1000, 0, 1300}, {2550, -420, 1650}, {-600, 600, 650, 95},
           {-20, 540, 500, 90}});
}

// Glass flatter from top to bottom than across: a patch of a torus about the
// lateral axis behind the glass (the glass model's own choice for a radius
// top to bottom above the radius across). The vehicles above with the radii
// of production glass of their class; the sedan's 5,600 / 6,400 mm glass
// once left the clear-vision boundary unmade (status 6): the eye's
// projection onto the glass missed it at some heights.
TEST_F(WsVehicleRangeTest, SmallCarFlatterTopToBottomGivesItsFiguresWithinBounds) {
    check({"small car, radii 4,500 / 5,000", 60, 1300, 850, 4500, 5000, 80, {1150, 0, 900}, {2750, -350, 1120},
           {-500, 500, 550, 95}, {-20, 450, 400, 90}});
}

// Equal radii both ways: a patch of a sphere.
TEST_F(WsVehicleRangeTest, SmallCarCurvedAlikeBothWaysGivesItsFiguresWithinBounds) {
    check({"small car, radii 5,000 / 5,000", 60, 1300, 850, 5000, 5000, 80, {1150, 0, 900}, {2750, -350, 1120},
           {-500, 500, 550, 95}, {-20, 450, 400, 90}});
}

TEST_F(WsVehicleRangeTest, CompactSedanFlatterTopToBottomGivesItsFiguresWithinBounds) {
    check({"sedan, radii 4,678 / 5,450", 62, 1450, 950, 4678, 5450, 100, {1200, 0, 950}, {2950, -370, 1150},
           {-560, 560, 600, 95}, {-20, 500, 450, 90}});
}

TEST_F(WsVehicleRangeTest, SedanFlatterTopToBottomGivesItsFiguresWithinBounds) {
    check({"sedan, radii 5,600 / 6,400", 62, 1450, 950, 5600, 6400, 100, {1200, 0, 950}, {2950, -370, 1150},
           {-560, 560, 600, 95}, {-20, 500, 450, 90}});
}

TEST_F(WsVehicleRangeTest, SuvFlatterTopToBottomGivesItsFiguresWithinBounds) {
    check({"SUV, radii 5,654 / 6,660", 58, 1500, 1000, 5654, 6660, 110, {1050, 0, 1150}, {2650, -390, 1480},
           {-580, 580, 650, 95}, {-20, 520, 450, 90}});
}

TEST_F(WsVehicleRangeTest, VanFlatterTopToBottomGivesItsFiguresWithinBounds) {
    check({"van, radii 6,000 / 7,000", 50, 1600, 1050, 6000, 7000, 120, {650, 0, 1150}, {2000, -420, 1700},
           {-600, 600, 650, 95}, {-20, 540, 500, 90}});
}

TEST_F(WsVehicleRangeTest, PickupTruckFlatterTopToBottomGivesItsFiguresWithinBounds) {
    check({"pickup truck, radii 6,000 / 8,000", 57, 1600, 1000, 6000, 8000, 120, {1000, 0, 1300},
           {2550, -420, 1650}, {-600, 600, 650, 95}, {-20, 540, 500, 90}});
}

}  // namespace
