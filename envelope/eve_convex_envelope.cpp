// The point-cloud envelope's wrapping rule function: a point set placed at
// every position of a motion, optionally offset, wrapped in one convex
// solid. Each release defines this export once (this file in the current
// one).
#include "eve_internal.h"

#include "elvosk.h"
#include "gostrel.h"
#include "morvish.h"
#include "omvra.h"
#include "quillon.h"
#include "toolbox/detail/finite.h"
#include "toolbox/detail/owners.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace carvell::envelope {
namespace {

// The points that can be hull vertices once the scratch file has rounded
// them, written to it, and the solid of their hull made from the file.
int write_and_wrap(const double* points, int count, ScratchFile& scratch, tag_t* body) {
    double largest = 0.0;
    for (int i = 0; i < 3 * count; ++i) largest = std::max(largest, std::fabs(points[i]));
    const std::vector<char> keep = possible_hull_vertices(points, count, point_file_movement(largest));
    if (const int code = scratch.open(CFI_OPEN_WRITE)) return code;
    int written = 0;
    for (int i = 0; i < count; ++i) {
        if (!keep[i]) continue;
        if (const int code = write_point(scratch.number(), points + 3 * i)) return code;
        ++written;
    }
    scratch.close();
    return VD_EVE_create_bv_body_from_points(scratch.path(), written, body);
}

// The placed points written to the scratch file, read back in metres,
// offset when asked; the solid made of them. *body 0 when none was made.
int build_envelope(KBL_arg_slot_t* slots, std::vector<double>& points, ScratchFile& scratch, double factor,
                   tag_t* body) {
    const int n = static_cast<int>(points.size() / 3);
    double reference[16];
    const Value* reference_value = slots[3].value;
    if (HM_RQ_ask_frame(reference_value, reference) != 0) return EVE_ERR_WRONG_VALUE;
    const int frames = KBL_list_length(slots[4].list);
    int count = 0;
    if (const int code = scratch.open(CFI_OPEN_WRITE)) return code;
    if (const int code = write_framed_points(n, points.data(), reference, frames - 1, slots[4].list, &count,
                                             scratch.number()))
        return code;
    scratch.close();
    points.clear();
    PointLines lines;
    if (!lines.load(scratch.path())) return HM_ERR_FILE;
    detail::SmBlock<double> placed(
        static_cast<double*>(SM_alloc(3 * std::max<size_t>(static_cast<size_t>(count), 1) * sizeof(double))));
    if (!placed) return -1;
    if (const int code = read_points(lines, count, factor, placed.get())) return code;
    const int per_position = frames >= 1 ? count / frames : count;
    if (KBL_list_length(slots[6].list) > 0) {
        double* block = placed.release();
        const int code = apply_envelope_offsets(&block, &count, per_position, slots[6].list, slots[5].integer, factor);
        placed.reset(block);
        if (code != 0) return code;
    }
    return write_and_wrap(placed.get(), count, scratch, body);
}


}  // namespace
}  // namespace carvell::envelope

using namespace carvell::envelope;

int gen_convex_envelope(KBL_arg_slot_t* slots, int n_points, x_DList point_list) {
    if (!slots) return -1;
    slots[0].tag = 0;
    std::string path;
    if (!scratch_path(&path)) return -1;
    const double factor = metres_per_part_unit();
    mtStatusArea("Generating envelope");
    HM_print_syslog("Generating envelope ...\n", false);
    RuleSession session;
    tag_t body = 0;
    int status = 0;
    if (n_points <= 0) {
        status = GQ_BODY_create_solid_block(0.001, 0.001, 0.001, nullptr, &body);
    } else {
        std::vector<double> points;
        status = pop_point_values(point_list, n_points, &points);
        ScratchFile scratch(path);
        if (status == 0) status = build_envelope(slots, points, scratch, factor, &body);
    }
    if (body == 0 && status == 0) status = -1;
    slots[0].tag = status == 0 ? body : 0;
    return status;
}
