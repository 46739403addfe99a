// Booleans of bodies: the common region kept in place, the difference of two
// bodies as new bodies, and the solid kernel's Booleans (one partition; new
// bodies, the inputs left as they are) with its mass properties.
#include "geometry/booleans.h"

#include "ambrith.h"
#include "core/kernel_guard.h"
#include "geometry/bodies.h"
#include "nethrow.h"
#include "omvra.h"
#include "quillon.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <ElSLib.hxx>
#include <Extrema_ExtPC.hxx>
#include <Extrema_LocateExtPC.hxx>
#include <gp_Pnt2d.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Precision.hxx>
#include <ShapeBuild_Edge.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeExtend.hxx>
#include <TopoDS_Wire.hxx>
#include <TopoDS_Vertex.hxx>
#include <ShapeUpgrade_ShapeDivideClosedEdges.hxx>
#include <ShapeUpgrade_ShapeDivideContinuity.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfOrientedShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <gp_Circ.hxx>
#include <math.hxx>
#include <math_Vector.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <limits>
#include <memory>
#include <vector>

namespace host {
namespace {

// Groups the sub-shapes of kind `what` that share a sub-shape of kind `via`.
std::vector<std::vector<TopoDS_Shape>> connected(const TopoDS_Shape& shape, TopAbs_ShapeEnum what,
                                                 TopAbs_ShapeEnum via, bool loose_only) {
    TopTools_IndexedMapOfShape items;
    if (loose_only) {
        for (TopExp_Explorer ex(shape, what, TopAbs_FACE); ex.More(); ex.Next()) items.Add(ex.Current());
    } else {
        TopExp::MapShapes(shape, what, items);
    }
    TopTools_IndexedDataMapOfShapeListOfShape ancestors;
    TopExp::MapShapesAndAncestors(shape, via, what, ancestors);
    std::vector<bool> seen(items.Extent() + 1, false);
    std::vector<std::vector<TopoDS_Shape>> groups;
    for (int first = 1; first <= items.Extent(); ++first) {
        if (seen[first]) continue;
        seen[first] = true;
        std::vector<int> stack{first};
        std::vector<TopoDS_Shape> group;
        while (!stack.empty()) {
            const TopoDS_Shape item = items(stack.back());
            stack.pop_back();
            group.push_back(item);
            for (TopExp_Explorer ex(item, via); ex.More(); ex.Next()) {
                if (!ancestors.Contains(ex.Current())) continue;
                for (const TopoDS_Shape& n : ancestors.FindFromKey(ex.Current())) {
                    const int i = items.FindIndex(n);
                    if (i > 0 && !seen[i]) {
                        seen[i] = true;
                        stack.push_back(i);
                    }
                }
            }
        }
        groups.push_back(group);
    }
    return groups;
}

TopoDS_Shape sheet_of(const std::vector<TopoDS_Shape>& faces) {
    if (faces.size() == 1) return faces[0];
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const TopoDS_Shape& f : faces) builder.Add(shell, f);
    return shell;
}

std::vector<tag_t> new_bodies(const std::vector<TopoDS_Shape>& pieces, const char* kind) {
    std::vector<tag_t> made;
    for (const TopoDS_Shape& piece : pieces) made.push_back(make_body(piece, kind));
    return made;
}

// A body operand of the kernel's Booleans: a body object (70/0).
int body_shape(tag_t tag, TopoDS_Shape& shape) {
    if (!find(tag)) return HM_ERR_INVALID_TAG;
    Object* body = find_body(tag);
    if (!body) return HM_ERR_WRONG_TYPE;
    shape = body->shape;
    return 0;
}

int kernel_boolean(const char* entry, BooleanKind kind, tag_t target, int tool_count, const tag_t* tools,
                   int* body_count, tag_t** bodies) {
    return guarded(entry, [&]() -> int {
        if (!body_count || !bodies || (tool_count > 0 && !tools)) return HM_ERR_NULL_POINTER;
        *body_count = 0;
        *bodies = nullptr;
        if (tool_count != 1) return HM_ERR_BAD_ARGUMENT;
        TopoDS_Shape a, b;
        if (const int status = body_shape(target, a); status != 0) return status;
        if (const int status = body_shape(tools[0], b); status != 0) return status;
        if (target == tools[0]) return HM_ERR_BAD_ARGUMENT;
        const TopoDS_Shape result = boolean_of(a, b, kind);
        if (result.IsNull()) return HM_ERR_GEOMETRY;
        const std::vector<tag_t> made = new_bodies(pieces_of(result), "BOOLEAN");
        *body_count = static_cast<int>(made.size());
        *bodies = tag_array(made);
        return 0;
    });
}

}  // namespace

bool has_solid(const TopoDS_Shape& shape) {
    return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_SOLID).More();
}

bool has_face(const TopoDS_Shape& shape) { return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_FACE).More(); }

namespace {

// Test hook (boolean_runs).
int g_boolean_runs = 0;

// What the kernel's Boolean hands back: the result, and the pieces it split
// each operand's edges into where the other operand's boundary crosses them
// (the edges it left whole are not among them).
struct Reading {
    TopoDS_Shape shape;
    TopoDS_Compound split_edges[2];   // the target's, the tool's
};

// Runs the kernel's Boolean with the fuzzy value given (0: none).
template <typename Operation>
Reading run_boolean(const TopoDS_Shape& target, const TopoDS_Shape& tool, double fuzzy) {
    ++g_boolean_runs;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(target);
    tools.Append(tool);
    Operation op;
    op.SetArguments(arguments);
    op.SetTools(tools);
    op.SetFuzzyValue(fuzzy);
    // The operands stay as they are in the part: the kernel otherwise adds
    // to their edges the curves it makes on the other operand's faces, and a
    // body used in many Booleans (a restriction subtracted from every view)
    // gathers them until each later Boolean slows in reading them.
    op.SetNonDestructive(true);
    op.Build();
    Reading reading;
    if (!op.IsDone() || op.HasErrors()) return reading;
    reading.shape = op.Shape();
    BRep_Builder builder;
    const TopTools_DataMapOfShapeListOfShape& images = op.Builder()->Images();
    const TopoDS_Shape* operands[2] = {&target, &tool};
    for (int k = 0; k < 2; ++k) {
        builder.MakeCompound(reading.split_edges[k]);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(*operands[k], TopAbs_EDGE, edges);
        for (int i = 1; i <= edges.Extent(); ++i)
            if (images.IsBound(edges(i)))
                for (const TopoDS_Shape& piece : images.Find(edges(i))) builder.Add(reading.split_edges[k], piece);
    }
    return reading;
}

Reading run_boolean(const TopoDS_Shape& target, const TopoDS_Shape& tool, BooleanKind kind, double fuzzy) {
    switch (kind) {
    case BooleanKind::unite: return run_boolean<BRepAlgoAPI_Fuse>(target, tool, fuzzy);
    case BooleanKind::subtract: return run_boolean<BRepAlgoAPI_Cut>(target, tool, fuzzy);
    case BooleanKind::intersect: return run_boolean<BRepAlgoAPI_Common>(target, tool, fuzzy);
    }
    return Reading();
}

// The same shape with each boundary edge split where its curve has a corner
// (a knot of full multiplicity) and each closed edge split in two: the
// kernel's Boolean misreads coplanar sheets bounded by one closed spline,
// with corners or periodic, and reads the same outlines right in pieces.
TopoDS_Shape with_plain_boundaries(const TopoDS_Shape& shape) {
    try {
        ShapeUpgrade_ShapeDivideContinuity corners(shape);
        corners.SetBoundaryCriterion(GeomAbs_C1);
        corners.SetPCurveCriterion(GeomAbs_C1);
        corners.SetSurfaceCriterion(GeomAbs_C0);   // faces stay whole
        if (!corners.Perform() && corners.Status(ShapeExtend_FAIL)) return TopoDS_Shape();
        ShapeUpgrade_ShapeDivideClosedEdges closed(corners.Result());
        closed.SetNbSplitPoints(1);
        if (!closed.Perform() && closed.Status(ShapeExtend_FAIL)) return TopoDS_Shape();
        return closed.Result();
    } catch (const Standard_Failure&) {
        return TopoDS_Shape();
    }
}

// How the dimension a Boolean is measured in: solids by volume, sheets by area.
enum class Dimension { none, area, volume };

Dimension dimension_of(const TopoDS_Shape& shape) {
    if (has_solid(shape)) return Dimension::volume;
    if (has_face(shape)) return Dimension::area;
    return Dimension::none;
}

// The integral of (p - origin) x p' over the edge's curve between the
// parameters, by Gauss points on each piece where the curve is a polynomial:
// a line exactly from its ends, a circle in closed form, a spline or Bezier
// curve of degree 1 (rational or not) from its points at the knots, one of
// higher degree, non-rational, span by span with one point more than its
// degree (the integrand is a polynomial of twice the degree less one).
// False for any other curve.
bool edge_moment(const BRepAdaptor_Curve& curve, const gp_XYZ& origin, gp_XYZ& moment) {
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    const gp_XYZ a = curve.Value(first).XYZ() - origin, b = curve.Value(last).XYZ() - origin;
    switch (curve.GetType()) {
    case GeomAbs_Line: moment = a.Crossed(b); return true;
    case GeomAbs_Circle: {
        const gp_Circ circle = curve.Circle();
        const double r = circle.Radius();
        moment = (circle.Location().XYZ() - origin).Crossed(b - a) +
                 circle.Axis().Direction().XYZ() * (r * r * (last - first));
        return true;
    }
    case GeomAbs_BSplineCurve:
    case GeomAbs_BezierCurve: break;
    default: return false;
    }
    std::vector<double> breaks{first};
    int degree = 0;
    bool rational = false;
    if (curve.GetType() == GeomAbs_BSplineCurve) {
        const Handle(Geom_BSplineCurve) spline = curve.BSpline();
        rational = spline->IsRational();
        degree = spline->Degree();
        const double period = spline->IsPeriodic() ? spline->Period() : 0.0;
        const double k0 = spline->FirstParameter();
        const int from = period > 0.0 ? static_cast<int>(std::floor((first - k0) / period)) - 1 : 0;
        const int to = period > 0.0 ? static_cast<int>(std::ceil((last - k0) / period)) + 1 : 0;
        for (int shift = from; shift <= to; ++shift)
            for (int i = 1; i <= spline->NbKnots(); ++i) {
                const double k = spline->Knot(i) + shift * period;
                if (k > first && k < last) breaks.push_back(k);
            }
        std::sort(breaks.begin(), breaks.end());
    } else {
        const Handle(Geom_BezierCurve) bezier = curve.Bezier();
        rational = bezier->IsRational();
        degree = bezier->Degree();
    }
    breaks.push_back(last);
    moment.SetCoord(0.0, 0.0, 0.0);
    if (degree == 1) {   // straight between knots, whatever its weights
        gp_XYZ from = a;
        for (size_t k = 1; k < breaks.size(); ++k) {
            const gp_XYZ to = curve.Value(breaks[k]).XYZ() - origin;
            moment += from.Crossed(to);
            from = to;
        }
        return true;
    }
    if (rational) return false;
    const int order = std::min(degree + 1, math::GaussPointsMax());
    math_Vector points(1, order), weights(1, order);
    math::GaussPoints(order, points);
    math::GaussWeights(order, weights);
    for (size_t k = 0; k + 1 < breaks.size(); ++k) {
        const double mid = 0.5 * (breaks[k] + breaks[k + 1]), half = 0.5 * (breaks[k + 1] - breaks[k]);
        for (int i = 1; i <= order; ++i) {
            gp_Pnt p;
            gp_Vec d;
            curve.D1(mid + half * points(i), p, d);
            moment += (p.XYZ() - origin).Crossed(d.XYZ()) * (weights(i) * half);
        }
    }
    return true;
}

// Whether the edge bounds the face it is explored in: an edge lying inside
// the face (internal: where a Boolean's operands only touched) or outside it
// encloses nothing.
bool bounds_face(const TopoDS_Shape& edge) {
    return edge.Orientation() == TopAbs_FORWARD || edge.Orientation() == TopAbs_REVERSED;
}

// The area of a plane face from its boundary (half the integral of
// (p - o) x p' . n round its wires, edges as the face runs them), exact for
// boundaries of lines, circles, polylines and non-rational splines; false
// for any other
// face, which the adaptive integration measures. The adaptive integration
// spends about as much on each of a plane face's boundary points as a
// Boolean of the face does in all.
bool plane_face_area(const TopoDS_Face& face, double& area) {
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surface);
    if (plane.IsNull()) return false;
    const gp_XYZ normal = plane->Position().Direction().Transformed(location.Transformation()).XYZ();
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    bool first = true, any = false;
    gp_XYZ origin, sum(0.0, 0.0, 0.0);
    for (TopExp_Explorer wires(forward, TopAbs_WIRE); wires.More(); wires.Next())
        for (TopExp_Explorer edges(wires.Current(), TopAbs_EDGE); edges.More(); edges.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
            if (BRep_Tool::Degenerated(edge) || !bounds_face(edge)) continue;
            double from = 0.0, to = 0.0;
            if (BRep_Tool::Curve(edge, from, to).IsNull()) return false;   // no curve in space
            const BRepAdaptor_Curve curve(edge);
            if (first) {
                origin = curve.Value(curve.FirstParameter()).XYZ();
                first = false;
            }
            gp_XYZ moment;
            if (!edge_moment(curve, origin, moment)) return false;
            if (edge.Orientation() == TopAbs_REVERSED)
                sum -= moment;
            else
                sum += moment;
            any = true;
        }
    area = 0.5 * sum.Dot(normal);
    return any && area > 0.0;
}

// The integral of g(v) du along a curve in a surface's parameters, by
// Gauss points on each span of the curve, each span halved until ten points
// and twice ten agree (g of the order of one). The curve is read through
// its adaptor, which keeps the span's polynomial between evaluations.
template <typename G>
double g_v_du(const Geom2dAdaptor_Curve& curve, double from, double to, const G& g, int depth = 0) {
    constexpr int kOrder = 10;
    static const struct Rule {
        math_Vector points{1, kOrder}, weights{1, kOrder};
        Rule() {
            math::GaussPoints(kOrder, points);
            math::GaussWeights(kOrder, weights);
        }
    } rule;
    auto gauss = [&](double a, double b) {
        const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
        double sum = 0.0;
        for (int i = 1; i <= kOrder; ++i) {
            gp_Pnt2d p;
            gp_Vec2d d;
            curve.D1(mid + half * rule.points(i), p, d);
            sum += rule.weights(i) * g(p.Y()) * d.X();
        }
        return sum * half;
    };
    const double mid = 0.5 * (from + to);
    const double whole = gauss(from, to), halves = gauss(from, mid) + gauss(mid, to);
    if (depth >= 12 || std::fabs(whole - halves) <= 1.0e-13 * (std::fabs(to - from) + std::fabs(halves)))
        return halves;
    return g_v_du(curve, from, mid, g, depth + 1) + g_v_du(curve, mid, to, g, depth + 1);
}

// The area element of a surface whose element depends on v alone, as
// scale^2 f(v) du dv, with G(v) an integral of f (G' = f).
struct AreaElement {
    double scale = 0.0;
    std::function<double(double)> integral_of_f;
};

// The area element of a sphere (R^2 cos v), a torus whose tube does not
// pass through its axis (r (R + r cos v), R >= r) and a cylinder (R), in the
// surface's own placement; false for any other surface or a placement that
// scales.
bool area_element(const TopoDS_Face& face, AreaElement& element) {
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    if (surface.IsNull() || std::fabs(std::fabs(location.Transformation().ScaleFactor()) - 1.0) > 1.0e-12)
        return false;
    if (const Handle(Geom_SphericalSurface) sphere = Handle(Geom_SphericalSurface)::DownCast(surface);
        !sphere.IsNull()) {
        element = {sphere->Radius(), [](double v) { return std::sin(v); }};
        return true;
    }
    if (const Handle(Geom_ToroidalSurface) torus = Handle(Geom_ToroidalSurface)::DownCast(surface);
        !torus.IsNull()) {
        // A spindle torus (R < r) folds its element's sign where the tube
        // crosses the axis: measured by the adaptive integration.
        const double major = torus->MajorRadius(), minor = torus->MinorRadius();
        if (major < minor) return false;
        const double ratio = major / minor;
        element = {minor, [ratio](double v) { return ratio * v + std::sin(v); }};
        return true;
    }
    if (const Handle(Geom_CylindricalSurface) cylinder = Handle(Geom_CylindricalSurface)::DownCast(surface);
        !cylinder.IsNull()) {
        const double radius = cylinder->Radius();
        element = {radius, [radius](double v) { return v / radius; }};
        return true;
    }
    return false;
}

// The area of a face on a sphere, a torus or a cylinder from its boundary
// in the surface's parameters: an area element scale^2 f(v) du dv is the
// curl of -scale^2 G(v) du (G' = f), so the area is -scale^2 times the
// integral of G(v) du round the face's parameter wires, the degenerate edges
// at a sphere's poles included. False for any other surface, or when an
// edge has no curve on the surface.
bool revolved_face_area(const TopoDS_Face& face, double& area) {
    AreaElement element;
    if (!area_element(face, element)) return false;
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    double sum = 0.0;
    for (TopExp_Explorer wires(forward, TopAbs_WIRE); wires.More(); wires.Next())
        for (TopExp_Explorer edges(wires.Current(), TopAbs_EDGE); edges.More(); edges.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
            if (!bounds_face(edge)) continue;
            double first = 0.0, last = 0.0;
            const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, forward, first, last);
            if (curve.IsNull()) return false;
            std::vector<double> breaks{first};
            if (const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
                !spline.IsNull() && !spline->IsPeriodic()) {
                for (int i = 1; i <= spline->NbKnots(); ++i)
                    if (spline->Knot(i) > first && spline->Knot(i) < last) breaks.push_back(spline->Knot(i));
            }
            breaks.push_back(last);
            const Geom2dAdaptor_Curve reader(curve, first, last);
            double along = 0.0;
            for (size_t k = 0; k + 1 < breaks.size(); ++k)
                along += g_v_du(reader, breaks[k], breaks[k + 1], element.integral_of_f);
            sum += edge.Orientation() == TopAbs_REVERSED ? -along : along;
        }
    area = -element.scale * element.scale * sum;
    return area >= 0.0;
}

}  // namespace

double sheet_area(const TopoDS_Shape& shape) {
    double total = 0.0;
    TopoDS_Compound others;
    BRep_Builder builder;
    builder.MakeCompound(others);
    bool any_other = false;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        double area = 0.0;
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        if (plane_face_area(face, area) || revolved_face_area(face, area)) {
            total += area;
        } else {
            builder.Add(others, ex.Current());
            any_other = true;
        }
    }
    if (any_other) {
        // The adaptive integration: the fixed one misreads a face bounded by
        // one spline with corners by some per cent.
        GProp_GProps props;
        BRepGProp::SurfaceProperties(others, props, 1.0e-9);
        total += props.Mass();
    }
    return total;
}

int boolean_runs() { return g_boolean_runs; }

namespace {

double measure(const TopoDS_Shape& shape, Dimension dimension) {
    if (shape.IsNull() || dimension == Dimension::none) return 0.0;
    if (dimension == Dimension::area) return sheet_area(shape);
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, 1.0e-9);
    return props.Mass();
}

// Whether the result holds exactly the given faces, as they are: the kernel
// handed back the operands untouched.
bool holds_only(const TopoDS_Shape& result, const std::vector<const TopoDS_Shape*>& operands) {
    TopTools_MapOfOrientedShape given, held;
    for (const TopoDS_Shape* operand : operands)
        for (TopExp_Explorer ex(*operand, TopAbs_FACE); ex.More(); ex.Next()) given.Add(ex.Current());
    for (TopExp_Explorer ex(result, TopAbs_FACE); ex.More(); ex.Next()) {
        if (!given.Contains(ex.Current())) return false;
        held.Add(ex.Current());
    }
    return held.Extent() == given.Extent();
}

// The largest tolerance of the shape's edges and vertices (0 for none).
double largest_tolerance(const TopoDS_Shape& shape) {
    double largest = 0.0;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next())
        largest = std::max(largest, BRep_Tool::Tolerance(TopoDS::Edge(ex.Current())));
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More(); ex.Next())
        largest = std::max(largest, BRep_Tool::Tolerance(TopoDS::Vertex(ex.Current())));
    return largest;
}

// Where a point lies against a sheet of plane faces: inside one of them,
// on a boundary (within the tolerance), or outside all. `unknown` for a
// sheet with any face not on a plane. Each face's classifier is made once
// and asked in the face's plane parameters, since a check asks many points.
enum class Side { inside, on, outside, unknown };

class PlaneSheetSides {
public:
    PlaneSheetSides(const TopoDS_Shape& sheet, double tolerance) : tolerance_(tolerance) {
        for (TopExp_Explorer ex(sheet, TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face& face = TopoDS::Face(ex.Current());
            const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
            if (plane.IsNull()) {
                planar_ = false;
                return;
            }
            faces_.push_back({face, plane->Pln(), std::make_unique<BRepTopAdaptor_FClass2d>(face, tolerance)});
        }
    }
    Side operator()(const gp_Pnt& point) const {
        if (!planar_) return Side::unknown;
        bool inside = false;
        for (const PlaneFace& f : faces_) {
            if (f.plane.Distance(point) > tolerance_) continue;
            double u = 0.0, v = 0.0;
            ElSLib::Parameters(f.plane, point, u, v);
            const TopAbs_State state = f.classifier->Perform(gp_Pnt2d(u, v));
            if (state == TopAbs_ON) return Side::on;
            if (state == TopAbs_IN) inside = true;
        }
        return inside ? Side::inside : Side::outside;
    }

    // Where on the boundary the nearest point inside an edge lies: the
    // edge's index among the boundary's edges and its parameter there.
    struct Foot {
        size_t edge = 0;
        double u = 0.0;
        bool found = false;
    };

    // How far the point lies from the sheet's boundary: the least distance
    // to its edges, measured only to the edges whose boxes come nearer than
    // the nearest edge yet, and where `foot` is given, where that distance
    // is reached inside an edge. The boundary's edges and boxes are read at
    // the first call.
    double boundary_distance(const gp_Pnt& point, Foot* foot = nullptr) const {
        if (!edges_read_) read_edges();
        double nearest = std::numeric_limits<double>::max();
        Bnd_Box at;
        at.Add(point);
        for (size_t k = 0; k < edges_.size(); ++k) {
            const BoundaryEdge& e = edges_[k];
            if (e.box.Distance(at) >= nearest) continue;
            const double first = e.curve.FirstParameter(), last = e.curve.LastParameter();
            nearest = std::min({nearest, point.Distance(e.curve.Value(first)), point.Distance(e.curve.Value(last))});
            const Extrema_ExtPC extrema(point, e.curve, first, last);
            if (!extrema.IsDone()) continue;
            for (int i = 1; i <= extrema.NbExt(); ++i) {
                if (!extrema.IsMin(i) || std::sqrt(extrema.SquareDistance(i)) >= nearest) continue;
                nearest = std::sqrt(extrema.SquareDistance(i));
                if (foot) *foot = {k, extrema.Point(i).Parameter(), true};
            }
        }
        return nearest;
    }

    // How far the point lies from the foot's edge alone: its ends, and the
    // nearest point inside it searched for from the foot's parameter, to
    // which the foot moves. Never less than the distance to the whole
    // boundary, and the same where that edge holds the nearest point; for
    // points met one after another along a curve, each a little from the
    // last, far cheaper than the whole boundary's. The whole boundary's
    // distance where the search fails.
    double edge_distance(const gp_Pnt& point, Foot& foot) const {
        const BoundaryEdge& e = edges_[foot.edge];
        const double first = e.curve.FirstParameter(), last = e.curve.LastParameter();
        const Extrema_LocateExtPC search(point, e.curve, foot.u, first, last, Precision::PConfusion());
        if (!search.IsDone() || !search.IsMin()) return boundary_distance(point);
        foot.u = search.Point().Parameter();
        return std::min({std::sqrt(search.SquareDistance()), point.Distance(e.curve.Value(first)),
                         point.Distance(e.curve.Value(last))});
    }

    // Where the point lies against the sheet read as polygons, and how far
    // from their sides (`distance`): each face's wires read once, at the
    // first call, at chords within kPolygonShare of the tolerance of the
    // edges, and a point's side found by the parity of the sides a ray
    // from it crosses. A point farther than the tolerance and that
    // deflection from every side lies on the same side of the true
    // boundary; one nearer lies `on` it. Cheap where the exact classifier
    // slows, near the boundary; for many points that need no finer answer.
    Side polygon_side(const gp_Pnt& point, double& distance) const {
        if (!planar_) return Side::unknown;
        if (!polygons_read_) read_polygons();
        const double deflection = kPolygonShare * tolerance_;
        distance = std::numeric_limits<double>::max();
        bool inside = false;
        for (size_t f = 0; f < faces_.size(); ++f) {
            if (faces_[f].plane.Distance(point) > tolerance_) continue;
            double u = 0.0, v = 0.0;
            ElSLib::Parameters(faces_[f].plane, point, u, v);
            // The sides of the run whose box is nearest first: the distance
            // to them bounds the rest, whose boxes mostly lie farther.
            const SideRun* nearest = nullptr;
            double nearest_box = std::numeric_limits<double>::max();
            for (const SideRun& run : runs_) {
                if (run.face != f) continue;
                const double box = box_distance2(run, u, v);
                if (box < nearest_box) nearest_box = box, nearest = &run;
            }
            if (nearest) distance = std::min(distance, run_distance(*nearest, u, v));
            bool crossed = false;
            for (const SideRun& run : runs_) {
                if (run.face != f) continue;
                const bool near = &run != nearest && box_distance2(run, u, v) < distance * distance;
                const bool ray = v >= run.low.Y() && v <= run.high.Y() && u <= run.high.X();
                if (!near && !ray) continue;
                const std::vector<gp_Pnt2d>& ring = rings_[run.ring];
                for (size_t k = run.first; k < run.last; ++k) {
                    const gp_Pnt2d& a = ring[k];
                    const gp_Pnt2d& b = ring[(k + 1) % ring.size()];
                    if (near) distance = std::min(distance, segment_distance(u, v, a, b));
                    // Half-open in v, so that a ray through a vertex counts once.
                    if ((a.Y() > v) != (b.Y() > v) &&
                        u < a.X() + (v - a.Y()) * (b.X() - a.X()) / (b.Y() - a.Y()))
                        crossed = !crossed;
                }
            }
            inside |= crossed;
        }
        if (distance <= tolerance_ + deflection) return Side::on;
        return inside ? Side::inside : Side::outside;
    }

private:
    // The share of the tolerance the polygons' chords may stray from the edges.
    static constexpr double kPolygonShare = 0.1;
    // Consecutive sides of one face's wire read as a polygon, boxed together.
    static constexpr size_t kSidesPerRun = 16;
    struct SideRun {
        size_t face, ring, first, last;   // sides first .. last - 1 of the ring
        gp_XY low, high;
    };
    // The square of the distance from (u, v) to the run's box.
    static double box_distance2(const SideRun& run, double u, double v) {
        const double dx = std::max({run.low.X() - u, u - run.high.X(), 0.0});
        const double dy = std::max({run.low.Y() - v, v - run.high.Y(), 0.0});
        return dx * dx + dy * dy;
    }
    // The distance from (u, v) to the nearest of the run's sides.
    double run_distance(const SideRun& run, double u, double v) const {
        const std::vector<gp_Pnt2d>& ring = rings_[run.ring];
        double nearest = std::numeric_limits<double>::max();
        for (size_t k = run.first; k < run.last; ++k)
            nearest = std::min(nearest, segment_distance(u, v, ring[k], ring[(k + 1) % ring.size()]));
        return nearest;
    }
    static double segment_distance(double u, double v, const gp_Pnt2d& a, const gp_Pnt2d& b) {
        const gp_XY ab = b.XY() - a.XY(), ap = gp_XY(u, v) - a.XY();
        const double length2 = ab.SquareModulus();
        const double t = length2 > 0.0 ? std::clamp(ap.Dot(ab) / length2, 0.0, 1.0) : 0.0;
        return (ap - t * ab).Modulus();
    }
    void read_polygons() const {
        polygons_read_ = true;
        for (size_t f = 0; f < faces_.size(); ++f)
            for (TopExp_Explorer ex(faces_[f].face, TopAbs_WIRE); ex.More(); ex.Next()) {
                std::vector<gp_Pnt2d> ring =
                    host::boundary_polygon(TopoDS::Wire(ex.Current()), faces_[f].plane, kPolygonShare * tolerance_);
                if (ring.size() < 2) continue;
                for (size_t first = 0; first < ring.size(); first += kSidesPerRun) {
                    SideRun run{f, rings_.size(), first, std::min(first + kSidesPerRun, ring.size()), ring[first].XY(),
                                ring[first].XY()};
                    for (size_t k = first; k <= run.last; ++k) {
                        const gp_XY& p = ring[k % ring.size()].XY();
                        run.low.SetCoord(std::min(run.low.X(), p.X()), std::min(run.low.Y(), p.Y()));
                        run.high.SetCoord(std::max(run.high.X(), p.X()), std::max(run.high.Y(), p.Y()));
                    }
                    runs_.push_back(run);
                }
                rings_.push_back(std::move(ring));
            }
    }

    struct PlaneFace {
        TopoDS_Face face;
        gp_Pln plane;
        std::unique_ptr<BRepTopAdaptor_FClass2d> classifier;
    };
    struct BoundaryEdge {
        BRepAdaptor_Curve curve;
        Bnd_Box box;
    };
    void read_edges() const {
        edges_read_ = true;
        for (const PlaneFace& f : faces_)
            for (TopExp_Explorer ex(f.face, TopAbs_EDGE); ex.More(); ex.Next()) {
                const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
                if (BRep_Tool::Degenerated(edge)) continue;
                BoundaryEdge e{BRepAdaptor_Curve(edge), Bnd_Box()};
                BRepBndLib::Add(edge, e.box, false);
                edges_.push_back(std::move(e));
            }
    }
    double tolerance_;
    bool planar_ = true;
    std::vector<PlaneFace> faces_;
    mutable bool edges_read_ = false;
    mutable std::vector<BoundaryEdge> edges_;
    mutable bool polygons_read_ = false;
    mutable std::vector<std::vector<gp_Pnt2d>> rings_;
    mutable std::vector<SideRun> runs_;
};

// Whether a piece the kernel split an operand's edge into runs from one
// side of an operand to the other through a corner inside it (a knot where
// its curve turns): the kernel missed where the edge crosses the other
// operand's boundary near the corner, found the crossing on that boundary
// alone, and left the corner's piece whole across it, so that the faces on
// either side take the region between the corner and the missed crossing
// on the wrong side (a common region too large by it, a difference without
// it), every measure agreeing with the others. A piece split right lies,
// between its ends, wholly inside each operand or wholly outside it, or
// along its boundary; one without a corner inside is not doubted. Judged at
// the corners and at the middle of each span between them, against sheets
// of plane faces only, and against the other operand only: a piece of an
// operand's edge lies on that operand's own boundary, where classifying it
// tells nothing and costs the classifier's exact path round the whole
// boundary.
bool crosses_at_a_corner(const TopoDS_Shape& pieces, const PlaneSheetSides& other) {
    for (TopExp_Explorer ex(pieces, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        const BRepAdaptor_Curve curve(edge);
        if (curve.GetType() != GeomAbs_BSplineCurve && curve.GetType() != GeomAbs_BezierCurve) continue;
        const int spans = curve.NbIntervals(GeomAbs_C1);
        if (spans < 2) continue;
        TColStd_Array1OfReal breaks(1, spans + 1);
        curve.Intervals(breaks, GeomAbs_C1);
        std::vector<gp_Pnt> samples;
        for (int k = 1; k <= spans; ++k) {
            if (k > 1) samples.push_back(curve.Value(breaks(k)));
            samples.push_back(curve.Value(0.5 * (breaks(k) + breaks(k + 1))));
        }
        bool seen_inside = false, seen_outside = false;
        for (const gp_Pnt& p : samples) {
            const Side side = other(p);
            if (side == Side::unknown) break;
            seen_inside |= side == Side::inside;
            seen_outside |= side == Side::outside;
        }
        if (seen_inside && seen_outside) return true;
    }
    return false;
}

// How near the other's boundary a crossing settled on one outline must lie,
// as a share of the tolerance: the two outlines meet there as far as any
// measure of the part can tell.
constexpr double kSettledShare = 1.0e-3;

// Where the curve crosses the other sheet's boundary between parameters a
// and b, at whose points it lies on either side of that boundary: the point
// of the curve nearest the boundary (a golden-section search of the
// distance, which falls to naught at the crossing and grows on either side
// of it), searched until it lies on the boundary to a hundredth of what is
// asked and taken when it lies there to a thousandth of the tolerance.
// False where the curve comes no nearer (it turns back inside the bracket,
// or the boundary has a corner there). The search runs first against the
// edge nearest the bracket's middle alone, each point's nearest point on
// it searched for from the last one's; the point it ends at is taken where
// the whole boundary comes as near, and the search runs again against the
// whole boundary where it does not (the curve crosses another edge there,
// past a corner).
bool settle_crossing(const BRepAdaptor_Curve& curve, double a, double b, const PlaneSheetSides& other,
                     double tolerance, gp_Pnt& crossing) {
    const double settled = kSettledShare * tolerance;
    auto nearest_along = [&](const std::function<double(const gp_Pnt&)>& gap) {
        const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
        double low = a, high = b;
        double x1 = high - ratio * (high - low), x2 = low + ratio * (high - low);
        double g1 = gap(curve.Value(x1)), g2 = gap(curve.Value(x2));
        for (int i = 0; i < 100 && std::min(g1, g2) > 0.01 * settled; ++i) {
            if (g1 <= g2) {
                high = x2, x2 = x1, g2 = g1;
                x1 = high - ratio * (high - low), g1 = gap(curve.Value(x1));
            } else {
                low = x1, x1 = x2, g1 = g2;
                x2 = low + ratio * (high - low), g2 = gap(curve.Value(x2));
            }
        }
        crossing = curve.Value(g1 <= g2 ? x1 : x2);
        return std::min(g1, g2);
    };
    PlaneSheetSides::Foot foot;
    other.boundary_distance(curve.Value(0.5 * (a + b)), &foot);
    if (foot.found) {
        nearest_along([&](const gp_Pnt& p) { return other.edge_distance(p, foot); });
        if (other.boundary_distance(crossing) <= settled) return true;
    }
    return nearest_along([&](const gp_Pnt& p) { return other.boundary_distance(p); }) <= settled;
}

// Whether one of the crossings settled so far lies on the curve between
// parameters a and b (to kSettledShare of the tolerance): the other
// operand's piece through the same crossing settled it already, and it is
// not searched for twice. Only crossings no farther from the ends than
// the chord between them and the tolerance are looked for on the curve.
bool settled_between(const BRepAdaptor_Curve& curve, double a, double b, const std::vector<gp_Pnt>& crossings,
                     double tolerance) {
    const gp_Pnt from = curve.Value(a), to = curve.Value(b);
    const double reach = from.Distance(to) + tolerance;
    for (const gp_Pnt& c : crossings) {
        if (c.Distance(from) > reach || c.Distance(to) > reach) continue;
        const Extrema_ExtPC extrema(c, curve, a, b);
        if (!extrema.IsDone()) continue;
        for (int i = 1; i <= extrema.NbExt(); ++i)
            if (extrema.IsMin(i) && std::sqrt(extrema.SquareDistance(i)) <= kSettledShare * tolerance) return true;
    }
    return false;
}

// The area a piece the kernel split an operand's smooth spline edge into
// (a periodic outline's, with no corner inside) puts on the wrong side of
// the other operand, the largest of any piece: where the spline crosses a
// side of the other at a shallow angle, or close by the other's corner, the
// kernel may miss the crossing and leave the piece whole across it, so that
// the sliver between them falls to both faces of a union or to neither of a
// common region, every measure within its bounds. A piece split right lies,
// between its ends, wholly inside the other, wholly outside it or along its
// boundary; one seen on both sides misplaces the region between it and the
// other's boundary on its lesser side, summed from each point's distance to
// the boundary over the stretch of the piece it stands for. The points are
// placed against the other's boundary read once as polygons: a point within
// the tolerance and the polygons' deflection of it lies on it as far as the
// part can tell and counts on neither side, so that any area past that band
// is misplaced. Judged at points along the piece, at least kPointsPerSpan in
// each span between its knots and kPointsPerPiece in all, against sheets of
// plane faces only.
// Where such a piece passes from one side to the other between two points,
// the crossing it missed is settled there and added to `crossings` (once).
double misplaced_by_a_smooth_piece(const TopoDS_Shape& pieces, const PlaneSheetSides& other, double tolerance,
                                   std::vector<gp_Pnt>& crossings) {
    constexpr int kPointsPerPiece = 128, kPointsPerSpan = 4;
    double misplaced = 0.0;
    for (TopExp_Explorer ex(pieces, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        const BRepAdaptor_Curve curve(edge);
        if (curve.GetType() != GeomAbs_BSplineCurve || curve.NbIntervals(GeomAbs_C1) > 1) continue;
        const int spans = curve.NbIntervals(GeomAbs_C2);
        TColStd_Array1OfReal breaks(1, spans + 1);
        curve.Intervals(breaks, GeomAbs_C2);
        const int points = std::max(kPointsPerSpan, (kPointsPerPiece + spans - 1) / spans);
        struct Sample {
            double t, step;   // the parameter, and the span of parameter it stands for
            double distance;  // from the other's boundary
            Side side;
        };
        std::vector<Sample> samples;
        bool seen_inside = false, seen_outside = false;
        for (int k = 1; k <= spans; ++k) {
            const double step = (breaks(k + 1) - breaks(k)) / points;
            for (int i = 0; i < points; ++i) {
                const double t = breaks(k) + (i + 0.5) * step;
                double distance = 0.0;
                const Side side = other.polygon_side(curve.Value(t), distance);
                if (side == Side::unknown) return 0.0;
                seen_inside |= side == Side::inside;
                seen_outside |= side == Side::outside;
                samples.push_back({t, step, distance, side});
            }
        }
        if (!seen_inside || !seen_outside) continue;
        double inside = 0.0, outside = 0.0;
        for (const Sample& s : samples) {
            if (s.side == Side::on) continue;
            gp_Pnt p;
            gp_Vec along;
            curve.D1(s.t, p, along);
            (s.side == Side::inside ? inside : outside) += s.distance * along.Magnitude() * s.step;
        }
        if (std::min(inside, outside) <= 0.0) continue;
        misplaced = std::max(misplaced, std::min(inside, outside));
        const Sample* last = nullptr;   // the last sample off the boundary
        for (const Sample& s : samples) {
            if (s.side == Side::on) continue;
            if (last && last->side != s.side && !settled_between(curve, last->t, s.t, crossings, tolerance)) {
                gp_Pnt crossing;
                if (settle_crossing(curve, last->t, s.t, other, tolerance, crossing) &&
                    std::none_of(crossings.begin(), crossings.end(),
                                 [&](const gp_Pnt& c) { return c.Distance(crossing) <= tolerance; }))
                    crossings.push_back(crossing);
            }
            last = &s;
        }
    }
    return misplaced;
}

// The sheet with each boundary edge that passes through one of the points
// (to kSettledShare of the tolerance) split there, the new vertex on the
// edge's own curve: the crossings of two outlines the kernel missed become
// vertices of both, which it joins. A point within the tolerance of an
// edge's end is that end already. The sheet as it is when no edge passes
// through a point; a null shape when the kernel cannot rebuild it.
TopoDS_Shape split_at(const TopoDS_Shape& sheet, const std::vector<gp_Pnt>& points, double tolerance) {
    try {
        Handle(ShapeBuild_ReShape) reshape = new ShapeBuild_ReShape;
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(sheet, TopAbs_EDGE, edges);
        BRep_Builder builder;
        for (int i = 1; i <= edges.Extent(); ++i) {
            const TopoDS_Edge edge = TopoDS::Edge(edges(i).Oriented(TopAbs_FORWARD));
            if (BRep_Tool::Degenerated(edge)) continue;
            const BRepAdaptor_Curve curve(edge);
            const double first = curve.FirstParameter(), last = curve.LastParameter();
            const gp_Pnt start = curve.Value(first), end = curve.Value(last);
            std::vector<double> at;
            for (const gp_Pnt& p : points) {
                if (p.Distance(start) <= tolerance || p.Distance(end) <= tolerance) continue;
                const Extrema_ExtPC extrema(p, curve, first, last);
                if (!extrema.IsDone()) continue;
                for (int k = 1; k <= extrema.NbExt(); ++k)
                    if (extrema.IsMin(k) && std::sqrt(extrema.SquareDistance(k)) <= kSettledShare * tolerance)
                        at.push_back(extrema.Point(k).Parameter());
            }
            if (at.empty()) continue;
            std::sort(at.begin(), at.end());
            TopoDS_Vertex from, to;
            TopExp::Vertices(edge, from, to);
            TopoDS_Wire pieces;
            builder.MakeWire(pieces);
            double u = first;
            TopoDS_Vertex v = from;
            for (size_t k = 0; k <= at.size(); ++k) {
                const double w = k < at.size() ? at[k] : last;
                if (w - u <= Precision::PConfusion()) continue;
                TopoDS_Vertex next = to;
                if (k < at.size())
                    builder.MakeVertex(next, curve.Value(w), std::max(BRep_Tool::Tolerance(edge), Precision::Confusion()));
                TopoDS_Edge piece = ShapeBuild_Edge().CopyReplaceVertices(edge, v, next);
                builder.Range(piece, u, w);
                builder.Add(pieces, piece);
                u = w;
                v = next;
            }
            reshape->Replace(edge, pieces);
        }
        return reshape->Apply(sheet);
    } catch (const Standard_Failure&) {
        return TopoDS_Shape();
    }
}

// How far the kernel may widen an edge's or a vertex's tolerance past the
// operands' and the fuzzy value before the result is taken for a
// misreading: it widens them to cover a gap it left, never by tens of times
// for a true crossing.
constexpr double kToleranceGrowth = 10.0;

// The fuzzy value of the last way a Boolean is run, as a share of the part's
// distance tolerance: fine enough that stretches of two outlines a hair
// apart are not taken for one, coarse enough that their crossings at a
// shallow angle are found (outlines that the kernel misreads at the whole
// tolerance and at none read right from a thousandth to a tenth of it).
constexpr double kFineFuzzyShare = 0.01;

// What a Boolean's result says of itself, judged against its operands.
enum class Verdict {
    sound,       // within the bounds its kind allows, and changed where the operands meet
    untouched,   // within the bounds, but as if the operands were apart where they meet: what the
                 // kernel hands back both when they only touch (right) and when it misread their
                 // overlap (wrong); it stands when no other way of running changes it
    widened,     // within the bounds, but an edge or a vertex widened over a region the kernel
                 // may have misread: taken only when no way gives a sound or untouched result
    wrong,       // no result, a measure its kind cannot give, or an edge across an operand's boundary
};

// Judges results from the cheapest evidence that settles them: a result that
// holds the operands' own faces as they were (the target alone after a
// subtraction, both after a union, no face after an intersection) left them
// whole without any measure; only a changed result is measured against its
// operands, which are measured then, once. Whether the operands meet is
// asked of their boxes before their distance.
class BooleanJudge {
public:
    BooleanJudge(const TopoDS_Shape& target, const TopoDS_Shape& tool, BooleanKind kind, double tolerance)
        : target_(target), tool_(tool), kind_(kind), tolerance_(tolerance) {
        a_dimension_ = dimension_of(target);
        b_dimension_ = dimension_of(tool);
        const Dimension a = a_dimension_, b = b_dimension_;
        // A union is measured when both are of one dimension, a subtraction in
        // the target's, an intersection in the lower one's.
        switch (kind) {
        case BooleanKind::unite: dimension_ = a == b ? a : Dimension::none; break;
        case BooleanKind::subtract: dimension_ = a; break;
        case BooleanKind::intersect: dimension_ = a == Dimension::area || b == Dimension::area ? Dimension::area : a; break;
        }
    }

    // Every reading is judged by every check: a widened result is one more
    // sign of a misreading, never a reason to leave its measure unchecked.
    Verdict operator()(const Reading& reading) {
        const TopoDS_Shape& result = reading.shape;
        if (result.IsNull()) return Verdict::wrong;
        if (dimension_ == Dimension::none) return widened(result) ? Verdict::widened : Verdict::sound;
        if (leaves_operands_whole(result)) return operands_meet() ? Verdict::untouched : Verdict::sound;
        if (dimension_ == Dimension::area && a_dimension_ == Dimension::area && b_dimension_ == Dimension::area) {
            if (crosses_at_a_corner(reading.split_edges[0], sides(1)) ||
                crosses_at_a_corner(reading.split_edges[1], sides(0)))
                return Verdict::wrong;
            // Both operands' pieces are read, each adding the crossings it
            // shows. A sliver no larger than the measures' own resolution
            // (`same_`, what tells a changed result from an unchanged one)
            // changes nothing the judge can tell, and passes: a notch a
            // tenth of a millimetre deep and a third long the kernel cut off
            // past an outline's corner, in a view of a sixth of a square
            // metre, is such a one.
            measure_operands();
            const double misplaced_a = misplaced_by_a_smooth_piece(reading.split_edges[0], sides(1), tolerance_, crossings_);
            const double misplaced_b = misplaced_by_a_smooth_piece(reading.split_edges[1], sides(0), tolerance_, crossings_);
            if (misplaced_a > same_ || misplaced_b > same_) return Verdict::wrong;
        }
        measure_operands();
        const double m = measure(result, dimension_);
        bool unchanged = false;
        switch (kind_) {
        case BooleanKind::unite:
            // At least the larger operand, at most both; both whole when it
            // read no overlap.
            if (m < std::max(a_, b_) - slack_ || m > a_ + b_ + slack_) return Verdict::wrong;
            unchanged = std::fabs(m - (a_ + b_)) <= same_;
            break;
        case BooleanKind::subtract:
            // At most the target; the target whole when it read no overlap.
            if (m > a_ + slack_ || (b_ >= 0.0 && m < a_ - b_ - slack_)) return Verdict::wrong;
            unchanged = std::fabs(m - a_) <= same_;
            break;
        case BooleanKind::intersect:
            // At most the smaller operand of its dimension; nothing when it
            // read no overlap.
            if ((a_ >= 0.0 && m > a_ + slack_) || (b_ >= 0.0 && m > b_ + slack_)) return Verdict::wrong;
            unchanged = m <= same_;
            break;
        }
        if (widened(result)) return Verdict::widened;
        return unchanged && operands_meet() ? Verdict::untouched : Verdict::sound;
    }

    // An edge or a vertex of the result far looser than any of the
    // operands' and the fuzzy value: the kernel covered with tolerance a
    // piece it misread (coplanar sheets whose outlines nearly share an edge
    // with a corner inside it leave a sliver of the tool uncut, and the edge
    // beside it widened by the sliver's width; outlines that share part of a
    // side with a corner near its end get the other's corner put on the far
    // side of it, the vertex widened to reach it).
    bool widened(const TopoDS_Shape& result) {
        if (given_tolerance_ < 0.0)
            given_tolerance_ = std::max({largest_tolerance(target_), largest_tolerance(tool_), tolerance_});
        return largest_tolerance(result) > kToleranceGrowth * given_tolerance_;
    }

    // Whether the operands, sheets of plane faces, are seen to overlap in
    // area: a point of one's boundary (at least 32 along each edge, 4 in
    // each span between its knots) inside the other, beyond the tolerance. Operands that
    // only touch have none; operands that overlap have some unless the
    // overlap falls between the points. False for other operands.
    bool operands_overlap() {
        if (overlap_ >= 0) return overlap_ == 1;
        overlap_ = 0;
        if (a_dimension_ != Dimension::area || b_dimension_ != Dimension::area || !operands_meet()) return false;
        overlap_ = boundary_inside(target_, sides(1)) || boundary_inside(tool_, sides(0)) ? 1 : 0;
        return overlap_ == 1;
    }

    // Where the readings judged so far put a smooth piece of one operand's
    // edge across the other's boundary without a vertex: the crossings the
    // kernel missed, settled on both outlines.
    const std::vector<gp_Pnt>& missed_crossings() const { return crossings_; }

private:
    // Where points lie against the target (0) or the tool (1), made once.
    const PlaneSheetSides& sides(int operand) {
        if (!sides_[operand]) sides_[operand] = std::make_unique<PlaneSheetSides>(operand == 0 ? target_ : tool_, tolerance_);
        return *sides_[operand];
    }

    static bool boundary_inside(const TopoDS_Shape& sheet, const PlaneSheetSides& other) {
        constexpr int kPointsPerEdge = 32, kPointsPerSpan = 4;
        for (TopExp_Explorer ex(sheet, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
            if (BRep_Tool::Degenerated(edge)) continue;
            const BRepAdaptor_Curve curve(edge);
            const int spans = curve.NbIntervals(GeomAbs_C2);
            TColStd_Array1OfReal breaks(1, spans + 1);
            curve.Intervals(breaks, GeomAbs_C2);
            const int points = std::max(kPointsPerSpan, (kPointsPerEdge + spans - 1) / spans);
            for (int k = 1; k <= spans; ++k)
                for (int i = 0; i < points; ++i) {
                    const double t = breaks(k) + (i + 0.5) / points * (breaks(k + 1) - breaks(k));
                    if (other(curve.Value(t)) == Side::inside) return true;
                }
        }
        return false;
    }

    // The operands handed back as they were: the measure the unchanged
    // result has, without measuring.
    bool leaves_operands_whole(const TopoDS_Shape& result) const {
        switch (kind_) {
        case BooleanKind::unite: return holds_only(result, {&target_, &tool_});
        case BooleanKind::subtract: return holds_only(result, {&target_});
        case BooleanKind::intersect: return !has_face(result);
        }
        return false;
    }

    void measure_operands() {
        if (measured_) return;
        measured_ = true;
        a_ = a_dimension_ == dimension_ ? measure(target_, dimension_) : -1.0;
        b_ = b_dimension_ == dimension_ ? measure(tool_, dimension_) : -1.0;
        const double known = std::max(a_, 0.0) + std::max(b_, 0.0);
        same_ = 1.0e-6 * known;
        slack_ = 1.0e-4 * known;
    }

    bool operands_meet() {
        if (meet_ < 0) {
            Bnd_Box a, b;
            BRepBndLib::Add(target_, a, false);
            BRepBndLib::Add(tool_, b, false);
            a.Enlarge(tolerance_);
            if (a.IsOut(b)) {
                meet_ = 0;
            } else {
                BRepExtrema_DistShapeShape distance(target_, tool_);
                meet_ = distance.IsDone() && distance.Value() <= tolerance_ ? 1 : 0;
            }
        }
        return meet_ == 1;
    }

    const TopoDS_Shape& target_;
    const TopoDS_Shape& tool_;
    BooleanKind kind_;
    double tolerance_;
    Dimension dimension_ = Dimension::none, a_dimension_ = Dimension::none, b_dimension_ = Dimension::none;
    bool measured_ = false;
    double a_ = 0.0, b_ = 0.0, same_ = 0.0, slack_ = 0.0;
    double given_tolerance_ = -1.0;
    int meet_ = -1;
    std::unique_ptr<PlaneSheetSides> sides_[2];
    int overlap_ = -1;
    std::vector<gp_Pnt> crossings_;
};

}  // namespace

// The kernel's Boolean runs first with the part's distance tolerance as its
// fuzzy value: sheets on one surface up to rounding (views on a plane bounded
// by splines of metre size) meet where they overlap, as the host's "same
// place" has it everywhere else. The kernel may still hand back a result that
// is not what was asked (coplanar sheets left whole where they overlap, an
// empty common region, a sliver left uncut beside an outline that turns a
// corner inside one edge, the edge widened over it, a corner put past the
// other outline's corner, the vertex widened, or an outline left whole
// across the other's side through a corner inside it) without an error;
// such a result is run again without the fuzzy value, then with the
// operands' boundaries split at their corners and closed edges, and the
// first sound result is taken; one that no such way reads sound, nor
// untouched or widened within its bounds, is run once more with a fuzzy
// value a hundredth of the tolerance, then, for a union where a reading
// left a smooth piece of an outline whole across the other's side, with
// both outlines split where they cross. A union whose first reading left
// such a piece is run split where they cross before any other way. A
// result that every way leaves the operands
// whole where they only touch stands (the one that joins them where they
// touch, if any way does), then a widened one within its bounds. A result
// that no way makes sound, untouched or widened within its bounds (every
// reading of a measure its kind cannot give, or across an operand's
// boundary) is not taken: a null
// shape, which the callers answer with a status. Nor is an untouched result
// taken for operands seen to overlap (a point of one's boundary inside the
// other): the kernel read their overlap as none.
TopoDS_Shape boolean_of(const TopoDS_Shape& target, const TopoDS_Shape& tool, BooleanKind kind) {
    double tolerance = 0.0;
    if (HM_MODL_ask_distance_tolerance(&tolerance) != 0 || !(tolerance > 0.0)) tolerance = 0.0;
    BooleanJudge judge(target, tool, kind, std::max(tolerance, Precision::Confusion()));
    const Reading first = run_boolean(target, tool, kind, tolerance);
    const Verdict verdict = judge(first);
    if (verdict == Verdict::sound) return first.shape;
    // Of the untouched results the one that stands: the one in fewest pieces
    // joined along edges (sheets that only touch, read where they touch, are
    // one sheet), then the first.
    // Of the results within their bounds that stand: an untouched one
    // before a widened one, then the one in fewest pieces joined along
    // edges (sheets that only touch, read where they touch, are one sheet),
    // then the first. An untouched one stands only while the operands are
    // not seen to overlap.
    TopoDS_Shape standing;
    std::pair<bool, size_t> standing_rank;
    auto weigh = [&](Verdict v, const TopoDS_Shape& result) {
        if (v != Verdict::untouched && v != Verdict::widened) return;
        if (v == Verdict::untouched && judge.operands_overlap()) return;
        const std::pair<bool, size_t> rank{v == Verdict::widened,
                                           connected(result, TopAbs_FACE, TopAbs_EDGE, false).size()};
        if (standing.IsNull() || rank < standing_rank) {
            standing = result;
            standing_rank = rank;
        }
    };
    weigh(verdict, first.shape);

    auto settled = [&](const Reading& reading) {
        const Verdict v = judge(reading);
        weigh(v, reading.shape);
        return v == Verdict::sound;
    };
    // The operands' boundaries split at their corners and closed edges, read
    // once, when a way first asks for them.
    TopoDS_Shape plain_target, plain_tool;
    bool plain_read = false;
    auto read_plain = [&] {
        if (plain_read) return;
        plain_read = true;
        plain_target = with_plain_boundaries(target);
        plain_tool = with_plain_boundaries(tool);
    };
    // The cut way: the crossings the judge settled apart from the kernel,
    // where a reading left a smooth piece of an outline whole across the
    // other's side, are made vertices of both outlines (split at their
    // corners and closed edges), which the kernel then joins. A union's
    // measure is held from below by the larger operand; a difference or a
    // common region the kernel reads from the split outlines may lose a
    // region that its measure's bounds cannot show (a periodic outline less
    // a cornered one, 50 mm^2 left of 1108), and is never cut this way.
    size_t crossings_cut = 0;   // how many crossings the last cut was given
    TopoDS_Shape cut_result;
    auto cut_settles = [&] {
        const std::vector<gp_Pnt> crossings = judge.missed_crossings();
        crossings_cut = crossings.size();
        read_plain();
        const double at = std::max(tolerance, Precision::Confusion());
        const TopoDS_Shape cut_target = split_at(plain_target.IsNull() ? target : plain_target, crossings, at);
        const TopoDS_Shape cut_tool = split_at(plain_tool.IsNull() ? tool : plain_tool, crossings, at);
        if (cut_target.IsNull() || cut_tool.IsNull()) return false;
        const Reading cut = run_boolean(cut_target, cut_tool, kind, tolerance);
        if (!settled(cut)) return false;
        cut_result = cut.shape;
        return true;
    };
    // A union whose first reading misplaced area along a smooth piece, at
    // crossings the kernel missed: the ways below run the same Boolean on
    // the same outlines and tend to miss them too (two eyes' views of one
    // glass, a tenth of a millimetre apart and crossing at shallow angles,
    // read wrong again without the fuzzy value, right only at the cost of
    // a second full run split at the corners), so the cut way runs first.
    // Its reading is judged like any other; where it is not sound, the
    // other ways follow.
    if (kind == BooleanKind::unite && !judge.missed_crossings().empty() && cut_settles()) return cut_result;
    if (tolerance > 0.0) {
        const Reading exact = run_boolean(target, tool, kind, 0.0);
        if (settled(exact)) return exact.shape;
    }
    read_plain();
    if (!plain_target.IsNull() && !plain_tool.IsNull()) {
        const Reading plain = run_boolean(plain_target, plain_tool, kind, 0.0);
        if (settled(plain)) return plain.shape;
        if (tolerance > 0.0) {
            const Reading plain_fuzzy = run_boolean(plain_target, plain_tool, kind, tolerance);
            if (settled(plain_fuzzy)) return plain_fuzzy.shape;
        }
    }
    // Nothing read right yet: outlines that cross each other again and again
    // at a shallow angle, a hair apart (a view and the image of a restriction
    // whose sides it nearly shares), which the kernel misreads both with the
    // part's tolerance as the fuzzy value and without one, splitting both
    // sheets but keeping the region they share twice. A fuzzy value a
    // hundredth of the tolerance reads them; run only where the Boolean would
    // otherwise be refused.
    if (standing.IsNull() && tolerance > 0.0) {
        const Reading fine = run_boolean(target, tool, kind, kFineFuzzyShare * tolerance);
        if (settled(fine)) return fine.shape;
    }
    // Still nothing: a union where a later way left a smooth piece whole
    // across the other's side at crossings not yet cut, run only where it
    // would otherwise be refused.
    if (kind == BooleanKind::unite && standing.IsNull() && judge.missed_crossings().size() > crossings_cut &&
        cut_settles())
        return cut_result;
    return standing;
}

std::vector<TopoDS_Shape> pieces_of(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Shape> pieces;
    if (shape.IsNull()) return pieces;
    for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) pieces.push_back(ex.Current());
    // Faces outside solids.
    TopoDS_Compound loose_faces;
    BRep_Builder builder;
    builder.MakeCompound(loose_faces);
    bool any_face = false;
    for (TopExp_Explorer ex(shape, TopAbs_FACE, TopAbs_SOLID); ex.More(); ex.Next()) {
        builder.Add(loose_faces, ex.Current());
        any_face = true;
    }
    if (any_face)
        for (const auto& group : connected(loose_faces, TopAbs_FACE, TopAbs_EDGE, false))
            pieces.push_back(sheet_of(group));
    // Edges outside faces.
    TopoDS_Compound loose_edges;
    builder.MakeCompound(loose_edges);
    bool any_edge = false;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE, TopAbs_FACE); ex.More(); ex.Next()) {
        builder.Add(loose_edges, ex.Current());
        any_edge = true;
    }
    if (any_edge)
        for (const auto& group : connected(loose_edges, TopAbs_EDGE, TopAbs_VERTEX, false)) {
            TopoDS_Compound wire;
            builder.MakeCompound(wire);
            for (const TopoDS_Shape& e : group) builder.Add(wire, e);
            pieces.push_back(wire);
        }
    return pieces;
}

namespace {
// What an in-place Boolean does when the kernel succeeds and leaves no face
// or solid: fail with nothing changed, or consume the target with the tool.
enum class NothingLeft { fails, consumes };

// The target becomes the pieces of its Boolean with the tool (one body) and
// the tool is consumed. HM_ERR_GEOMETRY, nothing changed, when the kernel
// fails; when it leaves no face or solid, as `nothing_left` says.
int boolean_in_place(const char* entry, BooleanKind kind, tag_t target, tag_t tool, int* piece_count,
                     NothingLeft nothing_left) {
    return guarded(entry, [&]() -> int {
        Object* a = find_body(target);
        Object* b = find_body(tool);
        if (!a || !b) return HM_ERR_WRONG_TYPE;
        const TopoDS_Shape result = boolean_of(a->shape, b->shape, kind);
        if (result.IsNull()) return HM_ERR_GEOMETRY;
        const std::vector<TopoDS_Shape> pieces =
            has_face(result) || has_solid(result) ? pieces_of(result) : std::vector<TopoDS_Shape>();
        if (pieces.empty()) {
            if (nothing_left == NothingLeft::fails) return HM_ERR_GEOMETRY;
            erase(target);
            erase(tool);
            if (piece_count) *piece_count = 0;
            return 0;
        }
        TopoDS_Shape kept = pieces[0];
        if (pieces.size() > 1) {
            TopoDS_Compound all;
            BRep_Builder builder;
            builder.MakeCompound(all);
            for (const TopoDS_Shape& p : pieces) builder.Add(all, p);
            kept = all;
        }
        replace_body_shape(target, kept);
        erase(tool);
        if (piece_count) *piece_count = static_cast<int>(pieces.size());
        return 0;
    });
}
}  // namespace

int intersect_in_place(tag_t target, tag_t tool) {
    return boolean_in_place("HM_MODL_operations", BooleanKind::intersect, target, tool, nullptr, NothingLeft::fails);
}

int subtract_in_place(tag_t target, tag_t tool, int* piece_count) {
    return boolean_in_place("hm6520_", BooleanKind::subtract, target, tool, piece_count, NothingLeft::consumes);
}

}  // namespace host

int HM_MODL_subtract_bodies(tag_t target, tag_t tool, int* count, tag_t** bodies) {
    return host::guarded(__func__, [&]() -> int {
        if (!count || !bodies) return HM_ERR_NULL_POINTER;
        *count = 0;
        *bodies = nullptr;
        TopoDS_Shape a, b;
        if (!host::find(target) || !host::find(tool)) return HM_ERR_INVALID_TAG;
        host::Object* ta = host::find_body(target);
        host::Object* tb = host::find_body(tool);
        if (!ta || !tb) return HM_ERR_WRONG_TYPE;
        if (target == tool) return HM_ERR_BAD_ARGUMENT;
        const TopoDS_Shape result = host::boolean_of(ta->shape, tb->shape, host::BooleanKind::subtract);
        if (result.IsNull()) return HM_ERR_GEOMETRY;
        std::vector<TopoDS_Shape> pieces;
        for (const TopoDS_Shape& p : host::pieces_of(result))
            if (host::has_face(p)) pieces.push_back(p);
        std::vector<tag_t> made;
        for (const TopoDS_Shape& p : pieces) made.push_back(host::make_body(p, "SUBTRACT"));
        *count = static_cast<int>(made.size());
        *bodies = host::tag_array(made);
        return 0;
    });
}

int GQ_BODY_unite_bodies(tag_t target, int tool_count, const tag_t* tools, int* body_count, tag_t** bodies) {
    return host::kernel_boolean(__func__, host::BooleanKind::unite, target, tool_count, tools, body_count, bodies);
}

int GQ_BODY_subtract_bodies(tag_t target, int tool_count, const tag_t* tools, int* body_count, tag_t** bodies) {
    return host::kernel_boolean(__func__, host::BooleanKind::subtract, target, tool_count, tools, body_count,
                                bodies);
}

int GQ_BODY_intersect_bodies(tag_t target, int tool_count, const tag_t* tools, int* body_count, tag_t** bodies) {
    return host::kernel_boolean(__func__, host::BooleanKind::intersect, target, tool_count, tools, body_count,
                                bodies);
}

int GQ_TOPOL_eval_mass_props(int count, const tag_t* topols, double accuracy, int option_count, const int* options,
                             double* amount, double* mass, double c_of_g[3], double* periphery) {
    return host::guarded(__func__, [&]() -> int {
        if (!topols || !amount || (option_count > 0 && !options)) return HM_ERR_NULL_POINTER;
        if (count < 1 || !(accuracy > 0.0) || option_count < 0) return HM_ERR_BAD_ARGUMENT;
        GProp_GProps all;
        double edges_length = 0.0;
        for (int i = 0; i < count; ++i) {
            TopoDS_Shape shape;
            if (const int status = host::body_shape(topols[i], shape); status != 0) return status;
            GProp_GProps one;
            if (host::has_solid(shape))
                BRepGProp::VolumeProperties(shape, one, 1.0e-9);
            else
                BRepGProp::SurfaceProperties(shape, one, 1.0e-9);
            all.Add(one);
            GProp_GProps line;
            BRepGProp::LinearProperties(shape, line);
            edges_length += line.Mass();
        }
        *amount = all.Mass();
        if (mass) *mass = all.Mass();
        if (c_of_g) {
            const gp_Pnt c = all.Mass() > 0.0 ? all.CentreOfMass() : gp_Pnt(0, 0, 0);
            c_of_g[0] = c.X();
            c_of_g[1] = c.Y();
            c_of_g[2] = c.Z();
        }
        if (periphery) *periphery = edges_length;
        return 0;
    });
}

int ES_solid_ask_brelvic_tag(tag_t body, tag_t* kernel_body) {
    if (!kernel_body) return HM_ERR_NULL_POINTER;
    *kernel_body = NULL_TAG;
    if (!host::find(body)) return HM_ERR_INVALID_TAG;
    if (!host::find_body(body)) return HM_ERR_WRONG_TYPE;
    *kernel_body = body;
    return 0;
}

int GQ_ENTITY_ask_partition(tag_t entity, tag_t* partition) {
    if (!partition) return HM_ERR_NULL_POINTER;
    *partition = NULL_TAG;
    if (!host::find(entity)) return HM_ERR_INVALID_TAG;
    *partition = GQ_THE_PARTITION;
    return 0;
}

int GQ_ENTITY_copy(tag_t entity, tag_t* copy) {
    return host::guarded(__func__, [&]() -> int {
        if (!copy) return HM_ERR_NULL_POINTER;
        *copy = NULL_TAG;
        TopoDS_Shape shape;
        if (const int status = host::body_shape(entity, shape); status != 0) return status;
        *copy = host::make_body(shape, "COPY");
        return 0;
    });
}

int GQ_BODY_change_partition(tag_t body, tag_t partition) {
    if (!host::find(body)) return HM_ERR_INVALID_TAG;
    if (!host::find_body(body)) return HM_ERR_WRONG_TYPE;
    return partition == GQ_THE_PARTITION ? 0 : HM_ERR_BAD_ARGUMENT;
}
