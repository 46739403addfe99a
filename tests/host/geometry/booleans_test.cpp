// Booleans, face queries, extrusions and projected curves of the stand-in:
// the common region kept in place, shared regions of coplanar sheets, the
// kernel's trial Booleans, extreme points with their tie-breaks, planarity,
// reversed normals, plane-bounded trims, slabs with their expressions and
// curves projected into groups.
#include "ambrith.h"
#include "geometry/bodies.h"
#include "geometry/booleans.h"
#include "host_fixture.h"
#include "host_testing.h"
#include "nethrow.h"
#include "omvra.h"
#include "quillon.h"
#include "tessik.h"
#include "polygon_clipping.h"
#include "test_helpers.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom2d_Line.hxx>
#include <BRepLib.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Elips.hxx>
#include <gp_Sphere.hxx>
#include <BRepGProp.hxx>
#include <BRep_TEdge.hxx>
#include <TopoDS_Face.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

tag_t rectangle(double x0, double y0, double x1, double y1, double z = 0.0) {
    const double corner[3] = {x0, y0, z}, u[3] = {x1 - x0, 0, 0}, v[3] = {0, y1 - y0, 0};
    return host_testing::make_planar_sheet(corner, u, v);
}

// A plane to draw outlines on: its origin and two unit directions across it.
struct PlaneFrame {
    host_testing::Point3 origin, u, v;
    host_testing::Point3 at(const std::array<double, 2>& p) const {
        return {origin[0] + p[0] * u[0] + p[1] * v[0], origin[1] + p[0] * u[1] + p[1] * v[1],
                origin[2] + p[0] * u[2] + p[1] * v[2]};
    }
};
const PlaneFrame kPlaneX0{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// A sheet bounded by one closed cubic spline with corners (C0 knots) at the
// polygon's corners, each side a spline through five points along it, the
// pieces joined: a view's outline as the mirror engines draw it (in the
// plane x = 0 unless another is given).
tag_t cornered_sheet(const std::vector<std::array<double, 2>>& corners, const PlaneFrame& frame = kPlaneX0) {
    hm_list_p_t sides = nullptr;
    HM_MODL_create_list(&sides);
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        std::vector<host_testing::Point3> points;
        for (int k = 0; k <= 4; ++k)
            points.push_back(frame.at({a[0] + 0.25 * k * (b[0] - a[0]), a[1] + 0.25 * k * (b[1] - a[1])}));
        HM_MODL_put_list_item(sides, host_testing::make_spline(points, 3, false));
    }
    tag_t outline = 0;
    const int status = HM_CURVE_create_joined_curve(sides, 2, &outline);
    HM_MODL_delete_list(&sides);
    return status == 0 ? host_testing::make_bounded_plane(outline) : 0;
}

// A sheet bounded by the polygon's sides, a line each.
tag_t lined_sheet(const std::vector<std::array<double, 2>>& corners, const PlaneFrame& frame) {
    HM_STRING_LIST_t boundary;
    HM_MODL_init_string_list(&boundary);
    const int n = static_cast<int>(corners.size());
    HM_MODL_create_string_list(1, n, &boundary);
    boundary.curve_counts[0] = n;
    boundary.directions[0] = 1;
    for (int i = 0; i < n; ++i)
        boundary.curves[i] = host_testing::make_line(frame.at(corners[i]), frame.at(corners[(i + 1) % n]));
    const double tolerances[2] = {0.01, 0.5};
    tag_t sheet = 0;
    const int status = HM_MODL_create_bplane(&boundary, tolerances, &sheet);
    HM_MODL_free_string_list(&boundary);
    return status == 0 ? sheet : 0;
}

// A disc in z = 0 bounded by one periodic cubic spline through 24 points of
// the circle.
tag_t periodic_disc(double cx, double cy, double radius) {
    std::vector<host_testing::Point3> points;
    for (int i = 0; i < 24; ++i) {
        const double a = 2.0 * M_PI * i / 24.0;
        points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0});
    }
    return host_testing::make_bounded_plane(host_testing::make_spline(points, 3, true));
}

class HostBooleanTest : public HostTest {};

TEST_F(HostBooleanTest, IntersectInPlaceKeepsTheCommonRegionAndConsumesTheTool) {
    // Coplanar sheets: the 30 x 30 overlap.
    const tag_t a = rectangle(0, 0, 100, 50);
    const tag_t b = rectangle(70, 20, 170, 70);
    ASSERT_EQ(HM_MODL_operations(a, b, HM_MODL_INTERSECT), 0);
    EXPECT_NEAR(host_testing::surface_area(a), 900.0, 1e-6);
    EXPECT_NE(HM_OBJ_ask_status(b), HM_OBJ_ALIVE);
    // A sheet's part inside a solid: the box covers x <= 40 of the sheet.
    const tag_t sheet = rectangle(0, 0, 100, 50);
    const double corner[3] = {-10, -10, -10}, size[3] = {50, 100, 20};
    const tag_t box = host_testing::make_box(corner, size);
    ASSERT_EQ(HM_MODL_operations(sheet, box, HM_MODL_INTERSECT), 0);
    EXPECT_NEAR(host_testing::surface_area(sheet), 40.0 * 50.0, 1e-6);
    // Nothing in common: a failure that changes nothing.
    const tag_t c = rectangle(0, 0, 10, 10);
    const tag_t far = rectangle(500, 0, 510, 10);
    EXPECT_NE(HM_MODL_operations(c, far, HM_MODL_INTERSECT), 0);
    EXPECT_EQ(HM_OBJ_ask_status(far), HM_OBJ_ALIVE);
    EXPECT_NEAR(host_testing::surface_area(c), 100.0, 1e-9);
    EXPECT_EQ(HM_MODL_operations(c, far, 2), HM_ERR_BAD_ARGUMENT);
}

// The subtraction in place behind the older host's Boolean call: the target
// keeps what is left, the tool is consumed, the count is that of the pieces.
TEST_F(HostBooleanTest, SubtractInPlaceCountsThePiecesLeft) {
    const struct {
        const char* name;
        double target_corner[3], target_size[3], tool_corner[3], tool_size[3];
        int pieces;
        double volume;
    } cases[] = {
        // A 10 cube less the half x < 5: one 5 x 10 x 10 piece.
        {"half cut off", {0, 0, 0}, {10, 10, 10}, {-1, -1, -1}, {6, 12, 12}, 1, 500.0},
        // A 30 x 10 x 10 bar less a 10-wide band across its middle: two cubes.
        {"bar cut in two", {0, 0, 0}, {30, 10, 10}, {10, -1, -1}, {10, 12, 12}, 2, 2000.0},
        // A tool that misses: the target as it was.
        {"tool apart", {0, 0, 0}, {10, 10, 10}, {50, 0, 0}, {10, 10, 10}, 1, 1000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t target = host_testing::make_box(c.target_corner, c.target_size);
        const tag_t tool = host_testing::make_box(c.tool_corner, c.tool_size);
        int pieces = -1;
        ASSERT_EQ(host::subtract_in_place(target, tool, &pieces), 0);
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_NEAR(host_testing::volume(target), c.volume, 1e-6);
        EXPECT_NE(HM_OBJ_ask_status(tool), HM_OBJ_ALIVE) << "the tool is consumed";
    }
    // A sheet covered by the tool leaves no piece: both are consumed.
    const tag_t covered = rectangle(0, 0, 10, 10);
    const tag_t cover = rectangle(-5, -5, 20, 20);
    int pieces = -1;
    ASSERT_EQ(host::subtract_in_place(covered, cover, &pieces), 0);
    EXPECT_EQ(pieces, 0);
    EXPECT_NE(HM_OBJ_ask_status(covered), HM_OBJ_ALIVE);
    EXPECT_NE(HM_OBJ_ask_status(cover), HM_OBJ_ALIVE);
    const tag_t sheet = rectangle(0, 0, 10, 10);
    // Coplanar sheets: a 10 x 10 square less a 4 x 4 corner.
    const tag_t corner = rectangle(6, 6, 20, 20);
    ASSERT_EQ(host::subtract_in_place(sheet, corner, &pieces), 0);
    EXPECT_EQ(pieces, 1);
    EXPECT_NEAR(host_testing::surface_area(sheet), 100.0 - 16.0, 1e-6);
}

// Coplanar sheets bounded by one closed spline each: the union, the common
// region and the difference, as the caller asked, whatever the kernel's
// first reading. The quadrilaterals are the views of the two eyes through
// the inside mirror at 1:100 (their corners from the sedan's run), which the
// kernel's Boolean with the fuzzy value reads as not overlapping at all; the
// squares differ by less than the part's distance tolerance, which it reads
// right only with it; the discs are drawn as periodic splines. Areas by
// hand: the quadrilaterals by the shoelace formula, their common region by
// clipping one polygon by the other (27.666876, 29.749463 and 22.746951
// mm^2); the squares 10 x 10 with 5 x 10 in common, 0.003 apart; discs of
// radius 10 with centres 10 apart share the lens 2 r^2 acos(1/2) -
// (r/2) sqrt(3) r = 122.836 mm^2 of 314.159 each.
TEST_F(HostBooleanTest, CoplanarSheetsBoundedByOneSplineUniteIntersectAndSubtract) {
    using Corners = std::vector<std::array<double, 2>>;
    const Corners left_eye = {{-3.98217, 9.46869}, {6.07329, 9.85913}, {5.96204, 12.47206}, {-4.03862, 12.36953}};
    const Corners right_eye = {{-6.29920, 9.40291}, {4.27317, 9.81027}, {4.17424, 12.47902}, {-6.33668, 12.37503}};
    const Corners square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Corners beside = {{5, 0.003}, {15, 0.003}, {15, 10.003}, {5, 10.003}};
    const double lens = 2.0 * 100.0 * std::acos(0.5) - 0.5 * 10.0 * std::sqrt(3.0) * 10.0;
    const double disc = M_PI * 100.0;
    struct Case {
        const char* name;
        std::function<tag_t()> target, tool;
        double united, common, left, tolerance;
    };
    const Case cases[] = {
        {"two eyes' views, C0 corners", [&] { return cornered_sheet(left_eye); },
         [&] { return cornered_sheet(right_eye); }, 27.666876 + 29.749463 - 22.746951, 22.746951,
         27.666876 - 22.746951, 1e-4},
        {"squares apart by less than the tolerance", [&] { return cornered_sheet(square); },
         [&] { return cornered_sheet(beside); }, 150.0, 50.0, 50.0, 0.05},
        {"periodic discs", [] { return periodic_disc(0, 0, 10); }, [] { return periodic_disc(10, 0, 10); },
         2.0 * disc - lens, lens, disc - lens, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tag_t target = c.target(), tool = c.tool();
        ASSERT_NE(target, 0u);
        ASSERT_NE(tool, 0u);
        ASSERT_EQ(HM_MODL_operations(target, tool, HM_MODL_UNITE), 0);
        EXPECT_NEAR(host_testing::surface_area(target), c.united, c.tolerance);
        EXPECT_NE(HM_OBJ_ask_status(tool), HM_OBJ_ALIVE);

        target = c.target();
        tool = c.tool();
        ASSERT_EQ(HM_MODL_operations(target, tool, HM_MODL_INTERSECT), 0);
        EXPECT_NEAR(host_testing::surface_area(target), c.common, c.tolerance);
        EXPECT_EQ(support::faces_of(target).size(), 1u);

        target = c.target();
        tool = c.tool();
        int pieces = 0;
        ASSERT_EQ(host::subtract_in_place(target, tool, &pieces), 0);
        EXPECT_EQ(pieces, 1);
        EXPECT_NEAR(host_testing::surface_area(target), c.left, c.tolerance);
    }
}

// What one eye sees of the mirror past a head restraint: its view cut by
// the images of three faces of the restraint, outlines of one spline with
// C0 corners each. The second image's top lies 0.9 mm under the first's;
// the third shares the second's side, and its top rises from the second's
// to the first's across 39 mm: the third cut takes off the sliver between
// them, which the kernel reads as part of the edge that turns the second
// image's corner (widened to cover it) unless the outlines are cut at their
// corners. United again with the third image, what is seen is one sheet.
// Areas by hand: the view and the first image's part in it by clipping, the
// rest rectangles, triangles and trapezoids.
TEST_F(HostBooleanTest, ACutAlongAnOutlineThatTurnsACornerTakesOffTheSliverBeyondIt) {
    using Corners = std::vector<std::array<double, 2>>;
    const Corners view = {{-627.49, 1056.34}, {560, 1130}, {540, 1381.5}, {-640, 1353.8}};
    const Corners images[] = {
        {{399.19, 1122.48}, {525.87, 1122.48}, {525.87, 1375.82}, {399.19, 1375.82}},
        {{360.11, 1147.91}, {473.62, 1147.91}, {473.62, 1374.92}, {360.11, 1374.92}},
        {{399.19, 1122.48}, {360.11, 1147.91}, {360.11, 1374.92}, {399.19, 1375.82}},
    };
    // The view less the first image's part in it; less the second's strip
    // beside the first; less the third's triangles below and above the second.
    const double left[] = {293880.321313, 293880.321313 - 39.08 * 227.01,
                           293880.321313 - 39.08 * 227.01 - 0.5 * 39.08 * 25.43 - 0.5 * 39.08 * 0.9};
    const tag_t seen = cornered_sheet(view);
    ASSERT_NE(seen, 0u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("image " + std::to_string(i + 1));
        const tag_t image = cornered_sheet(images[i]);
        ASSERT_NE(image, 0u);
        int pieces = 0;
        ASSERT_EQ(host::subtract_in_place(seen, image, &pieces), 0);
        EXPECT_EQ(pieces, 1);
        EXPECT_NEAR(host_testing::surface_area(seen), left[i], 1e-3);
    }
    // What is seen, united with the third image again: one sheet, the two
    // areas together (the image's by the shoelace formula).
    const tag_t image = cornered_sheet(images[2]);
    ASSERT_EQ(HM_MODL_operations(seen, image, HM_MODL_UNITE), 0);
    EXPECT_NEAR(host_testing::surface_area(seen), left[2] + 0.5 * 39.08 * (253.34 + 227.01), 1e-3);
}

// Coplanar sheets on slanted planes metres from the origin that the kernel
// reads wrong without an error, every measure agreeing with the others:
// - a triangle bounded by one spline with C0 corners over a pentagon of
//   lines: the spline leaves the pentagon across its top side and comes
//   back across it 8.9 mm from its corner. The kernel finds both crossings
//   on the side but the second not on the spline, and leaves the spline
//   whole across the side from the first crossing round the corner: the
//   38.5 mm^2 tip beyond the side goes to the common region and out of the
//   difference and the union;
// - a quadrilateral bounded by one spline with C0 corners and one of lines
//   that shares part of its side up to 8.8 mm from its corner: the kernel
//   puts the lines' corner on the spline's next side, past the corner, and
//   widens the vertex 4.8 mm to reach it, the union 21.4 mm^2 short;
// - two triangles bounded by one spline with C0 corners each, sharing part
//   of a side: the kernel leaves the union and the difference open, their
//   vertices widened hundreds of millimetres.
// Areas by polygon clipping; the difference in as many pieces as the target
// outside the tool.
TEST_F(HostBooleanTest, CoplanarSheetsWithCornersNearTheOthersSidesUniteIntersectAndSubtract) {
    using Corners = std::vector<std::array<double, 2>>;
    struct Case {
        const char* name;
        PlaneFrame frame;
        Corners target;   // one spline with C0 corners
        Corners tool;
        bool tool_cornered;   // or lines
        int pieces_left;
    };
    const Case cases[] = {
        {"a spline crossing a side near its corner",
         {{1935.4649989871295, 2098.5036112234939, 1728.5773205467103},
          {0, -0.77336881867515783, 0.63395636308896752},
          {-0.62959310582167505, 0.49253657410682844, 0.60084960203775273}},
         {{117.17903093235608, 27.131625075477917}, {54.477080865343858, 168.44815459040029},
          {-87.714367597843449, -131.36431823068668}},
         {{-48.948020812284895, -247.40858637854839}, {-23.58447125604782, -236.62554497658064},
          {14.306714894720479, -175.56465286152195}, {110.07461272444556, 143.94378172664415},
          {30.498120113728973, 165.95906555278376}},
         false, 3},
        {"lines sharing a side up to near the spline's corner",
         {{-2106.5414192129583, -104.21476917661494, -30.980325243278912},
          {0, 0.81671943273509817, -0.57703498004268283},
          {-0.93439724244201816, 0.20555877491175092, 0.29094223373984834}},
         {{62.729218202212365, -7.9858469284184359}, {-67.67407354190405, 340.09251497926834},
          {-85.080873525236314, 238.63569940094948}, {22.796404788221789, -303.10184475269079}},
         {{272.02296284104824, -185.37697542246789}, {11.368588059775595, 269.50104009759593},
          {-64.356216674004372, 331.23634142585195}, {59.41136133431268, 0.8703266249980004}},
         false, 1},
        {"splines sharing part of a side",
         {{1124.2490107964368, 2484.3271164509606, 1321.3638290548342},
          {-0.27821081188534941, 0, -0.96052003839071187},
          {0.012851718349594478, -0.99991048434738472, -0.0037224491455201867}},
         {{264.108804951965, 246.64651644935665}, {-8.2016148784947731, 97.765454410361414},
          {-257.36562910305872, -207.7109852576632}},
         {{-243.47195373038096, -195.60551043549361}, {75.299021693714622, -1.5341495047152165},
          {250.21512957928724, 234.5410416271871}},
         true, 1},
    };
    constexpr double kArea = 1e-3;   // mm^2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::Polygon a, b;
        for (const auto& p : c.target) a.push_back({p[0], p[1]});
        for (const auto& p : c.tool) b.push_back({p[0], p[1]});
        // Outlines that only share a side have nothing in common.
        const double common = support::area(support::clipped(a, b)) > kArea ? support::common_area(a, b) : 0.0;
        const auto target = [&] { return cornered_sheet(c.target, c.frame); };
        const auto tool = [&] { return c.tool_cornered ? cornered_sheet(c.tool, c.frame) : lined_sheet(c.tool, c.frame); };

        tag_t united = target();
        ASSERT_NE(united, 0u);
        ASSERT_EQ(HM_MODL_operations(united, tool(), HM_MODL_UNITE), 0);
        EXPECT_NEAR(host_testing::surface_area(united), support::area(a) + support::area(b) - common, kArea)
            << "union";

        if (common > 0.0) {
            const tag_t shared = target();
            ASSERT_EQ(HM_MODL_operations(shared, tool(), HM_MODL_INTERSECT), 0);
            EXPECT_NEAR(host_testing::surface_area(shared), common, kArea) << "intersection";
        }

        const tag_t cut = target(), by = tool();
        int count = 0;
        tag_t* pieces = nullptr;
        ASSERT_EQ(HM_MODL_subtract_bodies(cut, by, &count, &pieces), 0);
        double left = 0.0;
        for (int i = 0; i < count; ++i) left += host_testing::surface_area(pieces[i]);
        SM_free(pieces);
        EXPECT_EQ(count, c.pieces_left);
        EXPECT_NEAR(left, support::area(a) - common, kArea) << "subtraction";
    }
}

TEST_F(HostBooleanTest, APeriodicOutlineThatLoopsAcrossItselfBoundsNoSheet) {
    // A closed cubic spline through a polygon's corners and the middles of
    // its sides, on a plane turned in space far from the origin. Past the
    // sharp corner of the long thin triangle it overshoots and comes back
    // across itself in a loop: its read-back crosses itself, and no sheet is
    // made of it (the kernel's face would count the loop negative, and the
    // Booleans with a hexagon over it gave a common region of 696 mm^2 by
    // that count, 916 mm^2 by the loop's true extent). Over a square it
    // bulges without a loop and bounds the sheet inside its read-back.
    const PlaneFrame frame{{-2600.9534823830145, -1229.3415099273545, 90.209850465578711},
                           {0, 0.36064343189657433, -0.93270376595672699},
                           {-0.98971024026865639, 0.13345697135867501, 0.05160307261324857}};
    struct Case {
        const char* name;
        std::vector<std::array<double, 2>> polygon;
        bool loops;
    };
    const Case cases[] = {
        {"thin triangle",
         {{60.094986699420545, -270.29901588939833}, {64.897348249533252, -185.33401352870322},
          {11.918349845034967, 337.26354982731965}},
         true},
        {"square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<host_testing::Point3> points;
        for (size_t i = 0; i < c.polygon.size(); ++i) {
            const auto& p = c.polygon[i];
            const auto& q = c.polygon[(i + 1) % c.polygon.size()];
            points.push_back(frame.at(p));
            points.push_back(frame.at({0.5 * (p[0] + q[0]), 0.5 * (p[1] + q[1])}));
        }
        const tag_t spline = host_testing::make_spline(points, 3, true);
        support::Polygon outline;
        constexpr int kSamples = 4000;
        for (int i = 0; i < kSamples; ++i) {
            double p[3];
            ASSERT_EQ(HM_MODL_evaluate_curve(spline, static_cast<double>(i) / kSamples, 0, p, nullptr), 0);
            const double d[3] = {p[0] - frame.origin[0], p[1] - frame.origin[1], p[2] - frame.origin[2]};
            outline.push_back({d[0] * frame.u[0] + d[1] * frame.u[1] + d[2] * frame.u[2],
                               d[0] * frame.v[0] + d[1] * frame.v[1] + d[2] * frame.v[2]});
        }
        EXPECT_EQ(support::crosses_itself(outline), c.loops) << "the read-back";
        const int before = host_testing::count_objects();
        const tag_t sheet = host_testing::make_bounded_plane(spline);
        HM_OBJ_delete_object(spline);
        if (c.loops) {
            EXPECT_EQ(sheet, 0u) << "no sheet of an outline that crosses itself";
            EXPECT_EQ(host_testing::count_objects(), before - 1) << "nothing made";
        } else {
            ASSERT_NE(sheet, 0u);
            EXPECT_NEAR(host_testing::surface_area(sheet), support::area(outline), 1e-5 * support::area(outline));
            HM_OBJ_delete_object(sheet);
        }
    }
}

// A sheet bounded by one periodic spline through the corners of a hexagon
// and the middles of its sides, beside a hexagon of lines that shares the
// middle part of one side, on a slanted plane metres from the origin. The
// spline leaves the shared side at its middle at a shallow angle, bulges
// past it into the other and comes back across the other's next side 0.4
// mm from its corner: a sliver of 8.198 mm^2 in common. Without its fuzzy
// value the kernel misses the crossing near the corner and leaves the
// spline whole across the side there: the sliver goes to both faces of the
// union (4.34 mm^2 too much) and half of it out of the common region.
// Areas: the spline's outline read back at 4000 points, the common region
// by clipping it with the other hexagon (a third way, the rows of a scan of
// both outlines, gives 8.1978).
TEST_F(HostBooleanTest, APeriodicOutlineBulgingPastASharedSideUnitesAndIntersectsWithItsSliver) {
    const PlaneFrame frame{{2041.7700778188619, 2257.6058321411483, -2077.3954310372837},
                           {0, -0.70428070994289638, -0.70992160243390967},
                           {-0.61731481156675039, -0.55850684525233874, 0.55406906358917718}};
    const std::vector<std::array<double, 2>> bulging = {
        {-13.405553938085745, -145.26793659127796}, {77.955033017184363, -101.54951570490172},
        {128.06168539818077, -42.236847028594326},  {146.02015632400486, 0.99350163326346319},
        {-97.489506192359244, 83.293715384584203},  {-134.65646364875988, -100.16174918535596}};
    const std::vector<std::array<double, 2>> beside = {
        {241.76378892838986, -212.97519944253185}, {322.03546813641856, -92.451428775493738},
        {143.98745809953755, -3.8996907399078431}, {130.09438362264808, -37.343654655423023},
        {124.93583441826685, -97.189263780395351}, {150.84634527760147, -171.13522961874742}};
    const auto periodic_sheet = [&](support::Polygon* outline) {
        std::vector<host_testing::Point3> points;
        for (size_t i = 0; i < bulging.size(); ++i) {
            const auto& p = bulging[i];
            const auto& q = bulging[(i + 1) % bulging.size()];
            points.push_back(frame.at(p));
            points.push_back(frame.at({0.5 * (p[0] + q[0]), 0.5 * (p[1] + q[1])}));
        }
        const tag_t spline = host_testing::make_spline(points, 3, true);
        constexpr int kSamples = 4000;
        for (int i = 0; outline && i < kSamples; ++i) {
            double p[3];
            HM_MODL_evaluate_curve(spline, static_cast<double>(i) / kSamples, 0, p, nullptr);
            const double d[3] = {p[0] - frame.origin[0], p[1] - frame.origin[1], p[2] - frame.origin[2]};
            outline->push_back({d[0] * frame.u[0] + d[1] * frame.u[1] + d[2] * frame.u[2],
                                d[0] * frame.v[0] + d[1] * frame.v[1] + d[2] * frame.v[2]});
        }
        const tag_t sheet = host_testing::make_bounded_plane(spline);
        HM_OBJ_delete_object(spline);
        return sheet;
    };
    support::Polygon outline, other;
    for (const auto& p : beside) other.push_back({p[0], p[1]});
    HM_OBJ_delete_object(periodic_sheet(&outline));
    const double a = support::area(outline), b = support::area(other);
    const double common = support::area(support::clipped(outline, other));
    ASSERT_NEAR(common, 8.198, 0.001);
    constexpr double kArea = 0.05;
    struct Case {
        const char* name;
        int operation;
        double area;
    };
    const Case cases[] = {{"union", HM_MODL_UNITE, a + b - common}, {"intersection", HM_MODL_INTERSECT, common}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t target = periodic_sheet(nullptr), tool = lined_sheet(beside, frame);
        ASSERT_NE(target, 0u);
        ASSERT_NE(tool, 0u);
        ASSERT_EQ(HM_MODL_operations(target, tool, c.operation), 0);
        EXPECT_NEAR(host_testing::surface_area(target), c.area, kArea);
        HM_OBJ_delete_object(target);
    }
    // The difference: the periodic sheet less the sliver.
    const tag_t target = periodic_sheet(nullptr), tool = lined_sheet(beside, frame);
    int pieces = 0;
    ASSERT_EQ(host::subtract_in_place(target, tool, &pieces), 0);
    EXPECT_NEAR(host_testing::surface_area(target), a - common, kArea);
}

// A rectangle of 20 x 10 mm whose lower side is a spline waving 0.005 mm
// either side of the line y = 0 (through points 2.5 mm apart, within the
// tolerance of 0.01 mm of the line), beside a square of lines below that
// line: the two only touch as far as the part can tell. The union is both
// whole and the difference the rectangle whole, to the area the waves
// enclose (under 0.1 mm^2 either way, the two sheets 200 mm^2 each): a
// piece of the wave a hair either side of the square's side is not taken
// for one the kernel left whole across it.
TEST_F(HostBooleanTest, ASplineWavingAlongTheOthersSideWithinTheToleranceUnitesAndSubtractsRight) {
    const PlaneFrame frame{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const auto waving = [&] {
        std::vector<host_testing::Point3> lower;
        for (int i = 0; i <= 8; ++i) lower.push_back(frame.at({2.5 * i, i % 2 == 0 ? 0.0 : (i % 4 == 1 ? 0.005 : -0.005)}));
        hm_list_p_t sides = nullptr;
        HM_MODL_create_list(&sides);
        HM_MODL_put_list_item(sides, host_testing::make_spline(lower, 3, false));
        HM_MODL_put_list_item(sides, host_testing::make_line(frame.at({20, 0}), frame.at({20, 10})));
        HM_MODL_put_list_item(sides, host_testing::make_line(frame.at({20, 10}), frame.at({0, 10})));
        HM_MODL_put_list_item(sides, host_testing::make_line(frame.at({0, 10}), frame.at({0, 0})));
        tag_t outline = 0;
        const int status = HM_CURVE_create_joined_curve(sides, 2, &outline);
        HM_MODL_delete_list(&sides);
        return status == 0 ? host_testing::make_bounded_plane(outline) : 0;
    };
    const std::vector<std::array<double, 2>> square = {{0, -10}, {20, -10}, {20, 0}, {0, 0}};
    const auto area_of = [](tag_t sheet) { return host::sheet_area(host::operand_shape(sheet)); };
    constexpr double a = 200, b = 200, kArea = 0.1;

    tag_t target = waving(), tool = lined_sheet(square, frame);
    ASSERT_NE(target, 0u);
    ASSERT_NE(tool, 0u);
    ASSERT_NEAR(area_of(target), a, kArea);
    ASSERT_EQ(HM_MODL_operations(target, tool, HM_MODL_UNITE), 0) << "union";
    EXPECT_NEAR(area_of(target), a + b, kArea) << "union";
    HM_OBJ_delete_object(target);

    target = waving();
    tool = lined_sheet(square, frame);
    int pieces = 0;
    ASSERT_EQ(host::subtract_in_place(target, tool, &pieces), 0) << "difference";
    EXPECT_NEAR(area_of(target), a, kArea) << "difference";
    HM_OBJ_delete_object(target);
}

// Sheets that only touch, or lie apart, stay as they are: the union of two
// squares meeting at a corner is the two of them, not one sheet.
TEST_F(HostBooleanTest, SheetsThatOnlyTouchAreNotTakenForOverlapping) {
    const tag_t a = rectangle(0, 0, 10, 10);
    const tag_t corner = rectangle(10, 10, 20, 20);
    EXPECT_EQ(HM_MODL_operations(a, corner, HM_MODL_UNITE), HM_ERR_GEOMETRY);
    EXPECT_NEAR(host_testing::surface_area(a), 100.0, 1e-9);
    EXPECT_EQ(HM_OBJ_ask_status(corner), HM_OBJ_ALIVE);
    const tag_t side = rectangle(10, 0, 20, 10);
    ASSERT_EQ(HM_MODL_operations(a, side, HM_MODL_UNITE), 0);
    EXPECT_NEAR(host_testing::surface_area(a), 200.0, 1e-6);
    int pieces = 0;
    const tag_t b = rectangle(0, 0, 10, 10);
    ASSERT_EQ(host::subtract_in_place(b, corner, &pieces), 0);
    EXPECT_EQ(pieces, 1);
    EXPECT_NEAR(host_testing::surface_area(b), 100.0, 1e-9);
}

// The checks run the kernel's Boolean again only for a result that leaves
// operands whole where they meet: sheets sharing a side (whole is right, and
// stands after the other ways agree), the eyes' views with C0 corners (the
// fuzzy reading finds no overlap). A result that cuts, or operands apart,
// take one run.
TEST_F(HostBooleanTest, OnlyAResultThatLeavesMeetingOperandsWholeRunsAgain) {
    const std::vector<std::array<double, 2>> left_eye = {
        {-3.98217, 9.46869}, {6.07329, 9.85913}, {5.96204, 12.47206}, {-4.03862, 12.36953}};
    const std::vector<std::array<double, 2>> right_eye = {
        {-6.29920, 9.40291}, {4.27317, 9.81027}, {4.17424, 12.47902}, {-6.33668, 12.37503}};
    enum class Kind { subtract, unite, intersect };
    struct Case {
        const char* name;
        Kind kind;
        std::function<tag_t()> target, tool;
        int status;
        double area;   // of the target afterwards
        bool again;
    };
    const auto square = [] { return rectangle(0, 0, 10, 10); };
    const Case cases[] = {
        {"subtract a square sharing a side", Kind::subtract, square, [] { return rectangle(10, 0, 20, 10); }, 0,
         100.0, true},
        {"subtract a square apart", Kind::subtract, square, [] { return rectangle(15, 0, 25, 10); }, 0, 100.0,
         false},
        {"subtract an overlapping square", Kind::subtract, square, [] { return rectangle(5, 0, 15, 10); }, 0, 50.0,
         false},
        {"unite squares sharing a side", Kind::unite, square, [] { return rectangle(10, 0, 20, 10); }, 0, 200.0,
         true},
        {"unite overlapping squares", Kind::unite, square, [] { return rectangle(5, 0, 15, 10); }, 0, 150.0, false},
        {"intersect squares apart", Kind::intersect, square, [] { return rectangle(15, 0, 25, 10); },
         HM_ERR_GEOMETRY, 100.0, false},
        {"intersect overlapping squares", Kind::intersect, square, [] { return rectangle(5, 0, 15, 10); }, 0, 50.0,
         false},
        {"intersect two eyes' views with C0 corners", Kind::intersect, [&] { return cornered_sheet(left_eye); },
         [&] { return cornered_sheet(right_eye); }, 0, 22.746951, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t target = c.target(), tool = c.tool();
        ASSERT_NE(target, 0u);
        ASSERT_NE(tool, 0u);
        const int before = host::boolean_runs();
        int pieces = 0;
        const int status = c.kind == Kind::subtract ? host::subtract_in_place(target, tool, &pieces)
                           : c.kind == Kind::unite  ? HM_MODL_operations(target, tool, HM_MODL_UNITE)
                                                    : host::intersect_in_place(target, tool);
        const int runs = host::boolean_runs() - before;
        EXPECT_EQ(status, c.status);
        EXPECT_NEAR(host_testing::surface_area(target), c.area, 1e-4);
        if (c.again)
            EXPECT_GT(runs, 1);
        else
            EXPECT_EQ(runs, 1);
    }
}

// The area the checks measure: a plane face from its boundary (lines,
// circles, splines with corners or periodic, on planes anywhere and either
// way round, edges lying inside a face left out), any other face by the
// adaptive integration. Areas by hand; the
// quadrilateral by the shoelace formula, the periodic spline's disc against
// the adaptive integration.
TEST_F(HostBooleanTest, SheetAreaMeasuresPlaneFacesFromTheirBoundaries) {
    // A square of 10 with a hole of 4 in the plane through (100, 200, 300)
    // square to (1, 1, 1).
    const gp_Pnt o(100, 200, 300);
    const gp_Dir n(1, 1, 1);
    const gp_Dir e1(gp_Vec(1, -1, 0)), e2(gp_Vec(n.XYZ().Crossed(e1.XYZ())));
    const auto at = [&](double u, double v) { return o.Translated(gp_Vec(e1) * u + gp_Vec(e2) * v); };
    const auto square_with_hole = [&]() -> TopoDS_Shape {
        BRepBuilderAPI_MakeFace face(
            BRepBuilderAPI_MakePolygon(at(0, 0), at(10, 0), at(10, 10), at(0, 10), Standard_True).Wire(),
            Standard_True);
        face.Add(TopoDS::Wire(
            BRepBuilderAPI_MakePolygon(at(3, 3), at(3, 7), at(7, 7), at(7, 3), Standard_True).Wire()));
        return face.Face();
    };
    const gp_Ax2 axis(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1));
    const auto disc = [&]() -> TopoDS_Shape {
        return BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(axis, 5))).Wire())
            .Face();
    };
    const auto half_disc = [&]() -> TopoDS_Shape {
        const Handle(Geom_Circle) circle = new Geom_Circle(axis, 5);
        const TopoDS_Edge arc = BRepBuilderAPI_MakeEdge(circle, 0.0, M_PI);
        const TopoDS_Edge chord = BRepBuilderAPI_MakeEdge(circle->Value(M_PI), circle->Value(0.0));
        return BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(arc, chord).Wire()).Face();
    };
    const auto ellipse = [&]() -> TopoDS_Shape {
        return BRepBuilderAPI_MakeFace(
                   BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Elips(axis, 6, 3))).Wire())
            .Face();
    };
    // The tilted square bounded by one closed polyline with weights: each
    // span straight, run at an uneven pace.
    const auto weighted_polyline = [&]() -> TopoDS_Shape {
        TColgp_Array1OfPnt poles(1, 5);
        poles(1) = at(0, 0), poles(2) = at(10, 0), poles(3) = at(10, 10), poles(4) = at(0, 10), poles(5) = at(0, 0);
        TColStd_Array1OfReal weights(1, 5);
        weights(1) = 1, weights(2) = 2, weights(3) = 0.5, weights(4) = 3, weights(5) = 1;
        TColStd_Array1OfReal knots(1, 5);
        TColStd_Array1OfInteger multiplicities(1, 5);
        for (int i = 1; i <= 5; ++i) knots(i) = i - 1, multiplicities(i) = i == 1 || i == 5 ? 2 : 1;
        const Handle(Geom_BSplineCurve) outline = new Geom_BSplineCurve(poles, weights, knots, multiplicities, 1);
        return BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(outline)).Wire()).Face();
    };
    // The tilted square with a line lying in it, an internal edge (where a
    // union's operands only touched): it bounds nothing.
    const auto square_with_internal_edge = [&]() -> TopoDS_Shape {
        TopoDS_Face face = BRepBuilderAPI_MakeFace(
            BRepBuilderAPI_MakePolygon(at(0, 0), at(10, 0), at(10, 10), at(0, 10), Standard_True).Wire(),
            Standard_True);
        TopoDS_Wire inside = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(at(2, 5), at(8, 7))).Wire();
        inside.Orientation(TopAbs_INTERNAL);
        BRep_Builder builder;
        face.Free(Standard_True);
        builder.Add(face, inside);
        return face;
    };
    const auto quarter_cylinder = []() -> TopoDS_Shape {
        return BRepBuilderAPI_MakeFace(gp_Cylinder(gp_Ax3(), 10), 0.0, M_PI / 2, 0.0, 4.0).Face();
    };
    const std::vector<std::array<double, 2>> eye = {
        {-3.98217, 9.46869}, {6.07329, 9.85913}, {5.96204, 12.47206}, {-4.03862, 12.36953}};
    double shoelace = 0.0;
    for (size_t i = 0; i < eye.size(); ++i) {
        const auto& a = eye[i];
        const auto& b = eye[(i + 1) % eye.size()];
        shoelace += 0.5 * (a[0] * b[1] - b[0] * a[1]);
    }
    const auto shape_of = [](tag_t tag) { return tag ? host::find_body(tag)->shape : TopoDS_Shape(); };
    const tag_t periodic = periodic_disc(0, 0, 10);
    GProp_GProps adaptive;
    BRepGProp::SurfaceProperties(shape_of(periodic), adaptive, 1e-9);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> shape;
        double area;
    };
    const Case cases[] = {
        {"tilted square with a hole", square_with_hole, 84.0},
        {"the same turned over", [&] { return square_with_hole().Reversed(); }, 84.0},
        {"disc bounded by a circle", disc, 25.0 * M_PI},
        {"the same turned over", [&] { return disc().Reversed(); }, 25.0 * M_PI},
        {"half disc, an arc and its chord", half_disc, 12.5 * M_PI},
        {"tilted square bounded by a polyline with weights", weighted_polyline, 100.0},
        {"view bounded by one spline with C0 corners", [&] { return shape_of(cornered_sheet(eye)); }, shoelace},
        {"disc bounded by a periodic spline", [&] { return shape_of(periodic); }, adaptive.Mass()},
        {"tilted square with an internal edge", square_with_internal_edge, 100.0},
        {"ellipse", ellipse, 18.0 * M_PI},
        {"quarter of a cylinder", quarter_cylinder, 20.0 * M_PI},
        {"tilted square and disc together", [&] {
             TopoDS_Compound both;
             BRep_Builder builder;
             builder.MakeCompound(both);
             builder.Add(both, square_with_hole());
             builder.Add(both, disc());
             return TopoDS_Shape(both);
         }, 84.0 + 25.0 * M_PI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TopoDS_Shape shape = c.shape();
        ASSERT_FALSE(shape.IsNull());
        EXPECT_NEAR(host::sheet_area(shape), c.area, 1e-9 * c.area);
    }
}

// The area the checks measure of a face on a sphere, from its boundary in
// the sphere's parameters: a band of latitude and longitude, a cap closed at
// the pole by a degenerate edge, the whole sphere with its seam and both
// poles, on spheres placed anywhere, either way round. Areas by hand:
// R^2 (u1 - u0) (sin v1 - sin v0).
TEST_F(HostBooleanTest, SheetAreaMeasuresSphereFacesFromTheirBoundaries) {
    const double r = 250.0;
    const gp_Ax3 tilted(gp_Pnt(-40, 700, 120), gp_Dir(1, 2, -1), gp_Dir(2, -1, 0));
    const gp_Ax3 indirect(gp_Pnt(5, 6, 7), gp_Dir(0, 0, 1), gp_Dir(0, -1, 0));   // left-handed
    const auto patch = [r](const gp_Ax3& axes, double u0, double u1, double v0, double v1) {
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(gp_Sphere(axes, r), u0, u1, v0, v1).Face());
    };
    const auto band = [r](double u0, double u1, double v0, double v1) {
        return r * r * (u1 - u0) * (std::sin(v1) - std::sin(v0));
    };
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        double area;
    };
    const Case cases[] = {
        {"mirror-sized band", patch(gp_Ax3(), 0.1, 0.5, -0.2, 0.15), band(0.1, 0.5, -0.2, 0.15)},
        {"the same on a tilted sphere", patch(tilted, 0.1, 0.5, -0.2, 0.15), band(0.1, 0.5, -0.2, 0.15)},
        {"the same turned over", patch(tilted, 0.1, 0.5, -0.2, 0.15).Reversed(), band(0.1, 0.5, -0.2, 0.15)},
        {"the same on a left-handed sphere", patch(indirect, 0.1, 0.5, -0.2, 0.15), band(0.1, 0.5, -0.2, 0.15)},
        {"cap to the pole", patch(tilted, 0.0, 2.0 * M_PI, 0.3, M_PI / 2), band(0.0, 2.0 * M_PI, 0.3, M_PI / 2)},
        {"whole sphere", patch(gp_Ax3(), 0.0, 2.0 * M_PI, -M_PI / 2, M_PI / 2), 4.0 * M_PI * r * r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shape.IsNull());
        EXPECT_NEAR(host::sheet_area(c.shape), c.area, 1e-9 * c.area);
    }
}

// The area the checks measure of a face on a torus or a cylinder, from its
// boundary in the surface's parameters: patches of u and v, a band round a
// torus's tube and the whole torus with their seams, a triangle of the
// torus's parameters whose slanted side is no iso-curve, on surfaces placed
// anywhere, either way round, and a patch of a spindle torus (measured by
// the adaptive integration). Areas by hand: a torus's element is
// r (R + r cos v) du dv, a cylinder's R du dv.
TEST_F(HostBooleanTest, SheetAreaMeasuresTorusAndCylinderFacesFromTheirBoundaries) {
    const gp_Ax3 tilted(gp_Pnt(-40, 700, 120), gp_Dir(1, 2, -1), gp_Dir(2, -1, 0));
    const gp_Ax3 indirect(gp_Pnt(5, 6, 7), gp_Dir(0, 0, 1), gp_Dir(0, -1, 0));   // left-handed
    const auto torus = [](const gp_Ax3& axes, double major, double minor, double u0, double u1, double v0,
                          double v1) {
        const Handle(Geom_ToroidalSurface) surface = new Geom_ToroidalSurface(axes, major, minor);
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(surface, u0, u1, v0, v1, 1e-7).Face());
    };
    const auto torus_patch = [](double major, double minor, double u0, double u1, double v0, double v1) {
        return minor * (u1 - u0) * (major * (v1 - v0) + minor * (std::sin(v1) - std::sin(v0)));
    };
    // The triangle (u0, v0), (u1, v0), (u1, v1) of the torus's parameters.
    const auto torus_triangle = [](const gp_Ax3& axes, double major, double minor, double u0, double u1, double v0,
                                   double v1) {
        const Handle(Geom_ToroidalSurface) surface = new Geom_ToroidalSurface(axes, major, minor);
        const gp_Pnt2d corners[3] = {gp_Pnt2d(u0, v0), gp_Pnt2d(u1, v0), gp_Pnt2d(u1, v1)};
        BRepBuilderAPI_MakeWire wire;
        for (int i = 0; i < 3; ++i) {
            const gp_Pnt2d& a = corners[i];
            const gp_Pnt2d& b = corners[(i + 1) % 3];
            const Handle(Geom2d_Line) line = new Geom2d_Line(a, gp_Dir2d(gp_Vec2d(a, b)));
            wire.Add(BRepBuilderAPI_MakeEdge(line, surface, 0.0, a.Distance(b)).Edge());
        }
        TopoDS_Wire outline = wire.Wire();
        BRepLib::BuildCurves3d(outline);
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(surface, outline, Standard_True).Face());
    };
    const auto triangle_area = [](double major, double minor, double u0, double u1, double v0, double v1) {
        const double du = u1 - u0, dv = v1 - v0;
        return minor * (major * du * dv / 2.0 +
                        minor * (du / dv * (std::cos(v0) - std::cos(v1)) - du * std::sin(v0)));
    };
    const auto cylinder = [](const gp_Ax3& axes, double radius, double u0, double u1, double v0, double v1) {
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(gp_Cylinder(axes, radius), u0, u1, v0, v1).Face());
    };
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        double area;
    };
    const Case cases[] = {
        {"glass-sized patch of a horn torus", torus(tilted, 2000, 2000, -0.2, 0.2, -0.25, 0.25),
         torus_patch(2000, 2000, -0.2, 0.2, -0.25, 0.25)},
        {"the same turned over", torus(tilted, 2000, 2000, -0.2, 0.2, -0.25, 0.25).Reversed(),
         torus_patch(2000, 2000, -0.2, 0.2, -0.25, 0.25)},
        {"patch of a ring torus on its inner side", torus(gp_Ax3(), 300, 80, 0.5, 2.0, 2.0, 3.5),
         torus_patch(300, 80, 0.5, 2.0, 2.0, 3.5)},
        {"the same on a left-handed torus", torus(indirect, 300, 80, 0.5, 2.0, 2.0, 3.5),
         torus_patch(300, 80, 0.5, 2.0, 2.0, 3.5)},
        {"band round the tube", torus(tilted, 300, 80, 1.0, 1.5, 0.0, 2.0 * M_PI),
         torus_patch(300, 80, 1.0, 1.5, 0.0, 2.0 * M_PI)},
        {"whole torus", torus(gp_Ax3(), 300, 80, 0.0, 2.0 * M_PI, 0.0, 2.0 * M_PI), 4.0 * M_PI * M_PI * 300 * 80},
        {"triangle with a slanted side", torus_triangle(tilted, 300, 80, 0.2, 1.4, -0.9, 1.1),
         triangle_area(300, 80, 0.2, 1.4, -0.9, 1.1)},
        {"the same turned over", torus_triangle(tilted, 300, 80, 0.2, 1.4, -0.9, 1.1).Reversed(),
         triangle_area(300, 80, 0.2, 1.4, -0.9, 1.1)},
        {"patch of a spindle torus off its fold", torus(tilted, 1500, 4000, -0.2, 0.2, -0.15, 0.15),
         torus_patch(1500, 4000, -0.2, 0.2, -0.15, 0.15)},
        {"patch of a tilted cylinder", cylinder(tilted, 40, 0.3, 1.9, -20, 55), 40 * 1.6 * 75},
        {"the same on a left-handed cylinder", cylinder(indirect, 40, 0.3, 1.9, -20, 55), 40 * 1.6 * 75},
        {"whole cylinder", cylinder(tilted, 40, 0.0, 2.0 * M_PI, 0, 90), 2.0 * M_PI * 40 * 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shape.IsNull());
        EXPECT_NEAR(host::sheet_area(c.shape), c.area, 1e-9 * c.area);
    }
}

TEST_F(HostBooleanTest, IntersectBodiesGivesASheetPerSharedRegionOrTheSection) {
    // A strip across a coplanar sheet: their shared region is one sheet.
    const tag_t a = rectangle(0, 0, 100, 50);
    const tag_t strip = rectangle(-10, 20, 110, 30);
    int count = 0;
    tag_t* bodies = nullptr;
    ASSERT_EQ(HM_MODL_intersect_bodies(a, strip, &count, &bodies), 0);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(host_testing::surface_area(bodies[0]), 1000.0, 1e-6);
    EXPECT_EQ(support::faces_of(bodies[0]).size(), 1u);
    HM_free(bodies);
    // The strip less a middle square is two pieces, each a new body.
    const tag_t middle = rectangle(40, 0, 60, 50);
    int pieces = 0;
    tag_t* parts = nullptr;
    ASSERT_EQ(HM_MODL_subtract_bodies(strip, middle, &pieces, &parts), 0);
    ASSERT_EQ(pieces, 2);
    ASSERT_EQ(HM_MODL_intersect_bodies(a, parts[0], &count, &bodies), 0);
    EXPECT_EQ(count, 1);
    HM_free(bodies);
    SM_free(parts);
    // Crossing sheets: the section, a wire.
    const double corner[3] = {50, -10, -10}, u[3] = {0, 70, 0}, v[3] = {0, 0, 20};
    const tag_t crossing = host_testing::make_planar_sheet(corner, u, v);
    ASSERT_EQ(HM_MODL_intersect_bodies(a, crossing, &count, &bodies), 0);
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(support::faces_of(bodies[0]).empty());
    EXPECT_EQ(support::edges_of(bodies[0]).size(), 1u);
    HM_free(bodies);
}

TEST_F(HostBooleanTest, KernelBooleansCountPiecesAndMeasureThem) {
    const tag_t sheet = rectangle(0, 0, 100, 50);
    const tag_t strip = rectangle(40, -10, 60, 60);
    tag_t kernel = 0, partition = 0;
    ASSERT_EQ(ES_solid_ask_brelvic_tag(sheet, &kernel), 0);
    ASSERT_EQ(GQ_ENTITY_ask_partition(kernel, &partition), 0);
    EXPECT_EQ(GQ_BODY_change_partition(kernel, partition), 0);
    struct Case {
        const char* what;
        int (*op)(tag_t, int, const tag_t*, int*, tag_t**);
        int bodies;
        double amount;
    } cases[] = {{"subtract", GQ_BODY_subtract_bodies, 2, 4000.0},
                 {"intersect", GQ_BODY_intersect_bodies, 1, 1000.0},
                 {"unite", GQ_BODY_unite_bodies, 1, 5000.0 + 1400.0 - 1000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int count = 0;
        tag_t* made = nullptr;
        ASSERT_EQ(c.op(sheet, 1, &strip, &count, &made), 0);
        EXPECT_EQ(count, c.bodies);
        double amount = 0, centre[3], periphery = 0;
        ASSERT_EQ(GQ_TOPOL_eval_mass_props(count, made, 1.0, 0, nullptr, &amount, nullptr, centre, &periphery), 0);
        EXPECT_NEAR(amount, c.amount, 1e-6);
        SM_free(made);
    }
    int count = 0;
    tag_t* made = nullptr;
    EXPECT_EQ(GQ_BODY_subtract_bodies(sheet, 2, &strip, &count, &made), HM_ERR_BAD_ARGUMENT);
    EXPECT_NEAR(host_testing::surface_area(sheet), 5000.0, 1e-9);   // inputs stay
}

TEST_F(HostBooleanTest, ExtremePointsBreakTiesAndPlanarityAndFaceData) {
    const tag_t sheet = rectangle(0, 0, 100, 50, 7);
    const tag_t face = support::faces_of(sheet)[0];
    struct Case {
        const char* what;
        double d1[3], d2[3], d3[3];
        support::Point3 point;
    } cases[] = {{"+x then +y", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {100, 50, 7}},
                 {"+x then -y", {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {100, 0, 7}},
                 {"+z then -x, -y", {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 7}},
                 {"diagonal", {1, 1, 0}, {0, 0, 1}, {1, 0, 0}, {100, 50, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tag_t sub = 0;
        double p[3];
        ASSERT_EQ(HM_MODL_ask_extreme(face, c.d1, c.d2, c.d3, &sub, p), 0);
        support::expect_point(p, c.point, 1e-6);
        EXPECT_NE(sub, 0u);
    }
    // On a sphere the extreme may lie inside the face: the face holds it.
    const double centre[3] = {0, 0, 0};
    const tag_t ball = host_testing::make_sphere(centre, 200.0);
    tag_t sub = 0;
    double p[3];
    const double up[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    ASSERT_EQ(HM_MODL_ask_extreme(ball, x, up, y, &sub, p), 0);
    support::expect_point(p, {100, 0, 0}, 1e-5);

    int dimensionality = 0;
    double plane[6];
    ASSERT_EQ(HM_MODL_ask_obj_dimensionality(sheet, 0.9, &dimensionality, plane), 0);
    EXPECT_EQ(dimensionality, 2);
    EXPECT_NEAR(std::fabs(plane[5]), 1.0, 1e-12);
    ASSERT_EQ(HM_MODL_ask_obj_dimensionality(ball, 0.9, &dimensionality, plane), 0);
    EXPECT_EQ(dimensionality, 3);

    int type = 0, sense = 0;
    double point[3], normal[3], box[6], radius = 0, radius2 = 0;
    ASSERT_EQ(HM_MODL_ask_face_data(face, &type, point, normal, box, &radius, &radius2, &sense), 0);
    EXPECT_EQ(type, HM_FACE_PLANAR);
    const double before = normal[2];
    tag_t feature = 0;
    ASSERT_EQ(HM_MODL_create_reverse_normal(sheet, &feature), 0);
    ASSERT_EQ(HM_MODL_ask_face_data(support::faces_of(sheet)[0], &type, point, normal, box, &radius, &radius2, &sense),
              0);
    EXPECT_NEAR(normal[2], -before, 1e-12);
    ASSERT_EQ(HM_MODL_ask_face_data(support::faces_of(ball)[0], &type, point, normal, box, &radius, &radius2, &sense),
              0);
    EXPECT_EQ(type, HM_FACE_SPHERICAL);
    EXPECT_NEAR(radius, 100.0, 1e-9);
    EXPECT_EQ(HM_MODL_create_reverse_normal(ball, &feature), HM_ERR_WRONG_TYPE);
}

TEST_F(HostBooleanTest, ASphereHalvedByAPlaneStaysOneFace) {
    const double centre[3] = {0, 0, 0}, axis[3] = {1, 0, 0};
    const tag_t ball = host_testing::make_sphere(centre, 2000.0);
    tag_t sheet = 0, plane = 0;
    ASSERT_EQ(HM_MODL_extract_face(support::faces_of(ball)[0], 0, &sheet), 0);
    ASSERT_EQ(HM_MODL_create_plane(centre, axis, &plane), 0);
    const HM_MODL_trim_object_t bound{plane, 0};
    const HM_MODL_proj_method_t along{2, {-1, 0, 0}};
    const double keep[3] = {1000, 0, 0};
    int gaps = 0;
    double* gap_points = nullptr;
    ASSERT_EQ(HM_MODL_trim_sheet(sheet, 1, &bound, &along, 1, 1, keep, 0.01, &gaps, &gap_points), 0);
    EXPECT_EQ(support::faces_of(sheet).size(), 1u);
    EXPECT_NEAR(host_testing::surface_area(sheet), 2.0 * M_PI * 1000.0 * 1000.0, 1.0);
    double box[6];
    ASSERT_EQ(HM_MODL_ask_bounding_box(sheet, box), 0);
    EXPECT_NEAR(box[0], 0.0, 1e-6);
    EXPECT_NEAR(box[3], 1000.0, 1e-6);
}

// Point key 1 keeps the region point's side of the curves, 0 the other
// side: a 100 square cut by a circle of radius 20 about its middle, the
// point inside the circle, then outside it.
TEST_F(HostBooleanTest, TrimPointKeyKeepsThePointsSideOrTheOther) {
    const double disc = M_PI * 20.0 * 20.0, square = 100.0 * 100.0;
    const struct {
        const char* name;
        double point[3];
        int key;
        double area;
    } cases[] = {
        {"inside, kept", {50, 50, 0}, 1, disc},
        {"inside, other side", {50, 50, 0}, 0, square - disc},
        {"outside, kept", {5, 5, 0}, 1, square - disc},
        {"outside, other side", {5, 5, 0}, 0, disc},
    };
    const HM_MODL_proj_method_t along{2, {0, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t sheet = rectangle(0, 0, 100, 100);
        const tag_t circle = host_testing::make_arc({50, 50, 0}, 20.0, 0.0, 2.0 * M_PI);
        const HM_MODL_trim_object_t bound{circle, 0};
        int gaps = -1;
        double* gap_points = nullptr;
        ASSERT_EQ(HM_MODL_trim_sheet(sheet, 1, &bound, &along, c.key, 1, c.point, 0.01, &gaps, &gap_points), 0);
        EXPECT_EQ(gaps, 0);
        EXPECT_NEAR(host_testing::surface_area(sheet), c.area, 1e-3);
    }
    const tag_t sheet = rectangle(0, 0, 100, 100);
    const tag_t circle = host_testing::make_arc({50, 50, 0}, 20.0, 0.0, 2.0 * M_PI);
    const HM_MODL_trim_object_t bound{circle, 0};
    const double point[3] = {50, 50, 0};
    int gaps = -1;
    double* gap_points = nullptr;
    EXPECT_EQ(HM_MODL_trim_sheet(sheet, 1, &bound, &along, 2, 1, point, 0.01, &gaps, &gap_points),
              HM_ERR_BAD_ARGUMENT);
    EXPECT_NEAR(host_testing::surface_area(sheet), square, 1e-6);
}

TEST_F(HostBooleanTest, ExtrusionsMakeSlabsWithExpressions) {
    const tag_t sheet = rectangle(0, 0, 100, 50);
    const hm_list_p_t faces = support::make_list(support::faces_of(sheet));
    const char* limits[2] = {"-1.0", "1.0"};
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 2};
    hm_list_p_t features = nullptr;
    ASSERT_EQ(HM_MODL_create_extruded(faces, "0.0", limits, origin, up, HM_NULLSIGN, &features), 0);
    const std::vector<tag_t> made = support::list_items(features);
    ASSERT_EQ(made.size(), 1u);
    tag_t slab = 0;
    ASSERT_EQ(HM_MODL_ask_feat_body(made[0], &slab), 0);
    EXPECT_NEAR(host_testing::volume(slab), 100.0 * 50.0 * 2.0, 1e-6);
    tag_t* expressions = nullptr;
    int count = 0;
    ASSERT_EQ(HM_MODL_ask_exps_of_feature(made[0], &expressions, &count), 0);
    ASSERT_EQ(count, 3);
    int type = 0, subtype = 0;
    ASSERT_EQ(HM_OBJ_ask_type_and_subtype(expressions[0], &type, &subtype), 0);
    EXPECT_EQ(type, HM_expression_type);
    const tag_t first = expressions[0];
    SM_free(expressions);
    // The expressions go with the body.
    ASSERT_EQ(HM_OBJ_delete_object(slab), 0);
    EXPECT_NE(HM_OBJ_ask_status(first), HM_OBJ_ALIVE);
    HM_MODL_delete_list(&features);
    EXPECT_EQ(HM_MODL_create_extruded(faces, "5.0", limits, origin, up, HM_NULLSIGN, &features), HM_ERR_BAD_ARGUMENT);
    EXPECT_EQ(features, nullptr);
    hm_list_p_t owned = faces;
    HM_MODL_delete_list(&owned);
}

TEST_F(HostBooleanTest, ProjectedCurvesLandInAGroup) {
    // A circle of radius 10 about (0, 0, 50) in a plane tilted about X.
    const tag_t circle = host_testing::make_arc({0, 0, 50}, 10.0, 0.0, 2 * M_PI, {1, 0, 0}, {0, 0.8, 0.6});
    const tag_t plane = host_testing::make_plane({0, 0, 0}, {0, 0, 1});
    HM_CURVE_proj_curves_data_t data{};
    ASSERT_EQ(HM_CURVE_init_proj_curves_data(&data), 0);
    tag_t group = 0;
    ASSERT_EQ(HM_CURVE_create_proj_curves(1, &circle, 1, &plane, 1, &data, &group), 0);
    tag_t* members = nullptr;
    int count = 0;
    ASSERT_EQ(HM_GROUP_ask_group_data(group, &members, &count), 0);
    ASSERT_EQ(count, 1);
    // Along the plane's normal: an ellipse of semi-axes 10 and 8 in z = 0.
    EXPECT_NEAR(support::curve_length(members[0]), 56.7233, 1e-3);
    EXPECT_NEAR(support::curve_point(members[0], 0.0)[2], 0.0, 1e-9);
    const tag_t curve = members[0];
    SM_free(members);
    ASSERT_EQ(HM_GROUP_ungroup_top(group), 0);
    EXPECT_EQ(HM_OBJ_ask_status(curve), HM_OBJ_ALIVE);
    // Along a vector onto a face: the sheet z = 0 along (0, 0.6, -0.8) gives the circle's shadow.
    const tag_t sheet = rectangle(-100, -100, 100, 100);
    data.proj_dir_method = HM_PROJ_ALONG_VECTOR;
    data.proj_vec[0] = 0;
    data.proj_vec[1] = 0.6;
    data.proj_vec[2] = -0.8;
    data.join = 1;
    ASSERT_EQ(HM_CURVE_create_proj_curves(1, &circle, 1, &sheet, 2, &data, &group), 0);
    ASSERT_EQ(HM_GROUP_ask_group_data(group, &members, &count), 0);
    EXPECT_EQ(count, 1);
    SM_free(members);
    data.proj_dir_method = 9;
    EXPECT_EQ(HM_CURVE_create_proj_curves(1, &circle, 1, &sheet, 2, &data, &group), HM_ERR_BAD_ARGUMENT);
}

TEST_F(HostBooleanTest, ProjectedPointsLandWhereTheirLineMeetsTheTarget) {
    using host_testing::Point3;
    const tag_t point = host_testing::make_point({10, 20, 30});
    const tag_t plane = host_testing::make_plane({0, 0, 0}, {0, 0, 1});
    const double corner[3] = {0, 0, 0}, size[3] = {50, 50, 10};
    const tag_t box = host_testing::make_box(corner, size);
    HM_CURVE_proj_curves_data_t data{};
    ASSERT_EQ(HM_CURVE_init_proj_curves_data(&data), 0);
    tag_t group = 0;
    EXPECT_EQ(HM_CURVE_create_proj_curves(1, &point, 1, &plane, 1, &data, &group), HM_ERR_WRONG_TYPE)
        << "a point goes along a vector only";
    data.proj_dir_method = HM_PROJ_ALONG_VECTOR;
    struct Case {
        const char* what;
        tag_t target;
        Point3 vector;
        std::vector<Point3> hits;   // nearest to the point first
    };
    const Case cases[] = {
        // Along (1, 0, 1) the line through (10, 20, 30) meets z = 0 at x = -20.
        {"a plane behind the point", plane, {1, 0, 1}, {{-20, 20, 0}}},
        {"a box: its top, then its bottom", box, {0, 0, -2}, {{10, 20, 10}, {10, 20, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 0; k < 3; ++k) data.proj_vec[k] = c.vector[k];
        ASSERT_EQ(HM_CURVE_create_proj_curves(1, &point, 1, &c.target, 1, &data, &group), 0);
        tag_t* members = nullptr;
        int count = 0;
        ASSERT_EQ(HM_GROUP_ask_group_data(group, &members, &count), 0);
        ASSERT_EQ(count, static_cast<int>(c.hits.size()));
        for (int i = 0; i < count; ++i) {
            double p[3];
            ASSERT_EQ(HM_CURVE_ask_point_data(members[i], p), 0);
            support::expect_point(p, c.hits[i], 1e-7);
        }
        SM_free(members);
    }
    const tag_t beside = host_testing::make_point({500, 20, 30});
    EXPECT_EQ(HM_CURVE_create_proj_curves(1, &beside, 1, &box, 1, &data, &group), HM_ERR_GEOMETRY);
}

TEST_F(HostBooleanTest, FontsGridCountsAndTheVehicleFrame) {
    const tag_t sheet = rectangle(0, 0, 10, 10);
    int font = -1;
    ASSERT_EQ(HM_OBJ_set_font(sheet, HM_FONT_DOTTED), 0);
    ASSERT_EQ(HM_OBJ_ask_font(sheet, &font), 0);
    EXPECT_EQ(font, HM_FONT_DOTTED);
    EXPECT_EQ(HM_OBJ_set_font(sheet, 99), HM_ERR_BAD_ARGUMENT);
    const tag_t face = support::faces_of(sheet)[0];
    int u = 0, v = 0;
    ASSERT_EQ(hm5401(face, 12, 7), 0);
    ASSERT_EQ(hm5402(face, &u, &v), 0);
    EXPECT_EQ(u, 12);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(hm5401(sheet, 1, 1), HM_ERR_WRONG_TYPE);
    double uv[4];
    ASSERT_EQ(HM_MODL_ask_face_uv_minmax(face, uv), 0);
    EXPECT_GT(uv[1], uv[0]);

    double origin[3], matrix[9];
    ASSERT_EQ(VD_get_csys(origin, matrix), 0);
    EXPECT_EQ(matrix[0], 1.0);
    EXPECT_EQ(origin[0], 0.0);
    const double values[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, at[3] = {5, 6, 7};
    tag_t m = 0, csys = 0;
    ASSERT_EQ(HM_CSYS_create_matrix(values, &m), 0);
    ASSERT_EQ(HM_CSYS_create_csys(at, m, &csys), 0);
    ASSERT_EQ(HM_OBJ_set_name(csys, VD_VEHICLE_CSYS_NAME), 0);
    ASSERT_EQ(VD_get_csys(origin, matrix), 0);
    support::expect_point(origin, {5, 6, 7}, 0.0);
    EXPECT_EQ(matrix[1], 1.0);
}

// A Boolean reads its operands and changes neither: a shadow subtracted from
// one view after another keeps its edges as they were, and the views it
// was not subtracted from keep their area. (The kernel otherwise stores on
// the tool's edges a curve on each target's surface, and a tool used many
// times slows every later Boolean that reads its edges.)
TEST_F(HostBooleanTest, ABooleanLeavesItsOperandsAsThePartHoldsThem) {
    auto curves_on_edges = [](const TopoDS_Shape& shape) {
        int count = 0;
        for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
            count += Handle(BRep_TEdge)::DownCast(e.Current().TShape())->Curves().Extent();
        return count;
    };
    auto square = [](double x0, double y0, double side) {
        BRepBuilderAPI_MakePolygon outline(gp_Pnt(x0, y0, 0), gp_Pnt(x0 + side, y0, 0),
                                           gp_Pnt(x0 + side, y0 + side, 0), gp_Pnt(x0, y0 + side, 0), true);
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(outline.Wire(), true).Face());
    };
    const TopoDS_Shape shadow = square(40, 40, 20);
    const int before = curves_on_edges(shadow);
    for (int view = 0; view < 3; ++view) {
        SCOPED_TRACE(view);
        const TopoDS_Shape sheet = square(0, 0, 100);   // a surface of its own each time
        const TopoDS_Shape left = host::boolean_of(sheet, shadow, host::BooleanKind::subtract);
        ASSERT_FALSE(left.IsNull());
        GProp_GProps props;
        BRepGProp::SurfaceProperties(left, props);
        EXPECT_NEAR(props.Mass(), 100.0 * 100.0 - 20.0 * 20.0, 1e-6);
        EXPECT_EQ(curves_on_edges(shadow), before);
    }
}

// Two eyes' views of one glass: an outline drawn as a periodic spline
// through points of an ellipse of 500 x 140 mm, and the same outline
// shifted a tenth of a millimetre or less and turned by a fraction of a
// milliradian, so that their long sides cross at angles under a
// milliradian. The kernel's Boolean with the fuzzy value misses a crossing
// and leaves a piece of one spline whole across the other's side (a sliver
// of 0.15 to 1.5 mm^2 counted twice); the union is mended in one run more,
// by the outlines cut at the crossing the checks settle apart from the
// kernel (the kernel run again without the fuzzy value reads these two
// right as well, and mends them in as many runs where no crossing is
// settled).
// Areas: both outlines read back at n points, the union as both less their
// common region (the first clipped by the second, convex); the read-backs
// fall short of the splines by an area that shrinks as 1 / n^2, taken out
// by Richardson's extrapolation from n = 2000 and 4000 (the read-back at
// 20000 points falls 0.0015 mm^2 short of it).
TEST_F(HostBooleanTest, ViewsOfOneGlassCrossingAtShallowAnglesUniteRightInOneRunMore) {
    const PlaneFrame frame{{2600.0, -300.0, 1100.0}, {0, 1, 0}, {0, 0, 1}};
    struct Case {
        const char* name;
        int points;                  // on the ellipse, evenly in its angle
        double dx, dy, turn;         // of the second view: mm, mm, radians
    };
    const Case cases[] = {
        {"shifted across the long sides, turned 0.3 mrad", 16, 0.0, 0.1, 0.0003},
        {"shifted along and across, turned 0.8 mrad", 24, 0.2, 0.1, 0.0008},
    };
    constexpr double kHalfLength = 250.0, kHalfHeight = 70.0, kArea = 0.01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = [&](bool moved) {
            const double dx = moved ? c.dx : 0.0, dy = moved ? c.dy : 0.0, turn = moved ? c.turn : 0.0;
            std::vector<host_testing::Point3> points;
            for (int i = 0; i < c.points; ++i) {
                const double t = 2.0 * M_PI * i / c.points;
                const double x = kHalfLength * std::cos(t), y = kHalfHeight * std::sin(t);
                points.push_back(frame.at({x * std::cos(turn) - y * std::sin(turn) + dx,
                                           x * std::sin(turn) + y * std::cos(turn) + dy}));
            }
            return host_testing::make_spline(points, 3, true);
        };
        const tag_t first = view(false), second = view(true);
        const auto read_back = [&](tag_t spline, int n) {
            support::Polygon outline;
            for (int i = 0; i < n; ++i) {
                double p[3];
                HM_MODL_evaluate_curve(spline, static_cast<double>(i) / n, 0, p, nullptr);
                outline.push_back({p[1] - frame.origin[1], p[2] - frame.origin[2]});
            }
            return outline;
        };
        const auto united_at = [&](int n) {
            const support::Polygon a = read_back(first, n), b = read_back(second, n);
            return support::area(a) + support::area(b) - support::area(support::clipped(a, b));
        };
        const double united = (4.0 * united_at(4000) - united_at(2000)) / 3.0;
        const tag_t target = host_testing::make_bounded_plane(first), tool = host_testing::make_bounded_plane(second);
        HM_OBJ_delete_object(first);
        HM_OBJ_delete_object(second);
        ASSERT_NE(target, 0u);
        ASSERT_NE(tool, 0u);
        const int before = host::boolean_runs();
        ASSERT_EQ(HM_MODL_operations(target, tool, HM_MODL_UNITE), 0);
        EXPECT_EQ(host::boolean_runs() - before, 2) << "the first reading and one more";
        EXPECT_NEAR(host_testing::surface_area(target), united, kArea);
        HM_OBJ_delete_object(target);
    }
}

}  // namespace
