// Hostile input to every export of the envelope family: each pointer null,
// counts of 0, -1, INT_MAX and counts whose arrays would not fit, numbers
// that are NaN, infinite or 1e300, text buffers without their terminator,
// boolean bytes that are no bool, tag 0, deleted and wrong-kind tags, and
// the family's degenerate geometry (a flat cloud, a zero spindle). Every row
// answers its refusal, builds and deletes nothing in the part, leaves no
// block of the memory manager behind (the fixture's tear-down) and leaves
// the caller's arrays as they were; the process survives.
#include "eve_fixtures.h"

#include "hostile_input.h"
#include "stored_file_cases.h"
#include "point_cloud_envelope.h"
#include "tire_envelope.h"
#include "vd_eve.h"
#include "vd_evt.h"

#include "caldwyn.h"
#include "lurvane.h"
#include "omvra.h"
#include "quillon.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using host_testing::ArgValue;
using support::Hostile;
using support::kInf;
using support::kNaN;
using carvell::envelope::kScratchFileType;

class EnvelopeHostileInputTest : public eve_test::EveTest {
protected:
    void SetUp() override {
        // The base set-up runs before any object is made here, so whatever it prepares is in place
        // for make_box, make_point and make_clearance_dataset.
        EveTest::SetUp();
        const double corner[3] = {0, 0, 0}, size[3] = {10, 10, 10};
        // A 10 by 10 by 10 box at the origin; rows use it as a valid body and also as the wrong
        // kind where a component, data set, curve or sketch is wanted.
        box_ = host_testing::make_box(corner, size);
        point_ = host_testing::make_point({1, 2, 3});
        // The point at (4, 5, 6) is deleted at once, so dead_ keeps a tag that was issued but no
        // longer names an object; rows expect -1 or HM_ERR_INVALID_TAG for it.
        dead_ = host_testing::make_point({4, 5, 6});
        HM_OBJ_delete_object(dead_);
        // A valid clearance data set, so that configuration, zone and roll rows given it fail only
        // on the argument each row spoils.
        dataset_ = host_testing::make_clearance_dataset("HOSTILE");
    }
    // Runs every row through the shared checker, then adds two checks made once after all rows
    // rather than per row: ExpectNoLeaks, and a session depth back at 0, so a row that entered a
    // session and then refused must have left it again.
    void ExpectAllRefused(const std::vector<Hostile>& cases) {
        support::expect_all_refused(cases);
        ExpectNoLeaks();
        EXPECT_EQ(host_testing::session_depth(), 0);
    }
    // A block of n points of the memory manager (the offsets replace it).
    double* points_block(const std::vector<double>& p) {
        // Allocated with SM_alloc rather than new, so SM_free at the end of the test releases it
        // and ExpectNoLeaks counts it until then; the 24 doubles of the cube take 192 bytes.
        auto* block = static_cast<double*>(SM_alloc(p.size() * sizeof(double)));
        std::memcpy(block, p.data(), p.size() * sizeof(double));
        return block;
    }
    // All four tags start at 0, the value that stands for no object, until SetUp fills them.
    tag_t box_ = 0, point_ = 0, dead_ = 0, dataset_ = 0;
};

// A parameter block as the tool fills it, with no update of the part.
std::unique_ptr<tire_envelope_params_s> tire_block() {
    auto p = std::make_unique<tire_envelope_params_s>();
    // Zeroing every byte leaves all counts, flags such as create_sheet and offset_from_file,
    // offset tables and text fields at 0 or empty, so each row only has to change the one field it
    // spoils.
    std::memset(p.get(), 0, sizeof *p);
    // snprintf keeps the terminator inside the field; the unterminated rows later overwrite every
    // byte with 'A' instead.
    std::snprintf(p->instance_name, sizeof p->instance_name, "%s", "EVT");
    // Indices 0, 4 and 8 are the diagonal of a 3x3 matrix held in nine doubles, so with the other
    // six left at 0 this is the identity.
    p->csys_matrix[0] = p->csys_matrix[4] = p->csys_matrix[8] = 1.0;
    p->rim_diameter = 457.2;
    p->num_profile_pts = 3;
    // Three distinct points, (0,0), (100,100) and (120,200); the coincident row moves the second
    // to (0,0) so that it equals the first.
    const double profile[3][2] = {{0, 0}, {100, 100}, {120, 200}};
    // The memcpy fills only the first six doubles of profile_pts, which matches num_profile_pts of
    // 3.
    std::memcpy(p->profile_pts, profile, sizeof profile);
    // Finite radial range and trim distance, so a row that replaces one of them with NaN isolates
    // that one field as the cause.
    p->radial_start = -30.0;
    p->radial_end = 30.0;
    p->trim_dist = 50.0;
    return p;
}

TEST_F(EnvelopeHostileInputTest, TireEngineRefusesUnterminatedTextsAndNumbersThatAreNotFinite) {
    int n = 0;
    // n and the five tag outputs are shared by every curve row; splines has room for
    // TIRE_ENVELOPE_MAX_SECTIONS tags.
    tag_t splines[TIRE_ENVELOPE_MAX_SECTIONS], profile = 0, wheel = 0, tire = 0, spindle = 0;
    using Spoil = void (*)(tire_envelope_params_s*);
    // Each call builds a fresh block, so a field spoiled in one row never carries into the next;
    // Spoil is a plain function pointer, so only lambdas without captures can be passed.
    auto curves = [&](Spoil spoil) {
        auto p = tire_block();
        spoil(p.get());
        return create_tire_envelope_curves(p.get(), &n, splines, &profile, &wheel, &tire, &spindle);
    };
    // Sets create_sheet to 1 before spoiling and reports the sheet_body tag as the row's result;
    // the sheet rows expect 0, meaning no sheet body was recorded in the block.
    auto sheet = [&](Spoil spoil, int count, const tag_t* tags) {
        auto p = tire_block();
        p->create_sheet = 1;
        spoil(p.get());
        // gen_tire_envelope's own result is not read; the outcome is judged only from sheet_body.
        gen_tire_envelope(p.get(), count, tags);
        return static_cast<int>(p->sheet_body);
    };
    // A spoiler that changes nothing, for rows where only the curve count or the curve array is
    // hostile.
    auto keep = [](tire_envelope_params_s*) {};
    // One clean block shared by the null-pointer rows, so each of them differs from a valid call
    // only in the pointer it nulls.
    auto p = tire_block();
    // A real, empty, open stream, so the readvalues rows are refused for their null pointer or
    // count of -1 rather than for lacking a file.
    std::FILE* file = std::tmpfile();
    // Six doubles, matching the count of 6 the readvalues rows pass.
    double values[6];
    // Each row pairs a label and a callable with the result it must return; the argument rows
    // expect -1, the count and coincident-point rows of the curve engine expect 1, and the sheet
    // rows expect a sheet_body of 0.
    const std::vector<Hostile> cases = {
        {"curves: null block", [&] { return create_tire_envelope_curves(nullptr, &n, splines, &profile, &wheel, &tire, &spindle); }, -1},
        {"curves: null count", [&] { return create_tire_envelope_curves(p.get(), nullptr, splines, &profile, &wheel, &tire, &spindle); }, -1},
        {"curves: null splines", [&] { return create_tire_envelope_curves(p.get(), &n, nullptr, &profile, &wheel, &tire, &spindle); }, -1},
        {"curves: null profile", [&] { return create_tire_envelope_curves(p.get(), &n, splines, nullptr, &wheel, &tire, &spindle); }, -1},
        {"curves: null wheel line", [&] { return create_tire_envelope_curves(p.get(), &n, splines, &profile, nullptr, &tire, &spindle); }, -1},
        {"curves: null tire line", [&] { return create_tire_envelope_curves(p.get(), &n, splines, &profile, &wheel, nullptr, &spindle); }, -1},
        {"curves: null spindle line", [&] { return create_tire_envelope_curves(p.get(), &n, splines, &profile, &wheel, &tire, nullptr); }, -1},
        {"curves: instance name unterminated", [&] { return curves([](tire_envelope_params_s* q) { std::memset(q->instance_name, 'A', sizeof q->instance_name); }); }, -1},
        {"curves: profile file unterminated", [&] { return curves([](tire_envelope_params_s* q) { std::memset(q->profile_file, 'A', sizeof q->profile_file); }); }, -1},
        {"curves: rim size unterminated", [&] { return curves([](tire_envelope_params_s* q) { std::memset(q->rim_size, 'A', sizeof q->rim_size); }); }, -1},
        {"curves: spindle file unterminated", [&] { return curves([](tire_envelope_params_s* q) { std::memset(q->spindle_file, 'A', sizeof q->spindle_file); }); }, -1},
        {"curves: vehicle program unterminated", [&] { return curves([](tire_envelope_params_s* q) { std::memset(q->vehicle_program, 'A', sizeof q->vehicle_program); }); }, -1},
        {"curves: suspension unterminated", [&] { return curves([](tire_envelope_params_s* q) { std::memset(q->suspension, 'A', sizeof q->suspension); }); }, -1},
        {"curves: offset file unterminated", [&] { return curves([](tire_envelope_params_s* q) { std::memset(q->offset_file, 'A', sizeof q->offset_file); }); }, -1},
        {"curves: notes unterminated", [&] { return curves([](tire_envelope_params_s* q) { std::memset(q->notes, 'A', sizeof q->notes); }); }, -1},
        {"curves: NaN origin", [&] { return curves([](tire_envelope_params_s* q) { q->csys_origin[1] = kNaN; }); }, -1},
        {"curves: infinite matrix", [&] { return curves([](tire_envelope_params_s* q) { q->csys_matrix[4] = kInf; }); }, -1},
        {"curves: rim of 1e300", [&] { return curves([](tire_envelope_params_s* q) { q->rim_diameter = 1e300; }); }, -1},
        {"curves: NaN trim distance", [&] { return curves([](tire_envelope_params_s* q) { q->trim_dist = kNaN; }); }, -1},
        {"curves: NaN radial start", [&] { return curves([](tire_envelope_params_s* q) { q->radial_start = kNaN; }); }, -1},
        {"curves: infinite profile point", [&] { return curves([](tire_envelope_params_s* q) { q->profile_pts[1][1] = kInf; }); }, -1},
        {"curves: NaN offset in use", [&] { return curves([](tire_envelope_params_s* q) { q->num_offset_sections = 1; q->num_offsets[0] = 2; q->offsets[0][1] = kNaN; }); }, -1},
        {"curves: no profile points", [&] { return curves([](tire_envelope_params_s* q) { q->num_profile_pts = 0; }); }, 1},
        {"curves: -1 profile points", [&] { return curves([](tire_envelope_params_s* q) { q->num_profile_pts = -1; }); }, 1},
        {"curves: INT_MAX profile points", [&] { return curves([](tire_envelope_params_s* q) { q->num_profile_pts = INT_MAX; }); }, 1},
        {"curves: INT_MAX offset rows", [&] { return curves([](tire_envelope_params_s* q) { q->num_offset_sections = INT_MAX; q->offset_from_file = 1; }); }, 1},
        {"curves: coincident profile points", [&] { return curves([](tire_envelope_params_s* q) { q->profile_pts[1][0] = 0; q->profile_pts[1][1] = 0; }); }, 1},
        {"sheet: null block", [&] { gen_tire_envelope(nullptr, 2, splines); return 0; }, 0},
        {"sheet: null curves", [&] { return sheet(keep, 3, nullptr); }, 0},
        {"sheet: INT_MAX curves", [&] { return sheet(keep, INT_MAX, &box_); }, 0},
        {"sheet: -1 curves", [&] { return sheet(keep, -1, &box_); }, 0},
        {"sheet: notes unterminated", [&] { return sheet([](tire_envelope_params_s* q) { std::memset(q->notes, 'A', sizeof q->notes); }, 2, splines); }, 0},
        {"values: null file", [&] { return readvalues(nullptr, 6, values, &n); }, -1},
        {"values: null values", [&] { return readvalues(file, 6, nullptr, &n); }, -1},
        {"values: null count", [&] { return readvalues(file, 6, values, nullptr); }, -1},
        {"values: -1 values", [&] { return readvalues(file, -1, values, &n); }, -1},
    };
    // Runs after the whole table is built, so every callable sees the same p, file and values.
    ExpectAllRefused(cases);
    // Closed only after all rows, since every readvalues row shares the stream.
    std::fclose(file);
}

TEST_F(EnvelopeHostileInputTest, PointCloudRuleFunctionsAndOffsetsRefuseWhatTheyCannotUse) {
    // Eight zeroed slots; the sampling lambda fills slots 1 and 2, the envelope lambda slots 0 and
    // 3 to 6, and every other field stays 0.
    KBL_arg_slot_t slots[8] = {};
    // count starts at 7 and points at null: after a refusal count must be 0 and points still null,
    // and the 7 shows whether the function wrote the count at all.
    auto sample_with = [&](const std::vector<ArgValue>& objects, const std::vector<ArgValue>& components) {
        slots[1].list = host_testing::make_value_list(objects);
        slots[2].list = host_testing::make_value_list(components);
        int count = 7;
        double* points = nullptr;
        const int rc = hm_vd_eve_sample_points(slots, &count, &points);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(points, nullptr);
        // Releases anything the call handed back, so that a failed expectation above is not
        // reported a second time as a leak.
        SM_free(points);
        return rc;
    };
    // Gives the envelope a frame at the origin with axes along x and y, two empty lists and
    // integer 0, then puts 77 into slots[0].tag; a refusal must reset that tag to 0.
    auto envelope_of = [&](const std::vector<ArgValue>& points, int n) {
        // The std::array temporaries live until the end of the full expression, so the three
        // data() pointers stay valid while make_value reads them.
        slots[3].value = host_testing::make_value(ArgValue::frame(std::array<double, 3>{0, 0, 0}.data(),
                                                                  std::array<double, 3>{1, 0, 0}.data(),
                                                                  std::array<double, 3>{0, 1, 0}.data()));
        slots[4].list = host_testing::make_value_list({});
        slots[5].integer = 0;
        slots[6].list = host_testing::make_value_list({});
        slots[0].tag = 77;
        // The point count is passed apart from the list, which lets the INT_MAX row claim far more
        // points than the eight the list holds.
        const int rc = gen_convex_envelope(slots, n, host_testing::make_value_list(points));
        EXPECT_EQ(slots[0].tag, 0u);
        return rc;
    };
    std::vector<ArgValue> cube;
    // The 24 doubles of cube_points are taken three at a time, i = 0, 3, …, 21, giving eight
    // points.
    for (size_t i = 0; i < 24; i += 3) {
        const std::vector<double> c = eve_test::cube_points(100.0);
        cube.push_back(ArgValue::point(c[i], c[i + 1], c[i + 2]));
    }
    // Copies the cube and replaces point k with (x, 0, 0), so one coordinate is NaN, infinite or
    // 1e300 while the other seven points stay valid.
    auto with = [&](size_t k, double x) {
        std::vector<ArgValue> p = cube;
        p[k] = ArgValue::point(x, 0, 0);
        return p;
    };
    // Four points that all have z = 0, so they span no volume; the envelope row expects
    // HM_ERR_GEOMETRY for them.
    const std::vector<ArgValue> flat = {ArgValue::point(0, 0, 0), ArgValue::point(100, 0, 0),
                                        ArgValue::point(0, 100, 0), ArgValue::point(100, 100, 0)};
    int count = 0;
    const std::string file_path = path("facets.dat");
    int file = 0;
    // ASSERT ends the test if the scratch file cannot be opened, because the facet rows write
    // through its handle.
    ASSERT_EQ(CFI_open_file(file_path.c_str(), CFI_OPEN_WRITE, kScratchFileType, 2, &file), 0);
    // Sixteen doubles with 1 at indices 0, 5, 10 and 15: the 4x4 identity.
    const double frame[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The same identity with NaN at index 3, the entry the row treats as the origin.
    double nan_frame[16] = {1, 0, 0, kNaN, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double out[16];
    // Fills out with -7 so that any value a refusing transform writes can be seen afterwards.
    for (double& v : out) v = -7.0;
    const std::vector<Hostile> cases = {
        {"sample: null slots", [&] { int c = 0; double* q = nullptr; return hm_vd_eve_sample_points(nullptr, &c, &q); }, -1},
        {"sample: null count", [&] { double* q = nullptr; return hm_vd_eve_sample_points(slots, nullptr, &q); }, -1},
        {"sample: null points", [&] { int c = 0; return hm_vd_eve_sample_points(slots, &c, nullptr); }, -1},
        {"sample: both lists empty", [&] { return sample_with({}, {}); }, -1},
        {"sample: a dead object", [&] { return sample_with({ArgValue::object(dead_)}, {}); }, -1},
        {"sample: a point object", [&] { return sample_with({ArgValue::object(point_)}, {}); }, -1},
        {"sample: a dead component", [&] { return sample_with({}, {ArgValue::object(dead_)}); }, -1},
        {"sample: a body given as component", [&] { return sample_with({}, {ArgValue::object(box_)}); }, -1},
        {"envelope: null slots", [&] { return gen_convex_envelope(nullptr, 8, nullptr); }, -1},
        {"envelope: NaN point", [&] { return envelope_of(with(3, kNaN), 8); }, -1},
        {"envelope: infinite point", [&] { return envelope_of(with(3, kInf), 8); }, -1},
        {"envelope: point at 1e300", [&] { return envelope_of(with(3, 1e300), 8); }, -1},
        {"envelope: INT_MAX points in a list of eight", [&] { return envelope_of(cube, INT_MAX); }, EVE_ERR_WRONG_VALUE},
        {"envelope: points on one plane", [&] { return envelope_of(flat, 4); }, HM_ERR_GEOMETRY},
        {"object facets: null count", [&] { return ask_obj_facet_vertices(1, &box_, nullptr, file); }, -1},
        {"object facets: null tags", [&] { return ask_obj_facet_vertices(1, nullptr, &count, file); }, -1},
        {"object facets: INT_MAX tags", [&] { return ask_obj_facet_vertices(INT_MAX, &box_, &count, file); }, -1},
        {"assembly facets: null count", [&] { return ask_assembly_facet_vertices(box_, nullptr, file); }, -1},
        {"assembly facets: tag 0", [&] { return ask_assembly_facet_vertices(0, &count, file); }, -1},
        {"assembly facets: dead tag", [&] { return ask_assembly_facet_vertices(dead_, &count, file); }, -1},
        {"assembly facets: a body", [&] { return ask_assembly_facet_vertices(box_, &count, file); }, -1},
        {"transform: null from", [&] { return compute_transform(nullptr, frame, out); }, -1},
        {"transform: null to", [&] { return compute_transform(frame, nullptr, out); }, -1},
        {"transform: null out", [&] { return compute_transform(frame, frame, nullptr); }, -1},
        {"transform: NaN origin", [&] { return compute_transform(frame, nan_frame, out); }, -1},
    };
    ExpectAllRefused(cases);
    // Closed after the rows, since every facet row writes through the same handle.
    CFI_close_file(file);
    // Every transform row is refused, so all sixteen entries must still read -7.
    for (double v : out) EXPECT_EQ(v, -7.0) << "transform written on failure";
    // The directory must hold only facets.dat, so no refused row may have created a file of its
    // own.
    EXPECT_EQ(files_in_dir(), 1u) << "only the test's own file";
}

TEST_F(EnvelopeHostileInputTest, OffsetsRefuseNumbersThatAreNotFiniteAndLeaveThePointsAsTheyWere) {
    // A cube with side 0.1, copied into a memory-manager block that the offset functions receive
    // by address.
    const std::vector<double> cube = eve_test::cube_points(0.1);
    double* block = points_block(cube);
    // One position, index 1, which matches the pair count of 1 passed by default.
    const int positions[1] = {1};
    const double directions[3] = {0, 0, 1}, nan_direction[3] = {kNaN, 0, 1};
    // The count goes in through k, which starts at c (8 by default); a refusal must leave k at c,
    // and the rows vary c to 0, -1 or INT_MAX and n to -1 or INT_MAX.
    auto enlarge = [&](double offset, double factor, int n = 1, int c = 8) {
        int k = c;
        const double offsets[1] = {offset};
        // The block is passed by address, so the function is able to replace it; the comparison
        // with the cube at the end shows its contents are unchanged.
        const int rc = envelope_offset_points_enlarge(&block, &k, 8, positions, offsets, n, factor);
        EXPECT_EQ(k, c) << "count changed on failure";
        return rc;
    };
    auto extend = [&](double distance, const double* direction, double factor, int n = 1, int c = 8) {
        int k = c;
        // distances is not const, so the function is able to write it; a refusal must leave the
        // entry as it was passed.
        double distances[1] = {distance};
        const int rc = envelope_offset_points_extend(&block, &k, direction, distances, n, factor);
        EXPECT_EQ(k, c) << "count changed on failure";
        EXPECT_EQ(distances[0], distance) << "distance scaled on failure";
        return rc;
    };
    // Puts x into block[5], the z of the second point (5 = 3·1 + 2), runs the call and restores
    // the old value, so later rows see the clean cube again.
    auto spoiled = [&](double x, const std::function<int()>& call) {
        const double keep = block[5];
        block[5] = x;
        const int rc = call();
        block[5] = keep;
        return rc;
    };
    // A valid address that holds a null block pointer, unlike the row that passes nullptr for the
    // address itself.
    double* null_block = nullptr;
    const std::vector<Hostile> cases = {
        {"enlarge: offset +inf", [&] { return enlarge(kInf, 0.001); }, -1},
        {"enlarge: offset NaN", [&] { return enlarge(kNaN, 0.001); }, -1},
        {"enlarge: offset 1e300", [&] { return enlarge(1e300, 0.001); }, -1},
        {"enlarge: factor NaN", [&] { return enlarge(5.0, kNaN); }, -1},
        {"enlarge: a NaN point", [&] { return spoiled(kNaN, [&] { return enlarge(5.0, 0.001); }); }, -1},
        {"enlarge: count 0", [&] { return enlarge(5.0, 0.001, 1, 0); }, -1},
        {"enlarge: count -1", [&] { return enlarge(5.0, 0.001, 1, -1); }, -1},
        {"enlarge: count INT_MAX", [&] { return enlarge(5.0, 0.001, 1, INT_MAX); }, -1},
        {"enlarge: -1 pairs", [&] { return enlarge(5.0, 0.001, -1); }, -1},
        {"enlarge: INT_MAX pairs", [&] { return enlarge(5.0, 0.001, INT_MAX); }, -1},
        {"enlarge: null points", [&] { int k = 8; return envelope_offset_points_enlarge(nullptr, &k, 8, positions, directions, 1, 1.0); }, -1},
        {"enlarge: null block", [&] { int k = 8; return envelope_offset_points_enlarge(&null_block, &k, 8, positions, directions, 1, 1.0); }, -1},
        {"enlarge: null count", [&] { return envelope_offset_points_enlarge(&block, nullptr, 8, positions, directions, 1, 1.0); }, -1},
        {"enlarge: null positions", [&] { int k = 8; return envelope_offset_points_enlarge(&block, &k, 8, nullptr, directions, 1, 1.0); }, -1},
        {"extend: distance +inf", [&] { return extend(kInf, directions, 0.001); }, -1},
        {"extend: distance 1e300", [&] { return extend(1e300, directions, 0.001); }, -1},
        {"extend: NaN direction", [&] { return extend(5.0, nan_direction, 0.001); }, -1},
        {"extend: factor inf", [&] { return extend(5.0, directions, kInf); }, -1},
        {"extend: a point at 1e300", [&] { return spoiled(1e300, [&] { return extend(5.0, directions, 0.001); }); }, -1},
        {"extend: count INT_MAX", [&] { return extend(5.0, directions, 0.001, 1, INT_MAX); }, -1},
        {"extend: INT_MAX directions", [&] { return extend(5.0, directions, 0.001, INT_MAX); }, -1},
        {"extend: null directions", [&] { return extend(5.0, nullptr, 0.001); }, -1},
        {"extend: a flat cloud", [&] {
             // Sets the z of all eight points (indices 2, 5, …, 23) to 0, giving a flat cloud,
             // then extends along x; the row expects HM_ERR_GEOMETRY.
             for (int i = 0; i < 8; ++i) block[3 * i + 2] = 0.0;
             const int rc = extend(5.0, std::array<double, 3>{1, 0, 0}.data(), 0.001);
             // Restores the cube from the copy, so the comparison after the rows still holds.
             std::memcpy(block, cube.data(), cube.size() * sizeof(double));
             return rc;
         }, HM_ERR_GEOMETRY},
    };
    // Calls the checker directly rather than ExpectAllRefused, because the block is still
    // allocated here and would count as a leak before it is freed below.
    support::expect_all_refused(cases);
    // All 24 doubles must equal the original cube after every row has run.
    EXPECT_EQ(std::vector<double>(block, block + 24), cube) << "the caller's points changed";
    SM_free(block);
    ExpectNoLeaks();
}

TEST_F(EnvelopeHostileInputTest, PointListFilesRefuseNullEntriesHugeCountsAndMissingFiles) {
    double a[3] = {1, 2, 3}, nan_point[3] = {kNaN, 0, 0};
    // A valid first pointer followed by a null one, so the save must look at every entry and not
    // only the first.
    double* with_null[2] = {a, nullptr};
    double* with_nan[2] = {a, nan_point};
    // flat holds two finite points; flat_inf holds one point with an infinite x.
    GQ_VECTOR_t flat[2] = {{1, 2, 3}, {4, 5, 6}}, flat_inf[1] = {{kInf, 0, 0}};
    char name[VD_EVE_NAME_SIZE];
    char path_buffer[VD_EVE_PATH_SIZE];
    // rows and n start at 7, so a refusal that fails to reset them to 0 shows up in the
    // expectations.
    int rows = 7, n = 7;
    double** table = nullptr;
    GQ_VECTOR_t* vectors = nullptr;
    tag_t body = 0;
    const std::string missing = path("missing.txt");
    const std::string nan_file = path("nan.dat");
    // Four records, the first of which reads nan; the solid row expects HM_ERR_BAD_ARGUMENT for
    // it.
    write_file(nan_file, "nan 0 0\n1 0 0\n0 1 0\n0 0 1\n");
    const std::string points_file = path("four.dat");
    // Four points, so a solid from 3 is refused as too few, and a solid from 5 asks for more than
    // the file holds and expects -2.
    write_file(points_file, "0 0 0\n1 0 0\n0 1 0\n0 0 1\n");
    const std::string long_name(200, 'N');
    // Every table refusal must leave rows at 0 and table null.
    auto read_table = [&](const char* file, int columns) {
        const int rc = VD_EVE_read_points_list_file(file, columns, &rows, &table);
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(table, nullptr);
        return rc;
    };
    auto read_vectors = [&](const char* file) {
        const int rc = VD_EVE_read_points_vector_file(file, &n, &vectors);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(vectors, nullptr);
        return rc;
    };
    // Asks for the remembered path after each save, using a buffer preset to "?" so that a call
    // that writes nothing can be told apart from one that writes an empty string.
    auto saved = [&](int count, int use_pointers, GQ_VECTOR_t* f, double** pointers) {
        const int rc = VD_EVE_save_sampling_points(count, use_pointers, f, pointers);
        char remembered[VD_EVE_PATH_SIZE] = "?";
        VD_EVE_ask_points_list_filename(remembered);
        EXPECT_STREQ(remembered, "") << "a refused save remembers no path";
        return rc;
    };
    // Missing files give 1 from the table and vector readers but -1 from store and solid; null
    // pointers and counts that do not fit give -1.
    const std::vector<Hostile> cases = {
        {"save: a null entry among the pointers", [&] { return saved(2, 1, nullptr, with_null); }, -1},
        {"save: a NaN point among the pointers", [&] { return saved(2, 1, nullptr, with_nan); }, -1},
        {"save: INT_MAX pointers", [&] { return saved(INT_MAX, 1, nullptr, with_null); }, -1},
        {"save: INT_MAX flat points", [&] { return saved(INT_MAX, 0, flat, nullptr); }, -1},
        {"save: an infinite flat point", [&] { return saved(1, 0, flat_inf, nullptr); }, -1},
        {"save: -1 points", [&] { return saved(-1, 0, flat, nullptr); }, -1},
        {"save: null flat points", [&] { return saved(2, 0, nullptr, nullptr); }, -1},
        {"save wrapper: null points", [&] { return hm_vd_eve_save_points(2, nullptr); }, -1},
        {"save wrapper: INT_MAX points", [&] { return hm_vd_eve_save_points(INT_MAX, flat); }, -1},
        {"ask path: null buffer", [&] { VD_EVE_ask_points_list_filename(nullptr); hm_vd_eve_ask_points_filename(nullptr); return 0; }, 0},
        {"table: null path", [&] { return read_table(nullptr, 3); }, -1},
        {"table: missing file", [&] { return read_table(missing.c_str(), 3); }, 1},
        {"table: 0 columns", [&] { return read_table(points_file.c_str(), 0); }, -1},
        {"table: -1 columns", [&] { return read_table(points_file.c_str(), -1); }, -1},
        {"table: INT_MAX columns", [&] { return read_table(points_file.c_str(), INT_MAX); }, -1},
        {"table: null rows", [&] { return VD_EVE_read_points_list_file(points_file.c_str(), 3, nullptr, &table); }, -1},
        {"table: null table", [&] { return VD_EVE_read_points_list_file(points_file.c_str(), 3, &rows, nullptr); }, -1},
        {"vectors: null path", [&] { return read_vectors(nullptr); }, -1},
        {"vectors: missing file", [&] { return read_vectors(missing.c_str()); }, 1},
        {"vectors: null count", [&] { return VD_EVE_read_points_vector_file(points_file.c_str(), nullptr, &vectors); }, -1},
        {"vectors: null points", [&] { return VD_EVE_read_points_vector_file(points_file.c_str(), &n, nullptr); }, -1},
        {"vectors wrapper: missing file", [&] { int c = 7; const int rc = hm_vd_eve_read_points_vector_file(missing.c_str(), &c, &vectors); EXPECT_EQ(c, 0); return rc; }, 1},
        {"store: null path", [&] { return VD_EVE_store_points_list_into_rq(nullptr, "pts", name); }, -1},
        {"store: null out name", [&] { return VD_EVE_store_points_list_into_rq(points_file.c_str(), "pts", nullptr); }, -1},
        {"store: empty name", [&] { return VD_EVE_store_points_list_into_rq(points_file.c_str(), "", name); }, -1},
        {"store: a 200-character name", [&] { return VD_EVE_store_points_list_into_rq(points_file.c_str(), long_name.c_str(), name); }, -1},
        {"store: missing file", [&] { return VD_EVE_store_points_list_into_rq(missing.c_str(), "pts", name); }, -1},
        {"lists to file: null owner", [&] { return VD_EVEWIZ_save_points_list_file_from_rq(nullptr, 1, VD_EVE_MODE_TXT, name); }, -1},
        {"lists to file: null out path", [&] { return VD_EVEWIZ_save_points_list_file_from_rq("Root:", 1, VD_EVE_MODE_TXT, nullptr); }, -1},
        {"lists to file: INT_MAX lists", [&] { return VD_EVEWIZ_save_points_list_file_from_rq("Root:", INT_MAX, VD_EVE_MODE_TXT, name); }, -1},
        {"lists to file: -1 lists", [&] { return VD_EVEWIZ_save_points_list_file_from_rq("Root:", -1, VD_EVE_MODE_PTS, name); }, -1},
        {"lists to file: another mode", [&] { return VD_EVEWIZ_save_points_list_file_from_rq("Root:", 1, 5, name); }, -1},
        {"lists wrapper: INT_MAX lists", [&] { return hm_vd_eve_save_points_list_file_from_rq("Root:", INT_MAX, VD_EVE_MODE_TXT, path_buffer); }, -1},
        {"solid: null path", [&] { return VD_EVE_create_bv_body_from_points(nullptr, 4, &body); }, -1},
        {"solid: null body", [&] { return VD_EVE_create_bv_body_from_points(points_file.c_str(), 4, nullptr); }, -1},
        {"solid: 3 points", [&] { return VD_EVE_create_bv_body_from_points(points_file.c_str(), 3, &body); }, -1},
        {"solid: -1 points", [&] { return VD_EVE_create_bv_body_from_points(points_file.c_str(), -1, &body); }, -1},
        {"solid: INT_MAX points", [&] { return VD_EVE_create_bv_body_from_points(points_file.c_str(), INT_MAX, &body); }, -1},
        {"solid: more points than the file holds", [&] { return VD_EVE_create_bv_body_from_points(points_file.c_str(), 5, &body); }, -2},
        {"solid: missing file", [&] { return VD_EVE_create_bv_body_from_points(missing.c_str(), 4, &body); }, -1},
        {"solid: a NaN point", [&] { return VD_EVE_create_bv_body_from_points(nan_file.c_str(), 4, &body); }, HM_ERR_BAD_ARGUMENT},
    };
    ExpectAllRefused(cases);
    // body is still 0, so no solid was created by any row.
    EXPECT_EQ(body, 0u);
    // No "pts" rule may exist under "Root:", so no store row left one behind.
    EXPECT_FALSE(VD_RQ_ask_rule_exist("Root:", "pts"));
}

TEST_F(EnvelopeHostileInputTest, ToolRecordsRefuseBooleansThatAreNoBoolNumbersThatAreNotFiniteAndHugeCounts) {
    // A 132-character string with no terminator in its 133 bytes.
    char* unterminated = static_cast<char*>(SM_alloc(VD_EVT_STRING_SIZE));
    // The buffer comes from SM_alloc, so it counts toward ExpectNoLeaks until it is freed after
    // the string loop.
    std::memset(unterminated, 'S', VD_EVT_STRING_SIZE);
    // The record is value-initialised, so all value pointers are null unless a row sets one; that
    // is how "a list without its block" is built.
    auto record = [](int type, int count) {
        VD_EVT_object_t r{};
        r.type = type;
        r.count = count;
        return r;
    };
    // Wraps one record into the group "HOSTILE_GROUP"; after the rows the test checks that no such
    // group exists.
    auto build = [&](VD_EVT_object_t r) { return VD_EVTWIZ_build_EVT_Object(&r, 1, "HOSTILE_GROUP"); };
    double numbers[2] = {1.0, kNaN};
    int integers[2] = {1, 2};
    // Bytes 1 and 0x7F, read as bool through a cast; 0x7F is neither 0 nor 1.
    unsigned char bytes[2] = {1, 0x7F};
    // The first entry is the unterminated buffer and the second is null; the string-list build
    // below uses both with a count of 2.
    char* strings[2] = {unterminated, nullptr};
    // Two valid integer records of count 1, so the build rows using two fail only for their count
    // or name.
    VD_EVT_object_t two[2] = {record(VD_EVT_TYPE_INTEGER, 1), record(VD_EVT_TYPE_INTEGER, 1)};
    VD_EVT_object_t* read = nullptr;
    int n = 7;
    // rq starts out pointing at n, a non-null address; the rq rows expect it set to null, so a
    // value left untouched is caught.
    char* rq = reinterpret_cast<char*>(&n);
    const std::vector<Hostile> cases = {
        {"build: null records", [&] { return VD_EVTWIZ_build_EVT_Object(nullptr, 1, "G"); }, -1},
        {"build: null name", [&] { return VD_EVTWIZ_build_EVT_Object(two, 2, nullptr); }, -1},
        {"build: 0 records", [&] { return VD_EVTWIZ_build_EVT_Object(two, 0, "G"); }, -1},
        {"build: -1 records", [&] { return VD_EVTWIZ_build_EVT_Object(two, -1, "G"); }, -1},
        {"build: INT_MAX records", [&] { return VD_EVTWIZ_build_EVT_Object(two, INT_MAX, "G"); }, -1},
        {"build: a boolean byte 0x7F", [&] { auto r = record(VD_EVT_TYPE_BOOLEAN, 1); r.value.raw = 0x7F; return build(r); }, -1},
        {"build: a boolean byte 0x7F in a list", [&] { auto r = record(VD_EVT_TYPE_BOOLEAN_LIST, 2); r.value.booleans = reinterpret_cast<bool*>(bytes); return build(r); }, -1},
        {"build: a NaN number", [&] { auto r = record(VD_EVT_TYPE_NUMBER, 1); r.value.number = kNaN; return build(r); }, -1},
        {"build: an infinite number", [&] { auto r = record(VD_EVT_TYPE_NUMBER, 1); r.value.number = kInf; return build(r); }, -1},
        {"build: a NaN in a number list", [&] { auto r = record(VD_EVT_TYPE_NUMBER_LIST, 2); r.value.numbers = numbers; return build(r); }, -1},
        {"build: a list of 0 items", [&] { auto r = record(VD_EVT_TYPE_INTEGER_LIST, 0); r.value.integers = integers; return build(r); }, -1},
        {"build: a list of -1 items", [&] { auto r = record(VD_EVT_TYPE_INTEGER_LIST, -1); r.value.integers = integers; return build(r); }, -1},
        {"build: a list of INT_MAX items", [&] { auto r = record(VD_EVT_TYPE_INTEGER_LIST, INT_MAX); r.value.integers = integers; return build(r); }, -1},
        {"build: a list without its block", [&] { return build(record(VD_EVT_TYPE_NUMBER_LIST, 2)); }, -1},
        {"build: a dead object", [&] { auto r = record(VD_EVT_TYPE_OBJECT, 1); r.value.tag = dead_; return build(r); }, -1},
        {"ask: null name", [&] { return VD_EVTWIZ_ask_EVT_Object(nullptr, &n, &read); }, -1},
        {"ask: null count", [&] { return VD_EVTWIZ_ask_EVT_Object("G", nullptr, &read); }, -1},
        {"ask: null records", [&] { return VD_EVTWIZ_ask_EVT_Object("G", &n, nullptr); }, -1},
        {"ask: no such rule", [&] { const int rc = VD_EVTWIZ_ask_EVT_Object("NO_SUCH_GROUP", &n, &read); EXPECT_EQ(read, nullptr); return rc; }, -1},
        {"free: null records", [&] { return VD_EVTWIZ_free_EVT_Object(3, nullptr); }, 0},
        {"free: INT_MAX records", [&] { return VD_EVTWIZ_free_EVT_Object(INT_MAX, two); }, -1},
        {"init: null record", [&] { return VD_EVTWIZ_init_EVT_Object(nullptr); }, 0},
        {"is null: null record", [&] { return VD_EVTWIZ_is_EVT_Object_null(nullptr) ? 1 : 0; }, 1},
        {"group: null name", [&] { return VD_EVTWIZ_is_group_available(nullptr) ? 1 : 0; }, 0},
        {"rq string: null text", [&] { const int rc = VD_EVT_convert_c_string_to_rq_string(nullptr, &rq); EXPECT_EQ(rq, nullptr); return rc; }, -1},
        {"rq string: null result", [&] { return VD_EVT_convert_c_string_to_rq_string("a\"b", nullptr); }, -1},
        {"rq string: empty text", [&] { rq = reinterpret_cast<char*>(&n); const int rc = VD_EVT_convert_c_string_to_rq_string("", &rq); EXPECT_EQ(rq, nullptr); return rc; }, -2},
    };
    // Called directly because the string loop below still has to use unterminated before it is
    // freed and leaks are checked.
    support::expect_all_refused(cases);
    // No refused build may have created HOSTILE_GROUP, nor may a row using "G" have created that
    // group.
    EXPECT_FALSE(VD_EVTWIZ_is_group_available("HOSTILE_GROUP")) << "no rule made";
    EXPECT_FALSE(VD_EVTWIZ_is_group_available("G"));

    // A string filling its 133 bytes without a terminator is written as the
    // 132 characters a record holds, alone and in a list.
    for (int type : {VD_EVT_TYPE_STRING, VD_EVT_TYPE_STRING_LIST}) {
        // Labels any failure in the loop with the numeric type, so the two passes can be told
        // apart.
        SCOPED_TRACE(type);
        // A single string record has count 1; the list has count 2, the unterminated buffer
        // followed by null.
        auto r = record(type, type == VD_EVT_TYPE_STRING ? 1 : 2);
        if (type == VD_EVT_TYPE_STRING) r.value.string = unterminated;
        else r.value.strings = strings;
        // Unlike the rows above, these builds must succeed, creating the group EVT_LONG that is
        // read back next.
        ASSERT_EQ(VD_EVTWIZ_build_EVT_Object(&r, 1, "EVT_LONG"), 0);
        ASSERT_EQ(VD_EVTWIZ_ask_EVT_Object("EVT_LONG", &n, &read), 0);
        ASSERT_EQ(n, 1);
        const char* back = type == VD_EVT_TYPE_STRING ? read[0].value.string : read[0].value.strings[0];
        // std::string(back) stops at the first terminator, so equality with 'S' repeated
        // VD_EVT_STRING_SIZE - 1 times shows that the stored copy is terminated and no shorter.
        EXPECT_EQ(std::string(back), std::string(VD_EVT_STRING_SIZE - 1, 'S'));
        // Frees the returned records and resets read, so the next pass's ask begins from a null
        // pointer.
        VD_EVTWIZ_free_EVT_Object(n, read);
        read = nullptr;
    }
    // Freed before ExpectNoLeaks, so the buffer itself is not reported.
    SM_free(unterminated);
    ExpectNoLeaks();
}

TEST_F(EnvelopeHostileInputTest, SpindleFilesClearanceAndAssemblyStepsRefuseWhatTheyCannotUse) {
    const std::string missing = path("missing.pts");
    const std::string zero = path("zero.pts");
    // After the header line, each record has equal first and second triples, so the spindle has
    // zero length; the configuration row expects HM_ERR_BAD_ARGUMENT.
    write_file(zero, "######\n1000, 790, 350, 1000, 790, 350\n1000, 790, 430, 1000, 790, 430\n");
    const std::string good = path("good.pts");
    // The second triple sits 100 below the first in y (790 against 690), so this spindle is valid
    // and the data-set rows fail only for their tag.
    write_file(good, "######\n1000, 790, 350, 1000, 690, 350\n1000, 790, 430, 1000, 690, 430\n");
    const std::string five = path("five.pts");
    // A single record with five numbers instead of six; the reader and configuration rows expect
    // -2.
    write_file(five, "######\n1000, 790, 350, 1000, 690\n");
    bool header = true;
    // records and count start at 7, sentinels that show whether a refusal wrote them.
    long records = 7;
    int count = 7, n = 7;
    double** first = nullptr;
    double** second = nullptr;
    // A finite origin and an identity matrix; nan_origin differs only in its y.
    double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, nan_origin[3] = {0, kNaN, 0};
    tag_t array[4] = {0, 0, 0, 0};
    tag_t* tags = nullptr;
    tag_t* objects = nullptr;
    tag_t* expressions = nullptr;
    int n_expressions = 7;
    double values[1] = {2.5}, nan_values[1] = {kNaN};
    // The identity as a finite placement; nan_placement holds NaN at [0][3], so the two
    // add-component pairs differ in that entry alone.
    double placement[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    double nan_placement[4][4] = {{1, 0, 0, kNaN}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    tag_t instance = 0, component = 0;
    char name[VD_EVE_NAME_SIZE];
    char* components_text = nullptr;
    char* objects_text = nullptr;
    int n_components = 7, n_objects = 7;
    tag_t* components = nullptr;
    // Three axes whose second has a NaN y; the reference csys row must refuse it.
    Korvath::Math::Point3 axes[3] = {{1, 0, 0}, {0, kNaN, 0}, {0, 0, 1}};
    double reference_matrix[9];
    // Fills the matrix with -7 so that a refused reference csys can be seen to have written
    // nothing.
    for (double& v : reference_matrix) v = -7.0;
    double orientation[9], transform[12], to_absolute[16], to_sketch[16], limits[4];
    double** crossings = nullptr;
    // Starts at 7, so the tag-0 row can show the call reset it to 0.
    tag_t sketch = 7;
    tag_t* free_tags = nullptr;
    int n_free = 7;
    // A 300-character instance name for the used-geometry row, which expects -1.
    const std::string long_instance(300, 'I');
    // Both output blocks must still be null after any refusal of the spindle reader.
    auto spindle = [&](const char* file) {
        const int rc = VD_EVTWIZ_read_spindle_file(file, 1, &count, &first, &second);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(second, nullptr);
        return rc;
    };
    // Dead tags give HM_ERR_INVALID_TAG, live objects of the wrong kind HM_ERR_WRONG_TYPE or -1,
    // tag 0 and null or oversized arguments -1, and the malformed files -2.
    const std::vector<Hostile> cases = {
        {"count: null path", [&] { return VD_EVT_count_spindle_pts(nullptr, &header, &records); }, -1},
        {"count: null header flag", [&] { return VD_EVT_count_spindle_pts(zero.c_str(), nullptr, &records); }, -1},
        {"count: null count", [&] { return VD_EVT_count_spindle_pts(zero.c_str(), &header, nullptr); }, -1},
        {"count: missing file", [&] { return VD_EVT_count_spindle_pts(missing.c_str(), &header, &records); }, -1},
        {"read: null path", [&] { return spindle(nullptr); }, -1},
        {"read: null count", [&] { return VD_EVTWIZ_read_spindle_file(zero.c_str(), 1, nullptr, &first, &second); }, -1},
        {"read: null first", [&] { return VD_EVTWIZ_read_spindle_file(zero.c_str(), 1, &count, nullptr, &second); }, -1},
        {"read: null second", [&] { return VD_EVTWIZ_read_spindle_file(zero.c_str(), 1, &count, &first, nullptr); }, -1},
        {"read: a record of five numbers", [&] { return spindle(five.c_str()); }, -2},
        {"store: null path", [&] { return VD_EVT_store_data_file_into_rq(nullptr, "Root:", 0); }, -1},
        {"store: null owner", [&] { return VD_EVT_store_data_file_into_rq(zero.c_str(), nullptr, 0); }, -1},
        {"store: kind 2", [&] { return VD_EVT_store_data_file_into_rq(zero.c_str(), "Root:", 2); }, -1},
        {"store: kind -1", [&] { return VD_EVT_store_data_file_into_rq(zero.c_str(), "Root:", -1); }, -1},
        {"store: missing file", [&] { return VD_EVT_store_data_file_into_rq(missing.c_str(), "Root:", 0); }, -1},
        {"configurations: null path", [&] { return VD_EVTWIZ_build_clear_configurations(dataset_, nullptr, origin, matrix); }, -1},
        {"configurations: null origin", [&] { return VD_EVTWIZ_build_clear_configurations(dataset_, zero.c_str(), nullptr, matrix); }, -1},
        {"configurations: null matrix", [&] { return VD_EVTWIZ_build_clear_configurations(dataset_, zero.c_str(), origin, nullptr); }, -1},
        {"configurations: NaN origin", [&] { return VD_EVTWIZ_build_clear_configurations(dataset_, zero.c_str(), nan_origin, matrix); }, -1},
        {"configurations: missing file", [&] { return VD_EVTWIZ_build_clear_configurations(dataset_, missing.c_str(), origin, matrix); }, -1},
        {"configurations: five numbers", [&] { return VD_EVTWIZ_build_clear_configurations(dataset_, five.c_str(), origin, matrix); }, -2},
        {"configurations: a zero-length spindle", [&] { return VD_EVTWIZ_build_clear_configurations(dataset_, zero.c_str(), origin, matrix); }, HM_ERR_BAD_ARGUMENT},
        {"configurations: a dead data set", [&] { return VD_EVTWIZ_build_clear_configurations(dead_, good.c_str(), origin, matrix); }, HM_ERR_INVALID_TAG},
        {"configurations: a body for a data set", [&] { return VD_EVTWIZ_build_clear_configurations(box_, good.c_str(), origin, matrix); }, HM_ERR_INVALID_TAG},
        {"zones: a dead data set", [&] { return VD_EVTWIZ_add_objs_zone(dead_, 1, &box_, &box_); }, HM_ERR_INVALID_TAG},
        {"roll list: a dead data set", [&] { return VD_EVTWIZ_ENGINE_ROLL_add_objects_to_list(dead_, 1, 1, &box_); }, HM_ERR_INVALID_TAG},
        {"XY plane: dead tag", [&] { return VD_EVT_check_curve_in_XOY_plane(dead_); }, HM_ERR_INVALID_TAG},
        {"XY plane: a body", [&] { return VD_EVT_check_curve_in_XOY_plane(box_); }, HM_ERR_WRONG_TYPE},
        {"Y axis: dead tag", [&] { int c = 7; const int rc = VD_EVT_check_curve_intersect_Y_axis(dead_, &c, &crossings); EXPECT_EQ(c, 0); return rc; }, HM_ERR_INVALID_TAG},
        {"sketch matrices: a body", [&] { return VD_EVT_ask_sketch_matrix_information(box_, orientation, transform, to_absolute, to_sketch); }, HM_ERR_WRONG_TYPE},
        {"joint limits: dead tag", [&] { return VD_EVT_ask_joint_limits_from_sketch(dead_, limits); }, HM_ERR_INVALID_TAG},
        {"begins on Y axis: dead tag", [&] { return VD_EVT_check_curve_begin_Y_axis(dead_); }, HM_ERR_INVALID_TAG},
        {"zones: null zones", [&] { return VD_EVTWIZ_add_objs_zone(dataset_, 1, nullptr, &box_); }, -1},
        {"zones: INT_MAX objects", [&] { return VD_EVTWIZ_add_objs_zone(dataset_, INT_MAX, &box_, &box_); }, -1},
        {"objects of: null count", [&] { return VD_EVTWIZ_ask_objs_tag_of_component(box_, nullptr, &tags); }, -1},
        {"objects of: null tags", [&] { return VD_EVTWIZ_ask_objs_tag_of_component(box_, &n, nullptr); }, -1},
        {"objects of: dead tag", [&] { const int rc = VD_EVTWIZ_ask_objs_tag_of_component(dead_, &n, &tags); EXPECT_EQ(tags, nullptr); return rc; }, -1},
        {"objects of: a point", [&] { return VD_EVTWIZ_ask_objs_tag_of_component(point_, &n, &tags); }, -1},
        {"subtree: null count", [&] { return VD_EVTWIZ_ask_child_part_tags(box_, nullptr, array); }, -1},
        {"subtree: null array", [&] { int c = 0; return VD_EVTWIZ_ask_child_part_tags(box_, &c, nullptr); }, -1},
        {"subtree: count -1", [&] { int c = -1; return VD_EVTWIZ_ask_child_part_tags(box_, &c, array); }, -1},
        {"subtree: count INT_MAX", [&] { int c = INT_MAX; return VD_EVTWIZ_ask_child_part_tags(box_, &c, array); }, -1},
        {"add component: null placement", [&] { return VD_EVTWIZ_add_component_to_assy(part_, "/parts/none.prt", "", "X", nullptr, &instance); }, -1},
        {"add component: NaN placement", [&] { return VD_EVTWIZ_add_component_to_assy(part_, "/parts/none.prt", "", "X", nan_placement, &instance); }, -1},
        {"add part: NaN placement", [&] { return VD_EVEWIZ_add_part_to_assy(part_, "/parts/none.prt", "", "X", nan_placement, &instance); }, -1},
        // The same calls with a finite placement pass it and stop at the
        // missing part file: the refusals above are the placement's.
        {"add component: finite placement, missing file", [&] { return VD_EVTWIZ_add_component_to_assy(part_, "/parts/none.prt", "", "X", placement, &instance); }, HM_ERR_FILE},
        {"add part: finite placement, missing file", [&] { return VD_EVEWIZ_add_part_to_assy(part_, "/parts/none.prt", "", "X", placement, &instance); }, HM_ERR_FILE},
        {"clearance lists: null objects", [&] { return VD_EVT_ask_clr_list_objs(0, values, 0, nullptr, 0, nullptr, &n, nullptr, &n_expressions, &expressions); }, -1},
        {"clearance lists: -1 extras", [&] { return VD_EVT_ask_clr_list_objs(0, values, -1, &box_, 0, nullptr, &n, &objects, &n_expressions, &expressions); }, -1},
        {"clearance lists: INT_MAX components", [&] { return VD_EVT_ask_clr_list_objs(0, values, 0, nullptr, INT_MAX, &box_, &n, &objects, &n_expressions, &expressions); }, -1},
        {"clearance lists: a NaN value", [&] { return VD_EVT_ask_clr_list_objs(0, nan_values, 0, nullptr, 1, &box_, &n, &objects, &n_expressions, &expressions); }, -1},
        {"load fully: null occurrences", [&] { return VD_EVT_load_fixing_components_fully(nullptr, 2); }, -1},
        {"load fully: -1 occurrences", [&] { return VD_EVT_load_fixing_components_fully(array, -1); }, -1},
        {"load fully: INT_MAX occurrences", [&] { return VD_EVT_load_fixing_components_fully(array, INT_MAX); }, -1},
        {"roll list: null objects", [&] { return VD_EVTWIZ_ENGINE_ROLL_add_objects_to_list(dataset_, 1, 2, nullptr); }, -1},
        {"roll list: INT_MAX objects", [&] { return VD_EVTWIZ_ENGINE_ROLL_add_objects_to_list(dataset_, 1, INT_MAX, array); }, -1},
        {"roll copy: null moving", [&] { return VD_EVTWIZ_ENGINE_ROLL_copy_moving_comp(part_, dataset_, nullptr, 1); }, -1},
        {"roll copy: INT_MAX moving", [&] { return VD_EVTWIZ_ENGINE_ROLL_copy_moving_comp(part_, dataset_, array, INT_MAX); }, -1},
        {"object of component: null out", [&] { return VD_EVEWIZ_ask_obj_tag_of_component(box_, nullptr); }, -1},
        {"object of component: dead tag", [&] { tag_t o = 9; const int rc = VD_EVEWIZ_ask_obj_tag_of_component(dead_, &o); EXPECT_EQ(o, 0u); return rc; }, -1},
        {"component of object: null outputs", [&] { return VD_EVEWIZ_ask_comp_tag_name_of_obj(box_, nullptr, nullptr); }, -1},
        {"component of object: dead tag", [&] { return VD_EVEWIZ_ask_comp_tag_name_of_obj(dead_, &component, name); }, -1},
        {"reposition: csys 0", [&] { return VD_EVEWIZ_reposition_csys_to_csys(0, 0, 1, &box_, 1, 1, array); }, -1},
        {"reposition: INT_MAX objects", [&] { return VD_EVEWIZ_reposition_csys_to_csys(box_, box_, INT_MAX, &box_, 1, 1, array); }, -1},
        {"reposition: null copies", [&] { return VD_EVEWIZ_reposition_csys_to_csys(box_, box_, 1, &box_, 2, 1, nullptr); }, -1},
        {"reference csys: null axes", [&] { return VD_EVEWIZ_create_reference_csys(nullptr, reference_matrix); }, -1},
        {"reference csys: a NaN axis", [&] { return VD_EVEWIZ_create_reference_csys(axes, reference_matrix); }, -1},
        {"wizard subtree: null count", [&] { return VD_EVEWIZ_ask_child_part_tags(box_, nullptr, &tags); }, -1},
        {"wizard subtree: a body", [&] { int c = 0; return VD_EVEWIZ_ask_child_part_tags(box_, &c, &tags); }, -1},
        {"chain: -1 tags", [&] { return VD_EVEWIZ_generate_envelope_obj_chain(-1, &box_, &components_text, &objects_text); }, -1},
        {"chain: INT_MAX tags", [&] { return VD_EVEWIZ_generate_envelope_obj_chain(INT_MAX, &box_, &components_text, &objects_text); }, -1},
        {"chain: null texts", [&] { return VD_EVEWIZ_generate_envelope_obj_chain(1, &box_, nullptr, &objects_text); }, -1},
        {"study tags: INT_MAX tags", [&] { return VD_EVEWIZ_get_eveobj_tags(INT_MAX, &box_, &n_components, &components, &n_objects, &objects); }, -1},
        {"study tags: null tags", [&] { return VD_EVEWIZ_get_eveobj_tags(2, nullptr, &n_components, &components, &n_objects, &objects); }, -1},
        {"find data set: null name", [&] { return static_cast<int>(VD_EVEWIZ_find_dataset(nullptr)); }, 0},
        {"view and static position: dead tags", [&] { VD_EVEWIZ_adjust_view(dead_); VD_EVEWIZ_recover_static_position(dead_); return 0; }, 0},
        {"in sketch: tag 0", [&] { const bool in = VD_EVT_is_curve_in_sketch(0, &sketch); EXPECT_EQ(sketch, 0u); return in ? 1 : 0; }, 0},
        {"in sketch: null sketch", [&] { return VD_EVT_is_curve_in_sketch(box_, nullptr) ? 1 : 0; }, 0},
        {"XY plane: tag 0", [&] { return VD_EVT_check_curve_in_XOY_plane(0); }, -1},
        {"Y axis: null count", [&] { return VD_EVT_check_curve_intersect_Y_axis(point_, nullptr, &crossings); }, -1},
        {"Y axis: null points", [&] { return VD_EVT_check_curve_intersect_Y_axis(point_, &n, nullptr); }, -1},
        {"begins on Y axis: tag 0", [&] { return VD_EVT_check_curve_begin_Y_axis(0); }, -1},
        {"sketch matrices: tag 0", [&] { return VD_EVT_ask_sketch_matrix_information(0, orientation, transform, to_absolute, to_sketch); }, -1},
        {"sketch matrices: null orientation", [&] { return VD_EVT_ask_sketch_matrix_information(box_, nullptr, transform, to_absolute, to_sketch); }, -1},
        {"joint limits: tag 0", [&] { return VD_EVT_ask_joint_limits_from_sketch(0, limits); }, -1},
        {"joint limits: null limits", [&] { return VD_EVT_ask_joint_limits_from_sketch(box_, nullptr); }, -1},
        {"used geometry: null output", [&] { return VD_EVT_check_geometry_used_by_rules(nullptr, &box_, 1, nullptr, &n_free); }, -1},
        {"used geometry: -1 tags", [&] { return VD_EVT_check_geometry_used_by_rules(nullptr, &box_, -1, &free_tags, &n_free); }, -1},
        {"used geometry: INT_MAX tags", [&] { return VD_EVT_check_geometry_used_by_rules(nullptr, &box_, INT_MAX, &free_tags, &n_free); }, -1},
        {"used geometry: a 300-character instance", [&] { return VD_EVT_check_geometry_used_by_rules(long_instance.c_str(), &box_, 1, &free_tags, &n_free); }, -1},
    };
    ExpectAllRefused(cases);
    // Every reference csys row was refused, so all nine entries still read -7.
    for (double v : reference_matrix) EXPECT_EQ(v, -7.0) << "matrix written on failure";
    // array was passed to several rows as an output; its first entry must still be 0.
    EXPECT_EQ(array[0], 0u) << "nothing written into the caller's array";
    // No text file may stay open, so each refusing reader closed what it had opened.
    EXPECT_EQ(host_testing::open_text_files(), 0);
}

TEST_F(EnvelopeHostileInputTest, StoredFileReadersRefuseADirectoryADeviceAndAFilePastTheirLimit) {
    // The stored-file cases are shared with other tests, so this test only passes the test
    // directory and the part to the shared checker.
    envelope_test::expect_stored_file_readers_refuse(dir_, part_);
}

}  // namespace
