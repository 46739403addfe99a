// The 2003 release's windshield functions on a small raked planar glass: the
// wiper circles at A - B/2 and A + B/2 above pivot 1, the outline curves of
// one and two wipers, the wiped share of a test area, the test-area sides,
// and what bad input leaves behind.
#include "r2003_windshield.h"
#include "windshield.h"

#include "host_fixture.h"
#include "windshield_2003_ring.h"
#include "test_helpers.h"

#include "elvosk.h"
#include "omvra.h"
#include "quillon.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

using support::Point3;
constexpr double kPi = 3.14159265358979323846;

// The glass: 1000 mm across (y -500 to 500) and 500 mm up its slope, which
// rises 4 in 5 towards +x; the point `across` mm along y and `up` mm up the
// slope from the bottom edge.
const Point3 kSlope = {0.6, 0.0, 0.8};
Point3 on_glass(double across, double up) { return {up * kSlope[0], across, up * kSlope[2]}; }
// Height of a glass point up the slope.
double up_of(const double* p) { return p[0] * kSlope[0] + p[2] * kSlope[2]; }

class Release2003WindshieldTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        (void)HM_MODL_ask_distance_tolerance(&tolerance_);
    }
    // The glass as one face, or as two faces (two sheets meeting at y = 0).
    std::vector<tag_t> glass(bool two_faces = false) {
        const double corner[3] = {0, -500, 0}, across[3] = {0, two_faces ? 500.0 : 1000.0, 0},
                     up[3] = {300, 0, 400};
        std::vector<tag_t> faces = support::faces_of(host_testing::make_planar_sheet(corner, across, up));
        if (two_faces) {
            const double middle[3] = {0, 0, 0};
            for (tag_t f : support::faces_of(host_testing::make_planar_sheet(middle, across, up))) faces.push_back(f);
        }
        return faces;
    }
    // A test area across y from `left` to `right` and up the slope from
    // `low` to `high`, its normals pointing away from it.
    void set_area(double left, double right, double low, double high) {
        const Point3 o[4] = {on_glass(left, 0), on_glass(right, 0), on_glass(0, high), on_glass(0, low)};
        const double n[4][3] = {{0, -1, 0}, {0, 1, 0}, {0.6, 0, 0.8}, {-0.6, 0, -0.8}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 3; ++i) {
                origins_[k][i] = o[k][i];
                normals_[k][i] = n[k][i];
            }
    }
    // Settings every export must hand back as it found them.
    void expect_settings_restored() {
        EXPECT_TRUE(HM_DISP_ask_display());
        double tolerance = 0.0;
        (void)HM_MODL_ask_distance_tolerance(&tolerance);
        EXPECT_EQ(tolerance, tolerance_);
    }
    double tolerance_ = 0.0;
    double origins_[4][3] = {};
    double normals_[4][3] = {};
};

using ring2003::Lists;

struct Wiper {
    int mode;
    double arm, blade;
    Point3 pivot1, pivot2;
};

void wipe(const std::vector<tag_t>& faces, const Wiper& w, int n, Lists& out) {
    HM_VD_WS_create_wiped_area(int(faces.size()), faces.data(), w.mode, w.arm, w.blade, w.pivot1.data(),
                               w.pivot2.data(), n, &out.count, &out.point_counts, &out.points);
}

// One wiper: the outer circle at A + B/2 and the inner at A - B/2 about the
// pivot, on the glass above it; the connectors along the horizontal line
// through the pivot. The glass of two faces gives the same circles, joined
// from their pieces.
TEST_F(Release2003WindshieldTest, OneWiperGivesHalfCirclesAtTheBladeEndsAboveThePivot) {
    for (bool two_faces : {false, true}) {
        SCOPED_TRACE(two_faces ? "two faces" : "one face");
        const std::vector<tag_t> faces = glass(two_faces);
        const Point3 pivot = on_glass(0, 100);
        Lists out;
        wipe(faces, {2, 200.0, 100.0, pivot, pivot}, 9, out);
        ASSERT_EQ(out.count, 4);
        const double radius[4] = {250.0, -1.0, 150.0, -1.0};   // -1: a connector
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(out.point_counts[i], 9);
            for (int j = 0; j < 9; ++j) {
                const Point3 p = out.at(i, j);
                // On the glass, never below the pivot.
                EXPECT_NEAR(p[0] * 0.8 - p[2] * 0.6, 0.0, 1e-3);
                EXPECT_GT(up_of(p.data()), 100.0 - 1e-3);
                if (radius[i] > 0) {
                    EXPECT_NEAR(support::distance(p, pivot), radius[i], 0.01);
                } else {
                    EXPECT_NEAR(up_of(p.data()), 100.0, 1e-3);
                }
            }
        }
        // The circles run from the pivot line to the pivot line over the top.
        EXPECT_NEAR(std::fabs(out.first(0)[1]), 250.0, 0.01);
        EXPECT_NEAR(up_of(out.at(0, 4).data()), 350.0, 0.01);
        // A closed outline: each curve starts where the one before ends.
        for (int i = 0; i < 4; ++i) support::expect_point(out.first((i + 1) % 4), out.last(i), 0.01);
        expect_settings_restored();
    }
}

// Two wipers: a ring of 8 curves in mode 0; in mode 1, 8 when the outer
// circles are apart and 7 when they cross. Tandem rings close end to end.
TEST_F(Release2003WindshieldTest, TwoWipersGiveARingOfCurvesByMode) {
    const std::vector<tag_t> faces = glass();
    struct Case {
        const char* what;
        int mode;
        double half_spacing;
        int curves;
        bool one_ring;
    } cases[] = {
        {"tandem, outer circles crossing", 0, 140.0, 8, true},
        {"opposed, outer circles apart", 1, 250.0, 8, false},
        {"opposed, outer circles crossing", 1, 140.0, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Wiper w = {c.mode, 150.0, 100.0, on_glass(-c.half_spacing, 100), on_glass(c.half_spacing, 100)};
        Lists out;
        wipe(faces, w, 7, out);
        ASSERT_EQ(out.count, c.curves);
        for (int i = 0; i < out.count; ++i) {
            EXPECT_EQ(out.point_counts[i], 7);
            for (int j = 0; j < 7; ++j) EXPECT_GT(up_of(out.points[i][j]), 100.0 - 1e-3);
        }
        // Curve 1 runs on wiper 1's outer circle from its far end.
        EXPECT_NEAR(support::distance(out.first(0), w.pivot1), 200.0, 0.01);
        EXPECT_NEAR(out.first(0)[1], -c.half_spacing - 200.0, 0.01);
        if (c.one_ring)
            for (int i = 0; i < out.count; ++i)
                support::expect_point(out.first((i + 1) % out.count), out.last(i), 0.01);
    }
    expect_settings_restored();
}

// The wiped share of a test area that holds the whole wiped band: the half
// annulus pi (R^2 - r^2) / 2 over the area of the test area; with two wipers
// apart, twice that.
TEST_F(Release2003WindshieldTest, WipedPercentageIsTheBandsAreaOverTheTestArea) {
    const std::vector<tag_t> faces = glass();
    struct Case {
        const char* what;
        Wiper wiper;
        double left, right, expected;
    } cases[] = {
        {"one wiper", {2, 200.0, 100.0, on_glass(0, 100), on_glass(0, 100)}, -300.0, 300.0,
         100.0 * kPi * (250.0 * 250.0 - 150.0 * 150.0) / 2.0 / (600.0 * 340.0)},
        {"two wipers apart", {1, 150.0, 100.0, on_glass(-250, 100), on_glass(250, 100)}, -480.0, 480.0,
         100.0 * kPi * (200.0 * 200.0 - 100.0 * 100.0) / (960.0 * 340.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lists out;
        wipe(faces, c.wiper, 41, out);
        ASSERT_GT(out.count, 0);
        const std::vector<tag_t> curves = out.splines();
        set_area(c.left, c.right, 60.0, 400.0);
        const Point3 keep = on_glass(0, 200);
        double percentage = -1.0;
        HM_VD_WS_calculate_percent(int(faces.size()), faces.data(), keep.data(), origins_, normals_,
                                   int(curves.size()), curves.data(), c.wiper.arm, c.wiper.blade,
                                   c.wiper.pivot1.data(), c.wiper.pivot2.data(), &percentage);
        // The outline is a polygon of 40 chords a circle: within 0.2 % of the area.
        EXPECT_NEAR(percentage, c.expected, 0.002 * c.expected);
        expect_settings_restored();
    }
}

// Whether two segments of the plane cross at a point inside both (segments
// that touch or run along each other do not).
bool segments_cross(const double a[2], const double b[2], const double c[2], const double d[2]) {
    auto side = [](const double p[2], const double q[2], const double r[2]) {
        const double v = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
        return std::fabs(v) < 1e-6 ? 0 : (v > 0 ? 1 : -1);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Whether the closed polygon of the outline's points (in the glass's
// across and up coordinates) crosses itself.
bool outline_crosses_itself(const Lists& out) {
    std::vector<std::array<double, 2>> ring;
    for (int i = 0; i < out.count; ++i)
        for (int j = i == 0 ? 0 : 1; j < out.point_counts[i]; ++j) ring.push_back({out.points[i][j][1], up_of(out.points[i][j])});
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = i + 2; k < n; ++k) {
            if (i == 0 && k == n - 1) continue;   // the closing segment meets the first
            if (segments_cross(ring[i].data(), ring[(i + 1) % n].data(), ring[k].data(), ring[(k + 1) % n].data()))
                return true;
        }
    return false;
}

// A wiper whose outer circle passes over the glass's top edge: the circle
// meets the glass in two runs with the edge between them, and the outline
// follows the edge from one run to the other. One wiper of arm 200 and
// blade 100 pivoting 300 up the 500 mm glass: the outer circle (radius 250)
// leaves the top edge at 150 either side of the pivot. The wiped area is the
// half annulus less the outer circle's cap above the edge,
// pi (250^2 - 150^2) / 2 - (250^2 acos(0.8) - 200 * 150), over the test
// area (600 across, from 250 up the glass to its top edge). The circle was
// once joined into one curve across the gap, and the outline and its share
// came back empty.
TEST_F(Release2003WindshieldTest, ACircleOverTheTopEdgeIsClosedAlongTheEdge) {
    const std::vector<tag_t> faces = glass();
    const Wiper w = {2, 200.0, 100.0, on_glass(0, 300), on_glass(0, 300)};
    Lists out;
    wipe(faces, w, 41, out);
    ASSERT_EQ(out.count, 4);
    // The outer circle: on the circle or on the top edge, over both corners.
    int on_edge = 0;
    bool corner[2] = {false, false};
    for (int j = 0; j < 41; ++j) {
        const Point3 p = out.at(0, j);
        const double up = up_of(p.data());
        if (std::fabs(up - 500.0) < 1e-3) {
            ++on_edge;
            EXPECT_LT(std::fabs(p[1]), 150.0 + 1e-3);
            for (int side = 0; side < 2; ++side)
                if (std::fabs(p[1] - (side == 0 ? -150.0 : 150.0)) < 0.01) corner[side] = true;
        } else {
            EXPECT_NEAR(support::distance(p, w.pivot1), 250.0, 0.01) << j;
        }
    }
    EXPECT_GE(on_edge, 3);
    EXPECT_TRUE(corner[0] && corner[1]);
    for (int i = 0; i < 4; ++i) support::expect_point(out.first((i + 1) % 4), out.last(i), 0.01);
    EXPECT_FALSE(outline_crosses_itself(out));
    const std::vector<tag_t> curves = out.splines();
    set_area(-300.0, 300.0, 250.0, 600.0);
    const Point3 keep = on_glass(0, 400);
    double percentage = -1.0;
    HM_VD_WS_calculate_percent(int(faces.size()), faces.data(), keep.data(), origins_, normals_, int(curves.size()),
                               curves.data(), w.arm, w.blade, w.pivot1.data(), w.pivot2.data(), &percentage);
    const double wiped = kPi * (250.0 * 250.0 - 150.0 * 150.0) / 2.0 - (250.0 * 250.0 * std::acos(0.8) - 200.0 * 150.0);
    EXPECT_NEAR(percentage, 100.0 * wiped / (600.0 * 250.0), 0.1);
    expect_settings_restored();
}

// Tandem wipers whose inner circle 2 lies within outer circle 1, with outer
// circle 2's nearer end on the glass's side edge (the glass from y = -150):
// the ring goes on from inner circle 2 along the glass's cut edge towards
// inner circle 1 (curve 5 to halfway, curve 6 on); the way to outer circle
// 2's end crossed wiper 1's band and inner circle 1, and the share was not
// that of the area inside the outline. Arms 150, blades 200 (circles of 50 and 250), pivots 100 up at
// y = -60 and 60. The area inside the ring, across y from the edge: under
// the higher outer circle, less both inner half discs. The last connector
// runs from inner circle 1 along the base and up the side edge to outer
// circle 1's end at (-150, 100 + sqrt(250^2 - 90^2)); it once ran
// straight across and cut off the wiped triangle between the edge, the
// base and that end (2.1 % of the test area).
TEST_F(Release2003WindshieldTest, TandemRingPassesInnerCircleTwoWithinOuterCircleOne) {
    const double corner[3] = {0, -150, 0}, across[3] = {0, 650, 0}, up[3] = {300, 0, 400};
    const std::vector<tag_t> faces = support::faces_of(host_testing::make_planar_sheet(corner, across, up));
    const Wiper w = {0, 150.0, 200.0, on_glass(-60, 100), on_glass(60, 100)};
    Lists out;
    wipe(faces, w, 41, out);
    ASSERT_EQ(out.count, 8);
    for (int i = 0; i < 8; ++i) support::expect_point(out.first((i + 1) % 8), out.last(i), 0.01);
    EXPECT_FALSE(outline_crosses_itself(out));
    // Curve 5 ends on the base halfway between the inner circles' nearer ends.
    support::expect_point(out.last(4), on_glass(0, 100), 0.01);
    const std::vector<tag_t> curves = out.splines();
    set_area(-200.0, 400.0, 50.0, 450.0);
    const Point3 keep = on_glass(0, 200);
    double percentage = -1.0;
    HM_VD_WS_calculate_percent(int(faces.size()), faces.data(), keep.data(), origins_, normals_, int(curves.size()),
                               curves.data(), w.arm, w.blade, w.pivot1.data(), w.pivot2.data(), &percentage);
    auto height = [](double y, double centre, double radius) {
        const double d = y - centre;
        return std::fabs(d) < radius ? std::sqrt(radius * radius - d * d) : 0.0;
    };
    const int steps = 20000;
    double inside = 0.0;
    for (int k = 0; k < steps; ++k) {
        const double y = -150.0 + (k + 0.5) * 460.0 / steps;
        inside += (std::fmax(height(y, -60, 250), height(y, 60, 250)) - height(y, -60, 50) - height(y, 60, 50)) *
                  460.0 / steps;
    }
    EXPECT_NEAR(percentage, 100.0 * inside / (550.0 * 400.0), 0.1);
    expect_settings_restored();
}

// The outline's points as a closed polygon in the glass's across and up
// coordinates (a planar glass).
std::vector<std::array<double, 2>> outline_polygon(const Lists& out) {
    std::vector<std::array<double, 2>> ring;
    for (int i = 0; i < out.count; ++i)
        for (int j = i == 0 ? 0 : 1; j < out.point_counts[i]; ++j)
            ring.push_back({out.points[i][j][1], up_of(out.points[i][j])});
    return ring;
}

// The area of the polygon within the rectangle across `left` to `right` and
// up `low` to `high`: the polygon clipped by each side of the rectangle in
// turn, then measured by the shoelace formula.
double area_within(std::vector<std::array<double, 2>> polygon, double left, double right, double low, double high) {
    const double bounds[4] = {left, right, low, high};
    for (int side = 0; side < 4; ++side) {
        const int axis = side / 2;
        const double limit = bounds[side], sign = side % 2 == 0 ? 1.0 : -1.0;
        auto inside = [&](const std::array<double, 2>& p) { return sign * (p[std::size_t(axis)] - limit) >= 0.0; };
        std::vector<std::array<double, 2>> clipped;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const auto& a = polygon[i];
            const auto& b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) clipped.push_back(a);
            if (inside(a) != inside(b)) {
                const double t = (limit - a[std::size_t(axis)]) / (b[std::size_t(axis)] - a[std::size_t(axis)]);
                clipped.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
            }
        }
        polygon = clipped;
    }
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % polygon.size()];
        twice += a[0] * b[1] - b[0] * a[1];
    }
    return std::fabs(twice) / 2.0;
}

// Two wipers whose outer circles cross above the glass's top edge: on the
// glass they never meet, and the ring goes from outer circle 1 along the
// top edge to outer circle 2, in 8 curves (tandem) or 7 (opposed, as when
// the outer circles touch). The glass 250 mm up its slope, pivots 100 up at
// y = -120 and 120, arms 150 and blades 100 (circles of 100 and 200): the
// outer circles cross 160 above the pivots, 10 above the top edge, and
// leave it at y = -120 - 132.3 and 120 + 132.3. The ring was once made of
// each outer circle whole; it crossed itself, did not close into a loop,
// and every share read 0. It holds the two bands less inner circle 1's half
// disc (tandem: the ring goes round it whole, as when the outer circles
// meet on the glass) or less both inner half discs (opposed); the share of
// a test area is the area of the ring's polygon within it (a polyline
// through the points trims a planar glass along that polygon), on a sliver
// under the top edge, which does not hold the point the share is measured
// around, too.
TEST_F(Release2003WindshieldTest, RingFollowsTheTopEdgeWhereTheOuterCirclesCrossAboveIt) {
    const double corner[3] = {0, -500, 0}, across[3] = {0, 1000, 0}, up[3] = {150, 0, 200};
    const std::vector<tag_t> faces = support::faces_of(host_testing::make_planar_sheet(corner, across, up));
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "tandem" : "opposed");
        const Wiper w = {mode, 150.0, 100.0, on_glass(-120, 100), on_glass(120, 100)};
        Lists out;
        ASSERT_EQ(HM_VD_WS_create_wiped_area(int(faces.size()), faces.data(), w.mode, w.arm, w.blade,
                                             w.pivot1.data(), w.pivot2.data(), 41, &out.count, &out.point_counts,
                                             &out.points),
                  HM_VD_WS_2003_DONE);
        ASSERT_EQ(out.count, mode == 0 ? 8 : 7);
        for (int i = 0; i < out.count; ++i)
            support::expect_point(out.first((i + 1) % out.count), out.last(i), 0.01);
        EXPECT_FALSE(outline_crosses_itself(out));
        // Curve 1: outer circle 1 to the top edge, then the edge to where
        // outer circle 2 comes back onto the glass.
        const double leaves = std::sqrt(200.0 * 200.0 - 150.0 * 150.0);
        support::expect_point(out.last(0), on_glass(120.0 + leaves, 250), 0.01);
        for (int j = 0; j < 41; ++j) {
            const Point3 p = out.at(0, j);
            if (std::fabs(up_of(p.data()) - 250.0) > 1e-3) {
                EXPECT_NEAR(support::distance(p, w.pivot1), 200.0, 0.01) << j;
            }
        }
        // The glass above the pivots within 200 of either pivot, beyond 100
        // of pivot 1 and (opposed) of pivot 2, or (tandem) within wiper 1's
        // band when within 100 of pivot 2, summed over a fine grid.
        const std::vector<std::array<double, 2>> ring = outline_polygon(out);
        const int steps = 1000;
        double bands = 0.0;
        for (int a = 0; a < steps; ++a)
            for (int b = 0; b < steps / 4; ++b) {
                const double y = -400.0 + (a + 0.5) * 800.0 / steps, t = 100.0 + (b + 0.5) * 150.0 / (steps / 4);
                const double d1 = std::hypot(y + 120.0, t - 100.0), d2 = std::hypot(y - 120.0, t - 100.0);
                const bool in2 = d2 > 100.0 && d2 < 200.0;
                const bool wiped = d1 > 100.0 && (mode == 0 ? d1 < 200.0 || in2 : (d1 < 200.0 && d2 > 100.0) || in2);
                if (wiped) bands += (800.0 / steps) * (150.0 / (steps / 4));
            }
        EXPECT_NEAR(area_within(ring, -500, 500, 0, 250), bands, 0.005 * bands);
        const std::vector<tag_t> curves = out.splines();
        struct Area {
            const char* what;
            double left, right, low, high, keep_up;
        } areas[] = {
            {"a test area over both bands and the top edge", -400.0, 400.0, 60.0, 300.0, 200.0},
            {"a sliver under the top edge", -300.0, 300.0, 235.0, 300.0, 245.0},
        };
        for (const Area& a : areas) {
            SCOPED_TRACE(a.what);
            set_area(a.left, a.right, a.low, a.high);
            const Point3 keep = on_glass(0, a.keep_up);
            double percentage = -1.0;
            EXPECT_EQ(HM_VD_WS_calculate_percent(int(faces.size()), faces.data(), keep.data(), origins_, normals_,
                                                 int(curves.size()), curves.data(), w.arm, w.blade, w.pivot1.data(),
                                                 w.pivot2.data(), &percentage),
                      HM_VD_WS_2003_DONE);
            const double high = std::fmin(a.high, 250.0);
            const double expected =
                100.0 * area_within(ring, a.left, a.right, a.low, high) / ((a.right - a.left) * (high - a.low));
            EXPECT_NEAR(percentage, expected, 0.1);
        }
    }
    expect_settings_restored();
}

// A test area that does not hold the point the share is measured around:
// its wiped share is what it has in common with the glass inside the
// outline, where a trim around that point kept the one region nearest it,
// on either side of the outline.
// One wiper of arm 200 and blade 100 pivoting 100 up the glass measures
// around the point 200 above the pivot. A sliver 140 to 145 above the
// pivot, 200 wide, has the inner circle's hole in its middle (|y| < 48),
// nearest that point, and the band on both sides; the share once read that
// of the hole (46 %) where the band holds 54 %. A sliver across the inner
// circle to one side (the circle at y = 141), its hole nearer that point
// than its wiped part, likewise; and a sliver across the whole band, whose
// rest beside the hole holds unwiped glass beyond the outer circle too.
TEST_F(Release2003WindshieldTest, ATestAreaAwayFromTheReferencePointCountsAllItsWipedParts) {
    const std::vector<tag_t> faces = glass();
    const Wiper w = {2, 200.0, 100.0, on_glass(0, 100), on_glass(0, 100)};
    Lists out;
    wipe(faces, w, 41, out);
    ASSERT_EQ(out.count, 4);
    const std::vector<std::array<double, 2>> ring = outline_polygon(out);
    const std::vector<tag_t> curves = out.splines();
    struct Area {
        const char* what;
        double left, right, low, high;
    } areas[] = {
        {"a sliver over the inner circle's hole", -100.0, 100.0, 240.0, 245.0},
        {"a sliver across the inner circle to one side", 100.0, 200.0, 150.0, 155.0},
        {"a sliver across the whole band: two wiped parts, the hole between them, glass beyond", -300.0, 300.0,
         240.0, 245.0},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(a.what);
        set_area(a.left, a.right, a.low, a.high);
        const Point3 keep = on_glass(0.5 * (a.left + a.right), 0.5 * (a.low + a.high));
        double percentage = -1.0;
        HM_VD_WS_calculate_percent(int(faces.size()), faces.data(), keep.data(), origins_, normals_,
                                   int(curves.size()), curves.data(), w.arm, w.blade, w.pivot1.data(),
                                   w.pivot2.data(), &percentage);
        const double expected =
            100.0 * area_within(ring, a.left, a.right, a.low, a.high) / ((a.right - a.left) * (a.high - a.low));
        EXPECT_NEAR(percentage, expected, 0.1);
    }
    expect_settings_restored();
}

// A test area that does not hold the point the share is measured around is
// measured against the glass the outline cuts out around that point; when
// the host fails there, the share is not measured (a status and a message).
// It once fell back without a word on trimming the test area itself around
// that point, which keeps the region nearest it: on the sliver over the
// inner circle's hole (above) it read the hole's 46.34 % for the band's
// 53.66 %, as measured. The host fails at each of the last calls of the
// measure, where the sliver's part in common with that glass is measured.
TEST_F(Release2003WindshieldTest, AShareThatCannotBeMeasuredAwayFromTheReferencePointIsRefused) {
    const std::vector<tag_t> faces = glass();
    const Wiper w = {2, 200.0, 100.0, on_glass(0, 100), on_glass(0, 100)};
    Lists out;
    wipe(faces, w, 41, out);
    ASSERT_EQ(out.count, 4);
    const std::vector<std::array<double, 2>> ring = outline_polygon(out);
    const std::vector<tag_t> curves = out.splines();
    set_area(-100.0, 100.0, 240.0, 245.0);
    const double expected = 100.0 * area_within(ring, -100.0, 100.0, 240.0, 245.0) / (200.0 * 5.0);
    const Point3 keep = on_glass(0, 242.5);
    auto measure = [&](double& percentage) {
        percentage = -1.0;
        return HM_VD_WS_calculate_percent(int(faces.size()), faces.data(), keep.data(), origins_, normals_,
                                          int(curves.size()), curves.data(), w.arm, w.blade, w.pivot1.data(),
                                          w.pivot2.data(), &percentage);
    };
    double percentage = 0.0;
    const long before = host_testing::kernel_calls_made();
    ASSERT_EQ(measure(percentage), HM_VD_WS_2003_DONE);
    ASSERT_NEAR(percentage, expected, 0.1);
    const long calls = host_testing::kernel_calls_made() - before;
    int refused = 0;
    for (long k = calls - 3; k < calls; ++k) {
        SCOPED_TRACE(k);
        host_testing::fail_kernel_call_after(int(k));
        const int status = measure(percentage);
        host_testing::clear_kernel_fault();
        if (status == HM_VD_WS_2003_DONE) {
            EXPECT_NEAR(percentage, expected, 0.1);
            continue;
        }
        ++refused;
        EXPECT_EQ(status, HM_VD_WS_2003_NOT_MEASURED);
        EXPECT_EQ(percentage, 0.0);
        EXPECT_EQ(host_testing::status_texts().back(),
                  "wiped percentage not calculated: the glass could not be cut or measured");
    }
    EXPECT_GT(refused, 0);
    expect_settings_restored();
}

// Curves that join into a closed loop holding the outer circle but cross
// themselves bound no one region: no share, a status and a message. One
// wiper's outer circle (radius 250 about the pivot 100 up the glass) closed
// by three lines over the inner circle's place, the first and the last
// crossing halfway between the outer circle's ends; the loop once passed as
// the outline and was measured.
TEST_F(Release2003WindshieldTest, CurvesThatCrossThemselvesAreRefused) {
    const std::vector<tag_t> faces = glass();
    const Wiper w = {2, 200.0, 100.0, on_glass(0, 100), on_glass(0, 100)};
    Lists out;
    wipe(faces, w, 41, out);
    ASSERT_EQ(out.count, 4);
    const tag_t outer = out.splines()[0];
    const Point3 start = out.first(0), end = out.last(0);
    ASSERT_NEAR(std::fabs(start[1]), 250.0, 0.01);
    const double side = end[1] > 0 ? 1.0 : -1.0;
    const Point3 high_a = on_glass(-side * 150.0, 250), high_b = on_glass(side * 150.0, 250);
    const tag_t curves[4] = {outer, host_testing::make_line(end, high_a), host_testing::make_line(high_a, high_b),
                             host_testing::make_line(high_b, start)};
    set_area(-300.0, 300.0, 60.0, 400.0);
    const Point3 keep = on_glass(0, 200);
    double percentage = -1.0;
    EXPECT_EQ(HM_VD_WS_calculate_percent(int(faces.size()), faces.data(), keep.data(), origins_, normals_, 4, curves,
                                         w.arm, w.blade, w.pivot1.data(), w.pivot2.data(), &percentage),
              HM_VD_WS_2003_CROSSING);
    EXPECT_EQ(percentage, 0.0);
    EXPECT_EQ(host_testing::status_texts().back(),
              "wiped percentage not calculated: the wiped outline crosses itself");
    expect_settings_restored();
}

// An outline crosses itself when two segments that are not neighbours in
// one ring cross, in a ring or between two; rings that touch at a corner
// or lie apart do not. Squares of side 10 in the plane z = 0, seen along z.
TEST_F(Release2003WindshieldTest, AnOutlineCrossesItselfWhereTwoOfItsSegmentsCross) {
    using carvell::r2003::Points;
    auto ring = [](std::vector<std::array<double, 2>> corners) {
        Points points;
        for (const auto& c : corners) points.push_back({c[0], c[1], 0.0});
        return points;
    };
    const Points square = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const char* what;
        std::vector<Points> rings;
        bool crosses;
    } cases[] = {
        {"a square", {square}, false},
        {"a bow tie", {ring({{0, 0}, {10, 10}, {10, 0}, {0, 10}})}, true},
        {"a square with a notch", {ring({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}})}, false},
        {"two squares apart", {square, ring({{20, 0}, {30, 0}, {30, 10}, {20, 10}})}, false},
        {"two squares at one corner", {square, ring({{10, 10}, {20, 10}, {20, 20}, {10, 20}})}, false},
        {"two squares overlapping", {square, ring({{5, 5}, {15, 5}, {15, 15}, {5, 15}})}, true},
    };
    const double z[3] = {0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(carvell::r2003::outline_crosses_itself(c.rings, z), c.crosses);
    }
}

// The point of the test area must lie inside its four planes: on a side's
// plane or beyond it the trims keep glass outside the area. A point on the
// lower side's plane (where the example once put it when that side alone
// met the glass) and one beyond the upper side give no share, a status and
// a message; the same area with its point inside gives the half annulus.
TEST_F(Release2003WindshieldTest, AKeepPointNotInsideTheTestAreaIsRefused) {
    const std::vector<tag_t> faces = glass();
    const Wiper w = {2, 200.0, 100.0, on_glass(0, 100), on_glass(0, 100)};
    Lists out;
    ASSERT_EQ(HM_VD_WS_create_wiped_area(int(faces.size()), faces.data(), w.mode, w.arm, w.blade, w.pivot1.data(),
                                         w.pivot2.data(), 41, &out.count, &out.point_counts, &out.points),
              HM_VD_WS_2003_DONE);
    const std::vector<tag_t> curves = out.splines();
    set_area(-300.0, 300.0, 60.0, 400.0);
    struct Case {
        const char* what;
        double keep_up;
        int status;
        double share;
    } cases[] = {
        {"inside", 200.0, HM_VD_WS_2003_DONE, 100.0 * kPi * (250.0 * 250.0 - 150.0 * 150.0) / 2.0 / (600.0 * 340.0)},
        {"on the lower side's plane", 60.0, HM_VD_WS_2003_KEEP_OUTSIDE, 0.0},
        {"beyond the upper side", 450.0, HM_VD_WS_2003_KEEP_OUTSIDE, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point3 keep = on_glass(0, c.keep_up);
        double percentage = -1.0;
        EXPECT_EQ(HM_VD_WS_calculate_percent(int(faces.size()), faces.data(), keep.data(), origins_, normals_,
                                             int(curves.size()), curves.data(), w.arm, w.blade, w.pivot1.data(),
                                             w.pivot2.data(), &percentage),
                  c.status);
        EXPECT_NEAR(percentage, c.share, 0.002 * c.share);
        if (c.status != HM_VD_WS_2003_DONE) {
            EXPECT_EQ(host_testing::status_texts().back(),
                      "wiped percentage not calculated: the point of the test area lies outside its planes");
        }
    }
    expect_settings_restored();
}

// Curves that are not the outline HM_VD_WS_create_wiped_area makes give no
// share, a status and a message in the status area: each of these once
// answered a share of the whole test area per
// loop, up to several hundred percent, or read past the array. The sound
// outline keeps its share. On a test area across the band the share is the
// half annulus over the area; on one lying wholly inside the band (every
// point 170 to 234 from the pivot, above it) it is all of it, and a loop
// that cannot trim it counts it whole, which is how a curve given eight
// times came to four hundred percent.
TEST_F(Release2003WindshieldTest, WipedPercentageIsZeroForCurvesThatAreNotTheWipedOutline) {
    const std::vector<tag_t> faces = glass();
    const Wiper w{2, 200.0, 100.0, on_glass(0, 100), on_glass(0, 100)};
    Lists out;
    wipe(faces, w, 41, out);
    ASSERT_EQ(out.count, 4);
    const std::vector<tag_t> outline = out.splines();
    const std::vector<tag_t> again = out.splines();
    auto line = [](const Point3& a, const Point3& b) { return host_testing::make_line(a, b); };
    // A line in place of the inner circle leaves the loop open.
    std::vector<tag_t> open = outline;
    open[2] = line(on_glass(-50, 250), on_glass(50, 300));
    // A closed square of lines beside the band: a loop holding neither circle.
    std::vector<tag_t> beside = outline;
    const Point3 corners[4] = {on_glass(380, 300), on_glass(450, 300), on_glass(450, 370), on_glass(380, 370)};
    for (int k = 0; k < 4; ++k) beside.push_back(line(corners[k], corners[(k + 1) % 4]));
    std::vector<tag_t> twice = outline;
    twice.insert(twice.end(), again.begin(), again.end());
    std::vector<tag_t> five = outline;
    five.push_back(line(on_glass(-50, 250), on_glass(50, 300)));
    struct Area {
        const char* what;
        double left, right, low, high, keep_up, sound;
    } areas[] = {
        {"a test area across the band", -300.0, 300.0, 60.0, 400.0, 200.0,
         100.0 * kPi * (250.0 * 250.0 - 150.0 * 150.0) / 2.0 / (600.0 * 340.0)},
        {"a test area inside the band", -40.0, 40.0, 270.0, 330.0, 300.0, 100.0},
    };
    struct Case {
        const char* what;
        std::vector<tag_t> curves;
        int count;
        int status;
    } cases[] = {
        {"the outline", outline, 4, HM_VD_WS_2003_DONE},
        {"a loop not closed", open, 4, HM_VD_WS_2003_NO_OUTLINE},
        {"one curve eight times", std::vector<tag_t>(8, outline[0]), 8, HM_VD_WS_2003_BAD_INPUT},
        {"a loop beside the band", beside, 8, HM_VD_WS_2003_NO_OUTLINE},
        {"the outline drawn twice", twice, 8, HM_VD_WS_2003_NO_OUTLINE},
        {"five curves", five, 5, HM_VD_WS_2003_BAD_INPUT},
        {"a count past the array", outline, std::numeric_limits<int>::max(), HM_VD_WS_2003_BAD_INPUT},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(a.what);
        set_area(a.left, a.right, a.low, a.high);
        const Point3 keep = on_glass(0, a.keep_up);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            double percentage = -1.0;
            EXPECT_EQ(HM_VD_WS_calculate_percent(int(faces.size()), faces.data(), keep.data(), origins_, normals_,
                                                 c.count, c.curves.data(), w.arm, w.blade, w.pivot1.data(),
                                                 w.pivot2.data(), &percentage),
                      c.status);
            const double expected = c.status == HM_VD_WS_2003_DONE ? a.sound : 0.0;
            EXPECT_NEAR(percentage, expected, 0.002 * expected);
            if (c.status != HM_VD_WS_2003_DONE) {
                ASSERT_FALSE(host_testing::status_texts().empty());
                EXPECT_EQ(host_testing::status_texts().back().rfind("wiped percentage not calculated", 0), 0u);
            }
            expect_settings_restored();
        }
    }
}

// On a planar glass each side is the straight line where its plane meets
// the glass, between the two planes across it; a plane that misses the
// glass leaves its side empty and the sides across it run to the glass edge.
TEST_F(Release2003WindshieldTest, TestAreaSidesAreStraightOnAPlanarGlass) {
    const std::vector<tag_t> faces = glass();
    struct Case {
        const char* what;
        double right;
        int counts[4];
    } cases[] = {
        {"all four planes on the glass", 300.0, {5, 5, 5, 5}},
        {"the right plane beyond the glass", 600.0, {5, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_area(-300.0, c.right, 60.0, 400.0);
        Lists out;
        out.count = 4;
        HM_VD_WS_create_test_area(int(faces.size()), faces.data(), origins_, normals_, 5, &out.point_counts,
                                  &out.points);
        ASSERT_NE(out.point_counts, nullptr);
        const double right_end = std::fmin(c.right, 500.0);
        // Side k: its fixed coordinate (y for 0 and 1, height up the slope
        // for 2 and 3) and the span of the other between its bounds.
        const double fixed[4] = {-300.0, c.right, 400.0, 60.0};
        const double span[4][2] = {{60, 400}, {60, 400}, {-300, right_end}, {-300, right_end}};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            ASSERT_EQ(out.point_counts[k], c.counts[k]);
            if (c.counts[k] == 0) {
                EXPECT_EQ(out.points[k], nullptr);
                continue;
            }
            std::vector<double> along;
            for (int j = 0; j < 5; ++j) {
                const double* p = out.points[k][j];
                EXPECT_NEAR(k < 2 ? p[1] : up_of(p), fixed[k], 1e-3);
                EXPECT_NEAR(p[0] * 0.8 - p[2] * 0.6, 0.0, 1e-3);
                along.push_back(k < 2 ? up_of(p) : p[1]);
            }
            // Equal steps from one bound to the other.
            const double lo = std::fmin(along.front(), along.back()), hi = std::fmax(along.front(), along.back());
            EXPECT_NEAR(lo, span[k][0], 1e-3);
            EXPECT_NEAR(hi, span[k][1], 1e-3);
            for (int j = 1; j < 5; ++j) EXPECT_NEAR(std::fabs(along[j] - along[j - 1]), (hi - lo) / 4.0, 1e-3);
        }
        expect_settings_restored();
    }
}

// The sides come back as points only: the section curves and the joined
// side curves leave the part at its next update, on one face and across two.
TEST_F(Release2003WindshieldTest, TestAreaLeavesNoCurveInThePart) {
    for (bool two_faces : {false, true}) {
        SCOPED_TRACE(two_faces ? "two faces" : "one face");
        const std::vector<tag_t> faces = glass(two_faces);
        set_area(-300.0, 300.0, 60.0, 400.0);
        ASSERT_EQ(HM_MODL_update(), 0);
        const int objects = host_testing::count_objects();
        {
            Lists out;
            out.count = 4;
            HM_VD_WS_create_test_area(int(faces.size()), faces.data(), origins_, normals_, 5, &out.point_counts,
                                      &out.points);
            ASSERT_NE(out.point_counts, nullptr);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(out.point_counts[k], 5) << k;
        }
        ASSERT_EQ(HM_MODL_update(), 0);
        EXPECT_EQ(host_testing::count_objects(), objects);
    }
}

// A blade longer than twice the arm has no inner circle: no outline.
TEST_F(Release2003WindshieldTest, BladeLongerThanTwiceTheArmLeavesTheOutlineEmpty) {
    const std::vector<tag_t> faces = glass();
    const Point3 pivot = on_glass(0, 100);
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        Lists out;
        const Wiper w = {mode, 100.0, 250.0, pivot, on_glass(200, 100)};
        EXPECT_EQ(HM_VD_WS_create_wiped_area(int(faces.size()), faces.data(), w.mode, w.arm, w.blade,
                                             w.pivot1.data(), w.pivot2.data(), 5, &out.count, &out.point_counts,
                                             &out.points),
                  HM_VD_WS_2003_NO_CIRCLE);
        ASSERT_FALSE(host_testing::status_texts().empty());
        EXPECT_EQ(host_testing::status_texts().back().rfind("wiped area not created", 0), 0u);
        EXPECT_EQ(out.count, 0);
        EXPECT_EQ(out.point_counts, nullptr);
        EXPECT_EQ(out.points, nullptr);
    }
    expect_settings_restored();
}

// Bad input to each export: empty outputs, nothing built, nothing left
// allocated, the display and tolerance as they were.
TEST_F(Release2003WindshieldTest, BadInputLeavesEmptyOutputsAndBuildsNothing) {
    const std::vector<tag_t> faces = glass();
    const tag_t line = support::new_line(0, 0, 0, 10, 0, 0);
    // Four distinct curves, as many as one wiper's outline has.
    const tag_t square[4] = {line, support::new_line(10, 0, 0, 10, 10, 0), support::new_line(10, 10, 0, 0, 10, 0),
                             support::new_line(0, 10, 0, 0, 0, 0)};
    const tag_t face_in_square[4] = {faces[0], square[1], square[2], square[3]};
    set_area(-300.0, 300.0, 60.0, 400.0);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const Point3 pivot = on_glass(0, 100), keep = on_glass(0, 200), bad = {nan, 0, 0};
    double zero_normals[4][3] = {};
    const int objects = host_testing::count_objects();
    auto expect_nothing_left = [&] {
        EXPECT_EQ(host_testing::count_objects(), objects);
        ExpectNoLeaks();
        expect_settings_restored();
    };
    struct AreaCase {
        const char* what;
        int face_count;
        const tag_t* faces;
        const double (*normals)[3];
        int n;
    } area_cases[] = {
        {"no faces", 1, nullptr, normals_, 5},
        {"no face count", 0, faces.data(), normals_, 5},
        {"a curve for a face", 1, &line, normals_, 5},
        {"no normals", 1, faces.data(), nullptr, 5},
        {"a zero normal", 1, faces.data(), zero_normals, 5},
        {"one point a curve", 1, faces.data(), normals_, 1},
        {"too many points a curve", 1, faces.data(), normals_, 20000},
    };
    for (const AreaCase& c : area_cases) {
        SCOPED_TRACE(c.what);
        int stale = 0;
        double** stale_row = nullptr;
        int* counts = &stale;   // both are overwritten with null
        double*** points = &stale_row;
        HM_VD_WS_create_test_area(c.face_count, c.faces, origins_, c.normals, c.n, &counts, &points);
        EXPECT_EQ(counts, nullptr);
        EXPECT_EQ(points, nullptr);
        expect_nothing_left();
    }
    struct WipedCase {
        const char* what;
        int face_count;
        const tag_t* faces;
        int mode;
        double arm, blade;
        const double* pivot;
        int n;
    } wiped_cases[] = {
        {"no faces", 1, nullptr, 2, 200, 100, pivot.data(), 5},
        {"no face count", 0, faces.data(), 2, 200, 100, pivot.data(), 5},
        {"mode 3", 1, faces.data(), 3, 200, 100, pivot.data(), 5},
        {"an arm not a number", 1, faces.data(), 2, nan, 100, pivot.data(), 5},
        {"an infinite blade", 1, faces.data(), 0, 200, inf, pivot.data(), 5},
        {"no blade", 1, faces.data(), 2, 200, 0, pivot.data(), 5},
        {"no pivot", 1, faces.data(), 2, 200, 100, nullptr, 5},
        {"a pivot not a number", 1, faces.data(), 2, 200, 100, bad.data(), 5},
        {"one point a curve", 1, faces.data(), 2, 200, 100, pivot.data(), 1},
    };
    for (const WipedCase& c : wiped_cases) {
        SCOPED_TRACE(c.what);
        Lists out;
        out.count = 9;
        HM_VD_WS_create_wiped_area(c.face_count, c.faces, c.mode, c.arm, c.blade, c.pivot, pivot.data(), c.n,
                                   &out.count, &out.point_counts, &out.points);
        EXPECT_EQ(out.count, 0);
        EXPECT_EQ(out.point_counts, nullptr);
        EXPECT_EQ(out.points, nullptr);
        expect_nothing_left();
    }
    struct PercentCase {
        const char* what;
        int face_count;
        const tag_t* faces;
        const double* keep;
        const double (*normals)[3];
        int curve_count;
        const tag_t* curves;
        double arm;
    } percent_cases[] = {
        {"no faces", 1, nullptr, keep.data(), normals_, 4, square, 200},
        {"no keep point", 1, faces.data(), nullptr, normals_, 4, square, 200},
        {"a keep point not a number", 1, faces.data(), bad.data(), normals_, 4, square, 200},
        {"a zero normal", 1, faces.data(), keep.data(), zero_normals, 4, square, 200},
        {"no curves", 1, faces.data(), keep.data(), normals_, 4, nullptr, 200},
        {"no curve count", 1, faces.data(), keep.data(), normals_, 0, square, 200},
        {"a face for a curve", 1, faces.data(), keep.data(), normals_, 4, face_in_square, 200},
        {"an arm not a number", 1, faces.data(), keep.data(), normals_, 4, square, nan},
    };
    for (const PercentCase& c : percent_cases) {
        SCOPED_TRACE(c.what);
        double percentage = 7.0;
        HM_VD_WS_calculate_percent(c.face_count, c.faces, c.keep, origins_, c.normals, c.curve_count, c.curves,
                                   c.arm, 100.0, pivot.data(), pivot.data(), &percentage);
        EXPECT_EQ(percentage, 0.0);
        expect_nothing_left();
    }
    // Null outputs are refused without a crash.
    HM_VD_WS_create_test_area(1, faces.data(), origins_, normals_, 5, nullptr, nullptr);
    HM_VD_WS_create_wiped_area(1, faces.data(), 2, 200, 100, pivot.data(), pivot.data(), 5, nullptr, nullptr,
                               nullptr);
    HM_VD_WS_calculate_percent(1, faces.data(), keep.data(), origins_, normals_, 1, &line, 200, 100, pivot.data(),
                               pivot.data(), nullptr);
    expect_nothing_left();
}

// A host call failing at any point of an export: the outputs whole or
// empty, nothing left allocated, the display on and the distance tolerance
// as it was (the glass of two faces raises it to join the circles' pieces).
TEST_F(Release2003WindshieldTest, AHostFailureAnywhereRestoresTheDisplayAndTolerance) {
    const std::vector<tag_t> faces = glass(true);
    const Point3 pivot = on_glass(0, 100);
    const Wiper wiper = {2, 200.0, 100.0, pivot, pivot};
    const long before = host_testing::kernel_calls_made();
    {
        Lists out;
        wipe(faces, wiper, 5, out);
        ASSERT_EQ(out.count, 4);
    }
    const long calls = host_testing::kernel_calls_made() - before;
    ASSERT_GT(calls, 0);
    // Every tenth call, and the last: enough to fail in each step.
    for (long k = 0; k < calls; k += (k + 10 < calls ? 10 : calls - 1 - k > 0 ? calls - 1 - k : 1)) {
        SCOPED_TRACE(k);
        host_testing::fail_kernel_call_after(int(k));
        Lists out;
        wipe(faces, wiper, 5, out);
        host_testing::clear_kernel_fault();
        EXPECT_TRUE(out.count == 0 || out.count == 4) << out.count;
        if (out.count == 0) {
            EXPECT_EQ(out.points, nullptr);
        }
        expect_settings_restored();
    }
    set_area(-300.0, 300.0, 60.0, 400.0);
    for (int k : {0, 2, 5, 9}) {
        SCOPED_TRACE(k);
        host_testing::fail_kernel_call_after(k);
        Lists sides;
        sides.count = 4;
        HM_VD_WS_create_test_area(int(faces.size()), faces.data(), origins_, normals_, 5, &sides.point_counts,
                                  &sides.points);
        host_testing::clear_kernel_fault();
        if (!sides.point_counts) sides.count = 0;
        expect_settings_restored();
    }
    ExpectNoLeaks();
}

// A plane crosses a sheet's edges when points of them lie on both sides,
// also when it cuts a bowed edge twice and leaves every corner on one side:
// an arched sheet (radius 100, crown at z = 100, corners at z = 86.6).
TEST_F(Release2003WindshieldTest, PlaneCrossesEdgesAlsoBetweenTheirEnds) {
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 1, 0}, x_dir[3] = {-0.5, 0, std::sqrt(3.0) / 2};
    const tag_t arch = host_testing::make_cylindrical_sheet(origin, axis, x_dir, 100.0, kPi / 3, 50.0);
    struct Case {
        const char* what;
        Point3 origin, normal;
        bool crosses;
    } cases[] = {
        {"across the arch, corners on both sides", {0, 0, 0}, {1, 0, 0}, true},
        {"through the crown only", {0, 0, 95}, {0, 0, 1}, true},
        {"below the corners", {0, 0, 70}, {0, 0, 1}, false},
        {"above the crown", {0, 0, 110}, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t plane = host_testing::make_plane(c.origin, c.normal);
        EXPECT_EQ(carvell::r2003::ws_old_plane_crosses_edges(arch, plane), c.crosses);
    }
}

// The ends of a curve judged from two points: the farther and nearer by
// the sums of distances, the end on a tie.
TEST_F(Release2003WindshieldTest, CurveEndsAreJudgedBySumsOfDistances) {
    const tag_t line = support::new_line(0, 0, 0, 10, 0, 0);
    struct Case {
        const char* what;
        Point3 p1, p2;
        double farther_x, nearer_x;
    } cases[] = {
        {"points near the start", {2, 0, 0}, {1, 1, 0}, 10.0, 0.0},
        {"points near the end", {9, 0, 0}, {8, 1, 0}, 0.0, 10.0},
        {"a tie", {5, 0, 0}, {5, 3, 0}, 10.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double far[3], near[3];
        ASSERT_EQ(carvell::r2003::ws_old_curve_end(line, c.p1.data(), c.p2.data(), 1, far), 0);
        ASSERT_EQ(carvell::r2003::ws_old_curve_end(line, c.p1.data(), c.p2.data(), 0, near), 0);
        EXPECT_EQ(far[0], c.farther_x);
        EXPECT_EQ(near[0], c.nearer_x);
    }
}

// The band test: above the horizontal plane through pivot 1 and strictly
// between the circles; rings of 7 or 8 curves measure from the chosen pivot;
// a point given in a turned work coordinate system is taken to absolute.
TEST_F(Release2003WindshieldTest, BandTestAcceptsPointsAbovePivotOneWithinTheBand) {
    const double p1[3] = {0, 0, 0}, p2[3] = {1000, 0, 0};
    struct Case {
        const char* what;
        Point3 point;
        int curves, nearer, first;
        bool inside;
    } cases[] = {
        {"in the band above", {0, 0, 200}, 4, 1, 1, true},
        {"below pivot 1", {0, 200, -1}, 4, 1, 1, false},
        {"inside the inner circle", {0, 0, 149}, 4, 1, 1, false},
        {"on the outer circle", {0, 0, 250}, 4, 1, 1, false},
        {"near pivot 2, ring, nearer pivot", {1000, 0, 200}, 8, 1, 1, true},
        {"near pivot 2, ring, pivot 1", {1000, 0, 200}, 8, 0, 1, false},
        {"near pivot 2, ring, pivot 2", {1000, 0, 200}, 7, 0, 0, true},
        {"near pivot 2, four curves", {1000, 0, 200}, 4, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double p[3] = {c.point[0], c.point[1], c.point[2]};
        EXPECT_EQ(carvell::r2003::ws_old_point_in_wiped_band(p, c.curves, c.nearer, c.first, 200.0, 100.0, p1, p2),
                  c.inside);
    }
    // The work coordinates (0, -200, 0) of a system turned 90 degrees about z
    // are the absolute (200, 0, 0)... which lies on pivot 1's plane, so 1 mm up.
    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(HM_CSYS_set_wcs(support::turned_csys(origin, 90.0)), 0);
    double in_work[3] = {0, -200, 1};
    EXPECT_TRUE(carvell::r2003::ws_old_point_in_wiped_band(in_work, 4, 1, 1, 200.0, 100.0, p1, p2));
    support::expect_point(in_work, {200, 0, 1}, 1e-9);
}

}  // namespace
