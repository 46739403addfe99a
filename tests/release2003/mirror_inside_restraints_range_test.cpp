// The 2003 engine's inside mirror seen past the rear head restraints, the
// glass turned a little from its aim as a fitter leaves it: the vision
// triangle's judge unites what each eye still sees past the restraints'
// images, coplanar sheets whose outlines nearly share the images' edges.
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
    // FMVSS 111 through the one-face backlite, the rear head restraints as
    // 250 x 200 sheets facing the driver: the vehicle's glass aimed at its
    // eye centroids, turned 1.3 degrees in plan and tipped 3 degrees face
    // down about its centre, pivoting there, for the eye type given. 0, or
    // the run's code; pass U_ within physical bounds.
    int RunTurned(const Vehicle& v, int eye_type) {
        const std::string name = "EYE_" + std::to_string(++runs_);
        if (mirror_eyellipse::make(name.c_str(), v) != 0) return -100;
        prefix_ = "root:" + name + ":";
        const V eye = mirror_vehicle::eye_centroid(v);
        constexpr double kPlan = -1.3, kTip = 3.0;
        restraints_ = mirror_vehicle::head_restraint_sheets(v);
        mc_input_data_2003_t in{};
        in.mirror_kind = 0;
        in.standard = 0;
        in.result_layer = 200;
        in.eye_type = eye_type;
        in.eyellipse_name = prefix_.c_str();
        const V prime = irr::turned_prime_point(v, eye, kPlan, kTip);
        for (int i = 0; i < 3; ++i) {
            in.eye_reference_point[i] = v.sgrp[i];
            in.pivot_point[i] = v.inside_centre[i];
            in.prime_point[i] = prime[i];
        }
        in.mirror_sheet = irr::turned_inside_glass(v, eye, kPlan, kTip);
        in.backlite_sheet = mirror_vehicle::backlite_sheets(v, false)[0];
        in.standard_distance = 61000.0;
        in.standard_angle = 20.0;
        in.standard_width = 2.0 * 61000.0 * std::tan(10.0 * M_PI / 180.0);
        in.mt_restriction_count = static_cast<int>(restraints_.size());
        in.mt_restrictions = restraints_.data();
        HM_VD_MC_release_data(&data_);
        if (HM_VD_MC_init_data(&in, &data_) != 0) return -101;
        const int status = HM_VD_MC_process(&data_);
        if (status != 0) return status;
        const mc_inside_pass_s& u = *data_.inside->up;
        vehicle_range::expect_physical_pass(u.ambinocular_angle[0], u.ground_distance, u.plan_angle, u.side_angle);
        return 0;
    }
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

}  // namespace

