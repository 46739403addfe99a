// Unions, intersections and subtractions of coplanar sheets, checked over
// generated shapes against polygon clipping: convex outlines bounded by
// lines, by one closed spline with C0 corners, or by one periodic spline,
// overlapping, sharing part of a side, or apart, on planes of any
// orientation up to a few metres from the origin (where the mirror engines
// draw their views). Each case's areas by hand: the common region by
// clipping one outline with the other, convex, one (a periodic spline's
// outline, read back densely from the spline, need not be convex; the other
// outline then is a polygon), the union and the difference from it.
#include "geometry/bodies.h"
#include "geometry/booleans.h"
#include "host_fixture.h"
#include "host_testing.h"
#include "omvra.h"
#include "quillon.h"
#include "test_helpers.h"
#include "polygon_clipping.h"

#include "../../support/generated_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using P2 = support::Point2;
using support::area;
using support::clipped;
using support::Polygon;   // here convex, counter-clockwise
using support::signed_area;
using support::turn;

// A plane of the case: its origin and two unit directions across it.
struct Frame {
    std::array<double, 3> origin, u, v;
    host_testing::Point3 at(const P2& p) const {
        return {origin[0] + p.x * u[0] + p.y * v[0], origin[1] + p.x * u[1] + p.y * v[1],
                origin[2] + p.x * u[2] + p.y * v[2]};
    }
};

Frame random_frame(std::mt19937_64& random) {
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> place(-3000.0, 3000.0);
    std::array<double, 3> n{normal(random), normal(random), normal(random)};
    // One plane in four is a plane of the vehicle frame, as the views are.
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) n = {1.0, 0.0, 0.0};
    const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) c /= ln;
    const std::array<double, 3> seed = std::fabs(n[0]) < 0.9 ? std::array<double, 3>{1, 0, 0}
                                                             : std::array<double, 3>{0, 1, 0};
    std::array<double, 3> u{n[1] * seed[2] - n[2] * seed[1], n[2] * seed[0] - n[0] * seed[2],
                            n[0] * seed[1] - n[1] * seed[0]};
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& c : u) c /= lu;
    const std::array<double, 3> v{n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    return {{place(random), place(random), place(random)}, u, v};
}

// A convex polygon of 3 to 7 corners about `centre`, its corners on an
// ellipse of semi-axes 20 to 400 mm at random angles.
Polygon random_convex(std::mt19937_64& random, const P2& centre) {
    std::uniform_real_distribution<double> axis(20.0, 400.0), turn(0.0, 2.0 * M_PI);
    const int corners = std::uniform_int_distribution<int>(3, 7)(random);
    const double a = axis(random), b = axis(random), tilt = turn(random);
    std::vector<double> angles;
    for (int i = 0; i < corners; ++i) angles.push_back(turn(random));
    std::sort(angles.begin(), angles.end());
    Polygon p;
    for (size_t i = 0; i < angles.size(); ++i) {
        if (i > 0 && angles[i] - angles[i - 1] < 0.2) continue;   // no corner a hair from the last
        const double x = a * std::cos(angles[i]), y = b * std::sin(angles[i]);
        p.push_back({centre.x + x * std::cos(tilt) - y * std::sin(tilt),
                     centre.y + x * std::sin(tilt) + y * std::cos(tilt)});
    }
    if (p.size() < 3 || angles.back() - angles.front() > 2.0 * M_PI - 0.2 || area(p) < 200.0)
        return {centre, {centre.x + 100.0, centre.y}, {centre.x, centre.y + 80.0}};
    return p;
}

enum class Boundary { lines, cornered_spline, periodic_spline };
const char* const kBoundaryNames[] = {"lines", "one spline with C0 corners", "one periodic spline"};

// A planar sheet bounded by the curves, in order.
tag_t sheet_bounded_by(const std::vector<tag_t>& curves) {
    HM_STRING_LIST_t boundary;
    HM_MODL_init_string_list(&boundary);
    HM_MODL_create_string_list(1, static_cast<int>(curves.size()), &boundary);
    boundary.curve_counts[0] = static_cast<int>(curves.size());
    boundary.directions[0] = 1;
    for (size_t i = 0; i < curves.size(); ++i) boundary.curves[i] = curves[i];
    const double tolerances[2] = {0.01, 0.5};
    tag_t sheet = 0;
    const int status = HM_MODL_create_bplane(&boundary, tolerances, &sheet);
    HM_MODL_free_string_list(&boundary);
    for (tag_t c : curves) HM_OBJ_delete_object(c);
    return status == 0 ? sheet : 0;
}

// The sheet of the polygon in the frame, bounded as asked; for a periodic
// spline through the polygon's corners and the middles of its sides, the
// outline it has is read back into `outline` (a dense polygon of its points,
// counter-clockwise).
tag_t sheet_of(const Polygon& polygon, const Frame& frame, Boundary boundary, Polygon* outline) {
    const size_t n = polygon.size();
    if (boundary == Boundary::lines) {
        std::vector<tag_t> sides;
        for (size_t i = 0; i < n; ++i) sides.push_back(host_testing::make_line(frame.at(polygon[i]), frame.at(polygon[(i + 1) % n])));
        return sheet_bounded_by(sides);
    }
    if (boundary == Boundary::cornered_spline) {
        hm_list_p_t sides = nullptr;
        HM_MODL_create_list(&sides);
        for (size_t i = 0; i < n; ++i) {
            const P2& a = polygon[i];
            const P2& b = polygon[(i + 1) % n];
            std::vector<host_testing::Point3> points;
            for (int k = 0; k <= 4; ++k) points.push_back(frame.at({a.x + 0.25 * k * (b.x - a.x), a.y + 0.25 * k * (b.y - a.y)}));
            HM_MODL_put_list_item(sides, host_testing::make_spline(points, 3, false));
        }
        tag_t joined = 0;
        const int status = HM_CURVE_create_joined_curve(sides, 2, &joined);
        for (tag_t side : support::list_items(sides)) HM_OBJ_delete_object(side);
        HM_MODL_delete_list(&sides);
        return status == 0 ? sheet_bounded_by({joined}) : 0;
    }
    // A smooth closed outline through the corners and the sides' middles,
    // bulging past the sides between them; read back densely.
    std::vector<host_testing::Point3> points;
    for (size_t i = 0; i < n; ++i) {
        const P2& a = polygon[i];
        const P2& b = polygon[(i + 1) % n];
        points.push_back(frame.at(a));
        points.push_back(frame.at({0.5 * (a.x + b.x), 0.5 * (a.y + b.y)}));
    }
    const tag_t spline = host_testing::make_spline(points, 3, true);
    outline->clear();
    constexpr int kSamples = 4000;
    for (int i = 0; i < kSamples; ++i) {
        double p[3];
        HM_MODL_evaluate_curve(spline, static_cast<double>(i) / kSamples, 0, p, nullptr);
        const double d[3] = {p[0] - frame.origin[0], p[1] - frame.origin[1], p[2] - frame.origin[2]};
        outline->push_back({d[0] * frame.u[0] + d[1] * frame.u[1] + d[2] * frame.u[2],
                            d[0] * frame.v[0] + d[1] * frame.v[1] + d[2] * frame.v[2]});
    }
    if (signed_area(*outline) < 0.0) std::reverse(outline->begin(), outline->end());
    return sheet_bounded_by({spline});
}

// Whether the outline crosses itself in a loop wider than the distance on
// the whole (twice its area over its length round): a smooth outline that
// turns back on itself at a cusp may cross itself in a sliver of a loop
// within the tolerance, which may be read as none.
bool loops_wider_than(const Polygon& outline, double width) {
    const auto length_of = [](const Polygon& p, size_t from, size_t to) {   // sides from..to-1, round
        double length = 0.0;
        for (size_t k = from; k != to; k = (k + 1) % p.size())
            length += std::hypot(p[(k + 1) % p.size()].x - p[k].x, p[(k + 1) % p.size()].y - p[k].y);
        return length;
    };
    for (const auto& [i, j] : support::self_crossings(outline)) {
        // The two parts the crossing cuts the outline into; the loop is the
        // smaller.
        const Polygon part(outline.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           outline.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        const double inner = area(part), outer = std::fabs(signed_area(outline) - signed_area(part));
        const double loop = std::min(inner, outer);
        const double length = inner <= outer ? length_of(outline, i + 1, j) : length_of(outline, j + 1, i);
        if (2.0 * loop > width * length) return true;
    }
    return false;
}

// The area of a sheet the host made or answered, from its faces'
// boundaries: the kernel's adaptive integration over the face misreads some
// faces cut from a periodic spline (by 1.4 mm^2 of 6124 mm^2 where a piece
// of the spline runs within the tolerance of the other's side), where the
// boundary gives the area its edges enclose.
double sheet_area(tag_t sheet) { return host::sheet_area(host::operand_shape(sheet)); }

bool convex(const Polygon& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (turn(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-9) return false;
    return true;
}

enum class Relation { overlapping, sharing_a_side, apart };
const char* const kRelationNames[] = {"overlapping", "sharing part of a side", "apart"};

// The second polygon: centred inside the first; the first mirrored in the
// line of one of its sides and shrunk about that side's middle (it shares
// part of the side and lies beyond it); or that shifted 1 to 20 mm further.
Polygon second_polygon(std::mt19937_64& random, const Polygon& first, Relation relation) {
    if (relation == Relation::overlapping) {
        std::uniform_real_distribution<double> weight(0.05, 1.0);
        P2 centre{0.0, 0.0};
        double total = 0.0;
        for (const P2& p : first) {
            const double w = weight(random);
            centre = {centre.x + w * p.x, centre.y + w * p.y};
            total += w;
        }
        // Drawn again until the two overlap by a tenth of the smaller.
        for (;;) {
            Polygon second = random_convex(random, {centre.x / total, centre.y / total});
            if (area(clipped(first, second)) > 0.1 * std::min(area(first), area(second))) return second;
        }
    }
    const size_t k = std::uniform_int_distribution<size_t>(0, first.size() - 1)(random);
    const P2 a = first[k], b = first[(k + 1) % first.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const P2 along{dx / len, dy / len}, outward{dy / len, -dx / len};
    const P2 middle{0.5 * (a.x + b.x), 0.5 * (a.y + b.y)};
    const double shrink = std::uniform_real_distribution<double>(0.3, 1.0)(random);
    const double gap = relation == Relation::apart ? std::uniform_real_distribution<double>(1.0, 20.0)(random) : 0.0;
    Polygon second;
    for (const P2& p : first) {
        const double s = (p.x - middle.x) * along.x + (p.y - middle.y) * along.y;
        const double t = (p.x - middle.x) * outward.x + (p.y - middle.y) * outward.y;   // <= 0 inside
        second.push_back({middle.x + shrink * (s * along.x - t * outward.x) + gap * outward.x,
                          middle.y + shrink * (s * along.y - t * outward.y) + gap * outward.y});
    }
    std::reverse(second.begin(), second.end());   // the mirror image runs the other way round
    return second;
}

// Whether the two outlines lie apart by more than the distance: no corner
// of a dense outline within it of the other's boundary, and neither inside
// the other.
bool apart_by(const Polygon& a, const Polygon& b, double distance) {
    for (const P2& p : a)
        if (support::contains(b, p) || support::boundary_distance(b, p) <= distance) return false;
    for (const P2& p : b)
        if (support::contains(a, p)) return false;
    return true;
}

// The length of the outline that runs within `distance` of the other's
// boundary: where the kernel, with the part's distance tolerance as its
// fuzzy value, may read the two as one line, so that the region between
// them (up to the tolerance wide) may fall to either.
double grazing_length(const Polygon& outline, const Polygon& other, double distance) {
    double length = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const P2& p = outline[i];
        const P2& q = outline[(i + 1) % outline.size()];
        if (support::boundary_distance(other, p) <= distance && support::boundary_distance(other, q) <= distance)
            length += std::hypot(q.x - p.x, q.y - p.y);
    }
    return length;
}

// The share of a periodic spline's outline that the dense polygon read back
// from it may miss: the chord of each of its 4000 steps cuts off a sliver.
constexpr double kOutlineArea = 1e-5;

class CoplanarBooleanGeneratedTest : public HostTest {};

TEST_F(CoplanarBooleanGeneratedTest, UnionIntersectionAndSubtractionMatchPolygonClipping) {
    support::for_each_generated_case(
        "coplanar sheet Booleans", 20261212u, 120, 0.02,
        [&](int, std::mt19937_64& random, support::GeneratedSkips& skips) {
        const Frame frame = random_frame(random);
        const Relation relation = static_cast<Relation>(std::uniform_int_distribution<int>(0, 2)(random));
        const Boundary boundary_a = static_cast<Boundary>(std::uniform_int_distribution<int>(0, 2)(random));
        const Boundary boundary_b = boundary_a == Boundary::periodic_spline || relation != Relation::overlapping
                                        ? static_cast<Boundary>(std::uniform_int_distribution<int>(0, 1)(random))
                                        : static_cast<Boundary>(std::uniform_int_distribution<int>(0, 2)(random));
        const Polygon first = random_convex(random, {0.0, 0.0});
        const Polygon second = second_polygon(random, first, relation);
        SCOPED_TRACE(std::string(kRelationNames[static_cast<int>(relation)]) + ", " +
                     kBoundaryNames[static_cast<int>(boundary_a)] + " with " +
                     kBoundaryNames[static_cast<int>(boundary_b)]);
        // The outlines the sheets have: the polygons, or a periodic spline's
        // own outline read back densely, which need not be convex (at most
        // one of the two is; the other is a convex polygon to clip it by).
        Polygon outline_a = first, outline_b = second;
        auto make = [&](bool is_a) {
            Polygon read;
            const tag_t sheet = sheet_of(is_a ? first : second, frame, is_a ? boundary_a : boundary_b, &read);
            if (!read.empty()) (is_a ? outline_a : outline_b) = read;
            return sheet;
        };
        tag_t target = make(true), tool = make(false);
        const bool periodic = boundary_a == Boundary::periodic_spline || boundary_b == Boundary::periodic_spline;
        // A periodic outline past a sharp corner may loop back across itself:
        // it bounds no region, and no sheet is made of it.
        if (periodic) {
            double distance = 0.0;
            ASSERT_EQ(HM_MODL_ask_distance_tolerance(&distance), 0);
            const bool a_periodic = boundary_a == Boundary::periodic_spline;
            const tag_t sheet = a_periodic ? target : tool, other = a_periodic ? tool : target;
            ASSERT_NE(other, 0u);
            if (loops_wider_than(a_periodic ? outline_a : outline_b, distance)) {
                EXPECT_EQ(sheet, 0u) << "a sheet of an outline that crosses itself";
                HM_OBJ_delete_object(other);
                if (sheet != 0) HM_OBJ_delete_object(sheet);
                return;
            }
            if (sheet == 0) {   // a loop finer than the read-back's steps, or within the tolerance
                HM_OBJ_delete_object(other);
                return skips.skip("the host sees a periodic outline cross itself where its read-back does not");
            }
        }
        ASSERT_NE(target, 0u);
        ASSERT_NE(tool, 0u);
        const double a = area(outline_a), b = area(outline_b);
        const double tolerance = 1e-5 * (a + b) + 1e-3;
        // The common region: the convex outlines clipped by each other, a
        // periodic one clipped by the other's polygon. A periodic outline
        // runs through the polygon's corners and sides' middles and bulges
        // between them, so that beside a shared side or a narrow gap it may
        // overlap the other by slivers.
        double common = 0.0;
        if (relation == Relation::overlapping || periodic)
            common = boundary_b == Boundary::periodic_spline ? area(clipped(outline_b, outline_a))
                                                             : area(clipped(outline_a, outline_b));
        if (!periodic) {
            ASSERT_TRUE(convex(outline_a) && convex(outline_b)) << "the clipping takes convex outlines";
        }
        // How the two meet: overlapping in area, touching along a side, or
        // apart. A periodic outline beside the other's side overlaps it, or
        // lies clear of it; one that only grazes it, or overlaps it by less
        // than the areas can tell, has no answer here.
        bool overlap = relation == Relation::overlapping, apart = relation == Relation::apart;
        if (periodic && !overlap) {
            const auto skip = [&](const char* reason) {
                HM_OBJ_delete_object(target);
                HM_OBJ_delete_object(tool);
                skips.skip(reason);
            };
            if (common >= 10.0 * tolerance) {
                overlap = true;
                apart = false;
            } else if (common > 1e-9 * (a + b)) {
                return skip("a periodic outline overlaps the other by a sliver");
            } else if (!apart_by(outline_a, outline_b, 0.1)) {
                return skip("a periodic outline grazes the other");
            } else {
                common = 0.0;
                apart = true;
            }
        } else if (!overlap) {
            common = 0.0;
        }

        EXPECT_NEAR(sheet_area(target), a, tolerance + kOutlineArea * a) << "the sheet as made";
        EXPECT_NEAR(sheet_area(tool), b, tolerance + kOutlineArea * b) << "the sheet as made";
        double slack = tolerance + kOutlineArea * (a + b);
        if (periodic) {
            double distance = 0.0;
            ASSERT_EQ(HM_MODL_ask_distance_tolerance(&distance), 0);
            const bool a_periodic = boundary_a == Boundary::periodic_spline;
            slack += distance * grazing_length(a_periodic ? outline_a : outline_b, a_periodic ? outline_b : outline_a,
                                               5.0 * distance);
        }
        // A Boolean the host cannot answer is refused with HM_ERR_GEOMETRY,
        // the target as it was: counted, never taken for an answer.
        bool refused = false;
        const auto refusal = [&](int status, double target_area) {
            if (status != HM_ERR_GEOMETRY) return false;
            EXPECT_NEAR(target_area, a, slack) << "a refused Boolean leaves the target as it was";
            refused = true;
            return true;
        };
        const int united = HM_MODL_operations(target, tool, HM_MODL_UNITE);
        if (apart) {
            EXPECT_EQ(united, HM_ERR_GEOMETRY) << "sheets apart are not one sheet";
            EXPECT_NEAR(sheet_area(target), a, slack);
        } else if (!refusal(united, sheet_area(target))) {
            EXPECT_EQ(united, 0) << "union";
            EXPECT_NEAR(sheet_area(target), a + b - common, slack) << "union";
        }
        HM_OBJ_delete_object(target);
        if (HM_OBJ_ask_status(tool) == HM_OBJ_ALIVE) HM_OBJ_delete_object(tool);

        target = make(true);
        tool = make(false);
        const int intersected = HM_MODL_operations(target, tool, HM_MODL_INTERSECT);
        if (overlap && !refusal(intersected, sheet_area(target))) {
            EXPECT_EQ(intersected, 0) << "intersection";
            EXPECT_NEAR(sheet_area(target), common, slack) << "intersection";
        } else if (!overlap) {
            EXPECT_NE(intersected, 0) << "sheets that only touch have no common region";
        }
        HM_OBJ_delete_object(target);
        if (HM_OBJ_ask_status(tool) == HM_OBJ_ALIVE) HM_OBJ_delete_object(tool);

        target = make(true);
        tool = make(false);
        int count = 0;
        tag_t* pieces = nullptr;
        const int subtracted = HM_MODL_subtract_bodies(target, tool, &count, &pieces);
        if (refusal(subtracted, sheet_area(target))) {
            HM_OBJ_delete_object(target);
            HM_OBJ_delete_object(tool);
            return skips.skip("the host refused a Boolean");
        }
        ASSERT_EQ(subtracted, 0) << "subtraction";
        double left = 0.0;
        for (int i = 0; i < count; ++i) {
            left += sheet_area(pieces[i]);
            if (pieces[i] != target) HM_OBJ_delete_object(pieces[i]);
        }
        SM_free(pieces);
        EXPECT_NEAR(left, a - common, slack) << "subtraction";
        HM_OBJ_delete_object(target);
        HM_OBJ_delete_object(tool);
        if (refused) skips.skip("the host refused a Boolean");
    });
}

}  // namespace
