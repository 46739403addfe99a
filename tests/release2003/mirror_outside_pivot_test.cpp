// The 2003 engine's outside mirrors over the range of vehicles with the
// pivot in the housing: the driver's and the passenger's glass, convex and
// flat, on each vehicle from the sports coupe to the full-size van, the
// pivot 5, 20 and 35 mm behind the glass, against ECE R46.01 (standard 1,
// eyes 635 mm above the SgRP; the ground 4 m wide from the car's side at
// 20 m behind the eyes). Each run answers 0, its mirror points lie on the
// aimed glass, and its aim and deviations differ from the run with the pivot
// on the glass by no more than the turn about the deeper pivot explains.
#include "hm_vd_mc.h"

#include "../mirror/outside_glass.h"
#include "../mirror/vehicle_range.h"
#include "host_fixture.h"
#include "omvra.h"
#include "toolbox/detail/owners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using mirror_vehicle::Vehicle;
using outside_glass::Figures;
using outside_glass::Shape;
using outside_glass::Side;

double in_radius(Shape shape, const Vehicle& v) { return shape == Shape::kConvex ? v.glass_radius : 0.0; }

class Release2003OutsidePivotTest : public HostTest {
protected:
    void TearDown() override {
        HM_VD_MC_release_data(&data_);
        HostTest::TearDown();
    }
    int Run(const Vehicle& v, Side side, Shape shape, tag_t glass, double depth) {
        const bool driver = side == Side::kDriver;
        mc_input_data_2003_t in{};
        in.mirror_kind = driver ? 1 : 2;
        in.standard = 1;
        in.result_layer = 200;
        in.mirror_sheet = glass;
        const mirror_vehicle::V prime = outside_glass::prime_point(glass, side);
        const mirror_vehicle::V pivot = outside_glass::pivot(v, side, depth);
        for (int i = 0; i < 3; ++i) {
            in.eye_reference_point[i] = v.sgrp[i];
            in.pivot_point[i] = pivot[i];
            in.prime_point[i] = prime[i];
        }
        in.mirror_shape = shape == Shape::kConvex ? 1 : 0;
        in.mirror_radius[0] = shape == Shape::kConvex ? v.glass_radius : 0.0;
        in.mirror_radius[1] = 100.0;
        in.mirror_radius[2] = 999999.0;
        in.standard_distance = 20000.0;
        in.standard_width = 4000.0;
        in.caller_points[0][1] = driver ? v.car_side : -v.car_side;
        HM_VD_MC_release_data(&data_);
        if (HM_VD_MC_init_data(&in, &data_) != 0) return -100;
        return HM_VD_MC_process(&data_);
    }
    tag_t Result(const char* name) const { return outside_glass::result_named(*data_.outside, name); }
    // The aim, the deviations, and the farther of the two mirror points of
    // the deviations (the run's point objects) from the aimed glass.
    Figures Read() const { return outside_glass::read_figures(*data_.outside, Result("ROTMIRROR")); }
    void ExpectEveryKindReflectsByItsGlass(const Vehicle& v) {
        for (const outside_glass::Kind& k : outside_glass::kKinds) {
            SCOPED_TRACE(std::string(v.name) + ", " + k.what + " mirror");
            // The engine turns a copy of the glass: the runs share it.
            const tag_t glass = outside_glass::glass(v, k.side, k.shape, v.glass_radius);
            ASSERT_EQ(Run(v, k.side, k.shape, glass, 0.0), 0);
            const Figures on_glass = Read();
            EXPECT_LT(on_glass.off_glass, data_.distance_tolerance);
            for (double depth : {5.0, 20.0, 35.0}) {
                SCOPED_TRACE("pivot " + std::to_string(depth) + " mm behind the glass");
                const int status = Run(v, k.side, k.shape, glass, depth);
                EXPECT_EQ(status, 0);
                if (status == 0)
                    outside_glass::expect_only_the_turn_moved(Read(), on_glass, depth, in_radius(k.shape, v),
                                                              data_.distance_tolerance);
            }
        }
    }

    mc_data_2003_s data_{};
};

TEST_F(Release2003OutsidePivotTest, TheSportsCoupesOutsideMirrorsReflectByTheirGlass) {
    ExpectEveryKindReflectsByItsGlass(vehicle_range::kSportsCoupe);
}

TEST_F(Release2003OutsidePivotTest, TheSmallHatchbacksOutsideMirrorsReflectByTheirGlass) {
    ExpectEveryKindReflectsByItsGlass(vehicle_range::kSmallHatchback);
}

TEST_F(Release2003OutsidePivotTest, TheSedansOutsideMirrorsReflectByTheirGlass) {
    ExpectEveryKindReflectsByItsGlass(mirror_sedan::kSedan);
}

TEST_F(Release2003OutsidePivotTest, TheSuvsOutsideMirrorsReflectByTheirGlass) {
    ExpectEveryKindReflectsByItsGlass(vehicle_range::kSuv);
}

TEST_F(Release2003OutsidePivotTest, TheFullSizeVansOutsideMirrorsReflectByTheirGlass) {
    ExpectEveryKindReflectsByItsGlass(vehicle_range::kFullSizeVan);
}

}  // namespace
