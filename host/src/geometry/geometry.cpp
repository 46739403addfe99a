// Shapes of geometric objects, for the kernel operations that work on shapes.
#include "geometry/geometry.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

namespace host {

// Picks the first kind of geometry the object holds, in this order: a stored shape as it is, a
// curve as an edge over its whole range, a surface as a face, a point object as a vertex. A kernel
// failure in any builder, or an object with none of these, gives the null shape.
TopoDS_Shape shape_of(const Object& o) {
    try {
        if (!o.shape.IsNull()) return o.shape;
        if (!o.curve.IsNull()) return BRepBuilderAPI_MakeEdge(o.curve).Edge();
        if (!o.surface.IsNull()) {
            // A plane's parameters are unbounded, so it becomes the square from -kPlaneHalfSize to
            // kPlaneHalfSize in both parameters.
            if (o.surface->IsKind(STANDARD_TYPE(Geom_Plane)))
                return BRepBuilderAPI_MakeFace(o.surface, -kPlaneHalfSize, kPlaneHalfSize, -kPlaneHalfSize,
                                               kPlaneHalfSize, 1.0e-7)
                    .Face();
            // Other surfaces keep their own parameter bounds.
            return BRepBuilderAPI_MakeFace(o.surface, 1.0e-7).Face();
        }
        if (o.type == HM_point_type)
            return BRepBuilderAPI_MakeVertex(gp_Pnt(o.point[0], o.point[1], o.point[2])).Vertex();
    } catch (const Standard_Failure&) {
    }
    return TopoDS_Shape();
}

// Needs a non-null curve; range_of records which curve the cached range was read from, and
// kernel_range compares it to know when to read again.
void read_kernel_range(Object& o) {
    o.range_first = o.curve->FirstParameter();
    o.range_last = o.curve->LastParameter();
    o.range_of = o.curve;
}

Handle(Geom_Curve) curve_of(const Object& o) {
    if (!is_curve(o)) return nullptr;
    if (o.type != HM_solid_type) return o.curve;
    try {
        double first = 0.0, last = 0.0;
        // The edge's 3D curve and the edge's range on it; an edge without a 3D curve gives null
        // here.
        Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(o.shape), first, last);
        if (c.IsNull() || !(last > first)) return nullptr;
        // An edge spanning its whole curve gets the curve itself; otherwise it is trimmed, e.g. an
        // edge over [0, π] of a full circle.
        if (c->FirstParameter() == first && c->LastParameter() == last) return c;
        return new Geom_TrimmedCurve(c, first, last);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

// Example: on a curve over [2, 6], t = 0.25 gives 3.
double kernel_parameter(const Handle(Geom_Curve)& c, double t) {
    const double u0 = c->FirstParameter(), u1 = c->LastParameter();
    return u0 + t * (u1 - u0);
}

// Inverse of kernel_parameter (u = 3 on [2, 6] gives 0.25), without clamping; an empty range gives
// 0 instead of dividing by zero.
double normalised_parameter(const Handle(Geom_Curve)& c, double u) {
    const double u0 = c->FirstParameter(), u1 = c->LastParameter();
    return u1 > u0 ? (u - u0) / (u1 - u0) : 0.0;
}

}  // namespace host
