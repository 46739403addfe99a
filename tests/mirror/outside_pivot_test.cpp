// An outside mirror turned about a pivot in its housing, behind the glass:
// the run reflects by the glass wherever the pivot sits. The certification
// example's driver mirror with its pivot up to 40 mm behind the glass, and
// a passenger mirror across its radii with the pivot 20 mm behind.
#include "hm_vd_mc.h"
#include "outside_runs.h"

#include <string>

namespace {

using mirror_vehicle::V;
using mirror_vehicle::Vehicle;
using outside_glass::Figures;

class OutsidePivotTest : public OutsideGlassTest {};

// The example's driver mirror (R 1400 with its bezel) with only the pivot
// moved behind the glass along its normal: the mirror points lie on the
// aimed glass and the aim and deviations move only by the turn about the
// deeper pivot. (A sphere through the pivot instead of the glass put them
// as far off the glass as the pivot sits, and turned the aim from -2.70 to
// -1.78 degrees and the inboard deviation from 8.9 to 30.6 mm at 20 mm.)
TEST_F(OutsidePivotTest, TheDriverMirrorReflectsByItsGlassWithThePivotUpTo40MmBehindIt) {
    using mirror_sedan::kSedan;
    const V n = mirror_vehicle::glass_normal(kSedan);
    Figures on_glass;
    for (double depth : {0.0, 10.0, 20.0, 30.0, 40.0}) {
        SCOPED_TRACE("pivot " + std::to_string(depth) + " mm behind the glass");
        mirror_current_runs::RunGeometry geometry;
        mc_input_data_t in = mirror_current_runs::driver_input(6, &geometry);
        for (int i = 0; i < 3; ++i) in.mirror_reference_point[i] = kSedan.glass_centre[i] - depth * n[i];
        ASSERT_EQ(Run(in), 0) << data_.error_text;
        const Figures f = Read();
        if (depth == 0.0) {
            EXPECT_LT(f.off_glass, data_.distance_tolerance);
            EXPECT_NEAR(f.plan, -2.70, 0.01);
            EXPECT_NEAR(f.inboard, 8.9, 0.1);
            on_glass = f;
            continue;
        }
        ExpectOnlyTheTurnMoved(f, on_glass, depth);
        EXPECT_NEAR(f.plan, on_glass.plan, 0.1);
        EXPECT_NEAR(f.side, on_glass.side, 0.1);
    }
}

// The passenger's convex mirror of the sedan with its SgRP 502 mm high
// (ECE R46.02 Class III near, kind 2), R 2450 to 2970: its inboard mirror
// point lies a millimetre beyond the glass's inboard edge, and a pivot 20 mm
// behind the glass changes neither that nor the verdict. The deviations run
// smoothly with the radius. (Reflected by a sphere through the pivot, the
// mirror points lay 20 mm behind the glass, where a sight line along x
// from them crosses the glass although the glass does not show them: the
// deviation's sign came out positive and the mirror certified.)
TEST_F(OutsidePivotTest, APassengerMirrorsDeviationsAndVerdictFollowItsGlassAcrossTheRadii) {
    using outside_glass::Shape;
    using outside_glass::Side;
    Vehicle v = mirror_sedan::kSedan;
    v.heel_z += 502.0 - v.sgrp[2];
    v.sgrp[2] = 502.0;
    Figures previous;
    bool first = true;
    for (double radius : {2450.0, 2600.0, 2700.0, 2750.0, 2800.0, 2970.0}) {
        SCOPED_TRACE("R " + std::to_string(radius));
        ASSERT_EQ(Run(outside_runs::input(v, Side::kPassenger, Shape::kConvex, radius, 0.0)), 0) << data_.error_text;
        const Figures on_glass = Read();
        const bool certifies = data_.certifies;
        EXPECT_LT(on_glass.inboard, 0.0);
        EXPECT_GT(on_glass.outboard, 0.0);
        ASSERT_EQ(Run(outside_runs::input(v, Side::kPassenger, Shape::kConvex, radius, 20.0)), 0)
            << data_.error_text;
        const Figures deep = Read();
        ExpectOnlyTheTurnMoved(deep, on_glass, 20.0);
        EXPECT_LT(deep.inboard, 0.0);
        EXPECT_EQ(data_.certifies, certifies);
        if (!first) {
            EXPECT_NEAR(deep.inboard, previous.inboard, 1.0);
            EXPECT_NEAR(deep.outboard, previous.outboard, 2.0);
        }
        previous = deep;
        first = false;
    }
}

}  // namespace
