// Projection of curves onto faces, bodies and planes: along a direction (the
// section of the surface swept by the curve along the direction) or along
// the targets' normals (the kernel's projection, checked on each face and
// completed from the curve's feet where the kernel leaves a stretch out).
// The results are new curve objects in a tag set. Also the removal of
// coincident curves from a projection's output.
#include "core/checks.h"
#include "geometry/bodies.h"
#include "geometry/curves_internal.h"
#include "geometry/face_crossings.h"
#include "geometry/face_projection.h"

#include "kestrin.h"
#include "quillon.h"
#include "zelvadt.h"

#include <BRepAlgo_NormalProjection.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib.hxx>
#include <BRepProj_Projection.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ElCLib.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
constexpr int kLatestVersion = 1;
// Projection types of the request record.
constexpr int kAlongDirection = 0;
constexpr int kAlongNormals = 1;
constexpr int kTowardsPoint = 2;
constexpr int kLeaningToPoint = 4;
constexpr int kTowardsLine = 5;
constexpr int kBetweenDirections = 6;
// Points sampled along a curve projected towards a line, one ray each.
constexpr int kLineSamples = 33;

// The targets' shapes in one compound; false when one is not a target.
bool target_compound(int n, const tag_t* targets, TopoDS_Compound& compound, int& status) {
    BRep_Builder builder;
    builder.MakeCompound(compound);
    for (int i = 0; i < n; ++i) {
        const host::Object* o = host::find(targets[i]);
        if (!o) {
            status = HM_ERR_INVALID_TAG;
            return false;
        }
        const bool surface = o->type == HM_plane_type || o->type == HM_datum_type ||
                             (o->type == HM_solid_type && o->subtype != HM_solid_edge_subtype);
        const TopoDS_Shape shape = surface ? host::operand_shape(targets[i]) : TopoDS_Shape();
        if (shape.IsNull()) {
            status = HM_ERR_WRONG_TYPE;
            return false;
        }
        builder.Add(compound, shape);
    }
    return true;
}
// A usable direction: finite, in the model space and not zero.
bool usable_direction(const double v[3]) {
    return host::finite3(v) && gp_Vec(v[0], v[1], v[2]).Magnitude() > gp::Resolution();
}

// The request's numbers checked for its type: 0 or HM_ERR_BAD_ARGUMENT.
int checked_request(const CPROJ_data_t& d) {
    switch (d.projection_type) {
        case kAlongNormals: return 0;
        case kAlongDirection: return usable_direction(d.direction) ? 0 : HM_ERR_BAD_ARGUMENT;
        case kTowardsPoint: return host::finite3(d.point) ? 0 : HM_ERR_BAD_ARGUMENT;
        case kLeaningToPoint:
            return usable_direction(d.direction) && host::finite3(d.point) && std::isfinite(d.angle) &&
                           std::fabs(d.angle) < M_PI / 2.0
                       ? 0
                       : HM_ERR_BAD_ARGUMENT;
        case kTowardsLine: return host::finite3(d.point) && usable_direction(d.direction2) ? 0 : HM_ERR_BAD_ARGUMENT;
        case kBetweenDirections:
            return usable_direction(d.direction) && usable_direction(d.direction2) && host::finite3(d.point) &&
                           std::isfinite(d.value)
                       ? 0
                       : HM_ERR_BAD_ARGUMENT;
        default: return HM_ERR_BAD_ARGUMENT;
    }
}

gp_Vec unit_of(const double v[3]) { return gp_Vec(v[0], v[1], v[2]).Normalized(); }

// The curve's middle point.
gp_Pnt middle_of(const Handle(Geom_Curve)& c) { return c->Value(0.5 * (c->FirstParameter() + c->LastParameter())); }

// The pieces of a projection whose middle lies from the source curve along
// `sense` (within the tolerance of the curve itself); all when sense is zero.
std::vector<Handle(Geom_Curve)> on_side(const std::vector<Handle(Geom_Curve)>& pieces, const Handle(Geom_Curve)& source,
                                        const gp_Vec& sense, double tolerance) {
    if (sense.Magnitude() <= gp::Resolution()) return pieces;
    std::vector<Handle(Geom_Curve)> kept;
    for (const auto& piece : pieces) {
        const gp_Pnt m = middle_of(piece);
        double u = 0.0;
        gp_Pnt foot;
        if (!host::nearest_on_curve(source, m, u, foot)) continue;
        if (gp_Vec(foot, m).Dot(sense.Normalized()) >= -tolerance) kept.push_back(piece);
    }
    return kept;
}

// The curve projected along a direction onto the target: the section of the
// target with the surface swept by the curve along both senses of it.
std::vector<Handle(Geom_Curve)> along(const TopoDS_Edge& edge, const TopoDS_Shape& target, const gp_Vec& direction) {
    BRepProj_Projection projection(edge, target, gp_Dir(direction));
    return host::edge_curves(projection.IsDone() ? projection.Shape() : TopoDS_Shape());
}

// The first hit of the ray from p along d on the target, if any; throws
// when the kernel cannot tell where the ray crosses a face.
bool ray_hit(const TopoDS_Shape& target, const gp_Pnt& p, const gp_Vec& d, gp_Pnt& hit) {
    const gp_Lin ray(p, gp_Dir(d));
    double nearest = host::kFarAlongLine;
    for (TopExp_Explorer f(target, TopAbs_FACE); f.More(); f.Next()) {
        const auto crossings = host::line_face_crossings(TopoDS::Face(f.Current()), ray, 0.0, nearest);
        if (!crossings) throw Standard_Failure("line-face crossings failed");
        for (const host::FaceCrossing& crossing : *crossings)
            if (crossing.w < nearest) {
                nearest = crossing.w;
                hit = crossing.point;
            }
    }
    return nearest < host::kFarAlongLine;
}

// The curve projected towards a line: each sample along the perpendicular to
// the line, the runs of samples that land as splines through their hits.
std::vector<Handle(Geom_Curve)> towards_line(const Handle(Geom_Curve)& c, const TopoDS_Shape& target,
                                             const gp_Lin& line, double tolerance) {
    std::vector<Handle(Geom_Curve)> pieces;
    std::vector<gp_Pnt> run;
    auto close_run = [&] {
        if (run.size() >= 2) {
            Handle(Geom_Curve) s = host::interpolate(run, run.size() > 3 ? 3 : int(run.size()) - 1, false);
            if (!s.IsNull()) pieces.push_back(s);
        }
        run.clear();
    };
    for (int i = 0; i < kLineSamples; ++i) {
        const gp_Pnt p = c->Value(host::kernel_parameter(c, double(i) / (kLineSamples - 1)));
        const gp_Vec to_line(p, ElCLib::Value(ElCLib::Parameter(line, p), line));
        gp_Pnt hit;
        if (to_line.Magnitude() > tolerance && ray_hit(target, p, to_line, hit)) {
            if (run.empty() || hit.Distance(run.back()) > tolerance) run.push_back(hit);
        } else {
            close_run();
        }
    }
    close_run();
    return pieces;
}

// Projection along the normals. The kernel approximates each projected
// piece to its 3D tolerance by at most a number of polynomial segments of a
// continuity, and leaves out a piece whose approximation misses that
// tolerance: left at its defaults (1e-4, C2, 16 segments) it drops the
// projection of a polyline with more corners than segments, a contour
// lying on the face included. The approximation is asked within a share of
// the request's tolerance, no smoother than the curve (C0 across its
// corners) and with segments enough for each of its spans. On a bounded
// face the kernel projects over the face's parameter box and each piece is
// cut to the face here, from its curve on the surface. The answer is
// then checked face by face: a piece with a sampled point that is not the
// foot of the curve's point inside the face goes, and each stretch of the
// curve's shadow on the face (the curve points whose foot along the normal
// lies inside the face) that no piece covers is made from the feet of that
// stretch.
constexpr double kApproximationShare = 0.1;
constexpr int kKernelSegments = 16;    // the kernel's default: the fewest asked
constexpr int kKernelDegree = 14;      // the kernel's default
constexpr int kSegmentsPerSpan = 4;
constexpr int kMostSegments = 1000;
// Shadow samples: at least this many along the curve, and a few on each of
// its smooth spans.
constexpr int kShadowSamples = 48;
constexpr int kFewestPerSpan = 3;
constexpr int kPieceSamples = 17;      // points of a piece checked on the face
constexpr int kEdgeSteps = 40;         // bisection steps to the edge of an uncovered stretch
constexpr int kMostFeet = 257;         // feet of one span of a made piece
constexpr int kHalvings = 4;          // a stretch whose feet fit no piece is halved so often
constexpr int kNewtonSteps = 12;       // Newton's steps to a foot from the last one
// Samples of the surface along each direction of the box searched for a
// point's nearest foot: at least this many, more for a spline surface of
// many spans (its degree and one more on each).
constexpr int kFewestGridSamples = 32;
constexpr int kMostGridSamples = 128;
// A foot that moves more than this many times as far as its curve point
// (the feet of points at a quarter of the radius from a surface's axis move
// four times as far) is looked at closer: the feet jump there when they
// stay apart as the points between them close in.
constexpr double kMostStretch = 4.0;

// The approximation asked of the kernel's projection of the curve, as above.
void ask_approximation(BRepAlgo_NormalProjection& projection, const Handle(Geom_Curve)& c, double tolerance) {
    const GeomAdaptor_Curve adaptor(c);
    const GeomAbs_Shape continuity = std::min(adaptor.Continuity(), GeomAbs_C2);
    const int spans = std::max(1, adaptor.NbIntervals(GeomAbs_C2));
    const int segments = std::clamp(kSegmentsPerSpan * spans, kKernelSegments, kMostSegments);
    const double approximation = kApproximationShare * tolerance;
    projection.SetParams(approximation, approximation * approximation, continuity, kKernelDegree, segments);
}

// The kernel's projection of the edge onto an unbounded face, with the
// approximation asked as above; nothing where the kernel fails.
std::vector<Handle(Geom_Curve)> kernel_along_normals(const TopoDS_Edge& edge, const TopoDS_Face& face,
                                                     const Handle(Geom_Curve)& c, double tolerance) {
    BRepAlgo_NormalProjection projection(face);
    ask_approximation(projection, c, tolerance);
    projection.Add(edge);
    try {
        projection.Build();
        return host::edge_curves(projection.IsDone() ? projection.Projection() : TopoDS_Shape());
    } catch (const Standard_Failure&) {
        return {};
    }
}

// Whether the face has a surface and a bounded parameter box (an unbounded
// plane has not: the kernel's projection onto it is exact and has no edge
// to leave a piece at).
bool bounded(const TopoDS_Face& face) {
    if (BRep_Tool::Surface(face).IsNull()) return false;
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    return !Precision::IsInfinite(u0) && !Precision::IsInfinite(u1) && !Precision::IsInfinite(v0) &&
           !Precision::IsInfinite(v1);
}

// The feet of points on a face along its normal: the foot on the face's
// surface nearest to the point (searched over the face's parameter box
// widened by its own size, and over a whole period in a periodic
// direction), taken when the point lies off the surface along the normal
// there and the foot lies inside the face or on its edge. (The face's own
// nearest point will not do: past a cylinder's edge it is the edge, or a
// foot on the face's far side.)
class FaceShadow {
public:
    FaceShadow(const TopoDS_Face& face, double tolerance)
        : tolerance_(tolerance), classifier_(face, Precision::PConfusion()) {
        surface_ = BRep_Tool::Surface(face);
        BRepTools::UVBounds(face, u0_, u1_, v0_, v1_);
        double su0 = 0.0, su1 = 0.0, sv0 = 0.0, sv1 = 0.0;
        surface_->Bounds(su0, su1, sv0, sv1);
        const double du = u1_ - u0_, dv = v1_ - v0_;
        a0_ = surface_->IsUPeriodic() ? u0_ : std::max(su0, u0_ - du);
        a1_ = surface_->IsUPeriodic() ? u0_ + surface_->UPeriod() : std::min(su1, u1_ + du);
        b0_ = surface_->IsVPeriodic() ? v0_ : std::max(sv0, v0_ - dv);
        b1_ = surface_->IsVPeriodic() ? v0_ + surface_->VPeriod() : std::min(sv1, v1_ + dv);
        last_u_ = 0.5 * (u0_ + u1_);
        last_v_ = 0.5 * (v0_ + v1_);
    }
    // The foot of p, when p lies over the face along its normal.
    bool foot(const gp_Pnt& p, gp_Pnt& at) {
        bool inside = false;
        return surface_foot(p, at, inside) && inside;
    }
    // The foot of p on the face's surface when p lies off it along its
    // normal there, and whether the foot lies inside the face or on its edge.
    bool surface_foot(const gp_Pnt& p, gp_Pnt& at, bool& inside) {
        double u = last_u_, v = last_v_;
        if (!on_surface_near(p, u, v) && !nearest(p, u, v)) return false;
        last_u_ = u;
        last_v_ = v;
        gp_Vec du, dv;
        surface_->D1(u, v, at, du, dv);
        const gp_Vec off(at, p), normal = du.Crossed(dv);
        // Off the surface along its normal (anywhere at a pole).
        if (off.Magnitude() > tolerance_ && normal.Magnitude() > gp::Resolution()) {
            const gp_Dir n(normal);
            if ((off - gp_Vec(n) * off.Dot(gp_Vec(n))).Magnitude() > tolerance_) return false;
        }
        inside = holds(u, v);
        return true;
    }
    // Whether the surface's point at (u, v) lies inside the face or on its edge.
    bool holds(double u, double v) {
        if (surface_->IsUPeriodic()) u = into(u, u0_, surface_->UPeriod());
        if (surface_->IsVPeriodic()) v = into(v, v0_, surface_->VPeriod());
        return classifier_.Perform(gp_Pnt2d(u, v)) != TopAbs_OUT;
    }

private:
    // The surface's point nearest to p over the widened box: Newton's steps
    // from the nearest of the surface's samples over the box (a grid made on
    // the first point that needs it), and from the last foot, settling on a
    // least distance no further than that sample; the kernel's search where
    // neither settles so (its tree of the samples set up then).
    bool nearest(const gp_Pnt& p, double& u, double& v) {
        if (grid_.empty()) sample_grid();
        const GridPoint* best = &grid_.front();
        for (const GridPoint& g : grid_)
            if (g.point.SquareDistance(p) < best->point.SquareDistance(p)) best = &g;
        const double sample = best->point.Distance(p);
        double found = std::numeric_limits<double>::infinity();
        auto take = [&](double su, double sv) {
            if (!settles(p, su, sv)) return;
            const double d = surface_->Value(su, sv).Distance(p);
            if (d < found && d <= sample + Precision::Confusion()) {
                found = d;
                u = su;
                v = sv;
            }
        };
        take(best->u, best->v);
        take(last_u_, last_v_);
        if (found < std::numeric_limits<double>::infinity()) return true;
        return kernel_nearest(p, u, v);
    }
    // The kernel's search of the surface's point nearest to p over the
    // widened box (its samples sorted into a tree once, on the first point
    // that needs it: a point's search starts from its nearest sample).
    bool kernel_nearest(const gp_Pnt& p, double& u, double& v) {
        if (!searching_) {
            projector_.SetExtremaFlag(Extrema_ExtFlag_MIN);
            projector_.Init(surface_, a0_, a1_, b0_, b1_, Precision::Confusion(), Extrema_ExtAlgo_Tree);
            searching_ = true;
        }
        projector_.Perform(p);
        if (!projector_.IsDone() || projector_.NbPoints() < 1) return false;
        projector_.LowerDistanceParameters(u, v);
        return true;
    }
    // The surface's points over an even grid of the widened box, finer
    // where a spline surface has more spans.
    void sample_grid() {
        auto count = [](int spans, int degree) { return std::clamp(spans * (degree + 1), kFewestGridSamples, kMostGridSamples); };
        int nu = kFewestGridSamples, nv = kFewestGridSamples;
        if (const auto spline = Handle(Geom_BSplineSurface)::DownCast(surface_)) {
            nu = count(spline->NbUKnots() - 1, spline->UDegree());
            nv = count(spline->NbVKnots() - 1, spline->VDegree());
        }
        grid_.reserve(size_t(nu + 1) * size_t(nv + 1));
        for (int i = 0; i <= nu; ++i)
            for (int j = 0; j <= nv; ++j) {
                const double su = a0_ + (a1_ - a0_) * i / nu, sv = b0_ + (b1_ - b0_) * j / nv;
                grid_.push_back({su, sv, surface_->Value(su, sv)});
            }
    }
    // Newton's steps on the distance from p from (u, v): true when they
    // settle inside the widened box where the distance is least about the
    // foot (its Hessian positive at every step).
    bool settles(const gp_Pnt& p, double& u, double& v) const {
        for (int step = 0; step < kNewtonSteps; ++step) {
            gp_Pnt s;
            gp_Vec su, sv, suu, svv, suv;
            surface_->D2(u, v, s, su, sv, suu, svv, suv);
            const gp_Vec r(p, s);
            const double gu = r.Dot(su), gv = r.Dot(sv);
            const double huu = su.Dot(su) + r.Dot(suu), hvv = sv.Dot(sv) + r.Dot(svv),
                         huv = su.Dot(sv) + r.Dot(suv);
            const double det = huu * hvv - huv * huv;
            if (!(det > 0.0) || !(huu > 0.0)) return false;
            const double du = -(hvv * gu - huv * gv) / det, dv = -(huu * gv - huv * gu) / det;
            u += du;
            v += dv;
            if (!(u >= a0_ && u <= a1_ && v >= b0_ && v <= b1_)) return false;
            if ((su * du + sv * dv).Magnitude() <= Precision::Confusion()) return true;
        }
        return false;
    }
    // Newton's steps on the distance from p from (u, v), the foot of the
    // last point asked: true when they settle on a foot within the
    // tolerance of p (a point on the surface is its own nearest point, so
    // that no search is needed), otherwise the search.
    bool on_surface_near(const gp_Pnt& p, double& u, double& v) const {
        return settles(p, u, v) && surface_->Value(u, v).Distance(p) <= tolerance_;
    }
    // The periodic parameter moved by whole periods to the face's side of `from`.
    static double into(double w, double from, double period) {
        const double tolerance = Precision::PConfusion();
        while (w < from - tolerance) w += period;
        while (w >= from + period - tolerance) w -= period;
        return w;
    }
    double tolerance_;
    Handle(Geom_Surface) surface_;
    double u0_ = 0.0, u1_ = 0.0, v0_ = 0.0, v1_ = 0.0;   // the face's parameter box
    double a0_ = 0.0, a1_ = 0.0, b0_ = 0.0, b1_ = 0.0;   // the box searched
    double last_u_ = 0.0, last_v_ = 0.0;                 // the last foot's parameters
    struct GridPoint {
        double u, v;
        gp_Pnt point;
    };
    std::vector<GridPoint> grid_;                        // the surface's samples over the box searched
    bool searching_ = false;
    GeomAPI_ProjectPointOnSurf projector_;
    BRepTopAdaptor_FClass2d classifier_;
};

// Whether the point lies on the face within the tolerance.
bool on_face(const gp_Pnt& p, const TopoDS_Face& face, double tolerance) {
    double u = 0.0, v = 0.0;
    gp_Pnt nearest;
    return host::nearest_on_face(face, p, u, v, nearest) && p.Distance(nearest) <= tolerance;
}

// Whether the piece is the curve's shadow on the face: at each sample the
// piece's point is the foot of the curve's point at the same parameter (the
// kernel's pieces and those made from the feet keep the curve's
// parameters), inside the face or, at its edge, on the face. A piece lying
// on the face but made of other points' feet (the kernel's feet on a
// cylinder's far side of its axis) is none.
bool is_shadow_piece(const Handle(Geom_Curve)& piece, const Handle(Geom_Curve)& c, const TopoDS_Face& face,
                     FaceShadow& shadow, double tolerance) {
    const double u0 = piece->FirstParameter(), u1 = piece->LastParameter();
    const double slack = Precision::PConfusion();
    if (u0 < c->FirstParameter() - slack || u1 > c->LastParameter() + slack) return false;
    for (int k = 0; k < kPieceSamples; ++k) {
        const double t = std::clamp(u0 + (u1 - u0) * k / (kPieceSamples - 1), c->FirstParameter(), c->LastParameter());
        const gp_Pnt p = piece->Value(t);
        gp_Pnt foot;
        bool inside = false;
        if (!shadow.surface_foot(c->Value(t), foot, inside) || p.Distance(foot) > tolerance) return false;
        if (!inside && !on_face(p, face, tolerance)) return false;
    }
    return true;
}

// Whether a piece's range holds the curve's parameter t: the pieces keep
// the curve's parameters, and each was checked to be the curve's shadow
// over its range (at its ends and points between), so the piece holding t
// covers the foot there without that foot being found again.
bool held(const std::vector<Handle(Geom_Curve)>& pieces, double t) {
    const double slack = Precision::PConfusion();
    for (const auto& piece : pieces)
        if (t >= piece->FirstParameter() - slack && t <= piece->LastParameter() + slack) return true;
    return false;
}

// The curve's ends and corners (kernel parameters, ascending).
std::vector<double> span_ends(const Handle(Geom_Curve)& c) {
    std::vector<double> ends{c->FirstParameter()};
    for (double k : host::corner_parameters(c)) ends.push_back(k);
    ends.push_back(c->LastParameter());
    return ends;
}

struct Stretch {
    double first, last;
};

// The stretches of [first, last] over which the curve on the face's surface
// lies inside the face or on its edge: classified at samples (as many as
// the shadow's, at least a few on each of the source curve's spans over the
// range), the ends of each stretch found by bisection between them.
std::vector<Stretch> inside_stretches(const Handle(Geom2d_Curve)& on_surface, double first, double last, int spans,
                                      FaceShadow& shadow) {
    auto inside = [&](double t) {
        const gp_Pnt2d uv = on_surface->Value(t);
        return shadow.holds(uv.X(), uv.Y());
    };
    auto edge_between = [&](double in, double out) {
        for (int k = 0; k < kEdgeSteps; ++k) {
            const double mid = 0.5 * (in + out);
            (inside(mid) ? in : out) = mid;
        }
        return in;
    };
    const int n = std::max(kShadowSamples, kFewestPerSpan * spans);
    std::vector<Stretch> stretches;
    bool open = false;
    double previous = first, start = first;
    for (int k = 0; k <= n; ++k) {
        const double t = k == n ? last : first + (last - first) * k / n;
        const bool in = inside(t);
        if (in && !open) start = k == 0 ? t : edge_between(t, previous);
        if (!in && open) stretches.push_back({start, edge_between(previous, t)});
        open = in;
        previous = t;
    }
    if (open) stretches.push_back({start, last});
    return stretches;
}

// The kernel's projection of the edge onto the face's surface over the
// face's parameter box, with the approximation asked as above, each piece
// cut to its stretches inside the face. The kernel would cut each piece to
// the face by a Boolean section of the piece with the face, which costs
// more than the projection itself; here the piece's curve on the surface,
// made with it, is classified in the face instead (the checks that follow
// judge the pieces either way). Nothing where the kernel fails (its search
// for the projection's start throws on some curves crossing a face's edge),
// the shadow then being made from the feet.
std::vector<Handle(Geom_Curve)> kernel_pieces_inside(const TopoDS_Edge& edge, const TopoDS_Face& face,
                                                     const Handle(Geom_Curve)& c, double tolerance,
                                                     const std::vector<double>& ends, FaceShadow& shadow) {
    BRepAlgo_NormalProjection projection(face);
    ask_approximation(projection, c, tolerance);
    projection.SetLimit(false);
    projection.Add(edge);
    TopoDS_Shape result;
    try {
        projection.Build();
        if (!projection.IsDone()) return {};
        result = projection.Projection();
    } catch (const Standard_Failure&) {
        return {};
    }
    std::vector<Handle(Geom_Curve)> pieces;
    for (TopExp_Explorer e(result, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& piece_edge = TopoDS::Edge(e.Current());
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) on_surface = BRep_Tool::CurveOnSurface(piece_edge, face, first, last);
        for (const auto& piece : host::edge_curves(piece_edge)) {
            const double from = std::max(first, piece->FirstParameter()), to = std::min(last, piece->LastParameter());
            if (on_surface.IsNull() || !(to > from)) {
                pieces.push_back(piece);   // left whole: the checks judge it
                continue;
            }
            const int spans = 1 + static_cast<int>(std::count_if(ends.begin(), ends.end(),
                                                                 [&](double k) { return k > from && k < to; }));
            for (const Stretch& s : inside_stretches(on_surface, from, to, spans, shadow))
                if (s.last > s.first) pieces.push_back(new Geom_TrimmedCurve(piece, s.first, s.last));
        }
    }
    return pieces;
}

// The stretches of the curve whose foot lies inside the face but on none of
// the pieces, their ends found by bisection between the samples: the feet
// are found only where no piece holds the parameter.
std::vector<Stretch> uncovered(const Handle(Geom_Curve)& c, const std::vector<double>& ends, FaceShadow& shadow,
                               const std::vector<Handle(Geom_Curve)>& pieces) {
    auto missing = [&](double t) {
        gp_Pnt foot;
        return !held(pieces, t) && shadow.foot(c->Value(t), foot);
    };
    auto edge_between = [&](double in, double out) {
        for (int k = 0; k < kEdgeSteps; ++k) {
            const double mid = 0.5 * (in + out);
            (missing(mid) ? in : out) = mid;
        }
        return in;
    };
    const int spans = static_cast<int>(ends.size()) - 1;
    const int per_span = std::max(kFewestPerSpan, (kShadowSamples + spans - 1) / spans);
    std::vector<Stretch> stretches;
    bool open = false;
    double previous = ends.front(), start = 0.0;
    for (int s = 0; s < spans; ++s)
        for (int k = (s == 0 ? 0 : 1); k <= per_span; ++k) {
            const double t = ends[s] + (ends[s + 1] - ends[s]) * k / per_span;
            const bool m = missing(t);
            if (m && !open) start = t == previous ? t : edge_between(t, previous);
            if (!m && open) stretches.push_back({start, edge_between(previous, t)});
            open = m;
            previous = t;
        }
    if (open) stretches.push_back({start, previous});
    return stretches;
}

// Whether the feet jump between the curve's parameters a and b, whose feet
// are fa and fb: the interval narrowed to the half whose feet lie further
// apart until the parameters meet; a jump when the feet there still lie
// more than the tolerance apart (the curve passing an axis of the surface).
// The parameters either side of the jump in `before` and `after`.
bool feet_jump(const Handle(Geom_Curve)& c, double a, double b, gp_Pnt fa, gp_Pnt fb, FaceShadow& shadow,
               double tolerance, double& before, double& after) {
    for (int k = 0; k < kEdgeSteps; ++k) {
        const double mid = 0.5 * (a + b);
        gp_Pnt fm;
        if (!shadow.foot(c->Value(mid), fm)) return false;
        if (fa.Distance(fm) >= fm.Distance(fb)) {
            b = mid;
            fb = fm;
        } else {
            a = mid;
            fa = fm;
        }
    }
    before = a;
    after = b;
    return fa.Distance(fb) > tolerance;
}

// What the feet of a stretch make.
struct Fit {
    enum Kind { kPiece, kShort, kJump, kNone } kind = kNone;
    Handle(Geom_Curve) piece;    // kPiece
    double before = 0.0, after = 0.0;   // kJump: the parameters either side of the jump
};

// A piece through the feet of the curve from u0 to u1 (a smooth span),
// their number doubled until the piece runs through the feet of the
// points between them too; kShort when the feet all lie within the
// tolerance of the first (nothing to make), kJump where the feet jump,
// kNone when a foot is missing or they never fit.
Fit through_feet(const Handle(Geom_Curve)& c, double u0, double u1, const TopoDS_Face& face, FaceShadow& shadow,
                 double tolerance) {
    auto foot_at = [&](double t, gp_Pnt& foot) { return shadow.foot(c->Value(t), foot); };
    // A stretch of the shadow ends on the face's edge, found by bisection:
    // the foot there, searched again from another start, may fall a hair
    // outside the face, and is taken where it lies on the face within the
    // tolerance, as the shadow's pieces are judged.
    auto end_foot_at = [&](double t, gp_Pnt& foot) {
        bool inside = false;
        return shadow.surface_foot(c->Value(t), foot, inside) && (inside || on_face(foot, face, tolerance));
    };
    Fit fit;
    for (int n = kPieceSamples; n <= kMostFeet; n = 2 * n - 1) {
        std::vector<gp_Pnt> feet;
        std::vector<double> at;
        double spread = 0.0;
        for (int k = 0; k < n; ++k) {
            const double t = u0 + (u1 - u0) * k / (n - 1);
            gp_Pnt foot;
            if (!(k == 0 || k == n - 1 ? end_foot_at(t, foot) : foot_at(t, foot))) return fit;
            if (!feet.empty()) {
                const double step = foot.Distance(feet.back());
                if (step <= Precision::Confusion()) continue;
                if (step > kMostStretch * c->Value(t).Distance(c->Value(at.back())) + tolerance &&
                    feet_jump(c, at.back(), t, feet.back(), foot, shadow, tolerance, fit.before, fit.after)) {
                    fit.kind = Fit::kJump;
                    return fit;
                }
                spread = std::max(spread, foot.Distance(feet.front()));
            }
            feet.push_back(foot);
            at.push_back(t);
        }
        if (spread <= tolerance) {
            fit.kind = Fit::kShort;
            return fit;
        }
        Handle(Geom_BSplineCurve) piece = host::interpolate(feet, 3, false, &at);
        if (piece.IsNull()) return fit;
        bool fits = true;
        for (size_t k = 0; k + 1 < at.size() && fits; ++k) {
            const double t = 0.5 * (at[k] + at[k + 1]);
            gp_Pnt foot;
            fits = foot_at(t, foot) && piece->Value(t).Distance(foot) <= 0.5 * tolerance;
        }
        if (fits) {
            fit.kind = Fit::kPiece;
            fit.piece = piece;
            return fit;
        }
    }
    return fit;
}

// Pieces through the feet of the curve from u0 to u1: one where the feet
// fit one, those either side where the feet jump, else those of the two
// halves, split so `halvings` times at most. False when a stretch of the shadow
// is left that no piece could be made for.
bool made_from_feet(const Handle(Geom_Curve)& c, double u0, double u1, const TopoDS_Face& face, FaceShadow& shadow,
                    double tolerance, int halvings, std::vector<Handle(Geom_Curve)>& made) {
    const Fit fit = through_feet(c, u0, u1, face, shadow, tolerance);
    if (fit.kind == Fit::kShort) return true;
    if (fit.kind == Fit::kPiece && is_shadow_piece(fit.piece, c, face, shadow, tolerance)) {
        made.push_back(fit.piece);
        return true;
    }
    if (halvings == 0) return false;
    if (fit.kind == Fit::kJump) {
        const bool first = made_from_feet(c, u0, fit.before, face, shadow, tolerance, halvings - 1, made);
        return made_from_feet(c, fit.after, u1, face, shadow, tolerance, halvings - 1, made) && first;
    }
    const double middle = 0.5 * (u0 + u1);
    const bool first = made_from_feet(c, u0, middle, face, shadow, tolerance, halvings - 1, made);
    return made_from_feet(c, middle, u1, face, shadow, tolerance, halvings - 1, made) && first;
}

// The projection along the normals onto one face: the kernel's pieces that
// are the curve's shadow on the face, and pieces made from the feet of each stretch of the
// curve's shadow that none of them covers (split at the curve's corners).
// False when a stretch of the shadow is left that no piece could be made for.
bool along_normals_onto(const TopoDS_Edge& edge, const TopoDS_Face& face, const Handle(Geom_Curve)& c,
                        double tolerance, std::vector<Handle(Geom_Curve)>& pieces) {
    if (!bounded(face)) {
        for (const auto& piece : kernel_along_normals(edge, face, c, tolerance)) pieces.push_back(piece);
        return true;
    }
    FaceShadow shadow(face, tolerance);
    const std::vector<double> ends = span_ends(c);
    std::vector<Handle(Geom_Curve)> kept;
    for (const auto& piece : kernel_pieces_inside(edge, face, c, tolerance, ends, shadow))
        if (is_shadow_piece(piece, c, face, shadow, tolerance)) kept.push_back(piece);
    std::vector<Handle(Geom_Curve)> made;
    bool whole = true;
    for (const Stretch& s : uncovered(c, ends, shadow, kept)) {
        double from = s.first;
        for (double corner : ends) {
            if (corner <= from || corner >= s.last) continue;
            whole = made_from_feet(c, from, corner, face, shadow, tolerance, kHalvings, made) && whole;
            from = corner;
        }
        whole = made_from_feet(c, from, s.last, face, shadow, tolerance, kHalvings, made) && whole;
    }
    pieces.insert(pieces.end(), kept.begin(), kept.end());
    pieces.insert(pieces.end(), made.begin(), made.end());
    return whole;
}

// The pieces of one curve projected onto the target as the request asks;
// status HM_ERR_BAD_ARGUMENT when the request has no direction for this curve.
std::vector<Handle(Geom_Curve)> projected_pieces(const CPROJ_data_t& d, const Handle(Geom_Curve)& c,
                                                 const TopoDS_Shape& target, int& status) {
    status = 0;
    const double tolerance = std::max(d.distance_tolerance, Precision::Confusion());
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(c, c->FirstParameter(), c->LastParameter());
    const gp_Pnt mid = middle_of(c);
    switch (d.projection_type) {
        case kAlongNormals: {
            std::vector<Handle(Geom_Curve)> pieces;
            if (!host::along_normals(c, target, tolerance, pieces)) status = HM_ERR_GEOMETRY;
            return pieces;
        }
        case kAlongDirection: {
            const gp_Vec dir = unit_of(d.direction);
            return on_side(along(edge, target, dir), c, d.both_sides ? gp_Vec() : dir, tolerance);
        }
        case kTowardsPoint: {
            const gp_Pnt apex(d.point[0], d.point[1], d.point[2]);
            TopoDS_Wire wire;
            BRep_Builder builder;
            builder.MakeWire(wire);
            builder.Add(wire, edge);
            BRepProj_Projection projection(wire, target, apex);
            const auto pieces = host::edge_curves(projection.IsDone() ? projection.Shape() : TopoDS_Shape());
            return on_side(pieces, c, gp_Vec(mid, apex), tolerance);
        }
        case kLeaningToPoint: {
            gp_Vec dir = unit_of(d.direction);
            const gp_Vec axis = dir.Crossed(gp_Vec(mid, gp_Pnt(d.point[0], d.point[1], d.point[2])));
            if (axis.Magnitude() > gp::Resolution()) dir.Rotate(gp_Ax1(mid, gp_Dir(axis)), d.angle);
            return on_side(along(edge, target, dir), c, dir, tolerance);
        }
        case kTowardsLine: {
            const gp_Lin line(gp_Pnt(d.point[0], d.point[1], d.point[2]), gp_Dir(unit_of(d.direction2)));
            return towards_line(c, target, line, tolerance);
        }
        case kBetweenDirections: {
            gp_Vec dir = unit_of(d.direction) * (1.0 - d.value) + unit_of(d.direction2) * d.value;
            if (dir.Magnitude() <= gp::Resolution()) {
                status = HM_ERR_BAD_ARGUMENT;
                return {};
            }
            // From the point's side of the curve.
            if (dir.Dot(gp_Vec(gp_Pnt(d.point[0], d.point[1], d.point[2]), mid)) < 0.0) dir.Reverse();
            return on_side(along(edge, target, dir), c, d.both_sides ? gp_Vec() : dir, tolerance);
        }
        default: status = HM_ERR_BAD_ARGUMENT; return {};
    }
}


// Points sampled along a curve to compare it with another.
constexpr int kCoincidenceSamples = 9;

// Test hook: pieces on an edge two faces share reported once more.
bool g_repeat_on_shared_edges = false;

// The edges of a target face that another face of its body shares.
std::vector<Handle(Geom_Curve)> shared_edge_curves(int n, const tag_t* targets) {
    std::vector<Handle(Geom_Curve)> shared;
    for (int i = 0; i < n; ++i) {
        const host::Object* face = host::find_face(targets[i]);
        const host::Object* body = face ? host::find_body(face->owner) : nullptr;
        if (!body) continue;
        TopTools_IndexedDataMapOfShapeListOfShape faces_of_edge;
        TopExp::MapShapesAndAncestors(body->shape, TopAbs_EDGE, TopAbs_FACE, faces_of_edge);
        for (TopExp_Explorer e(face->shape, TopAbs_EDGE); e.More(); e.Next()) {
            const int index = faces_of_edge.FindIndex(e.Current());
            if (index == 0 || faces_of_edge.FindFromIndex(index).Extent() < 2) continue;
            for (const auto& c : host::edge_curves(e.Current())) shared.push_back(c);
        }
    }
    return shared;
}

// Whether every sampled point of a lies within the tolerance of b.
bool lies_on(const Handle(Geom_Curve)& a, const Handle(Geom_Curve)& b, double tolerance) {
    const double u0 = a->FirstParameter(), u1 = a->LastParameter();
    for (int k = 0; k < kCoincidenceSamples; ++k) {
        const gp_Pnt p = a->Value(u0 + (u1 - u0) * k / (kCoincidenceSamples - 1));
        double u = 0.0;
        gp_Pnt foot;
        if (!host::nearest_on_curve(b, p, u, foot) || p.Distance(foot) > tolerance) return false;
    }
    return true;
}

// Whether the piece runs along the edge (every sampled point on it).
bool runs_along(const Handle(Geom_Curve)& piece, const Handle(Geom_Curve)& edge, double tolerance) {
    try {
        return lies_on(piece, edge, tolerance);
    } catch (const Standard_Failure&) {
        return false;
    }
}
}  // namespace

namespace host {

bool along_normals(const Handle(Geom_Curve)& curve, const TopoDS_Shape& target, double tolerance,
                   std::vector<Handle(Geom_Curve)>& pieces) {
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve, curve->FirstParameter(), curve->LastParameter());
    bool whole = true;
    for (TopExp_Explorer f(target, TopAbs_FACE); f.More(); f.Next())
        whole = along_normals_onto(edge, TopoDS::Face(f.Current()), curve, tolerance, pieces) && whole;
    return whole;
}

bool curves_coincide(const Handle(Geom_Curve)& a, const Handle(Geom_Curve)& b, double tolerance) {
    if (a.IsNull() || b.IsNull()) return false;
    try {
        return lies_on(a, b, tolerance) && lies_on(b, a, tolerance);
    } catch (const Standard_Failure&) {
        return false;
    }
}

void repeat_pieces_on_shared_edges(bool on) { g_repeat_on_shared_edges = on; }

std::vector<Handle(Geom_Curve)> edge_curves(const TopoDS_Shape& result) {
    std::vector<Handle(Geom_Curve)> curves;
    if (result.IsNull()) return curves;
    TopoDS_Shape shape = result;
    BRepLib::BuildCurves3d(shape);
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        double first = 0.0, last = 0.0;
        TopLoc_Location location;
        Handle(Geom_Curve) c = BRep_Tool::Curve(edge, location, first, last);
        if (c.IsNull() || !(last > first)) continue;
        Handle(Geom_Curve) placed = Handle(Geom_Curve)::DownCast(c->Transformed(location.Transformation()));
        curves.push_back(new Geom_TrimmedCurve(placed, first, last));
    }
    return curves;
}

}  // namespace host

int CPROJ_latest_version(void) { return kLatestVersion; }

int CPROJ_init_data(int version, CPROJ_data_t* data) {
    if (!data) return HM_ERR_NULL_POINTER;
    if (version < 1 || version > kLatestVersion) return HM_ERR_BAD_ARGUMENT;
    *data = CPROJ_data_t{};
    data->version = version;
    data->projection_type = kAlongDirection;
    data->direction[2] = 1.0;
    data->both_sides = 1;
    data->distance_tolerance = host::distance_tolerance();
    const host::PartData* part = host::work_part_data();
    data->angle_tolerance = (part ? part->angle_tolerance : 0.5) * M_PI / 180.0;
    return 0;
}

int CPROJ_create_curves(const CPROJ_data_t* data, int n_curves, const tag_t* curves, int n_targets,
                        const tag_t* targets, tag_t set, int* count) {
    if (!data || !count || (n_curves > 0 && !curves) || (n_targets > 0 && !targets)) return HM_ERR_NULL_POINTER;
    *count = 0;
    if (!host::find(set)) return HM_ERR_INVALID_TAG;
    if (n_curves < 0 || n_targets < 1) return HM_ERR_BAD_ARGUMENT;
    if (int r = checked_request(*data)) return r;
    TopoDS_Compound target;
    int status = 0;
    if (!target_compound(n_targets, targets, target, status)) return status;
    std::vector<Handle(Geom_Curve)> made;
    for (int i = 0; i < n_curves; ++i) {
        const host::Object* o = host::find(curves[i]);
        if (!o) return HM_ERR_INVALID_TAG;
        Handle(Geom_Curve) c = host::curve_of(*o);
        if (c.IsNull()) return HM_ERR_WRONG_TYPE;
        try {
            int r = 0;
            for (const auto& piece : projected_pieces(*data, c, target, r)) {
                made.push_back(piece);
                if (!g_repeat_on_shared_edges) continue;
                for (const auto& edge : shared_edge_curves(n_targets, targets))
                    if (runs_along(piece, edge, data->distance_tolerance)) {
                        made.push_back(Handle(Geom_Curve)::DownCast(piece->Copy()));
                        break;
                    }
            }
            if (r) return r;
        } catch (const Standard_Failure&) {
            return HM_ERR_GEOMETRY;
        }
    }
    for (const auto& c : made) OM_add_to_tag_set(set, host::store_curve(c).tag);
    *count = static_cast<int>(made.size());
    return 0;
}

int SMDF_remove_coincident_curves(int* count, tag_t* curves) {
    if (!count) return HM_ERR_NULL_POINTER;
    if (*count < 0) return HM_ERR_BAD_ARGUMENT;
    if (*count > 0 && !curves) return HM_ERR_NULL_POINTER;
    std::vector<Handle(Geom_Curve)> geometry;
    for (int i = 0; i < *count; ++i) {
        const host::Object* o = host::find(curves[i]);
        if (!o) return HM_ERR_INVALID_TAG;
        geometry.push_back(host::curve_of(*o));
    }
    const double tolerance = host::distance_tolerance();
    std::vector<Handle(Geom_Curve)> kept;
    int n = 0;
    for (int i = 0; i < *count; ++i) {
        bool repeat = false;
        for (size_t k = 0; k < kept.size() && !repeat; ++k)
            repeat = host::curves_coincide(geometry[i], kept[k], tolerance);
        if (repeat) {
            HM_OBJ_delete_object(curves[i]);
            continue;
        }
        if (!geometry[i].IsNull()) kept.push_back(geometry[i]);
        curves[n++] = curves[i];
    }
    *count = n;
    return 0;
}
