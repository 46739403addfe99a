// Sheets cut, united and measured: the trim of a sheet by curves that keeps
// the region around a point (with the open ends of the curves reported as
// gaps when they do not close the region off; a curve's stretches along the
// sheet's own edge cut nothing and are left out of the cut where the cut
// fails with them), the union of
// two sheets and the mass properties (area) of sheets.
#include "core/checks.h"
#include "geometry/sheets.h"

#include "geometry/booleans.h"

#include "geometry/bodies.h"
#include "geometry/face_projection.h"
#include "geometry/geometry.h"
#include "omvra.h"
#include "quillon.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_POnSurf.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Sphere.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepAlgo_NormalProjection.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepProj_Projection.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace host {
namespace {
// Test hooks (host_testing::force_trim_gaps, force_trim_exception).
int g_forced_gap_calls = 0;
double g_forced_gap_length = 0.0;
int g_forced_exception_code = 0;
int g_trim_calls = 0;
double g_last_trim_tolerance = 0.0;
}  // namespace

void force_trim_gaps(int calls, double gap_length) {
    g_forced_gap_calls = calls;
    g_forced_gap_length = gap_length;
}
void force_trim_exception(int code) { g_forced_exception_code = code; }
int trim_sheet_calls() { return g_trim_calls; }
double last_trim_tolerance() { return g_last_trim_tolerance; }
void reset_trim_hooks() {
    g_forced_gap_calls = 0;
    g_forced_gap_length = 0.0;
    g_forced_exception_code = 0;
    g_trim_calls = 0;
    g_last_trim_tolerance = 0.0;
}
}  // namespace host

namespace {

// Points along a bounding curve at which it is checked to lie on the sheet.
constexpr int kOnSheetSamples = 16;
// The sine of the angle from a face's normal within which a point lies over
// its nearest point of the face (a foot inside the face lies square under
// the point to the projection's accuracy; a nearest point on the face's
// edge, for a point beside the face, lies off that line).
constexpr double kAlongNormal = 1e-4;

// The surfaces of a sheet's faces, each with a projector set up once over its
// face's parameter box: how far a point lies from the sheet's surfaces, and
// its foot's parameters on each.
class SheetSurfaces {
public:
    explicit SheetSurfaces(const TopoDS_Shape& sheet) {
        for (TopExp_Explorer ex(sheet, TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face& face = TopoDS::Face(ex.Current());
            const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
            if (surface.IsNull()) continue;
            double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            auto projector = std::make_unique<GeomAPI_ProjectPointOnSurf>();
            projector->SetExtremaFlag(Extrema_ExtFlag_MIN);
            projector->Init(surface, u0, u1, v0, v1, Precision::Confusion(), Extrema_ExtAlgo_Tree);
            projectors_.push_back(std::move(projector));
        }
    }
    // The distance of the point from the nearest of the surfaces (infinite
    // when none has a foot of it).
    double distance(const gp_Pnt& p) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto& projector : projectors_) {
            projector->Perform(p);
            if (projector->IsDone() && projector->NbPoints() > 0)
                nearest = std::min(nearest, projector->LowerDistance());
        }
        return nearest;
    }

private:
    std::vector<std::unique_ptr<GeomAPI_ProjectPointOnSurf>> projectors_;
};

// Whether every point of the edge (its ends and points between) lies within
// the tolerance of the sheet's surfaces: such a curve needs no projection.
bool lies_on_sheet(const TopoDS_Shape& edge, SheetSurfaces& sheet, double tolerance) {
    if (edge.ShapeType() != TopAbs_EDGE) return false;
    BRepAdaptor_Curve curve(TopoDS::Edge(edge));
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    for (int i = 0; i <= kOnSheetSamples; ++i)
        if (!(sheet.distance(curve.Value(first + (last - first) * i / kOnSheetSamples)) <= tolerance)) return false;
    return true;
}

// Points of a cutting curve's piece whose feet on the face make its curve on
// the face's surface: this many at first, doubled (less one) until the
// curve through them holds the piece, at most kMostPieceFeet.
constexpr int kPieceFeet = 17;
constexpr int kMostPieceFeet = 65;
// Points between the feet at which the curve on the surface is measured
// against the piece, for each stretch between two feet.
constexpr int kPieceChecks = 4;
// The share of the trim's tolerance within which the curve on the surface
// holds the piece.
constexpr double kOnFaceShare = 0.1;
// The most a cutting curve turns at a corner inside one edge it hands the
// kernel's split: 120 degrees, where the corner's two sides, a tolerance
// along each from it, lie a tolerance apart (2 sin(30 deg) = 1). At a
// sharper corner, one that turns back on itself, the sides run together
// within the tolerance for longer, and the split, which does not meet an
// edge with itself, would not see them touch.
constexpr double kSlightCorner = 2.0 * M_PI / 3.0;

// The foot on the face's surface of a point of a piece lying on the face.
// With `from_near` set, (u, v) is the foot of a point close by along the
// piece, and the kernel's local search by Newton's steps from there gives
// the foot where it settles inside the face's parameter box within the
// tolerance of the point; otherwise, and where it does not settle, the
// face's full nearest-point search. A point of the piece on the face's own
// edge has its foot there too: the local search asks no classification of
// the foot in the face, which the full search's answer on the edge costs.
// A wrong foot cannot pass: the curve through the feet is measured against
// the piece.
bool foot_on_face(const TopoDS_Face& face, const gp_Pnt& point, bool from_near, double tolerance, double& u,
                  double& v) {
    if (from_near) {
        Extrema_GenLocateExtPS local(host::face_surface(face));
        local.Perform(point, u, v);
        if (local.IsDone() && local.SquareDistance() <= tolerance * tolerance) {
            double a = 0.0, b = 0.0, umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
            local.Point().Parameter(a, b);
            host::face_parameter_box(face, umin, umax, vmin, vmax);
            if (a >= umin && a <= umax && b >= vmin && b <= vmax) {
                u = a;
                v = b;
                return true;
            }
        }
    }
    gp_Pnt foot;
    return host::nearest_on_face(face, point, u, v, foot);
}

// The greatest distance between a curve on the face's surface and the
// curve in space it stands for, measured over the parameters at `checks`
// points within each stretch between the knots of the curve on the surface.
double deviation_from(const Handle(Geom2d_BSplineCurve)& on_surface, const Handle(Geom_Surface)& surface,
                      const Handle(Geom_Curve)& curve, int checks) {
    double deviation = 0.0;
    for (int i = 1; i < on_surface->NbKnots(); ++i) {
        const double a = on_surface->Knot(i), b = on_surface->Knot(i + 1);
        for (int k = 0; k < checks; ++k) {
            const double t = a + (b - a) * (k + 0.5) / checks;
            const gp_Pnt2d uv = on_surface->Value(t);
            deviation = std::max(deviation, surface->Value(uv.X(), uv.Y()).Distance(curve->Value(t)));
        }
    }
    return deviation;
}

// The curve on the face's surface of a piece of a cutting curve lying on
// the face (the curve between the parameters): through the feet of its
// points, over its own parameters; null where no such curve holds the
// piece within a share of the tolerance (its deviation in `deviation`).
// With `shared` set, `foot` is the foot of the piece's first point (the
// last foot of the piece before, so that their curves meet exactly); it
// answers the foot of the piece's last point.
Handle(Geom2d_BSplineCurve) curve_on_face(const Handle(Geom_Curve)& curve, double first, double last,
                                          const TopoDS_Face& face, double tolerance, bool shared, gp_Pnt2d& foot,
                                          double& deviation) {
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (curve.IsNull() || surface.IsNull() || !(last > first)) return nullptr;
    Handle(TColgp_HArray1OfPnt2d) before;   // the feet of the round before
    for (int n = kPieceFeet; n <= kMostPieceFeet; n = 2 * n - 1) {
        Handle(TColgp_HArray1OfPnt2d) feet = new TColgp_HArray1OfPnt2d(1, n);
        Handle(TColStd_HArray1OfReal) at = new TColStd_HArray1OfReal(1, n);
        for (int k = 0; k < n; ++k) {
            const double t = k == n - 1 ? last : first + (last - first) * k / (n - 1);
            at->SetValue(k + 1, t);
            // A doubled round keeps the feet it had at every other point.
            if (!before.IsNull() && k % 2 == 0) {
                feet->SetValue(k + 1, before->Value(k / 2 + 1));
                continue;
            }
            if (k == 0 && shared) {
                feet->SetValue(1, foot);
                continue;
            }
            double u = 0.0, v = 0.0;
            if (k > 0) feet->Value(k).Coord(u, v);
            if (!foot_on_face(face, curve->Value(t), k > 0, tolerance, u, v)) return nullptr;
            feet->SetValue(k + 1, gp_Pnt2d(u, v));
        }
        before = feet;
        Geom2dAPI_Interpolate through(feet, at, false, Precision::PConfusion());
        through.Perform();
        if (!through.IsDone()) return nullptr;
        const Handle(Geom2d_BSplineCurve) on_surface = through.Curve();
        deviation = deviation_from(on_surface, surface, curve, kPieceChecks);
        if (deviation <= kOnFaceShare * tolerance) {
            foot = feet->Value(n);
            return on_surface;
        }
    }
    return nullptr;
}

// The curves on the surface of two pieces that meet, end to end: one curve
// over both their parameters, with a corner where they meet (its knot there
// of the full multiplicity the degree allows). Null unless both are of one
// degree, polynomial, and the second starts where the first ends.
Handle(Geom2d_BSplineCurve) end_to_end(const Handle(Geom2d_BSplineCurve)& a, const Handle(Geom2d_BSplineCurve)& b) {
    const int degree = a->Degree();
    if (b->Degree() != degree || a->IsRational() || b->IsRational() || a->IsPeriodic() || b->IsPeriodic() ||
        std::fabs(a->LastParameter() - b->FirstParameter()) > Precision::PConfusion() ||
        a->Pole(a->NbPoles()).Distance(b->Pole(1)) > Precision::PConfusion())
        return nullptr;
    TColgp_Array1OfPnt2d poles(1, a->NbPoles() + b->NbPoles() - 1);
    for (int i = 1; i <= a->NbPoles(); ++i) poles(i) = a->Pole(i);
    for (int i = 2; i <= b->NbPoles(); ++i) poles(a->NbPoles() + i - 1) = b->Pole(i);
    TColStd_Array1OfReal knots(1, a->NbKnots() + b->NbKnots() - 1);
    TColStd_Array1OfInteger mults(1, a->NbKnots() + b->NbKnots() - 1);
    for (int i = 1; i <= a->NbKnots(); ++i) knots(i) = a->Knot(i), mults(i) = a->Multiplicity(i);
    mults(a->NbKnots()) = degree;
    for (int i = 2; i <= b->NbKnots(); ++i)
        knots(a->NbKnots() + i - 1) = b->Knot(i), mults(a->NbKnots() + i - 1) = b->Multiplicity(i);
    return new Geom2d_BSplineCurve(poles, knots, mults, degree);
}

// Points along a cutting curve at which it is checked to run along the
// sheet's edge, and the halvings that place the ends of such a stretch.
constexpr int kAlongEdgeSamples = 32;
constexpr int kAlongEdgeHalvings = 30;

// The sheet's own edge: its edges that bound one face only, each with its
// box widened by the tolerance, so that a point outside every box is known
// to lie off the edge without a distance computation.
class SheetEdge {
public:
    SheetEdge(const TopoDS_Shape& sheet, double tolerance) : tolerance_(tolerance) {
        TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
        TopExp::MapShapesAndAncestors(sheet, TopAbs_EDGE, TopAbs_FACE, edge_faces);
        for (int i = 1; i <= edge_faces.Extent(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(edge_faces.FindKey(i));
            if (edge_faces(i).Extent() != 1 || BRep_Tool::Degenerated(e)) continue;
            Bnd_Box box;
            BRepBndLib::AddOptimal(e, box, false, false);
            box.Enlarge(2.0 * tolerance);
            edges_.push_back({e, box});
        }
    }
    bool empty() const { return edges_.empty(); }
    // Whether the point lies within the tolerance of the edge.
    bool along(const gp_Pnt& p) const {
        for (const Piece& piece : edges_) {
            if (piece.box.IsOut(p)) continue;
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), piece.edge);
            if (d.IsDone() && d.NbSolution() > 0 && d.Value() <= tolerance_) return true;
        }
        return false;
    }
    // The distance of the point from the edge (infinite for a sheet with no
    // edge of its own).
    double distance(const gp_Pnt& p) const {
        double nearest = std::numeric_limits<double>::infinity();
        const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(p).Vertex();
        for (const Piece& piece : edges_) {
            BRepExtrema_DistShapeShape d(vertex, piece.edge);
            if (d.IsDone() && d.NbSolution() > 0) nearest = std::min(nearest, d.Value());
        }
        return nearest;
    }
    // Whether any point of the curve between the parameters could lie along
    // the edge: its box meets the box of one of the edge's curves.
    bool may_meet(const Handle(Geom_Curve)& curve, double first, double last) const {
        Bnd_Box box;
        BndLib_Add3dCurve::AddOptimal(GeomAdaptor_Curve(curve), first, last, tolerance_, box);
        for (const Piece& piece : edges_)
            if (!piece.box.IsOut(box)) return true;
        return false;
    }

private:
    struct Piece {
        TopoDS_Edge edge;
        Bnd_Box box;
    };
    std::vector<Piece> edges_;
    double tolerance_;
};

// A whole closed cutting curve has its seam moved off the sheet's edge
// where the seam lies within this many tolerances of the curve's nearest
// approach to the edge, and a point of the curve lies farther from the edge
// by as much: to the farthest from the edge of this many points along it.
constexpr double kSeamClearance = 10.0;
constexpr int kSeamSamples = 16;

// The cutting curve, when it is a whole periodic curve (a circle) whose seam
// lies about where it comes nearest the sheet's edge, started again where it
// lies farthest from the edge. The seam is a vertex like any other to the
// kernel: its projection keeps it, as a piece a few hundredths long beside
// the edge, and its fuzzy split merges it with a crossing of the edge up to
// a few tolerances along the curve; the face cut then ends its arc at the
// seam, more than the tolerance from where the sheet's edge it meets ends,
// and the area of the face so left open (0.1 mm^2 on a circle of radius 10)
// depends on where it is measured from. Where the seam sits on a closed
// curve is the curve's own choice, not the user's. Distances are taken in
// space, so that a curve carried onto the sheet from off it compares its
// points as it does on the sheet.
TopoDS_Shape seam_off_the_edge(const TopoDS_Shape& curve_edge, const SheetEdge& edge, double tolerance) {
    if (edge.empty() || curve_edge.ShapeType() != TopAbs_EDGE) return curve_edge;
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(curve_edge), first, last);
    if (curve.IsNull() || !curve->IsPeriodic() || std::fabs(last - first - curve->Period()) > Precision::PConfusion())
        return curve_edge;
    std::vector<double> distances(kSeamSamples);
    for (int i = 0; i < kSeamSamples; ++i)
        distances[i] = edge.distance(curve->Value(first + (last - first) * i / kSeamSamples));
    const auto [nearest, farthest] = std::minmax_element(distances.begin(), distances.end());
    const double seam = distances.front(), clearance = kSeamClearance * tolerance;
    if (!(seam <= *nearest + clearance && *farthest > seam + clearance)) return curve_edge;
    const double start = first + (last - first) * (farthest - distances.begin()) / kSeamSamples;
    TopoDS_Edge turned = BRepBuilderAPI_MakeEdge(curve, start, start + curve->Period()).Edge();
    turned.Orientation(curve_edge.Orientation());
    return turned;
}

}  // namespace

// The cutting curves without their stretches that run along the sheet's own
// edge within the tolerance. Such a stretch separates nothing (the edge
// bounds the region there already), and the kernel's fuzzy split, given a
// curve that runs along an edge for a while and then leaves it, may answer
// the sheet uncut. A curve off the edge, or touching it at points only,
// stays as it is; one wholly along the edge is left out.
std::vector<TopoDS_Shape> host::off_the_edge(const std::vector<TopoDS_Shape>& tools, const TopoDS_Shape& sheet,
                                             double tolerance) {
    const SheetEdge edge(sheet, tolerance);
    if (edge.empty()) return tools;
    auto along = [&](const gp_Pnt& p) { return edge.along(p); };
    std::vector<TopoDS_Shape> out;
    BRep_Builder builder;
    for (const TopoDS_Shape& tool : tools) {
        if (tool.ShapeType() == TopAbs_FACE || TopExp_Explorer(tool, TopAbs_FACE).More()) {
            out.push_back(tool);   // a plane
            continue;
        }
        TopoDS_Compound pieces;
        builder.MakeCompound(pieces);
        bool changed = false;
        for (TopExp_Explorer ex(tool, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
            double first = 0.0, last = 0.0;
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(e, first, last);
            if (curve.IsNull() || !(last > first)) {
                builder.Add(pieces, e);
                continue;
            }
            if (!edge.may_meet(curve, first, last)) {   // clear of the edge: whole
                builder.Add(pieces, e);
                continue;
            }
            std::vector<bool> on(kAlongEdgeSamples + 1);
            const double step = (last - first) / kAlongEdgeSamples;
            for (int i = 0; i <= kAlongEdgeSamples; ++i) on[i] = along(curve->Value(first + step * i));
            // The parameter between samples a (on the edge when on_at_a) and
            // b where the curve leaves the edge.
            auto leaves = [&](double a, double b, bool on_at_a) {
                for (int k = 0; k < kAlongEdgeHalvings; ++k) {
                    const double m = 0.5 * (a + b);
                    (along(curve->Value(m)) == on_at_a ? a : b) = m;
                }
                return 0.5 * (a + b);
            };
            // The stretches off the edge, between runs of two samples or
            // more along it.
            std::vector<std::pair<double, double>> off;
            double from = first;
            bool off_now = true;
            for (int i = 0; i <= kAlongEdgeSamples;) {
                int j = i;
                while (j <= kAlongEdgeSamples && on[j]) ++j;
                if (j - i >= 2) {   // samples i .. j-1 along the edge
                    const double start = i == 0 ? first : leaves(first + step * i, first + step * (i - 1), true);
                    const double end = j > kAlongEdgeSamples ? last : leaves(first + step * (j - 1), first + step * j, true);
                    if (off_now && start > from) off.emplace_back(from, start);
                    from = end;
                    off_now = j <= kAlongEdgeSamples;
                    changed = true;
                }
                i = j == i ? i + 1 : j;
            }
            if (off_now && last > from) off.emplace_back(from, last);
            // A stretch is measured along the curve, not between its ends:
            // the whole of a closed edge ends where it starts.
            for (const auto& [a, b] : off)
                if (GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(curve), a, b) > tolerance)
                    builder.Add(pieces, BRepBuilderAPI_MakeEdge(curve, a, b).Edge());
        }
        if (!changed) out.push_back(tool);
        else if (TopExp_Explorer(pieces, TopAbs_EDGE).More()) out.push_back(pieces);
    }
    return out;
}

namespace {

// The surfaces of the sheet's faces, each as a face over its face's
// parameter box widened by the box's own size on every side (within the
// surface's bounds, and within one period where it closes on itself). A
// curve projected onto a trimmed face loses the stretch that comes back
// onto the face after running along or over the face's edge; projected
// onto the wider surface it stays whole, and the split takes from it only
// what lies on the sheet.
TopoDS_Shape widened_surfaces(const TopoDS_Shape& sheet) {
    TopoDS_Compound out;
    BRep_Builder builder;
    builder.MakeCompound(out);
    for (TopExp_Explorer ex(sheet, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        if (surface.IsNull()) return sheet;
        double box[4], bounds[4];
        BRepTools::UVBounds(face, box[0], box[1], box[2], box[3]);
        surface->Bounds(bounds[0], bounds[1], bounds[2], bounds[3]);
        const bool periodic[2] = {surface->IsUPeriodic(), surface->IsVPeriodic()};
        for (int d = 0; d < 2; ++d) {
            double& low = box[2 * d];
            double& high = box[2 * d + 1];
            const double size = high - low;
            if (periodic[d]) {
                const double period = d == 0 ? surface->UPeriod() : surface->VPeriod();
                const double grow = std::max(0.0, std::min(size, 0.5 * (period - size)));
                low -= grow, high += grow;
            } else {
                low = std::max(bounds[2 * d], low - size);
                high = std::min(bounds[2 * d + 1], high + size);
            }
        }
        BRepBuilderAPI_MakeFace wide(surface, box[0], box[1], box[2], box[3], Precision::Confusion());
        if (!wide.IsDone()) return sheet;
        builder.Add(out, wide.Face());
    }
    return out;
}

// The stretch of the curve between the parameters as a curve of its own: a
// B-spline cut down to the stretch, so that no knot of the rest of the curve
// lies on it; any other curve as it is. Given a piece of a polyline that
// still carries the whole polyline, the kernel's sweep of the piece along a
// direction sometimes meets a plane in nothing (the cut of a sweep over
// a curve with its corners beyond the piece's ends), and the projection
// leaves that piece out. A stretch the kernel will not cut down stays on
// the whole curve, as before.
Handle(Geom_Curve) curve_of_stretch(const Handle(Geom_Curve)& curve, double first, double last) {
    const Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
    if (spline.IsNull()) return curve;
    const Handle(Geom_BSplineCurve) stretch = Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
    try {
        stretch->Segment(first, last);
    } catch (const Standard_Failure&) {
        return curve;
    }
    return Handle(Geom_Curve)(stretch);
}

// The parameters of the curve's ends and corners (where its tangent may
// turn), in order along it.
std::vector<double> corner_breaks(const Handle(Geom_Curve)& curve, double first, double last) {
    if (curve.IsNull()) return {first, last};
    const GeomAdaptor_Curve adaptor(curve, first, last);
    const int pieces = adaptor.NbIntervals(GeomAbs_C1);
    if (pieces <= 1) return {first, last};
    TColStd_Array1OfReal breaks(1, pieces + 1);
    adaptor.Intervals(breaks, GeomAbs_C1);
    return std::vector<double>(breaks.begin(), breaks.end());
}

// The curve as a wire of its smooth pieces, split at its corners (where its
// tangent may turn, as at the points of a degree-1 spline), each piece on
// a curve of its own. The kernel
// carries a curve along a direction by sweeping it and cutting the sheet
// with the sweep, one approximated cut per piece it is given: across a
// corner the cut rounds it off by more than the trim's tolerance, and the
// curve it makes fails to separate the sheet. And the kernel's split, given
// a curve with its corners inside one edge and no curve on the face that
// keeps them (it makes its own, rounding them off), may leave the sheet
// uncut or cut it wrongly, so a curve lying on the sheet, and the curve the
// kernel carries along the normals (one edge, the corners in it), are cut
// at their corners too; on a one-face curved sheet the pieces of a curve
// lying on it are joined again with their own curves on the face
// (host::pieces_on_face).
TopoDS_Wire smooth_pieces(const TopoDS_Edge& edge) {
    BRepBuilderAPI_MakeWire wire;
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    const std::vector<double> breaks = corner_breaks(curve, first, last);
    const int pieces = static_cast<int>(breaks.size()) - 1;
    if (pieces <= 1) {
        wire.Add(edge);
        return wire.Wire();
    }
    TopoDS_Vertex start, end;
    TopExp::Vertices(edge, start, end);
    TopoDS_Vertex from = start;
    for (int i = 0; i < pieces; ++i) {
        const TopoDS_Vertex to =
            i == pieces - 1 ? end : BRepBuilderAPI_MakeVertex(curve->Value(breaks[i + 1])).Vertex();
        const Handle(Geom_Curve) piece = curve_of_stretch(curve, breaks[i], breaks[i + 1]);
        const bool own = piece != curve;
        wire.Add(BRepBuilderAPI_MakeEdge(piece, from, to, own ? piece->FirstParameter() : breaks[i],
                                         own ? piece->LastParameter() : breaks[i + 1])
                     .Edge());
        from = to;
    }
    return wire.Wire();
}

// A stretch of a cutting curve lying on the sheet (a smooth piece of it, or
// pieces joined): its curve in space over its parameters, its curve on the
// face's surface (null where it is left to the kernel) and how far that
// lies from it, and the tangents at its ends.
struct PieceOnFace {
    Handle(Geom_Curve) curve;
    double first = 0.0, last = 0.0;
    Handle(Geom2d_BSplineCurve) on_surface;
    double deviation = 0.0;
    gp_Vec start_tangent, end_tangent;
};

// The curve's smooth pieces between the breaks, each with its curve on the
// face's surface through its feet; a piece's first foot is the last of the
// piece before, so that their curves on the surface meet exactly.
std::vector<PieceOnFace> smooth_pieces_on_face(const Handle(Geom_Curve)& curve, const std::vector<double>& breaks,
                                               const TopoDS_Face& face, double tolerance) {
    std::vector<PieceOnFace> pieces(breaks.size() - 1);
    gp_Pnt2d foot;
    bool shared = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        PieceOnFace& piece = pieces[i];
        piece.curve = curve_of_stretch(curve, breaks[i], breaks[i + 1]);
        const bool own = piece.curve != curve;
        piece.first = own ? piece.curve->FirstParameter() : breaks[i];
        piece.last = own ? piece.curve->LastParameter() : breaks[i + 1];
        gp_Pnt p;
        piece.curve->D1(piece.first, p, piece.start_tangent);
        piece.curve->D1(piece.last, p, piece.end_tangent);
        try {
            piece.on_surface =
                curve_on_face(piece.curve, piece.first, piece.last, face, tolerance, shared, foot, piece.deviation);
        } catch (const Standard_Failure&) {
            piece.on_surface.Nullify();   // left to the kernel
        }
        shared = !piece.on_surface.IsNull();
    }
    return pieces;
}

// Whether two pieces that meet may be one edge to the kernel's split: both
// have their curves on the surface, and the corner between them is slight.
bool slight_corner(const PieceOnFace& a, const PieceOnFace& b) {
    if (a.on_surface.IsNull() || b.on_surface.IsNull()) return false;
    if (a.end_tangent.Magnitude() <= gp::Resolution() || b.start_tangent.Magnitude() <= gp::Resolution()) return false;
    return a.end_tangent.Angle(b.start_tangent) <= kSlightCorner;
}

// The run of pieces from the first (index `from`) as far as they join into
// one edge: the curve's stretch over them, its curve on the surface the
// pieces' curves end to end, measured again against the stretch within the
// share of the tolerance (the join stops before a piece that would break
// it). Answers the index after the run's last piece.
size_t joined_run(const std::vector<PieceOnFace>& pieces, size_t from, const Handle(Geom_Curve)& curve,
                  const std::vector<double>& breaks, const Handle(Geom_Surface)& surface, double tolerance,
                  PieceOnFace& run) {
    run = pieces[from];
    size_t to = from + 1;
    for (; to < pieces.size() && slight_corner(pieces[to - 1], pieces[to]); ++to) {
        const Handle(Geom2d_BSplineCurve) on_surface = end_to_end(run.on_surface, pieces[to].on_surface);
        const Handle(Geom_Curve) stretch = curve_of_stretch(curve, breaks[from], breaks[to + 1]);
        const bool own = stretch != curve;
        const double first = own ? stretch->FirstParameter() : breaks[from];
        const double last = own ? stretch->LastParameter() : breaks[to + 1];
        if (on_surface.IsNull() || std::fabs(first - on_surface->FirstParameter()) > Precision::PConfusion() ||
            std::fabs(last - on_surface->LastParameter()) > Precision::PConfusion())
            break;
        const double deviation = deviation_from(on_surface, surface, stretch, kPieceChecks);
        if (!(deviation <= kOnFaceShare * tolerance)) break;
        run.curve = stretch, run.first = first, run.last = last;
        run.on_surface = on_surface, run.deviation = deviation;
        run.end_tangent = pieces[to].end_tangent;
    }
    return to;
}

// The vertices of the edge's pieces between the breaks: its own vertices'
// places and tolerances at its ends (one vertex for a closed edge), new
// ones at its corners.
std::vector<TopoDS_Vertex> corner_vertices(const TopoDS_Edge& edge, const Handle(Geom_Curve)& curve,
                                           const std::vector<double>& breaks) {
    TopoDS_Vertex start, end;
    TopExp::Vertices(edge, start, end);
    BRep_Builder builder;
    std::vector<TopoDS_Vertex> corners(breaks.size());
    for (size_t i = 0; i < breaks.size(); ++i) {
        const bool last = i + 1 == breaks.size();
        if (last && !start.IsNull() && start.IsSame(end)) {
            corners[i] = corners[0];
            continue;
        }
        const TopoDS_Vertex own = i == 0 ? start : (last ? end : TopoDS_Vertex());
        if (own.IsNull())
            builder.MakeVertex(corners[i], curve->Value(breaks[i]), Precision::Confusion());
        else
            builder.MakeVertex(corners[i], BRep_Tool::Pnt(own), BRep_Tool::Tolerance(own));
    }
    return corners;
}

// The edge over the stretch between the vertices, given its curve on the
// face where it has one (the edge and its vertices then hold it within its
// deviation).
TopoDS_Edge edge_on_face(const PieceOnFace& stretch, const TopoDS_Vertex& from, const TopoDS_Vertex& to,
                         const TopoDS_Face& face) {
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(stretch.curve, from, to, stretch.first, stretch.last).Edge();
    if (stretch.on_surface.IsNull()) return edge;
    BRep_Builder builder;
    const double held = std::max(BRep_Tool::Tolerance(edge), stretch.deviation);
    builder.UpdateEdge(edge, stretch.on_surface, face, held);
    for (const TopoDS_Vertex& v : {from, to})
        if (BRep_Tool::Tolerance(v) < held) builder.UpdateVertex(v, held);
    return edge;
}

}  // namespace

// A cutting curve lying on a one-face curved sheet, as edges that carry
// their curves on the face's surface. The kernel's split makes a curve on
// the surface for every edge that has none, by a costly approximation per
// edge; through a piece's own feet it costs a few point projections. The
// curve is cut at its corners into smooth pieces, each given its curve
// through its feet, and pieces that meet at a slight corner are one edge
// again: its curve on the surface is the pieces' curves end to end, with
// its corner where the curve in space has it, so that it holds the joined
// piece across the corner as each piece's curve holds its piece. The
// split's cost goes with the edges it is given (their points projected
// onto the face), whatever their length. A piece whose curve on the
// surface cannot be made so (across a periodic face's seam) is left to the
// kernel, and so are all on a plane (whose curves the kernel makes exactly
// and cheaply) or on a sheet of more faces. The edges are new, with new
// vertices: the curve object's own edge and vertices keep their
// tolerances.
TopoDS_Shape host::pieces_on_face(const TopoDS_Edge& edge, const TopoDS_Shape& sheet, double tolerance) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(sheet, TopAbs_FACE, faces);
    if (faces.Extent() != 1) return smooth_pieces(edge);
    const TopoDS_Face& face = TopoDS::Face(faces(1));
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (surface.IsNull() || GeomAdaptor_Surface(surface).GetType() == GeomAbs_Plane || curve.IsNull())
        return smooth_pieces(edge);
    const std::vector<double> breaks = corner_breaks(curve, first, last);
    const std::vector<PieceOnFace> pieces = smooth_pieces_on_face(curve, breaks, face, tolerance);
    const std::vector<TopoDS_Vertex> corners = corner_vertices(edge, curve, breaks);
    BRepBuilderAPI_MakeWire wire;
    for (size_t i = 0; i < pieces.size();) {
        PieceOnFace run;
        const size_t next = joined_run(pieces, i, curve, breaks, surface, tolerance, run);
        wire.Add(edge_on_face(run, corners[i], corners[next], face));
        i = next;
    }
    return wire.Wire();
}

namespace {

// The bounding curve brought onto the sheet: along the normals (or the
// direction); the curve as it is when the projection gives nothing.
TopoDS_Shape projected_tool(const TopoDS_Shape& edge, const TopoDS_Shape& sheet, const HM_MODL_proj_method_t* method) {
    try {
        if (method && method->proj_type == 2) {
            const TopoDS_Wire wire = smooth_pieces(TopoDS::Edge(edge));
            BRepProj_Projection proj(wire, sheet,
                                     gp_Dir(method->direction[0], method->direction[1], method->direction[2]));
            if (proj.IsDone() && !proj.Shape().IsNull()) return proj.Shape();
            return edge;
        }
        BRepAlgo_NormalProjection proj(widened_surfaces(sheet));
        proj.Add(edge);
        proj.Build();
        if (proj.IsDone() && !proj.Projection().IsNull()) {
            TopExp_Explorer ex(proj.Projection(), TopAbs_EDGE);
            if (ex.More()) {
                TopoDS_Compound pieces;
                BRep_Builder b;
                b.MakeCompound(pieces);
                for (; ex.More(); ex.Next()) b.Add(pieces, smooth_pieces(TopoDS::Edge(ex.Current())));
                return pieces;
            }
        }
    } catch (const Standard_Failure&) {
    }
    return edge;
}

double distance_between(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    BRepExtrema_DistShapeShape d(a, b);
    if (!d.IsDone() || d.NbSolution() == 0) return 1e300;
    return d.Value();
}

// The face of the split sheet that holds the point: the point's foot on each
// face's surface classified in that face (one foot per surface, shared by
// the pieces cut from one face); the nearest face by distance when no face
// holds its foot inside (the point on a cutting curve, or off a seam).
TopoDS_Face face_holding(const TopoDS_Shape& split, const gp_Pnt& point) {
    struct Foot {
        Handle(Geom_Surface) surface;
        TopLoc_Location location;
        bool found = false;
        gp_Pnt2d uv;
    };
    std::vector<Foot> feet;
    for (TopExp_Explorer ex(split, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location location;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
        if (surface.IsNull()) continue;
        Foot* foot = nullptr;
        for (Foot& f : feet)
            if (f.surface == surface && f.location.IsEqual(location)) foot = &f;
        if (!foot) {
            feet.emplace_back();
            foot = &feet.back();
            foot->surface = surface;
            foot->location = location;
            GeomAPI_ProjectPointOnSurf projection(point.Transformed(location.Transformation().Inverted()), surface);
            if (projection.IsDone() && projection.NbPoints() > 0) {
                double u = 0.0, v = 0.0;
                projection.LowerDistanceParameters(u, v);
                foot->uv.SetCoord(u, v);
                foot->found = true;
            }
        }
        if (foot->found && BRepTopAdaptor_FClass2d(face, Precision::PConfusion()).Perform(foot->uv) == TopAbs_IN)
            return face;
    }
    TopoDS_Face nearest_face;
    double nearest = 1e300;
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(point).Vertex();
    for (TopExp_Explorer ex(split, TopAbs_FACE); ex.More(); ex.Next()) {
        const double d = distance_between(vertex, ex.Current());
        if (d < nearest) {
            nearest = d;
            nearest_face = TopoDS::Face(ex.Current());
        }
    }
    return nearest_face;
}

gp_Pnt edge_mid_point(const TopoDS_Edge& e) {
    BRepAdaptor_Curve c(e);
    return c.Value(0.5 * (c.FirstParameter() + c.LastParameter()));
}

// The open ends of the curves (an end that meets no other curve's end within
// the tolerance), paired nearest first: (2k, 2k+1).
std::vector<gp_Pnt> open_end_pairs(const std::vector<TopoDS_Shape>& curves, double tolerance) {
    std::vector<gp_Pnt> ends;
    for (const TopoDS_Shape& c : curves) {
        for (TopExp_Explorer ex(c, TopAbs_EDGE); ex.More(); ex.Next()) {
            TopoDS_Vertex v1, v2;
            TopExp::Vertices(TopoDS::Edge(ex.Current()), v1, v2);
            if (!v1.IsNull()) ends.push_back(BRep_Tool::Pnt(v1));
            if (!v2.IsNull()) ends.push_back(BRep_Tool::Pnt(v2));
        }
    }
    std::vector<gp_Pnt> open;
    for (size_t i = 0; i < ends.size(); ++i) {
        bool met = false;
        for (size_t j = 0; j < ends.size() && !met; ++j)
            if (j != i && ends[i].Distance(ends[j]) <= tolerance) met = true;
        if (!met) open.push_back(ends[i]);
    }
    std::vector<gp_Pnt> pairs;
    std::vector<bool> used(open.size(), false);
    for (size_t i = 0; i < open.size(); ++i) {
        if (used[i]) continue;
        size_t best = open.size();
        for (size_t j = i + 1; j < open.size(); ++j)
            if (!used[j] && (best == open.size() || open[i].Distance(open[j]) < open[i].Distance(open[best])))
                best = j;
        if (best == open.size()) break;
        used[i] = used[best] = true;
        pairs.push_back(open[i]);
        pairs.push_back(open[best]);
    }
    return pairs;
}

int answer_gaps(const std::vector<gp_Pnt>& pairs, int* gap_count, double** gap_points) {
    *gap_count = static_cast<int>(pairs.size());
    *gap_points = nullptr;
    if (!pairs.empty()) {
        auto* block = static_cast<double*>(SM_alloc(3 * pairs.size() * sizeof(double)));
        for (size_t i = 0; i < pairs.size(); ++i) {
            block[3 * i] = pairs[i].X();
            block[3 * i + 1] = pairs[i].Y();
            block[3 * i + 2] = pairs[i].Z();
        }
        *gap_points = block;
    }
    return HM_ERR_TRIM_GAPS;
}

// The faces of the split sheet reachable from the start face without crossing
// an edge that lies on a cutting curve.
std::vector<TopoDS_Face> region_of(const TopoDS_Shape& split, const TopoDS_Face& start, const TopoDS_Shape& tools,
                                   double tolerance, int& face_total) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(split, TopAbs_FACE, faces);
    face_total = faces.Extent();
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndAncestors(split, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    std::vector<bool> seen(faces.Extent() + 1, false);
    std::vector<TopoDS_Face> region;
    std::vector<int> stack{faces.FindIndex(start)};
    if (stack[0] == 0) return region;
    seen[stack[0]] = true;
    while (!stack.empty()) {
        const TopoDS_Face face = TopoDS::Face(faces(stack.back()));
        stack.pop_back();
        region.push_back(face);
        for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopTools_ListOfShape& neighbours = edge_faces.FindFromKey(ex.Current());
            if (neighbours.Extent() < 2) continue;
            const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
            const double cut = distance_between(BRepBuilderAPI_MakeVertex(edge_mid_point(edge)).Vertex(), tools);
            if (cut <= tolerance) continue;
            for (const TopoDS_Shape& n : neighbours) {
                const int index = faces.FindIndex(n);
                if (index > 0 && !seen[index]) {
                    seen[index] = true;
                    stack.push_back(index);
                }
            }
        }
    }
    return region;
}

// The sheet split by the cutting curves, and the faces of the split that
// the point's region holds (those reached from the face holding the point
// without crossing a cutting curve); not done when the split fails.
struct Cut {
    bool done = false;
    TopoDS_Shape split;
    std::vector<TopoDS_Face> around;
    int face_total = 0;
    // Whether the curves cut the point's region off the rest of the sheet.
    bool separates() const { return !around.empty() && static_cast<int>(around.size()) < face_total; }
};
Cut cut_around(const TopoDS_Shape& sheet, const std::vector<TopoDS_Shape>& cutting, const TopoDS_Shape& tools,
               const gp_Pnt& keep, double tolerance, double near) {
    Cut cut;
    TopTools_ListOfShape args, tool_list;
    args.Append(sheet);
    for (const TopoDS_Shape& t : cutting) tool_list.Append(t);
    BRepAlgoAPI_Splitter splitter;
    splitter.SetArguments(args);
    splitter.SetTools(tool_list);
    splitter.SetFuzzyValue(tolerance);
    splitter.Build();
    if (!splitter.IsDone()) return cut;
    cut.split = splitter.Shape();
    const TopoDS_Face start = face_holding(cut.split, keep);
    if (start.IsNull()) return cut;
    cut.around = region_of(cut.split, start, tools, near, cut.face_total);
    cut.done = true;
    return cut;
}

// How far the poles lean when the quarter-turn sphere's cut failed: a third
// of the way towards the point, well off a cut square to the point's
// direction, and the near pole well inside a half sphere kept about the point.
constexpr double kLeantPoleDegrees = 30.0;

// Whether the point lies on the sheet (within the tolerance) or over it
// (its nearest point of a face a foot along the face's normal, inside the
// face): a point whose region the trim can tell. A point off the sheet
// beside its edge holds no region of it.
bool on_or_over(const TopoDS_Shape& sheet, const gp_Pnt& point, double tolerance) {
    for (TopExp_Explorer ex(sheet, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        double u = 0.0, v = 0.0;
        gp_Pnt nearest;
        if (!host::nearest_on_face(face, point, u, v, nearest)) continue;
        const gp_Vec off(nearest, point);
        if (off.Magnitude() <= tolerance) return true;
        gp_Pnt on;
        gp_Vec su, sv;
        host::face_surface(face).D1(u, v, on, su, sv);
        const gp_Vec normal = su.Crossed(sv);
        if (normal.Magnitude() > gp::Resolution() &&
            off.Crossed(normal).Magnitude() <= kAlongNormal * off.Magnitude() * normal.Magnitude())
            return true;
    }
    return false;
}

// A whole sphere is the same sphere turned so that its seam runs opposite
// the point and its poles lie a quarter turn from it: the region kept around
// the point then lies on one face, clear of the seam and the poles. With a
// `tilt`, the poles' axis leans that many degrees towards the point: a cut
// through the sphere's centre square to the point's direction, which passes
// through both poles of the quarter-turn sphere and which the kernel's split
// may then leave half made, passes clear of them.
TopoDS_Shape with_pole_at(const TopoDS_Shape& sheet, const gp_Pnt& point, double tilt = 0.0) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(sheet, TopAbs_FACE, faces);
    if (faces.Extent() != 1) return sheet;
    const TopoDS_Face& face = TopoDS::Face(faces(1));
    BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Sphere) return sheet;
    const gp_Sphere sphere = surface.Sphere();
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    const double whole = 4.0 * M_PI * sphere.Radius() * sphere.Radius();
    const gp_Vec towards(sphere.Location(), point);
    if (std::fabs(props.Mass() - whole) > 1e-6 * whole || towards.Magnitude() < 1e-9) return sheet;
    const gp_Dir away(-towards);
    gp_Vec pole = gp_Vec(away).Crossed(gp_Vec(0, 0, 1));
    if (pole.Magnitude() < 1e-6) pole = gp_Vec(away).Crossed(gp_Vec(1, 0, 0));
    const double lean = tilt * M_PI / 180.0;
    pole = gp_Vec(gp_Dir(pole)) * std::cos(lean) - gp_Vec(away) * std::sin(lean);
    TopoDS_Face turned =
        BRepBuilderAPI_MakeFace(gp_Sphere(gp_Ax3(sphere.Location(), gp_Dir(pole), away), sphere.Radius()));
    if (face.Orientation() == TopAbs_REVERSED) turned.Reverse();
    return turned;
}

}  // namespace

int HM_MODL_trim_sheet(tag_t sheet, int bound_count, const HM_MODL_trim_object_t* bounds,
                       const HM_MODL_proj_method_t* projection, int point_key, int point_count, const double* points,
                       double tolerance, int* gap_count, double** gap_points) {
    if (!bounds || !points || !gap_count || !gap_points) return HM_ERR_NULL_POINTER;
    *gap_count = 0;
    *gap_points = nullptr;
    ++host::g_trim_calls;
    host::g_last_trim_tolerance = tolerance;
    if (bound_count < 1 || (point_key != 0 && point_key != 1) || point_count != 1 || !(tolerance > 0.0) || !std::isfinite(tolerance))
        return HM_ERR_BAD_ARGUMENT;
    // A point or direction the kernel cannot use would send it searching for ever.
    if (!host::finite3(points) || (projection && projection->proj_type == 2 && !host::finite3(projection->direction)))
        return HM_ERR_BAD_ARGUMENT;
    if (!host::find(sheet)) return HM_ERR_INVALID_TAG;
    host::Object* body = host::find_body(sheet);
    if (!body) return HM_ERR_WRONG_TYPE;
    if (host::g_forced_exception_code != 0) {
        const int code = host::g_forced_exception_code;
        host::g_forced_exception_code = 0;
        ERROR_raise(__FILE__, __LINE__, code, "sheet trim failed in the kernel");
    }
    if (host::g_forced_gap_calls > 0) {
        --host::g_forced_gap_calls;
        return answer_gaps({gp_Pnt(0, 0, 0), gp_Pnt(host::g_forced_gap_length, 0, 0)}, gap_count, gap_points);
    }
    const gp_Pnt keep_point(points[0], points[1], points[2]);
    const TopoDS_Shape sheet_shape = with_pole_at(body->shape, keep_point);
    std::vector<TopoDS_Shape> tools;
    std::unique_ptr<SheetSurfaces> surfaces;   // set up for the first curve
    std::unique_ptr<SheetEdge> sheet_edge;
    for (int i = 0; i < bound_count; ++i) {
        host::Object* curve = host::find(bounds[i].object_tag);
        if (!curve) return HM_ERR_INVALID_TAG;
        if (curve->type == HM_plane_type || curve->type == HM_datum_type) {
            // A plane cuts where it meets the sheet.
            const TopoDS_Shape plane = host::shape_of(*curve);
            if (plane.IsNull()) return HM_ERR_WRONG_TYPE;
            tools.push_back(plane);
            continue;
        }
        if (!host::is_curve(*curve)) return HM_ERR_WRONG_TYPE;
        const TopoDS_Shape given = host::shape_of(*curve);
        if (given.IsNull()) return HM_ERR_WRONG_TYPE;
        if (!surfaces) surfaces = std::make_unique<SheetSurfaces>(sheet_shape);
        if (!sheet_edge) sheet_edge = std::make_unique<SheetEdge>(sheet_shape, tolerance);
        const TopoDS_Shape edge = seam_off_the_edge(given, *sheet_edge, tolerance);
        if (lies_on_sheet(edge, *surfaces, tolerance)) {
            tools.push_back(host::pieces_on_face(TopoDS::Edge(edge), sheet_shape, tolerance));
        } else {
            tools.push_back(projected_tool(edge, sheet_shape, projection));
        }
    }
    const gp_Pnt keep(points[0], points[1], points[2]);
    try {
        if (!on_or_over(body->shape, keep, tolerance)) return HM_ERR_BAD_ARGUMENT;
        TopoDS_Compound tool_compound;
        BRep_Builder builder;
        builder.MakeCompound(tool_compound);
        for (const TopoDS_Shape& t : tools) builder.Add(tool_compound, t);
        const double near = std::max(tolerance, 1e-7);
        Cut cut = cut_around(sheet_shape, tools, tool_compound, keep, tolerance, near);
        // A curve that runs along the sheet's edge within the tolerance and
        // then leaves it may leave the kernel's split uncut: then the sheet
        // is cut again by the curves without those stretches. Only then: a
        // curve that merely touches the edge cuts best whole.
        if (!cut.done || !cut.separates()) {
            const std::vector<TopoDS_Shape> off = host::off_the_edge(tools, sheet_shape, tolerance);
            if (off.empty()) return answer_gaps(open_end_pairs(tools, tolerance), gap_count, gap_points);
            const bool same = off.size() == tools.size() &&
                              std::equal(off.begin(), off.end(), tools.begin(),
                                         [](const TopoDS_Shape& a, const TopoDS_Shape& b) { return a.IsSame(b); });
            if (!same) cut = cut_around(sheet_shape, off, tool_compound, keep, tolerance, near);
        }
        // A whole sphere cut through its poles: cut again with the poles
        // leant towards the point, off the cut.
        if ((!cut.done || !cut.separates()) && !sheet_shape.IsSame(body->shape)) {
            Cut leant = cut_around(with_pole_at(body->shape, keep_point, kLeantPoleDegrees), tools, tool_compound,
                                   keep, tolerance, near);
            if (leant.done && leant.separates()) cut = leant;
        }
        if (!cut.done) return HM_ERR_GEOMETRY;
        if (!cut.separates()) return answer_gaps(open_end_pairs(tools, tolerance), gap_count, gap_points);
        const TopoDS_Shape& split = cut.split;
        const std::vector<TopoDS_Face>& around = cut.around;
        // Point key 0: the faces on the other side of the curves.
        std::vector<TopoDS_Face> region = around;
        if (point_key == 0) {
            region.clear();
            TopTools_IndexedMapOfShape split_faces, kept_around;
            TopExp::MapShapes(split, TopAbs_FACE, split_faces);
            for (const TopoDS_Face& f : around) kept_around.Add(f);
            for (int i = 1; i <= split_faces.Extent(); ++i)
                if (!kept_around.Contains(split_faces(i))) region.push_back(TopoDS::Face(split_faces(i)));
        }
        TopoDS_Shape kept;
        if (region.size() == 1) {
            kept = region[0];
        } else {
            TopoDS_Shell shell;
            builder.MakeShell(shell);
            for (const TopoDS_Face& f : region) builder.Add(shell, f);
            kept = shell;
            // A trimmed face stays one face: pieces of the one surface merge.
            TopTools_IndexedMapOfShape sheet_faces;
            TopExp::MapShapes(sheet_shape, TopAbs_FACE, sheet_faces);
            if (sheet_faces.Extent() == 1) {
                ShapeUpgrade_UnifySameDomain unify(shell, true, true, false);
                unify.Build();
                TopTools_IndexedMapOfShape merged;
                TopExp::MapShapes(unify.Shape(), TopAbs_FACE, merged);
                if (merged.Extent() == 1) kept = merged(1);
            }
        }
        host::replace_body_shape(sheet, kept);
        return 0;
    } catch (const Standard_Failure&) {
        return HM_ERR_GEOMETRY;
    }
}

int HM_MODL_operations(tag_t target, tag_t tool, int operation) {
    if (operation != HM_MODL_UNITE && operation != HM_MODL_INTERSECT) return HM_ERR_BAD_ARGUMENT;
    if (!host::find(target) || !host::find(tool)) return HM_ERR_INVALID_TAG;
    if (target == tool) return HM_ERR_BAD_ARGUMENT;
    if (operation == HM_MODL_INTERSECT) return host::intersect_in_place(target, tool);
    host::Object* a = host::find_body(target);
    host::Object* b = host::find_body(tool);
    if (!a || !b) return HM_ERR_WRONG_TYPE;
    try {
        const TopoDS_Shape united = host::boolean_of(a->shape, b->shape, host::BooleanKind::unite);
        if (united.IsNull()) return HM_ERR_GEOMETRY;
        // The union of sheets that do not meet is not one sheet.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(united, TopAbs_FACE, faces);
        TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
        TopExp::MapShapesAndAncestors(united, TopAbs_EDGE, TopAbs_FACE, edge_faces);
        std::vector<bool> seen(faces.Extent() + 1, false);
        std::vector<int> stack{1};
        seen[1] = true;
        int reached = 0;
        while (!stack.empty()) {
            const TopoDS_Shape face = faces(stack.back());
            stack.pop_back();
            ++reached;
            for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next())
                for (const TopoDS_Shape& n : edge_faces.FindFromKey(ex.Current())) {
                    const int i = faces.FindIndex(n);
                    if (i > 0 && !seen[i]) {
                        seen[i] = true;
                        stack.push_back(i);
                    }
                }
        }
        if (reached != faces.Extent()) return HM_ERR_GEOMETRY;
        TopoDS_Shell shell;
        BRep_Builder builder;
        builder.MakeShell(shell);
        for (int i = 1; i <= faces.Extent(); ++i) builder.Add(shell, faces(i));
        host::replace_body_shape(target, shell);
    } catch (const Standard_Failure&) {
        return HM_ERR_GEOMETRY;
    }
    host::erase(tool);
    return 0;
}

int HM_MODL_ask_mass_props_3d(int count, const tag_t* bodies, int type, int unit_system, double density,
                              int accuracy_option, const double accuracy[], double mass_props[47],
                              double statistics[13]) {
    (void)accuracy_option;
    (void)accuracy;
    if (!bodies || !mass_props) return HM_ERR_NULL_POINTER;
    if (count < 1 || (type != 1 && type != 2) || !(density > 0.0)) return HM_ERR_BAD_ARGUMENT;
    if (unit_system != HM_MASS_UNITS_INCH && unit_system != HM_MASS_UNITS_CM) return HM_ERR_BAD_ARGUMENT;
    const bool solids = type == 1;
    double area = 0.0;
    GProp_GProps all;
    for (int i = 0; i < count; ++i) {
        if (!host::find(bodies[i])) return HM_ERR_INVALID_TAG;
        host::Object* body = host::find_body(bodies[i]);
        if (!body) return HM_ERR_WRONG_TYPE;
        if (solids && !TopExp_Explorer(body->shape, TopAbs_SOLID).More()) return HM_ERR_WRONG_TYPE;
        GProp_GProps props;
        if (solids)
            BRepGProp::VolumeProperties(body->shape, props, 1.0e-9);
        else
            BRepGProp::SurfaceProperties(body->shape, props, 1.0e-9);
        area += props.Mass();
        all.Add(props);
    }
    // Area (volume for solids) in the part's units, then in the unit system's.
    const host::PartData* part = host::work_part_data();
    const bool inches = part && part->inches;
    std::memset(mass_props, 0, 47 * sizeof(double));
    if (solids) {
        const double mm3 = inches ? area * 16387.064 : area;
        mass_props[0] = unit_system == HM_MASS_UNITS_CM ? mm3 / 1000.0 : mm3 / 16387.064;
    } else {
        const double mm2 = inches ? area * 645.16 : area;
        mass_props[0] = unit_system == HM_MASS_UNITS_CM ? mm2 / 100.0 : mm2 / 645.16;
    }
    mass_props[1] = mass_props[0] * density;
    // Centre of mass in the unit system's length unit (inches or centimetres).
    if (area > 0.0) {
        const double part_to_mm = inches ? 25.4 : 1.0;
        const double per_mm = unit_system == HM_MASS_UNITS_CM ? 0.1 : 1.0 / 25.4;
        const gp_Pnt c = all.CentreOfMass();
        mass_props[3] = c.X() * part_to_mm * per_mm;
        mass_props[4] = c.Y() * part_to_mm * per_mm;
        mass_props[5] = c.Z() * part_to_mm * per_mm;
    }
    if (statistics) std::memset(statistics, 0, 13 * sizeof(double));
    return 0;
}
