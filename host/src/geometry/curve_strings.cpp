// Planar offsets of closed strings of curves, and the kernel's session precision.
#include "ambrith.h"
#include "core/kernel_guard.h"
#include "geometry/bodies.h"
#include "geometry/curve_strings.h"
#include "geometry/curves_internal.h"
#include "geometry/geometry.h"
#include "kestrin.h"
#include "omvra.h"
#include "quillon.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <GC_MakeSegment.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <BRepGProp.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A wire's edges in their order along it: each edge's curve and the points
// where the walk along the wire enters and leaves it.
struct WirePiece {
    Handle(Geom_Curve) curve;
    gp_Pnt from, to;
    double length;
};
std::vector<WirePiece> wire_pieces(const TopoDS_Wire& wire) {
    std::vector<WirePiece> out;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        double first = 0, last = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(ex.Current(), first, last);
        if (c.IsNull() || !(last - first > 0.0)) continue;
        const bool reversed = ex.Current().Orientation() == TopAbs_REVERSED;
        const gp_Pnt a = c->Value(first), b = c->Value(last);
        out.push_back({new Geom_TrimmedCurve(c, first, last), reversed ? b : a, reversed ? a : b,
                       GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(c, first, last))});
    }
    return out;
}

// The largest distance from the chord a to b of the points between first
// and last (exclusive), and the index of the farthest; -1 when none.
double farthest_from_chord(const std::vector<gp_Pnt>& points, size_t first, size_t last, size_t& farthest) {
    const gp_Pnt& a = points[first];
    const gp_Vec ab(a, points[last]);
    const double length2 = ab.SquareMagnitude();
    double most = -1.0;
    for (size_t k = first + 1; k < last; ++k) {
        const gp_Vec ap(a, points[k]);
        const double t = length2 > 0.0 ? std::clamp(ap.Dot(ab) / length2, 0.0, 1.0) : 0.0;
        const double d = points[k].Distance(a.Translated(t * ab));
        if (d > most) {
            most = d;
            farthest = k;
        }
    }
    return most;
}

// The chords standing for a run of slivers given by its points (each
// sliver's ends and middle, in order): the chord from end to end where the
// run stays within the stray of it, otherwise the run split at its point
// farthest from the chord, each part alike. A chord shorter than the
// tolerance is left out, so that the neighbours join across its place.
void chords_for_slivers(const std::vector<gp_Pnt>& points, size_t first, size_t last, double stray, double tolerance,
                        std::vector<Handle(Geom_Curve)>& pieces) {
    size_t farthest = first;
    if (farthest_from_chord(points, first, last, farthest) > stray) {
        chords_for_slivers(points, first, farthest, stray, tolerance, pieces);
        chords_for_slivers(points, farthest, last, stray, tolerance, pieces);
        return;
    }
    if (points[first].Distance(points[last]) >= tolerance)
        pieces.push_back(GC_MakeSegment(points[first], points[last]).Value());
}

// New curve objects for the edges of a shape.
std::vector<tag_t> store_edges(const TopoDS_Shape& shape) {
    std::vector<tag_t> tags;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
        double first = 0, last = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(ex.Current()), first, last);
        if (c.IsNull() || last - first <= 0.0) continue;
        tags.push_back(host::store_curve(new Geom_TrimmedCurve(c, first, last)).tag);
    }
    return tags;
}

// The edges' curves joined into one curve object where they form one chain
// at the tolerance (slivers taken out); otherwise one curve object per edge.
// Empty when an offset piece has no B-spline within the tolerance, or when
// the pieces form one chain that does not close: the kernel leaves a gap in
// an offset wire now and then (0.3 where two offset curves should meet).
std::vector<tag_t> store_joined(const TopoDS_Shape& shape, double tolerance) {
    std::vector<Handle(Geom_Curve)> pieces;
    for (TopExp_Explorer ex(shape, TopAbs_WIRE); ex.More(); ex.Next())
        if (!host::offset_pieces_without_slivers(TopoDS::Wire(ex.Current()), tolerance, pieces)) return {};
    std::vector<host::Chain> chains;
    if (pieces.size() == 1) return {host::store_curve(pieces[0]).tag};
    if (pieces.size() > 1 && host::make_chains(pieces, tolerance, chains) && chains.size() == 1) {
        if (!chains[0].closed) return {};
        // An offset outline of lines and arcs runs by length, so that equal
        // steps of its parameter put as many points on a round end as on a
        // straight of the same length.
        Handle(Geom_Curve) joined = host::join_chain(pieces, chains[0], tolerance, host::JoinedParameter::by_length);
        if (!joined.IsNull()) return {host::store_curve(joined).tag};
    }
    return store_edges(shape);
}

// Shares of the tolerance by which the polygon along a string that the
// kernel cannot offset exactly may stand off it, tried in turn: the kernel's
// offset of a polygon of hundreds of nearly straight turns fails now and
// then, and erratically in the count of sides (a stretched outline of 4
// curves fails at 925 and 688 sides and passes at 453).
constexpr double kPolygonShares[] = {0.25, 0.5, 1.0};
// Most points of that polygon: past them the string is refused.
constexpr size_t kMostPolygonPoints = 100000;

// Parameters along [t0, t1] of the curve whose chords stay within the
// deflection of it: a span is halved until the curve's points at its
// quarters lie within the deflection of its chord.
bool add_span(const Adaptor3d_Curve& c, double t0, double t1, double deflection, int depth,
              std::vector<double>& parameters) {
    constexpr int kDeepest = 30;
    const gp_Pnt a = c.Value(t0), b = c.Value(t1);
    bool fits = true;
    for (int k = 1; k <= 3 && fits; ++k) {
        std::vector<gp_Pnt> three = {a, c.Value(t0 + 0.25 * k * (t1 - t0)), b};
        size_t farthest = 0;
        fits = farthest_from_chord(three, 0, 2, farthest) <= deflection;
    }
    if (fits || depth >= kDeepest) {
        parameters.push_back(t0);
        return parameters.size() <= kMostPolygonPoints;
    }
    const double middle = 0.5 * (t0 + t1);
    return add_span(c, t0, middle, deflection, depth + 1, parameters) &&
           add_span(c, middle, t1, deflection, depth + 1, parameters);
}

// The face in the plane bounded by a polygon through points along the wire
// (in wire order) that stands within the deflection of each edge: each
// stretch of an edge between its breaks of tangent is split in four, then
// halved where it bends away from its chord. Null on failure.
TopoDS_Face polygon_face(const TopoDS_Wire& wire, const Handle(Geom_Surface)& plane, double deflection) {
    BRepBuilderAPI_MakePolygon polygon;
    size_t count = 0;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(ex.Current());
        std::vector<double> parameters;
        const int n = c.NbIntervals(GeomAbs_C1);
        TColStd_Array1OfReal breaks(1, n + 1);
        c.Intervals(breaks, GeomAbs_C1);
        const int quarters = c.GetType() == GeomAbs_Line ? 1 : 4;
        for (int i = 1; i <= n; ++i)
            for (int q = 0; q < quarters; ++q) {
                const double t0 = breaks(i) + q * (breaks(i + 1) - breaks(i)) / quarters;
                const double t1 = breaks(i) + (q + 1) * (breaks(i + 1) - breaks(i)) / quarters;
                if (!add_span(c, t0, t1, deflection, 0, parameters)) return TopoDS_Face();
            }
        // Each edge from where the walk enters it; its far end is the next
        // edge's start (the joints gap by at most the tolerance).
        if (ex.Current().Orientation() == TopAbs_REVERSED) {
            parameters.erase(parameters.begin());
            parameters.push_back(c.LastParameter());
            std::reverse(parameters.begin(), parameters.end());
        }
        for (double t : parameters) polygon.Add(c.Value(t));
        count += parameters.size();
        if (count > kMostPolygonPoints) return TopoDS_Face();
    }
    polygon.Close();
    if (!polygon.IsDone()) return TopoDS_Face();
    BRepBuilderAPI_MakeFace face(Handle(Geom_Plane)::DownCast(plane), polygon.Wire(), true);
    return face.IsDone() ? face.Face() : TopoDS_Face();
}

// The kernel's offset of the face's boundary by the distance, corners
// rounded or, failing that, extended to meet; null on failure.
TopoDS_Shape offset_boundary(const TopoDS_Face& face, double distance, bool rounded_only) {
    for (GeomAbs_JoinType join : {GeomAbs_Arc, GeomAbs_Intersection}) {
        BRepOffsetAPI_MakeOffset offset(face, join);
        offset.Perform(distance);
        if (offset.IsDone() && !offset.Shape().IsNull()) return offset.Shape();
        if (rounded_only) break;
    }
    return TopoDS_Shape();
}

// The nearest distance from the point to the string's curves.
double distance_to_string(const gp_Pnt& p, const std::vector<Handle(Geom_Curve)>& string) {
    double least = 1e300;
    for (const Handle(Geom_Curve)& c : string) {
        const double a = c->FirstParameter(), b = c->LastParameter();
        least = std::min({least, p.Distance(c->Value(a)), p.Distance(c->Value(b))});
        GeomAPI_ProjectPointOnCurve projection(p, c, a, b);
        if (projection.NbPoints() > 0) least = std::min(least, projection.LowerDistance());
    }
    return least;
}

// Whether the curve is a line or a circle (trimmed or not).
bool line_or_circle(Handle(Geom_Curve) c) {
    while (c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
    return c->IsKind(STANDARD_TYPE(Geom_Line)) || c->IsKind(STANDARD_TYPE(Geom_Circle));
}

}  // namespace

namespace host {

Handle(Geom_Curve) offset_piece_as_spline(const Handle(Geom_Curve)& piece, double tolerance) {
    Handle(Geom_Curve) basis = piece;
    if (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
    if (!basis->IsKind(STANDARD_TYPE(Geom_OffsetCurve))) return piece;
    // Converted with the kernel's defaults, an offset curve strays from
    // itself by more than the tolerance where its edge bends sharply.
    constexpr int kMostSegments = 1000, kDegree = 8;
    const double stray = kOffsetPieceShare * tolerance;
    try {
        GeomConvert_ApproxCurve approximation(piece, stray, GeomAbs_C2, kMostSegments, kDegree);
        if (approximation.HasResult() && approximation.MaxError() <= stray) return approximation.Curve();
    } catch (const Standard_Failure&) {
    }
    return nullptr;
}

bool offset_pieces_without_slivers(const TopoDS_Wire& wire, double tolerance, std::vector<Handle(Geom_Curve)>& pieces) {
    std::vector<WirePiece> along = wire_pieces(wire);
    const size_t n = along.size();
    std::vector<Handle(Geom_Curve)> made;
    size_t first_long = 0;
    while (first_long < n && along[first_long].length < tolerance) ++first_long;
    // From a piece of length, so that no run of slivers wraps past the end.
    std::rotate(along.begin(), along.begin() + static_cast<long>(first_long % std::max<size_t>(n, 1)), along.end());
    for (size_t i = 0; i < n;) {
        if (first_long == n || along[i].length >= tolerance) {
            Handle(Geom_Curve) spline = offset_piece_as_spline(along[i++].curve, tolerance);
            if (spline.IsNull()) return false;
            made.push_back(spline);
            continue;
        }
        // The run's points: each sliver's start and middle, and its end.
        std::vector<gp_Pnt> points;
        for (; i < n && along[i].length < tolerance; ++i) {
            const Handle(Geom_Curve)& c = along[i].curve;
            points.push_back(along[i].from);
            points.push_back(c->Value(0.5 * (c->FirstParameter() + c->LastParameter())));
        }
        points.push_back(along[i - 1].to);
        chords_for_slivers(points, 0, points.size() - 1, kOffsetPieceShare * tolerance, tolerance, made);
    }
    pieces.insert(pieces.end(), made.begin(), made.end());
    return true;
}

bool offset_lines_stray(const TopoDS_Shape& offset, const std::vector<Handle(Geom_Curve)>& string, double distance,
                        double tolerance) {
    if (std::all_of(string.begin(), string.end(), line_or_circle)) return false;
    for (TopExp_Explorer ex(offset, TopAbs_EDGE); ex.More(); ex.Next()) {
        double first = 0, last = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(ex.Current()), first, last);
        if (c.IsNull() || !c->IsKind(STANDARD_TYPE(Geom_Line))) continue;
        for (int k = 1; k <= 3; ++k) {
            const gp_Pnt p = c->Value(first + 0.25 * k * (last - first));
            if (std::fabs(distance_to_string(p, string) - std::fabs(distance)) > tolerance) return true;
        }
    }
    return false;
}

}  // namespace host

int HM_CURVE_create_offset_curve(const HM_CURVE_offset_data_t* data, int* n_curves, tag_t** curves) {
    return host::guarded(__func__, [&]() -> int {
        if (!data || !n_curves || !curves || !data->string) return HM_ERR_NULL_POINTER;
        *n_curves = 0;
        *curves = nullptr;
        char* end = nullptr;
        const double distance = std::strtod(data->distance, &end);
        if (end == data->distance || !host::finite_value(distance)) return HM_ERR_BAD_ARGUMENT;
        const HM_STRING_LIST_t& s = *data->string;
        int total = 0;
        for (int i = 0; i < s.string_count; ++i) total += s.curve_counts[i];
        if (total < 1) return HM_ERR_BAD_ARGUMENT;
        const double tolerance = data->tolerances[0] > 0.0 ? data->tolerances[0] : host::distance_tolerance();
        Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
        std::vector<Handle(Geom_Curve)> string;
        for (int i = 0; i < total; ++i) {
            host::Object* o = host::find(s.curves[i]);
            if (!o) return HM_ERR_INVALID_TAG;
            Handle(Geom_Curve) c = host::curve_of(*o);
            if (c.IsNull()) return HM_ERR_WRONG_TYPE;
            string.push_back(c);
            edges->Append(BRepBuilderAPI_MakeEdge(c, c->FirstParameter(), c->LastParameter()).Edge());
        }
        Handle(TopTools_HSequenceOfShape) wires;
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, tolerance, false, wires);
        if (wires.IsNull() || wires->Length() != 1) return HM_ERR_GEOMETRY;
        const TopoDS_Wire wire = TopoDS::Wire(wires->Value(1));
        // The plane of the string (found within the tolerance: curves made
        // by a transformation are planar only to the kernel's accuracy).
        BRepLib_FindSurface plane(wire, tolerance, true);
        if (!plane.Found()) return HM_ERR_GEOMETRY;
        BRepBuilderAPI_MakeFace region(Handle(Geom_Plane)::DownCast(plane.Surface()), wire, true);
        if (!region.IsDone()) return HM_ERR_GEOMETRY;
        // Positive distances move the string outward, away from the region it
        // bounds. The offset of one closed string is one closed curve: its
        // lines and arcs (hundreds of them along a polygon) are handed out
        // joined.
        std::vector<tag_t> made;
        const TopoDS_Shape exact = offset_boundary(region.Face(), distance, false);
        if (!exact.IsNull() && !host::offset_lines_stray(exact, string, distance, tolerance))
            made = store_joined(exact, tolerance);
        if (made.empty()) {
            // Strings the kernel cannot offset within the tolerance (copies
            // stretched by a non-uniform scaling, polylines, free-form edges
            // it stands chords for, offset pieces with no B-spline near
            // them) are offset as a polygon within the tolerance of them,
            // whose lines the kernel offsets exactly.
            for (double share : kPolygonShares) {
                const TopoDS_Face polygon = polygon_face(wire, plane.Surface(), share * tolerance);
                if (polygon.IsNull()) return HM_ERR_GEOMETRY;
                const TopoDS_Shape along_polygon = offset_boundary(polygon, distance, true);
                if (!along_polygon.IsNull()) made = store_joined(along_polygon, tolerance);
                if (!made.empty()) break;
            }
        }
        if (made.empty()) return HM_ERR_GEOMETRY;
        *n_curves = static_cast<int>(made.size());
        *curves = host::tag_array(made);
        return 0;
    });
}

int GQ_SESSION_ask_precision(double* precision) {
    if (!precision) return HM_ERR_NULL_POINTER;
    *precision = Precision::Confusion();
    return 0;
}
