// Bounding boxes (absolute and aligned to a coordinate system) and the
// minimum distance between two objects.
#include "core/kernel_guard.h"
#include "geometry/bodies.h"
#include "geometry/face_bounds.h"
#include "geometry/geometry.h"

#include "omvra.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Conic.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Disagreement between the kernel's two boxes, relative to the extent,
// below which the optimal box's side stands.
constexpr double kBoxResolution = 1.0e-7;

// The least (sense -1) or greatest (sense +1) value of one coordinate over
// the shape: the minimum distance from a plane across that axis, placed
// outside a box known to contain the shape. False when the kernel finds no
// distance.
bool extreme_by_distance(const TopoDS_Shape& shape, const double lo[3], const double hi[3], int axis, int sense,
                         double& value) {
    double span = 0.0;
    for (int i = 0; i < 3; ++i) span = std::max(span, hi[i] - lo[i]);
    span = std::max(span, 1.0);
    double centre[3];
    for (int i = 0; i < 3; ++i) centre[i] = 0.5 * (lo[i] + hi[i]);
    const double at = sense > 0 ? hi[axis] + span : lo[axis] - span;
    centre[axis] = at;
    const gp_Dir normal(axis == 0 ? 1 : 0, axis == 1 ? 1 : 0, axis == 2 ? 1 : 0);
    const gp_Pln plane(gp_Pnt(centre[0], centre[1], centre[2]), normal);
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(plane, -2.0 * span, 2.0 * span, -2.0 * span, 2.0 * span).Face();
    BRepExtrema_DistShapeShape distance(shape, face);
    if (!distance.IsDone() || distance.NbSolution() < 1) return false;
    value = at - sense * distance.Value();
    return std::isfinite(value);
}

// The height of a point over the plane through the origin with the unit normal.
double height(const gp_Pnt& p, const gp_XYZ& origin, const gp_XYZ& normal) {
    return (p.XYZ() - origin).Dot(normal);
}

// The least height of the poles `from` to `to` of a B-spline: every point of
// a span lies in the hull of the poles that bear on it, the weights being
// positive, so none stands lower.
double least_pole_height(const Geom_BSplineCurve& curve, int from, int to, const gp_XYZ& origin,
                         const gp_XYZ& normal) {
    double least = std::numeric_limits<double>::infinity();
    for (int i = from; i <= to; ++i) least = std::min(least, height(curve.Pole(i), origin, normal));
    return least;
}

// Lowers `least` to the least height of a piece of a B-spline whose poles
// all bear on it: its points at the ends, quarters and middle stand over the
// least height and its poles under it; halved until the two meet within the
// resolution, a half whose poles stand no lower than the least found passed
// over.
void lower_on_piece(const Geom_BSplineCurve& piece, const gp_XYZ& origin, const gp_XYZ& normal,
                    double resolution, int depth, double& least) {
    constexpr int kDeepest = 40;
    if (least_pole_height(piece, 1, piece.NbPoles(), origin, normal) >= least - resolution) return;
    const double a = piece.FirstParameter(), b = piece.LastParameter();
    for (int k = 0; k <= 4; ++k) least = std::min(least, height(piece.Value(a + 0.25 * k * (b - a)), origin, normal));
    if (depth >= kDeepest || least_pole_height(piece, 1, piece.NbPoles(), origin, normal) >= least - resolution)
        return;
    const double middle = 0.5 * (a + b);
    for (const auto& half : {std::make_pair(a, middle), std::make_pair(middle, b)}) {
        const Handle(Geom_BSplineCurve) part = Handle(Geom_BSplineCurve)::DownCast(piece.Copy());
        part->Segment(half.first, half.second);
        lower_on_piece(*part, origin, normal, resolution, depth + 1, least);
    }
}

// Lowers `least` to the least height of a B-spline curve: its spans in the
// order of their poles' least height, each searched on its own poles (the
// span's, copied, not the whole curve's) until the next span's poles stand
// no lower than the least found. A curve of hundreds of spans (an offset
// outline of lines and arcs joined) is searched only about its low point.
void lower_on_spline(const Geom_BSplineCurve& curve, const gp_XYZ& origin, const gp_XYZ& normal,
                     double resolution, double& least) {
    const int degree = curve.Degree(), poles = curve.NbPoles();
    TColStd_Array1OfReal flat(1, poles + degree + 1);
    curve.KnotSequence(flat);
    struct Span {
        double bound;
        int last_pole;   // the span's poles are last_pole - degree .. last_pole
    };
    std::vector<Span> spans;
    for (int s = degree + 1; s <= poles; ++s)
        if (flat(s) < flat(s + 1)) spans.push_back({least_pole_height(curve, s - degree, s, origin, normal), s});
    std::sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) { return x.bound < y.bound; });
    least = std::min({least, height(curve.StartPoint(), origin, normal), height(curve.EndPoint(), origin, normal)});
    for (const Span& span : spans) {
        if (span.bound >= least - resolution) break;
        // The span alone: its poles and the knots they stand on, clamped to
        // the span's range.
        const int first = span.last_pole - degree;
        TColgp_Array1OfPnt span_poles(1, degree + 1);
        TColStd_Array1OfReal span_weights(1, degree + 1), span_flat(1, 2 * degree + 2);
        for (int i = 0; i <= degree; ++i) {
            span_poles(i + 1) = curve.Pole(first + i);
            span_weights(i + 1) = curve.Weight(first + i);
        }
        for (int i = 1; i <= 2 * degree + 2; ++i) span_flat(i) = flat(first + i - 1);
        const int distinct = BSplCLib::KnotsLength(span_flat);
        TColStd_Array1OfReal knots(1, distinct);
        TColStd_Array1OfInteger mults(1, distinct);
        BSplCLib::Knots(span_flat, knots, mults);
        Geom_BSplineCurve piece(span_poles, span_weights, knots, mults, degree);
        piece.Segment(flat(span.last_pole), flat(span.last_pole + 1));
        lower_on_piece(piece, origin, normal, resolution, 0, least);
    }
}

// Lowers `least` to the least height of the edges' curves (lines, conics,
// Bezier and B-spline curves, exactly as B-splines), or false for an edge
// of any other curve or none.
bool lower_on_edges(const TopoDS_Shape& shape, const gp_XYZ& origin, const gp_XYZ& normal, double resolution,
                    double& least) {
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        double first = 0.0, last = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);   // placed
        if (curve.IsNull() || !(first < last)) return false;
        Handle(Geom_Curve) basis = curve;
        while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
            basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
        if (basis->IsKind(STANDARD_TYPE(Geom_Line))) {
            least = std::min({least, height(curve->Value(first), origin, normal),
                              height(curve->Value(last), origin, normal)});
            continue;
        }
        Handle(Geom_BSplineCurve) spline;
        if (basis->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) {
            spline = Handle(Geom_BSplineCurve)::DownCast(basis->Copy());
            spline->Segment(first, last);
        } else if (basis->IsKind(STANDARD_TYPE(Geom_Conic)) || basis->IsKind(STANDARD_TYPE(Geom_BezierCurve))) {
            spline = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(basis, first, last));
        }
        if (spline.IsNull()) return false;
        lower_on_spline(*spline, origin, normal, resolution, least);
    }
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX, TopAbs_EDGE); ex.More(); ex.Next())
        least = std::min(least, height(BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())), origin, normal));
    return true;
}

// The least (sense -1) or greatest (sense +1) value of one coordinate over
// a shape of curves alone, searched along their spans to the resolution;
// false for a shape with faces or with a curve of another kind. The
// kernel's distance from a plane face to a curve of hundreds of spans (an
// offset outline of lines and arcs joined) goes through every span's end,
// a tenth of a second where this search takes about a millisecond.
bool extreme_along_curves(const TopoDS_Shape& shape, int axis, int sense, double resolution, double& value) {
    if (TopExp_Explorer(shape, TopAbs_FACE).More()) return false;
    gp_XYZ normal(0.0, 0.0, 0.0);
    normal.SetCoord(axis + 1, -sense);
    double least = std::numeric_limits<double>::infinity();
    try {
        if (!lower_on_edges(shape, gp_XYZ(0.0, 0.0, 0.0), normal, resolution, least) || !std::isfinite(least))
            return false;
    } catch (const Standard_Failure&) {
        return false;
    }
    value = -sense * least;
    return true;
}

// The least height of the poles of a B-spline surface in rows u0..u1 and
// columns v0..v1: every point of a patch lies in the hull of the poles that
// bear on it, the weights being positive, so none stands lower.
double least_net_height(const Geom_BSplineSurface& surface, int u0, int u1, int v0, int v1, const gp_XYZ& origin,
                        const gp_XYZ& normal) {
    double least = std::numeric_limits<double>::infinity();
    for (int i = u0; i <= u1; ++i)
        for (int j = v0; j <= v1; ++j) least = std::min(least, height(surface.Pole(i, j), origin, normal));
    return least;
}

// Lowers `least` to the least height of a patch of a B-spline surface whose
// poles all bear on it: its points on a five by five grid stand over the least
// height and its poles under it; quartered until the two meet within the
// resolution, a quarter whose poles stand no lower than the least found
// passed over.
void lower_on_patch(const Geom_BSplineSurface& patch, const gp_XYZ& origin, const gp_XYZ& normal,
                    double resolution, int depth, double& least) {
    constexpr int kDeepest = 30;
    const int rows = patch.NbUPoles(), columns = patch.NbVPoles();
    if (least_net_height(patch, 1, rows, 1, columns, origin, normal) >= least - resolution) return;
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    patch.Bounds(u0, u1, v0, v1);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            least = std::min(least, height(patch.Value(u0 + 0.25 * i * (u1 - u0), v0 + 0.25 * j * (v1 - v0)), origin,
                                           normal));
    if (depth >= kDeepest || least_net_height(patch, 1, rows, 1, columns, origin, normal) >= least - resolution)
        return;
    const double um = 0.5 * (u0 + u1), vm = 0.5 * (v0 + v1);
    for (const auto& u : {std::make_pair(u0, um), std::make_pair(um, u1)})
        for (const auto& v : {std::make_pair(v0, vm), std::make_pair(vm, v1)}) {
            const Handle(Geom_BSplineSurface) part = Handle(Geom_BSplineSurface)::DownCast(patch.Copy());
            part->Segment(u.first, u.second, v.first, v.second);
            lower_on_patch(*part, origin, normal, resolution, depth + 1, least);
        }
}

// The distinct knots and their multiplicities of a run of a flat knot sequence.
struct KnotRun {
    TColStd_Array1OfReal knots;
    TColStd_Array1OfInteger mults;
};
KnotRun knots_of(const TColStd_Array1OfReal& flat, int first, int count) {
    TColStd_Array1OfReal run(1, count);
    for (int i = 1; i <= count; ++i) run(i) = flat(first + i - 1);
    const int distinct = BSplCLib::KnotsLength(run);
    KnotRun out{TColStd_Array1OfReal(1, distinct), TColStd_Array1OfInteger(1, distinct)};
    BSplCLib::Knots(run, out.knots, out.mults);
    return out;
}

// Lowers `least` to the least height of a B-spline surface: its patches (a
// span across and a span along) in the order of their poles' least height,
// each searched on its own poles (the patch's, copied, not the whole
// surface's) until the next patch's poles stand no lower than the least
// found. A sheet lofted through a hundred and more sections is searched
// only about its low point.
void lower_on_surface(const Geom_BSplineSurface& surface, const gp_XYZ& origin, const gp_XYZ& normal,
                      double resolution, double& least) {
    const int du = surface.UDegree(), dv = surface.VDegree();
    const int nu = surface.NbUPoles(), nv = surface.NbVPoles();
    const TColStd_Array1OfReal& fu = surface.UKnotSequence();
    const TColStd_Array1OfReal& fv = surface.VKnotSequence();
    struct Patch {
        double bound;
        int last_u, last_v;   // the patch's poles are last_u - du .. last_u by last_v - dv .. last_v
    };
    // Each pole's height, worked out once for the patches it bears on.
    const TColgp_Array2OfPnt& net = surface.Poles();
    std::vector<double> heights(static_cast<size_t>(nu) * nv);
    for (int i = 1; i <= nu; ++i)
        for (int j = 1; j <= nv; ++j)
            heights[(i - 1) * nv + (j - 1)] =
                (net(net.LowerRow() + i - 1, net.LowerCol() + j - 1).XYZ() - origin).Dot(normal);
    std::vector<Patch> patches;
    for (int s = du + 1; s <= nu; ++s) {
        if (!(fu(fu.Lower() + s - 1) < fu(fu.Lower() + s))) continue;
        for (int t = dv + 1; t <= nv; ++t) {
            if (!(fv(fv.Lower() + t - 1) < fv(fv.Lower() + t))) continue;
            double bound = std::numeric_limits<double>::infinity();
            for (int i = s - du; i <= s; ++i)
                for (int j = t - dv; j <= t; ++j) bound = std::min(bound, heights[(i - 1) * nv + (j - 1)]);
            patches.push_back({bound, s, t});
        }
    }
    std::sort(patches.begin(), patches.end(), [](const Patch& x, const Patch& y) { return x.bound < y.bound; });
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    surface.Bounds(u0, u1, v0, v1);
    for (const double u : {u0, u1})
        for (const double v : {v0, v1}) least = std::min(least, height(surface.Value(u, v), origin, normal));
    for (const Patch& patch : patches) {
        if (patch.bound >= least - resolution) break;
        // The patch alone: its poles and the knots they stand on, clamped to
        // the patch's ranges.
        const int first_u = patch.last_u - du, first_v = patch.last_v - dv;
        TColgp_Array2OfPnt poles(1, du + 1, 1, dv + 1);
        TColStd_Array2OfReal weights(1, du + 1, 1, dv + 1);
        for (int i = 0; i <= du; ++i)
            for (int j = 0; j <= dv; ++j) {
                poles(i + 1, j + 1) = surface.Pole(first_u + i, first_v + j);
                weights(i + 1, j + 1) = surface.Weight(first_u + i, first_v + j);
            }
        const KnotRun ku = knots_of(fu, fu.Lower() + first_u - 1, 2 * du + 2);
        const KnotRun kv = knots_of(fv, fv.Lower() + first_v - 1, 2 * dv + 2);
        Geom_BSplineSurface piece(poles, weights, ku.knots, kv.knots, ku.mults, kv.mults, du, dv);
        piece.Segment(fu(fu.Lower() + patch.last_u - 1), fu(fu.Lower() + patch.last_u),
                      fv(fv.Lower() + patch.last_v - 1), fv(fv.Lower() + patch.last_v));
        lower_on_patch(piece, origin, normal, resolution, 0, least);
    }
}

// The B-spline surfaces of a shape made of faces alone, each face the
// whole of its surface (bounded by the sides of the surface's parameter
// rectangle, one wire); empty when any face is otherwise or anything lies
// outside the faces.
std::vector<Handle(Geom_BSplineSurface)> whole_spline_faces(const TopoDS_Shape& shape) {
    std::vector<Handle(Geom_BSplineSurface)> surfaces;
    if (TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More() ||
        TopExp_Explorer(shape, TopAbs_VERTEX, TopAbs_EDGE).More())
        return {};
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        const Handle(Geom_BSplineSurface) surface = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(face));
        if (surface.IsNull() || surface->IsUPeriodic() || surface->IsVPeriodic()) return {};
        double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
        surface->Bounds(u0, u1, v0, v1);
        if (!host::face_fills_rectangle(face, u0, u1, v0, v1)) return {};
        surfaces.push_back(surface);
    }
    return surfaces;
}

// The tight box of a shape of whole B-spline faces alone, each side
// searched along the surfaces' patches to the resolution; false for any
// other shape. The kernel's optimal box samples a sheet lofted through a
// hundred and more sections all over, and the minimum distance from a plane
// that settles its sides goes over it again, most of a second where this
// search takes a few milliseconds.
bool box_of_spline_faces(const TopoDS_Shape& shape, const Bnd_Box& container, double lo[3], double hi[3]) {
    const std::vector<Handle(Geom_BSplineSurface)> surfaces = whole_spline_faces(shape);
    if (surfaces.empty() || container.IsVoid()) return false;
    double outer_lo[3], outer_hi[3];
    container.Get(outer_lo[0], outer_lo[1], outer_lo[2], outer_hi[0], outer_hi[1], outer_hi[2]);
    try {
        for (int axis = 0; axis < 3; ++axis) {
            const double resolution = kBoxResolution * std::max(1.0, outer_hi[axis] - outer_lo[axis]);
            for (const int sense : {-1, +1}) {
                gp_XYZ normal(0.0, 0.0, 0.0);
                normal.SetCoord(axis + 1, -sense);
                double least = std::numeric_limits<double>::infinity();
                for (const Handle(Geom_BSplineSurface)& surface : surfaces)
                    lower_on_surface(*surface, gp_XYZ(0.0, 0.0, 0.0), normal, resolution, least);
                if (!std::isfinite(least)) return false;
                (sense < 0 ? lo : hi)[axis] = -sense * least;
            }
        }
    } catch (const Standard_Failure&) {
        return false;
    }
    return true;
}

// Box of a shape: tight (exact geometry, tolerances left out) or widened by
// the shape's tolerances. False when the shape has no extent at all.
//
// The kernel's optimal box searches each surface for its extremes and can
// stop short of one on a freeform surface (an ellipsoid scaled from a sphere
// lost 0.03 of its 3 mm reach) or on a torus. The containing box
// (host::shape_box: the kernel's plain box, taken from the exact curves and
// the surfaces' control nets, joined with the exact boxes of torus patches,
// which the plain box can cut short) holds the shape but may stand off it.
// Where the two disagree by more than the resolution, the side is settled by
// a search along the curves of a shape of curves alone, or by
// the minimum distance from a plane outside it, never beyond the containing
// box.
bool shape_box(const TopoDS_Shape& shape, bool expand, double lo[3], double hi[3]) {
    Bnd_Box box;
    if (shape.ShapeType() == TopAbs_VERTEX) {
        box.Add(BRep_Tool::Pnt(TopoDS::Vertex(shape)));
        if (expand) box.Enlarge(BRep_Tool::Tolerance(TopoDS::Vertex(shape)));
    } else if (expand) {
        box = host::shape_box(shape);
    } else {
        const Bnd_Box container = host::shape_box(shape);
        if (box_of_spline_faces(shape, container, lo, hi)) return true;
        BRepBndLib::AddOptimal(shape, box, false, false);
        if (container.IsVoid() || box.IsVoid()) return false;
        double outer_lo[3], outer_hi[3];
        container.Get(outer_lo[0], outer_lo[1], outer_lo[2], outer_hi[0], outer_hi[1], outer_hi[2]);
        box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        for (int i = 0; i < 3; ++i) {
            const double resolution = kBoxResolution * std::max(1.0, outer_hi[i] - outer_lo[i]);
            auto extreme = [&](int axis, int sense, double& value) {
                return extreme_along_curves(shape, axis, sense, resolution, value) ||
                       extreme_by_distance(shape, outer_lo, outer_hi, axis, sense, value);
            };
            double v = 0.0;
            if (lo[i] - outer_lo[i] > resolution && extreme(i, -1, v))
                lo[i] = std::clamp(std::min(lo[i], v), outer_lo[i], lo[i]);
            if (outer_hi[i] - hi[i] > resolution && extreme(i, +1, v))
                hi[i] = std::clamp(std::max(hi[i], v), hi[i], outer_hi[i]);
        }
        return true;
    }
    if (box.IsVoid()) return false;
    box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    return true;
}

// The plane of a plane or datum object, whose shape is the plane's square of
// half-size kPlaneHalfSize about its origin; false for any other object.
bool plane_object(tag_t object, gp_Pln& plane) {
    const host::Object* o = host::find(object);
    if (!o || !o->shape.IsNull() || !o->curve.IsNull() || o->surface.IsNull()) return false;
    const Handle(Geom_Plane) surface = Handle(Geom_Plane)::DownCast(o->surface);
    if (surface.IsNull()) return false;
    plane = surface->Pln();
    return true;
}

// The stretches of an edge's B-spline of many spans that can come nearest to
// the plane within the kernel's precision, as edges on the same curve; the
// shape as it is otherwise. A span comes no nearer than its poles (it lies in
// their hull) and no span is nearer than the nearest span end, so that spans
// farther are left out, ties kept. The kernel's distance from a plane to a
// curve of hundreds of spans (an offset outline of lines and arcs joined)
// goes through every span end and gathers every span's extremum, and the
// outline's lateral extremes cost the instrument panel about a tenth of a
// second.
TopoDS_Shape nearest_stretch(const TopoDS_Shape& shape, const gp_Pln& plane) {
    constexpr int kManySpans = 16;
    if (shape.ShapeType() != TopAbs_EDGE) return shape;
    TopLoc_Location location;
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(shape), location, first, last);
    if (curve.IsNull() || !location.IsIdentity() || !(first < last)) return shape;
    Handle(Geom_Curve) basis = curve;
    while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
    const Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(basis);
    if (spline.IsNull() || spline->IsPeriodic()) return shape;
    const int degree = spline->Degree(), poles = spline->NbPoles();
    const gp_XYZ origin = plane.Location().XYZ(), normal = plane.Axis().Direction().XYZ();
    std::vector<double> heights(poles + 1);
    for (int i = 1; i <= poles; ++i) {
        const gp_Pnt pole = spline->Pole(i);
        double u = 0.0, v = 0.0;
        ElSLib::Parameters(plane, pole, u, v);
        // Feet inside the plane's square, well clear of its edges.
        if (std::fabs(u) > 0.5 * host::kPlaneHalfSize || std::fabs(v) > 0.5 * host::kPlaneHalfSize) return shape;
        heights[i] = height(pole, origin, normal);
    }
    TColStd_Array1OfReal flat(1, poles + degree + 1);
    spline->KnotSequence(flat);
    struct Span {
        double from, to, bound;
    };
    std::vector<Span> spans;
    double nearest = std::fabs(height(curve->Value(last), origin, normal));
    for (int s = degree + 1; s <= poles; ++s) {
        const double from = std::max(flat(s), first), to = std::min(flat(s + 1), last);
        if (!(from < to)) continue;
        const auto [low, high] = std::minmax_element(heights.begin() + (s - degree), heights.begin() + s + 1);
        spans.push_back({from, to, *low <= 0.0 && *high >= 0.0 ? 0.0 : std::min(std::fabs(*low), std::fabs(*high))});
        nearest = std::min(nearest, std::fabs(height(curve->Value(from), origin, normal)));
    }
    if (spans.size() < static_cast<size_t>(kManySpans)) return shape;
    // The runs of spans that can come as near, as stretches of the curve: a
    // few (the nearest point of a closed outline may sit at its seam, the
    // run split between its first spans and its last), covering at most half
    // the curve; otherwise the curve is asked whole.
    constexpr size_t kMostStretches = 4;
    const double reach = nearest + 2.0 * Precision::Confusion();
    std::vector<std::pair<double, double>> stretches;
    size_t covered = 0;
    for (size_t k = 0; k < spans.size(); ++k) {
        if (spans[k].bound > reach) continue;
        ++covered;
        if (!stretches.empty() && stretches.back().second == spans[k].from)
            stretches.back().second = spans[k].to;
        else
            stretches.push_back({spans[k].from, spans[k].to});
    }
    if (stretches.empty() || stretches.size() > kMostStretches || 2 * covered > spans.size()) return shape;
    if (stretches.size() == 1) return BRepBuilderAPI_MakeEdge(curve, stretches[0].first, stretches[0].second).Edge();
    TopoDS_Compound pieces;
    BRep_Builder builder;
    builder.MakeCompound(pieces);
    for (const auto& [from, to] : stretches) builder.Add(pieces, BRepBuilderAPI_MakeEdge(curve, from, to).Edge());
    return pieces;
}

// The object's shape, or the codes of a missing or shapeless object.
int operand(tag_t object, TopoDS_Shape& shape) {
    if (!host::find(object)) return HM_ERR_INVALID_TAG;
    shape = host::operand_shape(object);
    return shape.IsNull() ? HM_ERR_WRONG_TYPE : 0;
}

}  // namespace

int HM_MODL_ask_bounding_box(tag_t object, double box[6]) {
    return host::guarded(__func__, [&]() -> int {
        if (!box) return HM_ERR_NULL_POINTER;
        TopoDS_Shape shape;
        if (int r = operand(object, shape)) return r;
        double lo[3], hi[3];
        if (!shape_box(shape, false, lo, hi)) return HM_ERR_GEOMETRY;
        for (int i = 0; i < 3; ++i) {
            box[i] = lo[i];
            box[i + 3] = hi[i];
        }
        return 0;
    });
}

int HM_MODL_ask_bounding_box_aligned(tag_t object, tag_t csys, bool expand, double min_corner[3],
                                     double directions[3][3], double distances[3]) {
    return host::guarded(__func__, [&]() -> int {
        if (!min_corner || !directions || !distances) return HM_ERR_NULL_POINTER;
        TopoDS_Shape shape;
        if (int r = operand(object, shape)) return r;
        host::CsysData frame;
        if (int r = host::frame_of(csys, frame)) return r;
        const gp_Pnt origin(frame.origin[0], frame.origin[1], frame.origin[2]);
        const gp_Dir x(frame.matrix[0], frame.matrix[1], frame.matrix[2]);
        const gp_Dir y(frame.matrix[3], frame.matrix[4], frame.matrix[5]);
        const gp_Dir z(frame.matrix[6], frame.matrix[7], frame.matrix[8]);
        // Coordinates in the right-handed system (x, z ^ x, z); a left-handed
        // matrix has its y measured the other way.
        const gp_Ax3 axes(origin, z, x);
        const double y_sense = axes.YDirection().Dot(y) < 0.0 ? -1.0 : 1.0;
        gp_Trsf to_local;
        to_local.SetTransformation(axes);
        TopoDS_Shape local = BRepBuilderAPI_Transform(shape, to_local, true).Shape();
        double lo[3], hi[3];
        if (!shape_box(local, expand, lo, hi)) return HM_ERR_GEOMETRY;
        if (y_sense < 0.0) {
            double t = lo[1];
            lo[1] = -hi[1];
            hi[1] = -t;
        }
        const gp_XYZ corner = origin.XYZ() + x.XYZ() * lo[0] + y.XYZ() * lo[1] + z.XYZ() * lo[2];
        const gp_Dir axis[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            min_corner[i] = corner.Coord(i + 1);
            directions[i][0] = axis[i].X();
            directions[i][1] = axis[i].Y();
            directions[i][2] = axis[i].Z();
            distances[i] = hi[i] - lo[i];
        }
        return 0;
    });
}

int HM_MODL_ask_minimum_dist_2(tag_t object1, int guess1_given, const double guess1[3], tag_t object2,
                               int guess2_given, const double guess2[3], double* distance, double point1[3],
                               double point2[3], double* accuracy) {
    return host::guarded(__func__, [&]() -> int {
        if (!distance || !point1 || !point2 || !accuracy) return HM_ERR_NULL_POINTER;
        if ((guess1_given && !guess1) || (guess2_given && !guess2)) return HM_ERR_NULL_POINTER;
        auto shape_for = [](tag_t object, int given, const double* guess, TopoDS_Shape& shape) -> int {
            if (object == 0 && given) {
                shape = BRepBuilderAPI_MakeVertex(gp_Pnt(guess[0], guess[1], guess[2])).Vertex();
                return 0;
            }
            return operand(object, shape);
        };
        TopoDS_Shape s1, s2;
        if (int r = shape_for(object1, guess1_given, guess1, s1)) return r;
        if (int r = shape_for(object2, guess2_given, guess2, s2)) return r;
        if (gp_Pln plane; plane_object(object2, plane))
            s1 = nearest_stretch(s1, plane);
        else if (plane_object(object1, plane))
            s2 = nearest_stretch(s2, plane);
        BRepExtrema_DistShapeShape dist(s1, s2, Extrema_ExtFlag_MIN);
        if (!dist.IsDone() || dist.NbSolution() < 1) return HM_ERR_GEOMETRY;
        // Among equally near solutions, the one nearest to the guesses.
        int best = 1;
        double best_off = std::numeric_limits<double>::max();
        for (int i = 1; i <= dist.NbSolution(); ++i) {
            double off = 0.0;
            if (guess1_given) off += dist.PointOnShape1(i).Distance(gp_Pnt(guess1[0], guess1[1], guess1[2]));
            if (guess2_given) off += dist.PointOnShape2(i).Distance(gp_Pnt(guess2[0], guess2[1], guess2[2]));
            if (off < best_off) {
                best_off = off;
                best = i;
            }
        }
        const gp_Pnt p1 = dist.PointOnShape1(best), p2 = dist.PointOnShape2(best);
        *distance = dist.Value();
        for (int i = 0; i < 3; ++i) {
            point1[i] = p1.Coord(i + 1);
            point2[i] = p2.Coord(i + 1);
        }
        *accuracy = Precision::Confusion();
        return 0;
    });
}

int HM_MODL_ask_minimum_dist(tag_t object1, tag_t object2, int guess1_given, const double guess1[3],
                             int guess2_given, const double guess2[3], double* distance, double point1[3],
                             double point2[3]) {
    return host::guarded(__func__, [&]() -> int {
        double accuracy = 0.0;
        return HM_MODL_ask_minimum_dist_2(object1, guess1_given, guess1, object2, guess2_given, guess2, distance, point1,
                                          point2, &accuracy);
    });
}
