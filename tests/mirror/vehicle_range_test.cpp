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
public:
    const mc_data_s& Data() const { return data_; }
    // The inside run of the vehicle: its glass aimed at `aim`, pivoting
    // about `pivot`, with the one-face backlite the 2003 engine takes too.
    int Inside(const Vehicle& v, int eye_mode, V aim, V pivot) {
        // An eyellipse instance of its own per vehicle.
        eyellipse_ = std::string("EYELLIPSE_") + std::to_string(++vehicles_);
        mirror_current_runs::make_eyellipse(v, eyellipse_.c_str());
        mirror_current_runs::RunGeometry geometry;
        mc_input_data_t in = mirror_current_runs::inside_input(&geometry, v);
        HM_OBJ_delete_object(in.mirror);
        in.mirror = mirror_vehicle::inside_glass(v, aim);
        const V prime = mirror_vehicle::inside_prime_point(v, aim);
        for (int i = 0; i < 3; ++i) {
            in.mirror_reference_point[i] = pivot[i];
            in.prime_point[i] = prime[i];
        }
        backlite_ = mirror_vehicle::backlite(v, false);
        in.backlite_count = 1;
        in.backlite_faces = backlite_.data();
        in.eye_selection_mode = eye_mode;
        in.eyellipse_rule_name = eyellipse_.c_str();
        HM_VD_MC_release_data(&data_);
        if (Init(in) != 0) return -100;
        return HM_VD_MC_process(&data_);
    }
    // Pass U_'s figures: a view wider than nothing and no wider than a glass
    // of 230 to 280 mm shows from 500 to 800 mm away, the road seen behind
    // the car within a few hundred metres, the glass turned a few degrees
    // from its aim.
    void ExpectPhysical() const {
        const mc_inside_target_s& u = *data_.inside->upper;
        EXPECT_GT(u.ambinocular_angle_checked, 5.0);
        EXPECT_LT(u.ambinocular_angle_checked, 45.0);
        EXPECT_GT(u.ground_distance, 3000.0);
        EXPECT_LT(u.ground_distance, 300000.0);
        EXPECT_LT(std::fabs(u.plan_view_angle), 20.0);
        EXPECT_LT(std::fabs(u.side_view_angle), 20.0);
    }

protected:
    std::vector<tag_t> backlite_;
    std::string eyellipse_;
    int vehicles_ = 0;
};

// Each vehicle's glass aimed at its eye centroids, with the given eye
// selection modes (0 the eyellipse sample farthest from the pivot, 1 the
// nearest, 2 midway).
void InsideOverTheRange(VehicleRangeTest* test, std::initializer_list<int> modes) {
    for (const Vehicle& v : vehicle_range::vehicles())
        for (int mode : modes) {
            SCOPED_TRACE(std::string(v.name) + ", eye mode " + std::to_string(mode));
            const int status = test->Inside(v, mode, mirror_vehicle::eye_centroid(v), v.inside_centre);
            EXPECT_EQ(status, 0) << test->Data().error_text;
            if (status == 0) test->ExpectPhysical();
        }
}

TEST_F(VehicleRangeTest, EveryVehiclesInsideMirrorIsAimedForTheFarthestEye) { InsideOverTheRange(this, {0}); }

// For the nearest and the middle eye the host must unite the mirror's
// views of the two eyes, coplanar sheets on the centering plane bounded by
// cornered outlines.
TEST_F(VehicleRangeTest, EveryVehiclesInsideMirrorIsAimedForTheNearestAndTheMiddleEye) {
    InsideOverTheRange(this, {1, 2});
}

// The sedan's glass pivoting elsewhere, aimed elsewhere, and seen from an
// eyellipse moved with the seat: the run still answers.
TEST_F(VehicleRangeTest, TheSedansInsideMirrorAnswersWithPivotAimAndEyellipseMoved) {
    using mirror_sedan::kSedan;
    const V eye = mirror_vehicle::eye_centroid(kSedan);
    struct Case {
        const char* what;
        V aim_shift, pivot_shift, seat_shift;
    } cases[] = {
        {"pivot 30 mm towards the driver", {0, 0, 0}, {0, -30, 0}, {0, 0, 0}},
        {"pivot 30 mm higher", {0, 0, 0}, {0, 0, 30}, {0, 0, 0}},
        {"aimed 100 mm towards the passenger", {0, 100, 0}, {0, 0, 0}, {0, 0, 0}},
        {"aimed 80 mm lower", {0, 0, -80}, {0, 0, 0}, {0, 0, 0}},
        {"seat 60 mm rearward", {0, 0, 0}, {0, 0, 0}, {60, 0, 0}},
        {"seat 40 mm higher", {0, 0, 0}, {0, 0, 0}, {0, 0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle v = kSedan;
        v.sgrp = mirror_vehicle::add(v.sgrp, c.seat_shift);
        v.heel_z += c.seat_shift[2];
        v.prp_x += c.seat_shift[0];
        const int status =
            Inside(v, 0, mirror_vehicle::add(eye, c.aim_shift), mirror_vehicle::add(v.inside_centre, c.pivot_shift));
        EXPECT_EQ(status, 0) << data_.error_text;
        if (status == 0) ExpectPhysical();
    }
}

// The sedan's inside run with the one-face backlite (the set-up of the
// figures the 2003 example prints beside its own): the turn of pass U_
// from the glass as drawn, the ambinocular angle and where the road is
// first seen, for the eye nearest the pivot and the eye midway (the
// views of the two eyes united as for the range above).
TEST_F(VehicleRangeTest, TheSedansInsideFiguresForTheNearestAndTheMiddleEye) {
    using mirror_sedan::kSedan;
    const V eye = mirror_vehicle::eye_centroid(kSedan);
    {
        SCOPED_TRACE("nearest");
        ASSERT_EQ(Inside(kSedan, 1, eye, kSedan.inside_centre), 0) << data_.error_text;
        const mc_inside_target_s& u = *data_.inside->upper;
        EXPECT_NEAR(u.plan_view_angle, -0.67, 0.05);
        EXPECT_NEAR(u.side_view_angle, -2.15, 0.05);
        EXPECT_NEAR(u.ambinocular_angle_checked, 23.565, 0.02);
        EXPECT_NEAR(u.ground_distance, 13948.0, 50.0);
    }
    {
        SCOPED_TRACE("midway");
        ASSERT_EQ(Inside(kSedan, 2, eye, kSedan.inside_centre), 0) << data_.error_text;
        const mc_inside_target_s& u = *data_.inside->upper;
        EXPECT_NEAR(u.ambinocular_angle_checked, 22.791, 0.02);
        EXPECT_NEAR(u.ground_distance, 14329.0, 50.0);
    }
}

class OutsideRangeTest : public MirrorRecordTest {
protected:
    // The driver's mirror of the vehicle (ECE R46 Class III, kind 1, row 6)
    // on a glass made a sphere of exactly `radius`, with the legal range
    // given.
    int Driver(const Vehicle& v, double radius, double lower, double upper) {
        Vehicle glass = v;
        glass.glass_radius = radius;
        mirror_current_runs::RunGeometry geometry;
        mc_input_data_t in = mirror_current_runs::driver_input(6, &geometry, glass);
        in.lower_legal_radius = lower;
        in.upper_legal_radius = upper;
        HM_VD_MC_release_data(&data_);
        if (Init(in) != 0) return -100;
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
};

// The sedan with its SgRP (and with it the eyes and the aim of the glass)
// from 250 to 700 mm above the ground.
std::vector<Vehicle> sedan_seat_heights() {
    std::vector<Vehicle> out;
    for (double z : {250.0, 300.0, 350.0, 400.0, 450.0, 500.0, 520.0, 550.0, 600.0, 650.0, 700.0}) {
        Vehicle v = mirror_sedan::kSedan;
        v.heel_z += z - v.sgrp[2];
        v.sgrp[2] = z;
        out.push_back(v);
    }
    return out;
}

// A convex glass made exactly R 1200 reads back from its face a hair either
// side of 1200 depending on its aim, which follows the eyes: at a bound it
// is legal and the run certifies whatever the SgRP height; 0.1 mm beyond a
// bound it is refused, low and high.
TEST_F(OutsideRangeTest, AGlassAtALegalBoundIsLegalAtEverySgrpHeight) {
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
    for (const Vehicle& v : sedan_seat_heights())
        for (const Case& c : cases) {
            const double z = v.sgrp[2];
            if (!c.legal && z != 250.0 && z != 520.0 && z != 700.0) continue;
            SCOPED_TRACE("SgRP z " + std::to_string(z) + ", " + c.what);
            const int status = Driver(v, 1200.0, c.lower, c.upper);
            EXPECT_EQ(status, 0) << data_.error_text;
            EXPECT_EQ(OutOfRange(), !c.legal);
            if (status != 0) continue;
            EXPECT_EQ(data_.certifies, c.legal);
            ExpectPhysical();
        }
}

// Each vehicle's own driver mirror, R 1200 at the lower bound.
TEST_F(OutsideRangeTest, EveryVehiclesDriverMirrorAtTheLowerBoundAnswers) {
    for (const Vehicle& v : vehicle_range::vehicles()) {
        SCOPED_TRACE(v.name);
        const int status = Driver(v, 1200.0, 1200.0, 99999.0);
        EXPECT_EQ(status, 0) << data_.error_text;
        if (status != 0) continue;
        EXPECT_FALSE(OutOfRange());
        ExpectPhysical();
    }
}

}  // namespace
