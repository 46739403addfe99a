// The foot of a point on a face through a projector kept per face. The
// projectors of the faces asked last are kept (a face is known by its
// shape, which each entry holds, so an entry never outlives its face's
// geometry); the oldest goes when a new face comes, a face's goes when its
// body is deleted, and all go when the model is emptied.
#include "geometry/face_projection.h"

#include "geometry/face_bounds.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_ExtPC.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace host {
namespace {

// Faces whose projectors are kept: enough for the faces of the bodies that
// one analysis asks in turn.
constexpr size_t kKeptFaces = 32;
// A Hessian of the distance this small against the surface's first
// fundamental form is flat (rounding of a point equally far from a whole
// circle of the surface), not a maximum.
constexpr double kFlatHessian = 1e-9;
// A foot this far inside a face that is its whole parameter box (a share of
// the box's range) is inside the face: well past the classifier's tolerance
// of its boundary.
constexpr double kInsideBox = 1e-6;

// An edge of the face: its curve in space and its curve on the face's
// surface over the same parameters.
struct BoundaryEdge {
    BRepAdaptor_Curve curve;
    Handle(Geom2d_Curve) on_surface;
};

struct FaceProjector {
    TopoDS_Face face;
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    bool projector_made = false;   // the point projector is set up when first needed
    bool surface = false;          // false: the face has no surface to project on
    // Whether a foot may be held on the parameter box's edges in u and in v:
    // not on a closed surface's, where the face may run across its seam.
    bool u_edges = false, v_edges = false;
    bool whole_box = false;   // the face is its whole parameter box
    GeomAPI_ProjectPointOnSurf projector;
    std::unique_ptr<BRepTopAdaptor_FClass2d> classifier;
    bool edges_made = false;   // the edges are gathered when first needed
    std::vector<BoundaryEdge> edges;
    std::unique_ptr<IntCurvesFace_Intersector> intersector;   // made when first asked
    std::unique_ptr<BRepAdaptor_Surface> adaptor;              // made when first asked
    std::unique_ptr<Bnd_Box> box;                              // made when first asked
};

std::list<FaceProjector>& kept() {
    static std::list<FaceProjector> faces;
    return faces;
}

// The face's projector, set up on first request and moved to the front.
FaceProjector& projector_of(const TopoDS_Face& face) {
    std::list<FaceProjector>& faces = kept();
    for (auto it = faces.begin(); it != faces.end(); ++it)
        if (it->face.IsEqual(face)) {
            faces.splice(faces.begin(), faces, it);
            return faces.front();
        }
    if (faces.size() >= kKeptFaces) faces.pop_back();
    faces.emplace_front();
    FaceProjector& p = faces.front();
    p.face = face;
    BRepTools::UVBounds(face, p.umin, p.umax, p.vmin, p.vmax);
    return p;
}

// The face's point projector, set up when a point is first projected on the
// face (a face that only lines are shot at never pays for it).
FaceProjector& with_point_projector(FaceProjector& p) {
    if (p.projector_made) return p;
    p.projector_made = true;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(p.face);
    if (!surface.IsNull()) {
        // Minima only, their samples sorted into a tree once: a later point
        // starts its search from the nearest sample instead of measuring to
        // every sample of the grid.
        p.projector.SetExtremaFlag(Extrema_ExtFlag_MIN);
        p.projector.Init(surface, p.umin, p.umax, p.vmin, p.vmax, Precision::Confusion(), Extrema_ExtAlgo_Tree);
        p.classifier = std::make_unique<BRepTopAdaptor_FClass2d>(p.face, Precision::PConfusion());
        p.u_edges = !surface->IsUClosed() && !surface->IsUPeriodic();
        p.v_edges = !surface->IsVClosed() && !surface->IsVPeriodic();
        p.whole_box = face_fills_rectangle(p.face, p.umin, p.umax, p.vmin, p.vmax);
        p.surface = true;
    }
    return p;
}

// The face's edges with a curve in space and on the surface (degenerate
// edges have neither: their point is an end of the edges beside them).
const std::vector<BoundaryEdge>& edges_of(FaceProjector& p) {
    if (p.edges_made) return p.edges;
    p.edges_made = true;
    for (TopExp_Explorer e(p.face, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge)) continue;
        double first = 0.0, last = 0.0;
        Handle(Geom2d_Curve) on_surface = BRep_Tool::CurveOnSurface(edge, p.face, first, last);
        if (on_surface.IsNull()) continue;
        p.edges.push_back({BRepAdaptor_Curve(edge), on_surface});
    }
    return p.edges;
}

// The nearest point of the face's edges to the point: distance, surface
// parameters and point; false when the face has no edge to measure to.
bool nearest_on_edges(FaceProjector& p, const gp_Pnt& point, double& distance, double& u, double& v,
                      gp_Pnt& nearest) {
    bool any = false;
    auto take = [&](const BoundaryEdge& edge, double t, const gp_Pnt& q) {
        const double d = q.Distance(point);
        if (any && d >= distance) return;
        any = true;
        distance = d;
        const gp_Pnt2d uv = edge.on_surface->Value(t);
        u = uv.X();
        v = uv.Y();
        nearest = q;
    };
    for (const BoundaryEdge& edge : edges_of(p)) {
        const double first = edge.curve.FirstParameter(), last = edge.curve.LastParameter();
        take(edge, first, edge.curve.Value(first));
        take(edge, last, edge.curve.Value(last));
        Extrema_ExtPC extrema(point, edge.curve, first, last);
        if (!extrema.IsDone()) continue;
        for (int i = 1; i <= extrema.NbExt(); ++i)
            if (extrema.IsMin(i)) take(edge, extrema.Point(i).Parameter(), extrema.Point(i).Value());
    }
    return any;
}

// Whether the distance from the point to the surface is least at (u, v)
// among the surface's points about it: its Hessian there, that of half the
// squared distance (the first fundamental form less the second scaled by the
// point's height over the surface), has no negative curvature. A point on a
// cylinder's axis, equally far from the whole circle, counts as least.
bool distance_least_about(const BRepAdaptor_Surface& surface, double u, double v, const gp_Pnt& point) {
    gp_Pnt s;
    gp_Vec su, sv, suu, svv, suv;
    surface.D2(u, v, s, su, sv, suu, svv, suv);
    const gp_Vec off(point, s);
    const double huu = su.Dot(su) + off.Dot(suu), hvv = sv.Dot(sv) + off.Dot(svv), huv = su.Dot(sv) + off.Dot(suv);
    const double scale = su.Dot(su) * sv.Dot(sv);
    return huu >= -kFlatHessian * su.Dot(su) && hvv >= -kFlatHessian * sv.Dot(sv) &&
           huu * hvv - huv * huv >= -kFlatHessian * scale;
}

}  // namespace

bool nearest_on_face(const TopoDS_Face& face, const gp_Pnt& point, double& u, double& v, gp_Pnt& nearest) {
    FaceProjector& p = with_point_projector(projector_of(face));
    bool any = false;
    double distance = std::numeric_limits<double>::infinity();
    if (p.surface) {
        p.projector.Perform(point);
        if (p.projector.IsDone() && p.projector.NbPoints() > 0) {
            // The surface's foot inside the face is the face's nearest point
            // when the distance is least there among the points about it. The
            // projection onto a cylinder, cone or sphere answers its far side
            // as a foot too (where the distance is greatest round the axis),
            // and for a point whose near foot lies past the face's edge that
            // far one is all it answers: it is then only one of the candidates
            // below, with the edges.
            p.projector.LowerDistanceParameters(u, v);
            if (p.classifier->Perform(gp_Pnt2d(u, v)) == TopAbs_IN &&
                distance_least_about(face_surface(face), u, v, point)) {
                nearest = p.projector.NearestPoint();
                return true;
            }
            // Otherwise the nearest is another extremum of the surface inside
            // the face, or lies on the boundary.
            for (int i = 1; i <= p.projector.NbPoints(); ++i) {
                double ui = 0.0, vi = 0.0;
                p.projector.Parameters(i, ui, vi);
                const double d = p.projector.Distance(i);
                if (d >= distance || p.classifier->Perform(gp_Pnt2d(ui, vi)) == TopAbs_OUT) continue;
                any = true;
                distance = d;
                u = ui;
                v = vi;
                nearest = p.projector.Point(i);
            }
        }
    }
    double de = 0.0, ue = 0.0, ve = 0.0;
    gp_Pnt qe;
    if (nearest_on_edges(p, point, de, ue, ve, qe) && (!any || de < distance)) {
        any = true;
        u = ue;
        v = ve;
        nearest = qe;
    }
    return any;
}

bool nearest_on_face_from(const TopoDS_Face& face, const gp_Pnt& point, double& u, double& v, gp_Pnt& nearest) {
    constexpr int kNewtonSteps = 12;
    FaceProjector& p = with_point_projector(projector_of(face));
    if (p.surface) {
        const BRepAdaptor_Surface& surface = face_surface(face);
        // Across a closed surface's seam a step out of the box ends the steps.
        const bool u_edges = p.u_edges, v_edges = p.v_edges;
        double a = u, b = v;
        for (int step = 0; step < kNewtonSteps; ++step) {
            gp_Pnt s;
            gp_Vec su, sv, suu, svv, suv;
            surface.D2(a, b, s, su, sv, suu, svv, suv);
            const gp_Vec r(point, s);
            const double gu = r.Dot(su), gv = r.Dot(sv);
            const double huu = su.Dot(su) + r.Dot(suu), hvv = sv.Dot(sv) + r.Dot(svv), huv = su.Dot(sv) + r.Dot(suv);
            // A parameter at the box's edge where the distance falls outward
            // is held there: the point's foot lies past the edge, its nearest
            // point about here on the edge. The other steps along the edge.
            const bool hold_u = u_edges && ((a <= p.umin && gu > 0.0) || (a >= p.umax && gu < 0.0));
            const bool hold_v = v_edges && ((b <= p.vmin && gv > 0.0) || (b >= p.vmax && gv < 0.0));
            double du = 0.0, dv = 0.0;
            if (!hold_u && !hold_v) {
                const double det = huu * hvv - huv * huv;
                if (!(det > 0.0) || !(huu > 0.0)) break;
                du = -(hvv * gu - huv * gv) / det;
                dv = -(huu * gv - huv * gu) / det;
            } else if (!hold_u) {
                if (!(huu > 0.0)) break;
                du = -gu / huu;
            } else if (!hold_v) {
                if (!(hvv > 0.0)) break;
                dv = -gv / hvv;
            }
            // A step out of the box is cut at its edge, from where the
            // steps go on.
            const double next_a = u_edges ? std::clamp(a + du, p.umin, p.umax) : a + du;
            const double next_b = v_edges ? std::clamp(b + dv, p.vmin, p.vmax) : b + dv;
            du = next_a - a;
            dv = next_b - b;
            a = next_a;
            b = next_b;
            if (!(a >= p.umin && a <= p.umax && b >= p.vmin && b <= p.vmax)) break;
            if ((su * du + sv * dv).Magnitude() > Precision::Confusion()) continue;
            // Settled: a foot inside the face, or one held on the box's edge
            // where the face's boundary runs along it.
            const bool on_box_edge = a <= p.umin || a >= p.umax || b <= p.vmin || b >= p.vmax;
            const double margin_u = kInsideBox * (p.umax - p.umin), margin_v = kInsideBox * (p.vmax - p.vmin);
            const bool well_inside = p.whole_box && a > p.umin + margin_u && a < p.umax - margin_u &&
                                     b > p.vmin + margin_v && b < p.vmax - margin_v;
            const TopAbs_State state = well_inside ? TopAbs_IN : p.classifier->Perform(gp_Pnt2d(a, b));
            if (state == TopAbs_IN || (state == TopAbs_ON && on_box_edge)) {
                u = a;
                v = b;
                nearest = surface.Value(a, b);
                return true;
            }
            break;
        }
    }
    return nearest_on_face(face, point, u, v, nearest);
}

IntCurvesFace_Intersector& face_intersector(const TopoDS_Face& face) {
    FaceProjector& p = projector_of(face);
    if (!p.intersector) p.intersector = std::make_unique<IntCurvesFace_Intersector>(face, Precision::Confusion());
    return *p.intersector;
}

const BRepAdaptor_Surface& face_surface(const TopoDS_Face& face) {
    FaceProjector& p = projector_of(face);
    if (!p.adaptor) p.adaptor = std::make_unique<BRepAdaptor_Surface>(face);
    return *p.adaptor;
}

const Bnd_Box& kept_face_box(const TopoDS_Face& face) {
    FaceProjector& p = projector_of(face);
    if (!p.box) p.box = std::make_unique<Bnd_Box>(face_box(face));
    return *p.box;
}

void forget_face_projectors(const TopoDS_Shape& shape) {
    std::list<FaceProjector>& faces = kept();
    if (faces.empty() || shape.IsNull()) return;
    TopTools_IndexedMapOfShape of_shape;
    TopExp::MapShapes(shape, TopAbs_FACE, of_shape);
    faces.remove_if([&](const FaceProjector& p) { return of_shape.Contains(p.face); });
}

void forget_all_face_projectors() { kept().clear(); }

size_t kept_face_projectors() { return kept().size(); }

void face_parameter_box(const TopoDS_Face& face, double& umin, double& umax, double& vmin, double& vmax) {
    const FaceProjector& p = projector_of(face);
    umin = p.umin;
    umax = p.umax;
    vmin = p.vmin;
    vmax = p.vmax;
}

}  // namespace host
