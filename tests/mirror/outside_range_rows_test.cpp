// The current engine's outside mirrors over the vehicle classes, in the
// pairwise rows of outside_range_rows.h: the driver's mirror (ECE R46.02
// Class III far), the passenger's (Class III near) and the passenger's with
// a second target 300 mm wide (the row that checks one); flat glass and
// convex glass of R 889 and R 2500; the pivot on the glass and 5 to 35 mm
// behind it. Each run answers 0, its mirror points lie on the aimed glass,
// its aim and field are those of a mirror a driver can use, and a second
// target is seen on the aimed glass too.
#include "hm_vd_mc.h"
#include "outside_range_rows.h"
#include "outside_runs.h"

#include <cmath>
#include <string>

namespace {

using namespace outside_range_rows;

constexpr int kPassengerSecondTargetRow = 4;

class OutsideRangeRowsTest : public OutsideGlassTest {
protected:
    void ExpectEachRowAnswers(int vehicle_index) {
        const mirror_vehicle::Vehicle& v = vehicle(vehicle_index);
        mirror_current_runs::make_eyellipse(v);
        for (const Row& r : kRows[vehicle_index]) {
            SCOPED_TRACE(std::string(v.name) + ", " + describe(r));
            mc_input_data_t in = outside_runs::input(v, side(r.mirror), shape(r.glass), radius(r.glass), r.depth);
            const bool second = r.mirror == Mirror::kPassengerTwoTargets;
            if (second) {
                in.standard_row = kPassengerSecondTargetRow;
                in.second_target_point[0] = second_target_x(v);
            }
            const int status = Run(in);
            EXPECT_EQ(status, 0) << data_.error_text;
            if (status != 0) {
                EXPECT_FALSE(data_.certifies) << "a run that stops does not certify";
                continue;
            }
            const outside_glass::Figures f = Read();
            EXPECT_LT(f.off_glass, data_.distance_tolerance);
            EXPECT_LT(std::fabs(f.plan), 20.0);
            EXPECT_LT(std::fabs(f.side), 20.0);
            const mc_outside_result_s& o = *data_.outside;
            EXPECT_GT(o.max_ambinocular_angle_pv, 5.0);
            EXPECT_LT(o.max_ambinocular_angle_pv, 60.0);
            if (second) expect_second_target_on_glass(o, Result("ROTMIRROR"), data_.distance_tolerance);
        }
    }
};

// Each vehicle is a case of its own, so that the shards run them side by side.
TEST_F(OutsideRangeRowsTest, TheSportsCoupesOutsideMirrorsAnswer) { ExpectEachRowAnswers(0); }
TEST_F(OutsideRangeRowsTest, TheSmallHatchbacksOutsideMirrorsAnswer) { ExpectEachRowAnswers(1); }
TEST_F(OutsideRangeRowsTest, TheSedansOutsideMirrorsAnswer) { ExpectEachRowAnswers(2); }
TEST_F(OutsideRangeRowsTest, TheSuvsOutsideMirrorsAnswer) { ExpectEachRowAnswers(3); }
TEST_F(OutsideRangeRowsTest, TheFullSizeVansOutsideMirrorsAnswer) { ExpectEachRowAnswers(4); }

}  // namespace
