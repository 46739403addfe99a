// The 2003 form of the spline through points by degree (a closed spline
// through a flat row of points), declared in the release's own headers that
// the installed target puts first; and its own windshield exports.
#include "app.h"
#include "hm_vd_curve.h"
#include "windshield.h"

bool release_forms_linked() {
    int (*volatile spline)(int, const double*, tag_t*) = &HM_VD_create_spline_thru_points_by_degree;
    auto* volatile test_area = &HM_VD_WS_create_test_area;
    return spline != nullptr && test_area != nullptr;
}
