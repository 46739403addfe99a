// What the 2003 release's windshield functions share: the display and
// tolerance settings held for the length of an export, the checks of their
// input, and the older operations on the glass faces (points along the glass,
// sphere sections, circle ends, the wiped-band test).
#ifndef CARVELL_RELEASE2003_R2003_WINDSHIELD_H
#define CARVELL_RELEASE2003_R2003_WINDSHIELD_H

#include "host_types.h"

#include <vector>

namespace carvell::r2003 {

using Points = std::vector<std::vector<double>>;

// A wiped outline of this many curves is the ring round two wipers' bands
// (7 when the outer circles touch in mode 1); one wiper's band has 4.
constexpr int kRingCurvesTouching = 7;
constexpr int kRingCurves = 8;
constexpr int kOneWiperCurves = 4;
inline bool is_ring(int curve_count) { return curve_count == kRingCurvesTouching || curve_count == kRingCurves; }
// Whether a count of curves is one the wiped outline can have.
inline bool is_outline_count(int curve_count) { return curve_count == kOneWiperCurves || is_ring(curve_count); }

// The display switched off (left on at checking level 1 and above) until the
// owner goes, then on again.
class DisplayOff {
public:
    DisplayOff();
    ~DisplayOff();
    DisplayOff(const DisplayOff&) = delete;
    DisplayOff& operator=(const DisplayOff&) = delete;
};

// The part's distance tolerance raised by the factor until the owner goes,
// then set back to what it was.
class RaisedTolerance {
public:
    explicit RaisedTolerance(double factor);
    ~RaisedTolerance();
    RaisedTolerance(const RaisedTolerance&) = delete;
    RaisedTolerance& operator=(const RaisedTolerance&) = delete;

private:
    double saved_ = 0.0;
};

// Whether the faces can be read: a count of 1 or more, an array, live faces.
bool faces_usable(int face_count, const tag_t* faces);
// Whether the n values are finite and within the model space (a null array: false).
bool numbers_usable(const double* values, int n);
// Whether the four planes of a test area can be made: origins and normals
// given and usable numbers, no normal zero.
bool planes_usable(const double origins[4][3], const double normals[4][3]);
// Whether points_per_curve gives a curve its two ends and no more points
// than a curve may have.
bool point_count_usable(int points_per_curve);

// The curves joined into one with the distance tolerance raised a
// hundredfold: the curves of their first loop (closed loops first), joined
// with the join mode; one curve is answered as it is. 0 when they do not
// join. The pieces stay (the caller disposes of them).
tag_t join_first_loop(const std::vector<tag_t>& curves, int join_mode);

// n points on the straight line p1 to p2 at equal steps, each moved to the
// nearest point of the nearest face (faces farther than 10000 leave it on
// the line).
Points ws_old_points_on_faces_between(int face_count, const tag_t* faces, const double p1[3], const double p2[3],
                                      int n);
// Whether the sheet's edges (their ends and points along them) lie on both
// sides of the plane.
bool ws_old_plane_crosses_edges(tag_t sheet, tag_t plane);

// One run of a circle on the glass: its curve, and its ends in the order
// along the circle.
struct CircleRun {
    tag_t curve = 0;
    double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
};
// A circle about a pivot as the glass holds it: where the circle leaves the
// glass over an edge and comes back further on, it is several runs, and
// the glass edge lies between them. The first run's start and the last
// run's end are the circle's ends.
using GlassCircle = std::vector<CircleRun>;

// The section of the faces with a sphere of the diameter about the centre,
// as the circle's runs in their order along it (pieces that meet joined
// into one run, the joined pieces deleted); empty when there is none, when
// pieces that meet do not join or the diameter is not positive. The sphere
// is logged for deletion; the runs are the caller's.
GlassCircle ws_old_sphere_section(int face_count, const tag_t* faces, const double centre[3], double diameter);
// Of the two ends start and end, judged by the sums S and E of their
// distances to p1 and p2: which 1 answers the farther end (end when
// E >= S), any other value the nearer one (end when E <= S).
void ws_old_pick_end(const double start[3], const double end[3], const double p1[3], const double p2[3], int which,
                     double point[3]);
// The end of the curve that ws_old_pick_end picks. 0 or the host's code.
int ws_old_curve_end(tag_t curve, const double p1[3], const double p2[3], int which, double point[3]);
// Whether the point (mapped in place from the work coordinates into the
// absolute frame of the pivots) lies on the +z side of the horizontal plane
// through pivot 1 and strictly within the band A - B/2 < d < A + B/2 of its
// distance d to pivot 1; for an outline of 7 or 8 curves, to the nearer
// pivot (pick_nearer 1), else to pivot 1 (use_first 1) or pivot 2.
bool ws_old_point_in_wiped_band(double point[3], int curve_count, int pick_nearer, int use_first, double arm_length,
                                double blade_length, const double pivot1[3], const double pivot2[3]);

// The length of the polyline through the points.
double polyline_length(const Points& points);

// The edge of the glass as one closed loop of points: the faces copied and
// sewn, the boundary of the one sheet they give sampled along its curves in
// their order, the points where one curve meets the next marked as corners.
// Empty when the faces do not sew into one sheet or its boundary cannot be
// read. Makes nothing that outlives it; the faces must outlive it.
class GlassBoundary {
public:
    explicit GlassBoundary(const std::vector<tag_t>& faces);
    bool empty() const { return points_.empty(); }
    // The way along the edge from `from` to `to` (both lying on it), as
    // pieces that meet at the corners it passes: the way round that passes
    // none of the `others` lying on the edge; the shorter way when both or
    // neither do. False when the edge is empty or an end does not lie on it.
    bool way(const double from[3], const double to[3], const std::vector<const double*>& others,
             std::vector<Points>& pieces) const;
    // Each point but the first and the last moved to the nearest point of
    // the faces (onto the edge itself from the chords between its samples).
    void onto_glass(Points& points) const;

private:
    // Where the point lies along the loop from its first point; false when it lies off the loop.
    bool locate(const double point[3], double& at) const;
    void clear();
    std::vector<tag_t> faces_;   // the faces the edge is of (the caller's, alive while it is used)
    Points points_;
    std::vector<bool> corners_;
    std::vector<double> along_;   // the loop's length up to each point, and all round
};

// Whether the outline, closed rings of points (each one's last point joined
// back to its first), seen along the normal, crosses itself: two of its
// segments that are not neighbours in one ring cross at a point inside both.
bool outline_crosses_itself(const std::vector<Points>& rings, const double normal[3]);
// Whether the outline's rings, seen along the glass's normal at the face
// point nearest `near` (a windshield lies over the plane across that
// normal), do not cross themselves or each other; false also when no
// normal can be asked.
bool simple_on_glass(const std::vector<tag_t>& faces, const double near[3], const std::vector<Points>& rings);
// The loop's curves (end to end, in their order) sampled at
// points_per_curve points each, as one ring; empty when a curve cannot be
// sampled.
Points sampled_ring(const std::vector<tag_t>& loop, int points_per_curve);

}  // namespace carvell::r2003

#endif
