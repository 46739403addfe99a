// The nearest point of a face: one point-to-surface projector per face,
// set up once on the face's surface over its parameter box (the set-up
// samples the surface on a grid, the costly part) and asked again for every
// later point of that face, with the face's edges and their curves on the
// surface for the points whose nearest lies on the boundary, its line
// intersector, its surface adaptor and its box. Internal to the stand-in.
#ifndef CARVELL_HOST_FACE_PROJECTION_H
#define CARVELL_HOST_FACE_PROJECTION_H

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <cstddef>

class BRepAdaptor_Surface;
class Bnd_Box;
class IntCurvesFace_Intersector;

namespace host {

// The nearest point of the face to the point, with its surface parameters:
// the surface's foot when it lies inside the face, otherwise the nearest of
// the surface's other extrema inside the face and of the points of the
// face's edges (their ends included). False when the face has neither a
// surface foot inside it nor an edge to measure to.
bool nearest_on_face(const TopoDS_Face& face, const gp_Pnt& point, double& u, double& v, gp_Pnt& nearest);

// The same, found first by Newton's steps from (u, v), the foot of a point
// close by (the previous sample along a curve), kept inside the face's
// parameter box: a step out of it is cut at its edge, and a parameter at the
// edge where the distance falls outward is held there. Where they settle on
// a foot inside the face where the distance is least about it, or on one
// held on the box's edge where the face's boundary runs along it, that foot,
// which is then the face's nearest point about the start; otherwise the full
// search above. Sampling a curve's side of a face so costs a few
// evaluations a point where the search scans the surface's samples.
bool nearest_on_face_from(const TopoDS_Face& face, const gp_Pnt& point, double& u, double& v, gp_Pnt& nearest);

// The face's line intersector (tolerance Precision::Confusion()), kept
// with its projector: set up once, performed for every line shot at the face.
IntCurvesFace_Intersector& face_intersector(const TopoDS_Face& face);

// The face's surface as the kernel evaluates it (bounded by the face's
// parameter box), kept with its projector.
const BRepAdaptor_Surface& face_surface(const TopoDS_Face& face);

// The face's parameter box (the box of its boundary in the surface's
// parameters), kept with the face's projector.
void face_parameter_box(const TopoDS_Face& face, double& umin, double& umax, double& vmin, double& vmax);

// The box that holds the face (face_box), kept with the face's projector:
// made once, where every line shot along the face would make it again.
const Bnd_Box& kept_face_box(const TopoDS_Face& face);

// The kept projectors belong to the model's faces: deleting a body or face
// drops those of its faces, emptying the model drops them all.
void forget_face_projectors(const TopoDS_Shape& shape);
void forget_all_face_projectors();
// The number of faces whose projectors are kept.
size_t kept_face_projectors();

}  // namespace host

#endif
