// Sheet trims of the stand-in: the cutting curves' stretches along the
// sheet's edge, the edges a curve lying on the sheet cuts with, the test
// hooks that make the trim report gaps or throw, and its call count.
// Internal to the stand-in.
#ifndef CARVELL_HOST_SHEETS_H
#define CARVELL_HOST_SHEETS_H

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace host {

// The trim's cutting curves without their stretches that run along the
// sheet's own edge within the tolerance (a curve wholly along it is left
// out): what the trim cuts with where the curves as they are leave the
// point's region uncut.
std::vector<TopoDS_Shape> off_the_edge(const std::vector<TopoDS_Shape>& tools, const TopoDS_Shape& sheet,
                                       double tolerance);

// A cutting curve lying on the sheet as the edges the trim cuts with: on a
// one-face curved sheet, its smooth pieces with their curves on the face's
// surface, those that meet at a slight corner joined into one edge; else
// its smooth pieces as they are.
TopoDS_Shape pieces_on_face(const TopoDS_Edge& edge, const TopoDS_Shape& sheet, double tolerance);

// The next `calls` trims report one gap of the length (two points) and change nothing.
void force_trim_gaps(int calls, double gap_length);
// The next trim throws the host's exception with the code.
void force_trim_exception(int code);
// Trims asked since the last reset, and the tolerance of the last one.
int trim_sheet_calls();
double last_trim_tolerance();
void reset_trim_hooks();

}  // namespace host

#endif
