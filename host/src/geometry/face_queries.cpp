// Queries of faces and bodies: the extreme point along three directions,
// whether an object is planar, the kind and data of a face, its parameter
// box, the foot of a point on a face's surface; and the reversal of a
// sheet's normals.
#include "core/checks.h"
#include "core/kernel_guard.h"
#include "geometry/face_bounds.h"
#include "geometry/face_projection.h"
#include "geometry/bodies.h"
#include "geometry/geometry.h"
#include "omvra.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_POnSurf.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct Candidate {
    gp_Pnt point;
    TopoDS_Shape support;   // face, edge or vertex holding the point
};

// The ranking of a point: along the first direction, ties by the second, then the third.
bool better(const gp_Pnt& a, const gp_Pnt& b, const gp_Vec dirs[3], double tie) {
    for (int k = 0; k < 3; ++k) {
        const double da = gp_Vec(a.XYZ()).Dot(dirs[k]);
        const double db = gp_Vec(b.XYZ()).Dot(dirs[k]);
        if (da > db + tie) return true;
        if (da < db - tie) return false;
    }
    return false;
}

// Samples a span of a polynomial curve or surface is read at, per degree: a
// height of degree p along it turns at most p - 1 times in the span, so
// every turn has samples on both sides.
constexpr int kSamplesPerDegree = 2;
// Samples over the whole range of a curve or surface that is not a spline
// (a circle's or a torus's whole turn is read every 22.5 degrees).
constexpr int kAnalyticSamples = 16;
// Most samples along a curve, and along one parameter of a surface: past
// them a spline's spans are read at fewer samples each.
constexpr int kMostCurveSamples = 4000;
constexpr int kMostSurfaceSamples = 200;
// Newton's steps in a search for where the height turns.
constexpr int kMostSteps = 60;

// The parameters a curve or a surface's parameter is sampled at: the ends
// of its polynomial spans (intervals), each span read at the given count.
std::vector<double> sample_parameters(const TColStd_Array1OfReal& ends, int per_span, int most) {
    std::vector<double> t;
    const int spans = ends.Length() - 1;
    const int each = std::max(1, std::min(per_span, most / std::max(1, spans)));
    for (int i = ends.Lower(); i < ends.Upper(); ++i)
        for (int k = 0; k < each; ++k) t.push_back(ends(i) + (ends(i + 1) - ends(i)) * k / each);
    t.push_back(ends(ends.Upper()));
    return t;
}

int samples_per_span(GeomAbs_CurveType type, int degree) {
    switch (type) {
    case GeomAbs_Line:
        return 1;   // its height is greatest at an end
    case GeomAbs_BSplineCurve:
    case GeomAbs_BezierCurve:
        return kSamplesPerDegree * (degree + 1);
    default:
        return kAnalyticSamples;
    }
}

// Where the curve's height along d is greatest in [a, b], from t (a or b,
// the higher): Newton's steps on its slope C'.d, each kept inside the
// bracket that the slope's sign narrows (rising at a, falling at b),
// halving it where a step would leave it.
double settle_on_curve(const Adaptor3d_Curve& curve, const gp_Vec& d, double a, double t, double b) {
    for (int step = 0; step < kMostSteps; ++step) {
        gp_Pnt p;
        gp_Vec d1, d2;
        curve.D2(t, p, d1, d2);
        const double slope = d1.Dot(d), bend = d2.Dot(d);
        if (slope > 0.0)
            a = t;
        else if (slope < 0.0)
            b = t;
        else
            return t;
        double next = bend < 0.0 ? t - slope / bend : 0.5 * (a + b);
        if (!(next > a && next < b)) next = 0.5 * (a + b);
        if (next == t || b - a <= 4.0 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(t)))
            return next;
        t = next;
    }
    return t;
}

// The edge's points where its height is greatest about them, along the
// first direction over which its height varies by more than the tie (an
// edge level along the first is ranked along the second): each sample at
// least as high as its neighbours, and the point where the height turns
// between it and the neighbour it rises towards.
void edge_far_points(const TopoDS_Edge& edge, const gp_Vec dirs[3], double tie, std::vector<Candidate>& out) {
    if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge)) return;
    const BRepAdaptor_Curve curve(edge);
    const GeomAbs_CurveType type = curve.GetType();
    if (type == GeomAbs_Line) return;   // its far points are its ends, the vertices
    const int degree = (type == GeomAbs_BSplineCurve || type == GeomAbs_BezierCurve) ? curve.Degree() : 0;
    TColStd_Array1OfReal ends(1, curve.NbIntervals(GeomAbs_CN) + 1);
    curve.Intervals(ends, GeomAbs_CN);
    const std::vector<double> t = sample_parameters(ends, samples_per_span(type, degree), kMostCurveSamples);
    const size_t n = t.size();
    std::vector<gp_Pnt> points(n);
    for (size_t i = 0; i < n; ++i) points[i] = curve.Value(t[i]);
    std::vector<double> h(n);
    for (int k = 0; k < 3; ++k) {
        for (size_t i = 0; i < n; ++i) h[i] = gp_Vec(points[i].XYZ()).Dot(dirs[k]);
        const auto [low, high] = std::minmax_element(h.begin(), h.end());
        if (*high - *low <= tie && k < 2) continue;
        for (size_t i = 0; i < n; ++i) {
            if ((i > 0 && h[i] < h[i - 1]) || (i + 1 < n && h[i] < h[i + 1])) continue;
            out.push_back({points[i], edge});
            gp_Pnt p;
            gp_Vec tangent;
            curve.D1(t[i], p, tangent);
            const double slope = tangent.Dot(dirs[k]);
            if (slope > 0.0 && i + 1 < n)
                out.push_back({curve.Value(settle_on_curve(curve, dirs[k], t[i], t[i], t[i + 1])), edge});
            else if (slope < 0.0 && i > 0)
                out.push_back({curve.Value(settle_on_curve(curve, dirs[k], t[i - 1], t[i], t[i])), edge});
        }
        return;
    }
}

// Where the surface's height along d turns near (u, v): Newton's steps on
// its gradient (Su.d, Sv.d) inside the box [u0, u1] x [v0, v1]. False when
// they leave the box, or do not settle (a height level along a line of the
// surface, as along a cylinder's generator, has no one point to settle on).
bool settle_on_surface(const Adaptor3d_Surface& surface, const gp_Vec& d, double u0, double u1, double v0, double v1,
                       double& u, double& v) {
    const double settled = 1e-13 * std::max({1.0, u1 - u0, v1 - v0});
    for (int step = 0; step < kMostSteps; ++step) {
        gp_Pnt p;
        gp_Vec su, sv, suu, svv, suv;
        surface.D2(u, v, p, su, sv, suu, svv, suv);
        const double gu = su.Dot(d), gv = sv.Dot(d);
        const double huu = suu.Dot(d), hvv = svv.Dot(d), huv = suv.Dot(d);
        const double det = huu * hvv - huv * huv;
        if (!(std::fabs(det) > 0.0)) return false;
        const double du = (-gu * hvv + gv * huv) / det, dv = (-gv * huu + gu * huv) / det;
        u += du;
        v += dv;
        if (!(u >= u0 && u <= u1 && v >= v0 && v <= v1)) return false;
        if (std::fabs(du) <= settled && std::fabs(dv) <= settled) return true;
    }
    return false;
}

// The face's points inside it where its height along d is greatest about
// them: none on a plane; on other surfaces, from the samples of a grid over
// the face's parameter box higher than their neighbours, where the height
// turns, kept when inside the face. (Points on the boundary are the edges'.)
void face_far_points(const TopoDS_Face& face, const gp_Vec& d, std::vector<Candidate>& out) {
    const BRepAdaptor_Surface surface(face);
    const GeomAbs_SurfaceType type = surface.GetType();
    if (type == GeomAbs_Plane) return;
    // The adaptor is bounded by the face's parameter box.
    const double u0 = surface.FirstUParameter(), u1 = surface.LastUParameter();
    const double v0 = surface.FirstVParameter(), v1 = surface.LastVParameter();
    if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
        Precision::IsInfinite(v1))
        return;
    const bool spline = type == GeomAbs_BSplineSurface || type == GeomAbs_BezierSurface;
    TColStd_Array1OfReal u_ends(1, surface.NbUIntervals(GeomAbs_CN) + 1), v_ends(1, surface.NbVIntervals(GeomAbs_CN) + 1);
    surface.UIntervals(u_ends, GeomAbs_CN);
    surface.VIntervals(v_ends, GeomAbs_CN);
    const std::vector<double> us =
        sample_parameters(u_ends, spline ? kSamplesPerDegree * (surface.UDegree() + 1) : kAnalyticSamples,
                          kMostSurfaceSamples);
    const std::vector<double> vs =
        sample_parameters(v_ends, spline ? kSamplesPerDegree * (surface.VDegree() + 1) : kAnalyticSamples,
                          kMostSurfaceSamples);
    const size_t nu = us.size(), nv = vs.size();
    std::vector<double> h(nu * nv);
    for (size_t i = 0; i < nu; ++i)
        for (size_t j = 0; j < nv; ++j) h[i * nv + j] = gp_Vec(surface.Value(us[i], vs[j]).XYZ()).Dot(d);
    std::unique_ptr<BRepTopAdaptor_FClass2d> inside;
    for (size_t i = 0; i < nu; ++i)
        for (size_t j = 0; j < nv; ++j) {
            bool highest = true;
            for (size_t a = i > 0 ? i - 1 : 0; highest && a <= std::min(i + 1, nu - 1); ++a)
                for (size_t b = j > 0 ? j - 1 : 0; highest && b <= std::min(j + 1, nv - 1); ++b)
                    highest = h[a * nv + b] <= h[i * nv + j];
            double u = us[i], v = vs[j];
            if (!highest || !settle_on_surface(surface, d, u0, u1, v0, v1, u, v)) continue;
            if (!inside) inside = std::make_unique<BRepTopAdaptor_FClass2d>(face, Precision::PConfusion());
            if (inside->Perform(gp_Pnt2d(u, v)) != TopAbs_OUT) out.push_back({surface.Value(u, v), face});
        }
}

// The face or edge tag of the object's body (or the object itself) that holds the support.
tag_t tag_of_support(tag_t object, const TopoDS_Shape& support, const gp_Pnt& point) {
    const host::Object* o = host::find(object);
    const tag_t body = (o && o->subtype != HM_solid_body_subtype) ? o->owner : object;
    if (support.ShapeType() == TopAbs_FACE || support.ShapeType() == TopAbs_EDGE) {
        const tag_t t = host::tag_of_subshape(body, support);
        if (t) return t;
    }
    // A vertex: an edge through it.
    if (support.ShapeType() == TopAbs_VERTEX && host::find_body(body)) {
        const gp_Pnt v = BRep_Tool::Pnt(TopoDS::Vertex(support));
        for (tag_t e : host::body_edges(body)) {
            const host::Object* edge = host::find(e);
            if (!edge) continue;
            TopoDS_Vertex a, b;
            TopExp::Vertices(TopoDS::Edge(edge->shape), a, b);
            if ((!a.IsNull() && BRep_Tool::Pnt(a).Distance(v) <= 1e-7) ||
                (!b.IsNull() && BRep_Tool::Pnt(b).Distance(v) <= 1e-7))
                return e;
        }
    }
    (void)point;
    return object;
}

int type_of_face(const BRepAdaptor_Surface& s) {
    switch (s.GetType()) {
    case GeomAbs_Plane:
        return HM_FACE_PLANAR;
    case GeomAbs_Sphere:
        return HM_FACE_SPHERICAL;
    case GeomAbs_Cylinder:
        return HM_FACE_CYLINDRICAL;
    case GeomAbs_Cone:
        return HM_FACE_CONICAL;
    case GeomAbs_Torus:
        return HM_FACE_TOROIDAL;
    default:
        return HM_FACE_PARAMETRIC;
    }
}

}  // namespace

int HM_MODL_ask_extreme(tag_t object, const double dir1[3], const double dir2[3], const double dir3[3],
                        tag_t* subentity, double point[3]) {
    return host::guarded(__func__, [&]() -> int {
        if (!dir1 || !dir2 || !dir3 || !subentity || !point) return HM_ERR_NULL_POINTER;
        *subentity = NULL_TAG;
        const host::Object* o = host::find(object);
        if (!o) return HM_ERR_INVALID_TAG;
        const TopoDS_Shape shape = host::operand_shape(object);
        if (shape.IsNull() || o->type == HM_point_type) return HM_ERR_WRONG_TYPE;
        gp_Vec dirs[3] = {gp_Vec(dir1[0], dir1[1], dir1[2]), gp_Vec(dir2[0], dir2[1], dir2[2]),
                          gp_Vec(dir3[0], dir3[1], dir3[2])};
        for (const gp_Vec& d : dirs)
            if (!(d.Magnitude() > 1e-12) || !std::isfinite(d.Magnitude())) return HM_ERR_BAD_ARGUMENT;
        for (gp_Vec& d : dirs) d.Normalize();
        // Candidates: the vertices, the points of each edge and those inside
        // each face where the height is greatest about them.
        const double tie = 1e-6 * std::max(1.0, host::distance_tolerance() * 100.0);
        std::vector<Candidate> candidates;
        TopTools_IndexedMapOfShape faces, edges, vertices;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
        for (int i = 1; i <= vertices.Extent(); ++i)
            candidates.push_back({BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))), vertices(i)});
        for (int i = 1; i <= edges.Extent(); ++i) edge_far_points(TopoDS::Edge(edges(i)), dirs, tie, candidates);
        for (int i = 1; i <= faces.Extent(); ++i) face_far_points(TopoDS::Face(faces(i)), dirs[0], candidates);
        if (candidates.empty()) return HM_ERR_GEOMETRY;
        size_t best = 0;
        for (size_t i = 1; i < candidates.size(); ++i)
            if (better(candidates[i].point, candidates[best].point, dirs, tie)) best = i;
        const Candidate& c = candidates[best];
        point[0] = c.point.X();
        point[1] = c.point.Y();
        point[2] = c.point.Z();
        *subentity = tag_of_support(object, c.support, c.point);
        return 0;
    });
}

int HM_MODL_ask_obj_dimensionality(tag_t object, double accuracy, int* dimensionality, double data[6]) {
    return host::guarded(__func__, [&]() -> int {
        if (!dimensionality || !data) return HM_ERR_NULL_POINTER;
        *dimensionality = 0;
        const host::Object* o = host::find(object);
        if (!o) return HM_ERR_INVALID_TAG;
        if (!(accuracy > 0.0)) return HM_ERR_BAD_ARGUMENT;
        const TopoDS_Shape shape = host::operand_shape(object);
        if (shape.IsNull()) return HM_ERR_WRONG_TYPE;
        for (int i = 0; i < 6; ++i) data[i] = 0.0;
        if (o->type == HM_point_type) return 0;
        const double tol = host::distance_tolerance();
        bool planar = true, first = true;
        gp_Pln plane;
        for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More() && planar; ex.Next()) {
            const TopoDS_Face& f = TopoDS::Face(ex.Current());
            GeomLib_IsPlanarSurface test(BRep_Tool::Surface(f), tol);
            if (!test.IsPlanar()) {
                planar = false;
                break;
            }
            const gp_Pln p = test.Plan();
            if (first) {
                plane = p;
                first = false;
            } else if (!p.Axis().IsParallel(plane.Axis(), 1e-9 + tol * 1e-3) || plane.Distance(p.Location()) > tol) {
                planar = false;
            }
        }
        if (first) {
            *dimensionality = 3;   // no faces: a curve or wire is not measured here
            return 0;
        }
        if (!planar) {
            *dimensionality = 3;
            return 0;
        }
        *dimensionality = 2;
        data[0] = plane.Location().X();
        data[1] = plane.Location().Y();
        data[2] = plane.Location().Z();
        data[3] = plane.Axis().Direction().X();
        data[4] = plane.Axis().Direction().Y();
        data[5] = plane.Axis().Direction().Z();
        return 0;
    });
}

int HM_MODL_ask_face_data(tag_t face, int* type, double point[3], double direction[3], double box[6],
                          double* radius, double* radius_data, int* normal_direction) {
    return host::guarded(__func__, [&]() -> int {
        if (!type || !point || !direction || !box || !radius || !radius_data || !normal_direction)
            return HM_ERR_NULL_POINTER;
        if (!host::find(face)) return HM_ERR_INVALID_TAG;
        const host::Object* o = host::find_face(face);
        if (!o) return HM_ERR_WRONG_TYPE;
        const TopoDS_Face& f = TopoDS::Face(o->shape);
        BRepAdaptor_Surface s(f);
        *type = type_of_face(s);
        *radius = 0.0;
        *radius_data = 0.0;
        *normal_direction = f.Orientation() == TopAbs_REVERSED ? -1 : 1;
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        gp_Pnt mid;
        gp_Vec normal;
        BRepGProp_Face props(f);
        props.Normal(0.5 * (u0 + u1), 0.5 * (v0 + v1), mid, normal);   // oriented with the face
        if (normal.Magnitude() > 0.0) normal.Normalize();
        gp_Pnt at = mid;
        switch (s.GetType()) {
        case GeomAbs_Plane:
            at = s.Plane().Location();
            break;
        case GeomAbs_Sphere:
            at = s.Sphere().Location();
            *radius = s.Sphere().Radius();
            break;
        case GeomAbs_Cylinder:
            at = s.Cylinder().Location();
            *radius = s.Cylinder().Radius();
            break;
        default:
            break;
        }
        point[0] = at.X();
        point[1] = at.Y();
        point[2] = at.Z();
        direction[0] = normal.X();
        direction[1] = normal.Y();
        direction[2] = normal.Z();
        const Bnd_Box b = host::face_box(f);
        b.Get(box[0], box[1], box[2], box[3], box[4], box[5]);
        return 0;
    });
}

int HM_MODL_ask_face_uv_minmax(tag_t face, double uv[4]) {
    return host::guarded(__func__, [&]() -> int {
        if (!uv) return HM_ERR_NULL_POINTER;
        if (!host::find(face)) return HM_ERR_INVALID_TAG;
        const host::Object* o = host::find_face(face);
        if (!o) return HM_ERR_WRONG_TYPE;
        BRepTools::UVBounds(TopoDS::Face(o->shape), uv[0], uv[1], uv[2], uv[3]);
        return 0;
    });
}

int HM_MODL_ask_face_foot(tag_t face, const double point[3], const double guess[2], double parm[2],
                          double foot[3]) {
    return host::guarded(__func__, [&]() -> int {
        if (!point || !parm || !foot) return HM_ERR_NULL_POINTER;
        if (!host::finite_values(point, 3) || (guess && !host::finite_values(guess, 2))) return HM_ERR_BAD_ARGUMENT;
        if (!host::find(face)) return HM_ERR_INVALID_TAG;
        const host::Object* o = host::find_face(face);
        if (!o) return HM_ERR_WRONG_TYPE;
        const TopoDS_Face& shape = TopoDS::Face(o->shape);
        double umin, umax, vmin, vmax;
        host::face_parameter_box(shape, umin, umax, vmin, vmax);
        const double du = umax - umin, dv = vmax - vmin;
        const BRepAdaptor_Surface& surface = host::face_surface(shape);
        const gp_Pnt p(point[0], point[1], point[2]);
        // The start: the guess, or the nearest of a coarse grid over the box.
        double u0 = 0.5 * (umin + umax), v0 = 0.5 * (vmin + vmax);
        if (guess) {
            u0 = umin + std::clamp(guess[0], 0.0, 1.0) * du;
            v0 = vmin + std::clamp(guess[1], 0.0, 1.0) * dv;
        } else {
            constexpr int kStartGrid = 8;
            double nearest = -1.0;
            for (int i = 0; i <= kStartGrid; ++i)
                for (int j = 0; j <= kStartGrid; ++j) {
                    const double u = umin + du * i / kStartGrid, v = vmin + dv * j / kStartGrid;
                    const double d = surface.Value(u, v).SquareDistance(p);
                    if (nearest < 0.0 || d < nearest) {
                        nearest = d;
                        u0 = u;
                        v0 = v;
                    }
                }
        }
        Extrema_GenLocateExtPS locate(surface);
        locate.Perform(p, u0, v0);
        if (!locate.IsDone()) return HM_ERR_GEOMETRY;
        double u = 0.0, v = 0.0;
        locate.Point().Parameter(u, v);
        const gp_Pnt at = locate.Point().Value();
        // A foot held on the box's edge: its parameters carried on to where
        // the surface's tangent plane there puts the point, so that how far
        // a foot lies beyond the face shows.
        const bool held = u <= umin || u >= umax || v <= vmin || v >= vmax;
        gp_Pnt q;
        gp_Vec su, sv;
        surface.D1(u, v, q, su, sv);
        const gp_Vec r(q, p);
        const double a = su.Dot(su), b = su.Dot(sv), c = sv.Dot(sv), det = a * c - b * b;
        if (held && det > 0.0) {
            const double ru = r.Dot(su), rv = r.Dot(sv);
            u += (c * ru - b * rv) / det;
            v += (a * rv - b * ru) / det;
        }
        parm[0] = du > 0.0 ? (u - umin) / du : 0.0;
        parm[1] = dv > 0.0 ? (v - vmin) / dv : 0.0;
        foot[0] = at.X();
        foot[1] = at.Y();
        foot[2] = at.Z();
        return 0;
    });
}

int HM_MODL_create_reverse_normal(tag_t sheet, tag_t* feature) {
    return host::guarded(__func__, [&]() -> int {
        if (!feature) return HM_ERR_NULL_POINTER;
        *feature = NULL_TAG;
        if (!host::find(sheet)) return HM_ERR_INVALID_TAG;
        host::Object* body = host::find_body(sheet);
        if (!body || !TopExp_Explorer(body->shape, TopAbs_FACE).More() ||
            TopExp_Explorer(body->shape, TopAbs_SOLID).More())
            return HM_ERR_WRONG_TYPE;
        const TopoDS_Shape reversed = body->shape.Reversed();
        host::replace_body_shape(sheet, reversed);
        *feature = host::create_feature("REVERSE_NORMAL", sheet).tag;
        return 0;
    });
}
