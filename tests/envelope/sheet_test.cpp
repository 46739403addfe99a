// The envelope sheet through section curves, and the placeholder block of a
// failed sheet.
#include "envelope_fixtures.h"
#include "envelope_outline.h"

#include "tire_envelope.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace carvell::envelope;
using namespace envelope_test;

namespace {

class SheetTest : public EnvelopeTest {
protected:
    // Half circles of radius 350 about the y axis at y = 0, 50, 100, ...
    std::vector<tag_t> sections(int n) {
        std::vector<tag_t> out;
        for (int k = 0; k < n; ++k) {
            std::vector<host_testing::Point3> pts;
            for (int i = 0; i <= 8; ++i) {
                const double a = i * kPi / 8.0;
                pts.push_back({350.0 * std::cos(a), 50.0 * k, 350.0 * std::sin(a) + 5.0 * k});
            }
            out.push_back(host_testing::make_spline(pts));
        }
        return out;
    }
};

TEST_F(SheetTest, VDegreeFollowsTheNumberOfSections) {
    struct Case {
        int sections, v_degree;
    };
    for (const Case& c : {Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{6, 3}}) {
        SCOPED_TRACE(c.sections);
        const auto curves = sections(c.sections);
        params_->sheet_body = 0;
        SheetSettings used;
        ASSERT_EQ(create_sheet_body(params_.get(), c.sections, curves.data(), &used), 0);
        EXPECT_EQ(used.v_degree, c.v_degree);
        ASSERT_NE(params_->sheet_body, 0u);
        int layer = 0;
        HM_OBJ_ask_layer(params_->sheet_body, &layer);
        EXPECT_EQ(layer, params_->surface_layer);
        // Area of the strip between the first two sections: at least the
        // half cylinder's 350 pi x 50 per gap.
        EXPECT_GT(host_testing::surface_area(params_->sheet_body), 350.0 * kPi * 50.0 * (c.sections - 1) * 0.99);
    }
    EXPECT_EQ(host_testing::undo_mark_count(), 0);
}

TEST_F(SheetTest, ZeroSurfaceToleranceTakesThePartsTolerances) {
    const auto curves = sections(2);
    params_->surface_tol = 0.0;
    SheetSettings used;
    ASSERT_EQ(create_sheet_body(params_.get(), 2, curves.data(), &used), 0);
    double distance = 0, angle = 0;
    HM_MODL_ask_distance_tolerance(&distance);
    HM_MODL_ask_angle_tolerance(&angle);
    EXPECT_EQ(used.distance_tolerance, distance);
    EXPECT_EQ(used.angle_tolerance, angle);
    params_->surface_tol = 0.05;
    ASSERT_EQ(create_sheet_body(params_.get(), 2, curves.data(), &used), 0);
    EXPECT_EQ(used.distance_tolerance, 0.05);
}

TEST_F(SheetTest, FailedSheetRollsThePartBackAndLeavesTheTinyBlock) {
    auto curves = sections(3);
    HM_OBJ_delete_object(curves[1]);
    const int before = host_testing::count_objects(part_);
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_sheet_body(params_.get(), 3, curves.data()), 1);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(params_->sheet_body, 0u);
    EXPECT_NEAR(host_testing::volume(params_->sheet_body), 1.0, 1e-9);   // 0.001 m of the kernel: a 1 mm cube
    // Only the block (and its feature) came into the part.
    EXPECT_EQ(host_testing::count_objects(part_, HM_solid_type), 1);
    EXPECT_LE(host_testing::count_objects(part_), before + 2);
    EXPECT_EQ(host_testing::undo_mark_count(), 0);
    // Through the export the status says so.
    gen_tire_envelope(params_.get(), 3, curves.data());
    EXPECT_EQ(host_testing::status_texts().back(), "Done Processing - An ERROR occured");
}

// The placeholder's edge is 0.001 of the kernel's metres, whatever the
// part's units: 1 mm, or 1/25.4 in.
TEST_F(SheetTest, ThePlaceholderBlockIsOneMillimetreOnASideInEitherUnit) {
    for (const PartUnits& u : kBothUnits) {
        SCOPED_TRACE(u.name);
        host_testing::make_part(u.name, u.inches);
        auto curves = sections(3);
        HM_OBJ_delete_object(curves[1]);
        params_->sheet_body = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(create_sheet_body(params_.get(), 3, curves.data()), 1);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(params_->sheet_body, 0u);
        EXPECT_NEAR(std::cbrt(host_testing::volume(params_->sheet_body)), u.millimetre, 1e-9 * u.millimetre);
    }
}

TEST_F(SheetTest, NothingIsMadeWithoutTheFlagOrWithOneCurve) {
    const auto curves = sections(2);
    params_->create_sheet = 0;
    EXPECT_EQ(create_sheet_body(params_.get(), 2, curves.data()), 0);
    params_->create_sheet = 1;
    EXPECT_EQ(create_sheet_body(params_.get(), 1, curves.data()), 0);
    EXPECT_EQ(params_->sheet_body, 0u);
    EXPECT_EQ(host_testing::count_objects(part_, HM_solid_type), 0);
    gen_tire_envelope(nullptr, 2, curves.data());
    gen_tire_envelope(params_.get(), 2, nullptr);
    EXPECT_EQ(host_testing::session_depth(), 0);
}

// A U-shaped outline: up the right arm x = 100 from y = 0, over the crown
// y = 100 and down the left arm x = -100, points 10 apart. Each point is
// measured from the nearest place of the whole outline, whichever point was
// measured before: after one by the foot of the right arm, one by the foot
// of the left arm lies 10 inside, not 190 (its distance from the right arm,
// where every step along the outline first leads away from it).
TEST_F(SheetTest, AnOutlineMeasuresEachPointFromItsNearestPlace) {
    std::vector<P3> u;
    for (int y = 0; y < 100; y += 10) u.push_back({{100.0, static_cast<double>(y), 0.0}});
    for (int x = 100; x > -100; x -= 10) u.push_back({{static_cast<double>(x), 100.0, 0.0}});
    for (int y = 100; y >= 0; y -= 10) u.push_back({{-100.0, static_cast<double>(y), 0.0}});
    struct Case {
        const char* what;
        double x, y, outside;
    };
    const Case cases[] = {
        {"inside, by the foot of the right arm", 95.0, 5.0, -5.0},
        {"inside, by the foot of the left arm", -90.0, 10.0, -10.0},
        {"above the crown", 0.0, 130.0, 30.0},
        {"just under the crown", 3.0, 99.0, -1.0},
        {"beside the right arm", 105.0, 50.0, 5.0},
        {"past the left corner", -110.0, 110.0, std::sqrt(200.0)},
        {"inside, by the foot of the right arm again", 97.0, 2.0, -3.0},
    };
    Outline outline(u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(outline.outside(c.x, c.y), c.outside, 1e-9);
        EXPECT_NEAR(outline.distance(c.x, c.y), std::fabs(c.outside), 1e-9);
    }
}

// The most a set of points stands out through an outline is the largest of
// their measures, point by point, whichever points are passed over on the
// way: a point is passed over only when it lies inside and farther inside
// than the largest so far. The outlines run anticlockwise from their right
// end (lateral offset, distance along the section's axis):
//   U: up x = 100 from y = 0, over the crown y = 100, down x = -100.
//   leaning ends: the U drawn in to (+-60, 0) by its end segments.
//   folded crown: the U whose crown runs to x = -50, back over itself to
//     x = 50, up to y = 110 and over to the left arm.
//   crossed crown: the folded crown, back to (50, 96) instead, so that its
//     way up crosses the crown.
//   crown facing in: the U whose crown goes to x = -20, back up to (40, 106)
//     and down to (-100, 99): the highest segment runs the other way, so
//     that the normals face into the outline.
TEST_F(SheetTest, TheMostPointsStandOutIsTheLargestOfTheirMeasures) {
    using Corners = std::vector<std::array<double, 2>>;
    const Corners u = {{100, 0}, {100, 100}, {-100, 100}, {-100, 0}};
    const Corners leaning = {{60, 0}, {100, 10}, {100, 100}, {-100, 100}, {-100, 10}, {-60, 0}};
    const Corners folded = {{100, 0}, {100, 100}, {-50, 100}, {50, 100}, {50, 110}, {-100, 110}, {-100, 0}};
    const Corners crossed = {{100, 0}, {100, 100}, {-50, 100}, {50, 96}, {50, 110}, {-100, 110}, {-100, 0}};
    const Corners facing_in = {{100, 0}, {100, 100}, {-20, 100}, {40, 106}, {-100, 99}, {-100, 0}};
    struct Case {
        const char* what;
        const Corners* outline;
        Corners points;
        double most;
    };
    const Case cases[] = {
        {"a point less deep inside after deeper ones", &u, {{0, 50}, {0, 90}, {0, 94}}, -6.0},
        {"a point outside over the crown after one just inside", &u, {{0, 95}, {0, 130}}, 30.0},
        {"a point outside beside an arm", &u, {{0, 95}, {150, 50}}, 50.0},
        {"a point nearer the left arm than the first is to the right", &u, {{97, 50}, {-98, 50}}, -2.0},
        {"a point under both ends, outside past the nearer", &leaning, {{0, 95}, {40, -20}}, std::sqrt(800.0)},
        {"a point between the crown and its fold", &folded, {{97, 50}, {0, 104}}, 4.0},
        {"a point between the crown and the way that crosses it", &crossed, {{97, 50}, {0, 105}}, 5.0},
        {"a point deeper than the first, where the normals face in", &facing_in, {{0, 50}, {0, 20}}, 80.0},
        {"no point", &u, {}, -1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<P3> corners;
        for (const auto& q : *c.outline) corners.push_back({{q[0], q[1], 0.0}});
        Outline outline(corners);
        double each = -1e300;
        for (const auto& q : c.points) each = std::max(each, outline.outside(q[0], q[1]));
        const double most = outline.most_outside(c.points);
        EXPECT_NEAR(most, c.most, 1e-9);
        EXPECT_EQ(most, each);
    }
}

// Over a tire section's outline of 81 points, the most each of a grid of
// points stands out is the largest of their measures to the last bit, taken
// in rows from the spindle out and from the crown in.
TEST_F(SheetTest, TheMostAGridOfPointsStandsOutIsTheLargestOfTheirMeasures) {
    std::vector<P3> section;
    for (int i = 0; i <= 80; ++i) {
        const double a = i * kPi / 80.0;
        section.push_back({{130.0 * std::cos(a) + 10.0 * std::sin(2.0 * a), 280.0 + 110.0 * std::sin(a), 0.0}});
    }
    Outline outline(section);
    std::vector<std::array<double, 2>> rows;
    for (double y = 285.0; y <= 420.0; y += 3.7)
        for (double x = -160.0; x <= 160.0; x += 4.3) rows.push_back({x, y});
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "from the crown in" : "from the spindle out");
        if (reversed) std::reverse(rows.begin(), rows.end());
        double each = -1e300;
        for (const auto& q : rows) each = std::max(each, outline.outside(q[0], q[1]));
        EXPECT_EQ(outline.most_outside(rows), each);
    }
}

// A direction about a point of the half-plane falls in the bin its angle
// lies in: half-degree bins over the half turn, and eighths of it.
TEST_F(SheetTest, ADirectionFallsInTheBinItsAngleLiesIn) {
    const struct {
        int count;
        double degrees;
        int bin;
    } cases[] = {{360, 0.25, 0},   {360, 0.75, 1},     {360, 44.6, 89},  {360, 90.2, 180},
                 {360, 135.3, 270}, {360, 179.9, 359}, {8, 100.0, 4},    {8, 22.4, 0},
                 {8, 22.6, 1},      {8, 179.0, 7},     {1, 120.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees in " << c.count << " bins");
        const HalfTurnBins bins(c.count);
        const double a = c.degrees * kPi / 180.0;
        for (double length : {1e-3, 1.0, 250.0, 1e6}) EXPECT_EQ(bins(length * std::cos(a), length * std::sin(a)), c.bin);
    }
    // Along the axis either way, at the point itself, and off any scale.
    const HalfTurnBins bins(360);
    EXPECT_EQ(bins(5.0, 0.0), 0);
    EXPECT_EQ(bins(-5.0, 0.0), 359);
    EXPECT_EQ(bins(0.0, 0.0), 0);
    EXPECT_EQ(bins(-1e300, 2e300), 233);   // 116.57 degrees
}

// Next to an edge between two bins, closer than the products can tell the
// side, the bin is the one atan2's angle gives, to the last bit.
TEST_F(SheetTest, ADirectionNextToABinEdgeFallsWhereItsAngleFalls) {
    const HalfTurnBins bins(360);
    const double half_turn = 180.0 * carvell::detail::kRadiansPerDegree;
    for (int edge = 0; edge <= 360; ++edge)
        for (double off : {-1e-6, -1e-10, -1e-13, -1e-15, 0.0, 1e-15, 1e-13, 1e-10, 1e-6}) {
            const double a = edge * half_turn / 360.0 + off;
            if (a < 0.0 || a > half_turn) continue;
            const double x = 300.0 * std::cos(a), v = 300.0 * std::sin(a);
            const int by_angle = std::clamp(static_cast<int>(std::atan2(v, x) / half_turn * 360), 0, 359);
            EXPECT_EQ(bins(x, v), by_angle) << "edge " << edge << " off by " << off << " radians";
        }
}

}  // namespace

namespace {

class SheetSpanTest : public SheetTest {};

TEST_F(SheetSpanTest, ASheetAroundMoreThanAHalfTurnIsRefused) {
    const auto curves = sections(3);
    params_->radial_start = -30.0;
    params_->radial_end = 180.0;
    EXPECT_EQ(create_sheet_body(params_.get(), 3, curves.data()), 1);
    EXPECT_EQ(params_->sheet_body, 0u);
    EXPECT_TRUE(dialog_shown("Sheet Body", "more than 180 degrees"));
    EXPECT_EQ(host_testing::count_objects(part_, HM_solid_type), 0);
    params_->radial_start = 0.0;
    ASSERT_EQ(create_sheet_body(params_.get(), 3, curves.data()), 0) << "a half turn is lofted";
    EXPECT_NE(params_->sheet_body, 0u);
}

}  // namespace
