// The host's Booleans of sheets: the Boolean with its judge (the result
// checked against its operands, run again other ways where the first
// reading is doubtful) beside the kernel's Boolean alone, on the coplanar
// sheets the vision views are made of and on patches of a windshield's
// glass.
//
// The sheets are outlines of one spline with C0 corners, as the mirror
// engines draw their views and images: the view of one eye past a head
// restraint (1180 x 300 mm on the target plane) and the images of three
// faces of the restraint in it, and the two eyes' views through the inside
// mirror of a sedan at 1:100, which overlap by 22.7 mm^2.
//   booleans/library/<case>  host::boolean_of (what HM_MODL_operations and
//                            HM_MODL_subtract_bodies run);
//   booleans/kernel/<case>   the kernel's Boolean of the same shapes with
//                            the part's distance tolerance as fuzzy value
//                            (bench/kernel_booleans.h).
// Cases: cut_image, the view less the first image, and unite_image, the
// view with it (the first reading sound: the judge classifies the split
// edges and measures the result); cut_images, the view less the three
// images one after another (the third is read wrong first and run again on
// outlines split at their corners); common_eyes, the eyes' views in common
// (the fuzzy reading finds no overlap and is run again without the fuzzy
// value); unite_glass, two overlapping patches of a torus glass (the
// windshield example's: 1450 mm across, 950 mm up, radii 4000 and 2000 mm)
// united, as the wiped share of a test area unites them (the judge
// measures the torus faces from their boundaries). Set-up checks each
// library area against the area by hand and prints the kernel's beside it.
// Baseline: the kernel's BRepAlgoAPI_Fuse, BRepAlgoAPI_Cut or BRepAlgoAPI_Common of the same shapes, once, with the host's fuzzy value.
#include "geometry/bodies.h"
#include "geometry/booleans.h"
#include "host_testing.h"
#include "kernel_booleans.h"
#include "omvra.h"
#include "quillon.h"
#include "ratio_report.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Corners = std::vector<std::array<double, 2>>;

// A sheet in the plane x = 0 bounded by one closed cubic spline with C0
// corners at the polygon's corners, each side a spline through five points
// along it, the pieces joined; its shape.
TopoDS_Shape cornered_sheet(const Corners& corners) {
    hm_list_p_t sides = nullptr;
    HM_MODL_create_list(&sides);
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        std::vector<host_testing::Point3> points;
        for (int k = 0; k <= 4; ++k)
            points.push_back({0.0, a[0] + 0.25 * k * (b[0] - a[0]), a[1] + 0.25 * k * (b[1] - a[1])});
        HM_MODL_put_list_item(sides, host_testing::make_spline(points, 3, false));
    }
    tag_t outline = 0;
    if (HM_CURVE_create_joined_curve(sides, 2, &outline) != 0) return TopoDS_Shape();
    HM_MODL_delete_list(&sides);
    const tag_t sheet = host_testing::make_bounded_plane(outline);
    return sheet != 0 ? host::find_body(sheet)->shape : TopoDS_Shape();
}

// The view and the restraint's images (as in the host's Boolean tests).
const Corners kView = {{-627.49, 1056.34}, {560, 1130}, {540, 1381.5}, {-640, 1353.8}};
const Corners kImages[] = {
    {{399.19, 1122.48}, {525.87, 1122.48}, {525.87, 1375.82}, {399.19, 1375.82}},
    {{360.11, 1147.91}, {473.62, 1147.91}, {473.62, 1374.92}, {360.11, 1374.92}},
    {{399.19, 1122.48}, {360.11, 1147.91}, {360.11, 1374.92}, {399.19, 1375.82}},
};
const Corners kLeftEye = {{-3.98217, 9.46869}, {6.07329, 9.85913}, {5.96204, 12.47206}, {-4.03862, 12.36953}};
const Corners kRightEye = {{-6.29920, 9.40291}, {4.27317, 9.81027}, {4.17424, 12.47902}, {-6.33668, 12.37503}};

// A patch of the glass's torus (about the slope line, its tube the radius
// top to bottom: major 4000 - 2000 mm, minor 2000 mm) between the turns
// across and up; and its area by hand, r (u1 - u0) (R (v1 - v0) + r (sin v1 - sin v0)).
constexpr double kGlassMajor = 2000.0, kGlassMinor = 2000.0;
TopoDS_Shape glass_patch(double u0, double u1, double v0, double v1) {
    const double centre[3] = {0.0, 0.0, 0.0}, axis[3] = {0.0, 0.0, 1.0}, x_dir[3] = {1.0, 0.0, 0.0};
    const tag_t sheet = host_testing::make_toroidal_sheet(centre, axis, x_dir, kGlassMajor, kGlassMinor, u0, u1, v0, v1);
    return sheet ? host::find_body(sheet)->shape : TopoDS_Shape();
}
double glass_patch_area(double u0, double u1, double v0, double v1) {
    return kGlassMinor * (u1 - u0) * (kGlassMajor * (v1 - v0) + kGlassMinor * (std::sin(v1) - std::sin(v0)));
}
// Half the glass's turn across (1450 mm on the 4000 mm row) and up (950 mm
// on the 2000 mm tube).
constexpr double kHalfAcross = 725.0 / 4000.0, kHalfUp = 475.0 / 2000.0;

struct Case {
    std::string name;
    host::BooleanKind kind;
    TopoDS_Shape target;
    std::vector<TopoDS_Shape> tools;   // applied in turn
    double area;                       // by hand
};

TopoDS_Shape library(const Case& c) {
    TopoDS_Shape shape = c.target;
    for (const TopoDS_Shape& tool : c.tools) shape = host::boolean_of(shape, tool, c.kind);
    return shape;
}

TopoDS_Shape kernel(const Case& c) {
    TopoDS_Shape shape = c.target;
    for (const TopoDS_Shape& tool : c.tools) {
        switch (c.kind) {
        case host::BooleanKind::unite: shape = bench_kernel::boolean<BRepAlgoAPI_Fuse>(shape, tool); break;
        case host::BooleanKind::subtract: shape = bench_kernel::boolean<BRepAlgoAPI_Cut>(shape, tool); break;
        case host::BooleanKind::intersect: shape = bench_kernel::boolean<BRepAlgoAPI_Common>(shape, tool); break;
        }
    }
    return shape;
}

}  // namespace

int main(int argc, char** argv) {
    host_testing::reset();
    host_testing::make_part("bench_booleans");
    const TopoDS_Shape view = cornered_sheet(kView);
    std::vector<TopoDS_Shape> images;
    for (const Corners& image : kImages) images.push_back(cornered_sheet(image));
    // Areas by hand: the view less the first image's part in it by polygon
    // clipping, the strips and triangles of the others by their sides, the
    // image by the shoelace formula; the eyes' common region by clipping.
    const double view_less_first = 293880.321313;
    const double view_with_first = 325738.131 + 126.68 * 253.34 - (325738.131 - view_less_first);
    static std::vector<Case> cases = {
        {"cut_image", host::BooleanKind::subtract, view, {images[0]}, view_less_first},
        {"unite_image", host::BooleanKind::unite, view, {images[0]}, view_with_first},
        {"cut_images", host::BooleanKind::subtract, view, images,
         view_less_first - 39.08 * 227.01 - 0.5 * 39.08 * 25.43 - 0.5 * 39.08 * 0.9},
        {"common_eyes", host::BooleanKind::intersect, cornered_sheet(kLeftEye), {cornered_sheet(kRightEye)},
         22.746951},
        {"unite_glass", host::BooleanKind::unite, glass_patch(-kHalfAcross, 0.3 * kHalfAcross, -kHalfUp, kHalfUp),
         {glass_patch(-0.3 * kHalfAcross, kHalfAcross, -kHalfUp, kHalfUp)},
         glass_patch_area(-kHalfAcross, kHalfAcross, -kHalfUp, kHalfUp)},
    };
    std::vector<carvell_bench::Ratio> ratios;
    bool all_right = true;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const double by_library = host::sheet_area(library(c)), by_kernel = host::sheet_area(kernel(c));
        std::printf("%s: area %.4f (library), %.4f (kernel), %.4f (by hand)\n", c.name.c_str(), by_library,
                    by_kernel, c.area);
        if (std::fabs(by_library - c.area) > 1e-3) all_right = false;
        const std::string measured = "booleans/library/" + c.name, baseline = "booleans/kernel/" + c.name;
        benchmark::RegisterBenchmark(measured.c_str(), [i](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(library(cases[i]));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(baseline.c_str(), [i](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(kernel(cases[i]));
        })->Unit(benchmark::kMillisecond);
        ratios.push_back({"library/kernel " + c.name, measured, baseline});
    }
    if (!all_right) {
        std::fprintf(stderr, "a library Boolean gave the wrong area\n");
        return 1;
    }
    const int code = carvell_bench::run_with_ratios(argc, argv, ratios);
    cases.clear();
    host_testing::reset();
    return code;
}
