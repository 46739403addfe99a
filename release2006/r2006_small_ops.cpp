// Small operations of the 2006 release: the slope sign of two segments and
// clearing a vector.
#include "r2006_small_ops.h"

#include <cmath>

namespace carvell::r2006 {

namespace {
// |d| below this: the slopes agree.
constexpr double kSameSlope = 1e-5;
constexpr double kRising = 1e-6;
}  // namespace

int segment_slope_sign(const double a[6], int* sign, const double b[6]) {
    const double d = (b[5] - b[2]) * (b[3] - b[0]) - (a[5] - a[2]) * (a[3] - a[0]);
    const int s = std::fabs(d) < kSameSlope ? 0 : (d <= kRising ? -1 : 1);
    if (sign) *sign = s;
    return s;
}

void vec3_zero(double v[3]) { v[0] = v[1] = v[2] = 0.0; }

}  // namespace carvell::r2006
