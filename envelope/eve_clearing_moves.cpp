// The move of each vertex of a hull that pushes the hull out by a
// clearance: the shortest move that takes the vertex at least the clearance
// away from the plane of every facet through it. The hull of the moved
// vertices then contains the hull grown by the clearance in every
// direction, however many facets meet at a vertex.
#include "eve_internal.h"

#include "omvra.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace carvell::envelope {
namespace {

// A facet normal this short gives no plane.
constexpr double kZeroDirection = 1e-5;
// Facet normals closer than this (1 - cosine of their angle: about 1.4e-6
// radians) are one plane through the vertex, as the triangles of a flat face
// are.
constexpr double kSameNormal = 1e-12;
// A move may fall short of a facet by this fraction of the clearance
// (rounding of the small solves below).
constexpr double kClearanceSlack = 1e-9;
// Normals whose triple product is below this are dependent: three such
// planes fix no corner of their own.
constexpr double kDependentNormals = 1e-12;

using Normal = std::array<double, 3>;

bool is_zero(const double v[3], double tolerance) {
    int zero = 0;
    HM_VEC3_is_zero(v, tolerance, &zero);
    return zero == 1;
}

void unit(const double v[3], double out[3]) {
    double magnitude = 0.0;
    if (HM_VEC3_unitize(v, 0.0, &magnitude, out) != 0) out[0] = out[1] = out[2] = 0.0;
}

void cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}


double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The move of least length that meets the plane of each of the given unit
// normals at one unit (d . n = 1), lying in their span: a normal itself;
// for two, their bisector (n1 + n2) / (1 + n1 . n2); for three, the corner
// of the planes, (n2 x n3 + n3 x n1 + n1 x n2) / (n1 . n2 x n3). False when
// the normals are dependent.
bool move_meeting(const Normal* const* set, int m, double d[3]) {
    const double* a = set[0]->data();
    if (m == 1) {
        std::memcpy(d, a, 3 * sizeof(double));
        return true;
    }
    const double* b = set[1]->data();
    if (m == 2) {
        const double c = 1.0 + dot(a, b);
        if (c < kDependentNormals) return false;
        for (int k = 0; k < 3; ++k) d[k] = (a[k] + b[k]) / c;
        return true;
    }
    const double* c = set[2]->data();
    double bc[3], ca[3], ab[3];
    cross(b, c, bc);
    cross(c, a, ca);
    cross(a, b, ab);
    const double volume = dot(a, bc);
    if (std::fabs(volume) < kDependentNormals) return false;
    for (int k = 0; k < 3; ++k) d[k] = (bc[k] + ca[k] + ab[k]) / volume;
    return true;
}

// The shortest move of a hull vertex that takes it at least one unit away
// from the plane of every facet through it (d . n >= 1 for each unit facet
// normal n): the corner of the facet planes offset by one unit, or a point
// on their edge or face where fewer planes bind. The shortest such move is
// fixed by at most three of the planes, so the shortest move meeting each
// set of one, two or three normals that clears all the others is it. A
// sharp corner's move is long: the offset planes meet far out.
bool clearing_move(const std::vector<Normal>& normals, double out[3]) {
    const int k = static_cast<int>(normals.size());
    double best = std::numeric_limits<double>::infinity();
    const auto clears_all = [&](const double d[3]) {
        for (const Normal& n : normals)
            if (dot(d, n.data()) < 1.0 - kClearanceSlack) return false;
        return true;
    };
    const auto consider = [&](const Normal* const* set, int m) {
        double d[3];
        if (!move_meeting(set, m, d)) return;
        const double length = dot(d, d);
        if (length < best && clears_all(d)) {
            best = length;
            std::memcpy(out, d, sizeof d);
        }
    };
    for (int i = 0; i < k; ++i) {
        const Normal* one[1] = {&normals[i]};
        consider(one, 1);
        for (int j = i + 1; j < k; ++j) {
            const Normal* two[2] = {&normals[i], &normals[j]};
            consider(two, 2);
            for (int l = j + 1; l < k; ++l) {
                const Normal* three[3] = {&normals[i], &normals[j], &normals[l]};
                consider(three, 3);
            }
        }
    }
    return best < std::numeric_limits<double>::infinity();
}

// Adds a facet's unit normal to a vertex's set unless a normal of the same
// plane is there already.
void add_normal(const double normal[3], std::vector<Normal>* normals) {
    double n[3];
    unit(normal, n);
    if (is_zero(n, kZeroDirection)) return;
    for (const Normal& m : *normals)
        if (1.0 - dot(m.data(), n) < kSameNormal) return;
    normals->push_back({n[0], n[1], n[2]});
}

}  // namespace

int hull_clearing_moves(const Hull& hull, std::vector<double>* moves) {
    const int nv = hull.vertex_count();
    std::vector<std::vector<Normal>> normals(static_cast<size_t>(nv));
    for (int j = 0; j < hull.facet_count(); ++j) {
        const CHULL_facet_t& f = hull.facet(j);
        for (int v : f.verts) add_normal(f.normal, &normals[static_cast<size_t>(v)]);
    }
    moves->assign(3 * static_cast<size_t>(nv), 0.0);
    for (int i = 0; i < nv; ++i)
        if (!clearing_move(normals[static_cast<size_t>(i)], &(*moves)[3 * static_cast<size_t>(i)]))
            return HM_ERR_GEOMETRY;
    return 0;
}

}  // namespace carvell::envelope
