// Fixtures of geometry for tests: points, curves, planes and bodies of the
// work part, and the area and volume of bodies.
#include "geometry/bodies.h"
#include "geometry/curves_internal.h"
#include "geometry/face_crossings.h"
#include "geometry/face_projection.h"
#include "geometry/sheets.h"
#include "host_testing.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax3.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>

#include <cmath>

namespace host_testing {

namespace {

// A matrix object with x along x_axis and y in the plane of the two axes.
tag_t matrix_of(const Point3& x_axis, const Point3& y_axis) {
    // A zero x axis, or y parallel to x, leaves no plane for the matrix, so 0 is returned before
    // gp_Dir could fail on a null vector.
    gp_Vec x(x_axis[0], x_axis[1], x_axis[2]), y(y_axis[0], y_axis[1], y_axis[2]);
    if (x.Magnitude() < 1e-12 || x.Crossed(y).Magnitude() < 1e-12) return 0;
    // dz is normal to both axes and dy = dz × dx is y with its part along x removed, so the three
    // are orthonormal; e.g. x (1,0,0) and y (1,1,0) give dz (0,0,1) and dy (0,1,0).
    const gp_Dir dx(x), dz(x.Crossed(y)), dy(dz.Crossed(dx));
    return host::new_matrix(dx, dy, dz);
}

// The centre in the matrix's coordinates.
void local_centre(tag_t matrix, const Point3& centre, double out[3]) {
    // Needs a tag made by matrix_of; each output is the dot product of the centre with one row of
    // the nine stored values.
    const auto& m = std::any_cast<const host::MatrixData&>(host::find(matrix)->data).matrix;
    for (int i = 0; i < 3; ++i)
        out[i] = m[3 * i] * centre[0] + m[3 * i + 1] * centre[1] + m[3 * i + 2] * centre[2];
}

}  // namespace

tag_t make_point(const Point3& p) {
    tag_t t = 0;
    // The created tag only when the call reports status 0, else 0; the same holds for each maker
    // below that calls the host API.
    return HM_CURVE_create_point(p.data(), &t) == 0 ? t : 0;
}

tag_t make_line(const Point3& start, const Point3& end) {
    HM_CURVE_line_t l;
    for (int i = 0; i < 3; ++i) {
        l.start_point[i] = start[i];
        l.end_point[i] = end[i];
    }
    tag_t t = 0;
    return HM_CURVE_create_line(&l, &t) == 0 ? t : 0;
}

// The arc's centre is passed in the coordinates of a matrix built from the two axes, so the angles
// are measured in that plane from x_axis.
tag_t make_arc(const Point3& centre, double radius, double start_angle, double end_angle, const Point3& x_axis,
               const Point3& y_axis) {
    if (!host::work_part_data()) return 0;
    // Value-initialised so that the fields not set below are zero.
    HM_CURVE_arc_t a{};
    a.matrix_tag = matrix_of(x_axis, y_axis);
    // No matrix (degenerate axes) means no arc.
    if (!a.matrix_tag) return 0;
    local_centre(a.matrix_tag, centre, a.arc_center);
    a.start_angle = start_angle;
    a.end_angle = end_angle;
    a.radius = radius;
    tag_t t = 0;
    return HM_CURVE_create_arc(&a, &t) == 0 ? t : 0;
}

// Built like make_arc: the centre goes into the matrix's coordinates, and a and b are passed as k1
// and k2 with the start and end parameters as given.
tag_t make_ellipse(const Point3& centre, double a, double b, const Point3& x_axis, const Point3& y_axis, double start,
                   double end) {
    if (!host::work_part_data()) return 0;
    HM_CURVE_conic_t c{};
    c.matrix_tag = matrix_of(x_axis, y_axis);
    if (!c.matrix_tag) return 0;
    local_centre(c.matrix_tag, centre, c.center);
    c.conic_type = HM_CONIC_ellipse;
    c.start_param = start;
    c.end_param = end;
    c.k1 = a;
    c.k2 = b;
    tag_t t = 0;
    return HM_CURVE_create_conic(&c, &t) == 0 ? t : 0;
}

// Each point becomes a through-point record with both of its constraint fields set to -1, the same
// for every point; degree and periodicity go to the host unchanged.
tag_t make_spline(const std::vector<Point3>& points, int degree, bool periodic) {
    std::vector<HM_CURVE_thru_point_t> records(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        records[i] = HM_CURVE_thru_point_t{};
        for (int k = 0; k < 3; ++k) records[i].point[k] = points[i][k];
        records[i].slope_type = -1;
        records[i].crvatr_type = -1;
    }
    tag_t t = 0;
    // No extra data is passed with the records (a null pointer and a count of 0).
    int r = HM_CURVE_create_spline_thru_pts(degree, periodic ? 1 : 0, static_cast<int>(points.size()),
                                            records.data(), nullptr, 0, &t);
    return r == 0 ? t : 0;
}

// The outline is a single curve forming one string of one curve, taken in its own direction
// (direction 1).
tag_t make_bounded_plane(tag_t outline) {
    HM_STRING_LIST_t boundary;
    HM_MODL_init_string_list(&boundary);
    // A failed allocation returns at once; the list is freed below only after it was created.
    if (HM_MODL_create_string_list(1, 1, &boundary) != 0) return 0;
    boundary.curve_counts[0] = 1;
    boundary.directions[0] = 1;
    boundary.curves[0] = outline;
    const double tolerances[2] = {0.01, 0.5};
    tag_t sheet = 0;
    const int status = HM_MODL_create_bplane(&boundary, tolerances, &sheet);
    // Freed whether or not the sheet was made, before the status is looked at.
    HM_MODL_free_string_list(&boundary);
    return status == 0 ? sheet : 0;
}

tag_t make_plane(const Point3& origin, const Point3& normal) {
    tag_t t = 0;
    return HM_MODL_create_plane(origin.data(), normal.data(), &t) == 0 ? t : 0;
}

// The datum holds an unbounded kernel plane, and a DATUM_PLANE feature is created over it and
// owned by it; the datum's tag is returned and the feature's only through `feature`, which may be
// null.
tag_t make_datum_plane(const Point3& origin, const Point3& normal, tag_t* feature) {
    gp_Vec n(normal[0], normal[1], normal[2]);
    // A zero normal is rejected here because gp_Dir cannot be built from it.
    if (!host::work_part_data() || n.Magnitude() < 1e-12) return 0;
    host::Object& d = host::create(HM_datum_type, 0);
    d.surface = new Geom_Plane(gp_Pnt(origin[0], origin[1], origin[2]), gp_Dir(n));
    const tag_t datum = d.tag;
    host::Object& f = host::create_feature("DATUM_PLANE", 0, {datum});
    host::set_owner(f, datum);   // the feature goes with its datum
    if (feature) *feature = f.tag;
    return datum;
}

// 0 for a tag that is no spline object and for a spline object whose curve is not a B-spline.
int spline_degree(tag_t spline) {
    host::Object* o = host::find(spline, HM_spline_type);
    if (!o) return 0;
    Handle(Geom_BSplineCurve) bs = Handle(Geom_BSplineCurve)::DownCast(o->curve);
    return bs.IsNull() ? 0 : bs->Degree();
}

/* ---- bodies ---- */

namespace {
gp_Pnt pnt(const double p[3]) { return gp_Pnt(p[0], p[1], p[2]); }

// Wraps a shape builder: a null shape or a kernel exception gives 0, any other shape becomes a
// body of the given kind.
template <class Make>
tag_t fixture(const char* kind, Make make) {
    try {
        TopoDS_Shape shape = make();
        return shape.IsNull() ? 0 : host::make_body(shape, kind);
    } catch (const Standard_Failure&) {
        return 0;
    }
}
}  // namespace

tag_t make_box(const double corner[3], const double size[3]) {
    return fixture("BLOCK", [&] { return BRepPrimAPI_MakeBox(pnt(corner), size[0], size[1], size[2]).Shape(); });
}

// The diameter is halved for the kernel's radius; a zero axis throws in gp_Dir and so gives 0
// through fixture.
tag_t make_cylinder(const double base[3], const double axis[3], double diameter, double height) {
    return fixture("CYLINDER", [&] {
        gp_Ax2 ax(pnt(base), gp_Dir(axis[0], axis[1], axis[2]));
        return BRepPrimAPI_MakeCylinder(ax, diameter / 2.0, height).Shape();
    });
}

tag_t make_sphere(const double centre[3], double diameter) {
    return fixture("SPHERE", [&] { return BRepPrimAPI_MakeSphere(pnt(centre), diameter / 2.0).Shape(); });
}

// The sheet is the parallelogram with corners corner, corner + u, corner + u + v and corner + v,
// closed back to its start and made into a planar face.
tag_t make_planar_sheet(const double corner[3], const double u[3], const double v[3]) {
    return fixture("SHEET", [&] {
        gp_Pnt p0 = pnt(corner);
        gp_Vec vu(u[0], u[1], u[2]), vv(v[0], v[1], v[2]);
        BRepBuilderAPI_MakePolygon polygon(p0, p0.Translated(vu), p0.Translated(vu + vv), p0.Translated(vv), true);
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face());
    });
}

// Poles come row by row: pole (i, j) of the nu by nv grid is the three values at poles + 3 * (i *
// nv + j). Each degree must be below its pole count, which keeps at least two distinct knots
// below.
tag_t make_bspline_sheet(int nu, int nv, const double* poles, int degree_u, int degree_v) {
    if (!poles || nu < 2 || nv < 2 || degree_u < 1 || degree_v < 1 || degree_u >= nu || degree_v >= nv) return 0;
    return fixture("SHEET", [&] {
        TColgp_Array2OfPnt grid(1, nu, 1, nv);
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) grid(i + 1, j + 1) = pnt(poles + 3 * (i * nv + j));
        // Clamped uniform knots: n - degree + 1 distinct values, the ends repeated.
        auto distinct = [](int n, int degree) { return n - degree + 1; };
        // Example: nu = 4 with degree 2 gives 3 distinct knots 0, 0.5, 1 with multiplicities 3, 1,
        // 3, summing to 7 = poles + degree + 1 as a clamped B-spline needs.
        TColStd_Array1OfReal ku(1, distinct(nu, degree_u)), kv(1, distinct(nv, degree_v));
        TColStd_Array1OfInteger mu(1, ku.Length()), mv(1, kv.Length());
        auto fill = [](TColStd_Array1OfReal& k, TColStd_Array1OfInteger& m, int degree) {
            const int last = k.Length();
            for (int i = 1; i <= last; ++i) {
                // last is at least 2 by the checks above, so the division is never by zero.
                k(i) = double(i - 1) / (last - 1);
                m(i) = (i == 1 || i == last) ? degree + 1 : 1;
            }
        };
        fill(ku, mu, degree_u);
        fill(kv, mv, degree_v);
        Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(grid, ku, kv, mu, mv, degree_u, degree_v);
        // The face spans the whole surface.
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(surface, 1.0e-7).Face());
    });
}

namespace {
// The mass the properties give of the object's shape; 0 when it has none.
double mass_of(tag_t object, void (*properties)(const TopoDS_Shape&, GProp_GProps&)) {
    // The shape as the host gives it for operations; an object without one gives 0, the same as a
    // genuine zero mass.
    TopoDS_Shape shape = host::operand_shape(object);
    if (shape.IsNull()) return 0.0;
    try {
        GProp_GProps props;
        properties(shape, props);
        // Mass is the area or the volume, depending on which properties the callback computed.
        return props.Mass();
    } catch (const Standard_Failure&) {
        return 0.0;
    }
}
}  // namespace

double surface_area(tag_t object) {
    // Surface properties with an error bound of 1e-9 passed to the kernel.
    return mass_of(object, [](const TopoDS_Shape& s, GProp_GProps& p) { BRepGProp::SurfaceProperties(s, p, 1.0e-9); });
}

// Volume properties with the same error bound as surface_area.
double volume(tag_t object) {
    return mass_of(object, [](const TopoDS_Shape& s, GProp_GProps& p) { BRepGProp::VolumeProperties(s, p, 1.0e-9); });
}

// Spherical mirror glass: the sphere's latitude-longitude patch about the
// equator point centre + radius * direction, `width` of arc along the equator
// and `height` of arc along the meridian.
tag_t make_spherical_patch(const double centre[3], double radius, const double direction[3], const double up[3],
                           double width, double height) {
    // Non-positive sizes or missing vectors give 0 before any kernel call.
    if (!centre || !direction || !up || radius <= 0.0 || width <= 0.0 || height <= 0.0) return 0;
    return fixture("SHEET", [&] {
        // The sphere's axis is up and its x direction is direction, so parameters (0, 0) lie at
        // centre + radius * direction on the equator; up parallel to direction makes the frame
        // throw, which fixture turns into 0.
        const gp_Ax3 frame(pnt(centre), gp_Dir(up[0], up[1], up[2]), gp_Dir(direction[0], direction[1], direction[2]));
        Handle(Geom_SphericalSurface) sphere = new Geom_SphericalSurface(frame, radius);
        // Arc lengths become half-angles: radius 100 and width 50 give du = 0.25, so u runs over
        // [-0.25, 0.25].
        const double du = 0.5 * width / radius;
        const double dv = 0.5 * height / radius;
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(sphere, -du, du, -dv, dv, 1e-7).Face());
    });
}

tag_t make_toroidal_sheet(const double centre[3], const double axis[3], const double x_dir[3], double major,
                          double minor, double u0, double u1, double v0, double v1) {
    // The parameter ranges must be non-empty and both radii positive; the negated comparisons also
    // reject NaN.
    if (!centre || !axis || !x_dir || !(major > 0.0) || !(minor > 0.0) || !(u1 > u0) || !(v1 > v0)) return 0;
    return fixture("SHEET", [&] {
        // u runs about axis from x_dir and v around the tube, both used as given.
        const gp_Ax3 frame(pnt(centre), gp_Dir(axis[0], axis[1], axis[2]), gp_Dir(x_dir[0], x_dir[1], x_dir[2]));
        Handle(Geom_ToroidalSurface) torus = new Geom_ToroidalSurface(frame, major, minor);
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(torus, u0, u1, v0, v1, 1e-7).Face());
    });
}

// Cylindrical sheets and the sheet-trim hooks.
tag_t make_cylindrical_sheet(const double axis_origin[3], const double axis[3], const double x_dir[3], double radius,
                             double angle, double length) {
    // Same checks as the other sheets, with its own try block instead of fixture.
    if (!axis_origin || !axis || !x_dir || !(radius > 0.0) || !(angle > 0.0) || !(length > 0.0)) return 0;
    try {
        const gp_Ax3 frame(gp_Pnt(axis_origin[0], axis_origin[1], axis_origin[2]), gp_Dir(axis[0], axis[1], axis[2]),
                           gp_Dir(x_dir[0], x_dir[1], x_dir[2]));
        Handle(Geom_CylindricalSurface) surface = new Geom_CylindricalSurface(frame, radius);
        // u sweeps angle from x_dir, v runs length along the axis from axis_origin.
        const TopoDS_Shape face = BRepBuilderAPI_MakeFace(surface, 0.0, angle, 0.0, length, 1e-7).Face();
        return host::make_body(face, "SHEET");
    } catch (const Standard_Failure&) {
        return 0;
    }
}

tag_t make_conical_sheet(const double axis_origin[3], const double axis[3], const double x_dir[3], double radius,
                         double semi_angle, double angle, double length) {
    // The half-angle must lie strictly between 0 and π/2 in magnitude, which the cone needs; other
    // values give 0 without a kernel call.
    if (!axis_origin || !axis || !x_dir || !(radius > 0.0) || !(std::fabs(semi_angle) > 0.0) ||
        !(std::fabs(semi_angle) < M_PI / 2.0) || !(angle > 0.0) || !(length > 0.0))
        return 0;
    return fixture("SHEET", [&] {
        const gp_Ax3 frame(pnt(axis_origin), gp_Dir(axis[0], axis[1], axis[2]), gp_Dir(x_dir[0], x_dir[1], x_dir[2]));
        Handle(Geom_ConicalSurface) cone = new Geom_ConicalSurface(frame, semi_angle, radius);
        // On a cone v runs along the sloping generator, so length is measured along the slope, not
        // along the axis.
        return TopoDS_Shape(BRepBuilderAPI_MakeFace(cone, 0.0, angle, 0.0, length, 1e-7).Face());
    });
}

// These hooks pass straight through to the host's own hooks.
void force_trim_gaps(int calls, double gap_length) { host::force_trim_gaps(calls, gap_length); }
void force_trim_exception(int code) { host::force_trim_exception(code); }
int trim_sheet_calls() { return host::trim_sheet_calls(); }
double last_trim_tolerance() { return host::last_trim_tolerance(); }
void reset_trim_hooks() { host::reset_trim_hooks(); }
void repeat_pieces_on_shared_edges(bool on) { host::repeat_pieces_on_shared_edges(on); }
void reverse_sewn_free_edges(bool on) { host::reverse_sewn_free_edges(on); }
void fail_face_crossings(int calls) { host::fail_face_crossings(calls); }

std::array<int, 2> grid_counts(tag_t face) {
    const host::Object* f = host::find_face(face);
    // {0, 0} when the tag is no face.
    return f ? f->grid_counts : std::array<int, 2>{0, 0};
}

// The host's count, narrowed to int.
int kept_face_projectors() { return static_cast<int>(host::kept_face_projectors()); }

}  // namespace host_testing
