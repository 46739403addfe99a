// The trim of sheets by loops of curves over generated shapes: planar
// sheets in planes of any direction, discs whose edge is one closed edge,
// and cylinder patches and whole tubes. Each kept area is checked against
// the area polygon clipping gives in the sheet's own plane (unrolled on a
// cylinder), on the side of the curves the keep point and its key ask for.
#include "generated_cases.h"
#include "host_fixture.h"
#include "host_testing.h"
#include "omvra.h"
#include "polygon_clipping.h"
#include "quillon.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

using support::Point2;
using support::Polygon;

class HostSheetTrimGeneratedTest : public HostTest {};

constexpr double kTolerance = 0.01;       // the trim's tolerance, mm
constexpr double kKeepMargin = 1.0;       // a keep point's least distance from every curve and edge, mm
constexpr int kCirclePolygonCorners = 1024;
// The kernel's trims and areas agree with the clipped polygons to this part
// of the sheet's area where no curve runs along the sheet's edge.
constexpr double kRelativeArea = 1e-6;
// How far the kernel's curve carried along the normals may stray, mm.
constexpr double kProjectionTolerance = 1e-4;
// How far a band's arcs reach past a cylinder patch's sides, radians.
constexpr double kBandPast = 0.1;
// The share of its cases each table may skip (a loop or keep point with no
// room drawn): a little above the share the soak run skips (planar 9.0 %
// of 10,000 cases, discs 9.1 % of 10,000, cylinders none of 10,000).
constexpr double kPlanarSkipCeiling = 0.12;
constexpr double kDiscSkipCeiling = 0.12;
constexpr double kCylinderSkipCeiling = 0.02;

// The area the trim may take either way where a circle touches the sheet's
// edge from inside: the sliver along the stretch where the two lie within
// the tolerance (2 sqrt(2 tol / k), k the difference of their curvatures),
// counted twice over.
double touch_slack(double curvature_difference) {
    return 2.0 * kTolerance * 2.0 * std::sqrt(2.0 * kTolerance / curvature_difference);
}

double uniform(std::mt19937_64& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}
int pick(std::mt19937_64& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// The regular polygon of the circle's area (its corners just outside the
// circle), so that clipped pieces of it differ from the circle's by far
// less than the inscribed polygon's.
Polygon circle_polygon(Point2 centre, double radius) {
    const double step = 2.0 * M_PI / kCirclePolygonCorners;
    return support::regular_polygon(centre, radius * std::sqrt(step / std::sin(step)), kCirclePolygonCorners);
}

double perimeter(const Polygon& p) {
    double length = 0.0;
    for (size_t i = 0; i < p.size(); ++i)
        length += std::hypot(p[(i + 1) % p.size()].x - p[i].x, p[(i + 1) % p.size()].y - p[i].y);
    return length;
}

// A point of the polygon's box that the test accepts; none when a few
// hundred draws find none.
template <class Accept>
std::optional<Point2> draw_point(std::mt19937_64& random, const Polygon& box_of, Accept accept) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Point2& p : box_of) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    for (int attempt = 0; attempt < 400; ++attempt) {
        const Point2 p{uniform(random, x0, x1), uniform(random, y0, y1)};
        if (accept(p)) return p;
    }
    return std::nullopt;
}

// A plane frame: the origin and two unit axes; the normal is their cross.
struct Frame {
    support::Point3 origin, e1, e2, normal;
    support::Point3 at(Point2 p, double lift = 0.0) const {
        return {origin[0] + p.x * e1[0] + p.y * e2[0] + lift * normal[0],
                origin[1] + p.x * e1[1] + p.y * e2[1] + lift * normal[1],
                origin[2] + p.x * e1[2] + p.y * e2[2] + lift * normal[2]};
    }
};

support::Point3 unit(support::Point3 v) {
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / n, v[1] / n, v[2] / n};
}
support::Point3 cross(const support::Point3& a, const support::Point3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A frame of any direction about a point within 200 mm of the origin.
Frame random_frame(std::mt19937_64& random) {
    std::normal_distribution<double> normal(0.0, 1.0);
    const support::Point3 n = unit({normal(random), normal(random), normal(random)});
    const support::Point3 helper = std::fabs(n[0]) < 0.9 ? support::Point3{1, 0, 0} : support::Point3{0, 1, 0};
    const support::Point3 e1 = unit(cross(helper, n));
    const support::Point3 e2 = cross(n, e1);
    return {{uniform(random, -200, 200), uniform(random, -200, 200), uniform(random, -200, 200)}, e1, e2, n};
}

// How the loop's curves reach the sheet: lying on it, or lifted off it along
// its normal and carried back along the direction or along the normals.
enum class Reach { on_sheet, along_direction, along_normals };

// One trim and its answer: the code, the gaps, the kept area.
struct Trimmed {
    int code = -1;
    int gaps = -1;
    double area = 0.0;
};

Trimmed trim(tag_t sheet, const std::vector<tag_t>& curves, Reach reach, const support::Point3& direction,
             const support::Point3& keep, int key) {
    std::vector<HM_MODL_trim_object_t> bounds;
    for (tag_t c : curves) bounds.push_back({c, 1});
    const HM_MODL_proj_method_t method{reach == Reach::along_direction ? 2 : 1,
                                       {direction[0], direction[1], direction[2]}};
    Trimmed out;
    double* gap_points = nullptr;
    out.code = HM_MODL_trim_sheet(sheet, int(bounds.size()), bounds.data(), &method, key, 1, keep.data(), kTolerance,
                                  &out.gaps, &gap_points);
    SM_free(gap_points);
    out.area = host_testing::surface_area(sheet);
    return out;
}

void delete_all(const std::vector<tag_t>& objects) {
    for (tag_t t : objects)
        if (t) HM_OBJ_delete_object(t);
}

// Lines along the polygon's sides, or one closed polyline through its
// corners, in the frame, lifted by `lift`.
std::vector<tag_t> loop_curves(const Frame& frame, const Polygon& loop, bool one_curve, double lift) {
    std::vector<tag_t> curves;
    if (one_curve) {
        std::vector<support::Point3> points;
        for (const Point2& p : loop) points.push_back(frame.at(p, lift));
        points.push_back(points.front());
        curves.push_back(host_testing::make_spline(points, 1));
        return curves;
    }
    for (size_t i = 0; i < loop.size(); ++i) {
        const support::Point3 a = frame.at(loop[i], lift), b = frame.at(loop[(i + 1) % loop.size()], lift);
        curves.push_back(support::new_line(a[0], a[1], a[2], b[0], b[1], b[2]));
    }
    return curves;
}

// The keep point and key, and the area they ask to keep: the point inside
// the loop or (where the rest of the sheet is one piece) outside it; key 1
// keeps the point's side, key 0 the other.
struct Keep {
    Point2 point;
    int key;
    double area;
};
std::optional<Keep> draw_keep(std::mt19937_64& random, const Polygon& sheet, double sheet_area, const Polygon& loop,
                              bool outside_allowed) {
    const double inside_area = support::common_area(loop, sheet);
    const bool outside = outside_allowed && pick(random, 0, 1) == 1;
    const int key = pick(random, 0, 1);
    const std::optional<Point2> p = draw_point(random, outside ? sheet : loop, [&](Point2 q) {
        return support::contains(sheet, q) && support::contains(loop, q) != outside &&
               support::boundary_distance(sheet, q) > kKeepMargin && support::boundary_distance(loop, q) > kKeepMargin;
    });
    if (!p) return std::nullopt;
    const double point_side = outside ? sheet_area - inside_area : inside_area;
    return Keep{*p, key, key == 1 ? point_side : sheet_area - point_side};
}

// The area the keep point and key ask for, from the loop's area on the
// sheet worked out in closed form.
double keep_area(const Keep& keep, const Polygon& loop, double sheet_area, double inside_area) {
    const double point_side = support::contains(loop, keep.point) ? inside_area : sheet_area - inside_area;
    return keep.key == 1 ? point_side : sheet_area - point_side;
}

// The loops of a planar sheet, in its plane.
enum class PlanarLoop { star_inside, convex_across_a_side, circle_inside, circle_across_a_side, rectangle_on_a_side };

// A point of side k of the polygon at fraction f, and the side's inward unit normal.
Point2 side_point(const Polygon& p, int k, double f) {
    const Point2& a = p[k];
    const Point2& b = p[(k + 1) % p.size()];
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
}
Point2 inward(const Polygon& p, int k) {
    const Point2& a = p[k];
    const Point2& b = p[(k + 1) % p.size()];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    return {-(b.y - a.y) / length, (b.x - a.x) / length};   // the polygon runs counter-clockwise
}

// The distance of the point from the polygon's sides other than side k.
double distance_from_other_sides(const Polygon& p, int k, Point2 q) {
    double nearest = 1e300;
    for (int i = 0; i < int(p.size()); ++i)
        if (i != k) nearest = std::min(nearest, support::boundary_distance({p[i], p[(i + 1) % p.size()]}, q));
    return nearest;
}

// A circle about a point near side k of the sheet that crosses that side
// (or touches it from inside) and stays clear of the other sides.
std::optional<std::pair<Point2, double>> circle_across_side(std::mt19937_64& random, const Polygon& sheet, int k,
                                                            bool touching) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const double r = uniform(random, 5.0, 30.0);
        const double depth = touching ? r : uniform(random, -0.6 * r, 0.6 * r);
        const Point2 n = inward(sheet, k);
        const Point2 s = side_point(sheet, k, uniform(random, 0.2, 0.8));
        const Point2 centre{s.x + depth * n.x, s.y + depth * n.y};
        if (distance_from_other_sides(sheet, k, centre) > r + 3.0) return std::make_pair(centre, r);
    }
    return std::nullopt;
}

TEST_F(HostSheetTrimGeneratedTest, PlanarSheetsKeepTheRegionThePointAsksFor) {
    support::for_each_generated_case("planar sheets cut by loops", 0x5e7a11u, 50, kPlanarSkipCeiling,
                                     [&](int, std::mt19937_64& random, support::GeneratedSkips& skips) {
        const Frame frame = random_frame(random);
        const double a = uniform(random, 60, 200), b = uniform(random, 60, 200);
        const double slant = uniform(random, M_PI / 3, 2 * M_PI / 3);
        const Polygon sheet2 = {{0, 0}, {a, 0}, {a + b * std::cos(slant), b * std::sin(slant)},
                                {b * std::cos(slant), b * std::sin(slant)}};
        const double sheet_area = a * b * std::sin(slant);
        const auto kind = static_cast<PlanarLoop>(pick(random, 0, 4));
        const auto reach = static_cast<Reach>(pick(random, 0, 2));
        const double lift = reach == Reach::on_sheet ? 0.0 : uniform(random, 1.0, 20.0);
        const bool one_curve = pick(random, 0, 1) == 1;
        const int side = pick(random, 0, 3);
        Polygon loop;
        bool circle = false;
        double along_length = 0.0;   // of the loop's stretch along the sheet's edge
        bool touching = false;       // a circle touching a side from inside
        std::optional<double> inside_area;   // where it is known in closed form
        Point2 centre{0, 0};
        double radius = 0.0;
        switch (kind) {
        case PlanarLoop::star_inside: {
            // Corners about a centre, at angles spread round it and radii
            // within the room the centre has: a loop inside, often not convex.
            const std::optional<Point2> c = draw_point(random, sheet2, [&](Point2 q) {
                return support::contains(sheet2, q) && support::boundary_distance(sheet2, q) > 15.0;
            });
            if (!c) return skips.skip("star: no centre with room");
            const double room = 0.9 * support::boundary_distance(sheet2, *c);
            const int n = pick(random, 4, 8);
            const double turn0 = uniform(random, 0, 2 * M_PI);
            for (int i = 0; i < n; ++i) {
                const double angle = turn0 + 2 * M_PI * (i + uniform(random, -0.3, 0.3)) / n;
                const double r = uniform(random, 0.4, 1.0) * room;
                loop.push_back({c->x + r * std::cos(angle), c->y + r * std::sin(angle)});
            }
            break;
        }
        case PlanarLoop::convex_across_a_side: {
            // Corners on a circle across one side: a convex loop that bites
            // into that side only, so the rest of the sheet stays one piece.
            const auto across = circle_across_side(random, sheet2, side, false);
            if (!across) return skips.skip("convex across a side: no circle clear of the other sides");
            const int n = pick(random, 3, 7);
            std::vector<double> angles;
            for (int i = 0; i < n; ++i) angles.push_back(uniform(random, 0, 2 * M_PI));
            std::sort(angles.begin(), angles.end());
            for (double angle : angles)
                loop.push_back({across->first.x + across->second * std::cos(angle),
                                across->first.y + across->second * std::sin(angle)});
            // Across the side: some of it on the sheet, some off.
            const double on_sheet = support::common_area(loop, sheet2);
            if (on_sheet < 20.0 || support::area(loop) - on_sheet < 20.0)
                return skips.skip("convex across a side: a sliver on or off the sheet");
            // A corner within the tolerance of the side would make a touch of the kernel's choosing.
            for (const Point2& p : loop)
                if (support::boundary_distance(sheet2, p) < 0.5)
                    return skips.skip("convex across a side: a corner on the side");
            break;
        }
        case PlanarLoop::circle_inside:
        case PlanarLoop::circle_across_a_side: {
            circle = true;
            if (kind == PlanarLoop::circle_inside) {
                touching = pick(random, 0, 3) == 0;
                const auto across = circle_across_side(random, sheet2, side, touching);
                if (!across) return skips.skip("circle inside: none clear of the other sides");
                centre = across->first;
                radius = across->second;
                if (!touching) {   // wholly inside: moved in off the side
                    const Point2 n = inward(sheet2, side);
                    const double in = radius + uniform(random, 2.0, 10.0);
                    const Point2 s = side_point(sheet2, side, 0.5);
                    centre = {s.x + in * n.x, s.y + in * n.y};
                    if (distance_from_other_sides(sheet2, side, centre) < radius + 2.0)
                        return skips.skip("circle inside: no room off the side");
                }
            } else {
                const auto across = circle_across_side(random, sheet2, side, false);
                if (!across) return skips.skip("circle across a side: none clear of the other sides");
                centre = across->first;
                radius = across->second;
            }
            loop = circle_polygon(centre, radius);
            // The circle's part on the sheet in closed form: all of it but
            // the segment beyond the one side it may cross.
            const Point2 n = inward(sheet2, side), s0 = sheet2[side];
            const double depth = std::min(radius, (centre.x - s0.x) * n.x + (centre.y - s0.y) * n.y);
            inside_area = M_PI * radius * radius -
                          (radius * radius * std::acos(depth / radius) - depth * std::sqrt(radius * radius - depth * depth));
            break;
        }
        case PlanarLoop::rectangle_on_a_side: {
            // One side along the sheet's side, within the tolerance of it
            // inside or outside, and the rest inside the sheet.
            const Point2 n = inward(sheet2, side);
            const Point2& p0 = sheet2[side];
            const Point2& p1 = sheet2[(side + 1) % 4];
            const double length = std::hypot(p1.x - p0.x, p1.y - p0.y);
            const Point2 t{(p1.x - p0.x) / length, (p1.y - p0.y) / length};
            const double s0 = uniform(random, 0.2, 0.45) * length, s1 = uniform(random, 0.55, 0.8) * length;
            const double off = uniform(random, -0.8, 0.8) * kTolerance;
            const double height = uniform(random, 10.0, 40.0);
            loop = {{p0.x + s0 * t.x + off * n.x, p0.y + s0 * t.y + off * n.y},
                    {p0.x + s1 * t.x + off * n.x, p0.y + s1 * t.y + off * n.y},
                    {p0.x + s1 * t.x + height * n.x, p0.y + s1 * t.y + height * n.y},
                    {p0.x + s0 * t.x + height * n.x, p0.y + s0 * t.y + height * n.y}};
            for (size_t i = 2; i < 4; ++i)
                if (!support::contains(sheet2, loop[i]) || support::boundary_distance(sheet2, loop[i]) < 3.0)
                    return skips.skip("rectangle on a side: a corner off or near the sheet's edge");
            along_length = s1 - s0;
            break;
        }
        }
        // Every loop leaves the rest of the sheet one piece: inside, or
        // across one side only (the convex bite it takes is bounded there
        // by the side).
        std::optional<Keep> keep = draw_keep(random, sheet2, sheet_area, loop, true);
        if (!keep) return skips.skip("no keep point clear of the curves");
        if (inside_area) keep->area = keep_area(*keep, loop, sheet_area, *inside_area);
        SCOPED_TRACE(testing::Message() << "loop kind " << int(kind) << (touching ? " touching" : "") << ", reach "
                                        << int(reach) << ", one curve " << one_curve << ", key " << keep->key << ", sheet " << a << " x " << b
                                        << " slant " << slant);

        const support::Point3 corner = frame.at({0, 0}), u = frame.at({a, 0}), v = frame.at(sheet2[3]);
        const double du[3] = {u[0] - corner[0], u[1] - corner[1], u[2] - corner[2]};
        const double dv[3] = {v[0] - corner[0], v[1] - corner[1], v[2] - corner[2]};
        const tag_t sheet = host_testing::make_planar_sheet(corner.data(), du, dv);
        ASSERT_NE(sheet, 0);
        std::vector<tag_t> curves;
        if (circle) {
            curves.push_back(host_testing::make_arc(frame.at(centre, lift), radius, 0.0, 2.0 * M_PI, frame.e1,
                                                    frame.e2));
        } else {
            curves = loop_curves(frame, loop, one_curve, lift);
        }
        const support::Point3 down{-frame.normal[0], -frame.normal[1], -frame.normal[2]};
        const Trimmed got = trim(sheet, curves, reach, down, frame.at(keep->point), keep->key);
        EXPECT_EQ(got.code, 0);
        EXPECT_EQ(got.gaps, 0);
        const double slack = kRelativeArea * sheet_area + 2.0 * kTolerance * along_length +
                             (touching ? touch_slack(1.0 / radius) : 0.0) +
                             (reach == Reach::along_normals ? kProjectionTolerance * perimeter(loop) : 0.0);
        EXPECT_NEAR(got.area, keep->area, slack);
        curves.push_back(sheet);
        delete_all(curves);
    });
}

// The loops of a disc, in its plane about its centre.
enum class DiscLoop { star_inside, convex_across_the_rim, circle_inside, circle_across_the_rim, sector_on_the_rim };

// The area two circles of radii r0 and r1 have in common, their centres d apart.
double lens_area(double r0, double r1, double d) {
    if (d >= r0 + r1) return 0.0;
    if (d <= std::fabs(r0 - r1)) return M_PI * std::min(r0, r1) * std::min(r0, r1);
    const double a0 = std::acos((d * d + r0 * r0 - r1 * r1) / (2.0 * d * r0));
    const double a1 = std::acos((d * d + r1 * r1 - r0 * r0) / (2.0 * d * r1));
    return r0 * r0 * a0 + r1 * r1 * a1 -
           0.5 * std::sqrt((-d + r0 + r1) * (d + r0 - r1) * (d - r0 + r1) * (d + r0 + r1));
}

// A disc: the top face of a cylinder about the frame's normal, taken off
// it as a sheet whose edge is one closed edge.
tag_t make_disc(const Frame& frame, double radius) {
    const double base[3] = {frame.origin[0] - frame.normal[0], frame.origin[1] - frame.normal[1],
                            frame.origin[2] - frame.normal[2]};
    const tag_t cylinder = host_testing::make_cylinder(base, frame.normal.data(), 2.0 * radius, 1.0);
    tag_t disc = 0;
    for (tag_t face : support::faces_of(cylinder)) {
        int type = 0, sense = 0;
        double point[3], direction[3], box[6], r1 = 0, r2 = 0;
        if (HM_MODL_ask_face_data(face, &type, point, direction, box, &r1, &r2, &sense) != 0 ||
            type != HM_FACE_PLANAR)
            continue;
        const double height = (point[0] - frame.origin[0]) * frame.normal[0] +
                              (point[1] - frame.origin[1]) * frame.normal[1] +
                              (point[2] - frame.origin[2]) * frame.normal[2];
        if (std::fabs(height) < 1e-6) {
            EXPECT_EQ(HM_MODL_extract_face(face, 0, &disc), 0);
        }
    }
    HM_OBJ_delete_object(cylinder);
    return disc;
}

TEST_F(HostSheetTrimGeneratedTest, DiscsKeepTheRegionThePointAsksFor) {
    support::for_each_generated_case("discs cut by loops", 0xd15cu, 50, kDiscSkipCeiling,
                                     [&](int, std::mt19937_64& random, support::GeneratedSkips& skips) {
        const Frame frame = random_frame(random);
        const double radius = uniform(random, 30, 100);
        const Polygon disc2 = circle_polygon({0, 0}, radius);
        const double disc_area = M_PI * radius * radius;
        const auto kind = static_cast<DiscLoop>(pick(random, 0, 4));
        const auto reach = static_cast<Reach>(pick(random, 0, 2));
        const double lift = reach == Reach::on_sheet ? 0.0 : uniform(random, 1.0, 20.0);
        const bool one_curve = pick(random, 0, 1) == 1;
        const double towards = uniform(random, 0, 2 * M_PI);
        const Point2 rim_dir{std::cos(towards), std::sin(towards)};
        Polygon loop;
        std::vector<tag_t> curves;
        double slack = kRelativeArea * disc_area;
        // A loop across the rim may cut off the cap between its chord and
        // the rim: only its inside is one piece for sure.
        bool outside_allowed = true;
        std::optional<double> inside_area;   // where it is known in closed form
        switch (kind) {
        case DiscLoop::star_inside: {
            const double r0 = uniform(random, 0.0, 0.5) * radius;
            const Point2 c{r0 * rim_dir.x, r0 * rim_dir.y};
            const double room = 0.9 * (radius - r0);
            const int n = pick(random, 4, 8);
            for (int i = 0; i < n; ++i) {
                const double angle = 2 * M_PI * (i + uniform(random, -0.3, 0.3)) / n;
                const double r = uniform(random, 0.4, 1.0) * room;
                loop.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
            }
            curves = loop_curves(frame, loop, one_curve, lift);
            break;
        }
        case DiscLoop::convex_across_the_rim: {
            const double r = uniform(random, 0.1, 0.4) * radius;
            const double at = radius + uniform(random, -0.6, 0.6) * r;
            const int n = pick(random, 3, 7);
            std::vector<double> angles;
            for (int i = 0; i < n; ++i) angles.push_back(uniform(random, 0, 2 * M_PI));
            std::sort(angles.begin(), angles.end());
            for (double angle : angles)
                loop.push_back({at * rim_dir.x + r * std::cos(angle), at * rim_dir.y + r * std::sin(angle)});
            const double on_sheet = support::common_area(loop, disc2);
            if (on_sheet < 20.0 || support::area(loop) - on_sheet < 20.0)
                return skips.skip("convex across the rim: a sliver on or off the disc");
            for (const Point2& p : loop)
                if (std::fabs(std::hypot(p.x, p.y) - radius) < 0.5)
                    return skips.skip("convex across the rim: a corner on the rim");
            outside_allowed = false;
            curves = loop_curves(frame, loop, one_curve, lift);
            break;
        }
        case DiscLoop::circle_inside:
        case DiscLoop::circle_across_the_rim: {
            const double r = uniform(random, 0.1, 0.4) * radius;
            const bool touching = kind == DiscLoop::circle_inside && pick(random, 0, 2) == 0;
            const double at = kind == DiscLoop::circle_across_the_rim ? radius + uniform(random, -0.6, 0.6) * r
                              : touching                              ? radius - r
                                                                      : uniform(random, 0.0, radius - r - 2.0);
            const Point2 c{at * rim_dir.x, at * rim_dir.y};
            loop = circle_polygon(c, r);
            outside_allowed = kind == DiscLoop::circle_inside;
            inside_area = lens_area(radius, r, at);
            if (touching) slack += touch_slack(1.0 / r - 1.0 / radius);
            curves.push_back(host_testing::make_arc(frame.at(c, lift), r, 0.0, 2.0 * M_PI, frame.e1, frame.e2));
            break;
        }
        case DiscLoop::sector_on_the_rim: {
            // The annular sector from an inner arc out to an arc along the
            // rim, within the tolerance of it inside or outside.
            const double off = uniform(random, -0.8, 0.8) * kTolerance;
            const double inner = uniform(random, 0.3, 0.8) * radius;
            const double sweep = uniform(random, 0.3, 2.0);
            const double a0 = towards, a1 = towards + sweep;
            const double outer = radius - off;
            const int n = 256;
            for (int i = 0; i <= n; ++i)
                loop.push_back({outer * std::cos(a0 + sweep * i / n), outer * std::sin(a0 + sweep * i / n)});
            for (int i = n; i >= 0; --i)
                loop.push_back({inner * std::cos(a0 + sweep * i / n), inner * std::sin(a0 + sweep * i / n)});
            inside_area = 0.5 * sweep * (std::min(outer, radius) * std::min(outer, radius) - inner * inner);
            // The fuzzy split may take the arc for the rim along the sweep;
            // where a side of the sector meets the rim, the side's end and the
            // rim's may then lie up to the tolerance apart in the disc's plane,
            // and the area, integrated round the face's boundary as the
            // length across the disc (up to its diameter) times the step
            // along it, misses that step at each of the two corners.
            slack += 2.0 * kTolerance * radius * sweep + 2.0 * kTolerance * 2.0 * radius;
            const auto at = [&](double r, double a) { return frame.at({r * std::cos(a), r * std::sin(a)}, lift); };
            for (double r : {outer, inner})
                curves.push_back(host_testing::make_arc(frame.at({0, 0}, lift), r, a0, a1, frame.e1, frame.e2));
            for (double a : {a0, a1}) {
                const support::Point3 p = at(inner, a), q = at(outer, a);
                curves.push_back(support::new_line(p[0], p[1], p[2], q[0], q[1], q[2]));
            }
            break;
        }
        }
        std::optional<Keep> keep = draw_keep(random, disc2, disc_area, loop, outside_allowed);
        if (!keep) {
            delete_all(curves);
            return skips.skip("no keep point clear of the curves");
        }
        if (inside_area) keep->area = keep_area(*keep, loop, disc_area, *inside_area);
        SCOPED_TRACE(testing::Message() << "loop kind " << int(kind) << ", reach " << int(reach) << ", one curve "
                                        << one_curve << ", key " << keep->key << ", radius " << radius);
        const tag_t disc = make_disc(frame, radius);
        ASSERT_NE(disc, 0);
        const support::Point3 down{-frame.normal[0], -frame.normal[1], -frame.normal[2]};
        const Trimmed got = trim(disc, curves, reach, down, frame.at(keep->point), keep->key);
        EXPECT_EQ(got.code, 0);
        EXPECT_EQ(got.gaps, 0);
        if (reach == Reach::along_normals) slack += kProjectionTolerance * perimeter(loop);
        EXPECT_NEAR(got.area, keep->area, slack);
        curves.push_back(disc);
        delete_all(curves);
    });
}

// A cylinder's patch: the angle about the axis from x_dir (the whole turn:
// a tube, whose ends are closed edges) and the length along the axis.
struct Patch {
    support::Point3 origin, axis, x_dir, y_dir;
    double radius, angle, length;
    bool tube() const { return angle >= 2.0 * M_PI; }
    support::Point3 at(double theta, double z, double lift = 0.0) const {
        const double r = radius + lift, c = std::cos(theta), s = std::sin(theta);
        return {origin[0] + z * axis[0] + r * (c * x_dir[0] + s * y_dir[0]),
                origin[1] + z * axis[1] + r * (c * x_dir[1] + s * y_dir[1]),
                origin[2] + z * axis[2] + r * (c * x_dir[2] + s * y_dir[2])};
    }
    support::Point3 centre(double z) const {
        return {origin[0] + z * axis[0], origin[1] + z * axis[1], origin[2] + z * axis[2]};
    }
};

// The loops of a cylinder's patch, as boxes of angle and length: bounded
// by arcs about the axis and lines along it.
enum class PatchLoop { box_inside, box_across_a_side, box_on_a_side, band_of_circles };

TEST_F(HostSheetTrimGeneratedTest, CylinderPatchesKeepTheRegionThePointAsksFor) {
    support::for_each_generated_case("cylinder patches cut by loops", 0xc711u, 200, kCylinderSkipCeiling,
                                     [&](int, std::mt19937_64& random, support::GeneratedSkips& skips) {
        const Frame frame = random_frame(random);
        Patch patch{frame.origin, frame.normal, frame.e1, frame.e2, uniform(random, 30, 100), 0.0,
                    uniform(random, 60, 200)};
        patch.angle = pick(random, 0, 2) == 0 ? 2.0 * M_PI : uniform(random, 1.0, 5.0);
        const double sheet_area = patch.radius * patch.angle * patch.length;
        const auto kind = static_cast<PatchLoop>(pick(random, 0, 3));
        const bool lifted = pick(random, 0, 1) == 1;
        const double lift = lifted ? uniform(random, 1.0, 10.0) : 0.0;
        // The box in unrolled coordinates (arc length R theta, z).
        const double R = patch.radius;
        double t0 = uniform(random, 0.1, 0.4) * patch.angle, t1 = uniform(random, 0.6, 0.9) * patch.angle;
        if (patch.tube()) t0 -= 0.5 * patch.angle, t1 -= 0.5 * patch.angle;   // across the seam
        double z0 = uniform(random, 0.1, 0.4) * patch.length, z1 = uniform(random, 0.6, 0.9) * patch.length;
        double slack = kRelativeArea * sheet_area;
        const double off = uniform(random, -0.8, 0.8) * kTolerance;
        const int side = pick(random, 0, patch.tube() ? 1 : 3);   // z = 0, z = length, theta = 0, theta = angle
        if (kind == PatchLoop::box_across_a_side) {
            const double depth = uniform(random, 0.2, 0.8);
            if (side == 0) z0 = -depth * z0;
            if (side == 1) z1 = patch.length + depth * (patch.length - z1);
            if (side == 2) t0 = -depth * t0;
            if (side == 3) t1 = patch.angle + depth * (patch.angle - t1);
        } else if (kind == PatchLoop::box_on_a_side || kind == PatchLoop::band_of_circles) {
            if (side == 0 || (side >= 2 && kind == PatchLoop::band_of_circles)) z0 = off;
            if (side == 1) z1 = patch.length - off;
            if (side == 2 && kind != PatchLoop::band_of_circles) t0 = off / R;
            if (side == 3 && kind != PatchLoop::band_of_circles) t1 = patch.angle - off / R;
            // The kernel's fuzzy split may move the whole sheet edge the
            // box runs along by up to the tolerance (a tube's end circle
            // is one edge all round).
            const bool along_an_end = side <= 1 || kind == PatchLoop::band_of_circles;
            slack += 2.0 * kTolerance * (along_an_end ? R * patch.angle : patch.length);
        }
        // A band of two arcs: round a tube, or across a patch from past one
        // side to past the other.
        const bool band = kind == PatchLoop::band_of_circles;
        if (band) t0 = patch.tube() ? 0.0 : -kBandPast, t1 = patch.tube() ? 2.0 * M_PI : patch.angle + kBandPast;
        const Polygon box2 = {{R * t0, z0}, {R * t1, z0}, {R * t1, z1}, {R * t0, z1}};
        const Polygon patch2 = {{0, 0}, {R * patch.angle, 0}, {R * patch.angle, patch.length}, {0, patch.length}};
        // On a tube the box's angles count round the turn: its area is its
        // width times the length it has on the tube.
        const double inside_area = patch.tube() ? R * (t1 - t0) * std::max(0.0, std::min(z1, patch.length) - std::max(z0, 0.0))
                                                : support::common_area(box2, patch2);

        // The keep point: inside the box, or outside it where the rest is
        // one piece (a box inside, across or on one side; a band's two
        // sides are two pieces, each its own answer).
        const int key = pick(random, 0, 1);
        const int where = pick(random, 0, band ? 2 : 1);   // 0 inside; 1 outside (below a band); 2 above a band
        double theta = 0.0, z = 0.0, point_side = 0.0;
        const double margin = kKeepMargin;
        if (where == 0) {
            theta = uniform(random, std::max(t0, patch.tube() ? t0 : 0.0) + margin / R,
                            std::min(t1, patch.tube() ? t1 : patch.angle) - margin / R);
            z = uniform(random, std::max(z0, 0.0) + margin, std::min(z1, patch.length) - margin);
            point_side = inside_area;
        } else if (band) {
            // Beside a band that runs along an end of the sheet there is
            // room on its other side only.
            bool below = where == 1;
            if (below ? z0 < 2.0 * margin : patch.length - z1 < 2.0 * margin) below = !below;
            if (below ? z0 < 2.0 * margin : patch.length - z1 < 2.0 * margin)
                return skips.skip("band: no room beside it");
            theta = patch.tube() ? uniform(random, 0, 2 * M_PI) : uniform(random, margin / R, patch.angle - margin / R);
            z = below ? uniform(random, 0.0, z0 - margin) : uniform(random, z1 + margin, patch.length);
            point_side = R * patch.angle * (below ? z0 : patch.length - z1);
        } else {
            const std::optional<Point2> p = draw_point(random, patch2, [&](Point2 q) {
                return support::boundary_distance(patch2, q) > margin && !support::contains(box2, q) &&
                       support::boundary_distance(box2, q) > margin &&
                       (!patch.tube() || !support::contains(box2, {q.x - R * 2.0 * M_PI, q.y}));
            });
            if (!p) return skips.skip("no keep point outside the box");
            theta = p->x / R, z = p->y;
            point_side = sheet_area - inside_area;
        }
        if (!(std::isfinite(theta) && std::isfinite(z))) return skips.skip("no room for a keep point");
        const double kept = key == 1 ? point_side : sheet_area - point_side;
        SCOPED_TRACE(testing::Message() << "loop kind " << int(kind) << ", side " << side << ", lifted " << lifted
                                        << ", key " << key << ", where " << where << ", tube " << patch.tube()
                                        << ", box " << t0 << " .. " << t1 << " x " << z0 << " .. " << z1);

        const tag_t sheet = host_testing::make_cylindrical_sheet(patch.origin.data(), patch.axis.data(),
                                                                 patch.x_dir.data(), R, patch.angle, patch.length);
        ASSERT_NE(sheet, 0);
        std::vector<tag_t> curves;
        for (double zz : {z0, z1})
            curves.push_back(host_testing::make_arc(patch.centre(zz), R + lift, t0, t1, patch.x_dir, patch.y_dir));
        if (!band) {
            for (double tt : {t0, t1}) {
                const support::Point3 p = patch.at(tt, z0, lift), q = patch.at(tt, z1, lift);
                curves.push_back(support::new_line(p[0], p[1], p[2], q[0], q[1], q[2]));
            }
        }
        const Trimmed got = trim(sheet, curves, Reach::along_normals, patch.axis, patch.at(theta, z), key);
        EXPECT_EQ(got.code, 0);
        EXPECT_EQ(got.gaps, 0);
        EXPECT_NEAR(got.area, kept, slack);
        curves.push_back(sheet);
        delete_all(curves);
    });
}

}  // namespace
