// The point-cloud envelope's heavy work at 1,000, 10,000 and 100,000 points,
// on a sphere (every point a hull vertex: the worst case for the solid) and
// in a ball (few hull vertices: the usual sampled cloud), beside Qhull
// called directly on the same points.
//
//   point_cloud/qhull/<shape>/<n>     qh_new_qhull with triangulated output
//                                     and the reading of its facets skipped
//                                     (the baseline);
//   point_cloud/chull/<shape>/<n>     the host's CHULL_convex_hull and
//                                     CHULL_free_hull over Qhull;
//   point_cloud/hull_solid/<shape>/<n>  CHULL_convex_hull and
//                                     GWRAP__create_bv_body: the hull and its
//                                     closed polyhedral solid;
//   point_cloud/kernel_solid/<shape>/<n>  qh_new_qhull with triangulated
//                                     output, its triangles read and turned
//                                     outward, and the kernel's own shell of
//                                     them built with BRep_Builder (an edge
//                                     per pair of vertices, shared by its two
//                                     triangles through a kernel map; a plane
//                                     face per triangle), closed in a solid
//                                     (the baseline of the hull solid);
//   point_cloud/solid/<shape>/<n>     VD_EVE_create_bv_body_from_points of a
//                                     point file (read, hull, kernel solid);
//   point_cloud/envelope/<shape>/<n>  gen_convex_envelope of the points at
//                                     three engine-roll positions; its growth
//                                     from 10,000 to 100,000 points on the
//                                     sphere is printed as a ratio;
//   point_cloud/envelope_kernel/<shape>/<n>  the kernel's part of the
//                                     envelope: the points at the same three
//                                     positions, rounded as the envelope's
//                                     point files round them, through
//                                     qh_new_qhull and the kernel's shell of
//                                     the triangles (the baseline of the
//                                     envelope; its growth is printed too).
// Baselines: qh_new_qhull on the same points, triangulated (of the hull);
// the same plus the kernel's shell of its triangles (of the hull solid and,
// on the placed points, of the envelope).
#include "host_testing.h"
#include "istrane.h"
#include "jorvale.h"
#include "omvra.h"
#include "point_cloud_envelope.h"
#include "qhull_baseline.h"
#include "ratio_report.h"
#include "vd_eve.h"

#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <NCollection_DataMap.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>


#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace carvell_bench;

const std::string kTmp = "/tmp/bench_point_cloud_hull";

// Points in metres about the origin, radius 0.3 m.
std::vector<double> cloud(bool sphere, int n) {
    std::mt19937 random(20260);
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> p;
    for (int i = 0; i < n; ++i) {
        double v[3] = {normal(random), normal(random), normal(random)};
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        const double r = 0.3 * (sphere ? 1.0 : std::cbrt(uniform(random)));
        for (double x : v) p.push_back(r * x / length);
    }
    return p;
}

bool is_sphere(const benchmark::State& state) { return state.range(1) == 1; }

void fresh_host() {
    host_testing::reset();
    host_testing::make_part("bench_part");
    host_testing::set_env("KWII_TMP_DIR", kTmp.c_str());
}

void BM_Qhull(benchmark::State& state) {
    std::vector<double> p = cloud(is_sphere(state), static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!with_qhull(p, [](qhT* qh) { benchmark::DoNotOptimize(qh->num_facets); }))
            state.SkipWithError("qhull failed");
}

// A hull request over the points (the caller keeps them).
CHULL_input_t hull_request(std::vector<double>& p) {
    CHULL_input_t input{};
    input.option = 2;
    input.count = static_cast<int>(p.size() / 3);
    input.points = reinterpret_cast<double(*)[3]>(p.data());
    return input;
}

void BM_Chull(benchmark::State& state) {
    std::vector<double> p = cloud(is_sphere(state), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CHULL_input_t input = hull_request(p);
        CHULL_output_t output{};
        if (CHULL_convex_hull(&input, &output) != 0) state.SkipWithError("hull failed");
        benchmark::DoNotOptimize(output.n_facets);
        CHULL_free_hull(&input, &output);
    }
}

void BM_HullSolid(benchmark::State& state) {
    fresh_host();
    std::vector<double> p = cloud(is_sphere(state), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CHULL_input_t input = hull_request(p);
        CHULL_output_t output{};
        tag_t body = 0;
        if (CHULL_convex_hull(&input, &output) != 0 || GWRAP__create_bv_body(&input, &output, 0.0, &body) != 0)
            state.SkipWithError("no solid");
        CHULL_free_hull(&input, &output);
        state.PauseTiming();
        HM_OBJ_delete_object(body);
        state.ResumeTiming();
    }
}

// The kernel's closed shell of the triangles (vertex indices, outward
// order) over the points, in a solid.
TopoDS_Solid kernel_shell(const std::vector<gp_Pnt>& points, const std::vector<std::array<int, 3>>& triangles) {
    BRep_Builder builder;
    const double tolerance = Precision::Confusion();
    std::vector<TopoDS_Vertex> vertices(points.size());
    for (size_t i = 0; i < points.size(); ++i) builder.MakeVertex(vertices[i], points[i], tolerance);
    NCollection_DataMap<long long, TopoDS_Edge> edges(3 * static_cast<int>(triangles.size()) / 2);
    auto edge = [&](int a, int b) {
        const int lo = std::min(a, b), hi = std::max(a, b);
        const long long key = static_cast<long long>(lo) * static_cast<long long>(points.size()) + hi;
        if (!edges.IsBound(key)) {
            TopoDS_Edge e;
            builder.MakeEdge(e, new Geom_Line(points[lo], gp_Dir(gp_Vec(points[lo], points[hi]))), tolerance);
            builder.Add(e, vertices[lo].Oriented(TopAbs_FORWARD));
            builder.Add(e, vertices[hi].Oriented(TopAbs_REVERSED));
            builder.Range(e, 0.0, points[lo].Distance(points[hi]));
            edges.Bind(key, e);
        }
        const TopoDS_Edge& e = edges.Find(key);
        return a == lo ? e : TopoDS::Edge(e.Reversed());
    };
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const auto& t : triangles) {
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        for (int k = 0; k < 3; ++k) builder.Add(wire, edge(t[k], t[(k + 1) % 3]));
        wire.Closed(true);
        const gp_Vec normal = gp_Vec(points[t[0]], points[t[1]]).Crossed(gp_Vec(points[t[0]], points[t[2]]));
        TopoDS_Face face;
        builder.MakeFace(face, new Geom_Plane(gp_Pln(points[t[0]], gp_Dir(normal))), tolerance);
        builder.Add(face, wire);
        builder.Add(shell, face);
    }
    shell.Closed(true);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return solid;
}

// Qhull over the points (metres) and the kernel's solid of its triangles
// (millimetres, as the part holds them), turned to agree with their outward
// normals; false when Qhull refuses the points.
bool kernel_solid(std::vector<double>& p) {
    std::vector<gp_Pnt> points;
    std::vector<std::array<int, 3>> triangles;
    const bool made = with_qhull(p, [&](qhT* qh) {
        std::vector<int> index_of(qh->vertex_id, -1);
        vertexT* vertex;
        FORALLvertices {
            index_of[vertex->id] = static_cast<int>(points.size());
            points.emplace_back(1000 * vertex->point[0], 1000 * vertex->point[1], 1000 * vertex->point[2]);
        }
        facetT* facet;
        FORALLfacets {
            std::array<int, 3> t{};
            int k = 0;
            vertexT** vertexp;
            FOREACHvertex_(facet->vertices) t[k++] = index_of[vertex->id];
            const gp_Vec n = gp_Vec(points[t[0]], points[t[1]]).Crossed(gp_Vec(points[t[0]], points[t[2]]));
            if (n.X() * facet->normal[0] + n.Y() * facet->normal[1] + n.Z() * facet->normal[2] < 0.0)
                std::swap(t[1], t[2]);
            triangles.push_back(t);
        }
    });
    if (made) benchmark::DoNotOptimize(kernel_shell(points, triangles).IsNull());
    return made;
}

void BM_KernelSolid(benchmark::State& state) {
    std::vector<double> p = cloud(is_sphere(state), static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!kernel_solid(p)) state.SkipWithError("qhull failed");
}

// The engine-roll positions of the envelope benchmark, in degrees about x.
constexpr double kRolls[] = {-6.0, 0.0, 6.0};

// A coordinate as the envelope's point files hand it back: six decimals,
// read to single precision.
double as_written(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", x);
    return std::strtof(text, nullptr);
}

// The points the envelope wraps (metres): the cloud at every roll position,
// written in millimetres and read back, then written in metres and read
// back, as the envelope's two point files round them.
std::vector<double> placed_points(const std::vector<double>& p) {
    std::vector<double> placed;
    for (double roll : kRolls) {
        const double a = roll * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
        for (size_t i = 0; i < p.size(); i += 3) {
            const double mm[3] = {1000 * p[i], 1000 * (c * p[i + 1] - s * p[i + 2]),
                                  1000 * (s * p[i + 1] + c * p[i + 2])};
            for (double x : mm) placed.push_back(as_written(as_written(x) * 0.001));
        }
    }
    return placed;
}

// The kernel's part of the envelope: Qhull and the kernel's solid over the
// points placed and rounded as the envelope places them.
void BM_EnvelopeKernel(benchmark::State& state) {
    std::vector<double> p = placed_points(cloud(is_sphere(state), static_cast<int>(state.range(0))));
    for (auto _ : state)
        if (!kernel_solid(p)) state.SkipWithError("qhull failed");
}

void BM_Solid(benchmark::State& state) {
    fresh_host();
    const std::vector<double> p = cloud(is_sphere(state), static_cast<int>(state.range(0)));
    const std::string file = kTmp + "/points.dat";
    std::FILE* out = std::fopen(file.c_str(), "w");
    for (size_t i = 0; i < p.size(); i += 3) std::fprintf(out, "%f %f %f\n", p[i], p[i + 1], p[i + 2]);
    std::fclose(out);
    for (auto _ : state) {
        tag_t body = 0;
        if (VD_EVE_create_bv_body_from_points(file.c_str(), static_cast<int>(p.size() / 3), &body) != 0)
            state.SkipWithError("no solid");
        state.PauseTiming();
        HM_OBJ_delete_object(body);
        state.ResumeTiming();
    }
}

void BM_Envelope(benchmark::State& state) {
    fresh_host();
    // Millimetres, as the part holds them.
    std::vector<double> p = cloud(is_sphere(state), static_cast<int>(state.range(0)));
    std::vector<host_testing::ArgValue> points;
    for (size_t i = 0; i < p.size(); i += 3)
        points.push_back(host_testing::ArgValue::point(1000 * p[i], 1000 * p[i + 1], 1000 * p[i + 2]));
    const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0};
    std::vector<host_testing::ArgValue> frames;
    for (double roll : kRolls) {
        const double a = roll * M_PI / 180.0;
        const double y[3] = {0, std::cos(a), std::sin(a)};
        frames.push_back(host_testing::ArgValue::frame(origin, x, y));
    }
    for (auto _ : state) {
        state.PauseTiming();
        KBL_arg_slot_t slots[8] = {};
        slots[3].value = host_testing::make_value(host_testing::ArgValue::frame(origin, x, std::array<double, 3>{0, 1, 0}.data()));
        slots[4].list = host_testing::make_value_list(frames);
        slots[6].list = host_testing::make_value_list({});
        x_DList list = host_testing::make_value_list(points);
        state.ResumeTiming();
        if (gen_convex_envelope(slots, static_cast<int>(points.size()), list) != 0) state.SkipWithError("no envelope");
        state.PauseTiming();
        HM_OBJ_delete_object(slots[0].tag);
        host_testing::drop_value_lists();
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int shape : {1, 0})
        for (int n : {1000, 10000, 100000}) b->Args({n, shape});
    b->ArgNames({"n", "sphere"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Qhull)->Name("point_cloud/qhull")->Apply(sizes);
BENCHMARK(BM_Chull)->Name("point_cloud/chull")->Apply(sizes);
BENCHMARK(BM_HullSolid)->Name("point_cloud/hull_solid")->Apply(sizes);
BENCHMARK(BM_KernelSolid)->Name("point_cloud/kernel_solid")->Apply(sizes);
BENCHMARK(BM_Solid)->Name("point_cloud/solid")->Apply(sizes)->Iterations(1);
BENCHMARK(BM_Envelope)->Name("point_cloud/envelope")->Apply(sizes)->Iterations(1);
BENCHMARK(BM_EnvelopeKernel)->Name("point_cloud/envelope_kernel")->Apply(sizes)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    ::mkdir(kTmp.c_str(), 0755);
    std::vector<Ratio> ratios;
    for (const char* shape : {"1", "0"})
        for (const char* n : {"1000", "10000", "100000"}) {
            const std::string args = std::string("/n:") + n + "/sphere:" + shape;
            ratios.push_back({std::string("chull/qhull n=") + n + (shape[0] == '1' ? " sphere" : " ball"),
                              "point_cloud/chull" + args, "point_cloud/qhull" + args});
            ratios.push_back({std::string("hull solid library/kernel n=") + n + (shape[0] == '1' ? " sphere" : " ball"),
                              "point_cloud/hull_solid" + args, "point_cloud/kernel_solid" + args});
            ratios.push_back({std::string("envelope library/kernel n=") + n + (shape[0] == '1' ? " sphere" : " ball"),
                              "point_cloud/envelope" + args + "/iterations:1",
                              "point_cloud/envelope_kernel" + args + "/iterations:1"});
        }
    ratios.push_back({"envelope sphere 100000/10000 points", "point_cloud/envelope/n:100000/sphere:1/iterations:1",
                      "point_cloud/envelope/n:10000/sphere:1/iterations:1"});
    ratios.push_back({"envelope kernel sphere 100000/10000 points",
                      "point_cloud/envelope_kernel/n:100000/sphere:1/iterations:1",
                      "point_cloud/envelope_kernel/n:10000/sphere:1/iterations:1"});
    return run_with_ratios(argc, argv, ratios);
}
