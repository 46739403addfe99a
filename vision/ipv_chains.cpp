// Instrument-panel visibility: a closed chain of outline curves dispersed
// into one ring of points that starts at its lateral extreme and runs in a
// given sense, split into chains; the re-parametrised splines that make the
// vision faces line up; and the profile walk round a projected point cloud.
#include "hm_vd_vision.h"
#include "ipv_layer.h"
#include "vision_ipv.h"

#include "hm_vd.h"
#include "hm_vd_curve.h"
#include "toolbox/detail/finite.h"
#include "toolbox/detail/owners.h"
#include "toolbox/detail/sweep_search.h"
#include "toolbox/detail/vec3.h"

#include "belmorra.h"
#include "morvish.h"
#include "omvra.h"
#include "quillon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_set>
#include <vector>

namespace carvell::vision {
namespace {

using Pt = std::array<double, 3>;

constexpr int kSamplesPerCurve = 100;
// Longest step between dispersed points: the spline through them stays
// within half a millimetre of a hotdog whose round end is a few tens of
// millimetres across (a hotdog several metres round gets several hundred).
constexpr double kLongestSampleStep = 8.0;
// Breaks this close (in ring positions) to the start or to the lateral
// minimum merge into them.
constexpr int kBreakSnap = 5;
constexpr double kFarStart = 10000.0;

// The cloud in the coordinates of the walk's plane (the points' components
// along two axes at right angles to the normal, the second the normal
// crossed into the first), the tree that finds each step's point, and the
// plane's axes; no axes when the normal has no direction.
struct PlaneCloud {
    bool axes = false;
    double e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0};
    detail::SweepTree::P2 at(const double* p) const {
        return {p[0] * e1[0] + p[1] * e1[1] + p[2] * e1[2], p[0] * e2[0] + p[1] * e2[1] + p[2] * e2[2]};
    }
};

PlaneCloud plane_axes(const double normal[3]) {
    PlaneCloud c;
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!(length > 0.0) || !std::isfinite(length)) return c;
    const double n[3] = {normal[0] / length, normal[1] / length, normal[2] / length};
    // The first axis: the world axis most nearly in the plane, less its
    // component along the normal.
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(n[i]) < std::fabs(n[k])) k = i;
    double a[3] = {0, 0, 0};
    a[k] = 1.0;
    for (int i = 0; i < 3; ++i) c.e1[i] = a[i] - n[k] * n[i];
    const double l1 = std::sqrt(c.e1[0] * c.e1[0] + c.e1[1] * c.e1[1] + c.e1[2] * c.e1[2]);
    for (double& v : c.e1) v /= l1;
    HM_VEC3_cross(n, c.e1, c.e2);
    c.axes = true;
    return c;
}

// The curve points nearest to the planes normal to the vehicle's lateral
// axis through the curves' greatest and least lateral values.
void lateral_extremes(const std::vector<tag_t>& curves, double lmax[3], double lmin[3]) {
    double ymin = 1e300, ymax = -1e300;
    for (tag_t c : curves) {
        double box[6];
        if (HM_VD_ask_bounding_box_local(c, ipv_vehicle_origin, ipv_vehicle_matrix, box) != 0) continue;
        ymin = std::min(ymin, box[1]);
        ymax = std::max(ymax, box[4]);
    }
    const double lateral[3] = {0.0, 1.0, 0.0};
    double normal[3];
    if (ipv_layer_vector_from_frame(lateral, ipv_vehicle_origin, ipv_vehicle_matrix, normal) != 0) return;
    detail::Temporaries planes(detail::Temporaries::Disposal::log_for_update);
    double* targets[2] = {lmax, lmin};
    const double ys[2] = {ymax, ymin};
    for (int s = 0; s < 2; ++s) {
        const double local[3] = {0.0, ys[s], 0.0};
        double origin[3];
        if (ipv_layer_point_from_frame(local, ipv_vehicle_origin, ipv_vehicle_matrix, origin) != 0) continue;
        tag_t plane = NULL_TAG;
        if (HM_MODL_create_plane(origin, normal, &plane) != 0) continue;
        planes.add(plane);
        double best = kFarStart;
        for (tag_t c : curves) {
            double d = 0.0, on_curve[3], on_plane[3];
            if (HM_MODL_ask_minimum_dist(c, plane, 0, nullptr, 0, nullptr, &d, on_curve, on_plane) != 0) continue;
            if (d < best) {
                best = d;
                detail::copy3(on_curve, targets[s]);
            }
        }
    }
}

// Points dispersed along a curve: 100, or more on a long curve so that no
// step is longer than the longest (the host's joined curves run by length,
// so equal steps of the parameter are steps of equal length).
int dispersed_count(tag_t curve) {
    double length = 0.0;
    if (HM_CURVE_ask_arc_length(curve, 0.0, 1.0, &length) != 0 || !std::isfinite(length)) return kSamplesPerCurve;
    const double steps = std::ceil(length / kLongestSampleStep);
    return steps > kSamplesPerCurve ? static_cast<int>(std::min(steps, 1.0e5)) : kSamplesPerCurve;
}

// One run of points per curve, each run turned to follow on from the last.
bool point_runs(const std::vector<tag_t>& curves, int method, double tol, std::vector<std::vector<Pt>>& runs,
                std::vector<Pt>& starts) {
    for (size_t i = 0; i < curves.size(); ++i) {
        int n = method == 0 ? dispersed_count(curves[i]) : 0;
        double** pts = nullptr;
        const int r = method == 0 ? HM_VD_ipv_disperse_curve(curves[i], n, &pts)
                                  : ipv_ask_chord_points(curves[i], &n, &pts);
        if (r != 0) return false;
        std::vector<Pt> run(n);
        for (int k = 0; k < n; ++k) run[k] = {pts[k][0], pts[k][1], pts[k][2]};
        HM_VD_ipv_free_points(n, &pts);
        bool reverse = false;
        if (i == 0 && curves.size() > 1) {
            double s[3], e[3];
            HM_VD_CURVE_ask_point_on_curve(curves[1], 0.0, s);
            HM_VD_CURVE_ask_point_on_curve(curves[1], 1.0, e);
            reverse = detail::distance3(run.front().data(), s) <= tol || detail::distance3(run.front().data(), e) <= tol;
        } else if (i > 0) {
            reverse = detail::distance3(run.front().data(), runs.back().back().data()) > tol;
        }
        if (reverse) std::reverse(run.begin(), run.end());
        starts.push_back(run.front());
        runs.push_back(std::move(run));
    }
    return true;
}

// Whether the ring runs forward: the turn at its point farthest from the
// ring's best-plane origin, against the direction.
bool runs_forward(const std::vector<Pt>& ring, const double dir[3]) {
    const int m = static_cast<int>(ring.size());
    std::vector<const double*> rows(m);
    for (int i = 0; i < m; ++i) rows[i] = ring[i].data();
    double origin[3], normal[3];
    if (HM_VD_ask_leastsq_plane(m, rows.data(), origin, normal) != 0) return true;
    int far = 0;
    double best = -1.0;
    for (int i = 0; i < m; ++i)
        if (detail::distance3(ring[i].data(), origin) > best) {
            best = detail::distance3(ring[i].data(), origin);
            far = i;
        }
    const int mid = far == 0 ? 1 : (far == m - 1 ? m - 2 : far);
    const double* q0 = ring[mid - 1].data();
    const double* q1 = ring[mid].data();
    const double* q2 = ring[mid + 1].data();
    const double a[3] = {q0[0] - q1[0], q0[1] - q1[1], q0[2] - q1[2]};
    const double b[3] = {q2[0] - q1[0], q2[1] - q1[1], q2[2] - q1[2]};
    double n[3];
    HM_VEC3_cross(a, b, n);
    return n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2] > 0.0;
}

int nearest_index(const std::vector<Pt>& ring, const double p[3]) {
    int best = 0;
    double d = 1e300;
    for (size_t i = 0; i < ring.size(); ++i)
        if (detail::distance3(ring[i].data(), p) < d) {
            d = detail::distance3(ring[i].data(), p);
            best = static_cast<int>(i);
        }
    return best;
}

// Chains of the ring by the split mode.
std::vector<std::vector<Pt>> split_ring(const std::vector<Pt>& ring, int b, int split, const std::vector<Pt>& starts,
                                        double tol, int* split_index) {
    const int m = static_cast<int>(ring.size());
    std::vector<std::vector<Pt>> chains;
    *split_index = 0;
    if (split == 0) {
        chains.push_back(ring);
    } else if (split == 1) {
        chains.emplace_back(ring.begin(), ring.begin() + b + 1);
        std::vector<Pt> second(ring.begin() + b, ring.end());
        second.push_back(ring.front());
        chains.push_back(std::move(second));
        *split_index = 1;
    } else {
        std::vector<int> breaks;
        for (const Pt& s : starts)
            for (int i = 0; i < m; ++i)
                if (detail::distance3(ring[i].data(), s.data()) <= tol) {
                    int at = i;
                    if (at < kBreakSnap || m - at < kBreakSnap) at = 0;
                    if (std::abs(at - b) < kBreakSnap) at = b;
                    breaks.push_back(at);
                    break;
                }
        breaks.push_back(0);
        breaks.push_back(b);
        ipv_sort_integers(static_cast<int>(breaks.size()), breaks.data());
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
        for (size_t i = 0; i < breaks.size(); ++i) {
            const int from = breaks[i], to = i + 1 < breaks.size() ? breaks[i + 1] : m - 1;
            if (breaks[i] == b) *split_index = static_cast<int>(i);
            chains.emplace_back(ring.begin() + from, ring.begin() + to + 1);
        }
    }
    return chains;
}

// Hands the chains out as SM_alloc'd counts and point arrays.
int hand_out(const std::vector<std::vector<Pt>>& chains, int* chain_count, int** counts, double**** out) {
    const int n = static_cast<int>(chains.size());
    auto* sizes = static_cast<int*>(SM_calloc(n, sizeof(int)));
    auto* arrays = static_cast<double***>(SM_calloc(n, sizeof(double**)));
    if (!sizes || !arrays) {
        SM_free(sizes);
        SM_free(arrays);
        return -1;
    }
    for (int c = 0; c < n; ++c) {
        sizes[c] = static_cast<int>(chains[c].size());
        HM_VD_ipv_alloc_points(sizes[c], &arrays[c]);
        for (int i = 0; i < sizes[c]; ++i) detail::copy3(chains[c][i].data(), arrays[c][i]);
    }
    *chain_count = n;
    *counts = sizes;
    *out = arrays;
    return 0;
}

void free_chains(int n, int* counts, double*** chains) {
    for (int c = 0; c < n && chains; ++c) HM_VD_ipv_free_points(counts[c], &chains[c]);
    SM_free(chains);
    SM_free(counts);
}

// Splines through the chains [from, to) into the list.
int splines_into(int from, int to, const int* counts, double*** chains, int periodic, hm_list_p_t list) {
    for (int c = from; c < to; ++c) {
        tag_t spline = NULL_TAG;
        if (int r = ipv_layer_spline(counts[c], chains[c], periodic, 0, &spline)) return r;
        HM_MODL_put_list_item(list, spline);
    }
    return 0;
}

// The profile walk's cloud and settings: the points, the plane's normal, the
// search values, the start point and the first reference direction, the
// points in the plane's coordinates and the tree over them.
struct ProfileWalk {
    int n;
    double** points;
    const double* normal;
    const double* search;
    int start;
    double first_ref[3];
    PlaneCloud plane;
    std::vector<detail::SweepTree::P2> flat;
    const detail::SweepTree* tree;
};

// Twice the signed area of the triangle a b c: positive when c lies to the
// left of a to b.
double turn_of(const detail::SweepTree::P2& a, const detail::SweepTree::P2& b, const detail::SweepTree::P2& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// The steps of a walk so far, filed in a grid of square cells over the
// cloud (about as many cells as points) so that a new step is checked
// against the steps near it only. Points along each step, less than a cell
// apart, stand for it: a step is filed under the cells of its points and
// their neighbours, and a new step looks in the cells of its own points.
// Where two steps cross, a point of each lies within half a cell of the
// crossing, so within a cell of each other: the new step's point lies in a
// cell the other step is filed under.
class WalkSteps {
public:
    explicit WalkSteps(const std::vector<detail::SweepTree::P2>& flat) : flat_(flat) {
        lo_ = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        detail::SweepTree::P2 hi = {-lo_[0], -lo_[1]};
        for (const auto& p : flat)
            for (int k = 0; k < 2; ++k) {
                lo_[k] = std::min(lo_[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        const double w = hi[0] - lo_[0], h = hi[1] - lo_[1], n = static_cast<double>(flat.size());
        cell_ = std::max({std::sqrt(w * h / n), std::max(w, h) / n, 1e-9});
        columns_ = static_cast<int>(w / cell_) + 1;
        rows_ = static_cast<int>(h / cell_) + 1;
        cells_.resize(static_cast<size_t>(columns_) * rows_);
    }

    // Files the step from a to b.
    void add(int a, int b) {
        const int k = static_cast<int>(steps_.size());
        steps_.push_back({a, b});
        along(a, b, [&](int column, int row) {
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, columns_ - 1); ++c)
                for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows_ - 1); ++r) {
                    std::vector<int>& cell = cells_[static_cast<size_t>(r) * columns_ + c];
                    if (cell.empty() || cell.back() != k) cell.push_back(k);
                }
        });
    }

    // Whether the step from a to b would cross a step filed, each through
    // the other's inside (steps meeting at a point of the walk, or running
    // along one line, do not cross).
    bool crossed_by(int a, int b) const {
        const detail::SweepTree::P2 &p = flat_[a], &q = flat_[b];
        bool crossed = false;
        along(a, b, [&](int column, int row) {
            if (crossed) return;
            for (int k : cells_[static_cast<size_t>(row) * columns_ + column]) {
                const int c = steps_[k][0], d = steps_[k][1];
                if (c == a || c == b || d == a || d == b) continue;
                const detail::SweepTree::P2 &r = flat_[c], &s = flat_[d];
                const double r_side = turn_of(p, q, r), s_side = turn_of(p, q, s);
                const double p_side = turn_of(r, s, p), q_side = turn_of(r, s, q);
                if (((r_side > 0.0 && s_side < 0.0) || (r_side < 0.0 && s_side > 0.0)) &&
                    ((p_side > 0.0 && q_side < 0.0) || (p_side < 0.0 && q_side > 0.0))) {
                    crossed = true;
                    return;
                }
            }
        });
        return crossed;
    }

private:
    // Hands `cell` the cells of points along the step from a to b, its ends
    // included, no more than a cell apart.
    template <typename Cell>
    void along(int a, int b, Cell cell) const {
        const detail::SweepTree::P2 &p = flat_[a], &q = flat_[b];
        const int pieces = static_cast<int>(std::hypot(q[0] - p[0], q[1] - p[1]) / cell_) + 1;
        for (int i = 0; i <= pieces; ++i) {
            const double t = static_cast<double>(i) / pieces;
            const double x = p[0] + t * (q[0] - p[0]) - lo_[0], y = p[1] + t * (q[1] - p[1]) - lo_[1];
            cell(std::min(std::max(static_cast<int>(x / cell_), 0), columns_ - 1),
                 std::min(std::max(static_cast<int>(y / cell_), 0), rows_ - 1));
        }
    }

    const std::vector<detail::SweepTree::P2>& flat_;
    detail::SweepTree::P2 lo_;
    double cell_ = 1.0;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<int>> cells_;
    std::vector<std::array<int, 2>> steps_;
};

// A walk that does not close is walked again with the reach grown by this
// factor, up to this many walks in all (the last reach about twice the first).
constexpr double kProfileReachGrowth = 1.25;
constexpr int kProfileReachTries = 4;

// The profile's points lie farther apart than the caller's reach somewhere
// on its outline: the user reads in the system log which reach closed it.
void note_grown_reach(double asked, double used) {
    char line[160];
    std::snprintf(line, sizeof line, "profile walk closed only with its reach grown from %g to %g (%.3g times)",
                  asked, used, used / asked);
    HM_print_syslog(line, true);
}

// One walk round the cloud with the reach; the points' indices in walk
// order, the start first and last, or none when the walk does not close.
std::vector<int> walk_profile(const ProfileWalk& w, double reach) {
    constexpr double kTwoPi = 6.283185307179586;
    constexpr double kLeastSweep = kTwoPi / 8.0;
    double** points = w.points;
    const double* normal = w.normal;
    const int start = w.start;
    double ref[3] = {w.first_ref[0], w.first_ref[1], w.first_ref[2]};
    std::vector<int> walk{start};
    WalkSteps walked(w.flat);
    // The steps taken: one taken again repeats every step after it (each
    // step depends only on the point and the way it came), a walk round and
    // round that never reaches the start.
    std::unordered_set<long long> steps_taken;
    int current = start;
    for (int steps = 0; steps <= w.n; ++steps) {
        // Closing early: the start lies within reach and the turn to it is small.
        if (walk.size() > 2) {
            const double d = detail::distance3(points[current], points[start]);
            if (d < reach) {
                const double to[3] = {points[start][0] - points[current][0], points[start][1] - points[current][1],
                                      points[start][2] - points[current][2]};
                double turn = 0.0;
                HM_VEC3_angle_between(ref, to, normal, &turn);
                if (turn < w.search[2] || turn > kTwoPi - w.search[2]) {
                    walk.push_back(start);
                    return walk;
                }
            }
        }
        // The boundary is walked with the cloud on the left and the outside
        // (mode 0) or the opening (mode 1) on the right: the next point is
        // the first one met sweeping from the way back through the right
        // side, which hugs the edge round convex and concave corners alike
        // and never cuts through the cloud. Points less than kLeastSweep off
        // the way back are steps backwards along the edge's uneven points,
        // not turns. Of points met at the same turn, the first in the cloud.
        // No step crosses one already taken: where the walk steps over an
        // edge's last point onto a densely sampled edge and turns sharply
        // along it, the short step leaves the point passed over (inside, on
        // the walk's left) off the way back on the right, and a step to it
        // would cut into the cloud and send the walk round inside.
        const double back[3] = {-ref[0], -ref[1], -ref[2]};
        const detail::SweepTree::P2 way = w.plane.at(back);
        const detail::SweepTree::P2 from = {way[0] * std::cos(kLeastSweep) - way[1] * std::sin(kLeastSweep),
                                            way[0] * std::sin(kLeastSweep) + way[1] * std::cos(kLeastSweep)};
        int next = -1;
        double best = kTwoPi;
        w.tree->sweep(w.plane.at(points[current]), reach, w.plane.axes ? from : detail::SweepTree::P2{0, 0}, true,
                      [&](int i) {
                          const double d = detail::distance3(points[i], points[current]);
                          if (d > w.search[0] && d < reach) {
                              const double to[3] = {points[i][0] - points[current][0],
                                                    points[i][1] - points[current][1],
                                                    points[i][2] - points[current][2]};
                              double turn = 0.0;
                              HM_VEC3_angle_between(back, to, normal, &turn);
                              if (turn >= kLeastSweep && (turn < best || (turn == best && i < next)) &&
                                  !walked.crossed_by(current, i)) {
                                  best = turn;
                                  next = i;
                              }
                          }
                          return next < 0 ? std::numeric_limits<double>::infinity() : best - kLeastSweep;
                      });
        if (next < 0) return {};
        if (!steps_taken.insert(static_cast<long long>(current) * w.n + next).second) return {};
        for (int k = 0; k < 3; ++k) ref[k] = points[next][k] - points[current][k];
        walked.add(current, next);
        current = next;
        walk.push_back(next);
        if (next == start) return walk;
    }
    return {};
}

}  // namespace

std::vector<tag_t> ipv_single_loop(hm_list_p_t curves, double tolerance) {
    int loops = 0, closed = 0;
    int* sizes = nullptr;
    tag_t** members = nullptr;
    std::vector<tag_t> out;
    if (HM_VD_CURVE_make_loop_curve(curves, tolerance, &loops, &closed, &sizes, &members) != 0) return out;
    if (loops == 1) out.assign(members[0], members[0] + sizes[0]);
    for (int i = 0; i < loops; ++i) SM_free(members[i]);
    SM_free(members);
    SM_free(sizes);
    return out;
}

}  // namespace carvell::vision

using namespace carvell::vision;
namespace detail = carvell::detail;

int HM_VD_ipv_disperse_curve_chain(hm_list_p_t curves, const double dir[3], int method, int split, int* split_index,
                                   int* chain_count, int** counts, double**** chains) {
    if (!split_index || !chain_count || !counts || !chains) return -1;
    *split_index = 0;
    *chain_count = 0;
    *counts = nullptr;
    *chains = nullptr;
    // The direction gives the ring its sense: it must have one.
    if (!detail::model_point(dir) || (dir[0] == 0.0 && dir[1] == 0.0 && dir[2] == 0.0)) return -1;
    double tol[kIpvToleranceCount];
    HM_VD_ipv_ask_tolerance(tol);
    int n = 0;
    HM_MODL_ask_list_count(curves, &n);
    if (n < 1) return -1;
    const std::vector<tag_t> loop = ipv_layer_single_loop(curves, tol[kIpvDistance]);
    if (loop.empty()) return -1;
    double lmax[3] = {0, 0, 0}, lmin[3] = {0, 0, 0};
    lateral_extremes(loop, lmax, lmin);
    std::vector<std::vector<Pt>> runs;
    std::vector<Pt> starts;
    if (!point_runs(loop, method, tol[kIpvDistance], runs, starts)) return -1;
    std::vector<Pt> pooled;
    for (const auto& run : runs) pooled.insert(pooled.end(), run.begin(), run.end() - 1);
    const int m = static_cast<int>(pooled.size());
    if (m < 3) return -1;
    const bool forward = runs_forward(pooled, dir);
    const int a = nearest_index(pooled, lmax);
    int b = nearest_index(pooled, lmin);
    std::vector<Pt> ring(m);
    for (int i = 0; i < m; ++i) ring[i] = pooled[forward ? (a + i) % m : (a - i + m) % m];
    b = forward ? (b - a + m) % m : (a - b + m) % m;
    const auto pieces = split_ring(ring, b, split, starts, tol[kIpvDistance], split_index);
    return hand_out(pieces, chain_count, counts, chains);
}

int ipv_reparam_curves(hm_list_p_t curves, const double dir[3], int mode, int* count, hm_list_p_t lists[2]) {
    if (!count || !lists) return -1;
    *count = 0;
    lists[0] = lists[1] = nullptr;
    if (!curves) return -1;
    const int split = mode == 0 ? 0 : (mode == 1 ? 1 : 2);
    int k = 0, n = 0;
    int* counts = nullptr;
    double*** chains = nullptr;
    if (int r = HM_VD_ipv_disperse_curve_chain(curves, dir, 0, split, &k, &n, &counts, &chains)) return r;
    detail::HostList first, second;
    HM_MODL_create_list(first.out());
    int r = 0;
    if (mode == 0) {
        r = splines_into(0, 1, counts, chains, 1, first.get());
        *count = 1;
    } else if (mode == 1 || mode == 2) {
        HM_MODL_create_list(second.out());
        const int cut = mode == 1 ? 1 : k + 1;
        r = splines_into(0, cut, counts, chains, 0, first.get());
        if (r == 0) r = splines_into(cut, n, counts, chains, 0, second.get());
        *count = 2;
    } else {
        r = splines_into(0, n, counts, chains, 0, first.get());
        *count = 1;
    }
    free_chains(n, counts, chains);
    if (r != 0) {
        // Splines already made do not outlive a failed re-parametrisation.
        for (tag_t t : first.items()) HM_VD_delete_object(t);
        for (tag_t t : second.items()) HM_VD_delete_object(t);
        *count = 0;
        return r;
    }
    lists[0] = first.release();
    lists[1] = second.release();
    return 0;
}

int HM_VD_ipv_ask_profile_points(int n, double** points, const double origin[3], const double normal[3],
                                 const double search[3], int mode, int* count, int** indices, double*** out) {
    if (!count || !indices || !out) return -1;
    *count = 0;
    *indices = nullptr;
    *out = nullptr;
    if (n < 1 || n > HM_VD_IPV_MAX_POINTS || !detail::model_point_row(n, points) || !detail::model_point(origin) ||
        !detail::model_point(normal) || !detail::in_model_space(search, 3))
        return -1;
    constexpr double kStartAtOrigin = 0.001;
    int start = 0;
    for (int i = 1; i < n; ++i) {
        const double di = detail::distance3(points[i], origin), ds = detail::distance3(points[start], origin);
        if (mode == 0 ? di > ds : di < ds) start = i;
    }
    if (detail::distance3(points[start], origin) <= kStartAtOrigin) return -1;
    const double r[3] = {points[start][0] - origin[0], points[start][1] - origin[1], points[start][2] - origin[2]};
    ProfileWalk walk{n, points, normal, search, start, {}, plane_axes(normal), {}, {}};
    if (mode == 0)
        HM_VEC3_cross(normal, r, walk.first_ref);
    else
        HM_VEC3_cross(r, normal, walk.first_ref);
    walk.flat.resize(n);
    for (int i = 0; i < n; ++i) walk.flat[i] = walk.plane.at(points[i]);
    const detail::SweepTree tree(walk.flat);
    walk.tree = &tree;
    // A boundary point farther from its neighbour on the boundary than the
    // reach (a sparse edge where a line of the cloud crosses it) is stepped
    // over onto the line within, and the walk then goes round inside for
    // ever. Such a walk is walked again with a longer reach, which crosses
    // the gap on the boundary, not into the cloud.
    std::vector<int> path;
    double reach = search[1];
    for (int attempt = 0; attempt < kProfileReachTries; ++attempt, reach *= kProfileReachGrowth) {
        path = walk_profile(walk, reach);
        if (!path.empty()) break;
    }
    if (path.empty()) return -1;
    if (reach != search[1]) note_grown_reach(search[1], reach);
    const int m = static_cast<int>(path.size());
    auto* idx = static_cast<int*>(SM_calloc(m, sizeof(int)));
    double** pts = nullptr;
    if (!idx || HM_VD_ipv_alloc_points(m, &pts) != 0) {
        SM_free(idx);
        return -1;
    }
    for (int i = 0; i < m; ++i) {
        idx[i] = path[i];
        detail::copy3(points[path[i]], pts[i]);
    }
    *count = m;
    *indices = idx;
    *out = pts;
    return 0;
}
