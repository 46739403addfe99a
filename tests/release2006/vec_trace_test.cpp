// Vector and trace functions of the 2006 release: distances and feet on a
// line, the rotation about an axis through a point, and the system-log
// printers' texts.
#include "vec_trace.h"
#include "host_fixture.h"
#include "test_helpers.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using support::expect_point;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class VecTraceTest : public HostTest {};

TEST_F(VecTraceTest, DistanceAndDirectionToALine) {
    const double x_axis[3] = {1, 0, 0}, origin[3] = {0, 0, 0};
    const double p[3] = {0, 3, 4};
    EXPECT_DOUBLE_EQ(vec_dist_point_line(p, x_axis, origin), 5.0);
    // Off a line along z through (1, 1, 0): the foot of (4, 5, 7) is (1, 1, 7).
    const double z_axis[3] = {0, 0, 1}, q[3] = {1, 1, 0}, r[3] = {4, 5, 7};
    EXPECT_DOUBLE_EQ(vec_dist_point_line(r, z_axis, q), 5.0);
    double out[3];
    EXPECT_DOUBLE_EQ(vec_unit_to_line(r, z_axis, q, out), 5.0);
    expect_point(out, {-0.6, -0.8, 0.0}, 1e-15);
    EXPECT_DOUBLE_EQ(vec_length(r), std::sqrt(90.0));
}

TEST_F(VecTraceTest, APointOnTheLineHasNoDirectionToIt) {
    const double x_axis[3] = {1, 0, 0}, origin[3] = {0, 0, 0}, on[3] = {7, 0.00005, 0};
    double out[3] = {9, 9, 9};
    EXPECT_EQ(vec_unit_to_line(on, x_axis, origin, out), 0.0);
    expect_point(out, {0, 0, 0}, 0.0);
}

TEST_F(VecTraceTest, RotationAboutAVerticalAxisThroughAPoint) {
    const double through[3] = {1, 0, 0};
    // The axis is normalised first: a long one turns the same way.
    for (const double length : {1.0, 3.0}) {
        SCOPED_TRACE(length);
        const double axis[3] = {0, 0, length};
        double m[12];
        ASSERT_EQ(vec_rotation_about_axis(through, axis, 90.0, m), m);
        auto apply = [&m](const double p[3], double out[3]) {
            for (int i = 0; i < 3; ++i) out[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
        };
        const double p[3] = {2, 0, 0}, on_axis[3] = {1, 0, 5};
        double q[3];
        apply(p, q);
        expect_point(q, {1, 1, 0}, 1e-15);
        apply(on_axis, q);
        expect_point(q, {1, 0, 5}, 1e-15);
    }
}

// Applies the 3x4 matrix to a point.
void apply(const double m[12], const double p[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
}

TEST_F(VecTraceTest, KnownRotationsAboutAxesThroughPoints) {
    // Each point's image is known without the matrix: a third of a turn about
    // (1, 1, 1) carries the x offset to the y offset and the y to the z; a
    // half turn about (1, 1, 0) swaps x and y; quarter turns about the
    // coordinate axes follow the right-hand rule.
    struct Case {
        const char* name;
        std::array<double, 3> through, axis;
        double degrees;
        std::array<double, 3> point, image;
    };
    const Case cases[] = {
        {"120 about (1,1,1), first", {1, 2, 3}, {1, 1, 1}, 120.0, {2, 2, 3}, {1, 3, 3}},
        {"120 about (1,1,1), second", {1, 2, 3}, {1, 1, 1}, 120.0, {1, 3, 3}, {1, 2, 4}},
        {"120 about (1,1,1), third", {1, 2, 3}, {1, 1, 1}, 120.0, {1, 2, 4}, {2, 2, 3}},
        {"-120 about (1,1,1)", {1, 2, 3}, {1, 1, 1}, -120.0, {1, 3, 3}, {2, 2, 3}},
        {"180 about (1,1,0)", {0, 0, 0}, {1, 1, 0}, 180.0, {1, 0, 0}, {0, 1, 0}},
        {"90 about x", {0, 0, 0}, {1, 0, 0}, 90.0, {0, 1, 0}, {0, 0, 1}},
        {"90 about y", {0, 0, 0}, {0, 1, 0}, 90.0, {0, 0, 1}, {1, 0, 0}},
        {"90 about z", {0, 0, 0}, {0, 0, 1}, 90.0, {0, 1, 0}, {-1, 0, 0}},
        {"90 about -z through (5,5,0)", {5, 5, 0}, {0, 0, -1}, 90.0, {6, 5, 2}, {5, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double m[12];
        ASSERT_EQ(vec_rotation_about_axis(c.through.data(), c.axis.data(), c.degrees, m), m);
        double q[3];
        apply(m, c.point.data(), q);
        expect_point(q, {c.image[0], c.image[1], c.image[2]}, 1e-12);
    }
}

TEST_F(VecTraceTest, LargeFiniteVectorsKeepTheirLength) {
    // The squares of 1e200 overflow; the length and the direction do not.
    const double huge_x[3] = {1e200, 0, 0}, unit_x[3] = {1, 0, 0}, origin[3] = {0, 0, 0};
    double huge[12], unit[12];
    ASSERT_EQ(vec_rotation_about_axis(origin, huge_x, 90.0, huge), huge);
    ASSERT_EQ(vec_rotation_about_axis(origin, unit_x, 90.0, unit), unit);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(huge[i], unit[i], 1e-15) << i;
    EXPECT_EQ(vec_length(huge_x), 1e200);
    const double huge_yz[3] = {0, 3e200, -4e200};
    EXPECT_DOUBLE_EQ(vec_length(huge_yz), 5e200);
    const double p[3] = {0, 3e200, 4e200};
    double out[3];
    EXPECT_DOUBLE_EQ(vec_unit_to_line(p, unit_x, origin, out), 5e200);
    expect_point(out, {0, -0.6, -0.8}, 1e-15);
}

TEST_F(VecTraceTest, ALengthBeyondTheLargestDoubleIsRefused) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double beyond[3] = {1.5e308, 1.5e308, 0}, infinite[3] = {kInf, 0, 0}, origin[3] = {0, 0, 0};
    EXPECT_EQ(vec_length(beyond), -1.0);
    EXPECT_EQ(vec_length(infinite), -1.0);
    for (const double* axis : {beyond, infinite}) {
        double m[12];
        for (double& v : m) v = 7.0;
        EXPECT_EQ(vec_rotation_about_axis(origin, axis, 90.0, m), nullptr);
        for (double v : m) EXPECT_EQ(v, 7.0);
    }
    // A direction far from unit length carries the foot beyond the largest
    // double: no direction to it is answered.
    const double long_x[3] = {1e200, 0, 0}, p[3] = {1, 3, 4};
    double out[3] = {7, 7, 7};
    EXPECT_EQ(vec_unit_to_line(p, long_x, origin, out), -1.0);
    expect_point(out, {7, 7, 7}, 0.0);
}

TEST_F(VecTraceTest, RotationRefusesAnAxisItCannotNormalise) {
    const double through[3] = {0, 0, 0};
    const double short_axis[3] = {0, 0, 0.00009}, nan_axis[3] = {0, kNaN, 1}, axis[3] = {0, 0, 1};
    struct Case {
        const char* name;
        const double* p;
        const double* a;
        double degrees;
    };
    const Case cases[] = {
        {"axis below 0.0001", through, short_axis, 90.0},
        {"non-finite axis", through, nan_axis, 90.0},
        {"non-finite angle", through, axis, kNaN},
        {"null point", nullptr, axis, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double m[12];
        for (double& v : m) v = 7.0;
        EXPECT_EQ(vec_rotation_about_axis(c.p, c.a, c.degrees, m), nullptr);
        for (double v : m) EXPECT_EQ(v, 7.0);
    }
    EXPECT_EQ(vec_dist_point_line(nullptr, axis, through), -1.0);
    EXPECT_EQ(vec_length(nullptr), -1.0);
}

TEST_F(VecTraceTest, PrintersWriteTheirLinesToTheSystemLog) {
    const int ints[2] = {3, -4};
    const double doubles[2] = {1.5, -0.25};
    struct Case {
        const char* name;
        std::function<void()> print;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"text", [] { syslog_text("Stone"); }, {"Stone\n"}},
        {"null text", [] { syslog_text(nullptr); }, {"\n"}},
        {"text text", [] { syslog_text_text("face", "left"); }, {"face  left\n"}},
        {"text int", [] { syslog_text_int("count", 12); }, {"count  12\n"}},
        {"text int int", [] { syslog_text_int_int("range", 0, 49); }, {"range  0  49\n"}},
        {"text double", [] { syslog_text_double("angle", 2.0 / 3.0); }, {"angle  0.6667\n"}},
        {"null text double", [] { syslog_text_double(nullptr, 1.0); }, {"  1.0000\n"}},
        {"ints, n = 2", [&] { syslog_int_array("not printed", ints, 2); }, {"  3", "  -4", "\n"}},
        {"ints, n = 0", [&] { syslog_int_array("not printed", ints, 0); }, {"\n"}},
        {"null ints", [] { syslog_int_array("x", nullptr, 5); }, {"\n"}},
        {"doubles, n = 2", [&] { syslog_double_array(nullptr, doubles, 2); }, {"  1.5000", "  -0.2500", "\n"}},
        {"doubles, n = 0", [&] { syslog_double_array("x", doubles, 0); }, {"\n"}},
        {"null doubles", [] { syslog_double_array("x", nullptr, 3); }, {"\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_testing::clear_sinks();
        c.print();
        EXPECT_EQ(host_testing::syslog(), c.lines);
    }
}

TEST_F(VecTraceTest, ALongTextIsCutToTheLineBuffer) {
    syslog_text(std::string(400, 'x').c_str());
    ASSERT_EQ(host_testing::syslog().size(), 1u);
    EXPECT_EQ(host_testing::syslog()[0], std::string(255, 'x'));
}

}  // namespace
