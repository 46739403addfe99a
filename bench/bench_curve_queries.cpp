// A long outline joined into one curve, its box and its distance from a
// plane, as the host answers them, against the geometry kernel's own calls.
//
// The outline is the shape the instrument panel's offset outlines take: a
// rounded regular polygon of n sides (radius 400 mm, corner arcs of 3 mm),
// n lines and n arcs, in the plane x = 2050 of a vehicle's panel. It is made
// twice: in a host part (host fixtures) and directly with the kernel from the
// same data. Set-up checks that both joined curves have the same length and
// that the host's box and distance are the kernel's.
//
// At 100, 400 and 1600 sides:
//   outline/join/library/<n>      CRV_JOIN_create_joined_curve of the 2n
//                                 pieces, the joined curve deleted again;
//   outline/join/kernel/<n>       GeomConvert_CompCurveToBSplineCurve given
//                                 the pieces one after another;
//   outline/box/library/<n>       HM_MODL_ask_bounding_box of the joined curve;
//   outline/box/kernel/<n>        BRepBndLib::AddOptimal of its edge (the
//                                 kernel's optimal box, which the host checks
//                                 against its plain box and the curve);
//   outline/plane/library/<n>     HM_MODL_ask_minimum_dist from the joined
//                                 curve to a plane object touching its
//                                 lateral extreme;
//   outline/plane/kernel/<n>      BRepExtrema_DistShapeShape of its edge and
//                                 the plane's face.
// Baseline: the kernel's joiner, optimal box and shape distance on the same curve.
#include "host_testing.h"
#include "kestrin.h"
#include "omvra.h"
#include "quillon.h"
#include "kernel_curves.h"
#include "ratio_report.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BoundedCurve.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace carvell_bench;

const int kSideCounts[] = {100, 400, 1600};
constexpr double kRadiusMm = 400.0, kCornerMm = 3.0, kPanelX = 2050.0;
// The plane of the outline: y lateral, z up.
const Point3 kAcross = {0, 1, 0}, kUp = {0, 0, 1};

struct Outline {
    std::vector<tag_t> host;                  // the pieces in the host part
    std::vector<Handle(Geom_Curve)> kernel;   // the same pieces for the kernel
    tag_t joined = 0;                         // the host's joined curve
    Handle(Geom_BSplineCurve) kernel_joined;
    TopoDS_Edge edge;                         // the kernel's joined curve's edge
    tag_t plane = 0;                          // touching the outline's lateral extreme
    TopoDS_Face plane_face;
};

Point3 at(double along, double up) { return {kPanelX, along, 700.0 + up}; }

Outline make_outline(int sides) {
    Outline o;
    const double step = 2.0 * kPi / sides, inner = kRadiusMm - kCornerMm / std::cos(step / 2.0);
    for (int k = 0; k < sides; ++k) {
        const double a0 = k * step, a1 = (k + 1) * step, normal = a0 + step / 2.0;
        const Point3 c0 = at(inner * std::cos(a0), inner * std::sin(a0));
        const Point3 from = at(inner * std::cos(a0) + kCornerMm * std::cos(normal),
                               inner * std::sin(a0) + kCornerMm * std::sin(normal));
        const Point3 to = at(inner * std::cos(a1) + kCornerMm * std::cos(normal),
                             inner * std::sin(a1) + kCornerMm * std::sin(normal));
        o.host.push_back(host_testing::make_arc(c0, kCornerMm, a0 - step / 2.0, normal, kAcross, kUp));
        o.kernel.push_back(kernel_arc(c0, kAcross, kUp, kCornerMm, a0 - step / 2.0, normal));
        o.host.push_back(host_testing::make_line(from, to));
        o.kernel.push_back(kernel_line(from, to));
    }
    return o;
}

Handle(Geom_BSplineCurve) kernel_join(const std::vector<Handle(Geom_Curve)>& pieces) {
    GeomConvert_CompCurveToBSplineCurve joiner(Handle(Geom_BoundedCurve)::DownCast(pieces[0]));
    for (size_t i = 1; i < pieces.size(); ++i)
        if (!joiner.Add(Handle(Geom_BoundedCurve)::DownCast(pieces[i]), 1.0e-6, true, false, 1000)) return nullptr;
    return joiner.BSplineCurve();
}

tag_t host_join(const Outline& o) {
    tag_t joined = 0;
    CRV_JOIN_create_joined_curve(static_cast<int>(o.host.size()), o.host.data(), 1.0e-6, 0.01, &joined);
    return joined;
}

// The joined curves, the kernel's edge and the plane at the lateral extreme,
// checked: both curves of the same length, the host's box and distance the
// kernel's. The program stops when they differ.
void join_and_check(int sides, Outline& o) {
    o.joined = host_join(o);
    o.kernel_joined = kernel_join(o.kernel);
    if (!o.joined || o.kernel_joined.IsNull()) {
        std::fprintf(stderr, "outline of %d sides not joined\n", sides);
        std::exit(1);
    }
    o.edge = BRepBuilderAPI_MakeEdge(o.kernel_joined).Edge();
    double length = 0.0;
    HM_CURVE_ask_arc_length(o.joined, 0.0, 1.0, &length);
    const double kernel_length = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(o.kernel_joined), 1.0e-10);
    double box[6];
    Bnd_Box kernel_box;
    BRepBndLib::AddOptimal(o.edge, kernel_box, false, false);
    double lo[3], hi[3];
    kernel_box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    const bool boxed = HM_MODL_ask_bounding_box(o.joined, box) == 0 && std::fabs(box[1] - lo[1]) < 1.0e-4 &&
                       std::fabs(box[4] - hi[1]) < 1.0e-4 && std::fabs(box[2] - lo[2]) < 1.0e-4 &&
                       std::fabs(box[5] - hi[2]) < 1.0e-4;
    const Point3 origin = {kPanelX, box[4], 700.0}, normal = {0, 1, 0};
    o.plane = host_testing::make_plane(origin, normal);
    const Handle(Geom_Plane) plane = new Geom_Plane(to_gp(origin), gp_Dir(0, 1, 0));
    o.plane_face = BRepBuilderAPI_MakeFace(plane, -1.0e5, 1.0e5, -1.0e5, 1.0e5, 1.0e-7).Face();
    BRepExtrema_DistShapeShape kernel_distance(o.edge, o.plane_face, Extrema_ExtFlag_MIN);
    double distance = -1.0, on_curve[3], on_plane[3];
    const bool near = HM_MODL_ask_minimum_dist(o.joined, o.plane, 0, nullptr, 0, nullptr, &distance, on_curve,
                                               on_plane) == 0 &&
                      kernel_distance.IsDone() && std::fabs(distance - kernel_distance.Value()) < 1.0e-5;
    if (std::fabs(length - kernel_length) > 1.0e-6 || !boxed || !near) {
        std::fprintf(stderr,
                     "outline of %d sides: host and kernel differ (length %.9f and %.9f, box %s, distance %.9g and "
                     "%.9g)\n",
                     sides, length, kernel_length, boxed ? "same" : "differs", distance, kernel_distance.Value());
        std::exit(1);
    }
    std::printf("outline of %d sides: %zu pieces, %.3f mm round, %.3f mm across\n", sides, o.host.size(), length,
                box[4] - box[1]);
}

void register_size(int sides, const Outline& o) {
    const std::string n = std::to_string(sides);
    benchmark::RegisterBenchmark(("outline/join/library/" + n).c_str(), [&o](benchmark::State& state) {
        for (auto _ : state) {
            const tag_t joined = host_join(o);
            benchmark::DoNotOptimize(joined);
            HM_OBJ_delete_object(joined);
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("outline/join/kernel/" + n).c_str(), [&o](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(kernel_join(o.kernel));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("outline/box/library/" + n).c_str(), [&o](benchmark::State& state) {
        double box[6];
        for (auto _ : state) {
            HM_MODL_ask_bounding_box(o.joined, box);
            benchmark::DoNotOptimize(box);
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("outline/box/kernel/" + n).c_str(), [&o](benchmark::State& state) {
        for (auto _ : state) {
            Bnd_Box box;
            BRepBndLib::AddOptimal(o.edge, box, false, false);
            benchmark::DoNotOptimize(box);
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("outline/plane/library/" + n).c_str(), [&o](benchmark::State& state) {
        double distance = 0.0, on_curve[3], on_plane[3];
        for (auto _ : state) {
            HM_MODL_ask_minimum_dist(o.joined, o.plane, 0, nullptr, 0, nullptr, &distance, on_curve, on_plane);
            benchmark::DoNotOptimize(distance);
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("outline/plane/kernel/" + n).c_str(), [&o](benchmark::State& state) {
        for (auto _ : state) {
            BRepExtrema_DistShapeShape distance(o.edge, o.plane_face, Extrema_ExtFlag_MIN);
            benchmark::DoNotOptimize(distance.Value());
        }
    })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    host_testing::reset();
    host_testing::make_part("bench_curve_queries");
    std::vector<Outline> outlines;
    outlines.reserve(std::size(kSideCounts));
    for (int sides : kSideCounts) {
        outlines.push_back(make_outline(sides));
        join_and_check(sides, outlines.back());
    }
    std::vector<carvell_bench::Ratio> ratios;
    for (size_t i = 0; i < outlines.size(); ++i) {
        register_size(kSideCounts[i], outlines[i]);
        const std::string n = std::to_string(kSideCounts[i]);
        for (const char* query : {"join", "box", "plane"})
            ratios.push_back({std::string("library/kernel ") + query + " " + n + " sides",
                              std::string("outline/") + query + "/library/" + n,
                              std::string("outline/") + query + "/kernel/" + n});
    }
    const int code = carvell_bench::run_with_ratios(argc, argv, ratios);
    host_testing::reset();
    return code;
}
