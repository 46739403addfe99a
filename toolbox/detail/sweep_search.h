// The boundary walks' neighbour search: the point of a plane cloud first met
// by a ray that turns about the current point from a start direction, among
// the points within reach. The points are sorted once into a tree of boxes,
// each box turned to lie along its points (so that a box round a piece of a
// curved edge is as thin as the piece's bulge, and its corners stick out
// of the edge by no more); a search visits only the boxes that lie within
// reach and whose directions from the current point could turn less far
// than the best point found so far, the boxes that turn least first. Which
// point wins, and how ties go, stays with the caller: the tree only skips
// boxes that cannot hold a better point.
#ifndef CARVELL_TOOLBOX_DETAIL_SWEEP_SEARCH_H
#define CARVELL_TOOLBOX_DETAIL_SWEEP_SEARCH_H

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace carvell::detail {

class SweepTree {
public:
    using P2 = std::array<double, 2>;

    // The tree over the points (their index is their place in the vector).
    explicit SweepTree(std::vector<P2> points) : points_(std::move(points)), order_(points_.size()) {
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
        std::vector<double> along(points_.size());
        if (!order_.empty()) build(0, static_cast<int>(order_.size()), along);
    }

    // Hands `visit` every point that may lie within `reach` of `centre` and
    // whose direction from it may turn from `start` (in the sense given) by
    // no more than the turn `visit` last answered, in radians in [0, 2 pi):
    // infinity while it has no candidate. A zero start turns nothing away.
    // `visit(index)` judges the point by its own measures and answers the
    // turn of its best candidate so far.
    template <typename Visit>
    void sweep(const P2& centre, double reach, const P2& start, bool counterclockwise, Visit visit) const {
        if (nodes_.empty()) return;
        double limit = std::numeric_limits<double>::infinity();
        const Sweep s{centre, reach, start, counterclockwise ? 1.0 : -1.0,
                      start[0] != 0.0 || start[1] != 0.0};
        search(0, s, visit, limit);
    }

private:
    // Points in a leaf box: few enough that a box is about as wide as the
    // points' spacing.
    static constexpr int kLeafPoints = 8;
    // What a box's bound turn is lowered by, so that a point whose own turn
    // rounds differently from the box's corners is still visited.
    static constexpr double kTurnMargin = 1e-9;
    static constexpr double kTwoPi = 6.283185307179586;

    struct Node {
        int begin, end;               // the node's points in order_
        int left = -1, right = -1;    // children (none for a leaf)
        P2 origin{0, 0}, axis{1, 0};  // the box's frame: along the axis, and across it to the left
        double lo[2], hi[2];          // the box of its points in that frame
    };
    struct Sweep {
        P2 centre;
        double reach;
        P2 start;
        double sense;
        bool turns;   // false: every box may hold the best turn
    };

    // `along` is scratch: each point's place along the box's length, kept
    // while its box is halved.
    int build(int begin, int end, std::vector<double>& along) {
        Node node{begin, end, -1, -1, {0, 0}, {1, 0}, {0, 0}, {0, 0}};
        // The frame: the points' mean, and the principal direction of their spread.
        const double count = end - begin;
        for (int i = begin; i < end; ++i)
            for (int k = 0; k < 2; ++k) node.origin[k] += points_[order_[i]][k] / count;
        double xx = 0.0, yy = 0.0, xy = 0.0;
        for (int i = begin; i < end; ++i) {
            const double x = points_[order_[i]][0] - node.origin[0], y = points_[order_[i]][1] - node.origin[1];
            xx += x * x;
            yy += y * y;
            xy += x * y;
        }
        const double angle = 0.5 * std::atan2(2.0 * xy, xx - yy);
        node.axis = {std::cos(angle), std::sin(angle)};
        node.lo[0] = node.lo[1] = std::numeric_limits<double>::infinity();
        node.hi[0] = node.hi[1] = -std::numeric_limits<double>::infinity();
        for (int i = begin; i < end; ++i) {
            const P2 f = in_frame(node, points_[order_[i]]);
            along[order_[i]] = f[0];
            for (int k = 0; k < 2; ++k) {
                node.lo[k] = std::min(node.lo[k], f[k]);
                node.hi[k] = std::max(node.hi[k], f[k]);
            }
        }
        // Widened by what the turn into the frame and back may round off, so
        // that a point of the box never lies outside it.
        const double pad = 1e-12 * (1.0 + std::fabs(node.origin[0]) + std::fabs(node.origin[1]) +
                                    std::max(node.hi[0] - node.lo[0], node.hi[1] - node.lo[1]));
        for (int k = 0; k < 2; ++k) {
            node.lo[k] -= pad;
            node.hi[k] += pad;
        }
        const int at = static_cast<int>(nodes_.size());
        nodes_.push_back(node);
        if (end - begin <= kLeafPoints) return at;
        // Halves along the box's length.
        const int mid = begin + (end - begin) / 2;
        std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                         [&](int a, int b) { return along[a] < along[b]; });
        const int left = build(begin, mid, along);
        const int right = build(mid, end, along);
        nodes_[at].left = left;
        nodes_[at].right = right;
        return at;
    }

    // A point in the node's frame.
    static P2 in_frame(const Node& n, const P2& p) {
        const double x = p[0] - n.origin[0], y = p[1] - n.origin[1];
        return {x * n.axis[0] + y * n.axis[1], y * n.axis[0] - x * n.axis[1]};
    }
    // A direction of the node's frame in the plane's.
    static P2 in_plane(const Node& n, double along, double across) {
        return {along * n.axis[0] - across * n.axis[1], along * n.axis[1] + across * n.axis[0]};
    }

    // The turn of the direction d from the start, in [0, 2 pi).
    static double turn(const Sweep& s, double dx, double dy) {
        double t = std::atan2(s.sense * (s.start[0] * dy - s.start[1] * dx), s.start[0] * dx + s.start[1] * dy);
        if (t < 0.0) t += kTwoPi;
        return t >= kTwoPi ? 0.0 : t;
    }

    // The least turn any point of the node's box may have, or infinity when
    // the box lies beyond reach.
    double bound(const Node& n, const Sweep& s) const {
        const P2 c = in_frame(n, s.centre);
        const double gx = std::max({n.lo[0] - c[0], 0.0, c[0] - n.hi[0]});
        const double gy = std::max({n.lo[1] - c[1], 0.0, c[1] - n.hi[1]});
        if (std::hypot(gx, gy) > s.reach) return std::numeric_limits<double>::infinity();
        // The centre on or in the box: every direction.
        if (!s.turns || (gx == 0.0 && gy == 0.0)) return 0.0;
        // The centre outside: the box's directions span less than a half
        // turn, from one corner's to another's. Their turns measured from the
        // box's middle give the span; the span crossing the start turns by 0.
        const P2 middle = in_plane(n, 0.5 * (n.lo[0] + n.hi[0]) - c[0], 0.5 * (n.lo[1] + n.hi[1]) - c[1]);
        const double ref = turn(s, middle[0], middle[1]);
        double least = 0.0, most = 0.0;
        for (int k = 0; k < 4; ++k) {
            const P2 corner = in_plane(n, (k & 1 ? n.hi[0] : n.lo[0]) - c[0], (k & 2 ? n.hi[1] : n.lo[1]) - c[1]);
            double rel = turn(s, corner[0], corner[1]) - ref;
            if (rel > kTwoPi / 2) rel -= kTwoPi;
            if (rel < -kTwoPi / 2) rel += kTwoPi;
            least = std::min(least, rel);
            most = std::max(most, rel);
        }
        double first = ref + least;
        if (first < 0.0) first += kTwoPi;
        if (first >= kTwoPi) first -= kTwoPi;
        if (first + (most - least) >= kTwoPi) return 0.0;
        return std::max(0.0, first - kTurnMargin);
    }

    template <typename Visit>
    void search(int at, const Sweep& s, Visit& visit, double& limit) const {
        const Node& n = nodes_[at];
        if (n.left < 0) {
            for (int i = n.begin; i < n.end; ++i) limit = visit(order_[i]);
            return;
        }
        const double bl = bound(nodes_[n.left], s), br = bound(nodes_[n.right], s);
        const int first = bl <= br ? n.left : n.right, second = bl <= br ? n.right : n.left;
        const double b1 = std::min(bl, br), b2 = std::max(bl, br);
        if (b1 <= limit && std::isfinite(b1)) search(first, s, visit, limit);
        if (b2 <= limit && std::isfinite(b2)) search(second, s, visit, limit);
    }

    std::vector<P2> points_;
    std::vector<int> order_;
    std::vector<Node> nodes_;
};

}  // namespace carvell::detail

#endif
