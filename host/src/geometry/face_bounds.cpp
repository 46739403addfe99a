// The box that holds a face. The kernel boxes a face from its surface over
// the face's parameters; on a torus that box can leave out part of the patch
// (of 2,000 generated patches three in ten stuck out of it, by up to 110 mm
// on tori of metres), so that a line crossing the patch there is taken for
// one passing it by. On a torus the box is made here from the extreme points
// of the patch over the face's parameter box instead: along each axis of the
// model the largest and least coordinate over the patch lie at a corner, at
// a point of its boundary circles where the circle runs square to that axis,
// inside the patch where the torus's normal lies along the axis, or (on a
// spindle torus) at the points where the tube passes the torus's axis.
#include "geometry/face_bounds.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <ElSLib.hxx>
#include <gp.hxx>
#include <gp_Torus.hxx>

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// An axis of the model whose direction lies along the torus's axis within
// this (sine of the angle): every point of a parallel is then extreme.
constexpr double kAlongAxis = 1e-12;

struct Patch {
    double u0, u1, v0, v1;

    // The angle moved by whole turns into [lo, hi]; false when no turn of it lies there.
    static bool into(double& a, double lo, double hi) {
        a = lo + std::fmod(a - lo, 2.0 * M_PI);
        if (a < lo) a += 2.0 * M_PI;
        return a <= hi;
    }
};

// The torus patch's extreme points along the direction e (given in the
// torus's frame as ex, ey, ez), added to the box.
void add_extremes(const gp_Torus& torus, const Patch& p, double ex, double ey, double ez, Bnd_Box& box) {
    const gp_Ax3& frame = torus.Position();
    const double R = torus.MajorRadius(), r = torus.MinorRadius();
    auto add = [&](double u, double v) {
        if (!Patch::into(u, p.u0, p.u1) || !Patch::into(v, p.v0, p.v1)) return;
        box.Add(ElSLib::TorusValue(u, v, frame, R, r));
    };
    const double h = std::hypot(ex, ey);
    const double uc = 0.5 * (p.u0 + p.u1);
    // Across the axis the coordinate is extreme where the circles about the
    // axis meet the half-planes of e's direction; along it, anywhere about it.
    const double ue = h > kAlongAxis ? std::atan2(ey, ex) : uc;
    // Inside: the torus's normal along +-e.
    add(ue, std::atan2(ez, h));
    add(ue, std::atan2(-ez, -h));
    add(ue + M_PI, std::atan2(ez, -h));
    add(ue + M_PI, std::atan2(-ez, h));
    // Where the tube passes the axis (a spindle torus) the torus has two
    // points on the axis, extreme in no direction of its normal.
    if (R < r) {
        const double apex = std::acos(-R / r);
        add(uc, apex);
        add(uc, -apex);
    }
    // The boundary circles about the axis (v fixed): extreme in the
    // half-planes of e's direction.
    for (double v : {p.v0, p.v1}) {
        add(ue, v);
        add(ue + M_PI, v);
    }
    // The boundary circles about the tube (u fixed): extreme where the
    // tube's radius lies along e's component in the circle's plane.
    for (double u : {p.u0, p.u1}) {
        const double w = std::cos(u) * ex + std::sin(u) * ey;
        add(u, std::atan2(ez, w));
        add(u, std::atan2(-ez, -w));
    }
    for (double u : {p.u0, p.u1})
        for (double v : {p.v0, p.v1}) add(u, v);
}

}  // namespace

Bnd_Box face_box(const TopoDS_Face& face) {
    Bnd_Box box;
    const BRepAdaptor_Surface surface(face, false);
    if (surface.GetType() != GeomAbs_Torus) {
        BRepBndLib::Add(face, box, false);   // widened by the tolerances of the face and its edges
        return box;
    }
    const gp_Torus torus = surface.Torus();
    Patch p{};
    BRepTools::UVBounds(face, p.u0, p.u1, p.v0, p.v1);
    const gp_Ax3& frame = torus.Position();
    for (const gp_Dir axis : {gp::DX(), gp::DY(), gp::DZ()})
        add_extremes(torus, p, axis.Dot(frame.XDirection()), axis.Dot(frame.YDirection()), axis.Dot(frame.Direction()),
                     box);
    box.Enlarge(BRep_Tool::Tolerance(face));
    return box;
}

Bnd_Box shape_box(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face& face = TopoDS::Face(e.Current());
        if (BRepAdaptor_Surface(face, false).GetType() == GeomAbs_Torus) box.Add(face_box(face));
    }
    return box;
}

bool face_fills_rectangle(const TopoDS_Face& face, double u0, double u1, double v0, double v1) {
    int wires = 0;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) ++wires;
    if (wires != 1) return false;
    const double eu = Precision::PConfusion() * std::max(1.0, u1 - u0);
    const double ev = Precision::PConfusion() * std::max(1.0, v1 - v0);
    const auto on = [](double x, double side, double within) { return std::fabs(x - side) <= within; };
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        double first = 0.0, last = 0.0;
        Handle(Geom2d_Curve) on_surface = BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last);
        if (on_surface.IsNull()) return false;
        Handle(Geom2d_Curve) basis = on_surface;
        while (basis->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)))
            basis = Handle(Geom2d_TrimmedCurve)::DownCast(basis)->BasisCurve();
        if (!basis->IsKind(STANDARD_TYPE(Geom2d_Line))) return false;
        const gp_Pnt2d a = on_surface->Value(first), b = on_surface->Value(last);
        const bool along_side = (on(a.X(), u0, eu) && on(b.X(), u0, eu)) || (on(a.X(), u1, eu) && on(b.X(), u1, eu)) ||
                                (on(a.Y(), v0, ev) && on(b.Y(), v0, ev)) || (on(a.Y(), v1, ev) && on(b.Y(), v1, ev));
        if (!along_side) return false;
    }
    return true;
}

}  // namespace host
