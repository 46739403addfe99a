// Bodies, their faces and edges: tags of the topology, topology queries,
// face properties, kernel entities and kernel types.
#include "core/checks.h"
#include "core/kernel_guard.h"
#include "geometry/bodies.h"
#include "geometry/face_projection.h"

#include "ambrith.h"
#include "geometry/geometry.h"
#include "nethrow.h"
#include "omvra.h"
#include "quillon.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Each edge of a plane face keeps its curve on the plane. The kernel reads an
// edge on a plane without one by projecting its curve there afresh at every
// reading, and its Booleans (which leave their operands as they are) and
// distances read each edge of a face many times: a view bounded by a spline
// of many spans was projected tens of thousands of times in one restriction's
// subtractions. The stored curve is the one the reading would project.
void keep_curves_on_planes(const TopoDS_Shape& shape) {
    if (shape.IsNull()) return;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        TopLoc_Location location;
        // Only faces lying on a Geom_Plane are handled; faces on any other surface keep their
        // edges as they are. The location filled in by BRep_Tool::Surface is not used.
        if (Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, location)).IsNull()) continue;
        for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
            // Degenerated edges, which collapse to a point such as a seam at a pole, are skipped;
            // there is no curve on them to put on the plane.
            if (BRep_Tool::Degenerated(edge)) continue;
            try {
                // Stores on the edge, for this face, the 2D curve that a later reading would
                // otherwise project afresh. A failure on one edge is caught so the remaining edges
                // of the face and of the shape still get their curves.
                BRepLib::BuildPCurveForEdgeOnPlane(edge, face);
            } catch (const Standard_Failure&) {
                // Left to be projected at each reading, as before.
            }
        }
    }
}

}  // namespace

// Stores plane curves on the shape first, then creates a solid body object holding it and a
// feature of `feature_kind` tied to the body's tag. The feature's tag goes to *feature only when
// that pointer is non-null, and the body's tag is returned.
tag_t make_body(const TopoDS_Shape& shape, const char* feature_kind, tag_t* feature) {
    keep_curves_on_planes(shape);
    Object& body = create(HM_solid_type, HM_solid_body_subtype);
    body.shape = shape;
    tag_t tag = body.tag;
    tag_t f = create_feature(feature_kind, tag).tag;
    if (feature) *feature = f;
    return tag;
}

// An unknown tag changes nothing. The face and edge objects tagged from the old shape are erased
// only after the new shape is set. With subtags_made cleared, the next topology query tags the new
// shape afresh, and the old face and edge tags no longer resolve.
void replace_body_shape(tag_t tag, const TopoDS_Shape& shape) {
    Object* body = find_body(tag);
    if (!body) return;
    // Copied before clearing, since the erase loop runs after subtags has already been emptied.
    std::vector<tag_t> old = body->subtags;
    body->subtags.clear();
    body->subtags_made = false;
    keep_curves_on_planes(shape);
    body->shape = shape;
    for (tag_t t : old) erase(t);
}

// An object is found only when it has the solid type and exactly this subtype. A tag of another
// kind yields null, which the public calls below turn into HM_ERR_WRONG_TYPE.
static Object* find_solid(tag_t tag, int subtype) {
    Object* o = find(tag, HM_solid_type);
    return (o && o->subtype == subtype) ? o : nullptr;
}

Object* find_body(tag_t tag) { return find_solid(tag, HM_solid_body_subtype); }
Object* find_face(tag_t tag) { return find_solid(tag, HM_solid_face_subtype); }
Object* find_edge(tag_t tag) { return find_solid(tag, HM_solid_edge_subtype); }

// Creates the face and edge objects of a body at most once per shape, as subtags_made guards. Each
// is placed in the body's part and owned by the body. The indexed maps hold each shared subshape
// once. For a cube, each of the 12 edges bounds two faces but is mapped once, giving 6 face tags
// and then 12 edge tags, 18 in all.
void tag_topology(Object& body) {
    if (body.subtags_made) return;
    TopTools_IndexedMapOfShape faces, edges;
    TopExp::MapShapes(body.shape, TopAbs_FACE, faces);
    TopExp::MapShapes(body.shape, TopAbs_EDGE, edges);
    const tag_t body_tag = body.tag;
    const tag_t part = body.part;
    std::vector<tag_t> tags;
    auto add = [&](const TopoDS_Shape& s, int subtype) {
        Object& o = create(HM_solid_type, subtype, part);
        o.shape = s;
        set_owner(o, body_tag);
        tags.push_back(o.tag);
    };
    // All faces are created before all edges, in map order, so subtags lists faces first.
    for (int i = 1; i <= faces.Extent(); ++i) add(faces(i), HM_solid_face_subtype);
    for (int i = 1; i <= edges.Extent(); ++i) add(edges(i), HM_solid_edge_subtype);
    // create() may not move existing objects (std::map), so `body` is still valid.
    body.subtags = tags;
    // Set only after the tags are stored, so a body is never marked tagged with an empty list from
    // a partial run.
    body.subtags_made = true;
}

// Keeps the body's subtags of one subtype, in the order tag_topology made them. An unknown body
// gives an empty vector, and subtags whose object can no longer be found are skipped.
static std::vector<tag_t> topology_of(tag_t tag, int subtype) {
    std::vector<tag_t> out;
    Object* body = find_body(tag);
    if (!body) return out;
    tag_topology(*body);
    for (tag_t t : body->subtags) {
        Object* o = find(t);
        if (o && o->subtype == subtype) out.push_back(t);
    }
    return out;
}

std::vector<tag_t> body_faces(tag_t body) { return topology_of(body, HM_solid_face_subtype); }
std::vector<tag_t> body_edges(tag_t body) { return topology_of(body, HM_solid_edge_subtype); }

// Searches every subtag linearly for an object whose shape IsSame the given one: the same subshape
// and location, whatever the orientation. Returns 0 for an unknown body, a null shape or no match.
tag_t tag_of_subshape(tag_t tag, const TopoDS_Shape& shape) {
    Object* body = find_body(tag);
    if (!body || shape.IsNull()) return 0;
    tag_topology(*body);
    for (tag_t t : body->subtags) {
        Object* o = find(t);
        if (o && o->shape.IsSame(shape)) return t;
    }
    return 0;
}

// A loose edge has no face above it. A loose vertex lies on no edge, whether absent from
// vertex_edges or present with an empty list. A shape with faces is manifold unless it has loose
// edges or vertices, and is then general. With edges but no faces it is a wire unless a vertex is
// loose. With vertices only it is minimum, and with nothing at all it is general. For example, a
// box is manifold, a single edge is a wire and a lone vertex is minimum.
int body_kernel_type(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape faces, vertices;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces, vertex_edges;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    TopExp::MapShapesAndAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges);
    bool loose_edges = false;
    for (int i = 1; i <= edge_faces.Extent(); ++i)
        if (edge_faces(i).IsEmpty()) loose_edges = true;
    bool loose_vertices = false;
    for (int i = 1; i <= vertices.Extent(); ++i)
        if (!vertex_edges.Contains(vertices(i)) || vertex_edges.FindFromKey(vertices(i)).IsEmpty())
            loose_vertices = true;
    if (faces.Extent() > 0) return (loose_edges || loose_vertices) ? kBodyTypeGeneral : kBodyTypeManifold;
    if (edge_faces.Extent() > 0) return loose_vertices ? kBodyTypeGeneral : kBodyTypeWire;
    return vertices.Extent() > 0 ? kBodyTypeMinimum : kBodyTypeGeneral;
}

// A feature stands for its body's shape, and any other object for its own shape. The result is a
// null shape for an unknown tag, a feature whose data is not FeatureData (any_cast on a pointer
// then gives null), or a feature whose body is gone.
TopoDS_Shape operand_shape(tag_t tag) {
    Object* o = find(tag);
    if (!o) return TopoDS_Shape();
    if (o->type == HM_feature_type) {
        const FeatureData* f = std::any_cast<FeatureData>(&o->data);
        Object* body = f ? find(f->body) : nullptr;
        return body ? shape_of(*body) : TopoDS_Shape();
    }
    return shape_of(*o);
}

}  // namespace host

using host::Object;

namespace {

void put(const gp_XYZ& v, double out[3]) {
    out[0] = v.X();
    out[1] = v.Y();
    out[2] = v.Z();
}

// Maps a value to its fraction of [lo, hi]; a range with hi <= lo gives 0. For example, lo 2, hi 6
// and value 5 give 0.75. Values outside the range give fractions outside 0..1.
double normalise(double value, double lo, double hi) { return hi > lo ? (value - lo) / (hi - lo) : 0.0; }

}  // namespace

/* ---- topology ---- */

int HM_MODL_ask_body_faces(tag_t body, hm_list_p_t* faces) {
    // Checks run in order: null output, then unknown tag (HM_ERR_INVALID_TAG), then a known tag
    // that is not a body (HM_ERR_WRONG_TYPE).
    return host::guarded(__func__, [&]() -> int {
        if (!faces) return HM_ERR_NULL_POINTER;
        Object* o = host::find(body);
        if (!o) return HM_ERR_INVALID_TAG;
        if (!host::find_body(body)) return HM_ERR_WRONG_TYPE;
        return host::new_list(host::body_faces(body), faces);
    });
}

int HM_MODL_ask_body_edges(tag_t body, hm_list_p_t* edges) {
    return host::guarded(__func__, [&]() -> int {
        if (!edges) return HM_ERR_NULL_POINTER;
        Object* o = host::find(body);
        if (!o) return HM_ERR_INVALID_TAG;
        if (!host::find_body(body)) return HM_ERR_WRONG_TYPE;
        return host::new_list(host::body_edges(body), edges);
    });
}

// Each edge of the face is turned back into a tag by searching the owning body's subtags. An edge
// with no matching tag is left out of the list.
int HM_MODL_ask_face_edges(tag_t face, hm_list_p_t* edges) {
    return host::guarded(__func__, [&]() -> int {
        if (!edges) return HM_ERR_NULL_POINTER;
        if (!host::find(face)) return HM_ERR_INVALID_TAG;
        Object* f = host::find_face(face);
        if (!f) return HM_ERR_WRONG_TYPE;
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(f->shape, TopAbs_EDGE, map);
        const tag_t body = f->owner;
        std::vector<tag_t> tags;
        for (int i = 1; i <= map.Extent(); ++i)
            if (tag_t t = host::tag_of_subshape(body, map(i))) tags.push_back(t);
        return host::new_list(tags, edges);
    });
}

// Scans every face of the owning body and keeps those whose edge map contains this edge. Because
// map membership ignores orientation, both faces that share an edge are found.
int HM_MODL_ask_edge_faces(tag_t edge, hm_list_p_t* faces) {
    return host::guarded(__func__, [&]() -> int {
        if (!faces) return HM_ERR_NULL_POINTER;
        if (!host::find(edge)) return HM_ERR_INVALID_TAG;
        Object* e = host::find_edge(edge);
        if (!e) return HM_ERR_WRONG_TYPE;
        const TopoDS_Shape edge_shape = e->shape;
        std::vector<tag_t> tags;
        for (tag_t f : host::body_faces(e->owner)) {
            TopTools_IndexedMapOfShape map;
            TopExp::MapShapes(host::find(f)->shape, TopAbs_EDGE, map);
            if (map.Contains(edge_shape)) tags.push_back(f);
        }
        return host::new_list(tags, faces);
    });
}

int HM_MODL_ask_face_body(tag_t face, tag_t* body) {
    return host::guarded(__func__, [&]() -> int {
        if (!body) return HM_ERR_NULL_POINTER;
        if (!host::find(face)) return HM_ERR_INVALID_TAG;
        Object* f = host::find_face(face);
        if (!f) return HM_ERR_WRONG_TYPE;
        *body = f->owner;
        return 0;
    });
}

// A closed edge, such as a full circle, has the same vertex at both ends: both points are equal
// and the count is 1. An edge missing either end vertex gives HM_ERR_GEOMETRY.
int HM_MODL_ask_edge_verts(tag_t edge, double point1[3], double point2[3], int* vertex_count) {
    return host::guarded(__func__, [&]() -> int {
        if (!point1 || !point2 || !vertex_count) return HM_ERR_NULL_POINTER;
        if (!host::find(edge)) return HM_ERR_INVALID_TAG;
        Object* e = host::find_edge(edge);
        if (!e) return HM_ERR_WRONG_TYPE;
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(TopoDS::Edge(e->shape), v1, v2);
        if (v1.IsNull() || v2.IsNull()) return HM_ERR_GEOMETRY;
        put(BRep_Tool::Pnt(v1).XYZ(), point1);
        put(BRep_Tool::Pnt(v2).XYZ(), point2);
        *vertex_count = v1.IsSame(v2) ? 1 : 2;
        return 0;
    });
}

/* ---- faces ---- */

int HM_MODL_ask_face_props(tag_t face, const double parm[2], double point[3], double u1[3], double v1[3],
                           double u2[3], double v2[3], double unit_normal[3], double radii[2]) {
    // parm is a fraction of the face's parameter box. With u from 0 to 10, parm[0] = 0.5 gives u =
    // 5. The derivatives are scaled per unit of that fraction: first derivatives by the span, so
    // d1u is multiplied by 10, and second derivatives by the span squared.
    return host::guarded(__func__, [&]() -> int {
        if (!parm || !point || !u1 || !v1 || !u2 || !v2 || !unit_normal || !radii) return HM_ERR_NULL_POINTER;
        if (!host::finite_values(parm, 2)) return HM_ERR_BAD_ARGUMENT;
        if (!host::find(face)) return HM_ERR_INVALID_TAG;
        Object* f = host::find_face(face);
        if (!f) return HM_ERR_WRONG_TYPE;
        const TopoDS_Face shape = TopoDS::Face(f->shape);
        double umin, umax, vmin, vmax;
        host::face_parameter_box(shape, umin, umax, vmin, vmax);
        const double du = umax - umin, dv = vmax - vmin;
        const double u = umin + parm[0] * du, v = vmin + parm[1] * dv;
        const BRepAdaptor_Surface& surface = host::face_surface(shape);
        gp_Pnt p;
        gp_Vec d1u, d1v, d2u, d2v, d2uv;
        surface.D2(u, v, p, d1u, d1v, d2u, d2v, d2uv);
        BRepLProp_SLProps props(surface, u, v, 2, 1.0e-9);
        // The normal is requested at the given tolerance; where it cannot be computed there, the
        // call fails with HM_ERR_GEOMETRY.
        if (!props.IsNormalDefined()) return HM_ERR_GEOMETRY;
        // A reversed face flips the sign of its normal and curvatures, so they follow the face and
        // not its underlying surface.
        const double sense = shape.Orientation() == TopAbs_REVERSED ? -1.0 : 1.0;
        put(p.XYZ(), point);
        put(d1u.XYZ() * du, u1);
        put(d1v.XYZ() * dv, v1);
        put(d2u.XYZ() * du * du, u2);
        put(d2v.XYZ() * dv * dv, v2);
        put(props.Normal().XYZ() * sense, unit_normal);
        double k1 = 0.0, k2 = 0.0;
        if (props.IsCurvatureDefined()) {
            k1 = props.MaxCurvature() * sense;
            k2 = props.MinCurvature() * sense;
        }
        // The curvature of larger magnitude comes first, so the smaller radius leads. A near-zero
        // curvature gives radius 0. On a cylinder of radius 5 the curvatures are 0.2 in magnitude
        // and 0, so the radii are 5 in magnitude and 0.
        if (std::fabs(k2) > std::fabs(k1)) std::swap(k1, k2);
        radii[0] = std::fabs(k1) > 1.0e-12 ? 1.0 / k1 : 0.0;
        radii[1] = std::fabs(k2) > 1.0e-12 ? 1.0 / k2 : 0.0;
        return 0;
    });
}

// When nearest_on_face fails, the distance from a vertex at ref_point to the face is used instead.
// A foot inside the face gives its parameters directly. A foot on an edge or vertex has its
// parameters recovered by projecting the point onto the face's surface. The result is normalised
// over the same parameter box that HM_MODL_ask_face_props maps back from.
int HM_MODL_ask_face_parm(tag_t face, const double ref_point[3], double parm[2], double face_point[3]) {
    return host::guarded(__func__, [&]() -> int {
        if (!ref_point || !parm || !face_point) return HM_ERR_NULL_POINTER;
        if (!host::find(face)) return HM_ERR_INVALID_TAG;
        Object* f = host::find_face(face);
        if (!f) return HM_ERR_WRONG_TYPE;
        const TopoDS_Face shape = TopoDS::Face(f->shape);
        const gp_Pnt ref(ref_point[0], ref_point[1], ref_point[2]);
        double u = 0.0, v = 0.0;
        gp_Pnt p;
        if (!host::nearest_on_face(shape, ref, u, v, p)) {
            // No surface foot and no edge to measure to: the kernel's own
            // minimum distance.
            BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(ref).Vertex(), shape);
            if (!dist.IsDone() || dist.NbSolution() < 1) return HM_ERR_GEOMETRY;
            p = dist.PointOnShape2(1);
            if (dist.SupportTypeShape2(1) == BRepExtrema_IsInFace) {
                dist.ParOnFaceS2(1, u, v);
            } else {
                ShapeAnalysis_Surface analysis(BRep_Tool::Surface(shape));
                gp_Pnt2d uv = analysis.ValueOfUV(p, 1.0e-9);
                u = uv.X();
                v = uv.Y();
            }
        }
        double umin, umax, vmin, vmax;
        host::face_parameter_box(shape, umin, umax, vmin, vmax);
        parm[0] = normalise(u, umin, umax);
        parm[1] = normalise(v, vmin, vmax);
        put(p.XYZ(), face_point);
        return 0;
    });
}

/* ---- kernel entities ---- */

tag_t es7010_occ(tag_t body) { return host::find_body(body) ? body : 0; }

tag_t PX_ask_ptag_of_kw_eid(tag_t object) {
    return host::guarded_value<tag_t>(__func__, 0, [&]() -> tag_t {
        return (host::find_face(object) || host::find_edge(object)) ? object : 0;
    });
}

// A null shape is refused with HM_ERR_GEOMETRY before it is classified.
int GQ_BODY_ask_type(tag_t body, int* type) {
    return host::guarded(__func__, [&]() -> int {
        if (!type) return HM_ERR_NULL_POINTER;
        if (!host::find(body)) return HM_ERR_INVALID_TAG;
        Object* b = host::find_body(body);
        if (!b) return HM_ERR_WRONG_TYPE;
        if (b->shape.IsNull()) return HM_ERR_GEOMETRY;
        *type = host::body_kernel_type(b->shape);
        return 0;
    });
}

// count and the array both come from one vector, so they agree. The faces come in the same order
// as from HM_MODL_ask_body_faces.
int GQ_BODY_ask_faces(tag_t body, int* count, tag_t** faces) {
    return host::guarded(__func__, [&]() -> int {
        if (!count || !faces) return HM_ERR_NULL_POINTER;
        if (!host::find(body)) return HM_ERR_INVALID_TAG;
        if (!host::find_body(body)) return HM_ERR_WRONG_TYPE;
        const std::vector<tag_t> tags = host::body_faces(body);
        *count = static_cast<int>(tags.size());
        *faces = host::tag_array(tags);
        return 0;
    });
}
