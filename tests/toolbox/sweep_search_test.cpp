// The boundary walks' neighbour search: the point first met by a ray turning
// from a start direction, within reach, on a grid of points whose answers
// are worked out by hand.
#include "toolbox/detail/sweep_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using carvell::detail::SweepTree;
constexpr double kPi = 3.14159265358979323846;

// The 20 x 20 grid of unit spacing from (-10, -10) to (9, 9), row by row
// (x fastest), and the points appended to it.
std::vector<SweepTree::P2> Grid(const std::vector<SweepTree::P2>& extra = {}) {
    std::vector<SweepTree::P2> pts;
    for (int y = -10; y < 10; ++y)
        for (int x = -10; x < 10; ++x) pts.push_back({double(x), double(y)});
    pts.insert(pts.end(), extra.begin(), extra.end());
    return pts;
}

int GridIndex(int x, int y) { return (y + 10) * 20 + (x + 10); }

// The point of least turn from the start within reach (not the centre
// itself), the first in the cloud among equal turns, as a walk picks it.
int FirstMet(const std::vector<SweepTree::P2>& pts, const SweepTree::P2& centre, double reach,
             const SweepTree::P2& start, bool counterclockwise) {
    const SweepTree tree(pts);
    const double sense = counterclockwise ? 1.0 : -1.0;
    int best = -1;
    double least = 0.0;
    tree.sweep(centre, reach, start, counterclockwise, [&](int i) {
        const double dx = pts[i][0] - centre[0], dy = pts[i][1] - centre[1], d = std::hypot(dx, dy);
        if (d > 0.0 && d <= reach) {
            double t = std::atan2(sense * (start[0] * dy - start[1] * dx), start[0] * dx + start[1] * dy);
            if (t < 0.0) t += 2.0 * kPi;
            if (best < 0 || t < least || (t == least && i < best)) {
                least = t;
                best = i;
            }
        }
        return best < 0 ? std::numeric_limits<double>::infinity() : least;
    });
    return best;
}

TEST(SweepSearchTest, TheFirstPointMetWithinReachIsFound) {
    // From the grid's middle, a ray starting 0.1 degree short of straight
    // down (counterclockwise) first meets (1, -k) for the largest k in
    // reach: its direction is atan(1 / k) past straight down. (1, -10) lies
    // 10.05 away; (1, -9) 9.06. Clockwise from 0.1 degree short of straight
    // up, (1, k) is met first, (1, 9) in the grid (no row 10 above), (1, 4)
    // within 5 ((1, 5) lies 5.10 away).
    const double a = (-90.0 + 0.1) * kPi / 180.0, b = (90.0 - 0.1) * kPi / 180.0;
    const struct {
        double reach;
        SweepTree::P2 start;
        bool counterclockwise;
        int x, y;
    } cases[] = {{20.0, {std::cos(a), std::sin(a)}, true, 1, -10},
                 {10.0, {std::cos(a), std::sin(a)}, true, 1, -9},
                 {20.0, {std::cos(b), std::sin(b)}, false, 1, 9},
                 {5.0, {std::cos(b), std::sin(b)}, false, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reach << (c.counterclockwise ? " ccw" : " cw"));
        EXPECT_EQ(FirstMet(Grid(), {0, 0}, c.reach, c.start, c.counterclockwise), GridIndex(c.x, c.y));
    }
}

TEST(SweepSearchTest, BoxesAcrossTheStartAreSearchedFirst) {
    // Starting along +x from (0, 0), counterclockwise: the grid's +x row has
    // no turn at all; without it the least turn is to (9, 1) (6.3 degrees),
    // while (9, -1), just short of the start, turns 353.7 degrees.
    std::vector<SweepTree::P2> pts = Grid();
    for (int x = 1; x < 10; ++x) pts[GridIndex(x, 0)] = {-5.5, -5.5};   // out of the way
    EXPECT_EQ(FirstMet(pts, {0, 0}, 30.0, {1, 0}, true), GridIndex(9, 1));
    // The points below the axis (turning 186 to 354 degrees), (9, 1) beside
    // (9, -1) across the start, and (-10, 9) (138 degrees): (9, 1) is met
    // first although its neighbours are met last.
    std::vector<SweepTree::P2> below;
    for (const SweepTree::P2& p : Grid())
        if (p[1] < 0.0) below.push_back(p);
    below.push_back({-10, 9});
    below.push_back({9, 1});
    EXPECT_EQ(FirstMet(below, {0, 0}, 30.0, {1, 0}, true), static_cast<int>(below.size()) - 1);
}

TEST(SweepSearchTest, PointsMetAtTheSameTurnGoToTheFirstInTheCloud) {
    // The +x row from (0, 0) turns by exactly 0: the nearest, (1, 0), comes
    // first in the grid. Copies of (1, -9) appended after the grid tie with
    // it, and the grid's own point wins.
    EXPECT_EQ(FirstMet(Grid(), {0, 0}, 20.0, {1, 0}, true), GridIndex(1, 0));
    const double a = (-90.0 + 0.1) * kPi / 180.0;
    const std::vector<SweepTree::P2> copies(5, SweepTree::P2{1, -9});
    EXPECT_EQ(FirstMet(Grid(copies), {0, 0}, 10.0, {std::cos(a), std::sin(a)}, true), GridIndex(1, -9));
}

}  // namespace
