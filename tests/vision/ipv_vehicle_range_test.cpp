// Instrument-panel visibility over the range of ordinary cockpits, from a
// small car to a pickup: the analysis through the upper steering wheel
// answers 0 with one hotdog loop on the panel, handed out as drawn, and the
// hotdog stands where the driver's eyes put it.
#include "examples/instrument_panel_cockpit.h"
#include "hm_vd_vision.h"
#include "vision_fixtures.h"
#include "vision_ipv.h"

#include "hm_vd_curve.h"
#include "omvra.h"
#include "quillon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using ipv_cockpit::Cockpit;
using ipv_cockpit::kMidSizeCar;

constexpr const char* kEyellipse = "root:COCKPIT_EYELLIPSE:";

class IpvVehicleRangeTest : public vision_test::IpvHostTest {
protected:
    vd_eyellipse_t Eyellipse(const Cockpit& c) {
        ipv_cockpit::make_eyellipse(c, "COCKPIT_EYELLIPSE");
        vd_eyellipse_t e{};
        EXPECT_EQ(HM_VD_initialize_eyellipse(kEyellipse, 0, &e), 0);
        return e;
    }
};

// Lowest and highest z of the curves' points.
void ZRange(const std::vector<tag_t>& curves, double* lo, double* hi) {
    *lo = 1e300;
    *hi = -1e300;
    for (tag_t t : curves)
        for (int i = 0; i <= 2000; ++i) {
            double p[3];
            ASSERT_EQ(HM_VD_CURVE_ask_point_on_curve(t, i / 2000.0, p), 0);
            *lo = std::min(*lo, p[2]);
            *hi = std::max(*hi, p[2]);
        }
}

// Hand check in the mid-size car: the outline a circle of radius 60 about
// the target (the wheel centre) in the vertical plane x 2350. Each eye sees
// the circle's shadow on the panel (x 2050), a circle of radius 60 * 693 /
// 393 = 105.80, about its own image of the target, and those images fill
// the moa (z 709.64 to 808.25, from the eyellipse's tangent planes through
// the target): the hidden region is the moa grown by the shadow, z 603.84
// to 914.05, not the same about the sight point (9.38 higher).
TEST_F(IpvVehicleRangeTest, HotdogOfACircleAboutTheTargetIsTheMoaGrownByItsShadow) {
    const Cockpit& c = kMidSizeCar;
    vd_eyellipse_t e = Eyellipse(c);
    const tag_t circle = host_testing::make_arc(c.wheel_centre, 60.0, 0.0, 2 * ipv_cockpit::kPi, {0, 1, 0}, {0, 0, 1});
    hm_list_p_t outline = ipv_cockpit::list_of({circle});
    double sight[3];
    hm_list_p_t moa = nullptr, mustache = nullptr, hotdog = nullptr;
    ASSERT_EQ(HM_VD_ipv_create_hotdog_process(&e, outline, c.wheel_centre.data(), ipv_cockpit::panel_plane(c), sight,
                                              &moa, &mustache, &hotdog),
              0);
    double lo = 0, hi = 0;
    ZRange(support::list_items(hotdog), &lo, &hi);
    EXPECT_NEAR(lo, 603.84, 0.1);
    EXPECT_NEAR(hi, 914.05, 0.1);
    for (hm_list_p_t* l : {&moa, &mustache, &hotdog, &outline}) HM_MODL_delete_list(l);
}

// The box of the curves: least x, y, z, then greatest x, y, z.
std::array<double, 6> Box(const std::vector<tag_t>& curves) {
    std::array<double, 6> box = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (tag_t t : curves) {
        double b[6];
        EXPECT_EQ(HM_MODL_ask_bounding_box(t, b), 0);
        for (int k = 0; k < 3; ++k) {
            box[k] = std::min(box[k], b[k]);
            box[k + 3] = std::max(box[k + 3], b[k + 3]);
        }
    }
    return box;
}

// Across (y) and up and down (z): the box's reach that way from a point.
struct Direction {
    const char* name;
    int index;      // into the box
    double sense;   // +1 towards greater values
};
constexpr Direction kAcrossAndUpDown[] = {{"outboard", 1, -1}, {"inboard", 4, 1}, {"down", 2, -1}, {"up", 5, 1}};
double Reach(const std::array<double, 6>& box, const Direction& u, double from) {
    return u.sense * (box[u.index] - from);
}

// Handed out, the panel's hotdog is one closed spline: it lies within 0.5 of
// the offset the tool drew, and the offset within 0.5 of it.
void ExpectHandedOutAsDrawn(tag_t handed_out, const std::vector<tag_t>& drawn) {
    for (int i = 0; i < 100; ++i) {
        const host_testing::Point3 p = support::curve_point(handed_out, i / 100.0);
        double nearest = 1e300;
        for (tag_t t : drawn) nearest = std::min(nearest, support::distance_to_curve(t, p));
        EXPECT_LT(nearest, 0.5) << "handed out at " << p[1] << ", " << p[2];
    }
    for (tag_t t : drawn)
        for (int i = 0; i < 100; ++i) {
            const host_testing::Point3 p = support::curve_point(t, i / 100.0);
            EXPECT_LT(support::distance_to_curve(handed_out, p), 0.5) << "drawn at " << p[1] << ", " << p[2];
        }
}

// Cockpits from a small car to a pickup: the J941 95th-percentile eyellipse
// about each driver's cyclops centroid, rims of 340 mm (sports wheel) to 400
// mm (full-size pickup), columns tilted 20 to 30 degrees from vertical, the
// panel and the wheel moved fore and aft as a small car has them. Each
// analysis answers 0, the panel's hotdog is one loop handed out as drawn,
// and it reaches beyond the mustache, across and up and down, as far as the
// moa reaches beyond the sight point.
void ExpectOrdinaryCockpit(const Cockpit& c, vd_eyellipse_t e) {
    ipv_cockpit::WheelOutline wheel = ipv_cockpit::extract_wheel(c);
    ASSERT_EQ(wheel.result, 0);
    hm_list_p_t gauges = ipv_cockpit::list_of(ipv_cockpit::gauges(c));
    moa_hotdog_output_t* out = nullptr;
    EXPECT_EQ(ipv_cockpit::analyse(c, e, wheel, gauges, &out), 0);
    ASSERT_NE(out, nullptr);
    const std::vector<tag_t> hotdog = support::list_items(out->ip_hotdog);
    ASSERT_EQ(hotdog.size(), 1u) << "one hotdog loop";
    EXPECT_LT(support::distance(support::curve_point(hotdog[0], 0.0), support::curve_point(hotdog[0], 1.0)), 0.01);
    // The offset as the tool draws it on the panel, before it is handed out.
    double sight[3];
    hm_list_p_t moa = nullptr, mustache = nullptr, drawn = nullptr;
    ASSERT_EQ(HM_VD_ipv_create_hotdog_process(&e, wheel.curves, c.wheel_centre.data(), ipv_cockpit::panel_plane(c),
                                              sight, &moa, &mustache, &drawn),
              0);
    ExpectHandedOutAsDrawn(hotdog[0], support::list_items(drawn));
    // Swept by the moa: across and up and down, the drawn hotdog reaches
    // as far beyond the mustache as the moa beyond the sight point.
    const auto moa_box = Box(support::list_items(moa)), mustache_box = Box(support::list_items(mustache));
    const auto hotdog_box = Box(support::list_items(drawn));
    for (const Direction& u : kAcrossAndUpDown) {
        SCOPED_TRACE(u.name);
        const double reach = Reach(moa_box, u, sight[u.index % 3]);
        EXPECT_GT(reach, 0.0);
        EXPECT_NEAR(Reach(hotdog_box, u, 0.0), Reach(mustache_box, u, 0.0) + reach, 0.1);
    }
    for (hm_list_p_t* l : {&moa, &mustache, &drawn, &gauges}) HM_MODL_delete_list(l);
    ipv_cockpit::free_output(out);
    wheel.release();
}

// The mid-size car with `change` made to it.
template <typename Change>
Cockpit MidSizeCarWith(Change change) {
    Cockpit c = kMidSizeCar;
    change(c);
    return c;
}

// Each cockpit is a case of its own, so that the test programme's shards run
// them side by side.
TEST_F(IpvVehicleRangeTest, OrdinaryCockpitOfAMidSizeCar) { ExpectOrdinaryCockpit(kMidSizeCar, Eyellipse(kMidSizeCar)); }

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitColumnTilted20Degrees) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.column_tilt = 20.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitColumnTilted30Degrees) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.column_tilt = 30.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitSportsWheelRim340) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.rim_diameter = 340.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitSmallCarRim370PanelAtX1950) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) {
        c.rim_diameter = 370.0;
        c.panel_x = 1950.0;
    });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitSmallCarRim370WheelAtX2400) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) {
        c.rim_diameter = 370.0;
        c.wheel_centre[0] = 2400.0;
    });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

// A full-size pickup: rim 400, column 30 degrees, the eyes and the wheel
// 150 mm higher.
TEST_F(IpvVehicleRangeTest, OrdinaryCockpitPickupRim400Column30EyesAndWheel150Higher) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) {
        c.rim_diameter = 400.0;
        c.column_tilt = 30.0;
        c.cyclops[2] += 150.0;
        c.wheel_centre[2] += 150.0;
    });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

// Hubs of 60 to 100 mm. The 74 mm hub's edge crosses the spokes' silhouette
// lines between two of its points farther apart than the outline walk's
// reach.
TEST_F(IpvVehicleRangeTest, OrdinaryCockpitHub60) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.hub_diameter = 60.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitHub74) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.hub_diameter = 74.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitHub100) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.hub_diameter = 100.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

// Rims of 386 and 394 mm, and the driver's eyes 13 mm further forward
// (x 2730): the hub's edge crosses the spokes' lines as the 74 mm hub's does.
TEST_F(IpvVehicleRangeTest, OrdinaryCockpitRim386) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.rim_diameter = 386.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitRim394) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.rim_diameter = 394.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitEyesAtX2730) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.cyclops[0] = 2730.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

// Rim sections of 24 to 36 mm. With the 26.5 mm section the trial offsets
// of the stretched mustache on the panel (normal to x) have boxes whose x
// extents differ by the kernel's noise alone.
TEST_F(IpvVehicleRangeTest, OrdinaryCockpitRimSection24) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.rim_section = 24.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitRimSection26AndAHalf) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.rim_section = 26.5; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

TEST_F(IpvVehicleRangeTest, OrdinaryCockpitRimSection36) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) { c.rim_section = 36.0; });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

// A small car: the eyes at x 2669, z 1156, a 351 mm rim of 27 mm section
// about x 2253, z 897 on a column tilted 27.1 degrees, the panel at x 1934.
// The two eye casts of the rim meet in curves that the loop closes with
// joints gapping by up to 0.024 mm, more than the distance tolerance.
TEST_F(IpvVehicleRangeTest, OrdinaryCockpitOfASmallCar) {
    const Cockpit cockpit = MidSizeCarWith([](Cockpit& c) {
        c.cyclops[0] = 2669.0;
        c.cyclops[2] = 1156.0;
        c.wheel_centre[0] = 2253.0;
        c.wheel_centre[2] = 897.0;
        c.panel_x = 1934.0;
        c.rim_diameter = 351.0;
        c.column_tilt = 27.1;
        c.rim_section = 27.0;
    });
    ExpectOrdinaryCockpit(cockpit, Eyellipse(cockpit));
}

}  // namespace
