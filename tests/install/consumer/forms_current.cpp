// The current form of the spline through points by degree (rows of point
// pointers, the periodic flag, the degree and the host's flag), which the
// current release takes from its host and the 2006 release builds in.
#include "app.h"
#include "hm_vd_curve.h"

bool release_forms_linked() {
    int (*volatile spline)(int, double**, int, int, int, tag_t*) = &HM_VD_create_spline_thru_points_by_degree;
    return spline != nullptr;
}
