// The current engine's runs of the outside mirrors of outside_glass.h as
// its dialog takes them: against ECE R46.02 Class III (the ground 4 m wide
// from the car's side at 20 m behind the eyes; ocular points by the back
// angle), the driver's glass as kind 1 (Class III far), the passenger's as
// kind 2 (Class III near).
#ifndef CARVELL_TESTS_MIRROR_OUTSIDE_RUNS_H
#define CARVELL_TESTS_MIRROR_OUTSIDE_RUNS_H

#include "examples/mirror_current_runs.h"
#include "mirror_fixtures.h"
#include "outside_glass.h"
#include "toolbox/detail/owners.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace outside_runs {

using outside_glass::Shape;
using outside_glass::Side;

constexpr int kDriverRow = 6;      // ECE R46.02 Class III far
constexpr int kPassengerRow = 8;   // ECE R46.02 Class III near

// The dialog's input for the vehicle's glass, its pivot `depth` behind it.
inline mc_input_data_t input(const mirror_vehicle::Vehicle& v, Side side, Shape shape, double radius, double depth) {
    const bool driver = side == Side::kDriver;
    mc_input_data_t in = mirror_current_runs::base_input(driver ? 1 : 2, driver ? kDriverRow : kPassengerRow, v);
    in.mirror = outside_glass::glass(v, side, shape, radius);
    const mirror_vehicle::V prime = outside_glass::prime_point(in.mirror, side);
    const mirror_vehicle::V pivot = outside_glass::pivot(v, side, depth);
    for (int i = 0; i < 3; ++i) {
        in.mirror_reference_point[i] = pivot[i];
        in.prime_point[i] = prime[i];
    }
    in.mirror_shape = shape == Shape::kConvex ? 1 : 0;
    in.user_radius = shape == Shape::kConvex ? radius : 0.0;
    in.standard_distance = 20000.0;
    in.standard_value = 4000.0;
    in.first_target_point[1] = driver ? v.car_side : -v.car_side;
    return in;
}

}  // namespace outside_runs

// Runs of outside mirrors, read against the aimed glass itself.
class OutsideGlassTest : public MirrorRecordTest {
protected:
    int Run(const mc_input_data_t& in) {
        HM_VD_MC_release_data(&data_);
        if (Init(in) != 0) return -100;
        return HM_VD_MC_process(&data_);
    }
    tag_t Result(const char* name) const { return outside_glass::result_named(*data_.outside, name); }
    // The aim, the deviations, and the farther of the inboard and the
    // outboard mirror point (the run's two point objects) from the aimed
    // glass.
    outside_glass::Figures Read() const { return outside_glass::read_figures(*data_.outside, Result("ROTMIRROR")); }
    // The run just read, its pivot `depth` behind the glass, against `on_glass`.
    void ExpectOnlyTheTurnMoved(const outside_glass::Figures& deep, const outside_glass::Figures& on_glass,
                                double depth) const {
        outside_glass::expect_only_the_turn_moved(deep, on_glass, depth, data_.outside->surface->radius,
                                                  data_.distance_tolerance);
    }
};

#endif
