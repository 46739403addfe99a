// Curve and spline functions as the 2003 release exports them: the
// projection along a vector by the host's projected-curve feature and the
// closed spline through a flat row of points. The other curve functions are
// used inside the release, not exported. The current forms
// (include/curves/hm_vd_curve.h) are not on this release's path: a call
// written for a current form does not compile here.
#ifndef CARVELL_HM_VD_CURVE_H
#define CARVELL_HM_VD_CURVE_H

#include "carvell_export.h"
#include "host_types.h"

// Points and vectors are double[3] in absolute coordinates. Every function
// answers HM_ERR_NULL_POINTER for a null pointer (also a null entry of a
// row of points) and HM_ERR_BAD_ARGUMENT for a coordinate or parameter that
// is not finite (NaN, infinite), before anything is built; a result that
// comes out not finite is a failure (HM_ERR_GEOMETRY), never written.

// Projects the point along the direction onto the target (a face, a body
// through its faces, a plane or a datum plane) with the host's projected-
// curve feature of a point, writing into `out` the nearest point where the
// line through the point meets the target (either way along the
// direction): 0, -1 when the projection gives nothing, or the host's code
// (HM_ERR_BAD_ARGUMENT also for a direction of length 0); the feature and
// its temporary point leave the part on every path.
CARVELL_C_EXPORT int HM_VD_CURVE_project_point_along_vector(const double point[3], const double direction[3],
                                                            tag_t target, double out[3]);

// A closed (periodic) spline through the first n - 1 of the n points of the
// flat row (three doubles a point; the last point of a closed outline
// repeats the first), of the degree chosen from n: 1 for 2 points, 2 for 3,
// otherwise 3. The host's code; *spline is 0 when none was made; -1 for
// n < 3, a null row or output, or a coordinate that is not finite. The
// caller keeps: the row holds 3 n doubles (its size cannot be seen).
CARVELL_C_EXPORT int HM_VD_create_spline_thru_points_by_degree(int n, const double* points, tag_t* spline);

#endif
