/* A plain-C program of the 2003 release on the stand-in host, working on a
   part as a C program can there: it has no call that makes a part, so it
   opens a part file (argv[1]); it makes geometry in the part with the host's
   own C calls, lets the release's exports work on it, saves the part, and
   reads the saved file back. */
#include "hm_vd/curve_utils.h"
#include "hm_vd_curve.h"
#include "omvra.h"

#include <math.h>
#include <stdio.h>

static int near(double a, double b) { return fabs(a - b) < 1e-6; }

static int count_in_part(tag_t part, int type) {
    int count = 0;
    for (tag_t o = HM_OBJ_cycle_objs_in_part(part, type, 0); o; o = HM_OBJ_cycle_objs_in_part(part, type, o))
        ++count;
    return count;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        printf("usage: part_c_carvell2003 <part file>\n");
        return 2;
    }
    const char* file = argv[1];

    /* Without a part there is nowhere to make geometry. */
    const HM_CURVE_line_t along_x = {{0, 0, 0}, {100, 0, 0}};
    tag_t line = 0;
    if (HM_CURVE_create_line(&along_x, &line) != HM_ERR_NO_PART) {
        printf("a line was made with no part open\n");
        return 1;
    }

    tag_t part = 0;
    HM_PART_load_status_t status;
    if (HM_PART_open_quiet(file, &part, &status) != 0) {
        printf("the part file %s did not open\n", file);
        return 1;
    }

    /* Two lines of 100 and 50 mm and a plane at z = 10, by the host's calls. */
    const HM_CURVE_line_t along_y = {{100, 0, 0}, {100, 50, 0}};
    tag_t lines[2] = {0, 0};
    const double origin[3] = {0, 0, 10}, up[3] = {0, 0, 1};
    tag_t plane = 0;
    if (HM_CURVE_create_line(&along_x, &lines[0]) != 0 || HM_CURVE_create_line(&along_y, &lines[1]) != 0 ||
        HM_MODL_create_plane(origin, up, &plane) != 0) {
        printf("the host made no geometry in the opened part\n");
        return 1;
    }

    /* The release on that geometry: the lines' length, a point carried along
       z onto the plane, and a closed spline of its own through a square. */
    const double length = HM_VD_ask_curve_array_length(2, lines);
    const double point[3] = {5, 5, 0};
    double on_plane[3] = {0, 0, 0};
    const double square[] = {0, 0, 0, 40, 0, 0, 40, 40, 0, 0, 40, 0, 0, 0, 0};
    tag_t spline = 0;
    if (!near(length, 150.0) || HM_VD_CURVE_project_point_along_vector(point, up, plane, on_plane) != 0 ||
        !near(on_plane[0], 5) || !near(on_plane[1], 5) || !near(on_plane[2], 10) ||
        HM_VD_create_spline_thru_points_by_degree(5, square, &spline) != 0 || !HM_VD_is_curve(spline)) {
        printf("the release on the host's geometry: length %g, projected (%g, %g, %g), spline %u\n", length,
               on_plane[0], on_plane[1], on_plane[2], (unsigned)spline);
        return 1;
    }

    /* Saved, closed and opened again: the part holds what was made. */
    if (HM_PART_save(part) != 0 || HM_PART_close(part, 0, 0) != 0 || HM_PART_open_quiet(file, &part, &status) != 0) {
        printf("the part was not saved and opened again\n");
        return 1;
    }
    if (count_in_part(part, HM_line_type) != 2 || count_in_part(part, HM_spline_type) != 1) {
        printf("the saved part holds %d lines and %d splines\n", count_in_part(part, HM_line_type),
               count_in_part(part, HM_spline_type));
        return 1;
    }
    printf("opened, made, saved and opened again\n");
    return 0;
}
