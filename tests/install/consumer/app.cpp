// Calls an export that every release holds, with plain linkage, and names a
// decorated one (plain in the 2003 release): the program links only when the
// installed headers declare what the installed library exports.
#include "app.h"
#include "carvell_session.h"
#include "hm_vd.h"

#include <cmath>
#include <cstdio>

int main() {
    const double from[3] = {0, 0, 0}, to[3] = {10, 20, 30};
    double point[3] = {0, 0, 0};
    HM_VD_create_point_in_two_points(from, to, 0.25, point);
    const double expected[3] = {2.5, 5.0, 7.5};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(point[i] - expected[i]) > 1e-12) {
            std::printf("point at a quarter: %g %g %g\n", point[0], point[1], point[2]);
            return 1;
        }
    }
    void (*volatile enter)() = &VD_enter_omvra;
    if (enter == nullptr || !release_forms_linked()) return 1;
    std::printf("linked and ran\n");
    return 0;
}
