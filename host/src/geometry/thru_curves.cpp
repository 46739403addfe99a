// Sheets through curves: a sheet body through ordered section strings,
// ruled for v-degree 1; otherwise sections that are B-splines of one form
// (degree, knots, pole count) are skinned, the surface interpolating them
// across at the v-degree, and any other sections go to the kernel's loft of
// that maximum degree. And the kernel's solid block.
#include "omvra.h"
#include "gostrel.h"
#include "rostval.h"
#include "core/model.h"
#include "geometry/bodies.h"
#include "geometry/curves_internal.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <vector>

namespace {

// Whether the curves share one B-spline form: degree, knots and
// multiplicities, pole count, none rational or periodic.
bool one_form(const std::vector<Handle(Geom_BSplineCurve)>& curves) {
    const Handle(Geom_BSplineCurve)& first = curves.front();
    for (const Handle(Geom_BSplineCurve)& c : curves) {
        if (c->IsRational() || c->IsPeriodic() || c->Degree() != first->Degree() ||
            c->NbPoles() != first->NbPoles() || c->NbKnots() != first->NbKnots())
            return false;
        for (int k = 1; k <= c->NbKnots(); ++k)
            if (std::fabs(c->Knot(k) - first->Knot(k)) > 1e-12 || c->Multiplicity(k) != first->Multiplicity(k))
                return false;
    }
    return true;
}

// The skinned surface through sections of one form: the sections are placed
// across at the mean chord lengths between their poles, and each row of
// corresponding poles is interpolated across at the v-degree. The surface
// passes through every section. Null when a row cannot be interpolated.
Handle(Geom_BSplineSurface) skin(const std::vector<Handle(Geom_BSplineCurve)>& curves, int v_degree) {
    const int n = static_cast<int>(curves.size()), poles = curves.front()->NbPoles();
    std::vector<double> v(n, 0.0);
    for (int k = 1; k < n; ++k) {
        double sum = 0.0;
        for (int i = 1; i <= poles; ++i) sum += curves[k]->Pole(i).Distance(curves[k - 1]->Pole(i));
        v[k] = v[k - 1] + sum / poles;
    }
    if (!(v.back() > 0.0)) return nullptr;
    for (double& t : v) t /= v.back();
    for (int k = 1; k < n; ++k)
        if (!(v[k] > v[k - 1])) return nullptr;
    std::vector<Handle(Geom_BSplineCurve)> rows;
    for (int i = 1; i <= poles; ++i) {
        std::vector<gp_Pnt> row;
        for (const Handle(Geom_BSplineCurve)& c : curves) row.push_back(c->Pole(i));
        Handle(Geom_BSplineCurve) across = host::interpolate(row, v_degree, false, &v);
        if (across.IsNull()) return nullptr;
        rows.push_back(across);
    }
    // Rows interpolated at the same parameters share one form.
    const Handle(Geom_BSplineCurve)& u = curves.front();
    const Handle(Geom_BSplineCurve)& w = rows.front();
    for (const Handle(Geom_BSplineCurve)& r : rows)
        if (r->NbPoles() != w->NbPoles() || r->NbKnots() != w->NbKnots() || r->Degree() != w->Degree())
            return nullptr;
    TColgp_Array2OfPnt net(1, poles, 1, w->NbPoles());
    for (int i = 1; i <= poles; ++i)
        for (int j = 1; j <= w->NbPoles(); ++j) net.SetValue(i, j, rows[i - 1]->Pole(j));
    TColStd_Array1OfReal uk(1, u->NbKnots()), vk(1, w->NbKnots());
    TColStd_Array1OfInteger um(1, u->NbKnots()), vm(1, w->NbKnots());
    u->Knots(uk);
    u->Multiplicities(um);
    w->Knots(vk);
    w->Multiplicities(vm);
    return new Geom_BSplineSurface(net, uk, vk, um, vm, u->Degree(), w->Degree());
}

}  // namespace

int HM_MODL_create_thru_curves(const HM_STRING_LIST_t* sections, const HM_STRING_LIST_t* spine, int patch_type,
                               int alignment, double alignment_values[6], int v_degree, int v_periodic,
                               int body_type, int boolean_op, const double tolerances[3], const tag_t face_tags[2],
                               const int face_flags[2], tag_t* feature) {
    (void)alignment_values, (void)patch_type, (void)face_tags, (void)face_flags;
    if (!sections || !tolerances || !feature) return HM_ERR_NULL_POINTER;
    *feature = 0;
    if (spine && spine->string_count != 0) return HM_ERR_BAD_ARGUMENT;
    if (sections->string_count < 2 || !sections->curve_counts || !sections->curves) return HM_ERR_BAD_ARGUMENT;
    if (v_degree < 1 || v_degree > 3 || v_periodic != 0 || body_type != 0 || boolean_op != 0 || alignment != 1)
        return HM_ERR_BAD_ARGUMENT;
    if (!host::work_part_data()) return HM_ERR_NO_PART;
    const double tolerance = tolerances[0] > 0.0 ? tolerances[0] : host::distance_tolerance();
    try {
        if (v_degree > 1) {
            // Sections of one string each that share one B-spline form are
            // skinned.
            std::vector<Handle(Geom_BSplineCurve)> curves;
            for (int s = 0, next = 0; s < sections->string_count; ++s) {
                if (sections->curve_counts[s] != 1) {
                    curves.clear();
                    break;
                }
                const host::Object* curve = host::find(sections->curves[next++]);
                if (!curve || curve->curve.IsNull()) return HM_ERR_INVALID_TAG;
                Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(curve->curve);
                if (b.IsNull()) {
                    curves.clear();
                    break;
                }
                curves.push_back(b);
            }
            if (!curves.empty() && one_form(curves)) {
                Handle(Geom_BSplineSurface) surface = skin(curves, v_degree);
                if (!surface.IsNull()) {
                    BRepBuilderAPI_MakeFace face(surface, tolerance);
                    if (!face.IsDone()) return HM_ERR_GEOMETRY;
                    host::make_body(face.Face(), "THRU_CURVES", feature);
                    return 0;
                }
            }
        }
        BRepOffsetAPI_ThruSections loft(false, v_degree == 1, tolerance);
        loft.CheckCompatibility(false);
        if (v_degree > 1) loft.SetMaxDegree(v_degree);
        int next = 0;
        for (int s = 0; s < sections->string_count; ++s) {
            BRepBuilderAPI_MakeWire wire;
            for (int k = 0; k < sections->curve_counts[s]; ++k) {
                const host::Object* curve = host::find(sections->curves[next++]);
                if (!curve || curve->curve.IsNull()) return HM_ERR_INVALID_TAG;
                wire.Add(BRepBuilderAPI_MakeEdge(curve->curve).Edge());
            }
            if (!wire.IsDone()) return HM_ERR_GEOMETRY;
            loft.AddWire(wire.Wire());
        }
        loft.Build();
        if (!loft.IsDone() || loft.Shape().IsNull()) return HM_ERR_GEOMETRY;
        host::make_body(loft.Shape(), "THRU_CURVES", feature);
        return 0;
    } catch (const Standard_Failure&) {
        return HM_ERR_GEOMETRY;
    }
}

int GQ_BODY_create_solid_block(double x, double y, double z, const double* basis, tag_t* body) {
    (void)basis;   // no basis: the block stands at the origin along the axes
    if (!body) return HM_ERR_NULL_POINTER;
    if (!(x > 0.0 && y > 0.0 && z > 0.0)) return HM_ERR_BAD_ARGUMENT;
    if (!host::work_part_data()) return HM_ERR_NO_PART;
    try {
        const double scale = pxsfac[1];   // kernel to part lengths
        *body = host::make_body(BRepPrimAPI_MakeBox(x * scale, y * scale, z * scale).Shape(), "BLOCK");
        return 0;
    } catch (const Standard_Failure&) {
        return HM_ERR_GEOMETRY;
    }
}
