// Shared geometry helpers of the stand-in: the OCCT shape of any geometric
// object, and normalised curve parameters. Internal to the stand-in.
#ifndef CARVELL_HOST_GEOMETRY_H
#define CARVELL_HOST_GEOMETRY_H

#include "core/model.h"

#include <Geom_Curve.hxx>
#include <TopoDS_Shape.hxx>

namespace host {

// Half-size of the face that stands for an unbounded plane in shape
// operations (sections, distances), in part units.
constexpr double kPlaneHalfSize = 1.0e5;

// The object's geometry as a shape: a point is a vertex, a curve an edge over
// its whole range, a plane or datum a large square face, a body, face or edge
// its own shape. A null shape for objects without geometry.
TopoDS_Shape shape_of(const Object& object);

// True for curve objects (types 3, 5, 6, 9) and edges (type 70, subtype 3).
// Inline: every curve query asks it before its own work, and the curve types
// are tested at once (a bit test) before the rarer edge.
inline bool is_curve(const Object& o) {
    switch (o.type) {
    case HM_line_type:
    case HM_circle_type:
    case HM_conic_type:
    case HM_spline_type:
        return !o.curve.IsNull();
    default:
        return o.type == HM_solid_type && o.subtype == HM_solid_edge_subtype && !o.shape.IsNull() &&
               o.shape.ShapeType() == TopAbs_EDGE;
    }
}

// The kernel parameters of a curve object's (not null) curve at normalised 0
// and 1. They are read from the curve once and kept with the object, so that
// a point of a curve object costs no more kernel calls than the evaluation
// itself. An object given another curve reads the new one's; the old one is
// held until then, so that the new one cannot be at its address. A curve is
// never changed in place once an object holds it (undo marks share it).
void read_kernel_range(Object& o);
inline void kernel_range(Object& o, double& first, double& last) {
    if (o.range_of != o.curve) read_kernel_range(o);
    first = o.range_first;
    last = o.range_last;
}

// The bounded curve of a curve object, or of an edge its 3D curve trimmed to
// the edge's range (located, in the curve's own direction). Null otherwise.
Handle(Geom_Curve) curve_of(const Object& object);

// Normalised parameters: t in [0, 1] maps linearly onto the curve's
// [FirstParameter, LastParameter].
double kernel_parameter(const Handle(Geom_Curve)& curve, double t);
double normalised_parameter(const Handle(Geom_Curve)& curve, double u);

}  // namespace host

#endif
