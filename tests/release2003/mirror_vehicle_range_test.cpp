// The 2003 mirror engine over the range of vehicles, run as its dialog
// calls it: each vehicle's inside mirror through its one-face backlite with
// each eye option, the sedan's with its pivot, aim and eyellipse moved, and
// the driver's convex outside mirror at a legal bound of its radius from the
// lowest to the highest SgRP. Every run answers 0 with figures a driver
// could see; a glass that cannot show the eye is still refused.
#include "hm_vd_mc.h"

#include "../mirror/vehicle_range.h"
#include "examples/mirror_eyellipse.h"
#include "host_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using mirror_vehicle::V;
using mirror_vehicle::Vehicle;

const char* const kBadStartText = "\nWARNING - Possible bad initial mirror position";
const char* const kOutOfRange = "\nSpecified radius out of legal range - for study only ";

class Release2003VehicleRangeTest : public HostTest {
public:
    // FMVSS 111 (standard 0, eyes from the eyellipse): the vehicle's glass
    // aimed at `aim` pivoting about `pivot`, the one-face backlite, the rear
    // head restraints as 250 x 200 sheets facing the driver; 20 degrees of
    // view, the road seen from 61000 mm. `eye_type` as the dialog gives it:
    // 0 the sample farthest from the pivot, 1 the nearest, 2 the middle.
    // The glass, eyellipse, head restraints and backlite are set up once:
    // the engine turns a copy of the glass and leaves the caller's geometry
    // as it found it, so the runs that follow share them.
    void SetUpInside(const Vehicle& v, V aim, V pivot, tag_t glass = NULL_TAG) {
        eyellipse_ = "EYE_" + std::to_string(++vehicles_);
        eyellipse_made_ = mirror_eyellipse::make(eyellipse_.c_str(), v);
        prefix_ = "root:" + eyellipse_ + ":";
        if (glass == NULL_TAG) glass = mirror_vehicle::inside_glass(v, aim);
        restraints_ = mirror_vehicle::head_restraint_sheets(v);
        in_ = {};
        in_.mirror_kind = 0;
        in_.standard = 0;
        in_.result_layer = 200;
        in_.eyellipse_name = prefix_.c_str();
        const V prime = mirror_vehicle::inside_prime_point(v, aim);
        for (int i = 0; i < 3; ++i) {
            in_.eye_reference_point[i] = v.sgrp[i];
            in_.pivot_point[i] = pivot[i];
            in_.prime_point[i] = prime[i];
        }
        in_.mirror_sheet = glass;
        in_.backlite_sheet = mirror_vehicle::backlite_sheets(v, false)[0];
        in_.standard_distance = 61000.0;
        in_.standard_angle = 20.0;
        in_.standard_width = 2.0 * 61000.0 * std::tan(10.0 * M_PI / 180.0);
        in_.mt_restriction_count = static_cast<int>(restraints_.size());
        in_.mt_restrictions = restraints_.data();
    }
    // The run set up last with the eye type.
    int RunInside(int eye_type) {
        if (eyellipse_made_ != 0) return -100;
        in_.eye_type = eye_type;
        HM_VD_MC_release_data(&data_);
        if (HM_VD_MC_init_data(&in_, &data_) != 0) return -101;
        return HM_VD_MC_process(&data_);
    }
    int Inside(const Vehicle& v, int eye_type, V aim, V pivot, tag_t glass = NULL_TAG) {
        SetUpInside(v, aim, pivot, glass);
        return RunInside(eye_type);
    }
    // Pass U_'s figures within physical bounds.
    void ExpectPhysical() const {
        const mc_inside_pass_s& u = *data_.inside->up;
        vehicle_range::expect_physical_pass(u.ambinocular_angle[0], u.ground_distance, u.plan_angle, u.side_angle);
    }
    // The vehicle's glass aimed at its eye centroids, with each eye option.
    // The vision triangle's judge unites the two outer eyes' views of
    // mirror and backlite, coplanar sheets on the centering plane; on the
    // van they meet along their edges.
    void ExpectEachEyeOptionAnswers(const Vehicle& v) {
        SetUpInside(v, mirror_vehicle::eye_centroid(v), v.inside_centre);
        for (int eye_type : {0, 1, 2}) {
            SCOPED_TRACE(std::string(v.name) + ", eye type " + std::to_string(eye_type));
            const int status = RunInside(eye_type);
            EXPECT_EQ(status, 0);
            if (status == 0) ExpectPhysical();
        }
    }
    // The sedan's glass pivoting elsewhere, aimed elsewhere, or seen from an
    // eyellipse moved with the seat, for the default eye.
    template <std::size_t N>
    void ExpectTheSedanAnswersMoved(const vehicle_range::Moved (&cases)[N]) {
        using mirror_sedan::kSedan;
        const V eye = mirror_vehicle::eye_centroid(kSedan);
        for (const vehicle_range::Moved& c : cases) {
            SCOPED_TRACE(c.what);
            const Vehicle v = vehicle_range::sedan_with_seat_moved(c.seat_shift);
            const int status = Inside(v, 0, mirror_vehicle::add(eye, c.aim_shift),
                                      mirror_vehicle::add(v.inside_centre, c.pivot_shift));
            EXPECT_EQ(status, 0);
            if (status == 0) ExpectPhysical();
        }
    }
    int Count(const char* text) const {
        int n = 0;
        for (int i = 0; i < data_.message_count; ++i) n += std::string(data_.messages[i]) == text;
        return n;
    }
    // Runs the outside input: it answers 0 with the radius legal and
    // figures a driver could see.
    void ExpectOutsideRunAnswers(mc_input_data_2003_t* in) {
        HM_VD_MC_release_data(&data_);
        ASSERT_EQ(HM_VD_MC_init_data(in, &data_), 0);
        EXPECT_EQ(HM_VD_MC_process(&data_), 0);
        EXPECT_EQ(Count(kOutOfRange), 0);
        const mc_outside_result_s& o = *data_.outside;
        EXPECT_GT(o.ambinocular_angle_at_ground, 0.0);
        EXPECT_LT(o.max_ambinocular_angle, 90.0);
        EXPECT_LT(std::fabs(o.mirror_rotation_angle_pv), 45.0);
        EXPECT_LT(std::fabs(o.mirror_rotation_angle_ls), 45.0);
        EXPECT_GT(o.first->achieved_width, 0.0);
    }
    void TearDown() override {
        HM_VD_MC_release_data(&data_);
        HostTest::TearDown();
    }

protected:
    mc_input_data_2003_t in_{};
    mc_data_2003_s data_{};
    int eyellipse_made_ = 0;
    std::string eyellipse_, prefix_;
    int vehicles_ = 0;
    std::vector<tag_t> restraints_;
};

// The sedan of the 2003 example, glass aimed at the eye centroids: the
// search starts from the glass as drawn, so the farthest and the middle
// eye sample aim it as the nearest does.
TEST_F(Release2003VehicleRangeTest, TheSedansInsideMirrorIsAimedForTheFarthestAndTheMiddleEye) {
    using mirror_sedan::kSedan;
    const V eye = mirror_vehicle::eye_centroid(kSedan);
    const struct {
        const char* what;
        int eye_type;
        double plan, side, ambinocular, ground;
    } cases[] = {
        {"farthest (the default)", 0, 2.05, -3.88, 21.07, 14707.0},
        {"middle", 2, 0.86, -2.69, 22.79, 14331.0},
    };
    SetUpInside(kSedan, eye, kSedan.inside_centre);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RunInside(c.eye_type), 0);
        EXPECT_EQ(Count(kBadStartText), 0);
        const mc_inside_pass_s& u = *data_.inside->up;
        EXPECT_NEAR(u.plan_angle, c.plan, 0.05);
        EXPECT_NEAR(u.side_angle, c.side, 0.05);
        EXPECT_NEAR(u.ambinocular_angle[0], c.ambinocular, 0.1);
        EXPECT_NEAR(u.ground_distance, c.ground, 50.0);
    }
}

// A glass drawn facing forward shows the driver nothing, drawn as it is or
// turned from facing rearward: the search warns of its start and the run
// stops with 3.
TEST_F(Release2003VehicleRangeTest, AGlassThatCannotShowTheEyeStillWarnsOfABadStart) {
    using mirror_sedan::kSedan;
    const V c = kSedan.inside_centre;
    const double corner[3] = {c[0], c[1] + 125.0, c[2] - 32.5}, across[3] = {0, -250, 0}, up[3] = {0, 0, 65};
    const tag_t forward = host_testing::make_planar_sheet(corner, across, up);
    EXPECT_EQ(Inside(kSedan, 0, mirror_vehicle::eye_centroid(kSedan), c, forward), 3);
    EXPECT_EQ(Count(kBadStartText), 1);
    // It says which step stopped it.
    EXPECT_EQ(Count("\nInside mirror analysis failed: the search for the mirror's aim"), 1);
}

// Each vehicle is a case of its own, so that the test programme's shards run
// them side by side.
TEST_F(Release2003VehicleRangeTest, TheSportsCoupesInsideMirrorIsAimedWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(vehicle_range::kSportsCoupe);
}

TEST_F(Release2003VehicleRangeTest, TheSmallHatchbacksInsideMirrorIsAimedWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(vehicle_range::kSmallHatchback);
}

TEST_F(Release2003VehicleRangeTest, TheSedansInsideMirrorIsAimedWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(mirror_sedan::kSedan);
}

TEST_F(Release2003VehicleRangeTest, TheSuvsInsideMirrorIsAimedWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(vehicle_range::kSuv);
}

TEST_F(Release2003VehicleRangeTest, TheFullSizeVansInsideMirrorIsAimedWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(vehicle_range::kFullSizeVan);
}

// The sedan moved, for the default eye: the run still answers.
TEST_F(Release2003VehicleRangeTest, TheSedansInsideMirrorAnswersWithItsPivotMoved) {
    ExpectTheSedanAnswersMoved(vehicle_range::kPivotMoves);
}

TEST_F(Release2003VehicleRangeTest, TheSedansInsideMirrorAnswersAimedElsewhere) {
    ExpectTheSedanAnswersMoved(vehicle_range::kAimMoves);
}

TEST_F(Release2003VehicleRangeTest, TheSedansInsideMirrorAnswersWithItsEyellipseMovedWithTheSeat) {
    ExpectTheSedanAnswersMoved(vehicle_range::kSeatMoves);
}

// ECE R46.01 class III (kind 1, standard 1, eyes 635 mm above the SgRP):
// the vehicle's glass R 1200 at the lower and at the upper legal bound. The
// engine turns a copy of the glass: both runs share it.
void ExpectTheDriverMirrorAnswersAtEitherBound(Release2003VehicleRangeTest* test, const Vehicle& v) {
    const tag_t glass = mirror_vehicle::glass_patch(v, 1200.0, v.glass_width, v.glass_height);
    const V prime = mirror_vehicle::edge_middle(glass, {0.0, 1.0, 0.0});
    for (const bool lower : {true, false}) {
        SCOPED_TRACE(std::string(v.name) + " SgRP z " + std::to_string(v.sgrp[2]) +
                     (lower ? ", at the lower bound" : ", at the upper bound"));
        mc_input_data_2003_t in{};
        in.mirror_kind = 1;
        in.standard = 1;
        in.result_layer = 200;
        in.mirror_sheet = glass;
        for (int i = 0; i < 3; ++i) {
            in.eye_reference_point[i] = v.sgrp[i];
            in.pivot_point[i] = v.glass_centre[i];
            in.prime_point[i] = prime[i];
        }
        in.mirror_shape = 1;
        in.mirror_radius[0] = 1200.0;
        in.mirror_radius[1] = lower ? 1200.0 : 100.0;
        in.mirror_radius[2] = lower ? 999999.0 : 1200.0;
        in.standard_distance = 20000.0;
        in.standard_width = 4000.0;
        in.caller_points[0][1] = v.car_side;
        test->ExpectOutsideRunAnswers(&in);
    }
}

// The sedan's SgRP from 250 to 700 mm and each vehicle's own: the outside
// runs are light, one case holds them.
TEST_F(Release2003VehicleRangeTest, ADriverMirrorAtALegalBoundAnswersAtEverySgrpHeight) {
    std::vector<Vehicle> rows;
    for (double z : {250.0, 400.0, 520.0, 700.0}) {
        Vehicle v = mirror_sedan::kSedan;
        v.heel_z += z - v.sgrp[2];
        v.sgrp[2] = z;
        rows.push_back(v);
    }
    for (const Vehicle& v : {vehicle_range::kSportsCoupe, vehicle_range::kSmallHatchback, mirror_sedan::kSedan,
                             vehicle_range::kSuv, vehicle_range::kFullSizeVan})
        rows.push_back(v);
    for (const Vehicle& v : rows) ExpectTheDriverMirrorAnswersAtEitherBound(this, v);
}

}  // namespace
