// The plane polygon clipping the geometry tables check areas with, on
// shapes whose areas are worked out by hand.
#include "polygon_clipping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using support::Point2;
using support::Polygon;

Polygon rectangle(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Polygon reversed(Polygon p) {
    std::reverse(p.begin(), p.end());
    return p;
}

TEST(PolygonClippingTest, CommonAreasOfKnownShapes) {
    // The L of the 3 x 3 square without its upper right 2 x 2, area 5.
    const Polygon l_shape = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    // The U of the 3 x 3 square without the slot x 1..2, y 1..3, area 7.
    const Polygon u_shape = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    const struct {
        const char* name;
        Polygon subject, convex;
        double area;
    } cases[] = {
        {"overlapping squares", rectangle(0, 0, 2, 2), rectangle(1, 1, 3, 3), 1.0},
        {"the same, clip clockwise", rectangle(0, 0, 2, 2), reversed(rectangle(1, 1, 3, 3)), 1.0},
        {"the same, subject clockwise", reversed(rectangle(0, 0, 2, 2)), rectangle(1, 1, 3, 3), 1.0},
        {"apart", rectangle(0, 0, 1, 1), rectangle(2, 2, 3, 3), 0.0},
        {"subject inside", rectangle(1, 1, 2, 2), rectangle(0, 0, 3, 3), 1.0},
        {"clip inside", rectangle(0, 0, 3, 3), rectangle(1, 1, 2, 2), 1.0},
        {"sharing a side", rectangle(0, 0, 1, 1), rectangle(1, 0, 2, 1), 0.0},
        // 2 x 2 window less its 1.5 x 1.5 upper right: 4 - 2.25.
        {"L in a window", l_shape, rectangle(0.5, 0.5, 2.5, 2.5), 1.75},
        // The U's two arms above y = 2, one unit square each: two pieces.
        {"U cut into two pieces", u_shape, rectangle(-1, 2, 4, 4), 2.0},
        // The right triangle with legs 2 holds the unit square at its corner.
        {"triangle over a square", {{0, 0}, {2, 0}, {0, 2}}, rectangle(0, 0, 1, 1), 1.0},
        // Above x = y = 0.5 it leaves the triangle of legs 1.
        {"triangle in a window across its long side", {{0, 0}, {2, 0}, {0, 2}}, rectangle(0.5, 0.5, 2, 2), 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(support::common_area(c.subject, c.convex), c.area, 1e-12);
    }
    EXPECT_NEAR(support::area(l_shape), 5.0, 1e-12);
    EXPECT_NEAR(support::signed_area(reversed(u_shape)), -7.0, 1e-12);
}

TEST(PolygonClippingTest, PointsInsideAndTheirDistanceFromTheBoundary) {
    const Polygon l_shape = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    const struct {
        Point2 point;
        bool inside;
        double distance;
    } cases[] = {
        {{0.5, 0.5}, true, 0.5},  {{2.5, 0.25}, true, 0.25}, {{2, 2}, false, 1.0},
        {{4, 1}, false, 1.0},     {{0.5, 2.9}, true, 0.1},   {{-3, -4}, false, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(support::contains(l_shape, c.point), c.inside);
        EXPECT_NEAR(support::boundary_distance(l_shape, c.point), c.distance, 1e-12);
    }
}

TEST(PolygonClippingTest, RegularPolygonsApproachTheirCircle) {
    // n / 2 r^2 sin(2 pi / n) for the inscribed n-gon.
    for (int n : {3, 4, 6, 1024}) {
        SCOPED_TRACE(n);
        const Polygon p = support::regular_polygon({1, -2}, 3.0, n);
        EXPECT_NEAR(support::area(p), 0.5 * n * 9.0 * std::sin(2.0 * M_PI / n), 1e-9);
    }
}

}  // namespace
