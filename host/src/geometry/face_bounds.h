// The boxes that hold a face or a shape, for passing by the faces a curve or
// a line cannot meet and for the boxes the host reports. Internal to the
// stand-in.
#ifndef CARVELL_HOST_FACE_BOUNDS_H
#define CARVELL_HOST_FACE_BOUNDS_H

#include <Bnd_Box.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace host {

// A box that holds every point of the face, widened by its tolerance: the
// kernel's box of the face, or for a face on a torus the box of the torus
// over the face's parameter box, from the extremes of each coordinate over
// that patch (the kernel's box of a torus patch can fall short of it by a
// hundred millimetres on tori of metres).
Bnd_Box face_box(const TopoDS_Face& face);

// A box that holds every point of the shape, widened by its tolerances: the
// kernel's box of the shape joined with face_box of each face on a torus.
Bnd_Box shape_box(const TopoDS_Shape& shape);

// Whether the face is the whole rectangle [u0, u1] x [v0, v1] of its
// surface's parameters: one wire, each edge of which has for its curve on
// the surface a line running along one side of the rectangle (both its ends
// on that side, within the parameter confusion scaled by the side's span).
// Such a face needs no classifier: a parameter inside the rectangle is on it.
bool face_fills_rectangle(const TopoDS_Face& face, double u0, double u1, double v0, double v1);

}  // namespace host

#endif
