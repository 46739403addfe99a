// Curves of the stand-in host: creation, normalised parameters, evaluation,
// inversion, conic records, planes, projection onto planes, evaluators,
// parts of curves and splines through points.
#include "core/model.h"
#include "farquil.h"
#include "gostrel.h"
#include "hathmor.h"
#include "host_fixture.h"
#include "kestrin.h"
#include "omvra.h"
#include "quillon.h"
#include "test_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using support::curve_point;
using support::distance;
using support::distance_to_curve;
using support::expect_point;
using support::kPi;

using host_testing::Point3;
// Absolute tolerance for the scalar EXPECT_NEAR checks and for the point checks that pass it;
// checks that need more slack pass their own.
constexpr double kTol = 1e-9;

// Adds nothing to HostTest; the tests below get their own suite name.
class CurveEvaluationTest : public HostTest {};

// Every kind of curve answers its start at 0, its end at 1 and the middle of
// its range at 0.5, whatever the kernel's own parameter range.
TEST_F(CurveEvaluationTest, NormalisedParametersOfEveryKindOfCurve) {
    // For the quarter arc, t = 0.5 is at 45 degrees: centre (1, 1) plus radius 2 times (√2/2,
    // √2/2) gives (1 + √2, 1 + √2).
    const double r2 = std::sqrt(2.0);
    // One curve with the points expected at normalised parameters 0, 0.5 and 1. For the half
    // ellipse, the kernel angles run from 90 to 270 degrees, so 0.5 falls at 180 degrees, giving
    // (-a, 0, 0) = (-1, 0, 0).
    struct Case {
        const char* name;
        tag_t curve;
        Point3 at0, at_half, at1;
    } cases[] = {
        {"line", host_testing::make_line({1, 2, 3}, {11, 2, 3}), {1, 2, 3}, {6, 2, 3}, {11, 2, 3}},
        {"quarter arc", host_testing::make_arc({1, 1, 0}, 2.0, 0.0, kPi / 2), {3, 1, 0}, {1 + r2, 1 + r2, 0},
         {1, 3, 0}},
        {"arc from 90 to 270 degrees in XZ",
         host_testing::make_arc({0, 5, 0}, 1.0, kPi / 2, 3 * kPi / 2, {1, 0, 0}, {0, 0, 1}), {0, 5, 1}, {-1, 5, 0},
         {0, 5, -1}},
        {"full circle", host_testing::make_arc({0, 0, 0}, 3.0, 0.0, 2 * kPi), {3, 0, 0}, {-3, 0, 0}, {3, 0, 0}},
        {"ellipse, a > b", host_testing::make_ellipse({0, 0, 0}, 4.0, 2.0), {4, 0, 0}, {-4, 0, 0}, {4, 0, 0}},
        {"ellipse, a < b", host_testing::make_ellipse({0, 0, 0}, 1.0, 3.0), {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}},
        {"half ellipse from 90 degrees",
         host_testing::make_ellipse({0, 0, 0}, 1.0, 3.0, {1, 0, 0}, {0, 1, 0}, kPi / 2, 3 * kPi / 2), {0, 3, 0},
         {-1, 0, 0}, {0, -3, 0}},
        {"degree-1 spline", host_testing::make_spline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1), {0, 0, 0}, {1, 0, 0},
         {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT leaves the test at once if a helper returned tag 0, so no evaluation runs on a
        // missing curve.
        ASSERT_NE(c.curve, 0u);
        expect_point(curve_point(c.curve, 0.0).data(), c.at0);
        expect_point(curve_point(c.curve, 0.5).data(), c.at_half);
        expect_point(curve_point(c.curve, 1.0).data(), c.at1);
    }
    // A quarter of the ellipse with a < b is at its long axis.
    expect_point(curve_point(cases[5].curve, 0.25).data(), {0, 3, 0});
}

// A curve object evaluated once, then changed: shortened, given new line
// data, moved, and set back by undo. Each time its point and first
// derivative are those of the curve it holds now, not of the one it held
// when it was first evaluated.
TEST_F(CurveEvaluationTest, PointAndDerivativeFollowEveryChangeOfTheCurve) {
    // Both curves are made before the undo mark, so undoing to it restores them rather than
    // removing them.
    const tag_t line = host_testing::make_line({0, 0, 0}, {10, 0, 0});
    const tag_t arc = host_testing::make_arc({0, 0, 0}, 2.0, 0.0, kPi / 2);
    // The helper first asks for order 0 with a null derivative buffer, which must succeed, and
    // then for order 1. An ASSERT inside this void lambda only returns from the lambda, so the
    // test still goes on to its later checks.
    auto evaluated = [](tag_t curve, double t, Point3& point, Point3& derivative) {
        double d[3] = {};
        ASSERT_EQ(HM_MODL_evaluate_curve(curve, t, 0, point.data(), nullptr), 0);
        ASSERT_EQ(HM_MODL_evaluate_curve(curve, t, 1, point.data(), d), 0);
        derivative = {d[0], d[1], d[2]};
    };
    Point3 p{}, d{};
    evaluated(line, 0.5, p, d);
    expect_point(p.data(), {5, 0, 0});
    evaluated(arc, 1.0, p, d);
    expect_point(p.data(), {0, 2, 0});
    // The mark is set after the first evaluations. The last two steps then show the curves return
    // to exactly the state they were first evaluated in.
    const UNDO_mark_t mark = UNDO_KW_set_mark(UNDO_visible, "before the changes");

    // Read as a 3x4 row-major transform, this is the identity rotation with 5 in the Z translation
    // slot. The expected point (0, 5, 5) for the moved line bears this out.
    const double up5[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 5};
    // New ends (0,0,0) and (0,20,0). At t = 0.25 the point is (0, 5, 0), and the derivative with
    // respect to the normalised parameter is the whole chord, (0, 20, 0).
    const HM_CURVE_line_t along_y = {{0, 0, 0}, {0, 20, 0}};
    const double r2 = std::sqrt(2.0);
    struct Step {
        const char* change;
        std::function<int()> make;
        tag_t curve;
        double t;
        Point3 point, derivative;
    };
    // The steps run in order and each builds on the last one. The line goes from 10 to 6 long, so
    // t = 0.5 gives (3,0,0) with derivative (6,0,0). The arc of radius 2 goes from length π to
    // π/2, so its end is at 45 degrees, (√2, √2), with derivative 2·(π/4)·(-√2/2, √2/2).
    const std::vector<Step> steps = {
        {"the line loses 4 at its end", [&] { return HM_CURVE_edit_length(line, -4.0, 2); }, line, 0.5, {3, 0, 0},
         {6, 0, 0}},
        {"the arc loses half its length at its end", [&] { return HM_CURVE_edit_length(arc, -kPi / 2, 2); }, arc, 1.0,
         {r2, r2, 0}, {-r2 * kPi / 4, r2 * kPi / 4, 0}},
        {"the line takes new end points", [&] { return HM_CURVE_edit_line_data(line, &along_y); }, line, 0.25,
         {0, 5, 0}, {0, 20, 0}},
        {"the line moves up 5",
         [&] {
             // The moved tag and the other outputs are locals the step ignores. Only the return
             // code counts, and the next evaluation goes through the line's own tag.
             tag_t moved = 0, trace = 0;
             int status = 0;
             return hm5947(up5, &line, 1, 1, -1, 2, &moved, &trace, &status);
         },
         line, 0.25, {0, 5, 5}, {0, 20, 0}},
        {"undo sets the line back", [&] { return UNDO_KW_undo_to_mark(mark); }, line, 0.5, {5, 0, 0}, {10, 0, 0}},
        {"and the arc", [] { return 0; }, arc, 0.5, {r2, r2, 0}, {-r2 * kPi / 2, r2 * kPi / 2, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.change);
        ASSERT_EQ(s.make(), 0);
        evaluated(s.curve, s.t, p, d);
        expect_point(p.data(), s.point);
        expect_point(d.data(), s.derivative);
    }
}

// The circle has centre (1,0,0) and radius 2, and t = 0.25 is at 90 degrees. The binormal is t × n
// = (-1,0,0) × (0,-1,0) = (0,0,1). Torsion starts at 1, so the zero checked below shows it was
// written.
TEST_F(CurveEvaluationTest, FrenetFrameCurvatureAndTorsion) {
    tag_t circle = host_testing::make_arc({1, 0, 0}, 2.0, 0.0, 2 * kPi);
    double p[3], t[3], n[3], b[3], torsion = 1, radius = 0;
    ASSERT_EQ(HM_MODL_ask_curve_props(circle, 0.25, p, t, n, b, &torsion, &radius), 0);
    expect_point(p, {1, 2, 0});
    expect_point(t, {-1, 0, 0});
    expect_point(n, {0, -1, 0});   // towards the centre
    expect_point(b, {0, 0, 1});
    EXPECT_NEAR(radius, 2.0, kTol);
    EXPECT_NEAR(torsion, 0.0, kTol);

    // This line is 5 long along Z, so t = 0.3 is at z = 1.5. A straight curve has a zero normal
    // vector rather than an arbitrary unit one.
    tag_t line = host_testing::make_line({0, 0, 0}, {0, 0, 5});
    ASSERT_EQ(HM_MODL_ask_curve_props(line, 0.3, p, t, n, b, &torsion, &radius), 0);
    expect_point(p, {0, 0, 1.5});
    expect_point(t, {0, 0, 1});
    expect_point(n, {0, 0, 0});
    EXPECT_EQ(radius, 0.0) << "a straight curve has no radius of curvature";
}

TEST_F(CurveEvaluationTest, ParameterOfPointIsNormalisedAndGivesTheNearestPoint) {
    tag_t line = host_testing::make_line({0, 0, 0}, {10, 0, 0});
    // t starts at -1, so the checked value shows it was written. Projecting (2.5, 3, 0) onto the
    // 10 mm line gives x = 2.5, which is t = 2.5/10 = 0.25.
    double t = -1, on[3];
    ASSERT_EQ(HM_MODL_ask_curve_parm(line, Point3{2.5, 3, 0}.data(), &t, on), 0);
    EXPECT_NEAR(t, 0.25, kTol);
    expect_point(on, {2.5, 0, 0});
    ASSERT_EQ(HM_MODL_ask_curve_parm(line, Point3{-4, 1, 0}.data(), &t, on), 0);
    EXPECT_NEAR(t, 0.0, kTol) << "beyond the start the start is nearest";
    expect_point(on, {0, 0, 0});

    // For a unit half arc from 0 to π, (0,5,0) is nearest at 90 degrees, the middle of the range,
    // so t = 0.5.
    tag_t arc = host_testing::make_arc({0, 0, 0}, 1.0, 0.0, kPi);
    ASSERT_EQ(HM_MODL_ask_curve_parm(arc, Point3{0, 5, 0}.data(), &t, on), 0);
    EXPECT_NEAR(t, 0.5, kTol);
    expect_point(on, {0, 1, 0});

    // For an ellipse with a = 4 and b = 2, (0,-3,0) is nearest at 270 degrees, which is t = 0.75.
    // The tolerance here is looser than for the line and the arc.
    tag_t ellipse = host_testing::make_ellipse({0, 0, 0}, 4.0, 2.0);
    ASSERT_EQ(HM_MODL_ask_curve_parm(ellipse, Point3{0, -3, 0}.data(), &t, on), 0);
    EXPECT_NEAR(t, 0.75, 1e-7);
    expect_point(on, {0, -2, 0}, 1e-7);
}

// Each failing call changes one argument of an otherwise valid call, so each code is tied to that
// argument. These are tag 0, a point object, t = 1.5 outside [0, 1], and a null normal buffer. The
// fixture's part_ tag is also rejected as a curve.
TEST_F(CurveEvaluationTest, BadInputCodes) {
    tag_t line = host_testing::make_line({0, 0, 0}, {1, 0, 0});
    tag_t point = host_testing::make_point({0, 0, 0});
    double p[3] = {0, 0, 0}, t[3], n[3], b[3], torsion, radius, parm;
    EXPECT_EQ(HM_MODL_ask_curve_props(0, 0.5, p, t, n, b, &torsion, &radius), HM_ERR_INVALID_TAG);
    EXPECT_EQ(HM_MODL_ask_curve_props(point, 0.5, p, t, n, b, &torsion, &radius), HM_ERR_WRONG_TYPE);
    EXPECT_EQ(HM_MODL_ask_curve_props(line, 1.5, p, t, n, b, &torsion, &radius), HM_ERR_BAD_ARGUMENT);
    EXPECT_EQ(HM_MODL_ask_curve_props(line, 0.5, p, t, nullptr, b, &torsion, &radius), HM_ERR_NULL_POINTER);
    EXPECT_EQ(HM_MODL_ask_curve_parm(part_, p, &parm, p), HM_ERR_WRONG_TYPE);

    // A sentinel value; the last check shows that none of the failed creations below wrote to it.
    tag_t made = 77;
    HM_CURVE_line_t bad = {{1, 1, NAN}, {1, 1, 1}};
    EXPECT_EQ(HM_CURVE_create_line(&bad, &made), HM_ERR_BAD_ARGUMENT);
    // An arc from 0 to 7 radians, which is more than 2π ≈ 6.283, is rejected even though it has no
    // matrix.
    HM_CURVE_arc_t arc = {0, 0.0, 7.0, {0, 0, 0}, 1.0};
    EXPECT_EQ(HM_CURVE_create_arc(&arc, &made), HM_ERR_BAD_ARGUMENT) << "more than a full turn";
    arc = {point, 0.0, 1.0, {0, 0, 0}, 1.0};
    EXPECT_EQ(HM_CURVE_create_arc(&arc, &made), HM_ERR_WRONG_TYPE) << "the matrix must be a matrix object";
    // Conic kind 5 is not one the create call accepts.
    HM_CURVE_conic_t conic = {0, 5, 0.0, 0.0, 1.0, {0, 0, 0}, 1.0, 1.0};
    EXPECT_EQ(HM_CURVE_create_conic(&conic, &made), HM_ERR_BAD_ARGUMENT) << "unknown conic kind";
    double zero_normal[3] = {0, 0, 0};
    // Unlike made, this output is expected to be reset to 0 when the plane creation fails.
    tag_t plane = 99;
    EXPECT_EQ(HM_MODL_create_plane(p, zero_normal, &plane), HM_ERR_BAD_ARGUMENT);
    EXPECT_EQ(plane, 0u);
    EXPECT_EQ(made, 77u) << "failed creations do not write through the output";
}

// A quarter arc of radius 2 has length π. Asking from 1.0 down to 0.5 still gives a positive π/2,
// so the order of the two parameters does not matter.
TEST_F(CurveEvaluationTest, ArcLengthBetweenParameters) {
    tag_t arc = host_testing::make_arc({0, 0, 0}, 2.0, 0.0, kPi / 2);
    double length = 0;
    ASSERT_EQ(HM_CURVE_ask_arc_length(arc, 0.0, 1.0, &length), 0);
    EXPECT_NEAR(length, kPi, 1e-9);
    ASSERT_EQ(HM_CURVE_ask_arc_length(arc, 1.0, 0.5, &length), 0);
    EXPECT_NEAR(length, kPi / 2, 1e-9);
    tag_t circle = host_testing::make_arc({0, 0, 0}, 1.0, 0.0, 2 * kPi);
    ASSERT_EQ(HM_CURVE_ask_arc_length(circle, 0.0, 1.0, &length), 0);
    EXPECT_NEAR(length, 2 * kPi, 1e-9) << "a closed curve's end is not its start";

    // pxcutc writes the tag of the kernel's copy of the host circle. That copy is measured over
    // its own interval and in metres: 2π mm is 0.002π m.
    tag_t kernel = 0;
    double interval[2];
    ASSERT_EQ(pxcutc(circle, &kernel), 0);
    ASSERT_EQ(GQ_CURVE_ask_interval(kernel, interval), 0);
    ASSERT_EQ(GQ_CURVE_find_length(kernel, interval, &length), 0);
    EXPECT_NEAR(length, 2 * kPi * 0.001, 1e-12) << "the kernel's copy is in metres";
    // The GQ delete rejects a host tag and removes only the kernel copy. The host circle stays
    // alive afterwards.
    EXPECT_EQ(GQ_ENTITY_delete(circle), HM_ERR_WRONG_TYPE) << "only kernel curves are deleted";
    EXPECT_EQ(GQ_ENTITY_delete(kernel), 0);
    EXPECT_EQ(HM_OBJ_ask_status(circle), HM_OBJ_ALIVE);
}

// Points along a curve keep its ends, lie on it, keep each chord's middle
// within the chord tolerance and take no step longer than the bound given
// (none with 0): a 10 mm line with and without a bound, a half circle of
// radius 50 whose chord tolerance alone allows steps of about 20.
TEST_F(CurveEvaluationTest, CurvePointsKeepTheEndsAndNoStepLongerThanTheBound) {
    // For the half circle of radius 50 with chord tolerance 1, a chord of length L sags about
    // L²/(8r). Setting that to 1 gives L = √400 = 20, so the bound of 2 is what limits the step
    // here.
    const struct {
        const char* name;
        tag_t curve;
        Point3 start, end;
        double chord, angle, max_step;
    } cases[] = {
        {"line", host_testing::make_line({0, 0, 0}, {10, 0, 0}), {0, 0, 0}, {10, 0, 0}, 0.1, 0.0, 0.0},
        {"line, bound 0.75", host_testing::make_line({0, 0, 0}, {10, 0, 0}), {0, 0, 0}, {10, 0, 0}, 0.1, 0.0, 0.75},
        {"half circle, bound 2", host_testing::make_arc({0, 0, 0}, 50.0, 0.0, kPi), {50, 0, 0}, {-50, 0, 0}, 1.0, 0.0,
         2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int n = 0;
        double* flat = nullptr;
        // n receives the point count. flat receives 3n coordinates that the caller must free with
        // HM_free.
        ASSERT_EQ(HM_MODL_ask_curve_points(c.curve, c.chord, c.angle, c.max_step, &n, &flat), 0);
        ASSERT_GE(n, 2);
        std::vector<Point3> pts;
        // The coordinates are copied out before flat is freed, so nothing reads it afterwards.
        for (int i = 0; i < n; ++i) pts.push_back({flat[3 * i], flat[3 * i + 1], flat[3 * i + 2]});
        HM_free(flat);
        expect_point(pts.front(), c.start, kTol);
        expect_point(pts.back(), c.end, kTol);
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_LT(distance_to_curve(c.curve, pts[i]), 1e-9) << "point " << i;
            if (i == 0) continue;
            // The distance from a chord's midpoint to the curve measures that chord's sag against
            // the chord tolerance.
            const Point3 mid = {0.5 * (pts[i - 1][0] + pts[i][0]), 0.5 * (pts[i - 1][1] + pts[i][1]),
                                0.5 * (pts[i - 1][2] + pts[i][2])};
            EXPECT_LE(distance_to_curve(c.curve, mid), c.chord + 1e-9) << "chord " << i;
            if (c.max_step > 0.0) {
                EXPECT_LE(distance(pts[i - 1], pts[i]), c.max_step + 1e-9) << "step " << i;
            }
        }
    }
}

/* ---- conics ---- */

class ConicCurveTest : public HostTest {};

// The seat-reference parabola: axes X = (-1, 0, 0) and Z up, vertex V, first
// coefficient 1/|a|, limits as heights from the vertex. Its points follow
// L = V.x - |a| h^2, H = V.z + h.
TEST_F(ConicCurveTest, ParabolaFollowsTheLocusOfItsCoefficient) {
    // The limits are heights relative to the vertex: h0 is negative, below it, and h1 is above it.
    // The curve's parameter t maps linearly onto [h0, h1].
    const double a = 0.0019553, h0 = 127.0 - 171.9214442796502, h1 = 405.0 - 171.9214442796502;
    // The third row is (-1,0,0) × (0,0,1) = (0,1,0), so the frame is right-handed and its third
    // axis is world +Y.
    const double m[9] = {-1, 0, 0, 0, 0, 1, 0, 1, 0};   // rows X, Z, X x Z
    // The matrix object is made directly in the host model, and its nine values are set by
    // assigning MatrixData.
    host::Object& matrix = host::create(HM_matrix_type, 0);
    host::MatrixData d;
    for (int i = 0; i < 9; ++i) d.matrix[i] = m[i];
    matrix.data = d;
    const Point3 vertex = {1500.0, 300.0, 450.0};
    HM_CURVE_conic_t record = {matrix.tag, HM_CONIC_parabola, 0.0, h0, h1, {}, 1.0 / a, 0.0};
    // The centre is given in the matrix's coordinates: each row dotted with the vertex (1500, 300,
    // 450) gives (-1500, 450, 300).
    for (int i = 0; i < 3; ++i)
        record.center[i] = m[3 * i] * vertex[0] + m[3 * i + 1] * vertex[1] + m[3 * i + 2] * vertex[2];
    tag_t parabola = 0;
    ASSERT_EQ(HM_CURVE_create_conic(&record, &parabola), 0);
    int type = 0, subtype = 0;
    ASSERT_EQ(HM_OBJ_ask_type_and_subtype(parabola, &type, &subtype), 0);
    EXPECT_EQ(type, HM_conic_type);
    EXPECT_EQ(subtype, HM_CONIC_parabola);
    for (double t : {0.0, 0.3, 1.0}) {
        const double h = h0 + t * (h1 - h0);
        // The local X axis is world -X, so the a·h² growth of the parabola shows as a decrease in
        // world x.
        expect_point(curve_point(parabola, t).data(), {vertex[0] - a * h * h, vertex[1], vertex[2] + h}, 1e-8);
    }
    HM_CURVE_conic_t back;
    ASSERT_EQ(HM_CURVE_ask_conic_data(parabola, &back), 0);
    EXPECT_EQ(back.matrix_tag, matrix.tag);
    // k1 is read back exactly as written, so an exact double comparison holds.
    EXPECT_DOUBLE_EQ(back.k1, 1.0 / a);

    // Editing keeps the identifier and moves the curve.
    record.center[2] += 10.0;   // the third row is Y: 10 further along Y
    // The centre's third coordinate goes from 300 to 310. The tag stays the same, and the start
    // point's world y becomes 310.
    ASSERT_EQ(HM_CURVE_edit_conic_data(parabola, &record), 0);
    expect_point(curve_point(parabola, 0.0).data(), {vertex[0] - a * h0 * h0, vertex[1] + 10.0, vertex[2] + h0}, 1e-8);
}

TEST_F(ConicCurveTest, RecordOfAConicMadeOtherwiseIsReadFromItsGeometry) {
    // The ellipse has 2 along Y and 5 along Z, so the record read back must swap the two to put
    // the longer axis first.
    tag_t ellipse = host_testing::make_ellipse({1, 2, 3}, 2.0, 5.0, {0, 1, 0}, {0, 0, 1});
    tag_t copy = VD_copy_object(ellipse);
    // A translation of 10 in X, in the same 3x4 layout as up5.
    const double move[12] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0};
    int status = -1;
    tag_t moved = 0;
    ASSERT_EQ(hm5947(move, &copy, 1, 1, -1, 2, &moved, nullptr, &status), 0);
    HM_CURVE_conic_t record;
    ASSERT_EQ(HM_CURVE_ask_conic_data(moved, &record), 0);
    EXPECT_EQ(record.conic_type, HM_CONIC_ellipse);
    EXPECT_NEAR(record.k1, 5.0, kTol) << "the kernel puts the major axis first";
    EXPECT_NEAR(record.k2, 2.0, kTol);
    double values[9];
    ASSERT_EQ(HM_CSYS_ask_matrix_values(record.matrix_tag, values), 0);
    // The centre in the matrix's coordinates maps back to (11, 2, 3).
    Point3 centre{};
    // This multiplies the transpose of the matrix by record.center. That undoes the row-wise
    // mapping used when the parabola record was built, because the rows are orthonormal.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) centre[k] += values[3 * i + k] * record.center[i];
    expect_point(centre.data(), {11, 2, 3});
}

/* ---- planes and projection ---- */

class PlaneObjectTest : public HostTest {};

// Normals come back unit length: (0,0,2) becomes (0,0,1), and (0,-3,0) becomes (0,-1,0). Each
// query rejects the other kind of plane. The datum helper also yields a tag of feature type.
TEST_F(PlaneObjectTest, PlanesAndDatumPlanesAnswerOriginAndUnitNormal) {
    tag_t plane = host_testing::make_plane({1, 2, 3}, {0, 0, 2});
    tag_t feature = 0;
    tag_t datum = host_testing::make_datum_plane({0, 5, 0}, {0, -3, 0}, &feature);
    double o[3], n[3];
    ASSERT_EQ(HM_MODL_ask_plane(plane, o, n), 0);
    expect_point(o, {1, 2, 3});
    expect_point(n, {0, 0, 1});
    ASSERT_EQ(HM_MODL_ask_datum_plane(datum, o, n), 0);
    expect_point(o, {0, 5, 0});
    expect_point(n, {0, -1, 0});
    ASSERT_EQ(ES_ask_plane_data(datum, o, n), 0);
    EXPECT_EQ(HM_MODL_ask_datum_plane(plane, o, n), HM_ERR_WRONG_TYPE);
    EXPECT_EQ(HM_MODL_ask_plane(datum, o, n), HM_ERR_WRONG_TYPE);
    int type = 0, subtype = 0;
    ASSERT_EQ(HM_OBJ_ask_type_and_subtype(feature, &type, &subtype), 0);
    EXPECT_EQ(type, HM_feature_type);
}

// The plane is z = 10 and the point is (1,1,0). Along (1,0,1), the plane is reached after 10
// units, at (11,1,10).
TEST_F(PlaneObjectTest, ProjectionAlongAVectorOntoAPlane) {
    const double origin[3] = {0, 0, 10}, normal[3] = {0, 0, 1};
    const double point[3] = {1, 1, 0};
    double out[3] = {}, up[3] = {1, 0, 1}, down[3] = {0, 0, -1}, flat[3] = {1, 0, 0};
    int count = -1;
    ASSERT_EQ(CPROJ_point_vec_plane(point, origin, normal, up, 1, out, &count), 0);
    EXPECT_EQ(count, 1);
    expect_point(out, {11, 1, 10});
    ASSERT_EQ(CPROJ_point_vec_plane(point, origin, normal, down, 1, out, &count), 0);
    EXPECT_EQ(count, 0) << "mode 1 looks forward only";
    // Along (0,0,-1) the plane lies behind the point. Mode 1 finds nothing there, while mode 2
    // finds (1,1,10).
    ASSERT_EQ(CPROJ_point_vec_plane(point, origin, normal, down, 2, out, &count), 0);
    EXPECT_EQ(count, 1) << "mode 2 takes the whole line";
    expect_point(out, {1, 1, 10});
    ASSERT_EQ(CPROJ_point_vec_plane(point, origin, normal, flat, 2, out, &count), 0);
    EXPECT_EQ(count, 0) << "parallel to the plane";
    // Mode 3 is rejected outright, not just answered with count 0.
    EXPECT_EQ(CPROJ_point_vec_plane(point, origin, normal, flat, 3, out, &count), HM_ERR_BAD_ARGUMENT);
}

/* ---- evaluators and parts of curves ---- */

class CurveEvaluatorTest : public HostTest {};

// The line is 10 long along Y, so the first derivative with respect to t in [0,1] is (0,10,0). d
// holds the first derivative followed by the second, three values each. The point (3,7,0) is
// nearest at y = 7, which is t = 0.7.
TEST_F(CurveEvaluatorTest, DerivativesAreWithRespectToTheNormalisedParameter) {
    tag_t line = host_testing::make_line({0, 0, 0}, {0, 10, 0});
    HM_EVAL_p_t ev = nullptr;
    ASSERT_EQ(HM_EVAL_initialize(line, &ev), 0);
    double limits[2], p[3], d[6];
    ASSERT_EQ(HM_EVAL_ask_limits(ev, limits), 0);
    EXPECT_EQ(limits[0], 0.0);
    EXPECT_EQ(limits[1], 1.0);
    ASSERT_EQ(HM_EVAL_evaluate(ev, 2, 0.5, p, d), 0);
    expect_point(p, {0, 5, 0});
    expect_point(d, {0, 10, 0});
    expect_point(d + 3, {0, 0, 0});
    double t = 0, closest[3];
    ASSERT_EQ(HM_EVAL_evaluate_closest_point(ev, Point3{3, 7, 0}.data(), &t, closest), 0);
    EXPECT_NEAR(t, 0.7, kTol);
    // Order 4 is rejected, with buffers sized for order 2.
    EXPECT_EQ(HM_EVAL_evaluate(ev, 4, 0.5, p, d), HM_ERR_BAD_ARGUMENT);
    HM_EVAL_free(ev);
    // Run after HM_EVAL_free, this checks that the evaluator released everything it took.
    ExpectNoLeaks();
}

// When t0 is greater than t1 on the closed circle, the part wraps through the seam: from 270
// degrees through 0 to 90 degrees, with its middle at (1,0,0). The line part from 0.25 to 0.75 of
// 8 is 2 to 6.
TEST_F(CurveEvaluatorTest, PartialCurvesBetweenParameters) {
    struct Case {
        const char* name;
        tag_t curve;
        double t0, t1;
        Point3 start, mid, end;
        int type;
    } cases[] = {
        {"line", host_testing::make_line({0, 0, 0}, {8, 0, 0}), 0.25, 0.75, {2, 0, 0}, {4, 0, 0}, {6, 0, 0},
         HM_line_type},
        {"circle through its seam", host_testing::make_arc({0, 0, 0}, 1.0, 0.0, 2 * kPi), 0.75, 0.25, {0, -1, 0},
         {1, 0, 0}, {0, 1, 0}, HM_circle_type},
        {"spline", host_testing::make_spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1), 0.5, 1.0, {1, 0, 0}, {1.5, 0, 0},
         {2, 0, 0}, HM_spline_type},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EVC_p_t ev = nullptr, part = nullptr;
        ASSERT_EQ(EVC_initialize(c.curve, &ev), 0);
        ASSERT_EQ(kpart_cv(ev, c.t0, c.t1, &part), 0);
        tag_t made = 0;
        // kcrvev writes a host curve built from the part evaluator. Both evaluators are freed
        // before the new curve is checked, so it does not depend on them.
        ASSERT_EQ(kcrvev(part, &made), 0);
        EVC_free(part);
        EVC_free(ev);
        int type = 0, subtype = 0;
        ASSERT_EQ(HM_OBJ_ask_type_and_subtype(made, &type, &subtype), 0);
        EXPECT_EQ(type, c.type);
        expect_point(curve_point(made, 0.0).data(), c.start);
        expect_point(curve_point(made, 0.5).data(), c.mid);
        expect_point(curve_point(made, 1.0).data(), c.end);
    }
    EVC_p_t ev = nullptr, part = nullptr;
    ASSERT_EQ(EVC_initialize(cases[0].curve, &ev), 0);
    // The same reversed pair that wraps on the circle is an error on the open line.
    EXPECT_EQ(kpart_cv(ev, 0.75, 0.25, &part), HM_ERR_BAD_ARGUMENT) << "an open curve does not wrap";
    EVC_free(ev);
    ExpectNoLeaks();
}

TEST_F(CurveEvaluatorTest, CurveOfAnEdgeFollowsTheEdge) {
    const double corner[3] = {0, 0, 0}, size[3] = {2, 3, 4};
    // A 2 × 3 × 4 box has 12 edges, four of each length, so the lengths total 4·(2 + 3 + 4) = 36.
    tag_t box = host_testing::make_box(corner, size);
    hm_list_p_t edges = nullptr;
    ASSERT_EQ(HM_MODL_ask_body_edges(box, &edges), 0);
    int n = 0;
    ASSERT_EQ(HM_MODL_ask_list_count(edges, &n), 0);
    ASSERT_EQ(n, 12);
    double total = 0;
    for (int i = 0; i < n; ++i) {
        tag_t edge = 0, curve = 0;
        HM_MODL_ask_list_item(edges, i, &edge);
        ASSERT_EQ(kfp_edge(edge, 0.0254, &curve), 0);
        double length = 0;
        ASSERT_EQ(HM_CURVE_ask_arc_length(curve, 0.0, 1.0, &length), 0);
        total += length;
        // The edge itself evaluates as the curve made from it.
        expect_point(curve_point(edge, 0.3).data(), curve_point(curve, 0.3));
    }
    // The edge list is freed once the loop is done with it.
    HM_MODL_delete_list(&edges);
    EXPECT_NEAR(total, 4 * (2 + 3 + 4), 1e-9);
    tag_t curve = 0;
    // Passing the body instead of an edge is rejected by type.
    EXPECT_EQ(kfp_edge(box, 0.0254, &curve), HM_ERR_WRONG_TYPE);
}

/* ---- splines through points ---- */

class SplineInterpolationTest : public HostTest {};

// Builds one record per point. Apart from the point, each record is value-initialised, and both
// type fields are set to -1 for every record.
std::vector<HM_CURVE_thru_point_t> Records(const std::vector<Point3>& points) {
    std::vector<HM_CURVE_thru_point_t> r(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        r[i] = HM_CURVE_thru_point_t{};
        for (int k = 0; k < 3; ++k) r[i].point[k] = points[i][k];
        r[i].slope_type = -1;
        r[i].crvatr_type = -1;
    }
    return r;
}

// Interpolation of each degree, open and periodic: through every point, a
// periodic spline closed at its first point with a continuous tangent, the
// open one starting and ending at the end points.
TEST_F(SplineInterpolationTest, EachDegreeOpenAndPeriodicPassesThroughThePoints) {
    // Six points in 3D, and a row of three points.
    const std::vector<std::vector<Point3>> rows = {
        {{0, 0, 0}, {4, 1, 0}, {7, 5, 1}, {3, 8, 2}, {-1, 4, 1}, {-2, 1, 0}},
        {{0, 0, 0}, {4, 1, 0}, {2, 5, 1}},   // the fewest points a periodic spline takes
    };
    for (const std::vector<Point3>& points : rows) {
        const int n = static_cast<int>(points.size());
        for (int degree = 1; degree <= 3; ++degree) {
            for (int periodic = 0; periodic <= 1; ++periodic) {
                SCOPED_TRACE(std::to_string(n) + " points, degree " + std::to_string(degree) +
                             (periodic ? " periodic" : " open"));
                auto records = Records(points);
                tag_t spline = 0;
                ASSERT_EQ(HM_CURVE_create_spline_thru_pts(degree, periodic, n, records.data(), nullptr, 1, &spline),
                          0);
                // A periodic spline keeps the requested degree. An open one is capped at n - 1, so
                // three points with degree 3 give degree 2.
                EXPECT_EQ(host_testing::spline_degree(spline), periodic ? degree : std::min(degree, n - 1))
                    << "an open spline's degree is at most n - 1";
                for (const Point3& p : points) EXPECT_LT(distance_to_curve(spline, p), 1e-7);
                expect_point(curve_point(spline, 0.0).data(), points.front(), 1e-9);
                // A periodic spline returns to its first point at t = 1. An open one ends at the
                // last point.
                expect_point(curve_point(spline, 1.0).data(), periodic ? points.front() : points.back(), 1e-9);
                host::Object* o = host::find(spline);
                EXPECT_EQ(o->curve->IsClosed(), periodic == 1);
                // Tangent continuity across the seam is checked only for degree 2 and 3.
                if (periodic && degree > 1) {
                    EXPECT_TRUE(o->curve->IsPeriodic());
                    double p[3], t0[3], t1[3], nn[3], b[3], torsion, radius;
                    HM_MODL_ask_curve_props(spline, 0.0, p, t0, nn, b, &torsion, &radius);
                    HM_MODL_ask_curve_props(spline, 1.0, p, t1, nn, b, &torsion, &radius);
                    expect_point(t0, {t1[0], t1[1], t1[2]}, 1e-9);
                }
            }
        }
    }
}

TEST_F(SplineInterpolationTest, QuadraticThroughThreePointsIsTheParabolaAtChordParameters) {
    // Symmetric points: the quadratic's middle point is the apex, reached at t = 0.5.
    tag_t spline = host_testing::make_spline({{-2, 0, 0}, {0, 2, 0}, {2, 0, 0}}, 2);
    ASSERT_NE(spline, 0u);
    expect_point(curve_point(spline, 0.5).data(), {0, 2, 0});
    // x(t) = -2 + 4t and y(t) = 8t(1 - t) for this symmetric case.
    expect_point(curve_point(spline, 0.25).data(), {-1, 1.5, 0});
    EVC_p_t ev = nullptr;
    ASSERT_EQ(evcrvu(spline, &ev), 0);
    int n = 0;
    double* breaks = nullptr;
    EVC_p_t* pieces = nullptr;
    // n receives the number of break parameters. breaks and pieces are arrays released with
    // SM_free, and each piece is released with evcrvf.
    ASSERT_EQ(ev_bk_cv_at_c0(ev, &n, &breaks, &pieces), 0);
    EXPECT_EQ(n, 2) << "a smooth spline breaks only at its ends";
    for (int i = 0; i < n - 1; ++i) evcrvf(pieces[i]);
    SM_free(pieces);
    SM_free(breaks);
    evcrvf(ev);
    ExpectNoLeaks();
}

TEST_F(SplineInterpolationTest, PeriodicRowRepeatingItsFirstPointAndBadInput) {
    // A 2 × 2 square whose first point is repeated at the end. It gives five records for four
    // distinct corners.
    auto closed = Records({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    tag_t spline = 0;
    ASSERT_EQ(HM_CURVE_create_spline_thru_pts(3, 1, 5, closed.data(), nullptr, 0, &spline), 0);
    EXPECT_TRUE(host::find(spline)->curve->IsPeriodic());
    // Four equal chords: the far corner is reached at half the closed length.
    expect_point(curve_point(spline, 0.5).data(), {2, 2, 0}, 1e-9);

    // Each case breaks one rule: degree outside 1 to 3, a single point, two equal points in a row,
    // or a periodic spline through only two points.
    struct Bad {
        const char* name;
        int degree, periodic;
        std::vector<Point3> points;
        int code;
    } bad[] = {
        {"degree 4", 4, 0, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, HM_ERR_BAD_ARGUMENT},
        {"degree 0", 0, 0, {{0, 0, 0}, {1, 0, 0}}, HM_ERR_BAD_ARGUMENT},
        {"one point", 1, 0, {{0, 0, 0}}, HM_ERR_BAD_ARGUMENT},
        {"repeated point", 2, 0, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}}, HM_ERR_BAD_ARGUMENT},
        {"periodic through two points", 1, 1, {{0, 0, 0}, {1, 0, 0}}, HM_ERR_BAD_ARGUMENT},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        auto records = Records(b.points);
        // A sentinel value. Unlike the line creation, a failed spline creation is expected to
        // write 0 here.
        tag_t out = 12345;
        EXPECT_EQ(HM_CURVE_create_spline_thru_pts(b.degree, b.periodic, static_cast<int>(records.size()),
                                                  records.data(), nullptr, 0, &out),
                  b.code);
        EXPECT_EQ(out, 0u) << "no spline is written as 0";
    }
    // A null record array with a count of 2 is reported as a null pointer, not as a bad argument.
    EXPECT_EQ(HM_CURVE_create_spline_thru_pts(3, 0, 2, nullptr, nullptr, 0, &spline), HM_ERR_NULL_POINTER);
}

TEST_F(SplineInterpolationTest, GivenParametersPlaceThePoints) {
    auto records = Records({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // With degree 1 and t = 0.8 given for the middle point, (1,0,0) is reached at 0.8 rather than
    // at the chord value 0.5.
    const double parameters[3] = {0.0, 0.8, 1.0};
    tag_t spline = 0;
    ASSERT_EQ(HM_CURVE_create_spline_thru_pts(1, 0, 3, records.data(), parameters, 0, &spline), 0);
    expect_point(curve_point(spline, 0.8).data(), {1, 0, 0});
    const double unordered[3] = {0.0, 0.8, 0.5};
    // The parameters must increase; 0.8 followed by 0.5 is rejected.
    EXPECT_EQ(HM_CURVE_create_spline_thru_pts(1, 0, 3, records.data(), unordered, 0, &spline), HM_ERR_BAD_ARGUMENT);
}

}  // namespace
