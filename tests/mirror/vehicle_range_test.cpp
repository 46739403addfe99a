// The current engine over the range of vehicles: each vehicle's inside
// mirror with each eye option, the sedan's with its pivot, aim and
// eyellipse moved, and the driver's convex outside mirror at a legal bound
// of its radius from the lowest to the highest SgRP. Every run answers 0
// with figures a driver could see.
#include "hm_vd_mc.h"
#include "host_fixture.h"
#include "mirror_fixtures.h"
#include "vehicle_range.h"

#include "examples/mirror_current_runs.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using mirror_vehicle::V;
using mirror_vehicle::Vehicle;

const char* const kOutOfRange = "\nSpecified radius out of legal range - for study only ";

class VehicleRangeTest : public MirrorRecordTest {
protected:
    // Sets up the inside run of the vehicle: an eyellipse instance of its
    // own, its glass aimed at `aim` pivoting about `pivot`, with the one-face
    // backlite the 2003 engine takes too. The engine works on copies of the
    // glass, backlite and restraints and leaves them as it found them: the
    // runs that follow share them.
    void SetUpInside(const Vehicle& v, V aim, V pivot) {
        eyellipse_ = std::string("EYELLIPSE_") + std::to_string(++vehicles_);
        mirror_current_runs::make_eyellipse(v, eyellipse_.c_str());
        geometry_ = {};
        in_ = mirror_current_runs::inside_input(&geometry_, v);
        HM_OBJ_delete_object(in_.mirror);
        in_.mirror = mirror_vehicle::inside_glass(v, aim);
        const V prime = mirror_vehicle::inside_prime_point(v, aim);
        for (int i = 0; i < 3; ++i) {
            in_.mirror_reference_point[i] = pivot[i];
            in_.prime_point[i] = prime[i];
        }
        backlite_ = mirror_vehicle::backlite(v, false);
        in_.backlite_count = 1;
        in_.backlite_faces = backlite_.data();
        in_.eyellipse_rule_name = eyellipse_.c_str();
    }
    // The run set up last with the eye selection mode (0 the eyellipse
    // sample farthest from the pivot, 1 the nearest, 2 midway).
    int RunInside(int eye_mode) {
        in_.eye_selection_mode = eye_mode;
        HM_VD_MC_release_data(&data_);
        if (Init(in_) != 0) return -100;
        return HM_VD_MC_process(&data_);
    }
    int Inside(const Vehicle& v, int eye_mode, V aim, V pivot) {
        SetUpInside(v, aim, pivot);
        return RunInside(eye_mode);
    }
    // Pass U_'s figures within physical bounds.
    void ExpectPhysical() const {
        const mc_inside_target_s& u = *data_.inside->upper;
        vehicle_range::expect_physical_pass(u.ambinocular_angle_checked, u.ground_distance, u.plan_view_angle,
                                            u.side_view_angle);
    }
    // The vehicle's glass aimed at its eye centroids, with each eye option.
    // For the nearest and the middle eye the host must unite the mirror's
    // views of the two eyes, coplanar sheets on the centering plane bounded
    // by cornered outlines.
    void ExpectEachEyeOptionAnswers(const Vehicle& v) {
        SetUpInside(v, mirror_vehicle::eye_centroid(v), v.inside_centre);
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(std::string(v.name) + ", eye mode " + std::to_string(mode));
            const int status = RunInside(mode);
            EXPECT_EQ(status, 0) << data_.error_text;
            if (status == 0) ExpectPhysical();
        }
    }
    // The sedan's glass pivoting elsewhere, aimed elsewhere, or seen from an
    // eyellipse moved with the seat.
    template <std::size_t N>
    void ExpectTheSedanAnswersMoved(const vehicle_range::Moved (&cases)[N]) {
        using mirror_sedan::kSedan;
        const V eye = mirror_vehicle::eye_centroid(kSedan);
        for (const vehicle_range::Moved& c : cases) {
            SCOPED_TRACE(c.what);
            const Vehicle v = vehicle_range::sedan_with_seat_moved(c.seat_shift);
            const int status = Inside(v, 0, mirror_vehicle::add(eye, c.aim_shift),
                                      mirror_vehicle::add(v.inside_centre, c.pivot_shift));
            EXPECT_EQ(status, 0) << data_.error_text;
            if (status == 0) ExpectPhysical();
        }
    }

    mc_input_data_t in_{};
    mirror_current_runs::RunGeometry geometry_;
    std::vector<tag_t> backlite_;
    std::string eyellipse_;
    int vehicles_ = 0;
};

// Each vehicle is a case of its own, so that the test programme's shards run
// them side by side.
TEST_F(VehicleRangeTest, TheSportsCoupesInsideMirrorIsAimedWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(vehicle_range::kSportsCoupe);
}

TEST_F(VehicleRangeTest, TheSmallHatchbacksInsideMirrorIsAimedWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(vehicle_range::kSmallHatchback);
}

TEST_F(VehicleRangeTest, TheSedansInsideMirrorIsAimedWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(mirror_sedan::kSedan);
}

TEST_F(VehicleRangeTest, TheSuvsInsideMirrorIsAimedWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(vehicle_range::kSuv);
}

TEST_F(VehicleRangeTest, TheFullSizeVansInsideMirrorIsAimedWithEachEyeOption) {
    ExpectEachEyeOptionAnswers(vehicle_range::kFullSizeVan);
}

// The sedan moved: the run still answers.
// The sedan's inside mirror as drawn, seen past its two head restraints:
// what each eye sees of the glass less the restraints' images is a Boolean
// of coplanar sheets that the kernel reads short of a notch of a hundredth
// of a square millimetre at an image's corner. The restrictions are all
// formed; none is given up as out of the viewing range.
TEST_F(VehicleRangeTest, TheSedansInsideMirrorFormsEveryRestrictionPastItsHeadRestraints) {
    mirror_current_runs::make_eyellipse();
    ASSERT_EQ(Init(mirror_current_runs::inside_input(&geometry_)), 0);
    ASSERT_EQ(HM_VD_MC_process(&data_), 0) << data_.error_text;
    for (int i = 0; i < data_.message_count; ++i)
        EXPECT_EQ(std::string(data_.messages[i]).find("out of viewing range"), std::string::npos) << data_.messages[i];
    ExpectPhysical();
}

TEST_F(VehicleRangeTest, TheSedansInsideMirrorAnswersWithItsPivotMoved) {
    ExpectTheSedanAnswersMoved(vehicle_range::kPivotMoves);
}

TEST_F(VehicleRangeTest, TheSedansInsideMirrorAnswersAimedElsewhere) {
    ExpectTheSedanAnswersMoved(vehicle_range::kAimMoves);
}

TEST_F(VehicleRangeTest, TheSedansInsideMirrorAnswersWithItsEyellipseMovedWithTheSeat) {
    ExpectTheSedanAnswersMoved(vehicle_range::kSeatMoves);
}

// The sedan's inside run with the one-face backlite (the set-up of the
// figures the 2003 example prints beside its own): the turn of pass U_
// from the glass as drawn, the ambinocular angle and where the road is
// first seen, for the eye nearest the pivot and the eye midway (the
// views of the two eyes united as for the range above). Both runs share
// one set-up: the second's figures show the first left it as drawn.
TEST_F(VehicleRangeTest, TheSedansInsideFiguresForTheNearestAndTheMiddleEye) {
    using mirror_sedan::kSedan;
    SetUpInside(kSedan, mirror_vehicle::eye_centroid(kSedan), kSedan.inside_centre);
    {
        SCOPED_TRACE("nearest");
        ASSERT_EQ(RunInside(1), 0) << data_.error_text;
        const mc_inside_target_s& u = *data_.inside->upper;
        EXPECT_NEAR(u.plan_view_angle, -0.67, 0.05);
        EXPECT_NEAR(u.side_view_angle, -2.15, 0.05);
        EXPECT_NEAR(u.ambinocular_angle_checked, 23.565, 0.02);
        EXPECT_NEAR(u.ground_distance, 13948.0, 50.0);
    }
    {
        SCOPED_TRACE("midway");
        ASSERT_EQ(RunInside(2), 0) << data_.error_text;
        const mc_inside_target_s& u = *data_.inside->upper;
        EXPECT_NEAR(u.ambinocular_angle_checked, 22.791, 0.02);
        EXPECT_NEAR(u.ground_distance, 14329.0, 50.0);
    }
}

class OutsideRangeTest : public MirrorRecordTest {
protected:
    // The driver's mirror of the vehicle (ECE R46 Class III, kind 1, row 6)
    // on a glass made a sphere of exactly `radius`. The engine works on a
    // copy of the glass: the runs that follow share it.
    void SetUpDriver(const Vehicle& v, double radius) {
        Vehicle glass = v;
        glass.glass_radius = radius;
        geometry_ = {};
        in_ = mirror_current_runs::driver_input(6, &geometry_, glass);
    }
    // The run set up last with the legal range given.
    int RunDriver(double lower, double upper) {
        in_.lower_legal_radius = lower;
        in_.upper_legal_radius = upper;
        HM_VD_MC_release_data(&data_);
        if (Init(in_) != 0) return -100;
        return HM_VD_MC_process(&data_);
    }
    bool OutOfRange() const {
        for (int i = 0; i < data_.message_count; ++i)
            if (data_.messages[i] && std::string(data_.messages[i]) == kOutOfRange) return true;
        return false;
    }
    void ExpectPhysical() const {
        const mc_outside_result_s& o = *data_.outside;
        EXPECT_GT(o.ambinocular_angle_at_ground_pv, 0.0);
        EXPECT_LT(o.max_ambinocular_angle_pv, 90.0);
        EXPECT_LT(std::fabs(o.mirror_rotation_angle_pv), 45.0);
        EXPECT_LT(std::fabs(o.mirror_rotation_angle_ls), 45.0);
        EXPECT_TRUE(std::isfinite(o.first->inboard_deviation) && std::isfinite(o.first->outboard_deviation));
        EXPECT_NEAR(o.surface->radius, 1200.0, 1e-6);
    }
    // A convex glass made exactly R 1200 reads back from its face a hair
    // either side of 1200 depending on its aim, which follows the eyes: at
    // a bound it is legal and the run certifies whatever the SgRP height;
    // 0.1 mm beyond a bound it is refused, low and high (tried at the
    // lowest, the sedan's own and the highest SgRP).
    void ExpectLegalAtTheBoundsWithTheSgrpAt(std::initializer_list<double> heights) {
        struct Case {
            const char* what;
            double lower, upper;
            bool legal;
        } cases[] = {
            {"at the lower bound", 1200.0, 99999.0, true},
            {"at the upper bound", 100.0, 1200.0, true},
            {"0.1 mm below the lower bound", 1200.1, 99999.0, false},
            {"0.1 mm above the upper bound", 100.0, 1199.9, false},
        };
        for (double z : heights) {
            // The sedan with its SgRP (and with it the eyes and the aim of
            // the glass) at z above the ground.
            Vehicle v = mirror_sedan::kSedan;
            v.heel_z += z - v.sgrp[2];
            v.sgrp[2] = z;
            SetUpDriver(v, 1200.0);
            for (const Case& c : cases) {
                if (!c.legal && z != 250.0 && z != 520.0 && z != 700.0) continue;
                SCOPED_TRACE("SgRP z " + std::to_string(z) + ", " + c.what);
                const int status = RunDriver(c.lower, c.upper);
                EXPECT_EQ(status, 0) << data_.error_text;
                EXPECT_EQ(OutOfRange(), !c.legal);
                if (status != 0) continue;
                EXPECT_EQ(data_.certifies, c.legal);
                ExpectPhysical();
            }
        }
    }
    // The vehicle's own driver mirror, R 1200 at the lower bound.
    void ExpectTheDriverMirrorAnswersAtTheLowerBound(const Vehicle& v) {
        SCOPED_TRACE(v.name);
        SetUpDriver(v, 1200.0);
        const int status = RunDriver(1200.0, 99999.0);
        EXPECT_EQ(status, 0) << data_.error_text;
        if (status != 0) return;
        EXPECT_FALSE(OutOfRange());
        ExpectPhysical();
    }

    mc_input_data_t in_{};
    mirror_current_runs::RunGeometry geometry_;
};

// The sedan's SgRP from 250 to 700 mm above the ground, in two cases so that
// the test programme's shards run them side by side.
TEST_F(OutsideRangeTest, AGlassAtALegalBoundIsLegalWithTheSgrp250To450High) {
    ExpectLegalAtTheBoundsWithTheSgrpAt({250.0, 300.0, 350.0, 400.0, 450.0});
}

TEST_F(OutsideRangeTest, AGlassAtALegalBoundIsLegalWithTheSgrp500To700High) {
    ExpectLegalAtTheBoundsWithTheSgrpAt({500.0, 520.0, 550.0, 600.0, 650.0, 700.0});
}

// Each vehicle is a case of its own.
TEST_F(OutsideRangeTest, TheSportsCoupesDriverMirrorAtTheLowerBoundAnswers) {
    ExpectTheDriverMirrorAnswersAtTheLowerBound(vehicle_range::kSportsCoupe);
}

TEST_F(OutsideRangeTest, TheSmallHatchbacksDriverMirrorAtTheLowerBoundAnswers) {
    ExpectTheDriverMirrorAnswersAtTheLowerBound(vehicle_range::kSmallHatchback);
}

TEST_F(OutsideRangeTest, TheSedansDriverMirrorAtTheLowerBoundAnswers) {
    ExpectTheDriverMirrorAnswersAtTheLowerBound(mirror_sedan::kSedan);
}

TEST_F(OutsideRangeTest, TheSuvsDriverMirrorAtTheLowerBoundAnswers) {
    ExpectTheDriverMirrorAnswersAtTheLowerBound(vehicle_range::kSuv);
}

TEST_F(OutsideRangeTest, TheFullSizeVansDriverMirrorAtTheLowerBoundAnswers) {
    ExpectTheDriverMirrorAnswersAtTheLowerBound(vehicle_range::kFullSizeVan);
}

}  // namespace
