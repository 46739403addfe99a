// Band runs behind the front wheel across the range of vehicles, small car
// to van: each vehicle's real tire, track and floor height, the underbody
// floor and the rocker's rounded lower face behind the wheel, a mud flap
// that reaches low or none at all, contours from 4 to 20 degrees by 4. The
// run ends without a fault and bands both faces: the floor one band for
// each interval it sees whole, the strip between the two landing lines of
// the straight throw; the rocker (whose contour lines run from the tread's
// edge to the face's inner edge) bands of every interval between its
// contour angles.
#include "stone_fixtures.h"

#include "omvra.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A vehicle: tire (section width mm / aspect ratio % / rim inches), the
// tread width W, the track (the tread's outer edge lies at y = track / 2,
// so the lateral base is track - W), the floor's height over the ground.
struct Vehicle {
    const char* id;
    double section_width, aspect, rim_inches;
    double tread, track, floor_z;
    double diameter() const { return rim_inches * 25.4 + 2.0 * section_width * aspect / 100.0; }
    double radius() const { return diameter() / 2.0; }
};

void PrintTo(const Vehicle& v, std::ostream* os) { *os << v.id; }

const Vehicle kVehicles[] = {
    {"SmallCar_175_65R14", 175, 65, 14, 145, 1410, 150},
    {"CompactCar_205_55R16", 205, 55, 16, 170, 1540, 165},
    {"MidSizeCar_225_45R17", 225, 45, 17, 190, 1580, 200},
    {"LargeSaloon_245_45R18", 245, 45, 18, 205, 1610, 180},
    {"SportUtility_235_55R19", 235, 55, 19, 200, 1640, 260},
    {"Van_235_65R16C", 235, 65, 16, 200, 1700, 300},
};

// The floor sees this much of the tread next to the rocker's rounded face.
constexpr double kFloorStrip = 50.0;
constexpr double kRockerRadius = 150.0;
// The floor and the rocker run 2.1 m rearwards from just behind the flap.
constexpr double kFaceLength = 2100.0;
constexpr double kLaunchPastBottomDeg = 30.0;
// The flap's lower edge, 82 mm above the ground, stands where it stops the
// stones steeper than 10 degrees (mid-way between two contour angles).
constexpr double kFlapBottom = 82.0;
constexpr double kFlapStopsDeg = 10.0;
constexpr double kFlapToFloor = 20.0;
constexpr double kFirstAngle = 4.0, kLastAngle = 20.0, kAngleStep = 4.0;
constexpr int kIntervals = 4;
constexpr int kFirstColour = 101;

class VehicleRangeTest : public StoneTest, public testing::WithParamInterface<Vehicle> {
protected:
    void set_up(const Vehicle& v, bool flap) {
        HM_VD_SI_free_data(rec_.get());
        rec_ = std::make_unique<si_data_s>();
        ASSERT_EQ(HM_VD_SI_initialize_data(rec_.get(), 2, flap ? 1 : 0), 0);
        const double r = v.radius();
        rec_->tire_diameter = v.diameter();
        rec_->tread_width = v.tread;
        rec_->lateral_base = v.track - v.tread;
        rec_->launch_offset = r * std::cos(kLaunchPastBottomDeg * kRad);
        rec_->launch_height = r - r * std::cos(kLaunchPastBottomDeg * kRad);
        rec_->wheel_centre[2] = r;
        launch_x_ = r * std::sin(kLaunchPastBottomDeg * kRad);
        flap_x_ = launch_x_ + (kFlapBottom - rec_->launch_height) / std::tan(kFlapStopsDeg * kRad);
        front_ = std::max(flap_x_, r) + kFlapToFloor;
        inner_ = v.track / 2.0 - v.tread + kFloorStrip;
        floor_z_ = v.floor_z;
        rec_->face_tags[0] = horizontal_face(v.floor_z, front_, front_ + kFaceLength, 0, inner_);
        rec_->face_tags[1] = rocker(v);
        if (flap) rec_->blocking_tags[0] = mud_flap(v);
        rec_->mode = 1;
        rec_->options[SI_OPT_BLOCKING_SHADOWS] = 1;
        rec_->options[SI_OPT_COLOUR_TABLE] = 1;
        rec_->options[SI_OPT_BAND_GRIDS] = 1;
        // One colour per interval: a band's colour tells its interval.
        rec_->colour_count = kIntervals;
        rec_->colour_table = static_cast<int*>(SM_alloc(kIntervals * sizeof(int)));
        for (int k = 0; k < kIntervals; ++k) rec_->colour_table[k] = kFirstColour + k;
        rec_->contour_angle_input[0] = kFirstAngle;
        rec_->contour_angle_input[1] = kLastAngle;
        rec_->contour_angle_input[2] = kAngleStep;
    }
    // The rocker's lower face: a quadratic sheet from the floor's edge round
    // to the outboard side, along the floor's length.
    tag_t rocker(const Vehicle& v) const {
        const double y0 = inner_, y1 = inner_ + kRockerRadius, z0 = v.floor_z, z1 = v.floor_z + kRockerRadius;
        const double x0 = front_, x1 = front_ + kFaceLength;
        const double poles[] = {x0, y0, z0, x0, y1, z0, x0, y1, z1, x1, y0, z0, x1, y1, z0, x1, y1, z1};
        return faces_of(host_testing::make_bspline_sheet(2, 3, poles, 1, 2)).at(0);
    }
    // A mud flap across the whole tread, from its lower edge up to the floor.
    tag_t mud_flap(const Vehicle& v) const {
        const double corner[3] = {flap_x_, v.track / 2.0 - v.tread - 30.0, kFlapBottom};
        const double across[3] = {0, v.tread + 60.0, 0}, up[3] = {0, 0, v.floor_z - kFlapBottom};
        return host_testing::make_planar_sheet(corner, across, up);
    }
    // Where a stone thrown from the launch point at the elevation lands on
    // the floor (the straight throw).
    double landing_x(double elevation_deg) const {
        return launch_x_ + (floor_z_ - rec_->launch_height) / std::tan(elevation_deg * kRad);
    }
    // The intervals whose two landing lines lie on the floor, below the
    // flap's stopping angle when there is a flap.
    std::vector<int> floor_intervals(bool flap) const {
        std::vector<int> out;
        for (int k = 0; k < kIntervals; ++k) {
            const double low = kFirstAngle + kAngleStep * k, high = low + kAngleStep;
            if (landing_x(low) <= front_ + kFaceLength && landing_x(high) >= front_ && (!flap || high < kFlapStopsDeg))
                out.push_back(k);
        }
        return out;
    }
    // The bands of the face by interval (from their colours): their areas.
    std::vector<std::vector<double>> bands_by_interval(int face) const {
        std::vector<std::vector<double>> areas(kIntervals);
        for (tag_t band : list_items(rec_->face_results[face]->band_list)) {
            int colour = 0;
            HM_OBJ_ask_color(band, &colour);
            const int k = colour - kFirstColour;
            EXPECT_TRUE(k >= 0 && k < kIntervals) << "colour " << colour;
            if (k >= 0 && k < kIntervals) areas[k].push_back(host_testing::surface_area(band));
        }
        return areas;
    }
    // Whether the run drew a contour line of the angle on the face.
    bool drawn(int face, double angle) const {
        for (tag_t c : list_items(rec_->face_results[face]->contour_list)) {
            char name[32] = {0};
            HM_OBJ_ask_name(c, name, sizeof name);
            if (std::atoi(name) == static_cast<int>(angle)) return true;
        }
        return false;
    }
    double launch_x_ = 0.0, flap_x_ = 0.0, front_ = 0.0, inner_ = 0.0, floor_z_ = 0.0;
};

TEST_P(VehicleRangeTest, EveryIntervalGivesItsBandsWithALowFlapOrWithoutOne) {
    const Vehicle& v = GetParam();
    for (bool flap : {false, true}) {
        SCOPED_TRACE(flap ? "flap down to 82 mm" : "no flap");
        set_up(v, flap);
        ASSERT_EQ(HM_VD_SI_main(rec_.get()), 0);
        ASSERT_NE(rec_->face_results[0], nullptr);
        ASSERT_NE(rec_->face_results[1], nullptr);
        // The floor: one band for each interval it sees whole, the strip
        // between the landing lines of the interval's two angles over the
        // tread the floor covers.
        const std::vector<int> seen = floor_intervals(flap);
        const std::vector<std::vector<double>> floor = bands_by_interval(0);
        for (int k = 0; k < kIntervals; ++k) {
            SCOPED_TRACE("floor, interval " + std::to_string(k));
            const bool whole = std::count(seen.begin(), seen.end(), k) > 0;
            ASSERT_EQ(floor[k].size(), whole ? 1u : 0u);
            if (!whole) continue;
            const double low = kFirstAngle + kAngleStep * k;
            const double strip = (landing_x(low) - landing_x(low + kAngleStep)) * kFloorStrip;
            EXPECT_NEAR(floor[k][0], strip, 1e-3 * strip);
        }
        // The rocker: bands of positive area; without a flap, bands for
        // every interval between two contour angles the run drew on it
        // (with one, the nearest neighbour of a contour line may be one of
        // the angle below, and its interval then has no band there).
        const std::vector<std::vector<double>> rocker = bands_by_interval(1);
        int bands = 0;
        for (int k = 0; k < kIntervals; ++k) {
            SCOPED_TRACE("rocker, interval " + std::to_string(k));
            for (double area : rocker[k]) EXPECT_GT(area, 0.0);
            bands += static_cast<int>(rocker[k].size());
            const double low = kFirstAngle + kAngleStep * k;
            if (!flap && drawn(1, low) && drawn(1, low + kAngleStep)) {
                EXPECT_FALSE(rocker[k].empty());
            }
        }
        EXPECT_GT(bands, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleRangeTest, testing::ValuesIn(kVehicles),
                         [](const testing::TestParamInfo<Vehicle>& info) { return std::string(info.param.id); });

}  // namespace
