// The current engine's inside mirror seen past the rear head restraints in
// the higher vehicles, the glass turned a little from its aim: the run
// unites what each eye still sees of the mirror past the restraints'
// images, coplanar sheets whose outlines nearly share the images' edges.
#include "hm_vd_mc.h"
#include "host_fixture.h"
#include "inside_restraints_range.h"
#include "mirror_fixtures.h"
#include "vehicle_range.h"

#include "examples/mirror_current_runs.h"

#include <string>

namespace {

using mirror_vehicle::V;
using mirror_vehicle::Vehicle;
namespace irr = inside_restraints_range;

class InsideRestraintsRangeTest : public MirrorRecordTest {
protected:
    // The vehicle's inside run (FMVSS 111 set-up, the two-face backlite) on
    // standards row `row`, its glass aimed at the eye centroids and turned
    // `plan` and `tip` degrees about its centre, the pivot moved by
    // `pivot_shift`; with or without the head restraints.
    int Run(const Vehicle& v, int row, int eye_mode, int size, double plan, double tip, V pivot_shift,
            bool restraints = true) {
        mirror_current_runs::make_eyellipse(v, "EYELLIPSE_95");
        geometry_ = {};
        mc_input_data_t in = mirror_current_runs::inside_input(&geometry_, v);
        const V eye = mirror_vehicle::eye_centroid(v);
        HM_OBJ_delete_object(in.mirror);
        in.mirror = irr::turned_inside_glass(v, eye, plan, tip);
        const V prime = irr::turned_prime_point(v, eye, plan, tip);
        for (int i = 0; i < 3; ++i) {
            in.mirror_reference_point[i] = v.inside_centre[i] + pivot_shift[i];
            in.prime_point[i] = prime[i];
        }
        if (!restraints) in.mirror_target_restriction_count = 0;
        in.standard_row = row;
        in.eye_selection_mode = eye_mode;
        in.eyellipse_size = size;
        HM_VD_MC_release_data(&data_);
        if (Init(in) != 0) return -100;
        return HM_VD_MC_process(&data_);
    }

public:
    // The vehicle's glass turned 1.3 degrees in plan and tipped 3 degrees
    // face down, FMVSS 111, the eye option given: 0, or the run's code, its
    // pass U_ within physical bounds.
    int RunTurned(const Vehicle& v, int eye_mode) {
        const int status = Run(v, 0, eye_mode, 0, -1.3, 3.0, {0.0, 0.0, 0.0});
        if (status != 0) return status;
        const mc_inside_target_s& u = *data_.inside->upper;
        vehicle_range::expect_physical_pass(u.ambinocular_angle_checked, u.ground_distance, u.plan_view_angle,
                                            u.side_view_angle);
        return 0;
    }

protected:
    mirror_current_runs::RunGeometry geometry_;
};

// The sedan's body raised 124 mm, its SgRP at a van's 644 mm above the
// road, its glass turned -1.3 degrees in plan and tipped 3 degrees, its
// pivot moved (-11, -16, 5): ADR 14/02 (row 3) for the eye nearest the
// pivot with the eyellipse's own axes. The head restraints take nothing off
// pass U_: its figures are those of the run without them.
TEST_F(InsideRestraintsRangeTest, AVanHeightSedanWithItsGlassTurnedAnswersAsWithoutRestraints) {
    const Vehicle v = irr::raised(mirror_sedan::kSedan, 124.0);
    struct Figures {
        double ambinocular, ground, plan, side;
    } without{}, with{};
    for (bool restraints : {false, true}) {
        SCOPED_TRACE(restraints ? "with the head restraints" : "without");
        const int status = Run(v, 3, 1, -1, -1.3, 3.0, {-11.0, -16.0, 5.0}, restraints);
        ASSERT_EQ(status, 0) << data_.error_text;
        const mc_inside_target_s& u = *data_.inside->upper;
        (restraints ? with : without) = {u.ambinocular_angle_checked, u.ground_distance, u.plan_view_angle,
                                         u.side_view_angle};
        vehicle_range::expect_physical_pass(u.ambinocular_angle_checked, u.ground_distance, u.plan_view_angle,
                                            u.side_view_angle);
    }
    EXPECT_NEAR(with.ambinocular, without.ambinocular, 1e-6);
    EXPECT_NEAR(with.ground, without.ground, 1e-3);
    EXPECT_NEAR(with.plan, without.plan, 1e-6);
    EXPECT_NEAR(with.side, without.side, 1e-6);
}

// The SUV's and the van's glass turned as a fitter leaves it, seen past
// their head restraints with each eye option.
void ExpectEachEyeOptionAnswers(InsideRestraintsRangeTest* test, const Vehicle& v) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(std::string(v.name) + ", eye mode " + std::to_string(mode));
        EXPECT_EQ(test->RunTurned(v, mode), 0);
    }
}

TEST_F(InsideRestraintsRangeTest, TheSuvsTurnedGlassAnswersPastItsHeadRestraintsWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(this, vehicle_range::kSuv);
}

TEST_F(InsideRestraintsRangeTest, TheVansTurnedGlassAnswersPastItsHeadRestraintsWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(this, vehicle_range::kFullSizeVan);
}

}  // namespace
