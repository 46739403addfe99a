// A section outline in its half-plane, running from one end over the crown
// to the other: how far a point of the half-plane stands out through it, and
// the outline moved out along its normals. The tire envelope sheet measures
// how closely it holds the swept tire with it, one crossing of the swept
// tire a direction about the section's middle.
#ifndef CARVELL_ENVELOPE_OUTLINE_H
#define CARVELL_ENVELOPE_OUTLINE_H

#include "toolbox/detail/constants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace carvell::envelope {

// A point: in a section's half-plane (lateral offset, distance along the
// section's axis, and 0) or in the vehicle frame.
struct P3 {
    double v[3];
};

// How far a point of the half-plane stands out through a section outline
// running from one end over the crown to the other: its distance from the
// nearest place of the outline, positive on the side away from the spindle.
// The outline's segments are held in a tree of boxes, so that a point is
// measured against the few segments whose boxes lie as near as the nearest
// segment found so far, starting from the segment nearest the point before
// (the points measured come in turn about the section, as the outline runs).
class Outline {
public:
    explicit Outline(std::vector<P3> points) : points_(std::move(points)) {
        const size_t n = points_.size() < 2 ? 0 : points_.size() - 1;
        // Halving stops at boxes of two segments or more, so that a tree of
        // n segments has at most n + 1 boxes.
        segments_.reserve(n);
        normals_.reserve(n);
        boxes_.reserve(n + 1);
        for (size_t i = 0; i < n; ++i) {
            const double* a = points_[i].v;
            const double* b = points_[i + 1].v;
            const double dx = b[0] - a[0], dy = b[1] - a[1];
            segments_.push_back({a[0], a[1], dx, dy, dx * dx + dy * dy});
        }
        // The side of the crown's segment that faces away from the axis.
        size_t crown = 0;
        for (size_t i = 0; i + 1 < points_.size(); ++i)
            if (points_[i].v[1] + points_[i + 1].v[1] > points_[crown].v[1] + points_[crown + 1].v[1]) crown = i;
        for (size_t i = 0; i < n; ++i) normals_.push_back(normal(i));
        if (n > 0 && !(normals_[crown][1] >= 0.0)) {
            sense_ = -1.0;
            for (auto& m : normals_) m = {-m[0], -m[1]};
        }
        if (n > 0) build(0, n);
    }
    // The signed distance of (x, y) from the outline: positive outside.
    // Distances are compared squared, the first nearest segment in the
    // outline's order is taken, and the side is read at it alone.
    double outside(double x, double y) {
        const Nearest near = nearest(x, y);
        if (near.d == 1e300) return -1e300;
        // Beside a segment the normal tells the side; past a corner the
        // bisector of the two segments' normals does.
        const std::array<double, 2> n = near.t <= 0.0 && near.i > 0                    ? bisector(near.i - 1, near.i)
                                        : near.t >= 1.0 && near.i + 1 < segments_.size() ? bisector(near.i, near.i + 1)
                                                                                           : normals_[near.i];
        return (near.ex * n[0] + near.ey * n[1] >= 0.0 ? 1.0 : -1.0) * std::sqrt(near.d);
    }
    // The most any of the points stands out through the outline: the
    // largest of their outside(), -1e300 for none. A point inside the
    // outline cannot raise the largest so far unless a segment lies nearer
    // it than the largest so far lies inside, so that only such points and
    // those outside are measured: where the outline encloses what lies
    // under it, a point above its ends lies inside when the outline crosses
    // the vertical above it an odd count of times.
    double most_outside(const std::vector<std::array<double, 2>>& points) {
        const std::vector<Run> runs = enclosing_runs();
        const double ends = runs.empty() ? 0.0 : std::max(points_.front().v[1], points_.back().v[1]);
        double most = -1e300;
        for (const auto& q : points) {
            if (most > -1e300 && !runs.empty() && q[1] > ends && crossed_odd(runs, q[0], q[1]) &&
                !within(runs, q[0], q[1], std::max(-most, 0.0) + kRoundOff))
                continue;
            most = std::max(most, outside(q[0], q[1]));
        }
        return most;
    }
    // The distance of (x, y) from the outline.
    double distance(double x, double y) { return std::sqrt(nearest(x, y).d); }
    // The outline moved out by `by` along its normals at its points.
    std::vector<P3> moved_out(double by) const {
        std::vector<P3> out = points_;
        const size_t n = points_.size();
        if (n < 2) return out;
        for (size_t j = 0; j < n; ++j) {
            const std::array<double, 2> m = j == 0 ? normals_[0] : j + 1 == n ? normals_[n - 2] : bisector(j - 1, j);
            out[j].v[0] += by * m[0];
            out[j].v[1] += by * m[1];
        }
        return out;
    }

private:
    struct Segment {
        double ax, ay, dx, dy, l2;
    };
    // A box round the segments begin to end - 1 (a leaf), or round its two
    // children.
    struct Box {
        size_t begin = 0, end = 0;
        size_t left = 0, right = 0;
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    };
    // Segments in a leaf box.
    static constexpr size_t kLeafSegments = 4;
    // A box is passed over only when it lies farther than the nearest
    // segment measured by more than this (part units), far more than the
    // rounding of coordinates of a few metres: the nearest segment is never
    // passed over.
    static constexpr double kRoundOff = 1e-9;
    // A segment's nearest place to a point: its share t along the segment,
    // the offset (ex, ey) from there to the point and its square d.
    struct Foot {
        double d = 1e300, t = 0.0, ex = 0.0, ey = 0.0;
    };
    // The nearest segment in the outline's order found so far, and how far
    // the nearest segment measured lies at most (its squared distance and
    // the distance a box may lie within to be visited).
    struct Nearest : Foot {
        size_t i = 0;
        double bound = 1e300, reach = 1e300;
        void within(double squared) {
            if (!(squared < bound)) return;
            bound = squared;
            reach = std::sqrt(squared) + kRoundOff;
        }
    };

    size_t build(size_t begin, size_t end) {
        const size_t at = boxes_.size();
        boxes_.emplace_back();
        Box box;
        box.begin = begin;
        box.end = end;
        if (end - begin > kLeafSegments) {
            const size_t mid = begin + (end - begin) / 2;
            box.left = build(begin, mid);
            box.right = build(mid, end);
            // The box round the two children's boxes is the box round their
            // points, which are the box's.
            for (int c = 0; c < 2; ++c) {
                box.lo[c] = std::min(boxes_[box.left].lo[c], boxes_[box.right].lo[c]);
                box.hi[c] = std::max(boxes_[box.left].hi[c], boxes_[box.right].hi[c]);
            }
        } else {
            for (size_t i = begin; i <= end; ++i)
                for (int c = 0; c < 2; ++c) {
                    box.lo[c] = std::min(box.lo[c], points_[i].v[c]);
                    box.hi[c] = std::max(box.hi[c], points_[i].v[c]);
                }
        }
        boxes_[at] = box;
        return at;
    }
    // The nearest place of segment i to (x, y).
    Foot foot(size_t i, double x, double y) const {
        const Segment& s = segments_[i];
        Foot f;
        f.t = s.l2 > 0.0 ? std::clamp(((x - s.ax) * s.dx + (y - s.ay) * s.dy) / s.l2, 0.0, 1.0) : 0.0;
        f.ex = x - s.ax - f.t * s.dx;
        f.ey = y - s.ay - f.t * s.dy;
        f.d = f.ex * f.ex + f.ey * f.ey;
        return f;
    }
    // The nearest segment, bounded first from the segment nearest the point
    // before, along the outline while the next segment lies nearer.
    Nearest nearest(double x, double y) {
        Nearest near;
        if (segments_.empty()) return near;
        size_t from = last_;
        double d = foot(from, x, y).d;
        for (double e; from > 0 && (e = foot(from - 1, x, y).d) < d; --from) d = e;
        for (double e; from + 1 < segments_.size() && (e = foot(from + 1, x, y).d) < d; ++from) d = e;
        near.within(d);
        search(x, y, &near);
        if (near.d < 1e300) last_ = near.i;
        return near;
    }
    // Visits the boxes in the outline's order, passing over those that lie
    // farther than the bound.
    void search(double x, double y, Nearest* near) const {
        size_t stack[64];   // a tree of halves is never that deep
        size_t top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Box& box = boxes_[stack[--top]];
            const double bx = std::max(std::max(box.lo[0] - x, x - box.hi[0]), 0.0);
            const double by = std::max(std::max(box.lo[1] - y, y - box.hi[1]), 0.0);
            if (bx * bx + by * by > near->reach * near->reach) continue;
            if (box.left != box.right) {
                stack[top++] = box.right;
                stack[top++] = box.left;
                continue;
            }
            for (size_t i = box.begin; i < box.end; ++i) {
                const Foot f = foot(i, x, y);
                if (f.d < near->d) {
                    static_cast<Foot&>(*near) = f;
                    near->i = i;
                    near->within(f.d);
                }
            }
        }
    }
    // Segments begin to end - 1 along which x only grows or only shrinks,
    // and y likewise, inside the box lo to hi: coordinate c grows along them
    // where order[c] is 1, shrinks where it is -1 and stays while it is 0,
    // and they spread more along coordinate `along`.
    struct Run {
        size_t begin = 0, end = 0;
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        int order[2] = {0, 0};
        int along = 0;
    };
    // The outline cut where x or y turns back, when the side of a point
    // above its ends that the nearest segment tells is the side the count of
    // the outline's crossings above it tells; else none. So it is when the
    // outline rises from its ends, every other point lies above both, its
    // segments have length, no two of them cross or touch but neighbours at
    // their common point, and its normals face out of what it encloses
    // (anticlockwise, the normals face right of the way it runs). Below the
    // ends, the end segments drawn on close what it encloses.
    std::vector<Run> enclosing_runs() const {
        const size_t n = segments_.size();
        if (n < 2) return {};
        const double ends = std::max(points_.front().v[1], points_.back().v[1]);
        for (size_t i = 1; i < n; ++i)
            if (!(points_[i].v[1] > ends)) return {};
        for (const Segment& s : segments_)
            if (!(s.l2 > 0.0)) return {};
        // Twice the area under the outline closed by the chord between its
        // ends, positive anticlockwise.
        double area = 0.0;
        for (size_t j = 0; j < points_.size(); ++j) {
            const P3& a = points_[j];
            const P3& b = points_[j + 1 < points_.size() ? j + 1 : 0];
            area += a.v[0] * b.v[1] - b.v[0] * a.v[1];
        }
        if (!(area > 0.0 ? sense_ > 0.0 : area < 0.0 && sense_ < 0.0)) return {};
        std::vector<Run> runs = monotone_runs();
        return crosses_itself(runs) ? std::vector<Run>() : runs;
    }
    std::vector<Run> monotone_runs() const {
        std::vector<Run> runs;
        for (size_t i = 0; i < segments_.size(); ++i) {
            const Segment& s = segments_[i];
            const int order[2] = {(s.dx > 0.0) - (s.dx < 0.0), (s.dy > 0.0) - (s.dy < 0.0)};
            bool turns = runs.empty();
            for (int c = 0; c < 2 && !turns; ++c)
                turns = order[c] != 0 && runs.back().order[c] != 0 && order[c] != runs.back().order[c];
            if (turns) {
                runs.emplace_back();
                runs.back().begin = i;
            }
            Run& r = runs.back();
            r.end = i + 1;
            for (int c = 0; c < 2; ++c) {
                if (r.order[c] == 0) r.order[c] = order[c];
                for (size_t j : {i, i + 1}) {
                    r.lo[c] = std::min(r.lo[c], points_[j].v[c]);
                    r.hi[c] = std::max(r.hi[c], points_[j].v[c]);
                }
            }
        }
        for (Run& r : runs) r.along = r.hi[1] - r.lo[1] > r.hi[0] - r.lo[0] ? 1 : 0;
        return runs;
    }
    // Visits the segments of run r whose extent along r.along overlaps lo
    // to hi, in turn, until visit returns true; whether it did.
    template <class Visit>
    bool any_over(const Run& r, double lo, double hi, Visit visit) const {
        const int c = r.along;
        const double order = r.order[c];
        const double from = order > 0 ? lo : -hi, to = order > 0 ? hi : -lo;
        // The first segment whose end reaches `from`, where order * the
        // coordinate only grows.
        size_t k = r.begin, count = r.end - r.begin;
        while (count > 0) {
            const size_t half = count / 2;
            if (order * points_[k + half + 1].v[c] < from) {
                k += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        for (; k < r.end && order * points_[k].v[c] <= to; ++k)
            if (visit(k)) return true;
        return false;
    }
    // Whether two segments of the outline cross or touch, but neighbours at
    // their common point: a neighbour folding back along a segment, or
    // segments of two runs. Within a run only neighbours can meet, as x
    // runs one way along it.
    bool crosses_itself(const std::vector<Run>& runs) const {
        for (size_t i = 0; i + 1 < segments_.size(); ++i) {
            const Segment& s = segments_[i];
            const Segment& t = segments_[i + 1];
            if (s.dx * t.dy - s.dy * t.dx == 0.0 && s.dx * t.dx + s.dy * t.dy < 0.0) return true;
        }
        for (size_t a = 0; a < runs.size(); ++a)
            for (size_t b = a + 1; b < runs.size(); ++b) {
                if (apart(runs[a].lo, runs[a].hi, runs[b].lo, runs[b].hi)) continue;
                for (size_t i = runs[a].begin; i < runs[a].end; ++i) {
                    const Segment& s = segments_[i];
                    const double lo[2] = {std::min(s.ax, s.ax + s.dx), std::min(s.ay, s.ay + s.dy)};
                    const double hi[2] = {std::max(s.ax, s.ax + s.dx), std::max(s.ay, s.ay + s.dy)};
                    if (apart(lo, hi, runs[b].lo, runs[b].hi)) continue;
                    const int c = runs[b].along;
                    const auto meets = [&](size_t k) { return k != i + 1 && meet(s, segments_[k]); };
                    if (any_over(runs[b], lo[c], hi[c], meets)) return true;
                }
            }
        return false;
    }
    static bool apart(const double* alo, const double* ahi, const double* blo, const double* bhi) {
        return ahi[0] < blo[0] || bhi[0] < alo[0] || ahi[1] < blo[1] || bhi[1] < alo[1];
    }
    // Whether two segments cross or touch, or lie on one line.
    static bool meet(const Segment& s, const Segment& t) {
        const double s0 = s.dx * (t.ay - s.ay) - s.dy * (t.ax - s.ax);
        const double s1 = s.dx * (t.ay + t.dy - s.ay) - s.dy * (t.ax + t.dx - s.ax);
        const double t0 = t.dx * (s.ay - t.ay) - t.dy * (s.ax - t.ax);
        const double t1 = t.dx * (s.ay + s.dy - t.ay) - t.dy * (s.ax + s.dx - t.ax);
        return !(s0 > 0.0 && s1 > 0.0) && !(s0 < 0.0 && s1 < 0.0) && !(t0 > 0.0 && t1 > 0.0) && !(t0 < 0.0 && t1 < 0.0);
    }
    // Whether the outline crosses the vertical above (x, y) an odd count of
    // times: in each run reaching above it over x, the one segment from x
    // or before to past x.
    bool crossed_odd(const std::vector<Run>& runs, double x, double y) const {
        bool odd = false;
        for (const Run& r : runs) {
            if (!(x >= r.lo[0] && x < r.hi[0] && r.hi[1] > y)) continue;
            // The last point of the run at x or before it along x.
            size_t first = r.begin, count = r.end - r.begin;
            while (count > 1) {
                const size_t half = count / 2;
                const double at = points_[first + half].v[0];
                first = (r.order[0] > 0 ? at <= x : at > x) ? first + half : first;
                count -= half;
            }
            const Segment& s = segments_[first];
            const double below = (x - s.ax) * s.dy - (y - s.ay) * s.dx;
            if (s.dx > 0.0 ? below > 0.0 : below < 0.0) odd = !odd;
        }
        return odd;
    }
    // Whether a segment lies nearer (x, y) than r.
    bool within(const std::vector<Run>& runs, double x, double y, double r) const {
        const double reach = r + kRoundOff, squared = r * r;
        for (const Run& run : runs) {
            if (x < run.lo[0] - reach || x > run.hi[0] + reach || y < run.lo[1] - reach || y > run.hi[1] + reach)
                continue;
            const double at = run.along == 0 ? x : y;
            if (any_over(run, at - reach, at + reach, [&](size_t k) { return foot(k, x, y).d < squared; }))
                return true;
        }
        return false;
    }
    // Unit normal of segment i, facing away from the spindle.
    std::array<double, 2> normal(size_t i) const {
        const double dx = points_[i + 1].v[0] - points_[i].v[0], dy = points_[i + 1].v[1] - points_[i].v[1];
        const double l = std::hypot(dx, dy);
        if (!(l > 0.0)) return {0.0, 0.0};
        return {sense_ * dy / l, -sense_ * dx / l};
    }
    std::array<double, 2> bisector(size_t i, size_t k) const {
        const std::array<double, 2> a = normals_[i], b = normals_[k];
        const double l = std::hypot(a[0] + b[0], a[1] + b[1]);
        if (!(l > 0.0)) return a;
        return {(a[0] + b[0]) / l, (a[1] + b[1]) / l};
    }
    std::vector<P3> points_;
    std::vector<Segment> segments_;
    std::vector<std::array<double, 2>> normals_;
    std::vector<Box> boxes_;
    double sense_ = 1.0;
    size_t last_ = 0;
};

// The direction of (x, v), v >= 0, about a point of the half-plane as one of
// `count` bins over the half turn from 0 to 180 degrees: the bin its angle
// from atan2 falls in, clamped to the last bin. Most directions are placed
// by the signs of their cross products with the two edges of a bin, found
// from a table over a measure that grows with the angle as it does (one
// minus x over |x| + v); a direction within 1e-9 radians of an edge (atan2
// and the products round off by a million times less), at or next to the
// point, or not finite, asks atan2 itself.
class HalfTurnBins {
public:
    explicit HalfTurnBins(int count) : count_(count), edges_(count + 1), first_(4 * count) {
        std::vector<double> measure(count + 1);
        for (int b = 0; b <= count; ++b) {
            const double t = b * kHalfTurn / count;
            edges_[b] = {std::cos(t), std::sin(t)};
            measure[b] = 1.0 - edges_[b][0] / (std::fabs(edges_[b][0]) + edges_[b][1]);
        }
        // The measure grows by half the angle's growth at least, so that
        // edges lie more than a cell apart along it: a direction's bin is
        // its cell's first or the next.
        const int cells = static_cast<int>(first_.size());
        for (int j = 0, b = 0; j < cells; ++j) {
            while (b + 1 < count && measure[b + 1] <= 2.0 * j / cells) ++b;
            first_[j] = b;
        }
    }
    int operator()(double x, double v) const {
        const double size = std::fabs(x) + v;
        if (count_ > 0 && size > kSmallest && std::isfinite(size)) {
            const int cells = static_cast<int>(first_.size());
            const double measure = 1.0 - x / size;
            int b = first_[std::clamp(static_cast<int>(measure * (cells / 2.0)), 0, cells - 1)];
            if (b + 1 < count_ && past(b + 1, x, v) > kEdgeMargin * size) ++b;
            if (past(b, x, v) > kEdgeMargin * size && past(b + 1, x, v) < -kEdgeMargin * size) return b;
        }
        const double turns = std::atan2(v, x) / kHalfTurn;   // 0 to 1 over the half-plane
        return std::clamp(static_cast<int>(turns * count_), 0, count_ - 1);
    }

private:
    static constexpr double kHalfTurn = 180.0 * detail::kRadiansPerDegree;   // radians, as degrees convert
    static constexpr double kEdgeMargin = 1e-9;
    static constexpr double kSmallest = 1e-280;   // products of larger sizes keep clear of underflow
    // How far (x, v) turns past edge b: the sine of the turn times its length.
    double past(int b, double x, double v) const { return edges_[b][0] * v - edges_[b][1] * x; }
    int count_;
    std::vector<std::array<double, 2>> edges_;
    std::vector<int> first_;
};

}  // namespace carvell::envelope

#endif
