// Faces extracted as sheets, and sewing sheets into one.
#include "core/checks.h"
#include "core/kernel_guard.h"
#include "geometry/bodies.h"

#include "omvra.h"
#include "ostrade.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

int MODL_extract_face(tag_t face, tag_t* sheet) {
    return host::guarded(__func__, [&]() -> int {
        if (!sheet) return HM_ERR_NULL_POINTER;
        if (!host::find(face)) return HM_ERR_INVALID_TAG;
        host::Object* f = host::find_face(face);
        if (!f) return HM_ERR_WRONG_TYPE;
        TopoDS_Shape copy = BRepBuilderAPI_Copy(f->shape).Shape();
        *sheet = host::make_body(copy, "EXTRACT_FACE");
        return 0;
    });
}

namespace {
// Test hook (host_testing::reverse_sewn_free_edges).
bool g_reverse_free_edges = false;
}  // namespace

namespace host {
void reverse_sewn_free_edges(bool on) { g_reverse_free_edges = on; }
}  // namespace host

namespace {
// The edge with its 3D curve and its curve on the face running the other way:
// the same points, the vertices swapped.
TopoDS_Edge reversed_edge(const TopoDS_Edge& edge, const TopoDS_Face& face) {
    double first = 0.0, last = 0.0, first2d = 0.0, last2d = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first2d, last2d);
    if (curve.IsNull() || pcurve.IsNull()) return TopoDS_Edge();
    TopoDS_Vertex start, end;
    TopExp::Vertices(edge, start, end);
    const double tolerance = BRep_Tool::Tolerance(edge);
    BRep_Builder builder;
    TopoDS_Edge reversed;
    builder.MakeEdge(reversed, curve->Reversed(), tolerance);
    builder.UpdateEdge(reversed, pcurve->Reversed(), face, tolerance);
    builder.Range(reversed, curve->ReversedParameter(last), curve->ReversedParameter(first), true);
    builder.Range(reversed, face, pcurve->ReversedParameter(last2d), pcurve->ReversedParameter(first2d));
    builder.Add(reversed, end.Oriented(TopAbs_FORWARD));
    builder.Add(reversed, start.Oriented(TopAbs_REVERSED));
    return reversed;
}

// The sheet with each edge of one face rebuilt running the other way, used
// by its face in the opposite sense: the sheet is the same, as a host that
// rebuilds the sewn sheet's free edges in its own sense hands it back.
TopoDS_Shape with_free_edges_reversed(const TopoDS_Shape& sheet) {
    TopTools_IndexedDataMapOfShapeListOfShape faces_of_edge;
    TopExp::MapShapesAndUniqueAncestors(sheet, TopAbs_EDGE, TopAbs_FACE, faces_of_edge);
    Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
    for (int i = 1; i <= faces_of_edge.Extent(); ++i) {
        if (faces_of_edge(i).Extent() != 1) continue;
        const TopoDS_Edge edge = TopoDS::Edge(faces_of_edge.FindKey(i).Oriented(TopAbs_FORWARD));
        const TopoDS_Edge reversed = reversed_edge(edge, TopoDS::Face(faces_of_edge(i).First()));
        if (!reversed.IsNull()) reshape->Replace(edge, reversed.Oriented(TopAbs_REVERSED));
    }
    return reshape->Apply(sheet);
}

// The connected pieces of a sewing result: the members of a compound, or the
// shape itself.
std::vector<TopoDS_Shape> pieces_of(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Shape> pieces;
    if (shape.ShapeType() == TopAbs_COMPOUND) {
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) pieces.push_back(it.Value());
    } else {
        pieces.push_back(shape);
    }
    return pieces;
}
}  // namespace

int HM_MODL_create_sew(int option, int target_count, const tag_t* targets, int tool_count, const tag_t* tools,
                       double tolerance, int body_type, hm_list_p_t* disjoint, tag_t* feature) {
    return host::guarded(__func__, [&]() -> int {
        if (!targets || !disjoint || !feature || (tool_count > 0 && !tools)) return HM_ERR_NULL_POINTER;
        if (option != 0 || body_type != 0 || target_count != 1 || tool_count < 0) return HM_ERR_BAD_ARGUMENT;
        if (!(tolerance > 0.0) || !host::finite_value(tolerance)) return HM_ERR_BAD_ARGUMENT;
        std::vector<tag_t> bodies{targets[0]};
        bodies.insert(bodies.end(), tools, tools + tool_count);
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (!host::find(bodies[i])) return HM_ERR_INVALID_TAG;
            if (!host::find_body(bodies[i])) return HM_ERR_WRONG_TYPE;
            if (std::count(bodies.begin(), bodies.end(), bodies[i]) > 1) return HM_ERR_BAD_ARGUMENT;
        }
        const tag_t target = bodies[0];
        std::vector<TopoDS_Shape> pieces;
        size_t target_piece = 0;
        BRepBuilderAPI_Sewing sewing(tolerance);
        TopTools_IndexedMapOfShape target_faces;
        TopExp::MapShapes(host::find(target)->shape, TopAbs_FACE, target_faces);
        if (target_faces.Extent() == 0) return HM_ERR_WRONG_TYPE;
        for (tag_t b : bodies) sewing.Add(host::find(b)->shape);
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull()) return HM_ERR_GEOMETRY;
        pieces = pieces_of(sewn);
        // The sewn sheet is the piece that holds the target's first face.
        TopoDS_Shape first = target_faces(1);
        if (sewing.IsModified(first)) first = sewing.Modified(first);
        target_piece = pieces.size();
        for (size_t i = 0; i < pieces.size() && target_piece == pieces.size(); ++i) {
            TopTools_IndexedMapOfShape faces;
            TopExp::MapShapes(pieces[i], TopAbs_FACE, faces);
            if (faces.Contains(first)) target_piece = i;
        }
        if (target_piece == pieces.size()) return HM_ERR_GEOMETRY;
        hm_list_p_t list = nullptr;
        if (int r = HM_MODL_create_list(&list)) return r;
        if (g_reverse_free_edges) pieces[target_piece] = with_free_edges_reversed(pieces[target_piece]);
        host::replace_body_shape(target, pieces[target_piece]);
        for (size_t i = 1; i < bodies.size(); ++i) host::erase(bodies[i]);
        for (size_t i = 0; i < pieces.size(); ++i)
            if (i != target_piece) HM_MODL_put_list_item(list, host::make_body(pieces[i], "SEW"));
        *feature = host::create_feature("SEW", target).tag;
        *disjoint = list;
        return 0;
    });
}
