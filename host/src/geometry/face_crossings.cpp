// Where a line or a curve crosses a face. The kernel's face intersector
// answers first; where its answer is known to be incomplete it is checked
// and completed, and what it missed is added with the face's own
// classification:
// - a line against a torus: the kernel solves a quartic in the model's
//   coordinates, whose solver loses real roots (a level line square to the
//   torus's axis gives it a quartic without odd terms, which it often
//   declares rootless) and drops every root whose point lies more than 1e-5
//   from the torus, which on tori of a windshield's size (metres) its roots
//   often miss. The crossings are found again here from the torus's
//   equation scaled to its size, each root isolated between the equation's
//   turning points and refined by bisection;
// - a line against a surface the kernel samples (B-spline, Bezier and
//   other free-form surfaces): of two crossings close together, at a
//   shallow angle, it may find one; the other is sought from the first.
//   Where the line runs on along the surface and leaves it farther off, the
//   line's side of the face is measured along it as a curve's is (below).
//   Two shallow crossings of which the kernel finds neither stay unfound;
// - a curve other than a line: the kernel intersects it with the face by
//   sampling too, and may miss a crossing. The curve's side of the face is
//   measured at samples along it, and each change of side that no crossing
//   of the kernel's answer accounts for is bisected down to the crossing.
#include "geometry/face_crossings.h"

#include "geometry/face_projection.h"

#include <BRepAdaptor_Surface.hxx>
#include <Bnd_Box.hxx>
#include <ElCLib.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Line.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <Precision.hxx>
#include <gp.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Torus.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Two crossings closer than this are one (a micrometre in millimetres: well
// above the kernel's 1e-5 and the closed form's error, well below any two
// crossings of a model's curve with a face that are not one touch).
constexpr double kSamePoint = 1e-3;
// A turning point of the torus's equation on the line within this of the
// torus is a touch of the line with it (one crossing, tangent).
constexpr double kTouch = 1e-7;   // the kernel's confusion distance
// Margin of the face's parameter box (radians) within which a torus point is
// classified against the face.
constexpr double kBoxMargin = 1e-6;
// A crossing at a slope (sine of the angle between line and surface) below
// this may have a companion close by.
constexpr double kShallow = 0.25;
// Newton's method for a crossing: steps, and the gap (mm) at which it has settled.
constexpr int kNewtonSteps = 30;
constexpr double kSettled = 1e-9;
// Bisection steps to isolate a root to the last bits of a double.
constexpr int kBisections = 100;
// Samples of a curve at which its side of the face is measured: at least
// this many over its range, and a few on each of its smooth spans.
constexpr int kCurveSamples = 64;
constexpr int kSamplesPerSpan = 4;
// A change of side bisected down to a point this near the face (mm) is a
// crossing; farther, the curve passed the face's edge, where its nearest
// point of the face jumps, without meeting it.
constexpr double kOnFace = 1e-6;

// ---- real roots of a polynomial of low degree ----

// c[0] + c[1] t + ... + c[n] t^n.
double value_of(const double* c, int n, double t) {
    double f = c[n];
    for (int i = n - 1; i >= 0; --i) f = f * t + c[i];
    return f;
}

// The root of the polynomial between a and b, where its signs differ.
double bisect(const double* c, int n, double a, double b) {
    double fa = value_of(c, n, a);
    for (int i = 0; i < kBisections; ++i) {
        const double m = 0.5 * (a + b);
        if (m <= a || m >= b) break;
        const double fm = value_of(c, n, m);
        if (fm == 0.0) return m;
        if ((fm < 0.0) == (fa < 0.0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// The points in [lo, hi] where the polynomial changes sign, ascending: its
// turning points (the roots of its derivative) split the range into runs
// where it is monotone, and each run holds at most one root, found by
// bisection. `turning` receives the turning points.
void sign_changes(const double* c, int n, double lo, double hi, std::vector<double>& roots,
                  std::vector<double>& turning) {
    turning.clear();
    if (n >= 2) {
        double d[4];
        for (int i = 1; i <= n; ++i) d[i - 1] = i * c[i];
        std::vector<double> inner_roots, inner_turning;
        sign_changes(d, n - 1, lo, hi, inner_roots, inner_turning);
        turning = inner_roots;
    }
    std::vector<double> ends{lo};
    ends.insert(ends.end(), turning.begin(), turning.end());
    ends.push_back(hi);
    for (size_t i = 0; i + 1 < ends.size(); ++i) {
        const double a = ends[i], b = ends[i + 1];
        const double fa = value_of(c, n, a), fb = value_of(c, n, b);
        if (fa == 0.0 && (roots.empty() || roots.back() < a)) roots.push_back(a);
        else if ((fa < 0.0) != (fb < 0.0) && fb != 0.0) roots.push_back(bisect(c, n, a, b));
    }
    const double f_hi = value_of(c, n, hi);
    if (f_hi == 0.0 && (roots.empty() || roots.back() < hi)) roots.push_back(hi);
}

// ---- a line and a torus ----

// The distance of a point (in the torus's frame) from the torus, and the
// torus's parameters of its nearest point: of the tube's circle on the
// point's side of the axis, or, where the tube passes the axis (a spindle
// torus), of the circle on the far side.
double torus_gap(const gp_Torus& torus, const gp_Pnt& local, double& u, double& v) {
    const double R = torus.MajorRadius(), r = torus.MinorRadius();
    const double rho = std::hypot(local.X(), local.Y()), z = local.Z();
    const double phi = std::atan2(local.Y(), local.X());
    const double near_gap = std::fabs(std::hypot(rho - R, z) - r);
    const double far_gap = std::fabs(std::hypot(rho + R, z) - r);
    if (near_gap <= far_gap) {
        u = phi;
        v = std::atan2(z, rho - R);
        return near_gap;
    }
    u = phi + M_PI;
    v = std::atan2(z, -rho - R);
    return far_gap;
}

// A parameter of a periodic direction moved by whole periods as near the
// middle of the face's range [lo, hi] as it goes.
double into_range(double x, double lo, double hi, double period = 2.0 * M_PI) {
    return x + period * std::round((0.5 * (lo + hi) - x) / period);
}

// Where the line crosses the whole torus over [first, last]: its parameter,
// the torus's parameters and whether it touches there.
struct TorusRoot {
    double w;
    double u, v;
    bool tangent;
};

std::vector<TorusRoot> line_torus(const gp_Lin& line, const gp_Torus& torus, double first, double last) {
    std::vector<TorusRoot> out;
    const double R = torus.MajorRadius(), r = torus.MinorRadius();
    const double size = R + r;
    if (!(size > 0.0)) return out;
    // The line in the torus's frame, from its point nearest the centre, in
    // units of the torus's outer radius: the crossings lie within one unit.
    gp_Trsf to_local;
    to_local.SetTransformation(torus.Position());
    const double w0 = ElCLib::Parameter(line, torus.Location());
    gp_Pnt p = ElCLib::Value(w0, line).Transformed(to_local);
    gp_Dir d = line.Direction().Transformed(to_local);
    const double px = p.X() / size, py = p.Y() / size, pz = p.Z() / size;
    const double pp = px * px + py * py + pz * pz;
    if (pp > 1.0 + 1e-9) return out;
    const double reach = std::sqrt(std::max(0.0, 1.0 - pp)) + 1e-6;
    const double lo = std::max(-reach, (first - w0) / size), hi = std::min(reach, (last - w0) / size);
    if (!(lo <= hi)) return out;
    // (|q|^2 + R^2 - r^2)^2 - 4 R^2 (qx^2 + qy^2) = 0 for q = p + t d, d a
    // unit vector: t^4 + 2B t^3 + (B^2 + 2A - 4R^2 e) t^2 + (2AB - 4R^2 g) t
    // + A^2 - 4R^2 h.
    const double Rs = R / size, rs = r / size;
    const double A = pp + Rs * Rs - rs * rs, B = 2.0 * (px * d.X() + py * d.Y() + pz * d.Z());
    const double e = d.X() * d.X() + d.Y() * d.Y(), g = 2.0 * (px * d.X() + py * d.Y()), h = px * px + py * py;
    const double c[5] = {A * A - 4.0 * Rs * Rs * h, 2.0 * A * B - 4.0 * Rs * Rs * g,
                         B * B + 2.0 * A - 4.0 * Rs * Rs * e, 2.0 * B, 1.0};
    std::vector<double> roots, turning;
    sign_changes(c, 4, lo, hi, roots, turning);
    auto add = [&](double t, bool tangent) {
        const gp_Pnt q(p.X() + size * t * d.X(), p.Y() + size * t * d.Y(), p.Z() + size * t * d.Z());
        TorusRoot root{w0 + size * t, 0.0, 0.0, tangent};
        if (torus_gap(torus, q, root.u, root.v) > kSamePoint) return;   // not a point of the torus
        out.push_back(root);
    };
    for (double t : roots) add(t, false);
    // A turning point on the torus with no sign change beside it: the line
    // touches the torus there.
    for (double t : turning) {
        const gp_Pnt q(p.X() + size * t * d.X(), p.Y() + size * t * d.Y(), p.Z() + size * t * d.Z());
        double u = 0.0, v = 0.0;
        if (torus_gap(torus, q, u, v) > kTouch) continue;
        const bool crossed = std::any_of(roots.begin(), roots.end(),
                                         [&](double s) { return std::fabs(s - t) * size <= kSamePoint; });
        if (!crossed) add(t, true);
    }
    return out;
}

// ---- the face ----

// Test hook: crossings still to be answered as failed.
int g_failed_crossings = 0;

// Whether the intersector answered: false when it failed (or the test hook
// fails it), and its crossings are not known.
bool kernel_answered(const IntCurvesFace_Intersector& intersector) {
    if (g_failed_crossings > 0) {
        --g_failed_crossings;
        return false;
    }
    return intersector.IsDone();
}

void take_kernel_answer(const IntCurvesFace_Intersector& intersector, std::vector<FaceCrossing>& out) {
    for (int i = 1; i <= intersector.NbPnt(); ++i) {
        const TopAbs_State state = intersector.State(i);
        if (state != TopAbs_IN && state != TopAbs_ON) continue;
        FaceCrossing x;
        x.w = intersector.WParameter(i);
        x.point = intersector.Pnt(i);
        x.u = intersector.UParameter(i);
        x.v = intersector.VParameter(i);
        x.state = state;
        x.tangent = intersector.Transition(i) == IntCurveSurface_Tangent;
        out.push_back(x);
    }
}

// The torus's crossings with the line that the kernel's answer lacks, with
// the face's classification of each.
void complete_on_torus(const TopoDS_Face& face, const IntCurvesFace_Intersector& intersector, const gp_Lin& line,
                       double first, double last, std::vector<FaceCrossing>& out) {
    const gp_Torus torus = face_surface(face).Torus();
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    face_parameter_box(face, umin, umax, vmin, vmax);
    const size_t found = out.size();
    for (const TorusRoot& root : line_torus(line, torus, first, last)) {
        const gp_Pnt point = ElCLib::Value(root.w, line);
        const bool known = std::any_of(out.begin(), out.begin() + found, [&](const FaceCrossing& x) {
            return x.point.Distance(point) <= kSamePoint;
        });
        if (known) continue;
        FaceCrossing x;
        x.w = root.w;
        x.point = point;
        x.u = into_range(root.u, umin, umax);
        x.v = into_range(root.v, vmin, vmax);
        // Far outside the face's parameter box (the torus's other side, for
        // one) it is no crossing of the face: no need to classify it.
        if (x.u < umin - kBoxMargin || x.u > umax + kBoxMargin || x.v < vmin - kBoxMargin || x.v > vmax + kBoxMargin)
            continue;
        x.state = intersector.ClassifyUVPoint(gp_Pnt2d(x.u, x.v));
        x.tangent = root.tangent;
        if (x.state == TopAbs_IN || x.state == TopAbs_ON) out.push_back(x);
    }
}

// ---- a shallow crossing's companion ----

// The crossing of the line with the surface nearest the start (u, v, w) by
// Newton's method on S(u, v) = L(w); false when it does not settle.
bool settle(const BRepAdaptor_Surface& surface, const gp_Lin& line, double& u, double& v, double& w) {
    const gp_XYZ d = line.Direction().XYZ();
    for (int i = 0; i < kNewtonSteps; ++i) {
        gp_Pnt p;
        gp_Vec su, sv;
        surface.D1(u, v, p, su, sv);
        // S(u, v) - L(w) = 0, its Jacobian the columns su, sv and -d.
        const gp_XYZ f = p.XYZ() - ElCLib::Value(w, line).XYZ();
        if (f.Modulus() <= kSettled) return true;
        const gp_XYZ a = su.XYZ(), b = sv.XYZ(), c = d.Reversed();
        const double det = a.Dot(b.Crossed(c));
        if (std::fabs(det) <= 1e-12 * a.Modulus() * b.Modulus()) return false;
        // Cramer's rule for J x = -f.
        u -= f.Dot(b.Crossed(c)) / det;
        v -= a.Dot(f.Crossed(c)) / det;
        w -= a.Dot(b.Crossed(f)) / det;
    }
    return false;
}

// Where a line meets a curved surface at a shallow angle it leaves it again
// close by, often within one facet of the sampled surface that the kernel's
// intersector searches, which then finds only one of the two. From each
// shallow crossing the surface's curvature along the line foretells the
// other (the line's height over the surface, s t - k t^2 / 2 for the slope s
// and the normal curvature k, is 0 again at t = 2 s / k), and Newton's method
// from there finds it. Steep crossings cost one evaluation of the surface.
void complete_shallow(const TopoDS_Face& face, const IntCurvesFace_Intersector& intersector, const gp_Lin& line,
                      double first, double last, std::vector<FaceCrossing>& out) {
    const BRepAdaptor_Surface& surface = face_surface(face);
    const gp_Vec d(line.Direction());
    const size_t found = out.size();
    for (size_t i = 0; i < found; ++i) {
        gp_Pnt p;
        gp_Vec su, sv, suu, svv, suv;
        surface.D2(out[i].u, out[i].v, p, su, sv, suu, svv, suv);
        const gp_Vec normal = su.Crossed(sv);
        if (normal.Magnitude() <= gp::Resolution()) continue;
        const gp_Vec n = normal.Normalized();
        const double slope = d.Dot(n);
        if (std::fabs(slope) > kShallow) continue;
        // The line's run along the surface as a step (a, b) in its parameters.
        const gp_Vec run = d - slope * n;
        const double E = su.Dot(su), F = su.Dot(sv), G = sv.Dot(sv);
        const double ru = run.Dot(su), rv = run.Dot(sv), det = E * G - F * F;
        if (det <= 0.0) continue;
        const double a = (G * ru - F * rv) / det, b = (E * rv - F * ru) / det;
        const double bend = n.Dot(suu) * a * a + 2.0 * n.Dot(suv) * a * b + n.Dot(svv) * b * b;
        if (std::fabs(bend) <= gp::Resolution()) continue;
        const double t = 2.0 * slope / bend;
        double u = out[i].u + a * t, v = out[i].v + b * t, w = out[i].w + t;
        if (w < first || w > last || !settle(surface, line, u, v, w) || w < first || w > last) continue;
        const gp_Pnt point = ElCLib::Value(w, line);
        const bool known = std::any_of(out.begin(), out.end(),
                                       [&](const FaceCrossing& x) { return x.point.Distance(point) <= kSamePoint; });
        if (known) continue;
        double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
        face_parameter_box(face, umin, umax, vmin, vmax);
        FaceCrossing x;
        x.w = w;
        x.point = point;
        x.u = surface.IsUPeriodic() ? into_range(u, umin, umax, surface.UPeriod()) : u;
        x.v = surface.IsVPeriodic() ? into_range(v, vmin, vmax, surface.VPeriod()) : v;
        x.state = intersector.ClassifyUVPoint(gp_Pnt2d(x.u, x.v));
        if (x.state == TopAbs_IN || x.state == TopAbs_ON) out.push_back(x);
    }
}

// ---- a curve's crossings checked by its side of the face ----

// The curve's point at w, its nearest point of the face (surface parameters
// u, v) and its height over the face there: the distance, signed by the
// side of the face's normal the curve's point lies on. False where the
// face has no nearest point. From a side measured close by (`near`), the
// nearest point is sought from that one's first.
struct Side {
    double w = 0.0, height = 0.0, u = 0.0, v = 0.0;
    gp_Pnt point;
};
bool side_at(const TopoDS_Face& face, const Adaptor3d_Curve& curve, double w, Side& side,
             const Side* near = nullptr) {
    side.w = w;
    side.point = curve.Value(w);
    gp_Pnt nearest;
    if (near) {
        side.u = near->u;
        side.v = near->v;
    }
    if (!(near ? nearest_on_face_from(face, side.point, side.u, side.v, nearest)
               : nearest_on_face(face, side.point, side.u, side.v, nearest)))
        return false;
    gp_Pnt on;
    gp_Vec su, sv;
    face_surface(face).D1(side.u, side.v, on, su, sv);
    const double distance = side.point.Distance(nearest);
    side.height = gp_Vec(nearest, side.point).Dot(su.Crossed(sv)) < 0.0 ? -distance : distance;
    return true;
}

// The point between a and b (on either side of the face) where the curve
// changes side, by bisection; false where the face has no nearest point
// on the way.
bool side_change(const TopoDS_Face& face, const Adaptor3d_Curve& curve, Side a, Side b, Side& at) {
    for (int i = 0; i < kBisections; ++i) {
        const double w = 0.5 * (a.w + b.w);
        if (w <= a.w || w >= b.w) break;
        Side m;
        if (!side_at(face, curve, w, m, &a)) return false;
        if (m.height == 0.0) {
            at = m;
            return true;
        }
        if ((m.height < 0.0) == (a.height < 0.0)) a = m;
        else b = m;
    }
    at = std::fabs(a.height) <= std::fabs(b.height) ? a : b;
    return true;
}

// Whether the crossings found by the kernel between the samples at a and b
// account for a change of side there: an odd number of them cross (a touch
// leaves the curve on its side).
bool change_accounted(const std::vector<FaceCrossing>& kernel, double a, double b) {
    const auto crossing = [&](const FaceCrossing& x) { return !x.tangent && x.w >= a && x.w <= b; };
    return std::count_if(kernel.begin(), kernel.end(), crossing) % 2 == 1;
}

// The crossings of the curve with the face that the kernel's answer lacks:
// each change of the curve's side between samples along it that the
// kernel's crossings do not account for, bisected to a point on the face,
// with the face's classification of its nearest point. `speed` bounds the
// curve's speed (distance a unit of its parameter), 0 where no bound is
// known. Where it is known, no crossing lies nearer a sample along the
// curve than the sample's height (the curve closes the distance to the
// face no faster than it runs): the samples within that reach lie on the
// sample's side and are passed by, the next measured is the first at or
// past it, and the sampling ends where the reach passes the curve's end.
// The first sample's nearest point of the face is sought from `start`'s
// foot where one is given (a point of the face on the curve), otherwise by
// the full search.
void complete_on_curve(const TopoDS_Face& face, const IntCurvesFace_Intersector& intersector,
                       const Handle(Adaptor3d_Curve)& curve, double first, double last, double speed,
                       std::vector<FaceCrossing>& out, const Side* start = nullptr) {
    const int spans = curve->NbIntervals(GeomAbs_C2);
    const int samples = std::max(kCurveSamples, kSamplesPerSpan * spans);
    const double spacing = speed * (last - first) / samples;
    const std::vector<FaceCrossing> kernel(out.begin(), out.end());
    auto add = [&](const Side& at) {
        if (std::fabs(at.height) > kOnFace) return;   // past the face's edge
        const bool known = std::any_of(kernel.begin(), kernel.end(), [&](const FaceCrossing& x) {
            return x.point.Distance(at.point) <= kSamePoint;
        });
        if (known) return;
        FaceCrossing x;
        x.w = at.w;
        x.point = at.point;
        x.u = at.u;
        x.v = at.v;
        x.state = intersector.ClassifyUVPoint(gp_Pnt2d(at.u, at.v));
        if (x.state == TopAbs_OUT) x.state = TopAbs_ON;   // the face's nearest point: on it, at worst on its edge
        out.push_back(x);
    };
    Side before;
    bool have_before = false;
    for (int i = 0; i <= samples;) {
        Side here;
        const Side* near = have_before ? &before : (i == 0 ? start : nullptr);
        if (!side_at(face, *curve, first + (last - first) * i / samples, here, near)) {
            have_before = false;
            ++i;
            continue;
        }
        // Two samples both on the face: the curve runs in it there, and
        // crosses nothing.
        const bool runs_in = have_before && std::fabs(here.height) <= kOnFace && std::fabs(before.height) <= kOnFace;
        const bool changed = have_before && before.height != 0.0 && (here.height < 0.0) != (before.height < 0.0);
        Side at;
        if (runs_in) {
            // nothing crossed
        } else if (here.height == 0.0) {
            add(here);
        } else if (changed && !change_accounted(kernel, before.w, here.w) &&
                   side_change(face, *curve, before, here, at)) {
            add(at);
        }
        before = here;
        have_before = true;
        // The samples nearer than the height lie on this one's side of the
        // face: the next worth measuring is the first at or past the
        // height's reach, and where that passes the curve's end, no crossing
        // is left to find.
        const double reach =
            spacing > 0.0 && std::isfinite(here.height) ? std::ceil(std::fabs(here.height) / spacing) : 1.0;
        if (reach > samples - i) break;
        i += std::max(1, static_cast<int>(reach));
    }
}

// The stretch [from, to] of the line over [first, last] inside the face's
// box; false where the line passes the box by.
bool stretch_in_box(const TopoDS_Face& face, const gp_Lin& line, double first, double last, double& from,
                    double& to) {
    const Bnd_Box& box = kept_face_box(face);
    if (box.IsVoid()) return false;
    double lo[3], hi[3];
    box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    const gp_XYZ p = line.Location().XYZ(), d = line.Direction().XYZ();
    from = first;
    to = last;
    for (int i = 1; i <= 3; ++i) {
        const double pi = p.Coord(i), di = d.Coord(i);
        if (std::fabs(di) <= gp::Resolution()) {
            if (pi < lo[i - 1] || pi > hi[i - 1]) return false;
            continue;
        }
        const double a = (lo[i - 1] - pi) / di, b = (hi[i - 1] - pi) / di;
        from = std::max(from, std::min(a, b));
        to = std::min(to, std::max(a, b));
    }
    return from < to;
}

// Where a line runs along a free-form surface at a shallow angle, the
// surface's curvature along it may change before it leaves the surface
// again, beyond the reach of the companion foretold from the crossing: a
// line dipping under a patch at a shallow angle may come up through it
// across the patch. Once a shallow crossing is known, the line's side of the
// face is measured along its stretch through the face's box, as a curve's
// is, and each change of side the crossings found do not account for is
// bisected down to the crossing.
void complete_along_shallow(const TopoDS_Face& face, const IntCurvesFace_Intersector& intersector,
                            const gp_Lin& line, double first, double last, std::vector<FaceCrossing>& out) {
    const BRepAdaptor_Surface& surface = face_surface(face);
    const auto shallow = std::find_if(out.begin(), out.end(), [&](const FaceCrossing& x) {
        gp_Pnt p;
        gp_Vec su, sv;
        surface.D1(x.u, x.v, p, su, sv);
        const gp_Vec normal = su.Crossed(sv);
        return normal.Magnitude() > gp::Resolution() &&
               std::fabs(gp_Vec(line.Direction()).Dot(normal.Normalized())) <= kShallow;
    });
    double from = 0.0, to = 0.0;
    if (shallow == out.end() || !stretch_in_box(face, line, first, last, from, to)) return;
    const Handle(Adaptor3d_Curve) stretch = new GeomAdaptor_Curve(new Geom_Line(line), from, to);
    // The stretch's parameter is the length along it; the shallow crossing,
    // a point of the face on the line, is the foot the first sample's is
    // sought from.
    Side on_face;
    on_face.u = shallow->u;
    on_face.v = shallow->v;
    complete_on_curve(face, intersector, stretch, from, to, 1.0, out, &on_face);
}

// By ascending curve parameter, each crossing once.
std::vector<FaceCrossing> in_order(std::vector<FaceCrossing> crossings) {
    std::sort(crossings.begin(), crossings.end(),
              [](const FaceCrossing& a, const FaceCrossing& b) { return a.w < b.w; });
    std::vector<FaceCrossing> out;
    for (const FaceCrossing& x : crossings)
        if (out.empty() || x.point.Distance(out.back().point) > kSamePoint) out.push_back(x);
    return out;
}

}  // namespace

void fail_face_crossings(int calls) { g_failed_crossings = calls; }

std::optional<std::vector<FaceCrossing>> line_face_crossings(const TopoDS_Face& face, const gp_Lin& line,
                                                             double first, double last) {
    std::vector<FaceCrossing> out;
    IntCurvesFace_Intersector& intersector = face_intersector(face);
    intersector.Perform(line, first, last);
    if (!kernel_answered(intersector)) return std::nullopt;
    take_kernel_answer(intersector, out);
    switch (intersector.SurfaceType()) {
        case GeomAbs_Plane:
        case GeomAbs_Cylinder:
        case GeomAbs_Cone:
        case GeomAbs_Sphere:
            break;   // the kernel's closed forms of quadrics
        case GeomAbs_Torus:
            complete_on_torus(face, intersector, line, first, last, out);
            break;
        default:
            complete_shallow(face, intersector, line, first, last, out);
            complete_along_shallow(face, intersector, line, first, last, out);
    }
    return in_order(std::move(out));
}

std::optional<std::vector<FaceCrossing>> curve_face_crossings(const TopoDS_Face& face,
                                                              const Handle(Adaptor3d_Curve)& curve, double first,
                                                              double last) {
    if (curve->GetType() == GeomAbs_Line) return line_face_crossings(face, curve->Line(), first, last);
    std::vector<FaceCrossing> out;
    IntCurvesFace_Intersector& intersector = face_intersector(face);
    intersector.Perform(curve, first, last);
    if (!kernel_answered(intersector)) return std::nullopt;
    take_kernel_answer(intersector, out);
    complete_on_curve(face, intersector, curve, first, last, 0.0, out);
    return in_order(std::move(out));
}

}  // namespace host
