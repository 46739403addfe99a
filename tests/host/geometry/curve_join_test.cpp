// Loops of curves, joined curves and their C0 break points; closed strings
// offset as one joined curve.
#include "gostrel.h"
#include "hathmor.h"
#include "host_fixture.h"
#include "test_helpers.h"
#include "kestrin.h"
#include "omvra.h"
#include "quillon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using support::curve_point;
using support::expect_point;
using support::kPi;
using support::make_list;

using host_testing::Point3;

// Break parameters of a curve through the evaluator (pieces freed).
std::vector<double> Breaks(tag_t curve, std::vector<double>* piece_lengths = nullptr) {
    EVC_p_t ev = nullptr;
    EXPECT_EQ(evcrvu(curve, &ev), 0);
    int n = 0;
    double* breaks = nullptr;
    EVC_p_t* pieces = nullptr;
    EXPECT_EQ(ev_bk_cv_at_c0(ev, &n, &breaks, &pieces), 0);
    std::vector<double> out(breaks, breaks + n);
    for (int i = 0; i + 1 < n; ++i) {
        if (piece_lengths) {
            tag_t piece = 0;
            EXPECT_EQ(kcrvev(pieces[i], &piece), 0);
            double length = 0;
            HM_CURVE_ask_arc_length(piece, 0.0, 1.0, &length);
            piece_lengths->push_back(length);
        }
        evcrvf(pieces[i]);
    }
    SM_free(pieces);
    SM_free(breaks);
    evcrvf(ev);
    return out;
}

class CurveJoinTest : public HostTest {};

// An L of two lines ending in a tangent quarter arc: the corner of the L is
// a C0 break, the tangent join to the arc is not.
TEST_F(CurveJoinTest, JoinedCurveKeepsItsCornersAsBreaks) {
    tag_t a = host_testing::make_line({0, 0, 0}, {4, 0, 0});
    tag_t b = host_testing::make_line({4, 0, 0}, {4, 3, 0});
    tag_t arc = host_testing::make_arc({3, 3, 0}, 1.0, 0.0, kPi / 2);   // tangent to b at (4, 3)
    hm_list_p_t list = make_list({arc, a, b});   // out of order on purpose
    tag_t joined = 0;
    ASSERT_EQ(HM_CURVE_create_joined_curve(list, 2, &joined), 0);
    HM_MODL_delete_list(&list);
    ASSERT_NE(joined, 0u);
    int type = 0, subtype = 0;
    HM_OBJ_ask_type_and_subtype(joined, &type, &subtype);
    EXPECT_EQ(type, HM_spline_type);
    expect_point(curve_point(joined, 0.0), {0, 0, 0});
    expect_point(curve_point(joined, 1.0), {3, 4, 0});

    std::vector<double> lengths;
    const std::vector<double> breaks = Breaks(joined, &lengths);
    ASSERT_EQ(breaks.size(), 3u);
    EXPECT_EQ(breaks.front(), 0.0);
    EXPECT_EQ(breaks.back(), 1.0);
    expect_point(curve_point(joined, breaks[1]), {4, 0, 0});
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_NEAR(lengths[0], 4.0, 1e-9);
    EXPECT_NEAR(lengths[1], 3.0 + kPi / 2, 1e-7);
    for (tag_t t : {a, b, arc}) EXPECT_EQ(HM_OBJ_ask_status(t), HM_OBJ_ALIVE) << "joining keeps the pieces";
    ExpectNoLeaks();
}

TEST_F(CurveJoinTest, ReversedPiecesAndFailures) {
    // The second line runs the wrong way and the third starts a little off
    // its end (within the tolerance); the chain still joins end to end.
    tag_t a = host_testing::make_line({0, 0, 0}, {1, 0, 0});
    tag_t b = host_testing::make_line({1, 1, 0}, {1, 0, 0});
    tag_t c = host_testing::make_line({1, 1.004, 0}, {2, 1, 0});
    tag_t joined = 0;
    const tag_t chain[3] = {a, b, c};
    ASSERT_EQ(CRV_JOIN_create_joined_curve(3, chain, 0.01, 0.01, &joined), 0);
    expect_point(curve_point(joined, 0.0), {0, 0, 0});
    expect_point(curve_point(joined, 1.0), {2, 1, 0});
    EXPECT_EQ(Breaks(joined).size(), 4u);

    tag_t far = host_testing::make_line({5, 5, 0}, {6, 5, 0});
    hm_list_p_t list = make_list({a, far});
    joined = 99;
    EXPECT_EQ(HM_CURVE_create_joined_curve(list, 2, &joined), HM_ERR_GEOMETRY) << "two chains";
    EXPECT_EQ(joined, 0u);
    EXPECT_EQ(HM_CURVE_create_joined_curve(list, 7, &joined), HM_ERR_BAD_ARGUMENT);
    HM_MODL_delete_list(&list);
    tag_t point = host_testing::make_point({0, 0, 0});
    list = make_list({a, point});
    EXPECT_EQ(HM_CURVE_create_joined_curve(list, 2, &joined), HM_ERR_WRONG_TYPE);
    HM_MODL_delete_list(&list);
    ExpectNoLeaks();
}

TEST_F(CurveJoinTest, AutoJoinGivesOneNewCurvePerChain) {
    tag_t a = host_testing::make_line({0, 0, 0}, {1, 0, 0});
    tag_t b = host_testing::make_line({1, 0, 0}, {1, 1, 0});
    tag_t lone = host_testing::make_line({5, 5, 0}, {6, 5, 0});
    const tag_t curves[3] = {lone, b, a};
    int n = 0;
    tag_t* joined = nullptr;
    ASSERT_EQ(HM_CURVE_auto_join_curves(curves, 3, 2, &n, &joined), 0);
    ASSERT_EQ(n, 2);
    EXPECT_NE(joined[0], lone) << "a chain of one curve gives a copy";
    expect_point(curve_point(joined[0], 0.0), {5, 5, 0});
    const Point3 s = curve_point(joined[1], 0.0), e = curve_point(joined[1], 1.0);
    EXPECT_NEAR(std::fabs(s[0] - e[0]) + std::fabs(s[1] - e[1]), 2.0, 1e-9) << "the L's ends (0,0) and (1,1)";
    SM_free(joined);
    ExpectNoLeaks();
}

// A rounded regular polygon of 50 sides: its sides, its corner arcs (rational,
// of degree 2) and one side as a spline of higher degree, given shuffled with
// every third piece reversed. The joined curve runs through every piece's
// middle, and its length is the pieces' (the sides' and a full turn of the
// corner radius), so that no piece is lost, doubled, turned the wrong way or
// bent by the weights of the arcs beside it.
TEST_F(CurveJoinTest, LongChainOfMixedPiecesJoinsThroughEveryPiece) {
    constexpr int kSides = 50;   // 100 pieces: joined in pairs, 25 leaves one over
    constexpr double kRadius = 100.0, kCorner = 2.0;
    const double step = 2.0 * kPi / kSides;
    // The corner arcs are centred on the vertices of the polygon whose sides
    // lie the corner radius inside the outline's.
    const double inner = kRadius - kCorner / std::cos(step / 2.0);
    std::vector<tag_t> pieces;
    std::vector<Point3> middles;
    double length = 2.0 * kPi * kCorner;
    for (int k = 0; k < kSides; ++k) {
        const double a0 = k * step, a1 = (k + 1) * step;
        // Corner k: centre on the vertex's ray, from the normal of side k - 1
        // to the normal of side k.
        const Point3 c0 = {inner * std::cos(a0), inner * std::sin(a0), 0.0};
        const Point3 c1 = {inner * std::cos(a1), inner * std::sin(a1), 0.0};
        const double n_before = a0 - step / 2.0, n_after = a0 + step / 2.0;
        pieces.push_back(host_testing::make_arc(c0, kCorner, n_before, n_after));
        middles.push_back({c0[0] + kCorner * std::cos(a0), c0[1] + kCorner * std::sin(a0), 0.0});
        const Point3 from = {c0[0] + kCorner * std::cos(n_after), c0[1] + kCorner * std::sin(n_after), 0.0};
        const Point3 to = {c1[0] + kCorner * std::cos(n_after), c1[1] + kCorner * std::sin(n_after), 0.0};
        const Point3 middle = {(from[0] + to[0]) / 2, (from[1] + to[1]) / 2, 0.0};
        if (k == kSides / 2) {
            // A cubic through the side's straight points: the side itself.
            pieces.push_back(host_testing::make_spline({from, middle, to}, 3));
        } else {
            pieces.push_back(host_testing::make_line(from, to));
        }
        middles.push_back(middle);
        length += std::hypot(to[0] - from[0], to[1] - from[1]);
    }
    std::vector<tag_t> given;
    for (size_t i = 0; i < pieces.size(); ++i) given.push_back(pieces[(i * 37) % pieces.size()]);
    for (size_t i = 0; i < given.size(); i += 3) {
        int type = 0, subtype = 0;
        HM_OBJ_ask_type_and_subtype(given[i], &type, &subtype);
        if (type == HM_line_type) given[i] = host_testing::make_line(curve_point(given[i], 1.0), curve_point(given[i], 0.0));
    }
    tag_t joined = 0;
    ASSERT_EQ(CRV_JOIN_create_joined_curve(static_cast<int>(given.size()), given.data(), 0.001, 0.01, &joined), 0);
    double joined_length = 0.0;
    ASSERT_EQ(HM_CURVE_ask_arc_length(joined, 0.0, 1.0, &joined_length), 0);
    EXPECT_NEAR(joined_length, length, 1e-6);
    expect_point(curve_point(joined, 0.0), curve_point(joined, 1.0), 1e-9);
    for (const Point3& m : middles) {
        SCOPED_TRACE(::testing::Message() << "piece middle " << m[0] << ", " << m[1]);
        const tag_t point = host_testing::make_point(m);
        double distance = 1.0, on_joined[3], on_point[3];
        ASSERT_EQ(HM_MODL_ask_minimum_dist(joined, point, 0, nullptr, 0, nullptr, &distance, on_joined, on_point), 0);
        EXPECT_LT(distance, 1e-7);
    }
    ExpectNoLeaks();
}

class CurveLoopTest : public HostTest {};

TEST_F(CurveLoopTest, ClosedLoopsFirstThenOpenChainsInChainOrder) {
    // A square given shuffled and partly reversed, an open chain and a circle.
    tag_t s1 = host_testing::make_line({0, 0, 0}, {1, 0, 0});
    tag_t s2 = host_testing::make_line({1, 1, 0}, {1, 0, 0});
    tag_t s3 = host_testing::make_line({1, 1, 0}, {0, 1, 0});
    tag_t s4 = host_testing::make_line({0, 0, 0}, {0, 1, 0});
    tag_t o1 = host_testing::make_line({5, 0, 0}, {6, 0, 0});
    tag_t o2 = host_testing::make_line({6, 0, 0}, {7, 1, 0});
    tag_t circle = host_testing::make_arc({10, 0, 0}, 1.0, 0.0, 2 * kPi);
    const tag_t curves[7] = {o2, s3, s1, circle, s4, o1, s2};
    int n_closed = -1, n_open = -1;
    CRV_LST_loop_p_t closed = nullptr, open = nullptr;
    ASSERT_EQ(CRV_LST_make_loops(0, 7, curves, 0.01, &n_closed, &closed, &n_open, &open), 0);
    ASSERT_EQ(n_closed, 2);
    ASSERT_EQ(n_open, 1);

    int n = 0;
    tag_t* ids = nullptr;
    ASSERT_EQ(CRV_LST_get_eids_in_loop(closed, &n, &ids), 0);
    ASSERT_EQ(n, 4);
    // Chain order from the square's first curve in the array: s3, s4, s1, s2
    // or s3, s2, s1, s4; each next curve shares an end with the previous one.
    EXPECT_EQ(ids[0], s3);
    EXPECT_EQ(ids[2], s1);
    EXPECT_TRUE((ids[1] == s4 && ids[3] == s2) || (ids[1] == s2 && ids[3] == s4));
    SM_free(ids);
    ASSERT_NE(closed->next, nullptr);
    ASSERT_EQ(CRV_LST_get_eids_in_loop(closed->next, &n, &ids), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ids[0], circle);
    SM_free(ids);
    EXPECT_EQ(closed->next->next, nullptr);
    ASSERT_EQ(CRV_LST_get_eids_in_loop(open, &n, &ids), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ids[0], o1);
    EXPECT_EQ(ids[1], o2);
    SM_free(ids);
    CRV_LST_free_curve_list(closed);
    CRV_LST_free_curve_list(open);
    ExpectNoLeaks();
}

TEST_F(CurveLoopTest, EdgesFormLoopsAndBadInput) {
    const double corner[3] = {0, 0, 0}, size[3] = {1, 1, 1};
    tag_t box = host_testing::make_box(corner, size);
    hm_list_p_t faces = nullptr, edges = nullptr;
    ASSERT_EQ(HM_MODL_ask_body_faces(box, &faces), 0);
    tag_t face = 0;
    HM_MODL_ask_list_item(faces, 0, &face);
    ASSERT_EQ(HM_MODL_ask_face_edges(face, &edges), 0);
    std::vector<tag_t> ids;
    for (hm_list_p_t node = edges->next; node; node = node->next) ids.push_back(node->eid);
    HM_MODL_delete_list(&faces);
    HM_MODL_delete_list(&edges);
    int n_closed = 0, n_open = 0;
    CRV_LST_loop_p_t closed = nullptr, open = nullptr;
    ASSERT_EQ(CRV_LST_make_loops(0, static_cast<int>(ids.size()), ids.data(), 0.01, &n_closed, &closed, &n_open,
                                 &open),
              0);
    EXPECT_EQ(n_closed, 1);
    EXPECT_EQ(n_open, 0);
    EXPECT_EQ(open, nullptr);
    EXPECT_EQ(closed->n_curves, 4);
    CRV_LST_free_curve_list(closed);

    tag_t point = host_testing::make_point({0, 0, 0});
    EXPECT_EQ(CRV_LST_make_loops(0, 1, &point, 0.01, &n_closed, &closed, &n_open, &open), HM_ERR_WRONG_TYPE);
    ASSERT_EQ(CRV_LST_make_loops(0, 0, nullptr, 0.01, &n_closed, &closed, &n_open, &open), 0);
    EXPECT_EQ(n_closed + n_open, 0);
    ExpectNoLeaks();
}

class CurveOffsetTest : public HostTest {
protected:
    // The curves offset as one closed string by the distance (positive:
    // outward), with both tolerances.
    std::vector<tag_t> Offset(const std::vector<tag_t>& string, double distance, double tolerance) {
        int status = 0;
        std::vector<tag_t> made = support::offset_closed_string(string, distance, tolerance, &status);
        EXPECT_EQ(status, 0);
        return made;
    }
};

// Distance from p (in the plane z = 0) to a segment along the x axis.
double ToSegment(const Point3& p, double x0, double x1) {
    const double x = std::clamp(p[0], x0, x1);
    return std::hypot(p[0] - x, p[1]);
}

// Closed strings in the plane z = 0 offset outward by d: one curve comes
// back, closed, with no piece shorter than the tolerance, and every point
// of it stands d from the region the string bounds.
// - A half disc of radius 50 (y >= 0) whose arc is a polyline of 96 pieces
//   (a degree-1 spline, which the kernel's exact offset refuses): it is
//   offset as a polygon along the string through the polyline's corners,
//   so within the tolerance 0.01 of the polyline's offset, which stands
//   within 50 (1 - cos(pi / 192)) = 0.0067 of the arc's.
// - A stadium (half circles of radius 20 about (+-30, 0) and the lines
//   y = +-20 between them), which the kernel offsets exactly.
TEST_F(CurveOffsetTest, ClosedStringComesBackAsOneCurveAtTheDistance) {
    std::vector<Point3> arc;
    for (int i = 0; i <= 96; ++i) arc.push_back({50 * std::cos(i * kPi / 96), 50 * std::sin(i * kPi / 96), 0});
    struct Case {
        const char* name;
        std::vector<tag_t> string;
        double (*to_region)(const Point3&);
        double accuracy;
    } cases[] = {
        {"polyline half disc",
         {host_testing::make_spline(arc, 1), host_testing::make_line({-50, 0, 0}, {50, 0, 0})},
         [](const Point3& p) { return p[1] >= 0 ? std::hypot(p[0], p[1]) - 50 : ToSegment(p, -50, 50); },
         0.0167},
        {"stadium",
         {host_testing::make_arc({30, 0, 0}, 20.0, -kPi / 2, kPi / 2),
          host_testing::make_line({30, 20, 0}, {-30, 20, 0}),
          host_testing::make_arc({-30, 0, 0}, 20.0, kPi / 2, 3 * kPi / 2),
          host_testing::make_line({-30, -20, 0}, {30, -20, 0})},
         [](const Point3& p) { return ToSegment(p, -30, 30) - 20; },
         1e-4},
    };
    const double tolerance = 0.01;
    for (const Case& c : cases)
        for (double d : {10.0, 0.1}) {
            SCOPED_TRACE(testing::Message() << c.name << ", offset " << d);
            const std::vector<tag_t> offset = Offset(c.string, d, tolerance);
            ASSERT_EQ(offset.size(), 1u);
            const tag_t curve = offset[0];
            EXPECT_LT(support::distance(curve_point(curve, 0.0), curve_point(curve, 1.0)), tolerance) << "closed";
            std::vector<double> lengths;
            Breaks(curve, &lengths);
            for (double length : lengths) EXPECT_GE(length, tolerance) << "a sliver piece";
            for (int i = 0; i < 400; ++i) {
                const Point3 p = curve_point(curve, i / 400.0);
                EXPECT_NEAR(c.to_region(p), d, c.accuracy) << "at " << p[0] << ", " << p[1];
            }
            HM_OBJ_delete_object(curve);
        }
    ExpectNoLeaks();
}

// A line of 100 followed by a quarter circle of radius 10 (15.71 long):
// joined, equal steps of the parameter cover equal lengths, so the arc
// holds its share (13.6 %) of the parameter, not its turn in radians
// against the line's length (1.5 %).
// The offset of a closed outline of lines and arcs runs by length: a 60 x 20
// rectangle offset by 10 is 160 of straights and four quarter circles of
// radius 10 (20 pi), and equal steps of its parameter are equal lengths.
TEST_F(CurveOffsetTest, OffsetOutlineRunsByArcLength) {
    const std::vector<tag_t> rectangle = {
        host_testing::make_line({0, 0, 0}, {60, 0, 0}), host_testing::make_line({60, 0, 0}, {60, 20, 0}),
        host_testing::make_line({60, 20, 0}, {0, 20, 0}), host_testing::make_line({0, 20, 0}, {0, 0, 0})};
    const std::vector<tag_t> offset = Offset(rectangle, 10.0, 0.01);
    ASSERT_EQ(offset.size(), 1u);
    const double total = 160.0 + 20.0 * kPi;
    EXPECT_NEAR(support::curve_length(offset[0]), total, 1e-6);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        double length = 0.0;
        ASSERT_EQ(HM_CURVE_ask_arc_length(offset[0], 0.0, t, &length), 0);
        // Within an arc, its rational parametrisation strays from its angle
        // by less than 2 degrees (0.35 of length).
        EXPECT_NEAR(length, t * total, 0.35) << "t = " << t;
    }
    HM_OBJ_delete_object(offset[0]);
    ExpectNoLeaks();
}

// A plain join keeps each piece's own range: a line of 100 and a quarter
// circle of radius 10 share the parameter as 100 to pi / 2, so the corner
// between them stands at 100 / (100 + pi / 2).
TEST_F(CurveOffsetTest, JoinedCurveKeepsItsPiecesRanges) {
    const tag_t line = host_testing::make_line({0, 0, 0}, {100, 0, 0});
    const tag_t arc = host_testing::make_arc({100, 10, 0}, 10.0, -kPi / 2, 0.0);
    const tag_t pieces[2] = {line, arc};
    tag_t joined = 0;
    ASSERT_EQ(CRV_JOIN_create_joined_curve(2, pieces, 0.01, 0.01, &joined), 0);
    EXPECT_NEAR(support::curve_length(joined), 100.0 + 5 * kPi, 1e-6);
    support::expect_point(curve_point(joined, 100.0 / (100.0 + kPi / 2)), {100, 0, 0}, 1e-6);
    ExpectNoLeaks();
}

}  // namespace
