// The tire envelope engine's error reporter, its dialogs and system-log
// lines, and its 3-vector and rigid 3x4-matrix helpers.
#include "envelope_internal.h"

#include "toolbox/detail/vec3.h"

#include "omvra.h"
#include "sarnweld.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace carvell::envelope {
namespace {

// How many quiet spans are open: while any is, nothing is shown or logged.
int quiet_spans = 0;

}  // namespace

QuietReports::QuietReports() { ++quiet_spans; }
QuietReports::~QuietReports() { --quiet_spans; }

int report_host_error(const char* source, int line, const char* call_text, int code) {
    if (code == 0) return 0;
    if (quiet_spans > 0) return code;
    const char* message = HM_get_fail_message(code);
    char text[665];
    std::snprintf(text, sizeof text, "\t%s\n\terror %d at line %d in %s\n\t%s", message, code, line,
                  source ? source : "", call_text ? call_text : "");
    std::printf("%s\n", text);
    warn("Report", {message});
    return code;
}

void print_matrix_to_syslog(const char* title, const double m[12]) {
    char line[128];
    std::snprintf(line, sizeof line, "%s\n", title);
    syslog(line);
    for (int j = 0; j < 4; ++j) {
        std::snprintf(line, sizeof line, "   %8.3f %8.3f %8.3f\n", m[j], m[4 + j], m[8 + j]);
        syslog(line);
    }
}

void warn(const char* title, std::initializer_list<const char*> lines) {
    if (quiet_spans > 0) return;
    std::vector<const char*> texts(lines);
    (void)mtWarningDialog(title, texts.data(), static_cast<int>(texts.size()), false, nullptr, 0);
}

void syslog(const char* text) {
    if (quiet_spans == 0) (void)HM_print_syslog(text, false);
}

double vec3_unitize_or_zero(const double v[3], double out[3]) {
    const double length = detail::length3(v);
    // A length beyond the largest double (or a component not a number) has
    // no direction to give: refused, out untouched.
    if (!std::isfinite(length)) return -1.0;
    if (length < 0.0001) {
        out[0] = out[1] = out[2] = 0.0;
        return 0.0;
    }
    for (int i = 0; i < 3; ++i) out[i] = v[i] / length;
    return length;
}

void mtx34_invert_rigid(const double m[12], double out[12]) {
    double r[12];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[4 * i + j] = m[4 * j + i];
    for (int i = 0; i < 3; ++i)
        r[4 * i + 3] = -(r[4 * i] * m[3] + r[4 * i + 1] * m[7] + r[4 * i + 2] * m[11]);
    mtx34_copy(r, out);
}

void mtx34_copy(const double m[12], double out[12]) {
    for (int i = 0; i < 12; ++i) out[i] = m[i];
}

void mtx34_from_axes(const double u[3], const double v[3], const double w[3], const double o[3], double out[12]) {
    for (int i = 0; i < 3; ++i) {
        out[4 * i] = u[i];
        out[4 * i + 1] = v[i];
        out[4 * i + 2] = w[i];
        out[4 * i + 3] = o[i];
    }
}

}  // namespace carvell::envelope
