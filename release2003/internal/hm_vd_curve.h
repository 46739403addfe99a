// The curve and spline functions as the 2003 release's own sources see them:
// its two exports in their 2003 forms (the installed declarations), and the
// three that the shared curve sources define and the families call inside
// the release without exporting them. This folder comes first on the
// release's build path only.
#ifndef CARVELL_R2003_INTERNAL_HM_VD_CURVE_H
#define CARVELL_R2003_INTERNAL_HM_VD_CURVE_H

#include "include/release2003/hm_vd_curve.h"

#ifdef __cplusplus
extern "C" {
#endif

// The curve's point at the normalised parameter t (0 start, 1 end); the host's result.
int HM_VD_CURVE_ask_point_on_curve(tag_t curve, double t, double point[3]);
// A spline through the n points (n pointers to three doubles), closed with
// periodic 1 (a last point within 1e-10 of the first is dropped), of the
// degree chosen from the count. The host's result; *spline is 0 when none
// was made. The caller keeps: the row holds n pointers.
int HM_VD_create_spline_thru_points(int n, double** points, int periodic, tag_t* spline);
// Points where the n curves cross the plane through the point with the
// normal, curve after curve, each curve's points in ascending parameter.
// *points is an SM_realloc'd array of *count pointers to SM_alloc'd points of
// three doubles (null for none); the caller frees each point and the array.
// The result of the last intersection call; 0 when n is below 1.
// HM_ERR_NULL_POINTER (count 0, null row) for a null array, point or normal.
// The caller keeps: curves holds n tags.
int HM_VD_ask_intersect_point_curve_plane(const tag_t* curves, int n, const double point[3],
                                          const double normal[3], int* count, double*** points);

#ifdef __cplusplus
}
#endif

#endif
