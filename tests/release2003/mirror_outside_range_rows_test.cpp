// The 2003 engine's outside mirrors over the vehicle classes, in the
// pairwise rows of outside_range_rows.h: the driver's and the passenger's
// mirror against ECE R46.01 (standard 1, eyes 635 mm above the SgRP; the
// ground 4 m wide from the car's side at 20 m behind the eyes), and the
// passenger's against the Japan row's second, far-side target 300 mm wide
// as well; flat glass and convex glass of R 889 and R 2500; the pivot on the
// glass and 5 to 35 mm behind it. Each run answers 0, its mirror points lie
// on the aimed glass, its aim and field are those of a mirror a driver can
// use, and a second target is seen on the aimed glass too.
#include "hm_vd_mc.h"

#include "../mirror/outside_range_rows.h"
#include "host_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace outside_range_rows;

constexpr int kEceR4601 = 1;
constexpr int kJapanSecondTarget = 4;

class Release2003OutsideRangeRowsTest : public HostTest {
protected:
    void TearDown() override {
        HM_VD_MC_release_data(&data_);
        HostTest::TearDown();
    }
    int Run(const mirror_vehicle::Vehicle& v, const Row& r) {
        const bool driver = r.mirror == Mirror::kDriver;
        const tag_t glass = outside_glass::glass(v, side(r.mirror), shape(r.glass), radius(r.glass));
        mc_input_data_2003_t in{};
        in.mirror_kind = driver ? 1 : 2;
        in.standard = r.mirror == Mirror::kPassengerTwoTargets ? kJapanSecondTarget : kEceR4601;
        in.result_layer = 200;
        in.mirror_sheet = glass;
        const mirror_vehicle::V prime = outside_glass::prime_point(glass, side(r.mirror));
        const mirror_vehicle::V pivot = outside_glass::pivot(v, side(r.mirror), r.depth);
        for (int i = 0; i < 3; ++i) {
            in.eye_reference_point[i] = v.sgrp[i];
            in.pivot_point[i] = pivot[i];
            in.prime_point[i] = prime[i];
        }
        in.mirror_shape = r.glass == Glass::kFlat ? 0 : 1;
        in.mirror_radius[0] = radius(r.glass);
        in.mirror_radius[1] = 100.0;
        in.mirror_radius[2] = 999999.0;
        in.standard_distance = 20000.0;
        in.standard_width = 4000.0;
        in.caller_points[0][1] = driver ? v.car_side : -v.car_side;
        in.caller_points[1][0] = second_target_x(v);
        HM_VD_MC_release_data(&data_);
        if (HM_VD_MC_init_data(&in, &data_) != 0) return -100;
        return HM_VD_MC_process(&data_);
    }
    std::string Messages() const {
        std::string all;
        for (int i = 0; i < data_.message_count; ++i) all += data_.messages[i];
        return all;
    }
    void ExpectEachRowAnswers(int vehicle_index) {
        const mirror_vehicle::Vehicle& v = vehicle(vehicle_index);
        for (const Row& r : kRows[vehicle_index]) {
            SCOPED_TRACE(std::string(v.name) + ", " + describe(r));
            const int status = Run(v, r);
            EXPECT_EQ(status, 0) << Messages();
            if (status != 0) continue;
            const tag_t aimed = outside_glass::result_named(*data_.outside, "ROTMIRROR");
            const outside_glass::Figures f = outside_glass::read_figures(*data_.outside, aimed);
            EXPECT_LT(f.off_glass, data_.distance_tolerance);
            EXPECT_LT(std::fabs(f.plan), 20.0);
            EXPECT_LT(std::fabs(f.side), 20.0);
            EXPECT_GT(data_.outside->max_ambinocular_angle, 5.0);
            EXPECT_LT(data_.outside->max_ambinocular_angle, 60.0);
            if (r.mirror == Mirror::kPassengerTwoTargets)
                expect_second_target_on_glass(*data_.outside, aimed, data_.distance_tolerance);
        }
    }

    mc_data_2003_s data_{};
};

// Each vehicle is a case of its own, so that the shards run them side by side.
TEST_F(Release2003OutsideRangeRowsTest, TheSportsCoupesOutsideMirrorsAnswer) { ExpectEachRowAnswers(0); }
TEST_F(Release2003OutsideRangeRowsTest, TheSmallHatchbacksOutsideMirrorsAnswer) { ExpectEachRowAnswers(1); }
TEST_F(Release2003OutsideRangeRowsTest, TheSedansOutsideMirrorsAnswer) { ExpectEachRowAnswers(2); }
TEST_F(Release2003OutsideRangeRowsTest, TheSuvsOutsideMirrorsAnswer) { ExpectEachRowAnswers(3); }
TEST_F(Release2003OutsideRangeRowsTest, TheFullSizeVansOutsideMirrorsAnswer) { ExpectEachRowAnswers(4); }

}  // namespace
