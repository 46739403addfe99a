// The current engine's outside mirrors over the range of vehicles with the
// pivot in the housing: every mirror kind (the driver's and the passenger's
// glass, convex and flat) on each vehicle from the sports coupe to the
// full-size van, its pivot 5, 20 and 35 mm behind the glass. Each run
// answers 0, its mirror points lie on the aimed glass, and its aim and
// deviations differ from the run with the pivot on the glass by no more than
// the turn about the deeper pivot explains.
#include "hm_vd_mc.h"
#include "outside_runs.h"
#include "vehicle_range.h"

#include <string>

namespace {

using mirror_vehicle::Vehicle;
using outside_glass::Figures;
using outside_glass::Shape;
using outside_glass::Side;

class OutsidePivotRangeTest : public OutsideGlassTest {
protected:
    void ExpectEveryKindReflectsByItsGlass(const Vehicle& v) {
        for (const outside_glass::Kind& k : outside_glass::kKinds) {
            SCOPED_TRACE(std::string(v.name) + ", " + k.what + " mirror");
            const int on_glass_status = Run(outside_runs::input(v, k.side, k.shape, v.glass_radius, 0.0));
            ASSERT_EQ(on_glass_status, 0) << data_.error_text;
            const Figures on_glass = Read();
            EXPECT_LT(on_glass.off_glass, data_.distance_tolerance);
            for (double depth : {5.0, 20.0, 35.0}) {
                SCOPED_TRACE("pivot " + std::to_string(depth) + " mm behind the glass");
                const int status = Run(outside_runs::input(v, k.side, k.shape, v.glass_radius, depth));
                EXPECT_EQ(status, 0) << data_.error_text;
                if (status == 0) ExpectOnlyTheTurnMoved(Read(), on_glass, depth);
            }
        }
    }
};

// Each vehicle is a case of its own, so that the test programme's shards run
// them side by side.
TEST_F(OutsidePivotRangeTest, TheSportsCoupesOutsideMirrorsReflectByTheirGlass) {
    ExpectEveryKindReflectsByItsGlass(vehicle_range::kSportsCoupe);
}

TEST_F(OutsidePivotRangeTest, TheSmallHatchbacksOutsideMirrorsReflectByTheirGlass) {
    ExpectEveryKindReflectsByItsGlass(vehicle_range::kSmallHatchback);
}

TEST_F(OutsidePivotRangeTest, TheSedansOutsideMirrorsReflectByTheirGlass) {
    ExpectEveryKindReflectsByItsGlass(mirror_sedan::kSedan);
}

TEST_F(OutsidePivotRangeTest, TheSuvsOutsideMirrorsReflectByTheirGlass) {
    ExpectEveryKindReflectsByItsGlass(vehicle_range::kSuv);
}

TEST_F(OutsidePivotRangeTest, TheFullSizeVansOutsideMirrorsReflectByTheirGlass) {
    ExpectEveryKindReflectsByItsGlass(vehicle_range::kFullSizeVan);
}

}  // namespace
