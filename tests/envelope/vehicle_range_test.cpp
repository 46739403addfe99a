// The tire envelope over the range of real wheels: the example's wheel and
// tires from a small car's 185/65 R15 to a pickup's 285/70 R17 (and a wide,
// low 225/45 R17), each with its travel and lock, their sections made over the wheel's travel and lock; and a
// section whose outline walk stops short fails the run.
#include "envelope_fixtures.h"

#include "examples/front_wheel_spindle.h"
#include "tire_envelope.h"

using namespace envelope_test;

namespace {

class VehicleRangeTest : public EnvelopeTest {
protected:
    struct Curves {
        int count = 0;
        tag_t splines[64] = {};
        tag_t profile = 0, wheel = 0, tire = 0, spindle = 0;
    };
    // The wheel's spindle file in the tool instance and its tire in the block.
    void set_up(const front_wheel::Wheel& w) {
        store_spindle_file(front_wheel::spindle_file(w));
        params_->rim_diameter = w.tire.rim_diameter();
        const auto half = front_wheel::half_profile(w.tire);
        params_->num_profile_pts = static_cast<int>(half.size());
        for (size_t i = 0; i < half.size(); ++i) {
            params_->profile_pts[i][0] = half[i][0];
            params_->profile_pts[i][1] = half[i][1];
        }
    }
    int run(Curves* c) {
        return create_tire_envelope_curves(params_.get(), &c->count, c->splines, &c->profile, &c->wheel, &c->tire,
                                           &c->spindle);
    }
};

TEST_F(VehicleRangeTest, EveryWheelGivesItsSectionsOverItsTravel) {
    struct Row {
        const char* what;
        front_wheel::Wheel wheel;
    };
    // Size designation, then track, wheel centre height, toe, camber,
    // jounce, rebound and lock.
    const Row rows[] = {
        {"the example's 235/55 R18", front_wheel::example_wheel()},
        {"small car 185/65 R15", {{185.0, 65.0, 15.0}, 1460.0, 310.0, 0.1, -0.5, 75.0, 85.0, 38.0}},
        {"wide, low 225/45 R17", {{225.0, 45.0, 17.0}, 1550.0, 315.0, 0.1, -0.8, 70.0, 80.0, 36.0}},
        {"pickup 285/70 R17", {{285.0, 70.0, 17.0}, 1720.0, 410.0, 0.2, 0.0, 100.0, 110.0, 32.0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        params_->create_sheet = 0;
        set_up(r.wheel);
        Curves c;
        ASSERT_EQ(run(&c), 0);
        EXPECT_EQ(c.count, 19);
        EXPECT_EQ(host_testing::status_texts().back(), "Done Processing");
        EXPECT_NEAR(params_->design_point[1], r.wheel.track / 2, 1e-3);
        // The sections' box: up to the tire's top at full jounce and across no
        // wider than the tire turned to full lock.
        double box[6] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (int i = 0; i < c.count; ++i) {
            double b[6];
            ASSERT_EQ(HM_MODL_ask_bounding_box(c.splines[i], b), 0);
            for (int k = 0; k < 3; ++k) box[k] = std::min(box[k], b[k]), box[k + 3] = std::max(box[k + 3], b[k + 3]);
        }
        const double top = r.wheel.centre_z + r.wheel.tire.radius() + r.wheel.jounce;
        EXPECT_NEAR(box[5], top, 2.0);
        const double lock = r.wheel.lock * front_wheel::kDeg;
        const double reach = r.wheel.tire.radius() * std::sin(lock) + r.wheel.tire.width / 2 * std::cos(lock);
        EXPECT_LE(box[4] - box[1], 2.0 * reach + 10.0);
        EXPECT_GT(box[4] - box[1], r.wheel.tire.width);
        TearDown();
    }
}

TEST_F(VehicleRangeTest, AnOutlineWalkThatStopsShortFailsItsSectionAndTheRun) {
    // With the concavity sensitivity at 1 the walk's reach is the profile's
    // largest spacing: on the example's wheel some sections find no point
    // within it before their end point.
    set_up(front_wheel::example_wheel());
    params_->concavity = 1.0;
    Curves c;
    EXPECT_EQ(run(&c), 1);
    EXPECT_LT(c.count, 19);
    EXPECT_TRUE(dialog_shown("Radial Section", "short of its end point"));
    EXPECT_EQ(host_testing::status_texts().back(), "Done Processing - An ERROR occured");
    EXPECT_TRUE(syslog_has("failed"));
}

}  // namespace
