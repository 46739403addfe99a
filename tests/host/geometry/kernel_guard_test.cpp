// The geometry area under the kernel guard and the finiteness check: kernel
// exceptions become HM_ERR_GEOMETRY with nothing built, injected kernel
// faults leave the part as it was, hostile numbers, tags and counts are
// refused, and bounding boxes contain their bodies.
#include "core/kernel_guard.h"
#include "core/model.h"
#include "geometry/bodies.h"
#include "host_fixture.h"
#include "omvra.h"
#include "kestrin.h"
#include "rostval.h"
#include "quillon.h"
#include "test_helpers.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_ConstructionError.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using support::new_line;
using support::new_point;

// Quiet NaN and infinity feed the hostile tables below, both as numbers and, through the diameter
// and factor texts, as spelled values.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// True when any recorded error line names the entry point and also carries the word "kernel".
// Callers clear the sinks first, so only lines written by the call under test can match; with an
// empty log the answer is false.
bool error_names(const char* entry) {
    for (const std::string& line : host_testing::error_lines())
        if (line.find(entry) != std::string::npos && line.find("kernel") != std::string::npos) return true;
    return false;
}

// A whole turn (0 to 2 pi) of the given radius about the origin. The creation is checked with
// EXPECT, so a failure is reported while the test goes on with the tag as written, 0 if the call
// left it alone.
tag_t new_circle(double radius) {
    HM_CURVE_arc_t arc = {0, 0.0, 2 * M_PI, {0, 0, 0}, radius};
    tag_t t = 0;
    EXPECT_EQ(HM_CURVE_create_arc(&arc, &t), 0);
    return t;
}

// Makes a sphere feature from a diameter given as text, then asks for the feature's body; callers
// get the body's tag, not the feature's.
tag_t new_sphere(const double centre[3], const char* diameter) {
    tag_t feature = 0, body = 0;
    EXPECT_EQ(HM_MODL_create_sphere(HM_NULLSIGN, centre, diameter, &feature), 0);
    EXPECT_EQ(HM_MODL_ask_feat_body(feature, &body), 0);
    return body;
}

// Plane through origin with the given normal; like the helpers above, a failed creation is
// reported without stopping the test.
tag_t new_plane(const double origin[3], const double normal[3]) {
    tag_t plane = 0;
    EXPECT_EQ(HM_MODL_create_plane(origin, normal, &plane), 0);
    return plane;
}

class KernelGuardTest : public HostTest {};

// The guard itself: a kernel exception thrown after the call made objects
// answers the call's code, records the entry point and discards them.
TEST_F(KernelGuardTest, KernelExceptionBecomesTheCodeAndDiscardsWhatTheCallMade) {
    // Made before the guarded call, so the checks below can show that the guard discards only what
    // the call itself made.
    const tag_t kept = new_point(1, 2, 3);
    // Counted after the kept point, so each case compares against a model that already holds it.
    const int before = host_testing::count_objects();
    // Each case throws a different kind of thing (a kernel exception, a standard one, bad_alloc
    // and a bare int), and the guard must answer the code it was handed whatever was thrown; the
    // allocation case hands it HM_ERR_BAD_ARGUMENT to show the code comes from the caller.
    struct Case {
        const char* what;
        std::function<void()> raise;
        int code;
    };
    const std::vector<Case> cases = {
        {"kernel", [] { throw Standard_ConstructionError("gp_Dir() - input vector has zero norm"); }, HM_ERR_GEOMETRY},
        {"standard", [] { throw std::runtime_error("runtime"); }, HM_ERR_GEOMETRY},
        {"allocation", [] { throw std::bad_alloc(); }, HM_ERR_BAD_ARGUMENT},
        {"anything", [] { throw 42; }, HM_ERR_GEOMETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied per case so error_names sees only this case's lines.
        host_testing::clear_sinks();
        const int r = host::guarded("guarded_entry_point", c.code, [&]() -> int {
            // Two objects made before the throw: if either survived, the count would exceed
            // before.
            new_point(4, 5, 6);
            new_line(0, 0, 0, 1, 0, 0);
            c.raise();
            return 0;
        });
        EXPECT_EQ(r, c.code);
        EXPECT_EQ(host_testing::count_objects(), before) << "nothing the call made is left";
        EXPECT_TRUE(host::find(kept)) << "what was there before stays";
        EXPECT_TRUE(error_names("guarded_entry_point"));
    }
}

// Faces and edges of an older body tagged during a failed call stay its own.
TEST_F(KernelGuardTest, FacesOfAnOlderBodyTaggedInAFailedCallStay) {
    const double c[3] = {0, 0, 0};
    const tag_t body = new_sphere(c, "10");
    std::vector<tag_t> faces;
    // Called without a code, so the HM_ERR_GEOMETRY expected below is the guard's own answer for a
    // kernel exception.
    EXPECT_EQ(host::guarded("faces_then_failure", [&]() -> int {
                  // The body's faces may get their tags here, inside the failing call; since the
                  // body is older, the guard must not discard them with what the call made.
                  faces = support::faces_of(body);
                  throw Standard_ConstructionError("late failure");
              }),
              HM_ERR_GEOMETRY);
    // Checked first, or the loop below would pass over nothing.
    ASSERT_FALSE(faces.empty());
    for (tag_t f : faces) EXPECT_TRUE(host::find(f)) << "the body's face " << f << " is alive";
    // Asking again yields the same tags, so the failed call neither dropped the faces nor left
    // them to be tagged anew.
    EXPECT_EQ(support::faces_of(body), faces);
}

// One table per kind of operation: each entry point, given good arguments,
// fails as a kernel exception would when the fixture fails its call; its
// code is HM_ERR_GEOMETRY, the error names it, nothing is built and nothing
// is left allocated.
TEST_F(KernelGuardTest, EveryGeometryEntryPointTurnsAKernelFaultIntoItsCode) {
    // Objects and output buffers shared by every case below; each case overwrites the outputs it
    // uses.
    const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    const tag_t line = new_line(-5, 0, 0, 5, 0, 0);
    const tag_t circle = new_circle(3.0);
    const tag_t plane = new_plane(origin, z);
    const tag_t body = new_sphere(origin, "4");
    const tag_t face = support::faces_of(body).at(0);
    tag_t out = 0;
    double p[3], q[3], d = 0.0, box[6];
    int n = 0;
    struct Case {
        const char* entry;
        std::function<int()> call;
    };
    // Each case must leave the model and the heap as it found them on success too, so the cases
    // that get lists, evaluators, tag sets or intersection curves release them before returning
    // the entry point's code.
    const std::vector<Case> cases = {
        {"HM_MODL_create_plane", [&] { return HM_MODL_create_plane(origin, z, &out); }},
        {"HM_MODL_ask_plane", [&] { return HM_MODL_ask_plane(plane, p, q); }},
        {"HM_CURVE_create_point", [&] { return HM_CURVE_create_point(origin, &out); }},
        {"HM_CURVE_create_line",
         [&] {
             HM_CURVE_line_t l = {{0, 0, 0}, {1, 1, 1}};
             return HM_CURVE_create_line(&l, &out);
         }},
        {"HM_CURVE_create_arc",
         [&] {
             HM_CURVE_arc_t a = {0, 0.0, 1.0, {0, 0, 0}, 2.0};
             return HM_CURVE_create_arc(&a, &out);
         }},
        {"HM_CURVE_create_spline_thru_pts",
         [&] {
             HM_CURVE_thru_point_t pts[3] = {};
             for (int i = 0; i < 3; ++i) {
                 pts[i].point[0] = i;
                 pts[i].point[1] = i * i;
                 pts[i].slope_type = pts[i].crvatr_type = -1;
             }
             return HM_CURVE_create_spline_thru_pts(2, 0, 3, pts, nullptr, 0, &out);
         }},
        {"HM_MODL_ask_curve_props", [&] { return HM_MODL_ask_curve_props(circle, 0.3, p, q, p, q, &d, &d); }},
        {"HM_CURVE_ask_arc_length", [&] { return HM_CURVE_ask_arc_length(circle, 0.0, 1.0, &d); }},
        {"HM_MODL_evaluate_curve", [&] { return HM_MODL_evaluate_curve(circle, 0.3, 1, p, q); }},
        {"HM_EVAL_initialize",
         [&] {
             HM_EVAL_p_t e = nullptr;
             const int r = HM_EVAL_initialize(circle, &e);
             // Freed only on success, the only case in which an evaluator was handed out.
             if (r == 0) HM_EVAL_free(e);
             return r;
         }},
        {"HM_MODL_intersect_objects",
         [&] {
             // Intersection curves are deleted and only the result code kept, so the object count
             // is unchanged by a successful run.
             const support::Intersection hits = support::intersect(line, circle);
             for (tag_t t : hits.curves) HM_OBJ_delete_object(t);
             return hits.result;
         }},
        {"HM_MODL_ask_minimum_dist",
         [&] { return HM_MODL_ask_minimum_dist(line, body, 0, nullptr, 0, nullptr, &d, p, q); }},
        {"HM_MODL_ask_bounding_box", [&] { return HM_MODL_ask_bounding_box(body, box); }},
        {"HM_MODL_ask_body_faces",
         [&] {
             hm_list_p_t list = nullptr;
             const int r = HM_MODL_ask_body_faces(body, &list);
             HM_MODL_delete_list(&list);
             return r;
         }},
        {"HM_MODL_create_sphere", [&] { return HM_MODL_create_sphere(HM_NULLSIGN, x, "2", &out); }},
        {"CPROJ_point_vector_face",
         [&] {
             const double from[3] = {0, 0, 10}, down[3] = {0, 0, -1};
             const tag_t set = OM_create_tag_set();
             // The set gathers what the projection finds; deleting it afterwards keeps the object
             // count level.
             const int r = CPROJ_point_vector_face(from, face, down, 2, set, &n);
             HM_OBJ_delete_object(set);
             return r;
         }},
        {"LSFIT_plane_to_points",
         [&] {
             const double pts[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
             return LSFIT_plane_to_points(3, pts, p, q);
         }},
        {"hm5947",
         [&] {
             // Twelve entries, three rows of four, the first row's fourth entry 5 and the rest an
             // identity layout.
             const double m[12] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0};
             tag_t copy = 0, trace = 0;
             int status = 0;
             return hm5947(m, &line, 1, 2, 0, 2, &copy, &trace, &status);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The first run, without the fault, shows the arguments are good, so the failure in the
        // second run can come only from the injected fault.
        EXPECT_EQ(c.call(), 0) << "the call succeeds without the fault";
        // Taken after the first run, so whatever a successful create left behind is not held
        // against the faulted run.
        const int before = host_testing::count_objects();
        const size_t blocks = host_testing::live_allocations();
        host_testing::clear_sinks();
        // With 0 the fault strikes the very next guarded kernel call, here the one inside the
        // entry point.
        host_testing::fail_kernel_call_after(0);
        EXPECT_EQ(c.call(), HM_ERR_GEOMETRY);
        // Disarmed at once, so a fault that struck nothing cannot carry over into the next case's
        // first run.
        host_testing::clear_kernel_fault();
        EXPECT_TRUE(error_names(c.entry));
        EXPECT_EQ(host_testing::count_objects(), before) << "nothing built";
        // Live allocation blocks must also match, so an output buffer or list allocated before the
        // fault must have been released.
        EXPECT_EQ(host_testing::live_allocations(), blocks) << "nothing left allocated";
    }
}

// The fault strikes the Nth guarded call from now, once: a run of calls
// fails exactly where it was armed, the part keeps what the earlier calls
// built, and the object the failing call was to change is as it was.
TEST_F(KernelGuardTest, InjectedFaultFailsTheNthCallOnceAndLeavesThePartAsItWas) {
    const double origin[3] = {0, 0, 0};
    const tag_t body = new_sphere(origin, "2");
    double box_before[6];
    // Box and shape are captured before the fault is armed, to compare the body after the failed
    // scaling.
    ASSERT_EQ(HM_MODL_ask_bounding_box(body, box_before), 0);
    const host::Object* sphere = host::find(body);
    // Copying the shape keeps a reference to the same underlying shape, which IsSame compares by
    // identity and location.
    const TopoDS_Shape shape_before = sphere->shape;
    const int before = host_testing::count_objects();

    // Armed for the third guarded call from here: the two point creations pass and the scaling is
    // the one that fails.
    host_testing::fail_kernel_call_after(2);
    tag_t a = 0, b = 0;
    EXPECT_EQ(HM_CURVE_create_point(origin, &a), 0);
    EXPECT_EQ(HM_CURVE_create_point(origin, &b), 0);
    const char* factors[3] = {"2", "3", "4"};
    int n_features = 0;
    tag_t* features = nullptr;
    EXPECT_EQ(HM_MODL_create_scale(2, 1, &body, 0, factors, &n_features, &features), HM_ERR_GEOMETRY);
    // A failed scaling leaves the feature array null, so nothing needs freeing.
    EXPECT_EQ(features, nullptr);
    // Plus two for the points made before the failure; the scaling added nothing.
    EXPECT_EQ(host_testing::count_objects(), before + 2) << "the two points stay; the scaling made nothing";
    ASSERT_TRUE(host::find(body));
    EXPECT_TRUE(host::find(body)->shape.IsSame(shape_before)) << "the body is as it was";
    double box_after[6];
    ASSERT_EQ(HM_MODL_ask_bounding_box(body, box_after), 0);
    // Exact equality: the body was not rebuilt, so its box is the very same numbers.
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(box_after[i], box_before[i]);

    // Once only: the same scaling now succeeds.
    EXPECT_EQ(HM_MODL_create_scale(2, 1, &body, 0, factors, &n_features, &features), 0);
    // The fault fired once only, so the repeat succeeds with one feature, whose array the caller
    // must free.
    EXPECT_EQ(n_features, 1);
    HM_free(features);
}

class FiniteInputTest : public HostTest {};

// The plane whose normal overflows the kernel's normalisation used to abort
// the process; every kind of number outside the model space is refused.
TEST_F(FiniteInputTest, PlanesPointsAndLinesRefuseNumbersOutsideTheModelSpace) {
    // 1.4e154 squared is about 1.96e308, past the largest double (about 1.8e308), so the sum of
    // squares behind a vector's length becomes infinite; 2e12 is finite with a finite square, so
    // its refusal rests on a range bound rather than on overflow.
    const std::vector<double> hostile = {kNaN, kInf, -kInf, 1.4e154, 1e300, -1e300, 2e12};
    const int before = host_testing::count_objects();
    for (double h : hostile) {
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(std::to_string(h) + " in component " + std::to_string(axis));
            // Both start as the unit z vector, so in each case only the chosen component differs.
            double good[3] = {0, 0, 1}, bad[3] = {0, 0, 1};
            bad[axis] = h;
            // Seeded with a non-zero tag so the check below shows that the refusing call writes 0.
            tag_t out = 7;
            EXPECT_EQ(HM_MODL_create_plane(good, bad, &out), HM_ERR_BAD_ARGUMENT);
            EXPECT_EQ(out, 0u);
            EXPECT_EQ(HM_MODL_create_plane(bad, good, &out), HM_ERR_BAD_ARGUMENT);
            EXPECT_EQ(HM_CURVE_create_point(bad, &out), HM_ERR_BAD_ARGUMENT);
            HM_CURVE_line_t l = {{0, 0, 0}, {1, 1, 1}};
            l.end_point[axis] = h;
            EXPECT_EQ(HM_CURVE_create_line(&l, &out), HM_ERR_BAD_ARGUMENT);
            tag_t feature = 0;
            // Only a failing code is required for the sphere; which code is not pinned.
            EXPECT_NE(HM_MODL_create_sphere(HM_NULLSIGN, bad, "2", &feature), 0);
        }
    }
    // Checked once after all hostile values: no refused call may have left an object.
    EXPECT_EQ(host_testing::count_objects(), before);
}

// A hostile-argument table over the geometry area: every case answers a
// failure code, builds nothing and leaves nothing allocated.
TEST_F(FiniteInputTest, HostileArgumentsFailAndBuildNothing) {
    const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    const tag_t line = new_line(0, 0, 0, 10, 0, 0);
    const tag_t point = new_point(1, 1, 1);
    const tag_t plane = new_plane(origin, z);
    const tag_t body = new_sphere(origin, "4");
    const tag_t deleted = new_line(0, 0, 0, 0, 5, 0);
    ASSERT_EQ(HM_OBJ_delete_object(deleted), 0);
    const double nan3[3] = {kNaN, 0, 0}, big3[3] = {1e300, 0, 0};
    tag_t out = 0;
    double p[3], q[3], d = 0.0, box[6];
    int n = 0;
    // Reset before each case and checked after it, so a failing call must leave these outputs
    // null.
    HM_MODL_intersection_t** hits = nullptr;
    HM_EVAL_p_t eval = nullptr;
    struct Case {
        const char* what;
        std::function<int()> call;
    };
    // Builds count points on the parabola (i, i squared, 0) with slope and curvature types -1, the
    // last one's z set to poison; max(count, 0) keeps the vector's size non-negative. The zero and
    // negative count cases still build four points, so the array they pass is valid.
    auto thru = [](int count, double poison) {
        std::vector<HM_CURVE_thru_point_t> pts(std::max(count, 0));
        for (size_t i = 0; i < pts.size(); ++i) {
            pts[i].point[0] = double(i);
            pts[i].point[1] = double(i * i);
            pts[i].slope_type = pts[i].crvatr_type = -1;
        }
        // With no points there is nothing to poison.
        if (!pts.empty()) pts.back().point[2] = poison;
        return pts;
    };
    const std::vector<Case> cases = {
        {"curve props of tag 0", [&] { return HM_MODL_ask_curve_props(0, 0.5, p, q, p, q, &d, &d); }},
        {"curve props of a deleted curve",
         [&] { return HM_MODL_ask_curve_props(deleted, 0.5, p, q, p, q, &d, &d); }},
        {"curve props of a body", [&] { return HM_MODL_ask_curve_props(body, 0.5, p, q, p, q, &d, &d); }},
        {"curve props at NaN", [&] { return HM_MODL_ask_curve_props(line, kNaN, p, q, p, q, &d, &d); }},
        {"curve props at 1e300", [&] { return HM_MODL_ask_curve_props(line, 1e300, p, q, p, q, &d, &d); }},
        {"curve parameter of a NaN point", [&] { return HM_MODL_ask_curve_parm(line, nan3, &d, p); }},
        {"curve parameter of a far point", [&] { return HM_MODL_ask_curve_parm(line, big3, &d, p); }},
        {"arc length to inf", [&] { return HM_CURVE_ask_arc_length(line, 0.0, kInf, &d); }},
        {"evaluator of a point", [&] { return HM_EVAL_initialize(point, &eval); }},
        {"evaluator of a plane", [&] { return HM_EVAL_initialize(plane, &eval); }},
        {"spline through a NaN point", [&] { auto v = thru(4, kNaN); return HM_CURVE_create_spline_thru_pts(3, 0, 4, v.data(), nullptr, 0, &out); }},
        {"spline through a 1e300 point", [&] { auto v = thru(4, 1e300); return HM_CURVE_create_spline_thru_pts(3, 0, 4, v.data(), nullptr, 0, &out); }},
        {"spline of 0 points", [&] { auto v = thru(4, 0); return HM_CURVE_create_spline_thru_pts(3, 0, 0, v.data(), nullptr, 0, &out); }},
        {"spline of -1 points", [&] { auto v = thru(4, 0); return HM_CURVE_create_spline_thru_pts(3, 0, -1, v.data(), nullptr, 0, &out); }},
        {"spline of INT_MAX points, null row", [&] { return HM_CURVE_create_spline_thru_pts(3, 0, INT_MAX, nullptr, nullptr, 0, &out); }},
        {"spline of coincident points", [&] {
             // The vector value-initialises its points, so all three lie at the origin and
             // coincide.
             std::vector<HM_CURVE_thru_point_t> v(3);
             for (auto& t : v) t.slope_type = t.crvatr_type = -1;
             return HM_CURVE_create_spline_thru_pts(2, 0, 3, v.data(), nullptr, 0, &out); }},
        {"intersection with tag 0", [&] { return HM_MODL_intersect_objects(line, 0, 0.01, &n, &hits); }},
        {"intersection with a deleted curve", [&] { return HM_MODL_intersect_objects(line, deleted, 0.01, &n, &hits); }},
        {"intersection at a NaN tolerance", [&] { return HM_MODL_intersect_objects(line, plane, kNaN, &n, &hits); }},
        {"intersection at a negative tolerance", [&] { return HM_MODL_intersect_objects(line, plane, -1.0, &n, &hits); }},
        {"intersection with null outputs", [&] { return HM_MODL_intersect_objects(line, plane, 0.01, nullptr, &hits); }},
        {"distance to tag 0", [&] { return HM_MODL_ask_minimum_dist(line, 0, 0, nullptr, 0, nullptr, &d, p, q); }},
        {"distance from a NaN guess point", [&] { return HM_MODL_ask_minimum_dist(0, body, 1, nan3, 0, nullptr, &d, p, q); }},
        {"distance from a 1e300 guess point", [&] { return HM_MODL_ask_minimum_dist(0, body, 1, big3, 0, nullptr, &d, p, q); }},
        {"box of a deleted object", [&] { return HM_MODL_ask_bounding_box(deleted, box); }},
        {"box into null", [&] { return HM_MODL_ask_bounding_box(body, nullptr); }},
        {"faces of a line", [&] { hm_list_p_t l = nullptr; return HM_MODL_ask_body_faces(line, &l); }},
        {"sphere of NaN diameter", [&] { return HM_MODL_create_sphere(HM_NULLSIGN, origin, "nan", &out); }},
        {"sphere of 1e300 diameter", [&] { return HM_MODL_create_sphere(HM_NULLSIGN, origin, "1e300", &out); }},
        {"sphere of inf diameter", [&] { return HM_MODL_create_sphere(HM_NULLSIGN, origin, "inf", &out); }},
        {"scale by NaN", [&] { const char* f[3] = {"nan", "1", "1"}; tag_t* fs = nullptr; return HM_MODL_create_scale(2, 1, &body, 0, f, &n, &fs); }},
        {"scale by 1e300", [&] { const char* f[3] = {"1e300", "1", "1"}; tag_t* fs = nullptr; return HM_MODL_create_scale(2, 1, &body, 0, f, &n, &fs); }},
        {"scale of -1 bodies", [&] { const char* f[3] = {"2", "2", "2"}; tag_t* fs = nullptr; return HM_MODL_create_scale(2, -1, &body, 0, f, &n, &fs); }},
        {"scale of INT_MAX bodies", [&] { const char* f[3] = {"2", "2", "2"}; tag_t* fs = nullptr; return HM_MODL_create_scale(2, INT_MAX, nullptr, 0, f, &n, &fs); }},
        {"scale of a null factor", [&] { const char* f[3] = {"2", nullptr, "2"}; tag_t* fs = nullptr; return HM_MODL_create_scale(2, 1, &body, 0, f, &n, &fs); }},
        {"transform by a NaN matrix", [&] {
             const double m[12] = {1, 0, 0, kNaN, 0, 1, 0, 0, 0, 0, 1, 0};
             tag_t copy = 0, trace = 0; int status = 0;
             return hm5947(m, &line, 1, 2, 0, 2, &copy, &trace, &status); }},
        {"transform by a 1e300 shift", [&] {
             const double m[12] = {1, 0, 0, 1e300, 0, 1, 0, 0, 0, 0, 1, 0};
             tag_t copy = 0, trace = 0; int status = 0;
             return hm5947(m, &line, 1, 2, 0, 2, &copy, &trace, &status); }},
        {"transform of a deleted object", [&] {
             const double m[12] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0};
             tag_t copy = 0, trace = 0; int status = 0;
             return hm5947(m, &deleted, 1, 2, 0, 2, &copy, &trace, &status); }},
        {"transform of -1 objects", [&] {
             const double m[12] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0};
             tag_t copy = 0, trace = 0; int status = 0;
             return hm5947(m, &line, -1, 2, 0, 2, &copy, &trace, &status); }},
        {"plane fit of NaN points", [&] { const double pts[9] = {0, 0, 0, 1, kNaN, 0, 0, 1, 0}; return LSFIT_plane_to_points(3, pts, p, q); }},
        {"plane fit of 1e300 points", [&] { const double pts[9] = {0, 0, 0, 1e300, 0, 0, 0, 1, 0}; return LSFIT_plane_to_points(3, pts, p, q); }},
        {"plane fit of 0 points", [&] { const double pts[9] = {}; return LSFIT_plane_to_points(0, pts, p, q); }},
        {"plane fit of INT_MAX points, null", [&] { return LSFIT_plane_to_points(INT_MAX, nullptr, p, q); }},
        {"plane fit of coincident points", [&] { const double pts[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1}; return LSFIT_plane_to_points(3, pts, p, q); }},
    };
    // Counted after the fixture objects and the deleted line, before any case runs.
    const int before = host_testing::count_objects();
    const size_t blocks = host_testing::live_allocations();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        out = 0;
        hits = nullptr;
        eval = nullptr;
        // Any non-zero code passes; the table pins only that the call fails.
        EXPECT_NE(c.call(), 0);
        EXPECT_EQ(host_testing::count_objects(), before) << "nothing built";
        EXPECT_EQ(host_testing::live_allocations(), blocks) << "nothing left allocated";
        EXPECT_EQ(hits, nullptr);
        EXPECT_EQ(eval, nullptr);
    }
}

class BodyBoxTest : public HostTest {};

// Extreme coordinate of a body along an axis, found apart from the box: the
// minimum distance from a plane far beyond it.
double extreme_by_distance(tag_t body, int axis, int sense) {
    // The plane lies 1000 out along the axis, well past the bodies used here (semi-axes up to 50),
    // so the distance reaches their farthest point on that side.
    const double far = 1000.0;
    gp_Pnt at(0, 0, 0);
    at.SetCoord(axis + 1, sense * far);
    // Booleans convert to 0 or 1, giving the unit vector of the chosen axis.
    const gp_Dir n(axis == 0, axis == 1, axis == 2);
    // A square face 4000 wide about the far point, wide enough that the nearest point of the plane
    // to the body lies inside it.
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(at, n), -2 * far, 2 * far, -2 * far, 2 * far).Face();
    BRepExtrema_DistShapeShape d(host::find(body)->shape, face);
    EXPECT_TRUE(d.IsDone());
    // For a body reaching x = 3: sense +1, plane at 1000, distance 997, answer 3; sense -1, plane
    // at -1000, least x -3, distance 997, answer -3.
    return sense * (far - d.Value());
}

// An ellipsoid scaled from a unit sphere, its semi-axes turned by a rotation
// about z (and x) and partly cut away by a half-space: its box against the
// extents worked out by hand (an ellipsoid of semi-axes a along the rows u of
// a rotation reaches sqrt(sum (a_i u_i,k)^2) along axis k) and against the
// extreme points found by minimum distance.
TEST_F(BodyBoxTest, ScaledRotatedAndTrimmedBodiesLieInsideTheirBoxes) {
    struct Case {
        const char* what;
        double a[3];
        double z_turn_deg;
    };
    const std::vector<Case> cases = {
        {"ellipsoid (3, 2, 1)", {3, 2, 1}, 0.0},
        {"ellipsoid (3, 2, 1) turned 30 degrees", {3, 2, 1}, 30.0},
        {"ellipsoid (50, 8, 20) turned 75 degrees", {50, 8, 20}, 75.0},
    };
    const double margin = 1e-4;   // the box stands off the body by no more than this, relative
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // rows holds a turn about z by t, row i first; rows[3 i + k] is component k of row i.
        const double t = c.z_turn_deg * M_PI / 180.0;
        const double rows[9] = {std::cos(t), std::sin(t), 0, -std::sin(t), std::cos(t), 0, 0, 0, 1};
        tag_t sphere = 0, matrix = 0, csys = 0;
        const double origin[3] = {0, 0, 0};
        // Diameter 1, radius 0.5: scaled by 2a along each axis it reaches a, so (3, 2, 1) gives
        // semi-axes 3, 2 and 1.
        sphere = new_sphere(origin, "1");
        ASSERT_EQ(HM_CSYS_create_matrix(rows, &matrix), 0);
        // The scaling is taken in this frame, so the semi-axes lie along the turned rows.
        ASSERT_EQ(HM_CSYS_create_temp_csys(origin, matrix, &csys), 0);
        char texts[3][32];
        const char* factors[3];
        for (int i = 0; i < 3; ++i) {
            // %.17g writes enough digits for the text to read back as the same double.
            std::snprintf(texts[i], sizeof texts[i], "%.17g", 2.0 * c.a[i]);
            factors[i] = texts[i];
        }
        int n_features = 0;
        tag_t* features = nullptr;
        ASSERT_EQ(HM_MODL_create_scale(2, 1, &sphere, csys, factors, &n_features, &features), 0);
        tag_t body = 0;
        // The scaled body is the first feature's body; the feature array is freed at once, before
        // the box checks.
        ASSERT_EQ(HM_MODL_ask_feat_body(features[0], &body), 0);
        HM_free(features);
        double box[6];
        ASSERT_EQ(HM_MODL_ask_bounding_box(body, box), 0);
        for (int k = 0; k < 3; ++k) {
            double s = 0.0;
            // For the (3, 2, 1) ellipsoid turned 30 degrees, along x: (3 cos 30)^2 + (2 sin 30)^2
            // = 6.75 + 1, reach sqrt(7.75), about 2.784.
            for (int i = 0; i < 3; ++i) s += std::pow(c.a[i] * rows[3 * i + k], 2);
            const double reach = std::sqrt(s);
            // Relative to the largest semi-axis: 1e-4 of 50 is 0.005 for the last case.
            const double tol = margin * std::max({c.a[0], c.a[1], c.a[2]});
            SCOPED_TRACE("axis " + std::to_string(k));
            // A slack of 1e-7 is allowed inside; the box must hold the body's least point along
            // the axis.
            EXPECT_LE(box[k], -reach + 1e-7) << "the box holds the least point";
            EXPECT_GE(box[k + 3], reach - 1e-7) << "the box holds the greatest point";
            EXPECT_GE(box[k], -reach - tol) << "and stands off it by no more than the margin";
            EXPECT_LE(box[k + 3], reach + tol);
            // A second check, free of the formula: the extreme points found by distance from far
            // planes.
            EXPECT_LE(box[k], extreme_by_distance(body, k, -1) + 1e-7);
            EXPECT_GE(box[k + 3], extreme_by_distance(body, k, +1) - 1e-7);
        }
    }
}

// A sphere cut by a half-space (the intersection with a large block below
// z = 1): the box follows the cut, and its other sides the sphere.
TEST_F(BodyBoxTest, TrimmedBodyBoxFollowsTheCut) {
    const double origin[3] = {0, 0, 0};
    // The diameter 6 gives radius 3, and the plane at z = 1 cuts it in a circle of radius sqrt(9 -
    // 1).
    const tag_t sphere = new_sphere(origin, "6");   // radius 3
    const double z[3] = {0, 0, 1}, cut_at[3] = {0, 0, 1};
    const tag_t plane = new_plane(cut_at, z);
    // The section circle of the cut: radius sqrt(9 - 1).
    const support::Intersection hits = support::intersect(sphere, plane, 0.001);
    ASSERT_EQ(hits.result, 0);
    ASSERT_EQ(hits.curves.size(), 1u);
    const tag_t section = hits.curves[0];
    double box[6];
    ASSERT_EQ(HM_MODL_ask_bounding_box(section, box), 0);
    // sqrt(8), about 2.828; the section's box is flat, lying at z = 1.
    const double r = std::sqrt(8.0);
    const double expected[6] = {-r, -r, 1, r, r, 1};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-6) << i;
}

// The least of a coordinate (times sense) over a face, found apart from the
// box: the least of a grid of its points, then a pattern search about it,
// halving the step until it is below 1e-12 of the parameter range.
double least_over_face(tag_t face, int axis, double sense) {
    // Parameters are held to [0, 1], the range the grid and the search walk, so a step past an
    // edge is evaluated on that edge.
    auto value = [&](double u, double v) {
        const double parm[2] = {std::clamp(u, 0.0, 1.0), std::clamp(v, 0.0, 1.0)};
        double p[3], u1[3], v1[3], u2[3], v2[3], n[3], r[2];
        // Only the point is used; the derivatives, normal and radii are written and ignored.
        EXPECT_EQ(HM_MODL_ask_face_props(face, parm, p, u1, v1, u2, v2, n, r), 0);
        return sense * p[axis];
    };
    constexpr int kGrid = 40;
    // The grid is 41 by 41 points; starting from the corner (0, 0) the search keeps the lowest,
    // and its parameters.
    double best_u = 0.0, best_v = 0.0, least = value(0.0, 0.0);
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j)
            if (const double f = value(double(i) / kGrid, double(j) / kGrid); f < least) {
                least = f;
                best_u = double(i) / kGrid;
                best_v = double(j) / kGrid;
            }
    // Starting at one grid step, 1/40, halving gives 35 step sizes before falling below 1e-12
    // (1/40 over 2^35 is about 7.3e-13).
    for (double step = 1.0 / kGrid; step > 1e-12; step *= 0.5)
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [du, dv] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const double u = std::clamp(best_u + du * step, 0.0, 1.0), v = std::clamp(best_v + dv * step, 0.0, 1.0);
                if (const double f = value(u, v); f < least) {
                    least = f;
                    best_u = u;
                    best_v = v;
                    moved = true;
                }
            }
        }
    // Multiplying back by the sense turns the least of -coordinate into the greatest of the
    // coordinate when sense is -1.
    return sense * least;
}

// Sheets of whole B-spline surfaces, whose poles stand off them: a
// biquadratic patch with its middle pole raised by h (the others flat)
// reaches h / 4 at its middle, and cubic sheets of several spans over
// random heights reach, along each axis, as far as their points sampled and
// searched about the farthest find.
TEST_F(BodyBoxTest, SplineSheetBoxReachesTheSheetWhereItsPolesStandOff) {
    struct Bump {
        const char* what;
        double middle;
        double box[6];
    };
    // The middle pole's Bernstein weight at u = v = 1/2 is (2 times 1/2 times 1/2)^2 = 1/4, so
    // raising it by 1 tops out at 0.25 and sinking it by 2 reaches -0.5.
    const Bump bumps[] = {
        {"middle pole raised by 1", 1.0, {0, 0, 0, 10, 10, 0.25}},
        {"middle pole sunk by 2", -2.0, {0, 0, -0.5, 10, 10, 0}},
    };
    for (const Bump& b : bumps) {
        SCOPED_TRACE(b.what);
        std::vector<double> poles;
        // A 3 by 3 net of poles 5 apart over a 10 by 10 square, flat but for the middle one.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                poles.insert(poles.end(), {5.0 * i, 5.0 * j, i == 1 && j == 1 ? b.middle : 0.0});
        const tag_t sheet = host_testing::make_bspline_sheet(3, 3, poles.data(), 2, 2);
        ASSERT_NE(sheet, 0u);
        double box[6];
        ASSERT_EQ(HM_MODL_ask_bounding_box(sheet, box), 0);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], b.box[i], 1e-6) << i;
    }
    // The raised patch's face over the quarter u, v in [0, 1/4] alone (the
    // surface's corner; x = 10 u, y = 10 v): its box is the quarter's, up to
    // z = 4 u (1 - u) v (1 - v) at its far corner, not the whole surface's.
    {
        SCOPED_TRACE("a face over a quarter of the raised patch");
        // Built directly as a single span of degree 2 each way (knots 0 and 1, each of
        // multiplicity 3), so the face can be cut to a part of the parameter range.
        TColgp_Array2OfPnt net(1, 3, 1, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) net(i + 1, j + 1) = gp_Pnt(5.0 * i, 5.0 * j, i == 1 && j == 1 ? 1.0 : 0.0);
        TColStd_Array1OfReal knots(1, 2);
        TColStd_Array1OfInteger mults(1, 2);
        knots(1) = 0.0;
        knots(2) = 1.0;
        mults(1) = mults(2) = 3;
        const Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(net, knots, knots, mults, mults, 2, 2);
        // The face spans only u and v in [0, 0.25], the surface's corner quarter.
        const TopoDS_Face quarter = BRepBuilderAPI_MakeFace(surface, 0.0, 0.25, 0.0, 0.25, 1e-7).Face();
        const tag_t sheet = host::make_body(quarter, "SHEET");
        ASSERT_NE(sheet, 0u);
        double box[6];
        ASSERT_EQ(HM_MODL_ask_bounding_box(sheet, box), 0);
        // At u = v = 0.25, z = 4 times 0.25 times 0.75 times 0.25 times 0.75 = 0.140625, and x = y
        // = 10 times 0.25 = 2.5.
        const double expected[6] = {0, 0, 0, 2.5, 2.5, 4 * 0.25 * 0.75 * 0.25 * 0.75};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-6) << i;
    }
    // A fixed seed makes the random sheets the same on every run.
    std::mt19937_64 random(20261213u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int n = 0; n < 6; ++n) {
        // n / 3 is integer division: size 1 for n 0 to 2, and 10 for n 3 to 5.
        const double size = std::pow(10.0, n / 3);
        // nu runs 5 to 10, nv 4, 4, 5, 5, 6, 6, and degree_v alternates 2 and 3.
        const int nu = 5 + n, nv = 4 + n / 2, degree_v = 2 + n % 2;
        std::vector<double> poles;
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j)
                poles.insert(poles.end(), {size * (i + 0.3 * unit(random)), size * (j + 0.3 * unit(random)),
                                           size * unit(random)});
        SCOPED_TRACE(::testing::Message() << nu << " x " << nv << " poles, degrees 3 and " << degree_v << ", size "
                                          << size);
        const tag_t sheet = host_testing::make_bspline_sheet(nu, nv, poles.data(), 3, degree_v);
        ASSERT_NE(sheet, 0u);
        double box[6];
        ASSERT_EQ(HM_MODL_ask_bounding_box(sheet, box), 0);
        const tag_t face = support::faces_of(sheet).at(0);
        for (int k = 0; k < 3; ++k) {
            // 1e-6 of the box's width along the axis, but never less than 1e-6.
            const double tolerance = 1e-6 * std::max(1.0, box[k + 3] - box[k]);
            // The least over the face with sense +1 must match the box's low side, and with sense
            // -1 the greatest must match its high side.
            EXPECT_NEAR(box[k], least_over_face(face, k, 1.0), tolerance) << "axis " << k;
            EXPECT_NEAR(box[k + 3], least_over_face(face, k, -1.0), tolerance) << "axis " << k;
        }
    }
}

}  // namespace
