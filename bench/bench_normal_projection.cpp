// Curves carried onto a face along its normals by the host's curve
// projector, against the geometry kernel's normal projection of the same
// curve onto the same face.
//
// The face is the rocker's rounded lower face behind a front wheel: a
// quadratic B-spline sheet 2.1 m long and 150 mm high, as the stone
// impingement analysis meets it. The curves are contours of equal impact
// angle across it: cubics through n points lying on the face (n = 9, 33,
// 129), from the tread's edge towards the face's inner edge. Face and curve
// are made twice: in a host part (host fixtures) and directly with the
// kernel from the same poles and points. Set-up checks that both sides
// carry each curve to the same place before anything is timed.
//
// At 9, 33 and 129 points:
//   normal_projection/library/<n>  CPROJ_create_curves of type 1 (along the
//                                  normals) of the curve onto the face, its
//                                  curves deleted after (so every iteration
//                                  starts from the same part);
//   normal_projection/kernel/<n>   BRepAlgo_NormalProjection of the edge of
//                                  the same curve onto the same face at the
//                                  kernel's defaults, its edges' curves
//                                  built (the baseline).
// Baseline: BRepAlgo_NormalProjection of the same kernel curve onto the same
// kernel face at its default approximation.
#include "host_testing.h"
#include "hm_vd_curve.h"
#include "kestrin.h"
#include "omvra.h"
#include "quillon.h"
#include "kernel_curves.h"
#include "ratio_report.h"

#include <BRepAlgo_NormalProjection.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace carvell_bench;

const int kPointCounts[] = {9, 33, 129};
// The face: the rocker's lower face, its frame's origin and size (mm).
const Point3 kOrigin = {371.55, 565.0, 150.0};
constexpr double kLength = 2100.0, kHeight = 150.0;
// Library and kernel projections agree to this distance (mm).
constexpr double kSameCurveMm = 0.01;
constexpr int kCheckSamples = 17;

// The face's point over (s, t) in [0, 1]: a parabola across, straight along.
Point3 rocker(double s, double t) {
    return {kOrigin[0] + s * kLength, kOrigin[1] + kHeight * (1 - (1 - t) * (1 - t)), kOrigin[2] + kHeight * t * t};
}

// The face's poles, row by row: 2 along, 3 across.
std::vector<Point3> rocker_poles() {
    std::vector<Point3> poles;
    for (double s : {0.0, 1.0})
        for (const Point3& q : {Point3{0, 0, 0}, Point3{0, kHeight, 0}, Point3{0, kHeight, kHeight}})
            poles.push_back({kOrigin[0] + s * kLength + q[0], kOrigin[1] + q[1], kOrigin[2] + q[2]});
    return poles;
}

TopoDS_Face kernel_rocker() {
    const std::vector<Point3> poles = rocker_poles();
    TColgp_Array2OfPnt net(1, 2, 1, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) net.SetValue(i + 1, j + 1, to_gp(poles[3 * i + j]));
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    TColStd_Array1OfInteger u_mults(1, 2), v_mults(1, 2);
    u_mults.Init(2);
    v_mults.Init(3);
    const Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(net, knots, knots, u_mults, v_mults, 1, 2);
    return BRepBuilderAPI_MakeFace(surface, Precision::Confusion()).Face();
}

// A contour of n points across the face, lying on it.
std::vector<Point3> contour(int n) {
    std::vector<Point3> points;
    for (int k = 0; k < n; ++k) {
        const double w = double(k) / (n - 1);
        points.push_back(rocker((190.0 + 400.0 * std::sin(w * 1.3)) / kLength, 0.05 + 0.85 * (1 - w)));
    }
    return points;
}

struct Case {
    tag_t curve = 0;
    Handle(Geom_Curve) kernel_curve;
};

// The kernel's projection of the curve onto the face: its pieces' curves.
std::vector<Handle(Geom_Curve)> kernel_projection(const Handle(Geom_Curve)& curve, const TopoDS_Face& face) {
    BRepAlgo_NormalProjection projection(face);
    projection.Add(BRepBuilderAPI_MakeEdge(curve).Edge());
    projection.Build();
    std::vector<Handle(Geom_Curve)> pieces;
    if (!projection.IsDone()) return pieces;
    TopoDS_Shape result = projection.Projection();
    BRepLib::BuildCurves3d(result);
    for (TopExp_Explorer e(result, TopAbs_EDGE); e.More(); e.Next()) {
        double first = 0.0, last = 0.0;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(e.Current()), first, last);
        if (!c.IsNull()) pieces.push_back(c);
    }
    return pieces;
}

// The library's projection of the curve onto the face: the new curves.
std::vector<tag_t> library_projection(tag_t curve, tag_t face) {
    CPROJ_data_t data;
    CPROJ_init_data(CPROJ_latest_version(), &data);
    data.projection_type = 1;
    const tag_t set = OM_create_tag_set();
    int count = 0;
    const int status = CPROJ_create_curves(&data, 1, &curve, 1, &face, set, &count);
    int n = 0;
    tag_t* members = nullptr;
    OM_flatten_tag_set(set, &n, &members);
    std::vector<tag_t> out(members, members + n);
    SM_free(members);
    OM_delete_object(set);
    if (status != 0) out.clear();
    return out;
}

void delete_all(const std::vector<tag_t>& curves) {
    for (tag_t c : curves) OM_delete_object(c);
}

// Every sampled point of the library's curves lies on the kernel's, or the
// program stops.
void check_same_projection(const Case& c, tag_t face, const TopoDS_Face& kernel_face, int n) {
    const std::vector<Handle(Geom_Curve)> expected = kernel_projection(c.kernel_curve, kernel_face);
    const std::vector<tag_t> got = library_projection(c.curve, face);
    double worst = got.empty() || expected.empty() ? 1e300 : 0.0;
    for (tag_t piece : got)
        for (int k = 0; k < kCheckSamples; ++k) {
            double p[3];
            HM_VD_CURVE_ask_point_on_curve(piece, double(k) / (kCheckSamples - 1), p);
            double nearest = 1e300;
            for (const auto& e : expected) {
                GeomAPI_ProjectPointOnCurve foot(gp_Pnt(p[0], p[1], p[2]), e);
                if (foot.NbPoints() > 0) nearest = std::min(nearest, foot.LowerDistance());
            }
            worst = std::max(worst, nearest);
        }
    delete_all(got);
    if (worst > kSameCurveMm) {
        std::fprintf(stderr, "library and kernel projections of the %d-point contour differ by %g mm\n", n, worst);
        std::exit(1);
    }
}

void register_sizes(const std::vector<Case>& cases, tag_t face, const TopoDS_Face& kernel_face) {
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string size = std::to_string(kPointCounts[i]);
        const Case* c = &cases[i];
        benchmark::RegisterBenchmark(("normal_projection/library/" + size).c_str(),
                                     [c, face](benchmark::State& state) {
                                         for (auto _ : state) {
                                             const std::vector<tag_t> made = library_projection(c->curve, face);
                                             benchmark::DoNotOptimize(made.data());
                                             delete_all(made);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("normal_projection/kernel/" + size).c_str(),
                                     [c, kernel_face](benchmark::State& state) {
                                         for (auto _ : state) {
                                             const auto pieces = kernel_projection(c->kernel_curve, kernel_face);
                                             benchmark::DoNotOptimize(pieces.data());
                                         }
                                     })
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    host_testing::reset();
    host_testing::make_part("bench_normal_projection");
    std::vector<double> poles;
    for (const Point3& p : rocker_poles()) poles.insert(poles.end(), p.begin(), p.end());
    const tag_t sheet = host_testing::make_bspline_sheet(2, 3, poles.data(), 1, 2);
    hm_list_p_t faces = nullptr;
    HM_MODL_ask_body_faces(sheet, &faces);
    tag_t face = 0;
    HM_MODL_ask_list_item(faces, 0, &face);
    HM_MODL_delete_list(&faces);
    const TopoDS_Face kernel_face = kernel_rocker();
    std::vector<Case> cases;
    for (int n : kPointCounts) {
        const std::vector<Point3> points = contour(n);
        cases.push_back({host_testing::make_spline(points, 3), kernel_spline(points)});
        check_same_projection(cases.back(), face, kernel_face, n);
    }
    std::printf("the library and the kernel carry the contours to the same curves\n");

    register_sizes(cases, face, kernel_face);
    std::vector<carvell_bench::Ratio> ratios;
    for (int n : kPointCounts) {
        const std::string size = std::to_string(n);
        ratios.push_back({"library/kernel " + size + " points", "normal_projection/library/" + size,
                          "normal_projection/kernel/" + size});
    }
    const int code = carvell_bench::run_with_ratios(argc, argv, ratios);
    host_testing::reset();
    return code;
}
