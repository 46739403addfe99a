// The STEP export fixture: what it writes is read back with the kernel's own
// STEP readers and measured there (shapes, names, volumes, lengths), so
// that the file holds the part's geometry in the part's units, not merely
// something that parses.
#include "hm_vd_ws.h"
#include "host_fixture.h"
#include "omvra.h"
#include "quillon.h"
#include "test_helpers.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// What a STEP file holds, read back with lengths in millimetres: its
// shapes by name with their kind, volume (solids) or length (edges) and,
// for a vertex, its position.
struct ReadShape {
    TopAbs_ShapeEnum kind = TopAbs_SHAPE;
    double volume = 0.0;
    double length = 0.0;
    gp_Pnt vertex;
};

double volume_of(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

double length_of(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::LinearProperties(shape, props);
    return props.Mass();
}

// The free shapes of the file, each with its product name ("(unnamed)"
// without one), read through the assembly document with lengths in
// millimetres.
std::vector<std::pair<std::string, TopoDS_Shape>> read_products(const std::string& path) {
    std::vector<std::pair<std::string, TopoDS_Shape>> products;
    STEPCAFControl_Reader reader;
    reader.SetNameMode(true);
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return products;
    Handle(TDocStd_Document) document = new TDocStd_Document("MDTV-XCAF");
    if (!reader.Transfer(document)) return products;
    Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    TDF_LabelSequence labels;
    tool->GetFreeShapes(labels);
    for (int i = 1; i <= labels.Length(); ++i) {
        Handle(TDataStd_Name) name;
        std::string text = "(unnamed)";
        if (labels.Value(i).FindAttribute(TDataStd_Name::GetID(), name))
            text = TCollection_AsciiString(name->Get()).ToCString();
        products.emplace_back(text, tool->GetShape(labels.Value(i)));
    }
    return products;
}

// The free shapes of the file by name.
std::map<std::string, ReadShape> read_named_shapes(const std::string& path) {
    std::map<std::string, ReadShape> shapes;
    for (const auto& [text, shape] : read_products(path)) {
        ReadShape read;
        read.kind = shape.ShapeType();
        // A single vertex or edge may come back wrapped in a compound.
        if (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More()) {
            read.kind = TopAbs_SOLID;
            read.volume = volume_of(shape);
        } else if (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More()) {
            read.kind = TopAbs_EDGE;
            read.length = length_of(shape);
        } else if (TopExp_Explorer vertices(shape, TopAbs_VERTEX); vertices.More()) {
            read.kind = TopAbs_VERTEX;
            read.vertex = BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current()));
        }
        shapes[text] = read;
    }
    return shapes;
}

// The products of the file by name: how many carry it and the total length
// of their edges.
struct Products {
    int count = 0;
    double length = 0.0;
};
std::map<std::string, Products> products_by_name(const std::string& path) {
    std::map<std::string, Products> products;
    for (const auto& [text, shape] : read_products(path)) {
        Products& p = products[text];
        ++p.count;
        p.length += length_of(shape);
    }
    return products;
}

class StepWriterTest : public HostTest {
protected:
    support::ScratchDirectory scratch_{"step_writer"};

    tag_t named(tag_t object, const char* name) {
        EXPECT_EQ(HM_OBJ_set_name(object, name), 0);
        return object;
    }
};

TEST_F(StepWriterTest, BoxAndNamedLineReadBackWithTheirVolumeAndLength) {
    const double corner[3] = {10, 20, 30}, size[3] = {40, 50, 60};
    named(host_testing::make_box(corner, size), "SEAT_BLOCK");
    named(host_testing::make_line({0, 0, 0}, {300, 400, 0}), "SOLE_LINE");
    const std::string path = scratch_.path("box_and_line.step");
    ASSERT_EQ(host_testing::write_step(path.c_str()), 2);

    // The plain reader: one root per object, the box a solid of 40 x 50 x 60.
    STEPControl_Reader reader;
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    EXPECT_EQ(reader.NbRootsForTransfer(), 2);
    reader.TransferRoots();
    ASSERT_EQ(reader.NbShapes(), 2);
    double volume = 0.0;
    int solids = 0;
    for (int i = 1; i <= reader.NbShapes(); ++i)
        for (TopExp_Explorer e(reader.Shape(i), TopAbs_SOLID); e.More(); e.Next(), ++solids)
            volume += volume_of(e.Current());
    EXPECT_EQ(solids, 1);
    EXPECT_NEAR(volume, 120000.0, 120000.0 * 1e-6);

    // The names travel with the shapes: the line is a 500 mm edge.
    const auto shapes = read_named_shapes(path);
    ASSERT_EQ(shapes.size(), 2u);
    ASSERT_EQ(shapes.count("SEAT_BLOCK"), 1u);
    EXPECT_EQ(shapes.at("SEAT_BLOCK").kind, TopAbs_SOLID);
    EXPECT_NEAR(shapes.at("SEAT_BLOCK").volume, 120000.0, 120000.0 * 1e-6);
    ASSERT_EQ(shapes.count("SOLE_LINE"), 1u);
    EXPECT_EQ(shapes.at("SOLE_LINE").kind, TopAbs_EDGE);
    EXPECT_NEAR(shapes.at("SOLE_LINE").length, 500.0, 1e-6);
    ExpectNoLeaks();
}

TEST_F(StepWriterTest, EveryKindOfVisibleObjectIsWrittenAndBlankedOnesAreNot) {
    const double corner[3] = {0, 0, 0}, u[3] = {100, 0, 0}, v[3] = {0, 0, 80};
    named(host_testing::make_planar_sheet(corner, u, v), "PEDAL_PAD");
    // A quarter of a circle of radius 200: 100 pi long.
    named(host_testing::make_arc({0, 0, 0}, 200, 0, kPi / 2), "SEAT_ARC");
    // A half ellipse of semi-axes 30 and 30 is a half circle: 30 pi long.
    named(host_testing::make_ellipse({0, 0, 0}, 30, 30, {1, 0, 0}, {0, 1, 0}, 0, kPi), "HALF_ELLIPSE");
    // A straight spline through three collinear points: 20 long.
    named(host_testing::make_spline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, 2), "STRAIGHT_SPLINE");
    named(host_testing::make_point({913.7, -370, 270}), "SGRP");

    const double sphere_centre[3] = {0, 0, 0};
    const tag_t hidden_sphere = named(host_testing::make_sphere(sphere_centre, 50), "HIDDEN_SPHERE");
    const tag_t hidden_line = named(host_testing::make_line({0, 0, 0}, {1, 0, 0}), "HIDDEN_LINE");
    ASSERT_EQ(HM_OBJ_set_blank_status(hidden_sphere, true), 0);
    ASSERT_EQ(HM_OBJ_set_blank_status(hidden_line, true), 0);
    // A plane has no bounded shape: it is not written either.
    host_testing::make_plane({0, 0, 0}, {0, 0, 1});

    const std::string path = scratch_.path("kinds.step");
    ASSERT_EQ(host_testing::write_step(path.c_str()), 5);
    const auto shapes = read_named_shapes(path);
    EXPECT_EQ(shapes.size(), 5u);
    EXPECT_EQ(shapes.count("HIDDEN_SPHERE"), 0u);
    EXPECT_EQ(shapes.count("HIDDEN_LINE"), 0u);

    struct Curve {
        const char* name;
        double length;
    } curves[] = {{"SEAT_ARC", 100 * kPi}, {"HALF_ELLIPSE", 30 * kPi}, {"STRAIGHT_SPLINE", 20.0}};
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(shapes.count(c.name), 1u);
        EXPECT_EQ(shapes.at(c.name).kind, TopAbs_EDGE);
        EXPECT_NEAR(shapes.at(c.name).length, c.length, 1e-6);
    }
    ASSERT_EQ(shapes.count("PEDAL_PAD"), 1u);
    EXPECT_NE(shapes.at("PEDAL_PAD").kind, TopAbs_SOLID);
    ASSERT_EQ(shapes.count("SGRP"), 1u);
    ASSERT_EQ(shapes.at("SGRP").kind, TopAbs_VERTEX);
    EXPECT_LT(shapes.at("SGRP").vertex.Distance(gp_Pnt(913.7, -370, 270)), 1e-9);
    ExpectNoLeaks();
}

// An inch part's geometry keeps its size: read back in millimetres, a
// 2 x 3 x 4 inch box holds 24 cubic inches.
class InchStepWriterTest : public StepWriterTest {
protected:
    InchStepWriterTest() { inches_ = true; }
};

TEST_F(InchStepWriterTest, InchPartReadsBackInItsOwnSize) {
    const double corner[3] = {0, 0, 0}, size[3] = {2, 3, 4};
    named(host_testing::make_box(corner, size), "BOX");
    const std::string path = scratch_.path("inches.step");
    ASSERT_EQ(host_testing::write_step(path.c_str()), 1);
    const auto shapes = read_named_shapes(path);
    ASSERT_EQ(shapes.count("BOX"), 1u);
    const double mm3 = 24.0 * 25.4 * 25.4 * 25.4;
    EXPECT_NEAR(shapes.at("BOX").volume, mm3, mm3 * 1e-6);
}

TEST_F(StepWriterTest, ObjectsWithoutANameAreProductsNamedForTheirLayerAndKind) {
    const double corner[3] = {0, 0, 0}, size[3] = {10, 10, 10};
    const tag_t box = host_testing::make_box(corner, size);
    const tag_t line = host_testing::make_line({0, 0, 0}, {30, 40, 0});
    const tag_t point = host_testing::make_point({1, 2, 3});
    ASSERT_EQ(HM_OBJ_set_layer(box, 7), 0);
    ASSERT_EQ(HM_OBJ_set_layer(line, 42), 0);
    ASSERT_EQ(HM_OBJ_set_layer(point, 42), 0);
    named(host_testing::make_line({0, 0, 0}, {0, 0, 5}), "NAMED_ON_LAYER_42");
    const std::string path = scratch_.path("unnamed.step");
    ASSERT_EQ(host_testing::write_step(path.c_str()), 4);
    const auto shapes = read_named_shapes(path);
    ASSERT_EQ(shapes.size(), 4u);
    struct Expected {
        const char* name;
        TopAbs_ShapeEnum kind;
    } expected[] = {{"layer 7 body", TopAbs_SOLID},
                    {"layer 42 curve", TopAbs_EDGE},
                    {"layer 42 point", TopAbs_VERTEX},
                    {"NAMED_ON_LAYER_42", TopAbs_EDGE}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(shapes.count(e.name), 1u);
        EXPECT_EQ(shapes.at(e.name).kind, e.kind);
    }
    EXPECT_NEAR(shapes.at("layer 7 body").volume, 1000.0, 1e-6);
    EXPECT_NEAR(shapes.at("layer 42 curve").length, 50.0, 1e-9);
    ExpectNoLeaks();
}

TEST_F(StepWriterTest, CurvesBetweenTwoPointsAreNamedEitherWayRoundAndNamedOnesKeepTheirNames) {
    const tag_t along = host_testing::make_line({0, 0, 0}, {10, 0, 0});
    const tag_t against = host_testing::make_line({10, 0, 0}, {0, 0, 0});
    const tag_t kept = named(host_testing::make_line({0, 0, 0}, {10, 0, 0}), "KEPT");
    const tag_t elsewhere = host_testing::make_line({0, 0, 0}, {10, 1e-3, 0});
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    // Asked for one, the first made of the unnamed ones takes the name.
    const tag_t third = host_testing::make_line({0, 0, 0}, {10, 0, 0});
    const tag_t fourth = host_testing::make_line({10, 0, 0}, {0, 0, 0});
    EXPECT_EQ(host_testing::name_curves_between(a, b, "FIRST_AB", 1e-6, 0, 1), 1);
    EXPECT_EQ(host_testing::name_curves_between(a, b, "EDGE_AB", 1e-6), 3);
    struct Case {
        tag_t curve;
        const char* name;
    } cases[] = {{along, "FIRST_AB"}, {against, "EDGE_AB"}, {kept, "KEPT"},
                 {elsewhere, ""},     {third, "EDGE_AB"},   {fourth, "EDGE_AB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char name[64] = "";
        ASSERT_EQ(HM_OBJ_ask_name(c.curve, name, sizeof name), 0);
        EXPECT_STREQ(name, c.name);
    }
}

// A windshield run on a small raked glass: its test area's and flat
// pattern's curves, picked by their ends from the run's point lists and
// named, are products of those names in the file.
TEST_F(StepWriterTest, WindshieldTestAreaAndFlatPatternAreProductsUnderTheirNames) {
    // Glass corner + a (0, 100, 0) + b (-60, 0, 80), a and b in [0, 1]; the
    // eye projects along -x onto (-30, 0, 40), its middle.
    const double corner[3] = {0, -50, 0}, u[3] = {0, 100, 0}, v[3] = {-60, 0, 80};
    const tag_t glass = named(host_testing::make_planar_sheet(corner, u, v), "GLASS");
    MTX4_t frame{};
    frame.m[0] = frame.m[5] = frame.m[10] = frame.m[15] = 1.0;
    ws_data_t data;
    HM_VD_WS_init_windshield_data(&data);
    data.vehicle_frame = &frame;
    hm_list_p_t faces = nullptr;
    ASSERT_EQ(HM_MODL_ask_body_faces(glass, &faces), 0);
    HM_MODL_ask_list_count(faces, &data.face_count);
    data.faces = static_cast<tag_t*>(SM_alloc(data.face_count * sizeof(tag_t)));
    for (int i = 0; i < data.face_count; ++i) HM_MODL_ask_list_item(faces, i, &data.faces[i]);
    HM_MODL_delete_list(&faces);
    const double eye[3] = {200, 0, 40};
    std::copy(eye, eye + 3, data.eye_point);
    // Test area A: |y| < 20 and 20 < z < 60, a 40 x 50 mm patch of the glass.
    const double origins[4][3] = {{0, -20, 0}, {0, 20, 0}, {0, 0, 60}, {0, 0, 20}};
    const double normals[4][3] = {{0, -1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i) {
            data.zone_planes[0].zone_origins[k][i] = origins[k][i];
            data.zone_planes[0].zone_normals[k][i] = normals[k][i];
        }
    data.want_zone1 = data.want_flat_pattern = true;
    HM_VD_WS_create_windshield_data(&data);
    ASSERT_EQ(data.offset_result.status, 0);
    ASSERT_EQ(data.zone_result[0].status, 0);
    ASSERT_EQ(data.flat_result.status, 0);
    // The flat pattern's curves are its group's members; the test area's
    // are picked by their ends among the curves still unnamed (on a flat
    // glass the flat pattern lies on the glass, over the test area).
    tag_t flat_group = 0;
    ASSERT_EQ(HM_OBJ_cycle_by_name("TMP_WINDSHIELD_CURVE_FLATTEN", &flat_group), 0);
    tag_t* members = nullptr;
    int member_count = 0;
    ASSERT_EQ(HM_GROUP_ask_group_data(flat_group, &members, &member_count), 0);
    for (int i = 0; i < member_count; ++i) HM_OBJ_set_name(members[i], "FLAT_PATTERN");
    SM_free(members);
    int area_curves = 0;
    const ws_point_group_t& area = data.zone_result[0];
    for (int i = 0; i < area.count; ++i)
        area_curves += host_testing::name_curves_between(area.points[i][0], area.points[i][area.point_counts[i] - 1],
                                                         "TEST_AREA_A", 1e-6);
    EXPECT_EQ(area_curves, 4) << "the patch's four sides";
    EXPECT_EQ(member_count, data.flat_result.count);
    HM_VD_WS_release_windshield_data(&data);

    const std::string path = scratch_.path("windshield.step");
    ASSERT_GT(host_testing::write_step(path.c_str()), 0);
    const auto products = products_by_name(path);
    // The test area: two 40 mm sides across and two 50 mm up the slope
    // (40 mm of height on glass rising 80 in 100).
    ASSERT_EQ(products.count("TEST_AREA_A"), 1u);
    EXPECT_EQ(products.at("TEST_AREA_A").count, 4);
    EXPECT_NEAR(products.at("TEST_AREA_A").length, 180.0, 1e-6);
    // The flat pattern of a flat glass: its 100 x 100 mm outline, the
    // clear-vision boundary on it (no offset) and the test area.
    ASSERT_EQ(products.count("FLAT_PATTERN"), 1u);
    EXPECT_EQ(products.at("FLAT_PATTERN").count, member_count);
    EXPECT_NEAR(products.at("FLAT_PATTERN").length, 400.0 + 400.0 + 180.0, 1e-6);
    EXPECT_EQ(products.count("GLASS"), 1u);
    // The run's other results (the sewn and working sheets, the clear-vision
    // boundary) have no name: each is named for its layer, none for its
    // shape type.
    for (const auto& entry : products) {
        SCOPED_TRACE(entry.first);
        const bool ours = entry.first == "TEST_AREA_A" || entry.first == "FLAT_PATTERN" || entry.first == "GLASS";
        EXPECT_TRUE(ours || entry.first.rfind("layer ", 0) == 0);
    }
}

TEST_F(StepWriterTest, OnlyTheAskedPartIsWritten) {
    named(host_testing::make_line({0, 0, 0}, {10, 0, 0}), "IN_FIRST");
    const tag_t first = part_;
    host_testing::make_part("second_part");   // now the work part
    named(host_testing::make_line({0, 0, 0}, {20, 0, 0}), "IN_SECOND");

    const std::string path = scratch_.path("first.step");
    ASSERT_EQ(host_testing::write_step(path.c_str(), first), 1);
    const auto shapes = read_named_shapes(path);
    EXPECT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes.count("IN_FIRST"), 1u);
}

TEST_F(StepWriterTest, PartShowingNothingWritesNoFile) {
    const tag_t hidden = host_testing::make_line({0, 0, 0}, {10, 0, 0});
    ASSERT_EQ(HM_OBJ_set_blank_status(hidden, true), 0);
    const std::string path = scratch_.path("empty.step");
    EXPECT_EQ(host_testing::write_step(path.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(StepWriterTest, FailuresAnswerMinusOneAndWriteNothing) {
    host_testing::make_line({0, 0, 0}, {10, 0, 0});
    const std::string missing_folder = scratch_.path("no_such_folder") + "/out.step";
    const std::string line_file = scratch_.path("line.step"), unknown_file = scratch_.path("unknown.step");
    const tag_t line = host_testing::make_line({0, 0, 0}, {1, 0, 0});
    struct Case {
        const char* what;
        const char* path;
        tag_t part;
    } cases[] = {
        {"folder that does not exist", missing_folder.c_str(), 0},
        {"null path", nullptr, 0},
        {"a line is no part", line_file.c_str(), line},
        {"unknown tag", unknown_file.c_str(), 987654},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(host_testing::write_step(c.path, c.part), -1);
        if (c.path) {
            EXPECT_FALSE(std::filesystem::exists(c.path));
        }
    }
    ExpectNoLeaks();
}

}  // namespace
