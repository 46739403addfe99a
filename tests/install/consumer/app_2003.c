/* A plain-C program of the 2003 release, whose every export is a C name: it
   calls the toolbox, the H-point tool's geometry, the vector functions and
   the host-API session bracket, and checks each answer. */
#include "carvell_session.h"
#include "hm_vd/vectors.h"
#include "hpd/geometry.h"
#include "omvra.h"
#include "vec_trace.h"

#include <math.h>
#include <stdio.h>

static int near(double a, double b) { return fabs(a - b) < 1e-9; }

int main(void) {
    /* The point a quarter of the way from the origin to (10, 20, 30). */
    const double from[3] = {0, 0, 0}, to[3] = {10, 20, 30};
    double point[3] = {0, 0, 0};
    HM_VD_create_point_in_two_points(from, to, 0.25, point);
    if (!near(point[0], 2.5) || !near(point[1], 5.0) || !near(point[2], 7.5)) {
        printf("point at a quarter: %g %g %g\n", point[0], point[1], point[2]);
        return 1;
    }

    /* Circles of radius 5 about (0, 0) and (6, 0) cross at (3, 4) and (3, -4). */
    double c1[2] = {0, 0}, c2[2] = {6, 0}, crossings[2][2];
    int count = 0;
    if (HM_VD_ask_circle_intersect_point(c1, 5.0, c2, 5.0, &count, crossings) != 0 || count != 2 ||
        !near(crossings[0][0], 3.0) || !near(crossings[1][0], 3.0) ||
        !near(fabs(crossings[0][1]), 4.0) || !near(crossings[0][1], -crossings[1][1])) {
        printf("circle crossings: %d\n", count);
        return 1;
    }

    /* (3, 4, 12) lies 13 from the origin and sqrt(4^2 + 12^2) from the x axis. */
    const double v[3] = {3, 4, 12}, along_x[3] = {1, 0, 0}, origin[3] = {0, 0, 0};
    if (!near(vec_length(v), 13.0) || !near(vec_dist_point_line(v, along_x, origin), sqrt(16.0 + 144.0))) {
        printf("vector lengths: %g %g\n", vec_length(v), vec_dist_point_line(v, along_x, origin));
        return 1;
    }

    /* The session bracket opens the host's session and closes it again. */
    VD_enter_omvra();
    const bool open = HM_is_initialized();
    VD_exit_omvra();
    if (!open || HM_is_initialized()) {
        printf("session bracket: open %d, after exit %d\n", open, HM_is_initialized());
        return 1;
    }
    printf("linked and ran\n");
    return 0;
}
