// Where a line or a curve crosses a face: the host's one service for the
// crossings of a curve with a face, on which the projection of a point
// along a vector onto a face and the curve-face intersection stand.
// Internal to the stand-in.
#ifndef CARVELL_HOST_FACE_CROSSINGS_H
#define CARVELL_HOST_FACE_CROSSINGS_H

#include <Adaptor3d_Curve.hxx>
#include <TopAbs_State.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>

#include <optional>
#include <vector>

namespace host {

// The reach of a line searched for crossings (each way from its origin):
// beyond any model.
constexpr double kFarAlongLine = 1.0e10;

// A crossing of a curve with a face.
struct FaceCrossing {
    double w = 0.0;                    // the curve's (kernel) parameter
    gp_Pnt point;
    double u = 0.0, v = 0.0;           // the face's surface parameters
    TopAbs_State state = TopAbs_IN;    // IN the face, or ON its boundary
    bool tangent = false;              // the curve touches the surface there
};

// The crossings of the line over its parameters [first, last] with the
// face, inside it or on its boundary, by ascending line parameter: every
// crossing the face has, each once. None (not an empty list) when the
// kernel's intersector fails: the crossings are then not known.
std::optional<std::vector<FaceCrossing>> line_face_crossings(const TopoDS_Face& face, const gp_Lin& line,
                                                             double first, double last);

// The same for a curve over its parameters [first, last]; a line goes the
// line's way. For another curve the kernel's crossings are checked against
// the curve's side of the face measured at samples along it: a crossing
// between two samples on either side of the face is found. A touch without
// a change of side, or two crossings between the same two samples, is
// found only as the kernel finds it.
std::optional<std::vector<FaceCrossing>> curve_face_crossings(const TopoDS_Face& face,
                                                              const Handle(Adaptor3d_Curve)& curve, double first,
                                                              double last);

// Test hook (host_testing::fail_face_crossings): the next `calls` crossings
// asked find the kernel's intersector failed.
void fail_face_crossings(int calls);

}  // namespace host

#endif
