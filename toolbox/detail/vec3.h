// Small helpers on points and vectors held as double[3], and on rows of them.
#ifndef CARVELL_TOOLBOX_DETAIL_VEC3_H
#define CARVELL_TOOLBOX_DETAIL_VEC3_H

#include <cmath>

namespace carvell::detail {

// Copies the three coordinates; from and to may be the same array.
inline void copy3(const double* from, double* to) {
    for (int i = 0; i < 3; ++i) to[i] = from[i];
}

// Length of the vector without squaring its components, so that a finite
// vector whose squares would overflow (components of 1e200) keeps its
// length. Infinite only when the length itself passes the largest double or
// a component is infinite; NaN when a component is: the caller refuses a
// length that is not finite.
inline double length3(const double* v) { return std::hypot(v[0], v[1], v[2]); }

// Distance between two points.
inline double distance3(const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

inline double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The cross product a x b into out (which may be neither a nor b).
inline void cross3(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The foot of the point p on the segment a-b as its share of the way from a
// to b, in [0, 1] (0 when a and b coincide).
inline double share_along_segment3(const double* a, const double* b, const double* p) {
    double ab[3], ap[3];
    for (int c = 0; c < 3; ++c) ab[c] = b[c] - a[c], ap[c] = p[c] - a[c];
    const double length2 = dot3(ab, ab);
    const double s = length2 > 0.0 ? dot3(ap, ab) / length2 : 0.0;
    return s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
}

// Distance of the point p from the segment a-b (from a when a and b coincide).
inline double distance_to_segment3(const double* a, const double* b, const double* p) {
    const double s = share_along_segment3(a, b, p);
    double d[3];
    for (int c = 0; c < 3; ++c) d[c] = p[c] - a[c] - s * (b[c] - a[c]);
    return std::sqrt(dot3(d, d));
}

// Reverses the order of the n points of the row in place by swapping
// coordinates (the pointers stay). A null row: nothing.
void reverse_point_array(int n, double** points);

}  // namespace carvell::detail

#endif
