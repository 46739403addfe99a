// The trim of a sheet by curves of which one runs along the sheet's own
// edge within the tolerance: that stretch cuts nothing, and the region the
// other curves close off with the edge is kept whole.
#include "core/model.h"
#include "geometry/sheets.h"
#include "host_fixture.h"
#include "host_testing.h"
#include "omvra.h"
#include "polygon_clipping.h"
#include "quillon.h"
#include "test_helpers.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

class HostSheetTrimTest : public HostTest {};

// Trims the sheet by the closed loop of curves, each taken along its own
// sense, to the region about the point (key 1) or the rest (key 0) at a
// tolerance of 0.01: the trim's status, or -1 where it closed the loop only
// across gaps.
int trim_by_loop(tag_t sheet, const std::vector<tag_t>& loop, int key, const host_testing::Point3& at) {
    std::vector<HM_MODL_trim_object_t> bounds;
    for (tag_t curve : loop) bounds.push_back({curve, 1});
    int gaps = -1;
    double* gap_points = nullptr;
    const int status = HM_MODL_trim_sheet(sheet, static_cast<int>(bounds.size()), bounds.data(), nullptr, key, 1,
                                          at.data(), 0.01, &gaps, &gap_points);
    SM_free(gap_points);
    return status != 0 ? status : gaps == 0 ? 0 : -1;
}

// The 100 x 100 square in z = 0 cut by a loop about the point (30, 20):
// x from 20 to 60 and y from the bottom edge (within `off` of it: inside
// the square when positive) up to 40. The side along the bottom edge is a
// line, or a spline that runs along the edge and leaves it towards its end;
// the curves are carried onto the square along -z or along its normals.
TEST_F(HostSheetTrimTest, ACurveAlongTheSheetsEdgeClosesTheRegionWithTheEdge) {
    const struct {
        const char* name;
        double off;
        bool spline;
        int projection;     // 1 along the normals, 2 along -z
        double area;        // 40 x (40 - off) inside the square, 40 x 40 beyond it
        double tolerance;   // a spline wanders in the 40 x 0.05 strip it leaves the edge by
    } cases[] = {
        {"line on the edge", 0.0, false, 2, 1600.0, 0.01},
        {"line 0.004 inside", 0.004, false, 2, 40.0 * 39.996, 0.01},
        {"line 0.004 outside", -0.004, false, 2, 1600.0, 0.01},
        {"line 0.009 inside", 0.009, false, 2, 40.0 * 39.991, 0.01},
        {"spline on the edge", 0.0, true, 2, 1600.0, 2.0},
        {"spline 0.004 inside", 0.004, true, 2, 40.0 * 39.996, 2.0},
        // Projected along the normals onto the square's plane, a spline
        // just outside the edge stays there: the kernel's split, given it
        // whole, leaves the square uncut.
        {"spline 0.004 outside, along the normals", -0.004, true, 1, 1600.0, 2.0},
        {"spline 0.009 outside, along the normals", -0.009, true, 1, 1600.0, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HM_MODL_proj_method_t along{c.projection, {0, 0, -1}};
        const double corner[3] = {0, 0, 0}, u[3] = {100, 0, 0}, v[3] = {0, 100, 0};
        const tag_t sheet = host_testing::make_planar_sheet(corner, u, v);
        tag_t bottom = 0;
        double end_y = c.off;
        if (c.spline) {
            // Along the edge up to x = 56, then away from it by 0.05 at x = 60.
            std::vector<host_testing::Point3> points;
            for (int i = 0; i <= 18; ++i) points.push_back({20.0 + 2.0 * i, c.off, 0.0});
            for (int i = 1; i <= 4; ++i) points.push_back({56.0 + i, c.off + 0.05 * i * i / 16.0, 0.0});
            bottom = host_testing::make_spline(points);
            end_y = c.off + 0.05;
        } else {
            bottom = support::new_line(20, c.off, 0, 60, c.off, 0);
        }
        const std::vector<tag_t> curves = {bottom, support::new_line(60, end_y, 0, 60, 40, 0),
                                           support::new_line(60, 40, 0, 20, 40, 0),
                                           support::new_line(20, 40, 0, 20, c.off, 0)};
        std::vector<HM_MODL_trim_object_t> bounds;
        for (tag_t curve : curves) bounds.push_back({curve, 1});
        const double keep[3] = {30, 20, 0};
        int gaps = -1;
        double* gap_points = nullptr;
        ASSERT_EQ(HM_MODL_trim_sheet(sheet, int(bounds.size()), bounds.data(), &along, 1, 1, keep, 0.01, &gaps,
                                     &gap_points),
                  0);
        EXPECT_EQ(gaps, 0);
        EXPECT_NEAR(host_testing::surface_area(sheet), c.area, c.tolerance);
    }
}

// A circle that touches the edge at one point is a cut of its own: the disc
// of radius 20 about (50, 20) is kept.
TEST_F(HostSheetTrimTest, ACurveThatOnlyTouchesTheEdgeStillCuts) {
    const double corner[3] = {0, 0, 0}, u[3] = {100, 0, 0}, v[3] = {0, 100, 0};
    const tag_t sheet = host_testing::make_planar_sheet(corner, u, v);
    const tag_t circle = host_testing::make_arc({50, 20, 0}, 20.0, 0.0, 2.0 * M_PI);
    const HM_MODL_trim_object_t bound{circle, 1};
    const HM_MODL_proj_method_t along{2, {0, 0, -1}};
    const double keep[3] = {50, 20, 0};
    int gaps = -1;
    double* gap_points = nullptr;
    ASSERT_EQ(HM_MODL_trim_sheet(sheet, 1, &bound, &along, 1, 1, keep, 0.01, &gaps, &gap_points), 0);
    EXPECT_NEAR(host_testing::surface_area(sheet), M_PI * 400.0, 0.05);
}

// One curve whose projection is two loops around a tube: the tube of radius
// 20 about the z axis, 100 long, and a C-shaped polyline in x = -50 whose
// two long sides, at z = 30 and z = 0, reach past the tube on both sides.
// Carried along x onto the tube, the side at z = 0 is the tube's own end
// circle (it cuts nothing) and the side at z = 30 is a whole circle around
// the tube, a closed edge: the band from the end up to it is kept.
TEST_F(HostSheetTrimTest, AClosedLoopOfACurveWithAStretchAlongTheEdgeStillCuts) {
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, x_dir[3] = {1, 0, 0};
    const tag_t tube = host_testing::make_cylindrical_sheet(origin, axis, x_dir, 20.0, 2.0 * M_PI, 100.0);
    const tag_t curve =
        host_testing::make_spline({{-50, -25, 30}, {-50, 25, 30}, {-50, 25, 0}, {-50, -25, 0}}, 1);
    const HM_MODL_trim_object_t bound{curve, 1};
    const HM_MODL_proj_method_t along{2, {1, 0, 0}};
    const double keep[3] = {20, 0, 15};
    int gaps = -1;
    double* gap_points = nullptr;
    ASSERT_EQ(HM_MODL_trim_sheet(tube, 1, &bound, &along, 1, 1, keep, 0.01, &gaps, &gap_points), 0);
    EXPECT_EQ(gaps, 0);
    EXPECT_NEAR(host_testing::surface_area(tube), 2.0 * M_PI * 20.0 * 30.0, 0.05);
}

// One closed polyline (a degree-1 spline) cutting the 100 x 100 square,
// 10 above it and carried down, or in its plane: its corners stay corners,
// where it runs along the square's edge its other sides still meet it
// there, and the area kept is the polygon's (the point (50, 15) is inside
// each polygon but the pentagon; key 0 keeps the other side).
TEST_F(HostSheetTrimTest, APolylineCutsTheSheetAtItsCorners) {
    const struct {
        const char* name;
        std::vector<host_testing::Point3> corners;
        int projection;   // 1 along the normals, 2 along -z
        int key;
        double area;
    } cases[] = {
        // A trapezoid across the bottom edge: its part above y = 0 is
        // the integral of its width 40 + 2 (y + 20) / 5 from 0 to 30.
        {"carried down across the edge", {{30, -20, 10}, {70, -20, 10}, {80, 30, 10}, {20, 30, 10}}, 2, 1, 1620.0},
        {"across the edge, in the plane", {{30, -20, 0}, {70, -20, 0}, {80, 30, 0}, {20, 30, 0}}, 1, 1, 1620.0},
        {"carried down along the edge", {{20, 0, 10}, {60, 0, 10}, {60, 40, 10}, {20, 40, 10}}, 2, 1, 1600.0},
        {"in the plane", {{20, 10, 0}, {70, 10, 0}, {70, 43, 0}, {20, 43, 0}}, 1, 1, 50.0 * 33.0},
        {"in the plane, the rest kept", {{20, 10, 0}, {70, 10, 0}, {70, 43, 0}, {20, 43, 0}}, 1, 0, 10000.0 - 50.0 * 33.0},
        {"carried along the normals", {{20, 10, 10}, {70, 10, 10}, {70, 43, 10}, {20, 43, 10}}, 1, 0,
         10000.0 - 50.0 * 33.0},
        // The 50 x 33 rectangle less the notch (70, 43), (45, 20), (20, 43):
        // 1650 - 50 x 23 / 2.
        {"notched, in the plane", {{20, 10, 0}, {70, 10, 0}, {70, 43, 0}, {45, 20, 0}, {20, 43, 0}}, 1, 1, 1075.0},
        {"notched, in the plane, the rest kept", {{20, 10, 0}, {70, 10, 0}, {70, 43, 0}, {45, 20, 0}, {20, 43, 0}},
         1, 0, 10000.0 - 1075.0},
        {"notched, carried along the normals", {{20, 10, 10}, {70, 10, 10}, {70, 43, 10}, {45, 20, 10}, {20, 43, 10}},
         1, 0, 10000.0 - 1075.0},
        // A pentagon away from the point, of area 203.6 (shoelace).
        {"pentagon, in the plane", {{71, 52.7, 0}, {65.4, 62.2, 0}, {55.9, 57.8, 0}, {52.7, 50.4, 0}, {71.6, 43.8, 0}}, 1,
         1, 10000.0 - 203.6},
        {"pentagon, carried along the normals",
         {{71, 52.7, 10}, {65.4, 62.2, 10}, {55.9, 57.8, 10}, {52.7, 50.4, 10}, {71.6, 43.8, 10}}, 1, 1, 10000.0 - 203.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double corner[3] = {0, 0, 0}, u[3] = {100, 0, 0}, v[3] = {0, 100, 0};
        const tag_t sheet = host_testing::make_planar_sheet(corner, u, v);
        std::vector<host_testing::Point3> points = c.corners;
        points.push_back(points.front());
        const HM_MODL_trim_object_t bound{host_testing::make_spline(points, 1), 1};
        const HM_MODL_proj_method_t method{c.projection, {0, 0, -1}};
        const double keep[3] = {50, 15, 0};
        int gaps = -1;
        double* gap_points = nullptr;
        EXPECT_EQ(HM_MODL_trim_sheet(sheet, 1, &bound, &method, c.key, 1, keep, 0.01, &gaps, &gap_points), 0);
        SM_free(gap_points);
        EXPECT_NEAR(host_testing::surface_area(sheet), c.area, 1e-6 * c.area);
    }
}

// The step that takes a curve's stretches along the sheet's edge out of the
// cut, given one curve of three edges on the 100 x 100 square: a line along
// its bottom edge from x = 20 to 60, and two whole circles of radius 10,
// closed edges, one about (50, 50) clear of the sheet's edge and one about
// (30, 10) touching it. The line goes; the circles stay, all of them.
TEST_F(HostSheetTrimTest, TakingOutAStretchAlongTheEdgeKeepsTheCurvesClosedEdges) {
    const TopoDS_Shape square = BRepBuilderAPI_MakeFace(gp_Pln(), 0.0, 100.0, 0.0, 100.0).Face();
    TopoDS_Compound curve;
    BRep_Builder builder;
    builder.MakeCompound(curve);
    builder.Add(curve, BRepBuilderAPI_MakeEdge(gp_Pnt(20, 0, 0), gp_Pnt(60, 0, 0)).Edge());
    for (const gp_Pnt& centre : {gp_Pnt(50, 50, 0), gp_Pnt(30, 10, 0)})
        builder.Add(curve, BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(centre, gp_Dir(0, 0, 1)), 10.0)).Edge());
    const std::vector<TopoDS_Shape> off = host::off_the_edge({curve}, square, 0.01);
    ASSERT_EQ(off.size(), 1u);
    double length = 0.0;
    for (TopExp_Explorer ex(off[0], TopAbs_EDGE); ex.More(); ex.Next())
        length += GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(TopoDS::Edge(ex.Current())));
    EXPECT_NEAR(length, 2.0 * 2.0 * M_PI * 10.0, 1e-6);
}

// A closed polyline that bites into the slanted side of a parallelogram
// sheet, partly off the sheet and so carried onto it along the normals: the
// kernel hands it back as one edge with the corners in it, which its split
// left uncut (in a tilted plane, cut wrongly: 47 mm^2 off the 11186 kept)
// until cut at the corners. The area kept away from the bite is the
// sheet's less the polygon's part on it.
TEST_F(HostSheetTrimTest, APolylineAcrossASlantedSideIsCutAtItsCorners) {
    const support::Polygon sheet2 = {{0, 0}, {175.512893, 0}, {209.157154, 64.000666}, {33.644261, 64.000666}};
    const support::Polygon bite = {{-2.794460, 29.484296}, {-3.695342, 26.473660}, {-2.870715, 17.442637},
                                   {-2.850542, 17.391712}, {2.808036, 10.192395},  {17.408572, 8.084498}};
    const double corner[3] = {0, 0, 0}, u[3] = {175.512893, 0, 0}, v[3] = {33.644261, 64.000666, 0};
    const tag_t sheet = host_testing::make_planar_sheet(corner, u, v);
    std::vector<host_testing::Point3> points;
    for (const support::Point2& p : bite) points.push_back({p.x, p.y, 0.0});
    points.push_back(points.front());
    const HM_MODL_trim_object_t bound{host_testing::make_spline(points, 1), 1};
    const HM_MODL_proj_method_t normals{1, {0, 0, 0}};
    const double keep[3] = {152.2, 24.1, 0};
    int gaps = -1;
    double* gap_points = nullptr;
    ASSERT_EQ(HM_MODL_trim_sheet(sheet, 1, &bound, &normals, 1, 1, keep, 0.01, &gaps, &gap_points), 0);
    const double kept = support::area(sheet2) - support::common_area(bite, sheet2);
    EXPECT_NEAR(host_testing::surface_area(sheet), kept, 1e-6 * kept);
}

// A closed polyline lifted over the 200 x 200 square in z = 0 and carried
// down onto it along -z, keeping the polygon about a point inside it (key 1)
// or the rest of the square (key 0). The kernel carries a curve along a
// direction by sweeping each piece and cutting the sweep with the sheet; a
// piece that shares the whole polyline's curve (its corners outside the
// piece's own range) sometimes came back with no cut at all, and the trim
// reported two gaps where the loop is closed. The area is the polygon's by
// the shoelace formula.
TEST_F(HostSheetTrimTest, ALiftedPolylineCarriedDownAlongADirectionCutsItsWholePolygon) {
    const struct {
        const char* name;
        std::vector<support::Point2> corners;
        double lift;
        double keep[3];
        double polygon_area;
    } cases[] = {
        {"pentagon",
         {{53.405975979701161, 35.781549999342758}, {136.99740029469962, 41.594504554552408},
          {149.44529677667242, 112.12011980297869}, {92.09403545401436, 163.56202116639668},
          {74.648132694947705, 126.63825723583227}},
         18.992919965269664, {101.3, 95.9, 0}, 7971.1365028},
    };
    for (const auto& c : cases) {
        for (int key : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + ", key " + std::to_string(key));
            const double corner[3] = {0, 0, 0}, u[3] = {200, 0, 0}, v[3] = {0, 200, 0};
            const tag_t sheet = host_testing::make_planar_sheet(corner, u, v);
            std::vector<host_testing::Point3> points;
            for (const support::Point2& p : c.corners) points.push_back({p.x, p.y, c.lift});
            points.push_back(points.front());
            const tag_t polyline = host_testing::make_spline(points, 1);
            const HM_MODL_trim_object_t bound{polyline, 1};
            const HM_MODL_proj_method_t along{2, {0, 0, -1}};
            int gaps = -1;
            double* gap_points = nullptr;
            EXPECT_EQ(HM_MODL_trim_sheet(sheet, 1, &bound, &along, key, 1, c.keep, 0.01, &gaps, &gap_points), 0);
            EXPECT_EQ(gaps, 0);
            SM_free(gap_points);
            const double kept = key == 1 ? c.polygon_area : 40000.0 - c.polygon_area;
            EXPECT_NEAR(host_testing::surface_area(sheet), kept, 1e-6 * kept);
            HM_OBJ_delete_object(polyline);
            HM_OBJ_delete_object(sheet);
        }
    }
}

// The 100 x 100 square in z = 0 cut by a whole circle of radius 10 about
// (50, -4), which crosses the bottom edge where its angle is
// atan2(4, sqrt(84)), keeping the part of the circle on the square: the
// segment r^2 acos(4 / r) - 4 sqrt(r^2 - 16) = 79.267343 mm^2. The circle
// starts and ends (its seam) a little before or after that crossing. The
// kernel's split merged a seam within a few tolerances of the crossing with
// it, and left the arc ending up to 0.01 mm off the edge it meets: the area
// came out 0.1 mm^2 off.
TEST_F(HostSheetTrimTest, AWholeCircleWithItsSeamByACrossingOfTheEdgeCutsItsWholeSegment) {
    constexpr double kRadius = 10.0, kBelow = 4.0;
    const double crossing = std::atan2(kBelow, std::sqrt(kRadius * kRadius - kBelow * kBelow));
    const double segment = kRadius * kRadius * std::acos(kBelow / kRadius) -
                           kBelow * std::sqrt(kRadius * kRadius - kBelow * kBelow);
    const struct {
        const char* name;
        double seam_before;   // radians along the circle before the crossing
    } cases[] = {
        {"seam 0.006 mm before the crossing", 0.0006},
        {"seam 0.006 mm after the crossing", -0.0006},
        {"seam 0.01 mm before the crossing", 0.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double corner[3] = {0, 0, 0}, u[3] = {100, 0, 0}, v[3] = {0, 100, 0};
        const tag_t sheet = host_testing::make_planar_sheet(corner, u, v);
        const double start = crossing - c.seam_before;
        const tag_t circle =
            host_testing::make_arc({50, -kBelow, 0}, kRadius, start, start + 2.0 * M_PI, {1, 0, 0}, {0, 1, 0});
        const HM_MODL_trim_object_t bound{circle, 1};
        const HM_MODL_proj_method_t along{2, {0, 0, -1}};
        const double keep[3] = {50, 3, 0};
        int gaps = -1;
        double* gap_points = nullptr;
        EXPECT_EQ(HM_MODL_trim_sheet(sheet, 1, &bound, &along, 1, 1, keep, 0.01, &gaps, &gap_points), 0);
        SM_free(gap_points);
        EXPECT_NEAR(host_testing::surface_area(sheet), segment, 1e-6 * segment);
        HM_OBJ_delete_object(circle);
        HM_OBJ_delete_object(sheet);
    }
}

// The 100 x 100 square in z = 0 cut by the square loop x, y from 20 to 60
// (area 1,600; the rest 8,400), with the keep point key 1. A point on the
// square, or over it (its foot along the normal inside it), holds a region;
// one beside the square's edge, farther than the tolerance (0.01) from it,
// holds none: the trim refuses it and leaves the sheet whole.
TEST_F(HostSheetTrimTest, AKeepPointOffTheSheetIsRefusedAndOneOnOrOverItKeepsItsRegion) {
    const struct {
        const char* name;
        double keep[3];
        int code;
        double area;
    } cases[] = {
        {"inside the loop", {40, 40, 0}, 0, 1600.0},
        {"10 over the loop", {40, 40, 10}, 0, 1600.0},
        {"outside the loop", {80, 80, 0}, 0, 8400.0},
        {"0.005 past the edge", {100.005, 50, 0}, 0, 8400.0},
        {"20 past the edge", {120, 50, 0}, HM_ERR_BAD_ARGUMENT, 10000.0},
        {"20 past the edge and 30 up", {120, 50, 30}, HM_ERR_BAD_ARGUMENT, 10000.0},
        {"beyond a corner", {-5, -5, 0}, HM_ERR_BAD_ARGUMENT, 10000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double corner[3] = {0, 0, 0}, u[3] = {100, 0, 0}, v[3] = {0, 100, 0};
        const tag_t sheet = host_testing::make_planar_sheet(corner, u, v);
        const std::vector<tag_t> curves = {support::new_line(20, 20, 0, 60, 20, 0), support::new_line(60, 20, 0, 60, 60, 0),
                                           support::new_line(60, 60, 0, 20, 60, 0), support::new_line(20, 60, 0, 20, 20, 0)};
        std::vector<HM_MODL_trim_object_t> bounds;
        for (tag_t curve : curves) bounds.push_back({curve, 1});
        const HM_MODL_proj_method_t along{2, {0, 0, -1}};
        int gaps = -1;
        double* gap_points = nullptr;
        EXPECT_EQ(HM_MODL_trim_sheet(sheet, 4, bounds.data(), &along, 1, 1, c.keep, 0.01, &gaps, &gap_points), c.code);
        EXPECT_EQ(gaps, 0);
        EXPECT_EQ(gap_points, nullptr);
        SM_free(gap_points);
        EXPECT_NEAR(host_testing::surface_area(sheet), c.area, 1e-6);
        for (tag_t t : curves) HM_OBJ_delete_object(t);
        HM_OBJ_delete_object(sheet);
    }
}

}  // namespace

namespace {

// A whole sphere of R 1200 (a convex mirror's) cut by the plane through its
// centre square to a direction, keeping the half about the point where the
// direction leaves the sphere, carried along the opposite direction: half
// the sphere's area, 2 pi R^2, and none of it behind the plane. The sheet
// turned with its poles a quarter turn from that point has them on the cut,
// and the kernel's split left the cut half made for about one direction in
// twelve (the trim answered gaps); the directions are some of those.
TEST_F(HostSheetTrimTest, AWholeSphereCutThroughItsCentreKeepsTheHalfAboutThePoint) {
    constexpr double kRadius = 1200.0;
    const double centre[3] = {-265.27, 1639.5, 1154.0};
    const struct {
        double azimuth, elevation;   // degrees
    } directions[] = {{-157.5, 2.0}, {-97.5, 1.2}, {-30.0, -5.0}, {30.0, 2.0},
                      {45.0, 10.0},  {135.0, 10.0}, {150.0, -5.0}, {0.0, 0.0}};
    for (const auto& d : directions) {
        SCOPED_TRACE("azimuth " + std::to_string(d.azimuth) + ", elevation " + std::to_string(d.elevation));
        const double a = d.azimuth * M_PI / 180.0, e = d.elevation * M_PI / 180.0;
        const double axis[3] = {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
        const double down[3] = {-axis[0], -axis[1], -axis[2]};
        const double keep[3] = {centre[0] + kRadius * axis[0], centre[1] + kRadius * axis[1],
                                centre[2] + kRadius * axis[2]};
        const tag_t ball = host_testing::make_sphere(centre, 2.0 * kRadius);
        hm_list_p_t faces = nullptr;
        ASSERT_EQ(HM_MODL_ask_body_faces(ball, &faces), 0);
        tag_t face = 0, sheet = 0, plane = 0;
        ASSERT_EQ(HM_MODL_ask_list_item(faces, 0, &face), 0);
        HM_MODL_delete_list(&faces);
        ASSERT_EQ(HM_MODL_extract_face(face, 0, &sheet), 0);
        ASSERT_EQ(HM_MODL_create_plane(centre, axis, &plane), 0);
        const HM_MODL_trim_object_t bound{plane, 0};
        const HM_MODL_proj_method_t along{2, {down[0], down[1], down[2]}};
        int gaps = 0;
        double* gap_points = nullptr;
        const int trimmed = HM_MODL_trim_sheet(sheet, 1, &bound, &along, 1, 1, keep, 0.01, &gaps, &gap_points);
        SM_free(gap_points);
        EXPECT_EQ(trimmed, 0);
        if (trimmed != 0) continue;
        EXPECT_NEAR(host_testing::surface_area(sheet), 2.0 * M_PI * kRadius * kRadius, 1e-6 * kRadius * kRadius);
        double extreme[3];
        tag_t subentity = 0;
        const double minus[3][3] = {{down[0], down[1], down[2]}, {0, 0, 1}, {1, 0, 0}};
        ASSERT_EQ(HM_MODL_ask_extreme(sheet, minus[0], minus[1], minus[2], &subentity, extreme), 0);
        double depth = 0.0;
        for (int k = 0; k < 3; ++k) depth += (extreme[k] - centre[k]) * axis[k];
        EXPECT_NEAR(depth, 0.0, 0.01) << "nothing of the half lies behind the plane";
    }
}

// A curved sheet cut by a loop of four curves lying on it, about a point
// inside the loop: a cylindrical patch (radius 50, 2 radians round, 100
// long) by the arcs round it at z = 20 and 70 and the lines along it at
// 0.4 and 1.4 radians, and a saddle (the bilinear B-spline sheet over the
// 100 x 100 square rising to 40 at one corner, z = 40 s t) by the straight
// lines along it at s = 0.2 and 0.7 and at t = 0.3 and 0.8. The region kept
// is the loop's, or with key 0 the rest of the sheet: areas in closed form
// on the cylinder, by quadrature of the saddle's area element on it.
TEST_F(HostSheetTrimTest, ALoopLyingOnACurvedSheetCutsItWhereItLies) {
    constexpr double kRadius = 50.0;
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, x_dir[3] = {1, 0, 0};
    auto on_cylinder = [&](double theta, double z) {
        return host_testing::Point3{kRadius * std::cos(theta), kRadius * std::sin(theta), z};
    };
    auto on_saddle = [](double s, double t) { return host_testing::Point3{100 * s, 100 * t, 40 * s * t}; };
    // The saddle's area over [s0, s1] x [t0, t1]: its area element
    // |S_s x S_t| = 10^4 sqrt(1 + 0.16 (s^2 + t^2)) summed at the midpoints
    // of a 400 x 400 grid.
    auto saddle_area = [](double s0, double s1, double t0, double t1) {
        const int n = 400;
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double s = s0 + (s1 - s0) * (i + 0.5) / n, t = t0 + (t1 - t0) * (j + 0.5) / n;
                sum += 1e4 * std::sqrt(1 + 0.16 * (s * s + t * t));
            }
        return sum * (s1 - s0) * (t1 - t0) / (n * n);
    };
    struct Case {
        const char* name;
        bool saddle;
        int key;
        double area;
    };
    const double loop_on_saddle = saddle_area(0.2, 0.7, 0.3, 0.8);
    const Case cases[] = {
        {"cylinder, the loop's region", false, 1, kRadius * 1.0 * 50.0},
        {"cylinder, the rest", false, 0, kRadius * 2.0 * 100.0 - kRadius * 1.0 * 50.0},
        {"saddle, the loop's region", true, 1, loop_on_saddle},
        {"saddle, the rest", true, 0, saddle_area(0, 1, 0, 1) - loop_on_saddle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tag_t sheet = 0;
        std::vector<tag_t> loop;
        host_testing::Point3 inside{0, 0, 0};
        if (c.saddle) {
            const double poles[12] = {0, 0, 0, 0, 100, 0, 100, 0, 0, 100, 100, 40};
            sheet = host_testing::make_bspline_sheet(2, 2, poles, 1, 1);
            for (double t : {0.3, 0.8}) loop.push_back(host_testing::make_line(on_saddle(0.2, t), on_saddle(0.7, t)));
            for (double s : {0.2, 0.7}) loop.push_back(host_testing::make_line(on_saddle(s, 0.3), on_saddle(s, 0.8)));
            inside = on_saddle(0.45, 0.55);
        } else {
            sheet = host_testing::make_cylindrical_sheet(origin, axis, x_dir, kRadius, 2.0, 100.0);
            for (double z : {20.0, 70.0}) loop.push_back(host_testing::make_arc({0, 0, z}, kRadius, 0.4, 1.4));
            for (double theta : {0.4, 1.4})
                loop.push_back(host_testing::make_line(on_cylinder(theta, 20.0), on_cylinder(theta, 70.0)));
            inside = on_cylinder(0.9, 45.0);
        }
        ASSERT_NE(sheet, 0u);
        ASSERT_EQ(trim_by_loop(sheet, loop, c.key, inside), 0);
        EXPECT_NEAR(host_testing::surface_area(sheet), c.area, 1e-4 * c.area);
    }
}

// The saddle z = 40 s t over the 100 x 100 square (the bilinear B-spline
// sheet), and curves lying on it that are straight in (s, t) between the
// given points: each stretch is exactly the quadratic X(s, t) along a line
// of the parameters, so the curve is one quadratic B-spline whose knots
// between stretches are of full multiplicity, with a corner in space at
// each. The turns below are between the stretches' tangents in space.
using SaddlePoint = std::array<double, 2>;

const std::vector<SaddlePoint> kSlightBends = {{0.2, 0.3}, {0.35, 0.31}, {0.5, 0.315}, {0.7, 0.315}};   // 1.9, 1.9 deg
const std::vector<SaddlePoint> kSharpBend = {{0.2, 0.3}, {0.45, 0.45}, {0.7, 0.3}};                     // 62 deg
const std::vector<SaddlePoint> kTurnBack = {{0.2, 0.3}, {0.6, 0.3}, {0.3, 0.5}};                        // 145 deg

Handle(Geom_BSplineCurve) curve_on_saddle(const std::vector<SaddlePoint>& st) {
    auto at = [](double s, double t) { return gp_Pnt(100 * s, 100 * t, 40 * s * t); };
    const int stretches = static_cast<int>(st.size()) - 1;
    TColgp_Array1OfPnt poles(1, 2 * stretches + 1);
    TColStd_Array1OfReal knots(1, stretches + 1);
    TColStd_Array1OfInteger mults(1, stretches + 1);
    for (int i = 0; i < stretches; ++i) {
        const SaddlePoint& a = st[i];
        const SaddlePoint& b = st[i + 1];
        poles(2 * i + 1) = at(a[0], a[1]);
        // The middle control point of X along the line: the mean of the
        // ends in x and y, and 40 (s0 t1 + s1 t0) / 2 in z.
        poles(2 * i + 2) = gp_Pnt(50 * (a[0] + b[0]), 50 * (a[1] + b[1]), 20 * (a[0] * b[1] + b[0] * a[1]));
    }
    poles(2 * stretches + 1) = at(st.back()[0], st.back()[1]);
    for (int i = 0; i <= stretches; ++i) knots(i + 1) = i, mults(i + 1) = 2;
    mults(1) = mults(stretches + 1) = 3;
    return new Geom_BSplineCurve(poles, knots, mults, 2);
}

TopoDS_Face saddle_face() {
    TColgp_Array2OfPnt poles(1, 2, 1, 2);
    poles(1, 1) = gp_Pnt(0, 0, 0), poles(1, 2) = gp_Pnt(0, 100, 0);
    poles(2, 1) = gp_Pnt(100, 0, 0), poles(2, 2) = gp_Pnt(100, 100, 40);
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots(1) = 0, knots(2) = 1, mults(1) = mults(2) = 2;
    return BRepBuilderAPI_MakeFace(new Geom_BSplineSurface(poles, knots, knots, mults, mults, 1, 1),
                                   Precision::Confusion())
        .Face();
}

// The trim hands the kernel's split a curve lying on a curved sheet as
// edges with their curves on the face: pieces meeting at a corner are one
// edge, unless the curve turns back on itself there (by more than 120
// degrees), where a vertex parts two. Each edge's curve on the face holds
// its curve in space within a tenth of the tolerance all along it, across
// the corners inside it too (measured at 4000 points, and at the corners'
// parameters and a hair either side).
TEST_F(HostSheetTrimTest, ACurveOnACurvedSheetIsOneEdgeAcrossItsCornersThatItsCurveOnTheFaceHolds) {
    const struct {
        const char* name;
        std::vector<SaddlePoint> st;
        int edges;
    } cases[] = {
        {"two slight corners", kSlightBends, 1},
        {"a sharp corner", kSharpBend, 1},
        {"a corner turning back", kTurnBack, 2},
    };
    constexpr double kTolerance = 0.01;
    const TopoDS_Face face = saddle_face();
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Handle(Geom_BSplineCurve) curve = curve_on_saddle(c.st);
        const TopoDS_Shape edges = host::pieces_on_face(BRepBuilderAPI_MakeEdge(curve).Edge(), face, kTolerance);
        int count = 0;
        for (TopExp_Explorer ex(edges, TopAbs_EDGE); ex.More(); ex.Next(), ++count) {
            const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
            double first = 0.0, last = 0.0, first2d = 0.0, last2d = 0.0;
            const Handle(Geom_Curve) in_space = BRep_Tool::Curve(edge, first, last);
            const Handle(Geom2d_Curve) on_face = BRep_Tool::CurveOnSurface(edge, face, first2d, last2d);
            ASSERT_FALSE(on_face.IsNull());
            EXPECT_NEAR(first2d, first, 1e-12);
            EXPECT_NEAR(last2d, last, 1e-12);
            std::vector<double> at;
            for (int k = 0; k <= 4000; ++k) at.push_back(first + (last - first) * k / 4000);
            for (int i = 1; i < curve->NbKnots(); ++i)
                for (double hair : {-1e-9, 0.0, 1e-9}) {
                    const double t = curve->Knot(i) + hair;
                    if (t > first && t < last) at.push_back(t);
                }
            double worst = 0.0;
            for (double t : at) {
                const gp_Pnt2d uv = on_face->Value(t);
                worst = std::max(worst, surface->Value(uv.X(), uv.Y()).Distance(in_space->Value(t)));
            }
            EXPECT_LE(worst, 0.1 * kTolerance);
        }
        EXPECT_EQ(count, c.edges);
    }
}

// The saddle cut by a loop lying on it about a point inside: the curve of
// stretches along the bottom, one edge with its corners inside it (slight
// ones or a sharp one), from (s, t) = (0.2, 0.3) to (0.7, its last t), and
// the straight lines along the saddle up s = 0.7 to t = 0.8, back along
// t = 0.8 and down s = 0.2. The region kept is the loop's, or with key 0
// the rest, or where a line along the saddle crosses the bottom at its
// first corner (inside the edge), the loop's part before the line: areas
// by quadrature of the area element
// 10^4 sqrt(1 + 0.16 (s^2 + t^2)) between the bottom and t = 0.8.
TEST_F(HostSheetTrimTest, ALoopWithCornersInsideItsEdgesCutsACurvedSheetWhereItLies) {
    auto on_saddle = [](double s, double t) { return host_testing::Point3{100 * s, 100 * t, 40 * s * t}; };
    // The area under t = 0.8 above the bottom (straight in (s, t) between
    // its points): midpoints of 2000 columns, each of 400 rows.
    auto loop_area = [](const std::vector<SaddlePoint>& bottom) {
        const int columns = 2000, rows = 400;
        const double s0 = bottom.front()[0], s1 = bottom.back()[0];
        double sum = 0.0;
        for (int i = 0; i < columns; ++i) {
            const double s = s0 + (s1 - s0) * (i + 0.5) / columns;
            size_t k = 1;
            while (k + 1 < bottom.size() && bottom[k][0] < s) ++k;
            const SaddlePoint& a = bottom[k - 1];
            const SaddlePoint& b = bottom[k];
            const double t0 = a[1] + (b[1] - a[1]) * (s - a[0]) / (b[0] - a[0]);
            double column = 0.0;
            for (int j = 0; j < rows; ++j) {
                const double t = t0 + (0.8 - t0) * (j + 0.5) / rows;
                column += 1e4 * std::sqrt(1 + 0.16 * (s * s + t * t));
            }
            sum += column * (0.8 - t0) / rows;
        }
        return sum * (s1 - s0) / columns;
    };
    // The whole saddle's area: the same element over the unit square.
    double whole = 0.0;
    for (int i = 0; i < 400; ++i)
        for (int j = 0; j < 400; ++j) {
            const double s = (i + 0.5) / 400, t = (j + 0.5) / 400;
            whole += 1e4 * std::sqrt(1 + 0.16 * (s * s + t * t));
        }
    whole /= 400.0 * 400.0;
    const struct {
        const char* name;
        std::vector<SaddlePoint> bottom;
        int key;
        bool crossed;   // a line along the saddle, s = the first corner's, crosses the bottom there
    } cases[] = {
        {"slight corners, the loop's region", kSlightBends, 1, false},
        {"slight corners, the rest", kSlightBends, 0, false},
        {"a sharp corner, the loop's region", kSharpBend, 1, false},
        {"a sharp corner, the rest", kSharpBend, 0, false},
        {"a slight corner crossed, the loop's part before it", kSlightBends, 1, true},
        {"a sharp corner crossed, the loop's part before it", kSharpBend, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double poles[12] = {0, 0, 0, 0, 100, 0, 100, 0, 0, 100, 100, 40};
        const tag_t sheet = host_testing::make_bspline_sheet(2, 2, poles, 1, 1);
        ASSERT_NE(sheet, 0u);
        host::Object& bottom = host::create(HM_spline_type, 0);
        bottom.curve = curve_on_saddle(c.bottom);
        const double end_t = c.bottom.back()[1];
        std::vector<tag_t> loop = {bottom.tag, host_testing::make_line(on_saddle(0.7, end_t), on_saddle(0.7, 0.8)),
                                   host_testing::make_line(on_saddle(0.7, 0.8), on_saddle(0.2, 0.8)),
                                   host_testing::make_line(on_saddle(0.2, 0.8), on_saddle(0.2, 0.3))};
        const double corner_s = c.bottom[1][0];
        if (c.crossed) loop.push_back(host_testing::make_line(on_saddle(corner_s, 0.0), on_saddle(corner_s, 0.8)));
        const host_testing::Point3 inside = on_saddle(c.crossed ? 0.5 * (0.2 + corner_s) : 0.45, 0.6);
        ASSERT_EQ(trim_by_loop(sheet, loop, c.key, inside), 0);
        const std::vector<SaddlePoint> kept_bottom =
            c.crossed ? std::vector<SaddlePoint>(c.bottom.begin(), c.bottom.begin() + 2) : c.bottom;
        const double area = c.key == 1 ? loop_area(kept_bottom) : whole - loop_area(kept_bottom);
        EXPECT_NEAR(host_testing::surface_area(sheet), area, 1e-5 * area);
    }
}

}  // namespace
