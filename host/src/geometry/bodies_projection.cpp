// Projection of a point along a direction onto a face: the points where the
// half-line from the point meets the face inside its boundary.
#include "core/checks.h"
#include "core/kernel_guard.h"
#include "geometry/bodies.h"
#include "geometry/face_crossings.h"

#include "kestrin.h"
#include "quillon.h"

#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

#include <cmath>
#include <vector>

namespace {
// The projector's only mode: along the direction, not against it.
constexpr int kAlongDirection = 2;
}  // namespace

int CPROJ_point_vector_face(const double point[3], tag_t face, const double direction[3], int mode, tag_t set,
                            int* count) {
    return host::guarded(__func__, [&]() -> int {
        if (!point || !direction || !count) return HM_ERR_NULL_POINTER;
        if (!host::find(face) || !host::find(set)) return HM_ERR_INVALID_TAG;
        host::Object* f = host::find_face(face);
        if (!f) return HM_ERR_WRONG_TYPE;
        if (mode != kAlongDirection) return HM_ERR_BAD_ARGUMENT;
        const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                        direction[2] * direction[2]);
        if (!(length > 0.0) || !host::finite_value(length)) return HM_ERR_BAD_ARGUMENT;
        const gp_Lin line(gp_Pnt(point[0], point[1], point[2]), gp_Dir(direction[0], direction[1], direction[2]));
        // Nearest first, each once (a hit on an edge shared by two patches
        // of the face, for example); none known when the kernel failed.
        const auto hits =
            host::line_face_crossings(TopoDS::Face(f->shape), line, -Precision::Confusion(), host::kFarAlongLine);
        if (!hits) return HM_ERR_GEOMETRY;
        int n = 0;
        for (const host::FaceCrossing& hit : *hits) {
            host::Object& p = host::create(HM_point_type, 0);
            p.point = {hit.point.X(), hit.point.Y(), hit.point.Z()};
            OM_add_to_tag_set(set, p.tag);
            ++n;
        }
        *count = n;
        return 0;
    });
}
