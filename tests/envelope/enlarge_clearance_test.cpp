// The enlarged hull keeps the clearance asked: along every facet normal of
// a position's hull and along random directions the enlarged hull stands at
// least the clearance beyond it, for the point-cloud example's engine, a
// square pyramid, boxes, a housing-like cylinder and random blobs; and the
// pyramid's apex goes to the corner of its offset faces.
#include "eve_fixtures.h"

#include "examples/transverse_engine.h"
#include "jorvale.h"
#include "point_cloud_envelope.h"

#include <random>

namespace {

using eve_test::EveTest;
using eve_test::sm_points;

// Points in millimetres; the offsets work on kernel metres with a factor of
// 0.001 per millimetre, as the envelope calls them.
constexpr double kMetre = 0.001;
// What the enlarged hull may fall short of the clearance (mm).
constexpr double kShortfall = 0.05;

std::vector<double> pyramid() {
    return {-100, -100, 0, 100, -100, 0, 100, 100, 0, -100, 100, 0, 0, 0, 300};
}

std::vector<double> box(double x, double y, double z) {
    std::vector<double> p;
    for (int i = 0; i < 8; ++i) p.insert(p.end(), {i & 1 ? x : 0.0, i & 2 ? y : 0.0, i & 4 ? z : 0.0});
    p.insert(p.end(), {x / 2, y / 2, z / 2});
    return p;
}

// Two circles of n points: a disc of the diameter and width along y.
std::vector<double> cylinder(double diameter, double width, int n) {
    std::vector<double> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * transverse_engine::kPi * i / n;
        for (double y : {0.0, width}) p.insert(p.end(), {diameter / 2 * std::cos(a), y, diameter / 2 * std::sin(a)});
    }
    return p;
}

// n points on a lumpy ellipsoid of semi-axes 300 x 200 x 150 mm.
std::vector<double> blob(unsigned seed, int n) {
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> lump(0.7, 1.0);
    std::vector<double> p;
    for (int i = 0; i < n; ++i) {
        double u[3] = {normal(random), normal(random), normal(random)};
        const double m = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        const double r = lump(random);
        p.insert(p.end(), {300 * r * u[0] / m, 200 * r * u[1] / m, 150 * r * u[2] / m});
    }
    return p;
}

// The example's engine: block corners, the housing's two circles and the
// dressing cloud, one block of points per roll position.
std::vector<double> engine_positions(int* per_position) {
    const transverse_engine::Engine e = transverse_engine::example_engine();
    std::vector<double> one;
    for (int i = 0; i < 8; ++i)
        one.insert(one.end(), {e.block_corner[0] + (i & 1 ? e.block_size[0] : 0.0),
                               e.block_corner[1] + (i & 2 ? e.block_size[1] : 0.0),
                               e.block_corner[2] + (i & 4 ? e.block_size[2] : 0.0)});
    for (int i = 0; i < 64; ++i) {
        const double a = 2.0 * transverse_engine::kPi * i / 64, r = e.housing_diameter / 2;
        for (double y : {0.0, e.housing_width})
            one.insert(one.end(), {e.housing_base[0] + r * std::cos(a), e.housing_base[1] + y,
                                   e.housing_base[2] + r * std::sin(a)});
    }
    const std::vector<double> cloud = transverse_engine::dressing_cloud(e);
    one.insert(one.end(), cloud.begin(), cloud.end());
    *per_position = static_cast<int>(one.size() / 3);
    std::vector<double> all;
    for (double roll : e.rolls)
        for (size_t i = 0; i < one.size(); i += 3) {
            double q[3];
            transverse_engine::roll_point(e, roll, &one[i], q);
            all.insert(all.end(), q, q + 3);
        }
    return all;
}

double support(const double* p, int n, const double u[3]) {
    double best = -HUGE_VAL;
    for (int i = 0; i < n; ++i) best = std::max(best, p[3 * i] * u[0] + p[3 * i + 1] * u[1] + p[3 * i + 2] * u[2]);
    return best;
}

// Each position's hull facet normals and 400 random unit directions.
std::vector<std::array<double, 3>> check_directions(const double* p, int n) {
    std::vector<double> copy(p, p + 3 * static_cast<size_t>(n));
    CHULL_input_t input{};
    input.option = 2;
    input.count = n;
    input.points = reinterpret_cast<double(*)[3]>(copy.data());
    CHULL_output_t output{};
    std::vector<std::array<double, 3>> out;
    EXPECT_EQ(CHULL_convex_hull(&input, &output), 0);
    for (int j = 0; j < output.n_facets; ++j)
        out.push_back({output.facets[j].normal[0], output.facets[j].normal[1], output.facets[j].normal[2]});
    CHULL_free_hull(&input, &output);
    std::mt19937 random(42);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (int i = 0; i < 400; ++i) {
        std::array<double, 3> u = {normal(random), normal(random), normal(random)};
        const double m = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (double& v : u) v /= m;
        out.push_back(u);
    }
    return out;
}

// The smallest stand of the enlarged hull beyond each position's hull (mm),
// over the check directions; -1 when the enlargement failed.
double least_clearance(const std::vector<double>& mm, int per_position, double clearance) {
    std::vector<double> metres(mm);
    for (double& v : metres) v *= kMetre;
    const int positions = static_cast<int>(mm.size() / 3) / per_position;
    double* points = sm_points(metres);
    int count = static_cast<int>(metres.size() / 3);
    // Every position enlarged; the enlarged ones come back as hull vertices,
    // position after position, so their counts are taken from each hull.
    std::vector<int> numbers(positions);
    std::vector<double> offsets(positions, clearance);
    for (int c = 0; c < positions; ++c) numbers[c] = c + 1;
    const int rc = envelope_offset_points_enlarge(&points, &count, per_position, numbers.data(), offsets.data(),
                                                  positions, kMetre);
    double least = HUGE_VAL;
    EXPECT_EQ(rc, 0);
    if (rc == 0) {
        int first = 0;
        for (int c = 0; c < positions; ++c) {
            const double* position = &metres[3 * static_cast<size_t>(c) * per_position];
            std::vector<double> copy(position, position + 3 * static_cast<size_t>(per_position));
            CHULL_input_t input{};
            input.option = 2;
            input.count = per_position;
            input.points = reinterpret_cast<double(*)[3]>(copy.data());
            CHULL_output_t output{};
            EXPECT_EQ(CHULL_convex_hull(&input, &output), 0);
            const int vertices = input.count;
            CHULL_free_hull(&input, &output);
            for (const auto& u : check_directions(position, per_position)) {
                const double stand = support(points + 3 * first, vertices, u.data()) -
                                     support(position, per_position, u.data());
                least = std::min(least, stand / kMetre);
            }
            first += vertices;
        }
        EXPECT_EQ(first, count);
    }
    SM_free(points);
    return rc == 0 ? least : -1.0;
}

class EnlargeClearanceTest : public EveTest {};

TEST_F(EnlargeClearanceTest, ThePyramidsApexGoesToTheCornerOfItsOffsetFaces) {
    // Each side face has the unit normal (3, 0, 1)/sqrt(10) (or its turns):
    // the apex must rise until it stands 10 mm off all four, by
    // 10 / (1/sqrt(10)) = 31.623 mm. A base corner moves 10 mm down and, off
    // its two side faces, 10 (1 + 1/sqrt(10)) / 3 * sqrt(10) = 13.874 mm out
    // in x and y (d . n = 10 with d_z = -10).
    const std::vector<double> mm = pyramid();
    std::vector<double> metres(mm);
    for (double& v : metres) v *= kMetre;
    double* points = sm_points(metres);
    int count = 5;
    const int position = 1;
    const double offset = 10.0;
    ASSERT_EQ(envelope_offset_points_enlarge(&points, &count, 5, &position, &offset, 1, kMetre), 0);
    ASSERT_EQ(count, 5);
    const double out = (10.0 + 10.0 / std::sqrt(10.0)) * std::sqrt(10.0) / 3.0;
    bool apex = false;
    for (int i = 0; i < count; ++i) {
        const double q[3] = {points[3 * i] / kMetre, points[3 * i + 1] / kMetre, points[3 * i + 2] / kMetre};
        SCOPED_TRACE(i);
        if (q[2] > 150.0) {
            apex = true;
            EXPECT_NEAR(q[0], 0.0, 1e-6);
            EXPECT_NEAR(q[1], 0.0, 1e-6);
            EXPECT_NEAR(q[2], 300.0 + 10.0 * std::sqrt(10.0), 1e-6);
        } else {
            EXPECT_NEAR(std::fabs(q[0]), 100.0 + out, 1e-6);
            EXPECT_NEAR(std::fabs(q[1]), 100.0 + out, 1e-6);
            EXPECT_NEAR(q[2], -10.0, 1e-6);
        }
    }
    EXPECT_TRUE(apex);
    SM_free(points);
}

TEST_F(EnlargeClearanceTest, EveryShapeStandsTheClearanceBeyondItsHullInEveryDirection) {
    struct Shape {
        const char* what;
        std::vector<double> points;
        int per_position;
    };
    std::vector<Shape> shapes = {
        {"square pyramid", pyramid(), 5},
        {"box 400 x 300 x 200", box(400, 300, 200), 9},
        {"flat box 1000 x 600 x 40", box(1000, 600, 40), 9},
        {"flywheel housing 360 x 60", cylinder(360, 60, 48), 96},
        {"blob", blob(7, 150), 150},
        {"another blob", blob(19, 60), 60},
    };
    int engine_points = 0;
    shapes.push_back({"the example's engine over its roll", engine_positions(&engine_points), 0});
    shapes.back().per_position = engine_points;
    for (const Shape& s : shapes)
        for (double clearance : {5.0, 10.0, 20.0, 50.0}) {
            SCOPED_TRACE(std::string(s.what) + " at " + std::to_string(clearance) + " mm");
            EXPECT_GE(least_clearance(s.points, s.per_position, clearance), clearance - kShortfall);
        }
}

}  // namespace
