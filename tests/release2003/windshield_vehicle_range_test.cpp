// The 2003 windshield functions over the range of real passenger cars'
// glass and wipers, in every wiper mode: the example's car with longer and
// shorter arms and blades, pivots closer together and lower or higher
// glass (tandem wipers), opposed wipers and one wiper on glass raked 55 to
// 68 degrees and 850 to 1,050 mm high. Every set-up gives a wiped outline
// that does not cross itself, and for each FMVSS 104 test area a share
// within 0 to 100 % that is the share of the test area inside the outline,
// counted here apart from the exports on a dense grid over the glass; one
// wiper's share is also that of the band it sweeps, counted on the grid.
#include "windshield.h"

#include "examples/windshield_2003_car.h"
#include "host_fixture.h"
#include "test_helpers.h"
#include "windshield_2003_ring.h"

#include "omvra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace ring2003;
using windshield_2003_car::TestArea;
using windshield_vehicle::Vehicle;

class Release2003WindshieldRangeTest : public HostTest {};

constexpr int kPoints = 30;

// A set-up of glass and wipers: the wiper mode, arm and blade, the pivots
// across the glass's middle row and up from its bottom edge.
struct WiperSetUp {
    const char* what;
    Vehicle vehicle;
    int mode;
    double arm, blade, pivot1_across, pivot2_across, pivot_up;
};

// The passenger car's glass of the 2003 example (passenger_windshield.h)
// at a height, raked `rake` degrees.
Vehicle passenger_glass(double height, double rake = passenger_windshield::kRakeDegrees) {
    Vehicle v = passenger_windshield::Glass{height}.vehicle();
    v.rake = rake;
    return v;
}

// Whether a point of the glass lies in the band one wiper sweeps: above the
// horizontal plane through its pivot, between the spheres of its blade's ends.
bool in_band(const Point3& p, const Point3& pivot, double arm, double blade) {
    const double d = distance(p, pivot);
    return p[2] > pivot[2] && d > arm - blade / 2.0 && d < arm + blade / 2.0;
}

// Makes the set-up's outline and checks it: made, on the glass above pivot
// 1, closed curve to curve, a ring that does not cross itself (the lists'
// points and the splines through them); each test area's share the one
// counted inside the splines' ring on the glass (and, one wiper, in its band).
void check_set_up(const WiperSetUp& s, const std::vector<TestArea>& areas) {
    SCOPED_TRACE(s.what);
    const Glass g(s.vehicle);
    const std::vector<tag_t> faces = support::faces_of(g.make_sheet());
    const Point3 pivot1 = g.glass(s.pivot1_across, s.pivot_up), pivot2 = g.glass(s.pivot2_across, s.pivot_up);
    Lists out;
    ASSERT_EQ(HM_VD_WS_create_wiped_area(1, faces.data(), s.mode, s.arm, s.blade, pivot1.data(), pivot2.data(),
                                         kPoints, &out.count, &out.point_counts, &out.points),
              HM_VD_WS_2003_DONE);
    const int expected_count = s.mode == 2 ? 4 : s.mode == 0 ? 8 : -1;
    if (expected_count > 0) {
        ASSERT_EQ(out.count, expected_count);
    } else {
        ASSERT_TRUE(out.count == 7 || out.count == 8) << out.count;
    }
    bool one_ring = true;
    for (int i = 0; i < out.count; ++i) {
        ASSERT_EQ(out.point_counts[i], kPoints);
        for (int j = 0; j < kPoints; ++j) {
            const GlassPoint p = glass_point(g, out.points[i][j]);
            EXPECT_LE(std::fabs(p[0]), s.vehicle.width / 2.0 + 0.01);
            EXPECT_GT(p[1], -0.01);
            EXPECT_LT(p[1], s.vehicle.slope_length + 0.01);
            EXPECT_GT(out.points[i][j][2], pivot1[2] - 1e-3);
        }
        if (distance(out.at((i + 1) % out.count, 0), out.at(i, kPoints - 1)) > 0.01) one_ring = false;
    }
    // Opposed wipers whose bands are apart give two loops; all others one ring.
    if (s.mode != 1) {
        EXPECT_TRUE(one_ring);
    }
    std::vector<tag_t> curves;
    for (int i = 0; i < out.count; ++i) {
        std::vector<Point3> row;
        for (int j = 0; j < kPoints; ++j) row.push_back(out.at(i, j));
        curves.push_back(host_testing::make_spline(row));
    }
    const Ring ring = ring_of_curves(g, curves);
    if (one_ring) {
        for (const Ring& r : {ring_of(g, out), ring}) {
            const std::vector<GlassPoint> crossings = self_crossings(r);
            EXPECT_TRUE(crossings.empty()) << crossings.size() << " crossings, the first at (" << crossings[0][0]
                                           << ", " << crossings[0][1] << ")";
        }
    }
    for (const TestArea& area : areas) {
        SCOPED_TRACE(area.name);
        double origins[4][3], normals[4][3];
        g.test_area_planes(area.left, area.right, area.up, area.down, origins, normals);
        const Share expected = share_inside(g, ring, origins, normals);
        double percentage = -1.0;
        EXPECT_EQ(HM_VD_WS_calculate_percent(1, faces.data(), expected.keep.data(), origins, normals,
                                             int(curves.size()), curves.data(), s.arm, s.blade, pivot1.data(),
                                             pivot2.data(), &percentage),
                  HM_VD_WS_2003_DONE);
        EXPECT_GE(percentage, 0.0);
        EXPECT_LE(percentage, 100.0);
        EXPECT_NEAR(percentage, expected.percent, 0.1);
        if (s.mode == 2) {
            const double band = share_where(g, origins, normals, [&](const Point3& p, double, double) {
                                    return in_band(p, pivot1, s.arm, s.blade);
                                }).percent;
            // The ring is made of splines through 30 points a curve: within 0.2 % of the area.
            EXPECT_NEAR(percentage, band, 0.2);
        }
    }
}

// The test areas of the example's car, and a sliver of area A under the
// glass's top edge (its lower plane 40 mm below the edge in front of the
// eye), which does not hold the point the share is measured around.
std::vector<TestArea> areas_with_sliver(const Vehicle& v) {
    const Glass g(v);
    const Point3 under_top = g.glass(v.eye[1], v.slope_length - 40.0);
    const double down = std::atan2(under_top[2] - v.eye[2], under_top[0] - v.eye[0]) / windshield_vehicle::kDeg + 180.0;
    return {windshield_2003_car::kAreas[0], windshield_2003_car::kAreas[1], windshield_2003_car::kAreas[2],
            {"a sliver under the top edge", 18, 56, 30, down, 0.0}};
}

// Cars' wipers over the range of real tandem systems: arms of 480 to 600 mm,
// blades of 500 to 650 mm (20 to 26 in), glass 780 to 1,050 mm high. The
// ring is made of the dialog's cubic splines through the lists, as the
// example makes it.
TEST_F(Release2003WindshieldRangeTest, TandemWipersOfRealCarsGiveASoundRingAndShares) {
    struct Row {
        const char* what;
        double height, arm, blade, pivot2_across;
    } rows[] = {
        {"the example's car", 950, 530, 600, 80},
        {"a longer arm: the outer circles pass over the top edge", 950, 580, 600, 80},
        {"a longer blade: inner circle 2 within outer circle 1", 950, 530, 650, 80},
        {"pivots closer together", 950, 530, 600, 40},
        {"a lower glass: outer circle 2 leaves test area A over its upper side and comes back", 900, 530, 600, 80},
        {"a glass lower still, the same", 880, 530, 600, 80},
        {"a small car", 850, 480, 500, 80},
        {"a large car", 1000, 600, 650, 80},
        {"a glass of 850 mm: the outer circles cross just above its top edge", 850, 530, 600, 80},
        {"a glass of 820 mm, the same", 820, 530, 600, 80},
        {"a sports car's low glass of 780 mm, the same", 780, 530, 600, 80},
        {"a small car's low glass of 800 mm with short arms", 800, 480, 500, 80},
        {"a van's tall glass of 1,050 mm", 1050, 600, 650, 80},
    };
    for (const Row& row : rows) {
        const Vehicle v = passenger_glass(row.height);
        check_set_up({row.what, v, 0, row.arm, row.blade, -560.0, row.pivot2_across, 80.0}, areas_with_sliver(v));
    }
}

// One wiper on a glass curved more across (1,827 mm) than from top to
// bottom (4,572 mm), raked 60.9 degrees, 1,301 mm wide and 943 mm high, the
// eye at (2869, -348, 1182): the wiper pivots 78 mm up the glass at -340,
// arm 598 mm, blade 644 mm. Its outer circle runs from the glass's top edge
// down to the cut at pivot 1's height, and passes beyond the side edge
// above the inner circle's far end. The outline once closed from there to
// the outer circle's start straight across the glass, crossing the inner
// circle and cutting the glass between the side edge and the outer circle
// off the band: it crossed itself, and area A read 52.89 % where the band
// holds 79.04 % of it. It now follows the cut and the glass's edges round
// the corner.
TEST_F(Release2003WindshieldRangeTest, OneWiperOnAGlassCurvedMoreAcrossGivesASimpleOutlineAndTheBandsShares) {
    Vehicle v = windshield_vehicle::kSedan;
    v.rake = 60.9;
    v.width = 1301.0;
    v.slope_length = 943.0;
    v.radius_across = 1827.0;
    v.radius_up = 4572.0;
    v.eye = {2869.0, -348.0, 1182.0};
    check_set_up({"one wiper, 598 mm arm, 644 mm blade", v, 2, 598.0, 644.0, -340.0, -340.0, 78.0},
                 {windshield_2003_car::kAreas, windshield_2003_car::kAreas + 3});
}

// Opposed wipers and one wiper across the range of real glass: 850 to
// 1,050 mm high, raked 55 to 68 degrees, curved more across or more from
// top to bottom; opposed pivots 420 to 600 mm either side of the middle,
// single pivots near the middle; arms of 450 to 600 mm, blades of 450 to
// 650 mm.
TEST_F(Release2003WindshieldRangeTest, OpposedWipersAndOneWiperOnRealGlassGiveSimpleOutlinesAndShares) {
    auto curved = [](double height, double rake, double across, double up) {
        Vehicle v = passenger_glass(height, rake);
        v.radius_across = across;
        v.radius_up = up;
        return v;
    };
    const std::vector<TestArea> areas(windshield_2003_car::kAreas, windshield_2003_car::kAreas + 3);
    const WiperSetUp rows[] = {
        {"opposed, the example's car", passenger_glass(950), 1, 480, 500, -560, 560, 50},
        {"opposed, a low glass raked 68 degrees, long blades", passenger_glass(850, 68), 1, 500, 650, -600, 600, 50},
        {"opposed, a tall glass raked 55 degrees, flatter top to bottom", curved(1050, 55, 4500, 6000), 1, 600, 600,
         -560, 560, 60},
        {"opposed, pivots close: the outer circles meet", curved(900, 58, 4500, 6000), 1, 450, 550, -420, 420, 50},
        {"one wiper, the example's car", passenger_glass(950), 2, 560, 600, -80, -80, 80},
        {"one wiper, a low glass raked 68 degrees", passenger_glass(850, 68), 2, 520, 650, 0, 0, 60},
        {"one wiper, a tall glass raked 55 degrees", curved(1050, 55, 4500, 6000), 2, 600, 600, -150, -150, 80},
        {"one wiper, a glass curved more across", curved(943, 62, 1827, 4572), 2, 598, 644, -340, -340, 78},
    };
    for (const WiperSetUp& row : rows) check_set_up(row, areas);
}

// Pivots so close together that the inner circles overlap (radius 230 mm
// about pivots 400 mm apart in tandem, 200 mm apart opposed, on the
// example's car): the ring of circles and connectors does not go round
// both bands without crossing itself, and the outline is refused with a
// status and a message, nothing handed over. The outline was once handed over
// (8 curves) without a check.
TEST_F(Release2003WindshieldRangeTest, PivotsTooCloseForARingThatDoesNotCrossItselfAreRefused) {
    struct Row {
        const char* what;
        int mode;
        double half_spacing, arm, blade;
    } rows[] = {
        {"tandem, pivots 400 mm apart", 0, 200.0, 530.0, 600.0},
        {"opposed, pivots 200 mm apart", 1, 100.0, 480.0, 500.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Glass g(passenger_glass(950));
        const std::vector<tag_t> faces = support::faces_of(g.make_sheet());
        const Point3 pivot1 = g.glass(-row.half_spacing, 80.0), pivot2 = g.glass(row.half_spacing, 80.0);
        Lists out;
        EXPECT_EQ(HM_VD_WS_create_wiped_area(1, faces.data(), row.mode, row.arm, row.blade, pivot1.data(),
                                             pivot2.data(), kPoints, &out.count, &out.point_counts, &out.points),
                  HM_VD_WS_2003_CROSSING);
        EXPECT_EQ(out.count, 0);
        EXPECT_EQ(out.point_counts, nullptr);
        EXPECT_EQ(out.points, nullptr);
        EXPECT_EQ(host_testing::status_texts().back(),
                  "wiped area not created: the outline of the circles crosses itself");
    }
}

}  // namespace
