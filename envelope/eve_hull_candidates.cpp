// The points of a cloud that can be vertices of its hull: a cloud sampled
// from a real component has few hull vertices among many points, and the
// points well inside need not be written, read back and hulled again.
#include "eve_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace carvell::envelope {
namespace {

// Points of the sample whose hull stands for the inside of the cloud.
constexpr int kInsideSample = 4096;
// Cells along each side of a face of the cube of directions about the
// sample's centre: 6 * 12 * 12 cones of directions.
constexpr int kCells = 12;

// The cone of directions from the centre through one cell of a face of the
// cube about it: its axis (unit) and the cosine and sine of its half angle.
struct Cone {
    std::array<double, 3> axis;
    double cos_half, sin_half;
};

// Face f of the cube of directions: the coordinate it is along (major), its
// sign, and the two coordinates across it.
struct Face {
    int major, u, v;
    double sign;
};
constexpr Face kFaces[6] = {{0, 1, 2, 1.0}, {0, 1, 2, -1.0}, {1, 0, 2, 1.0},
                            {1, 0, 2, -1.0}, {2, 0, 1, 1.0}, {2, 0, 1, -1.0}};

std::array<double, 3> unit_direction(const Face& face, double s, double t) {
    std::array<double, 3> d{};
    d[face.major] = face.sign;
    d[face.u] = s;
    d[face.v] = t;
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& x : d) x /= length;
    return d;
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The cone of cell (i, j) of a face: every direction through the cell lies
// within the angle of the farthest corner from the axis through its middle.
Cone cell_cone(const Face& face, int i, int j) {
    auto at = [](int k) { return -1.0 + 2.0 * k / kCells; };
    Cone cone{};
    cone.axis = unit_direction(face, 0.5 * (at(i) + at(i + 1)), 0.5 * (at(j) + at(j + 1)));
    cone.cos_half = 1.0;
    for (int di = 0; di < 2; ++di)
        for (int dj = 0; dj < 2; ++dj) {
            const std::array<double, 3> corner = unit_direction(face, at(i + di), at(j + dj));
            cone.cos_half = std::min(cone.cos_half, dot(cone.axis.data(), corner.data()));
        }
    cone.sin_half = std::sqrt(std::max(0.0, 1.0 - cone.cos_half * cone.cos_half));
    return cone;
}

// The cell of the cube of directions that v (not zero) points through, as
// an index into the cells face by face, row by row.
int cell_of(const double v[3]) {
    const double a[3] = {std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])};
    const int major = a[0] >= a[1] && a[0] >= a[2] ? 0 : a[1] >= a[2] ? 1 : 2;
    const int f = 2 * major + (v[major] < 0.0 ? 1 : 0);
    auto cell = [&](double x) {
        const int k = static_cast<int>((x / a[major] + 1.0) * 0.5 * kCells);
        return std::clamp(k, 0, kCells - 1);
    };
    return (f * kCells + cell(v[kFaces[f].u])) * kCells + cell(v[kFaces[f].v]);
}

// How far from the centre, in every direction of the cone, the points stay
// at least `depth` inside every facet plane of the hull: for a plane at
// distance d from the centre whose normal is at angle theta from the axis,
// no direction of the cone meets it at an angle nearer than theta - half,
// so the reach along any of them is at least (d - depth) / cos(theta - half).
double reach_in_cone(const Cone& cone, const Hull& hull, const std::vector<double>& distance, double depth) {
    double reach = std::numeric_limits<double>::infinity();
    for (int f = 0; f < hull.facet_count(); ++f) {
        const double cos_theta = dot(hull.facet(f).normal, cone.axis.data());
        double nearest = 1.0;   // cosine of the nearest angle to the normal within the cone
        if (cos_theta < cone.cos_half) {
            const double sin_theta = std::sqrt(std::max(0.0, 1.0 - cos_theta * cos_theta));
            nearest = cos_theta * cone.cos_half + sin_theta * cone.sin_half;
        }
        if (nearest > 0.0) reach = std::min(reach, (distance[f] - depth) / nearest);
    }
    return std::isfinite(reach) ? std::max(reach, 0.0) : 0.0;
}

}  // namespace

std::vector<char> possible_hull_vertices(const double* points, int count, double movement) {
    std::vector<char> keep(static_cast<size_t>(std::max(count, 0)), 1);
    const int stride = count / kInsideSample;
    if (stride < 4) return keep;   // too few points for the sample to save work
    // The hull of every stride-th point lies inside the hull of all of them.
    std::vector<double> sample;
    sample.reserve(3 * static_cast<size_t>(count / stride + 1));
    for (int i = 0; i < count; i += stride) sample.insert(sample.end(), points + 3 * i, points + 3 * i + 3);
    Hull hull;
    const int sampled = static_cast<int>(sample.size() / 3);
    if (hull.make(sample.data(), sampled) != 0) return keep;
    // A sample mostly of hull vertices: the cloud lies mostly on its hull,
    // with too few points inside to pay for finding them.
    if (hull.vertex_count() > sampled / 2) return keep;
    double centre[3] = {0.0, 0.0, 0.0};
    double largest = 0.0;   // the largest coordinate of a point inside the hull
    for (int i = 0; i < hull.vertex_count(); ++i)
        for (int k = 0; k < 3; ++k) {
            centre[k] += hull.vertex(i)[k] / hull.vertex_count();
            largest = std::max(largest, std::fabs(hull.vertex(i)[k]));
        }
    // A point at least `depth` inside that hull stays inside the hull of all
    // the points once every point has moved by `movement`: the hull's faces
    // come at most `movement` nearer, the point itself as much. The last
    // term covers this arithmetic's own rounding.
    const double depth = 2.0 * movement + 1e-9 * largest;
    std::vector<double> distance(static_cast<size_t>(hull.facet_count()));
    for (int f = 0; f < hull.facet_count(); ++f) {
        const CHULL_facet_t& facet = hull.facet(f);
        const double* corner = hull.vertex(facet.verts[0]);
        const double to_corner[3] = {corner[0] - centre[0], corner[1] - centre[1], corner[2] - centre[2]};
        distance[f] = dot(facet.normal, to_corner);
        if (distance[f] <= depth) return keep;   // a sample too thin about its centre
    }
    std::vector<double> reach_squared(6 * kCells * kCells);
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                const double reach = reach_in_cone(cell_cone(kFaces[f], i, j), hull, distance, depth);
                reach_squared[(f * kCells + i) * kCells + j] = reach * reach;
            }
    for (int i = 0; i < count; ++i) {
        const double* p = points + 3 * i;
        const double v[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        const double length_squared = dot(v, v);
        if (length_squared == 0.0 || length_squared < reach_squared[cell_of(v)]) keep[i] = 0;
    }
    return keep;
}

}  // namespace carvell::envelope
