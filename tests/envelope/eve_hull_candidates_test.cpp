// The points of a cloud that can be vertices of its hull once a point file
// has rounded them: every hull vertex kept, the points well inside left out,
// the points on or just under the hull's faces kept, clouds too small or too
// flat for a sample kept whole.
#include "eve_fixtures.h"

#include <array>
#include <random>
#include <set>
#include <vector>

namespace {

using eve_test::ball_points;
using eve_test::EveTest;
using namespace carvell::envelope;

using Triple = std::array<double, 3>;

// n points on the six faces of a cube of the side, its corner at the origin.
std::vector<double> cube_face_points(int n, double side) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> uniform(0.0, side);
    std::vector<double> p;
    for (int i = 0; i < n; ++i) {
        double q[3] = {uniform(random), uniform(random), uniform(random)};
        q[i % 3] = (i / 3) % 2 == 0 ? 0.0 : side;
        p.insert(p.end(), q, q + 3);
    }
    return p;
}

// The vertices of the hull of the points.
std::set<Triple> hull_vertex_set(const std::vector<double>& p) {
    Hull hull;
    EXPECT_EQ(hull.make(p.data(), static_cast<int>(p.size() / 3)), 0);
    std::set<Triple> vertices;
    for (int i = 0; i < hull.vertex_count(); ++i)
        vertices.insert({hull.vertex(i)[0], hull.vertex(i)[1], hull.vertex(i)[2]});
    return vertices;
}

class HullCandidatesTest : public EveTest {};

TEST_F(HullCandidatesTest, EveryHullVertexIsKeptAndOnlyDeepPointsLeftOut) {
    struct Case {
        const char* what;
        std::vector<double> points;
        bool some_left_out;
    };
    const double movement = point_file_movement(300.0);
    std::vector<double> flat = ball_points(20000, 300.0);
    for (size_t i = 2; i < flat.size(); i += 3) flat[i] = 0.0;
    const Case cases[] = {
        {"20,000 points in a ball of 300 mm", ball_points(20000, 300.0), true},
        {"20,000 points on the faces of a 600 mm cube", cube_face_points(20000, 600.0), false},
        {"20,000 points on a sphere of 300 mm", eve_test::sphere_points(20000, 300.0), false},
        {"16,000 points in a ball: too few for a sample to save work", ball_points(16000, 300.0), false},
        {"20,000 points on one plane", flat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int count = static_cast<int>(c.points.size() / 3);
        const std::vector<char> keep = possible_hull_vertices(c.points.data(), count, movement);
        ASSERT_EQ(keep.size(), static_cast<size_t>(count));
        std::vector<double> kept;
        for (int i = 0; i < count; ++i)
            if (keep[i]) kept.insert(kept.end(), &c.points[3 * i], &c.points[3 * i + 3]);
        const size_t left_out = static_cast<size_t>(count) - kept.size() / 3;
        if (!c.some_left_out) {
            EXPECT_EQ(left_out, 0u);
            continue;
        }
        EXPECT_GT(left_out, static_cast<size_t>(count) / 2) << "most of a ball's points are well inside";
        EXPECT_EQ(hull_vertex_set(kept), hull_vertex_set(c.points));
    }
}

// A cube's corners every fourth point (the sample's stride for 20,000
// points), so that the sample's hull is the cube itself, with points placed
// under the middle of its top face: one closer than twice the movement of a
// point file may come out on the hull once both it and the corners have
// moved, one farther may not.
TEST_F(HullCandidatesTest, PointsWithinTwiceTheMovementOfAFaceAreKept) {
    const double side = 600.0, movement = point_file_movement(side);
    struct Case {
        const char* what;
        double depth;   // under the top face, in movements
        bool kept;
    };
    const Case cases[] = {
        {"on the face", 0.0, true},
        {"one movement under it", 1.0, true},
        {"1.9 movements under it", 1.9, true},
        {"three movements under it", 3.0, false},
        {"a millimetre under it", 1.0 / movement, false},
    };
    std::mt19937 random(3);
    std::uniform_real_distribution<double> inside(0.2 * side, 0.8 * side);
    std::vector<double> p;
    for (int i = 0; i < 20000; ++i) {
        if (i % 4 == 0 && i / 4 < 8) {
            const int corner = i / 4;
            p.insert(p.end(), {side * (corner & 1), side * ((corner >> 1) & 1), side * ((corner >> 2) & 1)});
        } else {
            p.insert(p.end(), {inside(random), inside(random), inside(random)});
        }
    }
    const int first = static_cast<int>(p.size() / 3);
    for (const Case& c : cases) p.insert(p.end(), {0.5 * side, 0.5 * side, side - c.depth * movement});
    const std::vector<char> keep = possible_hull_vertices(p.data(), static_cast<int>(p.size() / 3), movement);
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        EXPECT_EQ(keep[first + k] != 0, cases[k].kept);
    }
    EXPECT_EQ(keep[first - 1], 0) << "a point well inside";
}

}  // namespace
