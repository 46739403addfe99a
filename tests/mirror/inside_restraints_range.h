// The inside mirror seen past the rear head restraints, in the higher
// vehicles of the range: the glass of a vehicle turned a little from its
// aim about its own centre, as a fitter leaves it, so that the two eyes'
// views of the glass past the restraints' images overlap along slanted,
// nearly shared edges.
#ifndef CARVELL_TESTS_MIRROR_INSIDE_RESTRAINTS_RANGE_H
#define CARVELL_TESTS_MIRROR_INSIDE_RESTRAINTS_RANGE_H

#include "../../examples/mirror_vehicle.h"

#include <array>
#include <cmath>

namespace inside_restraints_range {

using mirror_vehicle::V;

// `p` turned by `degrees` about the axis through `centre` along the unit `axis`.
inline V turned(V p, V centre, V axis, double degrees) {
    using namespace mirror_vehicle;
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const V r = sub(p, centre);
    const V along = scale(dot(axis, r), axis);
    const V across = sub(r, along);
    return add(centre, add(along, add(scale(std::cos(a), across), scale(std::sin(a), cross(axis, across)))));
}

// The vehicle's inside glass aimed at `eye`, then turned `plan` degrees about
// +z and `tip` degrees about its horizontal across axis (towards +y, after
// the plan turn; positive tips its face down), both through its centre.
inline std::array<V, 4> turned_inside_corners(const mirror_vehicle::Vehicle& v, V eye, double plan, double tip) {
    using namespace mirror_vehicle;
    std::array<V, 4> k = inside_corners(v, eye);
    const V c = v.inside_centre;
    for (V& p : k) p = turned(p, c, {0.0, 0.0, 1.0}, plan);
    const V across = unit(sub(k[1], k[0]));
    const V level = unit({across[0], across[1], 0.0});
    for (V& p : k) p = turned(p, c, level, tip);
    return k;
}

inline tag_t turned_inside_glass(const mirror_vehicle::Vehicle& v, V eye, double plan, double tip,
                                 const char* name = "INSIDE_MIRROR") {
    using namespace mirror_vehicle;
    const std::array<V, 4> k = turned_inside_corners(v, eye, plan, tip);
    const V across = sub(k[1], k[0]), up = sub(k[3], k[0]);
    const tag_t sheet = host_testing::make_planar_sheet(k[0].data(), across.data(), up.data());
    HM_OBJ_set_name(sheet, name);
    return sheet;
}

// The middle of the turned glass's lower edge.
inline V turned_prime_point(const mirror_vehicle::Vehicle& v, V eye, double plan, double tip) {
    const std::array<V, 4> k = turned_inside_corners(v, eye, plan, tip);
    return mirror_vehicle::scale(0.5, mirror_vehicle::add(k[0], k[1]));
}

// The vehicle's body raised `dz` above the road: the driver's package (SgRP
// and heel point, the eyes with them), the inside mirror, the backlite and
// the head restraints.
inline mirror_vehicle::Vehicle raised(mirror_vehicle::Vehicle v, double dz) {
    v.sgrp[2] += dz;
    v.heel_z += dz;
    v.inside_centre[2] += dz;
    v.backlite_top[2] += dz;
    v.backlite_bottom[2] += dz;
    v.restraint_centre[2] += dz;
    return v;
}

}  // namespace inside_restraints_range

#endif
