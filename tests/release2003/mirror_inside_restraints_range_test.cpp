// The 2003 engine's inside mirror seen past the rear head restraints, the
// glass turned a little from its aim as a fitter leaves it: the vision
// triangle's judge unites what each eye still sees past the restraints'
// images, coplanar sheets whose outlines nearly share the images' edges.
// And the glass turned and tipped as drivers leave it, which the turning
// search brings back into the eye's view and aims.
#include "hm_vd_mc.h"

#include "../mirror/inside_restraints_range.h"
#include "../mirror/vehicle_range.h"
#include "examples/mirror_eyellipse.h"
#include "host_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using mirror_vehicle::V;
using mirror_vehicle::Vehicle;
namespace irr = inside_restraints_range;

class Release2003InsideRestraintsTest : public HostTest {
public:
    // How the glass sits: aimed at the vehicle's eye centroids, then turned
    // `plan` degrees about +z and tipped `tip` degrees face down about its
    // centre; glass and pivot `lowered` mm; the pivot `pivot_above` mm above
    // the glass's centre.
    struct Glass {
        double plan, tip, lowered, pivot_above;
    };
    // FMVSS 111 through the one-face backlite, the rear head restraints as
    // 250 x 200 sheets facing the driver (unless `past_restraints` is
    // false), for the eye type given: 0, or the run's code; pass U_ within
    // physical bounds.
    int RunTurned(const Vehicle& v, int eye_type, const Glass& g = {-1.3, 3.0, 0.0, 0.0},
                  bool past_restraints = true) {
        const std::string name = "EYE_" + std::to_string(++runs_);
        if (mirror_eyellipse::make(name.c_str(), v) != 0) return -100;
        prefix_ = "root:" + name + ":";
        const V eye = mirror_vehicle::eye_centroid(v);
        Vehicle lowered = v;
        lowered.inside_centre[2] -= g.lowered;
        restraints_ = mirror_vehicle::head_restraint_sheets(v);
        mc_input_data_2003_t in{};
        in.mirror_kind = 0;
        in.standard = 0;
        in.result_layer = 200;
        in.eye_type = eye_type;
        in.eyellipse_name = prefix_.c_str();
        const V prime = irr::turned_prime_point(lowered, eye, g.plan, g.tip);
        for (int i = 0; i < 3; ++i) {
            in.eye_reference_point[i] = v.sgrp[i];
            in.pivot_point[i] = lowered.inside_centre[i];
            in.prime_point[i] = prime[i];
        }
        in.pivot_point[2] += g.pivot_above;
        in.mirror_sheet = irr::turned_inside_glass(lowered, eye, g.plan, g.tip);
        in.backlite_sheet = mirror_vehicle::backlite_sheets(v, false)[0];
        in.standard_distance = 61000.0;
        in.standard_angle = 20.0;
        in.standard_width = 2.0 * 61000.0 * std::tan(10.0 * M_PI / 180.0);
        if (past_restraints) {
            in.mt_restriction_count = static_cast<int>(restraints_.size());
            in.mt_restrictions = restraints_.data();
        }
        HM_VD_MC_release_data(&data_);
        if (HM_VD_MC_init_data(&in, &data_) != 0) return -101;
        const int status = HM_VD_MC_process(&data_);
        if (status != 0) return status;
        const mc_inside_pass_s& u = *data_.inside->up;
        vehicle_range::expect_physical_pass(u.ambinocular_angle[0], u.ground_distance, u.plan_angle, u.side_angle);
        return 0;
    }
    const mc_data_2003_s& Data() const { return data_; }
    // The run's messages, one after the other.
    std::string Messages() const {
        std::string all;
        for (int i = 0; i < data_.message_count; ++i) all += data_.messages[i];
        return all;
    }

protected:
    void TearDown() override {
        HM_VD_MC_release_data(&data_);
        HostTest::TearDown();
    }

    mc_data_2003_s data_{};
    std::string prefix_;
    std::vector<tag_t> restraints_;
    int runs_ = 0;
};

// The SUV's and the van's glass turned as a fitter leaves it (1.3 degrees in
// plan, tipped 3 degrees face down), seen past their head restraints with
// each eye type.
void ExpectEachEyeTypeAnswers(Release2003InsideRestraintsTest* test, const Vehicle& v) {
    for (int eye_type : {0, 1, 2}) {
        SCOPED_TRACE(std::string(v.name) + ", eye type " + std::to_string(eye_type));
        EXPECT_EQ(test->RunTurned(v, eye_type), 0) << test->Messages();
    }
}

TEST_F(Release2003InsideRestraintsTest, TheSuvsTurnedGlassAnswersPastItsHeadRestraintsWithEachEyeType) {
    ExpectEachEyeTypeAnswers(this, vehicle_range::kSuv);
}

TEST_F(Release2003InsideRestraintsTest, TheVansTurnedGlassAnswersPastItsHeadRestraintsWithEachEyeType) {
    ExpectEachEyeTypeAnswers(this, vehicle_range::kFullSizeVan);
}

// The sedan's glass as its driver left it: turned 2.5 degrees in plan
// either way about its centre and tipped 0.1 degrees face down, glass and
// pivot 1 mm lower, the pivot 5 mm above the glass's centre, the farthest
// eye of the 95th percentile eyellipse. Turned clockwise seen from above,
// the glass shows that eye's vertical plane nothing of its view, and the
// search, which measured its side correction on that plane, stopped at its
// first step ("Possible bad initial mirror position"); turned in plan
// alone until the plane cuts the view, it aims the glass where the current
// engine does on the same set-up (PV 4.569 degrees, ambinocular 21.0
// degrees; the engines' LS differ by their eyes).
TEST_F(Release2003InsideRestraintsTest, TheSedansGlassTurnedByItsDriverIsAimed) {
    for (double plan : {2.5, -2.5}) {
        SCOPED_TRACE("turned " + std::to_string(plan) + " deg about +z");
        ASSERT_EQ(RunTurned(mirror_sedan::kSedan, 0, {plan, 0.1, 1.0, 5.0}), 0) << Messages();
    }
    const mc_inside_pass_s& u = *Data().inside->up;
    EXPECT_NEAR(u.plan_angle, 4.569, 0.1);
    EXPECT_NEAR(u.ambinocular_angle[0], 21.0, 0.5);
}

// The glass of each vehicle as drivers leave it: turned 1 to 3 degrees
// either way in plan and tipped 1.5 degrees either way, each eye type, the
// view unrestricted (the restraints' tests above judge the view past them,
// at a cost the sanitizers make long). The
// 60 combinations over the five vehicles run too long under the sanitizers:
// each vehicle runs each eye type once, the turn going round with the
// vehicle and the eye type, so that every turn meets every eye type.
constexpr struct {
    double plan, tip;
} kDriverTurns[] = {{1.0, 1.5}, {-3.0, -1.5}, {3.0, -1.5}, {-1.0, 1.5}};

void ExpectEachTurnIsAimed(Release2003InsideRestraintsTest* test, int vehicle_index) {
    const Vehicle* const vehicles[] = {&vehicle_range::kSportsCoupe, &vehicle_range::kSmallHatchback,
                                       &mirror_sedan::kSedan, &vehicle_range::kSuv, &vehicle_range::kFullSizeVan};
    const Vehicle& v = *vehicles[vehicle_index];
    for (int eye_type : {0, 1, 2}) {
        const auto& turn = kDriverTurns[(vehicle_index + eye_type) % 4];
        SCOPED_TRACE(std::string(v.name) + ", glass turned " + std::to_string(turn.plan) + " deg in plan and tipped " +
                     std::to_string(turn.tip) + " deg, eye type " + std::to_string(eye_type));
        EXPECT_EQ(test->RunTurned(v, eye_type, {turn.plan, turn.tip, 0.0, 0.0}, false), 0) << test->Messages();
    }
}

TEST_F(Release2003InsideRestraintsTest, TheSportsCoupesGlassTurnedByItsDriverIsAimed) { ExpectEachTurnIsAimed(this, 0); }
TEST_F(Release2003InsideRestraintsTest, TheSmallHatchbacksGlassTurnedByItsDriverIsAimed) {
    ExpectEachTurnIsAimed(this, 1);
}
TEST_F(Release2003InsideRestraintsTest, TheSedansGlassTurnedEitherWayIsAimed) { ExpectEachTurnIsAimed(this, 2); }
TEST_F(Release2003InsideRestraintsTest, TheSuvsGlassTurnedByItsDriverIsAimed) { ExpectEachTurnIsAimed(this, 3); }
TEST_F(Release2003InsideRestraintsTest, TheVansGlassTurnedByItsDriverIsAimed) { ExpectEachTurnIsAimed(this, 4); }

}  // namespace

