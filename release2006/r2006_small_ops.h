// Small operations of the 2006 release that the current release dropped:
// the slope sign of two segments and clearing a vector. (The release's
// reversals of rows of points are the toolbox's and the standard library's,
// as in the current release, and its deletion of a body logs nothing with
// the object manager, as the current one's does not on this host.)
#ifndef CARVELL_RELEASE2006_R2006_SMALL_OPS_H
#define CARVELL_RELEASE2006_R2006_SMALL_OPS_H

namespace carvell::r2006 {

// With d = (zB2 - zB1)(xB2 - xB1) - (zA2 - zA1)(xA2 - xA1) of segments A and
// B (two points each, six doubles): 0 when |d| < 1e-5, else -1 when d is not
// greater than 1e-6, else 1. Written to *sign and answered. No caller.
int segment_slope_sign(const double a[6], int* sign, const double b[6]);

// Sets the three values to 0. No caller.
void vec3_zero(double v[3]);

}  // namespace carvell::r2006

#endif
