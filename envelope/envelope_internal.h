// What the steps of the tire envelope engine share: the error reporter, the
// vector and rigid-matrix helpers, the spindle-points file, the spline model,
// the radial section spline, the offsets, the sheet and the log.
#ifndef CARVELL_ENVELOPE_INTERNAL_H
#define CARVELL_ENVELOPE_INTERNAL_H

#include "tire_envelope.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace carvell::envelope {

// Status of a step that showed its own dialog.
constexpr int kFailed = 1;
// A radial section whose working array could not be allocated: the run stops.
constexpr int kOutOfMemory = 911;

// ---- error report and helpers ----
// Prints where a host call failed and shows the host's message in a "Report"
// dialog; returns code unchanged (nothing else for code 0).
int report_host_error(const char* source, int line, const char* call_text, int code);
#define ENVELOPE_CHECK(source, call) \
    ::carvell::envelope::report_host_error((source), __LINE__, #call, (call))
void print_matrix_to_syslog(const char* title, const double m[12]);
// While one lives, the engine's dialogs, system-log lines and host-error
// prints are held back: work that only builds a sheet's construction, whose
// failure merely leaves that construction out, has nothing to tell the user.
class QuietReports {
public:
    QuietReports();
    ~QuietReports();
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;
};
void warn(const char* title, std::initializer_list<const char*> lines);
void syslog(const char* text);

double vec3_unitize_or_zero(const double v[3], double out[3]);
// The small vector and frame steps are inline: the section cuts and the
// sheet's hold take them a few million times each run.
inline void vec3_sub(const double a[3], const double b[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}
inline void vec3_scale(const double v[3], double s, double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = s * v[i];
}
inline void vec3_add(const double a[3], const double b[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] + b[i];
}
inline void vec3_cross(const double a[3], const double b[3], double out[3]) {
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
inline double vec3_dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double vec3_distance(const double a[3], const double b[3]) {
    double d[3];
    vec3_sub(a, b, d);
    return std::sqrt(vec3_dot(d, d));
}
inline void mtx34_transform_point(const double m[12], const double p[3], double out[3]) {
    double r[3];
    for (int i = 0; i < 3; ++i) r[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
    for (int i = 0; i < 3; ++i) out[i] = r[i];
}
inline void mtx34_rotate_vector(const double m[12], const double v[3], double out[3]) {
    double r[3];
    for (int i = 0; i < 3; ++i) r[i] = m[4 * i] * v[0] + m[4 * i + 1] * v[1] + m[4 * i + 2] * v[2];
    for (int i = 0; i < 3; ++i) out[i] = r[i];
}
void mtx34_invert_rigid(const double m[12], double out[12]);
void mtx34_copy(const double m[12], double out[12]);
// The matrix with axes u, v, w (its columns) and origin o.
void mtx34_from_axes(const double u[3], const double v[3], const double w[3], const double o[3], double out[12]);

// ---- spindle-points file ----
struct SpindleCount {
    bool has_header = false;
    int records = 0;        // lines without '#' after the last header terminator
    int capacity = 0;       // lines after the first terminator: every record the reader may accept
};
int generate_spindle_copy(tire_envelope_params_s* p);
// Writes the copy of the instance's spindle file into the temporary
// directory and puts its path into the block's spindle_file; defined once
// per release (envelope_spindle_copy.cpp in this one). 0, or kFailed (with
// a report when the host refuses the copy's protection).
int write_spindle_copy(tire_envelope_params_s* p);
int count_spindle_records(const tire_envelope_params_s* p, SpindleCount* count);
int read_spindle_points(tire_envelope_params_s* p, bool has_header, int capacity, std::vector<double>* points,
                        std::vector<double>* directions, int* count);

// The axes of the radial section at the angle (degrees) round the wheel's
// axis: A along the section's half-plane, B square to it, both square to
// the axis (y).
void section_axes(double degrees, double A[3], double B[3]);
// ---- spline model ----
int set_radial_section_angles(tire_envelope_params_s* p);
int read_tire_file(tire_envelope_params_s* p);
int create_spline_thru_pts(int count, const double* points, tag_t* spline);
int create_profile_spline(tire_envelope_params_s* p, const double design_direction[3], tag_t* profile_spline,
                          tag_t* wheel_line, tag_t* tire_line, tag_t* spindle_line);
// The swept tire's circles, one for every record x profile point. A
// record's circles share the turn of the frame that takes a point into their
// planes and the turn of the frame that takes it back out (12 doubles each a
// record, their translations unused); each circle keeps, side by side, the
// translations of the two frames (its centre in its plane's frame, and the
// way back out, worked out once for all the sections that cut the circle)
// and its radius: all a section reads of a circle, in 56 bytes.
struct CircleFrames {
    struct Circle {
        double centre[3];
        double radius;
        double back[3];
    };
    std::vector<double> turns, turns_back;   // 12 a record each
    std::vector<int> first;                  // each record's first circle, then the count of circles
    std::vector<Circle> list;
    size_t size() const { return list.size(); }
};
int build_circle_frames(const tire_envelope_params_s* p, const double* points, const double* directions,
                        int record_count, CircleFrames* circles);
int intersect_section_circles(const CircleFrames& circles, const double A[3], const double B[3],
                              const double design_point[3], std::vector<double>* points);
// The swept tire of the run that made a block's sections: its spindle-points
// copy read again into a scratch block (the run's design point, side and
// search radius kept) and the circles of its prepared profile. Quiet; false
// when the copy cannot be read or no longer matches the block.
struct SweptCircles {
    tire_envelope_params_s scratch;
    CircleFrames circles;
    // The crossings of the last half-plane cut, kept for its room: the
    // hold cuts hundreds of half-planes with about as many crossings each.
    std::vector<double> cut;
};
bool load_swept_circles(const tire_envelope_params_s* p, SweptCircles* swept);
// The section spline of the swept tire at angle a (degrees), made quietly in
// the part as the run makes its sections; 0, or the failure's code with no
// spline.
int swept_section(SweptCircles* swept, double a, tag_t* spline);
int gen_spline_model(tire_envelope_params_s* p, int* num_splines, tag_t* spline_tags, tag_t* profile_spline,
                     tag_t* wheel_line, tag_t* tire_line, tag_t* spindle_line);

// ---- radial section spline ----
// The walk's stop at a sharp turn near the end, defined once per release
// (envelope_walk_stop.cpp in this one): given the turn angle just taken
// (degrees), the outline's points with the new one, the new point's
// distance to the end point and the search radius, whether the walk takes
// the end point and ends. `turns` holds the release's record of the last
// turns, zeros at the start.
bool walk_turn_stop(double turns[3], double angle, size_t outline_points, double end_distance, double reach);
int develop_radial_spline(tire_envelope_params_s* p, const double A[3], const double B[3],
                          const std::vector<double>& section_points, tag_t* spline);
int eval_spline_pt(tag_t spline, const double point[3], double* t, double nearest[3]);
int find_new_end_pt(tag_t spline, double* t, double direction, double target);
// Point and first derivative of a curve at a normalised parameter.
int eval_spline(tag_t spline, double t, double point[3], double tangent[3]);

// ---- offsets ----
// The second line of the message of a section whose neighbouring offset
// rows are both more than 90 degrees away; defined once per release
// (envelope_offset_texts.cpp in this one).
const char* far_offset_neighbour_text();
int prepare_section_offsets(tire_envelope_params_s* p);
double offset_at_parameter(double u, const tire_envelope_params_s* p);
double offset_at_parameter_row(double u, const double* stored, int n);
int apply_offset(const tire_envelope_params_s* p, tag_t spline, double t_start, double t_end, int count,
                 double* points);

// ---- sheet ----
// What the through-curves sheet was asked with.
struct SheetSettings {
    int v_degree = 0;
    double distance_tolerance = 0.0;
    double angle_tolerance = 0.0;
};
// The sheet through the curves; nothing (kFailed, after the dialog) when the
// run's sections span more than 180 degrees.
// How closely a sheet holds the swept tire of its run: the farthest any
// point of the tire stands out through it (part units; negative, the least
// the sheet clears it by), the section angle there (degrees), and how far
// the sheet's sections were moved out to hold it. Not measured when the
// sections are not the run's.
struct SheetHold {
    bool measured = false;
    double excursion = 0.0;
    double angle = 0.0;
    double allowance = 0.0;
};
int create_sheet_body(tire_envelope_params_s* p, int count, const tag_t* curves, SheetSettings* used = nullptr);

// ---- log, attributes, categories, reference set ----
void format_date_time(char* text, size_t size);
void write_tire_envelope_log(tire_envelope_params_s* p);
int copy_log_attributes(const tire_envelope_params_s* p);
int create_envelope_categories(const tire_envelope_params_s* p);
int add_part_reference_set(const char* name, const tag_t* members, int count);
int delete_dcs();
// Name of the category of a radial section at angle a.
std::string section_category_name(double a);

}  // namespace carvell::envelope

#endif
