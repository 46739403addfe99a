// Derivatives of the curve evaluator with respect to the normalised
// parameter, on circles and arcs where they are known in closed form: for
// an arc of radius R from angle a0 sweeping L radians, the angle at the
// normalised parameter t is a0 + L t, so the k-th derivative is L^k R times
// the k-th derivative of (cos, sin) at that angle; and on a circle drawn as
// a rational spline, where points and tangents are known.
#include "host_fixture.h"
#include "omvra.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class CurveDerivativeTest : public HostTest {};

TEST_F(CurveDerivativeTest, CircleDerivativesScaleWithTheSweep) {
    struct Case {
        const char* what;
        double radius, start, end;
    };
    const std::vector<Case> cases = {
        {"full circle of radius 3", 3.0, 0.0, 2 * M_PI},
        {"arc of radius 40 from 0.5 to 2.0 rad", 40.0, 0.5, 2.0},
        {"quarter arc of radius 0.25", 0.25, M_PI / 2, M_PI},
    };
    const double parms[] = {0.0, 0.13, 0.5, 0.87, 1.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HM_CURVE_arc_t arc = {0, c.start, c.end, {0, 0, 0}, c.radius};
        tag_t curve = 0;
        ASSERT_EQ(HM_CURVE_create_arc(&arc, &curve), 0);
        HM_EVAL_p_t eval = nullptr;
        ASSERT_EQ(HM_EVAL_initialize(curve, &eval), 0);
        const double L = c.end - c.start;
        for (double t : parms) {
            SCOPED_TRACE("t = " + std::to_string(t));
            double point[3], d[9];
            ASSERT_EQ(HM_EVAL_evaluate(eval, 3, t, point, d), 0);
            const double a = c.start + L * t, R = c.radius;
            const double cs = std::cos(a), sn = std::sin(a);
            const double expected[4][3] = {
                {R * cs, R * sn, 0},
                {-L * R * sn, L * R * cs, 0},
                {-L * L * R * cs, -L * L * R * sn, 0},
                {L * L * L * R * sn, -L * L * L * R * cs, 0},
            };
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(point[k], expected[0][k], 1e-9 * R) << "point " << k;
            for (int order = 1; order <= 3; ++order) {
                const double scale = std::pow(L, order) * R;
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(d[3 * (order - 1) + k], expected[order][k], 1e-9 * scale)
                        << "derivative " << order << " component " << k;
            }
        }
        EXPECT_EQ(HM_EVAL_free(eval), 0);
    }
}

// A full circle of radius R as a rational quadratic spline of four quarter
// spans (knots 0..4, each corner pole weighted 1/sqrt 2). At the normalised
// parameter k/4 the point lies at k quarter turns, at k/4 + 1/8 half a
// quarter further; at the knots the first derivative is tangent with length
// 4 (spans per unit t) times 2 w R = sqrt 2 R. The parameters jump between
// spans back and forth, so an evaluator that kept evaluating one span for
// another would put the point a quarter turn off.
TEST_F(CurveDerivativeTest, SplineCircleEvaluatedAcrossItsSpansInAnyOrder) {
    const double R = 50.0, w = std::sqrt(0.5);
    const double knots[12] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    const double xy[9][3] = {{R, 0, 1}, {R, R, w}, {0, R, 1}, {-R, R, w}, {-R, 0, 1},
                             {-R, -R, w}, {0, -R, 1}, {R, -R, w}, {R, 0, 1}};
    double poles[36];
    for (int i = 0; i < 9; ++i) {
        const double weight = xy[i][2];
        poles[4 * i] = xy[i][0] * weight;
        poles[4 * i + 1] = xy[i][1] * weight;
        poles[4 * i + 2] = 0.0;
        poles[4 * i + 3] = weight;
    }
    tag_t circle = 0;
    ASSERT_EQ(HM_CURVE_create_spline(9, 3, knots, poles, &circle), 0);
    HM_EVAL_p_t eval = nullptr;
    ASSERT_EQ(HM_EVAL_initialize(circle, &eval), 0);
    bool is_spline = false;
    ASSERT_EQ(HM_EVAL_is_spline(eval, &is_spline), 0);
    EXPECT_TRUE(is_spline);
    const double eighth_turns[] = {7, 1, 4, 0, 8, 3, 6, 2, 5, 1, 7};   // t = n / 8
    for (double n : eighth_turns) {
        const double t = n / 8.0, angle = n * M_PI / 4.0;
        SCOPED_TRACE("t = " + std::to_string(t));
        double point[3], d[9];
        ASSERT_EQ(HM_EVAL_evaluate(eval, 3, t, point, d), 0);
        EXPECT_NEAR(point[0], R * std::cos(angle), 1e-9 * R);
        EXPECT_NEAR(point[1], R * std::sin(angle), 1e-9 * R);
        EXPECT_NEAR(point[2], 0.0, 1e-9 * R);
        // Tangent: along the turn, perpendicular to the radius.
        const double along = -std::sin(angle) * d[0] + std::cos(angle) * d[1];
        EXPECT_GT(along, 0.0);
        EXPECT_NEAR(std::cos(angle) * d[0] + std::sin(angle) * d[1], 0.0, 1e-9 * R);
        if (static_cast<int>(n) % 2 == 0) {
            EXPECT_NEAR(along, 4.0 * std::sqrt(2.0) * R, 1e-9 * R);
        }
        // The point alone, and the curve evaluated without an evaluator,
        // agree with it to rounding.
        double alone[3], direct[3], direct_d[9];
        ASSERT_EQ(HM_EVAL_evaluate(eval, 0, t, alone, nullptr), 0);
        ASSERT_EQ(HM_MODL_evaluate_curve(circle, t, 3, direct, direct_d), 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(alone[k], point[k], 1e-12 * R);
            EXPECT_NEAR(direct[k], point[k], 1e-12 * R);
        }
        for (int k = 0; k < 9; ++k) {
            EXPECT_NEAR(direct_d[k], d[k], 1e-12 * std::max(R, std::fabs(d[k]))) << "derivative entry " << k;
        }
    }
    EXPECT_EQ(HM_EVAL_free(eval), 0);
}

}  // namespace
