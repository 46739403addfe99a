// Instrument-panel visibility: the outer contour of a steering wheel's hub
// and spokes seen from the driver's eye is the boundary of the solids' shadow
// on the wheel plane. The shadow is worked out apart from the contour: a
// point of the plane is in it when the sight line from the eye through it
// meets one of the cylinders (hub disc, spokes), found in closed form.
#include "examples/instrument_panel_cockpit.h"
#include "hm_vd_vision.h"
#include "vision_fixtures.h"
#include "vision_ipv.h"

#include "omvra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using host_testing::Point3;
using ipv_cockpit::Cockpit;

double Dot(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point3 Minus(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point3 Along(const Point3& p, double t, const Point3& d) { return {p[0] + t * d[0], p[1] + t * d[1], p[2] + t * d[2]}; }

// A solid cylinder: its base centre, unit axis, length and radius.
struct Cylinder {
    Point3 base, axis;
    double length, radius;
};

// Whether the ray from o along d (t > 0) meets the cylinder: its side
// between the ends, or one of its end discs.
bool Meets(const Cylinder& c, const Point3& o, const Point3& d) {
    const Point3 w = Minus(o, c.base);
    const double wa = Dot(w, c.axis), da = Dot(d, c.axis);
    const Point3 wp = Along(w, -wa, c.axis), dp = Along(d, -da, c.axis);
    const double a = Dot(dp, dp), b = 2 * Dot(wp, dp), q = Dot(wp, wp) - c.radius * c.radius;
    if (a > 1e-12 && b * b - 4 * a * q >= 0) {
        const double root = std::sqrt(b * b - 4 * a * q);
        for (double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
            const double h = wa + t * da;
            if (t > 0 && h >= 0 && h <= c.length) return true;
        }
    }
    if (std::fabs(da) > 1e-12)
        for (double h : {0.0, c.length}) {
            const double t = (h - wa) / da;
            const Point3 p = Along(w, t, d);
            const Point3 radial = Along(p, -Dot(p, c.axis), c.axis);
            if (t > 0 && Dot(radial, radial) <= c.radius * c.radius) return true;
        }
    return false;
}

// The cockpit's hub disc and three spokes (examples/instrument_panel_cockpit.h).
std::vector<Cylinder> HubAndSpokes(const Cockpit& c) {
    const Point3 n = ipv_cockpit::wheel_normal(c), up = ipv_cockpit::wheel_up(c);
    const double half = 0.5 * ipv_cockpit::kHubThickness;
    std::vector<Cylinder> out{{Along(c.wheel_centre, -half, n), n, ipv_cockpit::kHubThickness, 0.5 * c.hub_diameter}};
    for (const Point3& d : {Point3{0, 1, 0}, Point3{-up[0], -up[1], -up[2]}, Point3{0, -1, 0}})
        out.push_back({c.wheel_centre, d, 0.5 * c.rim_diameter, 0.5 * ipv_cockpit::kSpokeDiameter});
    return out;
}

bool InShadow(const std::vector<Cylinder>& solids, const Point3& eye, const Point3& p) {
    const Point3 d = Minus(p, eye);
    return std::any_of(solids.begin(), solids.end(), [&](const Cylinder& c) { return Meets(c, eye, d); });
}

class IpvHubOutlineTest : public vision_test::IpvHostTest {};

// Hubs of 60 to 100 mm on the mid-size car's wheel, seen from its driver's
// cyclops eye onto the wheel plane. The 74 and 76 mm hubs' edges cross the
// spokes' silhouette lines where the walk turns from a sparse line onto a
// densely sampled edge, a corner that has sent it round inside. Each
// contour is one closed loop; every point of it has the shadow's boundary
// within 4 mm (about the walk's reach of 3.15 mm: some of the 24 points
// round it at that distance are in the shadow and some out), and it
// encloses the shadow's area (counted on a 1 mm grid) within 1 mm along its
// length.
TEST_F(IpvHubOutlineTest, OuterContourOfHubAndSpokesIsTheBoundaryOfTheirShadow) {
    constexpr double kNear = 4.0;
    for (double hub : {74.0, 76.0, 60.0, 100.0}) {
        SCOPED_TRACE(testing::Message() << "hub " << hub);
        Cockpit c = ipv_cockpit::kMidSizeCar;
        c.hub_diameter = hub;
        const Point3 n = ipv_cockpit::wheel_normal(c), up = ipv_cockpit::wheel_up(c), side = {0, 1, 0};
        const std::vector<Cylinder> solids = HubAndSpokes(c);
        hm_list_p_t list = ipv_cockpit::list_of(ipv_cockpit::hub_and_spokes(c));
        const tag_t plane = host_testing::make_plane(c.wheel_centre, n);
        const double parameters[3] = {3.0, 0.2, 3.0};
        hm_list_p_t outer = nullptr, inner = nullptr;
        ASSERT_EQ(HM_VD_ipv_create_contour(list, c.cyclops.data(), parameters, 0, plane, &outer, &inner), 0);
        const std::vector<tag_t> curves = support::list_items(outer);
        ASSERT_FALSE(curves.empty());
        std::vector<std::vector<Point3>> pieces;
        double length = 0.0;
        for (tag_t t : curves) {
            pieces.emplace_back();
            for (int i = 0; i <= 400; ++i) pieces.back().push_back(support::curve_point(t, i / 400.0));
            length += support::curve_length(t);
        }
        EXPECT_LT(support::distance(pieces.front().front(), pieces.back().back()), 0.01) << "closed";
        int far = 0;
        for (const auto& piece : pieces)
            for (const Point3& p : piece) {
                int in = 0;
                for (int k = 0; k < 24; ++k) {
                    const double a = k * ipv_cockpit::kPi / 12;
                    const Point3 q = Along(Along(p, kNear * std::cos(a), side), kNear * std::sin(a), up);
                    in += InShadow(solids, c.cyclops, q);
                }
                if ((in == 0 || in == 24) && far++ < 3)
                    ADD_FAILURE() << "no shadow boundary within " << kNear << " of (" << p[0] << ", " << p[1] << ", "
                                  << p[2] << ")";
            }
        // The shadow's area on a 1 mm grid of the plane (across by up).
        double area = 0.0;
        const double reach = 0.5 * c.rim_diameter + 20.0;
        for (double u = -reach; u <= reach; u += 1.0)
            for (double v = -reach; v <= reach; v += 1.0)
                area += InShadow(solids, c.cyclops, Along(Along(c.wheel_centre, u, side), v, up)) ? 1.0 : 0.0;
        EXPECT_NEAR(support::outline_area(pieces), area, length * 1.0);
        for (tag_t t : curves) HM_OBJ_delete_object(t);
        HM_MODL_delete_list(&outer);
        HM_MODL_delete_list(&list);
    }
}

}  // namespace
