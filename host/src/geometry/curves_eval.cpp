// Curve objects over OCCT curves: their type, normalised parameters,
// evaluation and inversion, corners, parts of curves; the evaluators of
// omvra (HM_EVAL) and gostrel (EVC, evcrv, kpart_cv, kcrvev), edge curves
// and kernel curves with their lengths.
#include "core/kernel_guard.h"
#include "geometry/curves_internal.h"
#include "gostrel.h"
#include "quillon.h"
#include "rostval.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomLProp_CLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <new>

namespace host {

namespace {

// Removes every trimming layer, so a trimmed curve inside another trimmed curve still gives the
// underlying geometry. A null handle comes back null. Classification and the B-spline checks below
// need this, because a trimmed line is a Geom_TrimmedCurve and not a Geom_Line.
Handle(Geom_Curve) basis_of(Handle(Geom_Curve) c) {
    while (!c.IsNull() && c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
    return c;
}

}  // namespace

// An untrimmed periodic curve counts as periodic. A trimmed one counts only when its parameter
// span equals one whole period, within 1e-9 times the period (or 1e-9 absolute for periods under
// 1). Example: a circle trimmed to [0, π] has span π against period 2π, so it is not periodic
// here.
bool is_periodic(const Handle(Geom_Curve)& c) {
    if (!c->IsPeriodic()) return false;
    if (!c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) return true;
    const double period = c->Period();
    return std::fabs((c->LastParameter() - c->FirstParameter()) - period) <= 1e-9 * std::max(1.0, period);
}

// Type follows the basis curve, so a trimmed circle is a circle. Subtype is zero except for
// conics, which split into ellipse, parabola and hyperbola. Any basis other than these five
// analytic kinds, B-splines included, falls to the spline type. The curve must not be null,
// because its basis is dereferenced without a check.
void classify_curve(const Handle(Geom_Curve)& curve, int& type, int& subtype) {
    Handle(Geom_Curve) b = basis_of(curve);
    subtype = 0;
    if (b->IsKind(STANDARD_TYPE(Geom_Line)))
        type = HM_line_type;
    else if (b->IsKind(STANDARD_TYPE(Geom_Circle)))
        type = HM_circle_type;
    else if (b->IsKind(STANDARD_TYPE(Geom_Ellipse))) {
        type = HM_conic_type;
        subtype = HM_CONIC_ellipse;
    } else if (b->IsKind(STANDARD_TYPE(Geom_Parabola))) {
        type = HM_conic_type;
        subtype = HM_CONIC_parabola;
    } else if (b->IsKind(STANDARD_TYPE(Geom_Hyperbola))) {
        type = HM_conic_type;
        subtype = HM_CONIC_hyperbola;
    } else
        type = HM_spline_type;
}

// The new object's type and subtype come from classify_curve. The object holds the handle it is
// given, so it shares the caller's curve rather than holding a copy.
Object& store_curve(const Handle(Geom_Curve)& curve) {
    int type = 0, subtype = 0;
    classify_curve(curve, type, subtype);
    Object& o = create(type, subtype);
    o.curve = curve;
    return o;
}

namespace {

// Every evaluator is one of these: a B-spline's also holds an adaptor whose
// span cache makes repeated evaluation within one span cheap, where the
// curve itself works each point out from its poles and knots. The cache is
// the evaluator's own, so one evaluator is used by one thread at a time.
struct CachedEvaluator : HM_EVAL_s {
    // The adaptor is loaded only when the basis is a B-spline, including a trimmed one. For any
    // other curve it stays empty, and spline_adaptor reads that as having no cache. The base gets
    // curve, first and last in that order.
    CachedEvaluator(const Handle(Geom_Curve)& c, double first, double last) : HM_EVAL_s{c, first, last} {
        if (basis_of(c)->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) adaptor.Load(c);
    }
    GeomAdaptor_Curve adaptor;   // loaded for a B-spline only
};

// Assumes every HM_EVAL_s was built by new_evaluator, which makes the downcast valid. Returns null
// when the adaptor was never loaded, and evaluation then goes to the curve itself.
const GeomAdaptor_Curve* spline_adaptor(const HM_EVAL_s* evaluator) {
    const GeomAdaptor_Curve& a = static_cast<const CachedEvaluator*>(evaluator)->adaptor;
    return a.Curve().IsNull() ? nullptr : &a;
}

}  // namespace

// The evaluator's bounds are the curve's own parameter range, so normalised 0 and 1 map to
// FirstParameter and LastParameter. Memory comes from SM_alloc and the object is built in place,
// so free_evaluator can hand it back with SM_free. Returns null for a null curve or a failed
// allocation.
HM_EVAL_s* new_evaluator(const Handle(Geom_Curve)& curve) {
    if (curve.IsNull()) return nullptr;
    const double first = curve->FirstParameter(), last = curve->LastParameter();
    void* memory = SM_alloc(sizeof(CachedEvaluator));
    if (!memory) return nullptr;
    // If the constructor throws while loading the adaptor, the raw block is released before the
    // exception is rethrown, so the block does not leak. The guarded callers turn the exception
    // into a code.
    try {
        return new (memory) CachedEvaluator(curve, first, last);
    } catch (...) {
        SM_free(memory);
        throw;
    }
}

// A null evaluator is ignored. The destructor is called explicitly before SM_free because the
// object was built with placement new. This releases the curve handle and the adaptor with its
// cache.
void free_evaluator(HM_EVAL_s* evaluator) {
    if (!evaluator) return;
    CachedEvaluator* e = static_cast<CachedEvaluator*>(evaluator);
    e->~CachedEvaluator();
    SM_free(e);
}

bool checked_kernel_parameter(const Handle(Geom_Curve)& curve, double t, double& u) {
    if (!host::finite_value(t)) return false;
    if (t < 0.0 || t > 1.0) {
        if (is_periodic(curve) && std::fabs(t) < 1.0e6)
            t -= std::floor(t);
        else if (t >= -kParameterResolution && t <= 1.0 + kParameterResolution)
            t = std::clamp(t, 0.0, 1.0);
        else
            return false;
    }
    u = kernel_parameter(curve, t);
    return true;
}

// Builds the Frenet frame from OCCT's local properties up to the third derivative. Every output is
// reset first, so a failure leaves zero vectors beside the point. Returns false where the tangent
// is undefined or OCCT throws. Normal, binormal and radius stay zero where curvature is at most
// 1e-12, as on a line.
bool curve_props(const Handle(Geom_Curve)& curve, double u, CurveProps& props) {
    try {
        GeomLProp_CLProps lp(curve, u, 3, 1.0e-12);
        props.point = lp.Value();
        props.tangent = gp_Vec(0, 0, 0);
        props.normal = gp_Vec(0, 0, 0);
        props.binormal = gp_Vec(0, 0, 0);
        props.torsion = 0.0;
        props.radius = 0.0;
        if (!lp.IsTangentDefined()) return false;
        gp_Dir t;
        lp.Tangent(t);
        props.tangent = gp_Vec(t);
        const double k = lp.Curvature();
        if (k > 1.0e-12) {
            gp_Dir n;
            lp.Normal(n);
            props.normal = gp_Vec(n);
            props.binormal = props.tangent.Crossed(props.normal);
            props.radius = 1.0 / k;
            // Torsion is (D1×D2)·D3 / |D1×D2|², which does not depend on how fast the curve is
            // parametrised. It stays zero when |D1×D2|² is at most 1e-24, which avoids dividing by
            // almost nothing.
            const gp_Vec c = lp.D1().Crossed(lp.D2());
            const double c2 = c.SquareMagnitude();
            if (c2 > 1.0e-24) props.torsion = c.Dot(lp.D3()) / c2;
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Starts from the nearer end point, because projection finds only perpendicular feet and can miss
// an end that is closest. It then takes any closer foot lying inside the range, with 1e-12 slack
// and clamping. Example: a point beyond the end of a line segment has no foot inside the segment,
// so the end point is kept.
bool nearest_on_curve(const Handle(Geom_Curve)& curve, const gp_Pnt& p, double& u, gp_Pnt& nearest) {
    try {
        const double u0 = curve->FirstParameter(), u1 = curve->LastParameter();
        u = u0;
        nearest = curve->Value(u0);
        double best = p.Distance(nearest);
        const gp_Pnt end = curve->Value(u1);
        if (p.Distance(end) < best) {
            best = p.Distance(end);
            u = u1;
            nearest = end;
        }
        GeomAPI_ProjectPointOnCurve projection(p, curve, u0, u1);
        for (int i = 1; i <= projection.NbPoints(); ++i) {
            const double d = projection.Distance(i);
            const double w = projection.Parameter(i);
            if (d < best && w >= u0 - 1e-12 && w <= u1 + 1e-12) {
                best = d;
                u = std::clamp(w, u0, u1);
                nearest = projection.Point(i);
            }
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// A B-spline basis is copied and cut with Segment, so the original is untouched and the part is
// still a B-spline. Any other basis becomes a trimmed curve. The u1 check keeps Segment within a
// non-periodic spline's end. A periodic basis may run past its end, as kpart_cv's wrapped parts
// need. Returns null on any OCCT failure.
Handle(Geom_Curve) part_of_curve(const Handle(Geom_Curve)& curve, double u0, double u1) {
    try {
        Handle(Geom_Curve) basis = curve;
        if (curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
            basis = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
        if (basis->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) {
            Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(basis->Copy());
            if (u1 > copy->LastParameter() && !copy->IsPeriodic()) return nullptr;
            copy->Segment(u0, u1);
            return copy;
        }
        return new Geom_TrimmedCurve(basis, u0, u1);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

// Lists interior knots of a B-spline basis whose multiplicity reaches the degree, where the curve
// may be only C0. At each such knot it compares one-sided first derivatives, and a corner is a
// vanishing derivative on either side or an angle above kCornerAngle. Knots within
// kParameterResolution of the span from either end are skipped. An OCCT failure stops the scan but
// keeps corners already found.
std::vector<double> corner_parameters(const Handle(Geom_Curve)& curve) {
    std::vector<double> corners;
    Handle(Geom_BSplineCurve) bs = Handle(Geom_BSplineCurve)::DownCast(basis_of(curve));
    if (bs.IsNull()) return corners;
    const double first = curve->FirstParameter(), last = curve->LastParameter();
    const double eps = kParameterResolution * (last - first);
    const int degree = bs->Degree();
    try {
        for (int i = 2; i < bs->NbKnots(); ++i) {
            const double k = bs->Knot(i);
            if (k <= first + eps || k >= last - eps) continue;
            if (bs->Multiplicity(i) < degree) continue;
            gp_Pnt p;
            gp_Vec left, right;
            // LocalD1 over spans (i-1, i) and (i, i+1) evaluates each side's polynomial at the
            // knot itself, giving left and right tangents that a plain D1 would not tell apart.
            bs->LocalD1(k, i - 1, i, p, left);
            bs->LocalD1(k, i, i + 1, p, right);
            if (left.Magnitude() < 1e-12 || right.Magnitude() < 1e-12 || left.Angle(right) > kCornerAngle)
                corners.push_back(k);
        }
    } catch (const Standard_Failure&) {
    }
    return corners;
}

// A B-spline is copied, so the caller may change the result without touching the source. Other
// curves go through GeomConvert. Returns null when the conversion throws.
Handle(Geom_BSplineCurve) to_bspline(const Handle(Geom_Curve)& curve) {
    try {
        if (curve->IsKind(STANDARD_TYPE(Geom_BSplineCurve)))
            return Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
        return GeomConvert::CurveToBSplineCurve(curve);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

}  // namespace host

using host::find;

namespace {

// The curve of a curve object or edge, with the usual codes.
int curve_arg(tag_t tag, Handle(Geom_Curve)& curve) {
    // Returns INVALID_TAG for an unknown tag and WRONG_TYPE when curve_of finds no curve for the
    // object.
    host::Object* o = find(tag);
    if (!o) return HM_ERR_INVALID_TAG;
    curve = host::curve_of(*o);
    return curve.IsNull() ? HM_ERR_WRONG_TYPE : 0;
}

// pxcutc gives its kernel copies this type. The GQ_ calls look objects up by it, and
// GQ_ENTITY_delete erases only objects of this type.
constexpr int kKernelCurveType = 1002;   // host-internal: kernel copies of curves
constexpr double kLengthTolerance = 1.0e-10;   // of the arc-length integration

// Point and Frenet frame at a normalised parameter.
int props_at(const Handle(Geom_Curve)& curve, double parm, host::CurveProps& props) {
    // Returns BAD_ARGUMENT for a parameter off the curve and GEOMETRY where curve_props cannot
    // build a frame.
    double u = 0.0;
    if (!host::checked_kernel_parameter(curve, parm, u)) return HM_ERR_BAD_ARGUMENT;
    return host::curve_props(curve, u, props) ? 0 : HM_ERR_GEOMETRY;
}

// The curve point nearest to the point: its normalised parameter and itself.
int closest_point(const Handle(Geom_Curve)& curve, const double point[3], double* parm, double closest[3]) {
    // The kernel parameter found is normalised and then clamped into [0, 1], so rounding at the
    // ends never reports a parameter off the curve.
    double u = 0.0;
    gp_Pnt nearest;
    if (!host::nearest_on_curve(curve, host::point_of(point), u, nearest)) return HM_ERR_GEOMETRY;
    *parm = std::clamp(host::normalised_parameter(curve, u), 0.0, 1.0);
    host::put(nearest, closest);
    return 0;
}

// Arc length between two normalised parameters, given in either order.
int length_between(const Handle(Geom_Curve)& curve, double start, double end, double* length) {
    // Ordering the two ends keeps the length non-negative. Example: start 0.8 with end 0.2
    // measures over [0.2, 0.8].
    const double lo = std::min(start, end), hi = std::max(start, end);
    double u0 = 0.0, u1 = 0.0;
    if (!host::checked_kernel_parameter(curve, lo, u0) || !host::checked_kernel_parameter(curve, hi, u1))
        return HM_ERR_BAD_ARGUMENT;
    if (hi >= 1.0) u1 = curve->LastParameter();   // a periodic curve's end is not its start
    try {
        // Integrates arc length over an adaptor to kLengthTolerance. A kernel span that is empty
        // or inverted gives zero. This can happen on a periodic curve, where lo = -0.1 wraps to
        // 0.9 and lies beyond hi = 0.5.
        GeomAdaptor_Curve adaptor(curve);
        *length = u1 > u0 ? GCPnts_AbscissaPoint::Length(adaptor, u0, u1, kLengthTolerance) : 0.0;
    } catch (const Standard_Failure&) {
        return HM_ERR_GEOMETRY;
    }
    return 0;
}

// The kernel parameter for a normalised one on the curve bounded by the
// kernel parameters [u0, u1]: directly inside [0, 1], else as
// checked_kernel_parameter() allows; false for a parameter off the curve.
inline bool kernel_parameter_in(const Handle(Geom_Curve)& curve, double u0, double u1, double parm, double& u) {
    // Inside [0, 1] the map is linear across [u0, u1], so 0.5 lands midway. Outside that range the
    // kernel parameter is whatever checked_kernel_parameter gives, and a value it rejects fails
    // here too.
    u = u0 + parm * (u1 - u0);
    return (parm >= 0.0 && parm <= 1.0) || host::checked_kernel_parameter(curve, parm, u);
}

// The point alone, the common request: one kernel call, on `shape` (the
// curve itself or an adaptor of it).
template <typename Shape>
inline int point_at(const Handle(Geom_Curve)& curve, const Shape& shape, double u0, double u1, double parm,
                    double point[3]) {
    // Makes one D0 call. Geom_Curve and GeomAdaptor_Curve both offer D0 to D3 with matching
    // signatures, so the template serves either one.
    double u = 0.0;
    if (!kernel_parameter_in(curve, u0, u1, parm, u)) return HM_ERR_BAD_ARGUMENT;
    gp_Pnt p;
    shape.D0(u, p);
    host::put(p, point);
    return 0;
}

// The point and the first n derivatives (1 to 3, with respect to the
// normalised parameter); no derivative beyond those asked is evaluated.
template <typename Shape>
int point_and_derivatives_at(const Handle(Geom_Curve)& curve, const Shape& shape, double u0, double u1, int n,
                             double parm, double point[3], double derivatives[]) {
    double u = 0.0;
    if (!kernel_parameter_in(curve, u0, u1, parm, u)) return HM_ERR_BAD_ARGUMENT;
    gp_Pnt p;
    gp_Vec d[3];
    // n = 0 goes to point_at and callers reject n above 3, so the default branch only ever handles
    // n = 3.
    switch (n) {
    case 1:
        shape.D1(u, p, d[0]);
        break;
    case 2:
        shape.D2(u, p, d[0], d[1]);
        break;
    default:
        shape.D3(u, p, d[0], d[1], d[2]);
        break;
    }
    host::put(p, point);
    // By the chain rule, with u = u0 + t(u1 − u0), the i-th derivative with respect to t is the
    // kernel derivative times (u1 − u0)^i. Example: a unit circle over [0, 2π] gives a first
    // derivative of length 2π.
    double scale = 1.0;
    for (int i = 0; i < n; ++i) {
        scale *= u1 - u0;   // du/dt
        host::put(d[i] * scale, derivatives + 3 * i);
    }
    return 0;
}

// The point and the first n derivatives (0 to 3) at a normalised parameter
// of the curve bounded by the kernel parameters [u0, u1], evaluated on
// `shape` (the curve itself or an adaptor of it).
template <typename Shape>
inline int evaluate_on(const Handle(Geom_Curve)& curve, const Shape& shape, double u0, double u1, int n, double parm,
                       double point[3], double derivatives[]) {
    // A request with no derivatives avoids every derivative evaluation.
    return n == 0 ? point_at(curve, shape, u0, u1, parm, point)
                  : point_and_derivatives_at(curve, shape, u0, u1, n, parm, point, derivatives);
}

// Evaluates on the curve itself, with no span cache.
inline int evaluate_at(const Handle(Geom_Curve)& curve, double u0, double u1, int n, double parm, double point[3],
                       double derivatives[]) {
    return evaluate_on(curve, *curve, u0, u1, n, parm, point, derivatives);
}

// The bounds are the curve's whole parameter range.
inline int evaluate_at(const Handle(Geom_Curve)& curve, int n, double parm, double point[3], double derivatives[]) {
    return evaluate_at(curve, curve->FirstParameter(), curve->LastParameter(), n, parm, point, derivatives);
}

}  // namespace

/* ---- evaluation of curve objects ---- */

int HM_MODL_ask_curve_props(tag_t curve, double parm, double point[3], double tangent[3], double p_norm[3],
                            double b_norm[3], double* torsion, double* rad_of_cur) {
    // Every output pointer is required. The outputs are written only after props_at succeeds, so
    // on an error the caller's arrays keep their old contents.
    return host::guarded(__func__, [&]() -> int {
        if (!point || !tangent || !p_norm || !b_norm || !torsion || !rad_of_cur) return HM_ERR_NULL_POINTER;
        Handle(Geom_Curve) c;
        if (int r = curve_arg(curve, c)) return r;
        host::CurveProps props;
        if (int r = props_at(c, parm, props)) return r;
        host::put(props.point, point);
        host::put(props.tangent, tangent);
        host::put(props.normal, p_norm);
        host::put(props.binormal, b_norm);
        *torsion = props.torsion;
        *rad_of_cur = props.radius;
        return 0;
    });
}

// The reference point must be finite. The parameter returned is normalised and lies in [0, 1].
int HM_MODL_ask_curve_parm(tag_t curve, const double ref_point[3], double* parm, double curve_point[3]) {
    return host::guarded(__func__, [&]() -> int {
        if (!ref_point || !parm || !curve_point) return HM_ERR_NULL_POINTER;
        if (!host::finite3(ref_point)) return HM_ERR_BAD_ARGUMENT;
        Handle(Geom_Curve) c;
        if (int r = curve_arg(curve, c)) return r;
        return closest_point(c, ref_point, parm, curve_point);
    });
}

// start and end are normalised and may be given in either order; length_between sets the rules for
// values off [0, 1].
int HM_CURVE_ask_arc_length(tag_t curve, double start, double end, double* length) {
    return host::guarded(__func__, [&]() -> int {
        if (!length) return HM_ERR_NULL_POINTER;
        Handle(Geom_Curve) c;
        if (int r = curve_arg(curve, c)) return r;
        return length_between(c, start, end, length);
    });
}

// Delegates to kfp_edge, which copies the edge's curve into a new curve object in the work part.
int HM_MODL_create_curve_from_edge(tag_t edge, tag_t* curve) {
    return host::guarded(__func__, [&]() -> int { return kfp_edge(edge, srfc1, curve); });
}

/* ---- evaluators ---- */

int HM_EVAL_initialize(tag_t curve, HM_EVAL_p_t* evaluator) {
    // On success the caller owns *evaluator and releases it with HM_EVAL_free or one of its
    // aliases.
    return host::guarded(__func__, [&]() -> int {
        if (!evaluator) return HM_ERR_NULL_POINTER;
        Handle(Geom_Curve) c;
        if (int r = curve_arg(curve, c)) return r;
        *evaluator = host::new_evaluator(c);
        return 0;
    });
}

int HM_EVAL_free(HM_EVAL_p_t evaluator) {
    return host::guarded(__func__, [&]() -> int {
        host::free_evaluator(evaluator);
        return 0;
    });
}

// Evaluators work in normalised parameters, so the limits are always [0, 1]. The evaluator's
// contents are not read.
int HM_EVAL_ask_limits(HM_EVAL_p_t evaluator, double limits[2]) {
    return host::guarded(__func__, [&]() -> int {
        if (!evaluator || !limits) return HM_ERR_NULL_POINTER;
        limits[0] = 0.0;
        limits[1] = 1.0;
        return 0;
    });
}

// B-spline evaluators go through the adaptor, so repeated calls within one span reuse its cache.
// Other curves are evaluated directly. Both paths map parm across the evaluator's first and last.
// derivatives needs 3·n doubles and may be null only when n is 0.
int HM_EVAL_evaluate(HM_EVAL_p_t evaluator, int n_derivatives, double parm, double point[3], double derivatives[]) {
    return host::guarded(__func__, [&]() -> int {
        if (!evaluator || !point || (n_derivatives > 0 && !derivatives)) return HM_ERR_NULL_POINTER;
        if (n_derivatives < 0 || n_derivatives > 3) return HM_ERR_BAD_ARGUMENT;
        if (const GeomAdaptor_Curve* adaptor = host::spline_adaptor(evaluator))
            return evaluate_on(evaluator->curve, *adaptor, evaluator->first, evaluator->last, n_derivatives, parm,
                               point, derivatives);
        return evaluate_at(evaluator->curve, evaluator->first, evaluator->last, n_derivatives, parm, point,
                           derivatives);
    });
}

// Maps parm across the curve's full range, which is the range new_evaluator records. Normal and
// binormal come back zero where curvature vanishes.
int HM_EVAL_evaluate_unit_vectors(HM_EVAL_p_t evaluator, double parm, double point[3], double tangent[3],
                                  double normal[3], double binormal[3]) {
    return host::guarded(__func__, [&]() -> int {
        if (!evaluator || !point || !tangent || !normal || !binormal) return HM_ERR_NULL_POINTER;
        host::CurveProps props;
        if (int r = props_at(evaluator->curve, parm, props)) return r;
        host::put(props.point, point);
        host::put(props.tangent, tangent);
        host::put(props.normal, normal);
        host::put(props.binormal, binormal);
        return 0;
    });
}

// Works like HM_MODL_ask_curve_parm, on the curve the evaluator holds rather than a tag.
int HM_EVAL_evaluate_closest_point(HM_EVAL_p_t evaluator, const double point[3], double* parm, double closest[3]) {
    return host::guarded(__func__, [&]() -> int {
        if (!evaluator || !point || !parm || !closest) return HM_ERR_NULL_POINTER;
        if (!host::finite3(point)) return HM_ERR_BAD_ARGUMENT;
        return closest_point(evaluator->curve, point, parm, closest);
    });
}

// The EVC_ and evcrv names forward to the HM_EVAL_ calls and share their evaluator type, codes and
// ownership rules.
int EVC_initialize(tag_t curve, EVC_p_t* evaluator) { return HM_EVAL_initialize(curve, evaluator); }
int EVC_free(EVC_p_t evaluator) { return HM_EVAL_free(evaluator); }
int evcrvu(tag_t curve, EVC_p_t* evaluator) { return HM_EVAL_initialize(curve, evaluator); }
int evcrvf(EVC_p_t evaluator) { return HM_EVAL_free(evaluator); }
int evcrvp(EVC_p_t evaluator, double limits[2]) { return HM_EVAL_ask_limits(evaluator, limits); }

// The breaks are the start, every corner from corner_parameters and the end, so n breaks give n −
// 1 piece evaluators. Example: one corner at 0.4 gives breaks {0, 0.4, 1} and two pieces. If a
// piece fails, those already made are freed. Both arrays come from SM_alloc and belong to the
// caller, as do the pieces.
int ev_bk_cv_at_c0(EVC_p_t evaluator, int* n_breaks, double** breaks, EVC_p_t** pieces) {
    return host::guarded(__func__, [&]() -> int {
        if (!evaluator || !n_breaks || !breaks || !pieces) return HM_ERR_NULL_POINTER;
        const Handle(Geom_Curve)& c = evaluator->curve;
        std::vector<double> u;
        u.push_back(c->FirstParameter());
        for (double k : host::corner_parameters(c)) u.push_back(k);
        u.push_back(c->LastParameter());

        std::vector<EVC_p_t> made;
        for (size_t i = 0; i + 1 < u.size(); ++i) {
            EVC_p_t piece = host::new_evaluator(host::part_of_curve(c, u[i], u[i + 1]));
            if (!piece) {
                for (EVC_p_t p : made) host::free_evaluator(p);
                return HM_ERR_GEOMETRY;
            }
            made.push_back(piece);
        }
        auto* values = static_cast<double*>(SM_alloc(u.size() * sizeof(double)));
        auto* evaluators = static_cast<EVC_p_t*>(SM_alloc(made.size() * sizeof(EVC_p_t)));
        for (size_t i = 0; i < u.size(); ++i) values[i] = host::normalised_parameter(c, u[i]);
        // The ends are set to exactly 0 and 1, so rounding in normalised_parameter cannot leave
        // them slightly inside or outside.
        values[0] = 0.0;
        values[u.size() - 1] = 1.0;
        std::copy(made.begin(), made.end(), evaluators);
        *n_breaks = static_cast<int>(u.size());
        *breaks = values;
        *pieces = evaluators;
        return 0;
    });
}

// start and end are normalised on the evaluator's curve and must differ by at least
// kParameterResolution. An end before the start is allowed only on a periodic curve, where u1
// gains a period and the part wraps through the seam. Example: 0.75 to 0.25 on a full circle gives
// the kernel range [1.5π, 2.5π].
int kpart_cv(EVC_p_t evaluator, double start, double end, EVC_p_t* partial) {
    return host::guarded(__func__, [&]() -> int {
        if (!evaluator || !partial) return HM_ERR_NULL_POINTER;
        const Handle(Geom_Curve)& c = evaluator->curve;
        double u0 = 0.0, u1 = 0.0;
        if (!host::checked_kernel_parameter(c, start, u0) || !host::checked_kernel_parameter(c, end, u1))
            return HM_ERR_BAD_ARGUMENT;
        if (std::fabs(end - start) < host::kParameterResolution) return HM_ERR_BAD_ARGUMENT;
        if (end < start) {
            if (!host::is_periodic(c)) return HM_ERR_BAD_ARGUMENT;
            u1 += c->Period();
        }
        EVC_p_t p = host::new_evaluator(host::part_of_curve(c, u0, u1));
        if (!p) return HM_ERR_GEOMETRY;
        *partial = p;
        return 0;
    });
}

// Stores the evaluator's curve as a new curve object, sharing its handle. A work part is required.
int kcrvev(EVC_p_t evaluator, tag_t* curve) {
    return host::guarded(__func__, [&]() -> int {
        if (!evaluator || !curve) return HM_ERR_NULL_POINTER;
        if (!host::work_part_data()) return HM_ERR_NO_PART;
        *curve = host::store_curve(evaluator->curve).tag;
        return 0;
    });
}

/* ---- curves of edges ---- */

namespace {
// Accepts only solid objects of the edge subtype. Requires a work part, since the result is a new
// object. Returns GEOMETRY when the edge has no curve.
int curve_from_edge(tag_t edge, tag_t* curve) {
    if (!curve) return HM_ERR_NULL_POINTER;
    host::Object* o = find(edge);
    if (!o) return HM_ERR_INVALID_TAG;
    if (o->type != HM_solid_type || o->subtype != HM_solid_edge_subtype) return HM_ERR_WRONG_TYPE;
    if (!host::work_part_data()) return HM_ERR_NO_PART;
    Handle(Geom_Curve) c = host::curve_of(*o);
    if (c.IsNull()) return HM_ERR_GEOMETRY;
    *curve = host::store_curve(c).tag;
    return 0;
}
}  // namespace

// Copies the edge's curve into a new curve object through curve_from_edge.
int kfp_edge(tag_t edge, double tolerance, tag_t* curve) {
    return host::guarded(__func__, [&]() -> int {
        (void)tolerance;
        return curve_from_edge(edge, curve);
    });
}

int kfp_edge_disp(tag_t edge, double tolerance, tag_t* curve) {
    return host::guarded(__func__, [&]() -> int {
        (void)tolerance;
        return curve_from_edge(edge, curve);
    });
}

/* ---- kernel curves ---- */

int pxcutc(tag_t curve, tag_t* kernel_curve) {
    // Transformed returns a new curve, so the source object is unchanged. The scaled copy is
    // stored under kKernelCurveType, where only the GQ_ calls find it.
    return host::guarded(__func__, [&]() -> int {
        if (!kernel_curve) return HM_ERR_NULL_POINTER;
        Handle(Geom_Curve) c;
        if (int r = curve_arg(curve, c)) return r;
        // The kernel works in metres.
        gp_Trsf to_kernel;
        to_kernel.SetScale(gp_Pnt(0, 0, 0), pxsfac[0]);
        host::Object& k = host::create(kKernelCurveType, 0);
        k.curve = Handle(Geom_Curve)::DownCast(c->Transformed(to_kernel));
        *kernel_curve = k.tag;
        return 0;
    });
}

// Every kernel curve reports [0, 1]. Tags of any other type give INVALID_TAG.
int GQ_CURVE_ask_interval(tag_t kernel_curve, double interval[2]) {
    return host::guarded(__func__, [&]() -> int {
        if (!interval) return HM_ERR_NULL_POINTER;
        if (!find(kernel_curve, kKernelCurveType)) return HM_ERR_INVALID_TAG;
        interval[0] = 0.0;
        interval[1] = 1.0;
        return 0;
    });
}

// The interval ends are normalised parameters and follow the same rules as
// HM_CURVE_ask_arc_length, in either order.
int GQ_CURVE_find_length(tag_t kernel_curve, const double interval[2], double* length) {
    return host::guarded(__func__, [&]() -> int {
        if (!interval || !length) return HM_ERR_NULL_POINTER;
        host::Object* k = find(kernel_curve, kKernelCurveType);
        if (!k) return HM_ERR_INVALID_TAG;
        return length_between(k->curve, interval[0], interval[1], length);
    });
}

// Only kernel-curve objects may be erased. Any other object gives WRONG_TYPE, so this call never
// deletes model objects.
int GQ_ENTITY_delete(tag_t entity) {
    return host::guarded(__func__, [&]() -> int {
        host::Object* o = find(entity);
        if (!o) return HM_ERR_INVALID_TAG;
        if (o->type != kKernelCurveType) return HM_ERR_WRONG_TYPE;
        host::erase(entity);
        return 0;
    });
}

/* ---- evaluation by curve ---- */

int EVC_ask_curve_limits(EVC_p_t evaluator, double limits[2]) { return HM_EVAL_ask_limits(evaluator, limits); }
// Forwards with the same argument order, so B-spline evaluators keep their cached path.
int EVC_evaluate(EVC_p_t evaluator, int n_derivatives, double parm, double point[3], double derivatives[]) {
    return HM_EVAL_evaluate(evaluator, n_derivatives, parm, point, derivatives);
}

// The tag is checked before the pointers, so a bad tag reports INVALID_TAG even when outputs are
// null. A curve object maps parm across the range kernel_range reports. An edge maps parm across
// its curve's whole range.
int HM_MODL_evaluate_curve(tag_t curve, double parm, int n_derivatives, double point[3], double derivatives[]) {
    return host::guarded(__func__, [&]() -> int {
        host::Object* o = find(curve);
        if (!o) return HM_ERR_INVALID_TAG;
        if (!host::is_curve(*o)) return HM_ERR_WRONG_TYPE;
        if (!point || (n_derivatives > 0 && !derivatives)) return HM_ERR_NULL_POINTER;
        if (n_derivatives < 0 || n_derivatives > 3) return HM_ERR_BAD_ARGUMENT;
        // A curve object's own curve, by reference, over the range it keeps;
        // an edge's curve is made from its shape.
        if (o->type != HM_solid_type) {
            double first = 0.0, last = 0.0;
            host::kernel_range(*o, first, last);
            return evaluate_at(o->curve, first, last, n_derivatives, parm, point, derivatives);
        }
        const Handle(Geom_Curve) c = host::curve_of(*o);
        if (c.IsNull()) return HM_ERR_WRONG_TYPE;
        return evaluate_at(c, n_derivatives, parm, point, derivatives);
    });
}

// periodic here means the ends meet within the distance tolerance, as HM_MODL_ask_curve_closed
// decides, and not kernel periodicity. The range is always [0, 1].
int HM_CURVE_ask_parameterization(tag_t curve, double range[2], int* periodic) {
    if (!range || !periodic) return HM_ERR_NULL_POINTER;
    int closed = 0;
    if (int r = HM_MODL_ask_curve_closed(curve, &closed)) return r;
    range[0] = 0.0;
    range[1] = 1.0;
    *periodic = closed;
    return 0;
}

// results holds the point followed by three doubles for each derivative. Example: n = 2 needs 9
// doubles.
int HM_CURVE_evaluate_curve(tag_t curve, double parm, int n_derivatives, double results[]) {
    if (!results) return HM_ERR_NULL_POINTER;
    return HM_MODL_evaluate_curve(curve, parm, n_derivatives, results, n_derivatives > 0 ? results + 3 : nullptr);
}

// Compares the points at normalised 0 and 1. *closed is set to 0 first, so it stays 0 on any
// error. Example: a full circle's ends coincide, so it is closed, while a line of nonzero length
// never is.
int HM_MODL_ask_curve_closed(tag_t curve, int* closed) {
    if (!closed) return HM_ERR_NULL_POINTER;
    *closed = 0;
    double a[3], b[3];
    if (int r = HM_MODL_evaluate_curve(curve, 0.0, 0, a, nullptr)) return r;
    if (int r = HM_MODL_evaluate_curve(curve, 1.0, 0, b, nullptr)) return r;
    // The Euclidean distance between the two end points, compared below with the distance
    // tolerance.
    const double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    *closed = d <= host::distance_tolerance() ? 1 : 0;
    return 0;
}
