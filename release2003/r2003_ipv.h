// The instrument-panel utilities that the 2003 release uses inside and does
// not export: mappings into and out of a coordinate system, the ellipse, the
// section tangent points in the release's own form, the moa ellipse, the
// ruled sheet and the box comparison. Each works in the caller's host
// session.
#ifndef CARVELL_R2003_IPV_H
#define CARVELL_R2003_IPV_H

#include "host_types.h"
#include "ipv.h"

#include <stdbool.h>

// Points and vectors mapped into (to) and out of (from) the coordinate
// system at the origin whose axes are the rows of the matrix, through a
// temporary work coordinate system: the work coordinate system is set back
// and the temporary objects deleted on every way out. The points answer the
// host's code; the vectors come out unit (the difference of the mapped
// origin and tip) and answer 0, or the host's code.
int ipv_map_point_to_csys(const double point[3], const double origin[3], const double matrix[9], double out[3]);
int ipv_map_point_from_csys(const double point[3], const double origin[3], const double matrix[9], double out[3]);
int ipv_map_vector_to_csys(const double vector[3], const double origin[3], const double matrix[9], double out[3]);
int ipv_map_vector_from_csys(const double vector[3], const double origin[3], const double matrix[9], double out[3]);

// An ellipse (a host conic) about the centre, semi-axis a along the x
// direction and b along y, between the limits (radians). *curve is set to 0
// first; 0; -1 when limits[1] < limits[0] or a number is not finite; the
// host's code.
int ipv_create_ellipse(const double centre[3], double a, const double x_dir[3], double b, const double y_dir[3],
                       const double limits[2], tag_t* curve);

// Points of the section of the eye type's ellipsoid (selector 0: first and
// second axes, semi-axes a, b; 1: first and third, a, c; other: third and
// second, c, b) whose tangents pass through the point dropped onto the
// section plane; the record holds the semi-axes. Tolerances: distance,
// angle. 0 with one or two points; -1 with none.
int ipv_ask_section_tangent_points(vd_eyellipse_t* eyellipse, int type, const double tolerances[2],
                                   const double point[3], int section, int* count, double points[2][3]);

// The moa on the plane (a plane object or a datum plane): a point object
// where the middle centroid projects along centroid - point, and the ellipse
// through the projections of the section tangent points seen from the point,
// ordered by absolute y and z. Both outputs are 0 first; 0; -1 (the point
// object stays when it was made).
int ipv_create_moa_ellipse(vd_eyellipse_t* eyellipse, const double point[3], tag_t plane, tag_t* point_object,
                           tag_t* ellipse);

// A ruled sheet between the curves of the two lists (the second string
// reversed unless same_direction), alignment 2 tried first and then 1.
// *sheet is 0 first; 0 or the host's code of the last attempt.
int ipv_create_ruled_sheet(hm_list_p_t first, hm_list_p_t second, bool same_direction, tag_t* sheet);

// Sign of (A x range x A z range) - (B x range x B z range) into *sign: 0
// within 1e-5, 1 above 1e-6, else -1.
void ipv_compare_box_xz_area(const double a[6], const double b[6], int* sign);

#endif
