// The 2003 windshield functions over the range of real passenger cars'
// wipers: the example's car with longer and shorter arms and blades, pivots
// closer together and lower or higher glass. Every set-up gives the wiped
// outline of two tandem wipers, a ring that does not cross itself, and for
// each FMVSS 104 test area a share within 0 to 100 % that is the share of
// the test area inside the ring, measured here apart from the exports on a
// grid over the glass.
#include "windshield.h"

#include "hm_vd_curve.h"

#include "examples/windshield_2003_car.h"
#include "host_fixture.h"
#include "test_helpers.h"

#include "omvra.h"
#include "quillon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

using namespace passenger_windshield;
using windshield_2003_car::Car;

class Release2003WindshieldRangeTest : public HostTest {};

// The outline as the caller gets it, freed with the caller's calls.
struct Lists {
    int count = 0;
    int* point_counts = nullptr;
    double*** points = nullptr;
    ~Lists() {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < point_counts[i]; ++j) SM_free(points[i][j]);
            SM_free(points[i]);
        }
        SM_free(point_counts);
        SM_free(points);
    }
};

// A point of the glass as its turn u about the slope line and its distance t
// up the glass from the bottom edge (the inverse of Glass::on_glass).
struct GlassPoint {
    double u, t;
};
GlassPoint glass_point(const Glass& g, const double* p) {
    const Point3 c = g.centre();
    double d[3], q[3];
    for (int i = 0; i < 3; ++i) d[i] = p[i] - c[i];
    const double along = d[0] * kSlope[0] + d[1] * kSlope[1] + d[2] * kSlope[2];
    for (int i = 0; i < 3; ++i) q[i] = d[i] - along * kSlope[i];
    const double r = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    const double v = std::atan2(along, r - kTubeCentre);
    const double u = std::atan2(-q[1], q[0] * kNormal[0] + q[1] * kNormal[1] + q[2] * kNormal[2]);
    return {u, v * kRadiusUp + g.height / 2.0};
}

// The ring of the outline's points in glass coordinates (u scaled to
// millimetres across the middle row).
std::vector<std::array<double, 2>> ring_of(const Glass& g, const Lists& out) {
    std::vector<std::array<double, 2>> ring;
    for (int i = 0; i < out.count; ++i)
        for (int j = i == 0 ? 0 : 1; j < out.point_counts[i]; ++j) {
            const GlassPoint p = glass_point(g, out.points[i][j]);
            ring.push_back({p.u * kRadiusAcross, p.t});
        }
    return ring;
}

// The ring of the curves made through the lists, each sampled at many
// points, in glass coordinates: the ring that bounds the trims.
std::vector<std::array<double, 2>> ring_of_curves(const Glass& g, const std::vector<tag_t>& curves) {
    constexpr int kSamples = 400;
    std::vector<std::array<double, 2>> ring;
    for (tag_t curve : curves)
        for (int j = 0; j < kSamples; ++j) {
            double p[3];
            if (HM_VD_CURVE_ask_point_on_curve(curve, double(j) / kSamples, p) != 0) continue;
            const GlassPoint q = glass_point(g, p);
            ring.push_back({q.u * kRadiusAcross, q.t});
        }
    return ring;
}

bool segments_cross(const double* a, const double* b, const double* c, const double* d) {
    auto side = [](const double* p, const double* q, const double* r) {
        const double v = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
        return std::fabs(v) < 1e-6 ? 0 : (v > 0 ? 1 : -1);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

bool crosses_itself(const std::vector<std::array<double, 2>>& ring) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = i + 2; k < n; ++k)
            if (!(i == 0 && k == n - 1) &&
                segments_cross(ring[i].data(), ring[(i + 1) % n].data(), ring[k].data(), ring[(k + 1) % n].data()))
                return true;
    return false;
}

// The share of the test area inside the ring, by area on the glass: a grid
// of cells in u and t, each of area row_radius(t) du dt, inside the test area
// when its centre lies off the normal side of all four planes and inside the
// ring by the crossings of its row. Also a glass point inside the test area.
struct Share {
    double percent = 0.0;
    Point3 keep = {0, 0, 0};
};
Share share_inside(const Glass& g, const std::vector<std::array<double, 2>>& ring, const double origins[4][3],
                   const double normals[4][3]) {
    constexpr int kAcross = 600, kUp = 600;
    const double du = 2.0 * kHalfAcross / kAcross, dt = g.height / kUp;
    double area = 0.0, wiped = 0.0, u_sum = 0.0, t_sum = 0.0;
    int cells = 0;
    for (int j = 0; j < kUp; ++j) {
        const double t = (j + 0.5) * dt;
        std::vector<double> crossings;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const auto& a = ring[i];
            const auto& b = ring[(i + 1) % ring.size()];
            if ((a[1] <= t) != (b[1] <= t)) crossings.push_back(a[0] + (t - a[1]) / (b[1] - a[1]) * (b[0] - a[0]));
        }
        std::sort(crossings.begin(), crossings.end());
        for (int i = 0; i < kAcross; ++i) {
            const double u = -kHalfAcross + (i + 0.5) * du;
            const Point3 p = g.on_glass(u, t);
            bool inside = true;
            for (int k = 0; k < 4 && inside; ++k)
                inside = (p[0] - origins[k][0]) * normals[k][0] + (p[1] - origins[k][1]) * normals[k][1] +
                             (p[2] - origins[k][2]) * normals[k][2] <= 0.0;
            if (!inside) continue;
            const double cell = g.row_radius(t) * du * dt;
            area += cell;
            u_sum += u, t_sum += t, ++cells;
            const auto before = std::lower_bound(crossings.begin(), crossings.end(), u * kRadiusAcross);
            if ((before - crossings.begin()) % 2 == 1) wiped += cell;
        }
    }
    Share share;
    if (area > 0.0) {
        share.percent = 100.0 * wiped / area;
        share.keep = g.on_glass(u_sum / cells, t_sum / cells);
    }
    return share;
}

// Cars' wipers over the range of real tandem systems: arms of 480 to 600 mm,
// blades of 500 to 650 mm (20 to 26 in), glass 780 to 1,050 mm high. The
// ring is made of the dialog's cubic splines through the lists, as the
// example makes it.
TEST_F(Release2003WindshieldRangeTest, TandemWipersOfRealCarsGiveASoundRingAndShares) {
    struct Row {
        const char* what;
        double height, arm, blade, pivot2_across;
    } rows[] = {
        {"the example's car", 950, 530, 600, 80},
        {"a longer arm: the outer circles pass over the top edge", 950, 580, 600, 80},
        {"a longer blade: inner circle 2 within outer circle 1", 950, 530, 650, 80},
        {"pivots closer together", 950, 530, 600, 40},
        {"a lower glass: outer circle 2 leaves test area A over its upper side and comes back", 900, 530, 600, 80},
        {"a glass lower still, the same", 880, 530, 600, 80},
        {"a small car", 850, 480, 500, 80},
        {"a large car", 1000, 600, 650, 80},
        {"a glass of 850 mm: the outer circles cross just above its top edge", 850, 530, 600, 80},
        {"a glass of 820 mm, the same", 820, 530, 600, 80},
        {"a sports car's low glass of 780 mm, the same", 780, 530, 600, 80},
        {"a small car's low glass of 800 mm with short arms", 800, 480, 500, 80},
        {"a van's tall glass of 1,050 mm", 1050, 600, 650, 80},
    };
    constexpr int kPoints = 30;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Car car;
        car.glass.height = row.height;
        car.wipers.arm = row.arm;
        car.wipers.blade = row.blade;
        car.wipers.pivot2_across = row.pivot2_across;
        const Point3 pivot1 = car.pivot1(), pivot2 = car.pivot2();
        const std::vector<tag_t> faces = support::faces_of(car.glass.make());
        Lists out;
        ASSERT_EQ(HM_VD_WS_create_wiped_area(1, faces.data(), car.wipers.mode, row.arm, row.blade, pivot1.data(),
                                             pivot2.data(), kPoints, &out.count, &out.point_counts, &out.points),
                  HM_VD_WS_2003_DONE);
        ASSERT_EQ(out.count, 8);
        for (int i = 0; i < out.count; ++i) {
            ASSERT_EQ(out.point_counts[i], kPoints);
            // On the glass, never below pivot 1; each curve on from the last.
            for (int j = 0; j < kPoints; ++j) {
                const GlassPoint p = glass_point(car.glass, out.points[i][j]);
                EXPECT_LE(std::fabs(p.u), kHalfAcross + 1e-6);
                EXPECT_GT(p.t, -1e-3);
                EXPECT_LT(p.t, row.height + 1e-3);
                EXPECT_GT(out.points[i][j][2], pivot1[2] - 1e-3);
            }
            support::expect_point(out.points[(i + 1) % 8][0],
                                  {out.points[i][kPoints - 1][0], out.points[i][kPoints - 1][1],
                                   out.points[i][kPoints - 1][2]},
                                  0.01);
        }
        const std::vector<std::array<double, 2>> ring = ring_of(car.glass, out);
        EXPECT_FALSE(crosses_itself(ring));
        std::vector<tag_t> curves;
        for (int i = 0; i < out.count; ++i) {
            std::vector<Point3> points;
            for (int j = 0; j < kPoints; ++j) points.push_back({out.points[i][j][0], out.points[i][j][1], out.points[i][j][2]});
            curves.push_back(host_testing::make_spline(points));
        }
        // The test areas, and a sliver of area A under the glass's top edge
        // (its lower plane 40 mm below the edge in front of the eye), which
        // does not hold the point the share is measured around.
        const Point3 under_top = car.glass.glass(kEye[1], row.height - 40.0);
        const double down = std::atan2(under_top[2] - kEye[2], under_top[0] - kEye[0]) / kDeg + 180.0;
        const windshield_2003_car::TestArea areas[4] = {windshield_2003_car::kAreas[0], windshield_2003_car::kAreas[1],
                                                        windshield_2003_car::kAreas[2],
                                                        {"a sliver under the top edge", 18, 56, 30, down, 0.0}};
        for (const windshield_2003_car::TestArea& area : areas) {
            SCOPED_TRACE(area.name);
            double origins[4][3], normals[4][3];
            test_area_planes(area.left, area.right, area.up, area.down, origins, normals);
            const Share expected = share_inside(car.glass, ring_of_curves(car.glass, curves), origins, normals);
            double percentage = -1.0;
            EXPECT_EQ(HM_VD_WS_calculate_percent(1, faces.data(), expected.keep.data(), origins, normals,
                                                 int(curves.size()), curves.data(), row.arm, row.blade,
                                                 pivot1.data(), pivot2.data(), &percentage),
                      HM_VD_WS_2003_DONE);
            EXPECT_GT(percentage, 0.0);
            EXPECT_LE(percentage, 100.0);
            EXPECT_NEAR(percentage, expected.percent, 0.1);
        }
    }
}

}  // namespace
