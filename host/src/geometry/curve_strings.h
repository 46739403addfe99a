// The steps of the planar offset of a closed string that its tests reach
// one by one: the offset pieces as B-splines, the slivers taken out of an
// offset wire, and the check of the kernel's straight pieces against the
// string. Internal to the stand-in.
#ifndef CARVELL_HOST_CURVE_STRINGS_H
#define CARVELL_HOST_CURVE_STRINGS_H

#include <Geom_Curve.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <vector>

namespace host {

// Share of the tolerance the host's own stand-ins for the kernel's pieces
// (a B-spline for an offset curve, a chord for a run of slivers) may stray
// from what they stand for: the rest is the string's, whose joints may gap
// by up to the tolerance.
constexpr double kOffsetPieceShare = 0.1;

// The piece as a B-spline within kOffsetPieceShare of the tolerance where
// it is an offset curve (the kernel's offset of a free-form edge); other
// pieces as they are; null when no B-spline within that stray is found.
Handle(Geom_Curve) offset_piece_as_spline(const Handle(Geom_Curve)& piece, double tolerance);

// The pieces of the wire, in order along it, with its slivers (pieces
// shorter than the tolerance) taken out: a run of slivers is stood for by
// chords from joint to joint of the run, each within kOffsetPieceShare of
// the tolerance of the slivers it stands for; a chord shorter than the
// tolerance is left out and its neighbours join across its place. Offset
// curves come as B-splines (offset_piece_as_spline). False, with nothing
// added, when an offset curve has no such B-spline.
bool offset_pieces_without_slivers(const TopoDS_Wire& wire, double tolerance, std::vector<Handle(Geom_Curve)>& pieces);

// Whether the offset of the string by the distance strays from it by more
// than the tolerance where the kernel drew a straight piece for a free-form
// edge: the kernel stands a polyline for an edge that ends curving tighter
// than the offset towards the offset's side, with chords a hundredth of the
// distance off the edge. Each straight piece of the offset is measured at
// its quarter points against the string's curves, when the string has any
// curve other than lines and circles.
bool offset_lines_stray(const TopoDS_Shape& offset, const std::vector<Handle(Geom_Curve)>& string, double distance,
                        double tolerance);

}  // namespace host

#endif
