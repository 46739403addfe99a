// The convex solid of a point file: the points read back (to single
// precision, as they were written), their hull, and the kernel body made
// from its facets.
#include "eve_internal.h"

#include "quillon.h"
#include "toolbox/detail/finite.h"
#include "toolbox/detail/undo_scope.h"

#include <algorithm>
#include <vector>

namespace carvell::envelope {
namespace {

// -2 when the file ends, or holds an empty line, before n points.
int read_point_file(const char* path, int n, std::vector<double>* points) {
    PointLines lines;
    if (!lines.load(path)) return -1;
    points->reserve(3 * std::min(static_cast<size_t>(n), lines.bytes_left()));
    const char* begin = nullptr;
    const char* end = nullptr;
    int read = 0;
    while (read < n && lines.next(&begin, &end) && begin != end) {
        float xyz[3] = {0.0f, 0.0f, 0.0f};
        if (!parse_point(begin, end, xyz)) break;
        points->insert(points->end(), xyz, xyz + 3);
        ++read;
    }
    return read < n ? -2 : 0;
}

}  // namespace
}  // namespace carvell::envelope

using namespace carvell::envelope;

int VD_EVE_create_bv_body_from_points(const char* path, int n, tag_t* body) {
    if (body) *body = 0;
    if (!path || !body || n < 4 || !carvell::detail::count_fits(n, 3 * sizeof(double))) return -1;
    try {
        std::vector<double> points;
        if (const int code = read_point_file(path, n, &points)) return code;
        Hull hull;
        if (const int code = hull.make(points.data(), n)) return code;
        return GWRAP__create_bv_body(&hull.input(), &hull.output(), 0.0, body);
    } catch (...) {
        *body = 0;
        return carvell::detail::caught_code(kEveSource, __LINE__);
    }
}
