// The tire envelope over the range of real wheels: the example's wheel and
// tires from a small car's 185/65 R15 to a pickup's 285/70 R17 (and a wide,
// low 225/45 R17), each with its travel and lock: their sections made over
// the wheel's travel and lock, and the sheet through them wrapping the swept
// tire between the sections; and a section whose outline walk stops short
// fails the run.
#include "envelope_fixtures.h"

#include "examples/front_wheel_spindle.h"
#include "tire_envelope.h"

#include <algorithm>
#include <sstream>

using namespace envelope_test;

namespace {

// The space the tire sweeps, as the engine sees it: a circle for every
// spindle record and every point of the prepared profile, about the
// record's spindle axis (the profile point (x, y) turns on a circle of
// radius y lying x outboard of the spindle point along the axis). Points of
// a radial half-plane at angle a (through the design point, spanned by the
// lateral axis and A = (-cos a, 0, sin a)) are written (x, y): lateral
// offset and distance along A from the design point.
struct P2 {
    double x, y;
};

class SweptTire {
public:
    SweptTire(const std::vector<std::string>& spindle_lines, const tire_envelope_params_s& p)
        : SweptTire(spindle_lines, p, engine_profile(p)) {}
    // The tire's profile given as (lateral offset, radius) points.
    SweptTire(const std::vector<std::string>& spindle_lines, const tire_envelope_params_s& p,
              const std::vector<P2>& profile) {
        for (int k = 0; k < 3; ++k) design_[k] = p.design_point[k];
        bool records = false;
        for (const std::string& line : spindle_lines) {
            if (line.rfind("######", 0) == 0) {
                records = true;
                continue;
            }
            if (!records) continue;
            std::string text = line;
            std::replace(text.begin(), text.end(), ',', ' ');
            std::istringstream in(text);
            double a[3], b[3];
            in >> a[0] >> a[1] >> a[2] >> b[0] >> b[1] >> b[2];
            double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double n = std::sqrt(dot(d, d));
            for (double& v : d) v /= n;
            // Unit axes across the spindle: e1 horizontal, e2 = d x e1.
            double e1[3] = {d[1], -d[0], 0.0};
            const double m = std::hypot(e1[0], e1[1]);
            for (double& v : e1) v /= m;
            const double e2[3] = {d[1] * e1[2] - d[2] * e1[1], d[2] * e1[0] - d[0] * e1[2],
                                  d[0] * e1[1] - d[1] * e1[0]};
            for (const P2& q : profile) {
                Circle c;
                for (int k = 0; k < 3; ++k) {
                    c.centre[k] = a[k] - q.x * d[k] - design_[k];
                    c.e1[k] = e1[k];
                    c.e2[k] = e2[k];
                }
                c.radius = q.y;
                circles_.push_back(c);
            }
        }
    }
    // The circles' outermost crossings with the half-plane at a (degrees).
    std::vector<P2> crossings(double a) const {
        const double A[3] = {-std::cos(a * kPi / 180.0), 0.0, std::sin(a * kPi / 180.0)};
        const double B[3] = {std::sin(a * kPi / 180.0), 0.0, std::cos(a * kPi / 180.0)};
        std::vector<P2> out;
        for (const Circle& c : circles_) {
            // B . (centre + r cos t e1 + r sin t e2) = 0.
            const double al = c.radius * dot(B, c.e1), be = c.radius * dot(B, c.e2), ga = dot(B, c.centre);
            const double rho = std::hypot(al, be);
            if (!(rho > 1e-12) || std::fabs(ga) > rho) continue;
            const double base = std::atan2(be, al), spread = std::acos(-ga / rho);
            P2 best{0.0, 0.0};
            for (double t : {base + spread, base - spread}) {
                double q[3];
                for (int k = 0; k < 3; ++k)
                    q[k] = c.centre[k] + c.radius * (std::cos(t) * c.e1[k] + std::sin(t) * c.e2[k]);
                if (dot(q, A) > best.y) best = {q[1], dot(q, A)};
            }
            if (best.y > 0.0) out.push_back(best);
        }
        return out;
    }
    // The engine's prepared profile: its points, no more.
    static std::vector<P2> engine_profile(const tire_envelope_params_s& p) {
        std::vector<P2> out;
        for (int j = 0; j < p.num_profile_pts; ++j) out.push_back({p.profile_pts[j][0], p.profile_pts[j][1]});
        return out;
    }

private:
    struct Circle {
        double centre[3], e1[3], e2[3], radius;
    };
    static double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
    double design_[3];
    std::vector<Circle> circles_;
};

// The nearest point to q on the polyline: its distance and where it lies
// (segment and fraction).
struct Nearest {
    double distance = 1e300;
    size_t segment = 0;
    double fraction = 0.0;
};

Nearest nearest_on(P2 q, const std::vector<P2>& line) {
    Nearest best;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const P2 a = line[i], b = line[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0.0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
        if (d < best.distance) best = {d, i, t};
    }
    return best;
}

// Whether q lies inside the polygon of the points closed back to the first.
bool inside_polygon(P2 q, const std::vector<P2>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const P2& a = poly[i];
        const P2& b = poly[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// A sheet cut by radial half-planes: lines of its face running across the
// sections, sampled densely, each sample with its angle, place and the
// in-plane part of its outward normal.
class SheetCuts {
public:
    SheetCuts(tag_t sheet, const double design[3], int along, int across) {
        hm_list_p_t faces = nullptr;
        HM_MODL_ask_body_faces(sheet, &faces);
        tag_t face = 0;
        HM_MODL_ask_list_item(faces, 0, &face);
        HM_MODL_delete_list(&faces);
        auto at = [&](double u, double v) {
            const double parm[2] = {u, v};
            double q[3], d[4][3], n[3], radii[2];
            HM_MODL_ask_face_props(face, parm, q, d[0], d[1], d[2], d[3], n, radii);
            const double rx = q[0] - design[0], rz = q[2] - design[2];
            double a = std::atan2(rz, -rx) * 180.0 / kPi;
            if (a < -90.0) a += 360.0;
            const double A[3] = {-std::cos(a * kPi / 180.0), 0.0, std::sin(a * kPi / 180.0)};
            return Sample{a, {q[1] - design[1], std::hypot(rx, rz)}, {n[1], n[0] * A[0] + n[2] * A[2]}};
        };
        // The parameter that runs across the sections turns the angle most.
        const bool v_across =
            std::fabs(at(0.5, 0.0).angle - at(0.5, 1.0).angle) > std::fabs(at(0.0, 0.5).angle - at(1.0, 0.5).angle);
        // The normal points outward where it points away from the axis at
        // the crown.
        const double sense = at(0.5, 0.5).normal.y > 0.0 ? 1.0 : -1.0;
        for (int i = 0; i <= along; ++i) {
            std::vector<Sample> line;
            for (int j = 0; j <= across; ++j) {
                const double s = double(i) / along, t = double(j) / across;
                Sample q = v_across ? at(s, t) : at(t, s);
                q.normal = {sense * q.normal.x, sense * q.normal.y};
                line.push_back(q);
            }
            if (line.front().angle > line.back().angle) std::reverse(line.begin(), line.end());
            lines_.push_back(line);
        }
    }
    // The cut at angle a, one point per line, with the in-plane normals.
    void cut(double a, std::vector<P2>* points, std::vector<P2>* normals) const {
        points->clear();
        normals->clear();
        for (const auto& line : lines_)
            for (size_t j = 0; j + 1 < line.size(); ++j)
                if (line[j].angle <= a && a <= line[j + 1].angle) {
                    const double span = line[j + 1].angle - line[j].angle;
                    const double f = span > 0.0 ? (a - line[j].angle) / span : 0.0;
                    auto mix = [f](P2 p, P2 q) { return P2{p.x + f * (q.x - p.x), p.y + f * (q.y - p.y)}; };
                    points->push_back(mix(line[j].place, line[j + 1].place));
                    normals->push_back(mix(line[j].normal, line[j + 1].normal));
                    break;
                }
    }

private:
    struct Sample {
        double angle;
        P2 place, normal;
    };
    std::vector<std::vector<Sample>> lines_;
};

// How well a sheet wraps the swept tire, in radial half-planes at the
// angles, above the trim radius and a margin: how far the swept tire's
// section points (those its section there encloses) stand out through the
// sheet (along its normal), and how far the sheet stands outside or lies
// inside the section the engine makes at that angle.
struct Wrap {
    double inside = 0.0, inside_at = 0.0;   // mm, and where (degrees)
    double beyond = 0.0, beyond_at = 0.0;
    double under = 0.0, under_at = 0.0;
};

Wrap measure_wrap(const SheetCuts& sheet, const SweptTire& tire, carvell::envelope::SweptCircles* swept,
                  const tire_envelope_params_s& p, const std::vector<double>& angles) {
    Wrap w;
    // A section's ends are drawn from its last point kept above the trim
    // radius and a margin to the trim radius: below this floor they jump
    // from one angle to the next, and so does what the sections enclose.
    const double floor = p.trim_dist + 20.0;
    std::vector<P2> cut, normals;
    for (double a : angles) {
        sheet.cut(a, &cut, &normals);
        if (cut.size() < 2) continue;
        tag_t spline = 0;
        if (carvell::envelope::swept_section(swept, a, &spline) != 0) continue;
        const double A[3] = {-std::cos(a * kPi / 180.0), 0.0, std::sin(a * kPi / 180.0)};
        std::vector<P2> outline;
        for (int k = 0; k <= 400; ++k) {
            double q[3], t[3];
            carvell::envelope::eval_spline(spline, k / 400.0, q, t);
            const double r[3] = {q[0] - p.design_point[0], q[1] - p.design_point[1], q[2] - p.design_point[2]};
            outline.push_back({r[1], r[0] * A[0] + r[2] * A[2]});
        }
        HM_OBJ_delete_object(spline);
        for (const P2& q : tire.crossings(a)) {
            // What the section there leaves out is not the sheet's to enclose.
            if (q.y < floor || !inside_polygon(q, outline)) continue;
            const Nearest n = nearest_on(q, cut);
            const P2 c0 = cut[n.segment], c1 = cut[n.segment + 1];
            const P2 c{c0.x + n.fraction * (c1.x - c0.x), c0.y + n.fraction * (c1.y - c0.y)};
            const P2 m0 = normals[n.segment], m1 = normals[n.segment + 1];
            const P2 m{m0.x + n.fraction * (m1.x - m0.x), m0.y + n.fraction * (m1.y - m0.y)};
            const double out = (q.x - c.x) * m.x + (q.y - c.y) * m.y;
            if (out > w.inside) w.inside = out, w.inside_at = a;
        }
        for (const P2& c : cut) {
            if (c.y < floor) continue;
            const double d = nearest_on(c, outline).distance;
            if (!inside_polygon(c, outline) && d > w.beyond) w.beyond = d, w.beyond_at = a;
            if (inside_polygon(c, outline) && d > w.under) w.under = d, w.under_at = a;
        }
    }
    return w;
}

class VehicleRangeTest : public EnvelopeTest {
protected:
    // The wheel's spindle file in the tool instance and its tire in the block.
    void set_up(const front_wheel::Wheel& w) {
        store_spindle_file(front_wheel::spindle_file(w));
        params_->rim_diameter = w.tire.rim_diameter();
        const auto half = front_wheel::half_profile(w.tire);
        params_->num_profile_pts = static_cast<int>(half.size());
        for (size_t i = 0; i < half.size(); ++i) {
            params_->profile_pts[i][0] = half[i][0];
            params_->profile_pts[i][1] = half[i][1];
        }
    }
};

TEST_F(VehicleRangeTest, EveryWheelGivesItsSectionsOverItsTravel) {
    struct Row {
        const char* what;
        front_wheel::Wheel wheel;
    };
    // Size designation, then track, wheel centre height, toe, camber,
    // jounce, rebound and lock.
    const Row rows[] = {
        {"the example's 235/55 R18", front_wheel::example_wheel()},
        {"small car 185/65 R15", {{185.0, 65.0, 15.0}, 1460.0, 310.0, 0.1, -0.5, 75.0, 85.0, 38.0}},
        {"wide, low 225/45 R17", {{225.0, 45.0, 17.0}, 1550.0, 315.0, 0.1, -0.8, 70.0, 80.0, 36.0}},
        {"pickup 285/70 R17", {{285.0, 70.0, 17.0}, 1720.0, 410.0, 0.2, 0.0, 100.0, 110.0, 32.0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        params_->create_sheet = 0;
        set_up(r.wheel);
        Curves c;
        ASSERT_EQ(make_curves(&c), 0);
        EXPECT_EQ(c.count, 19);
        EXPECT_EQ(host_testing::status_texts().back(), "Done Processing");
        EXPECT_NEAR(params_->design_point[1], r.wheel.track / 2, 1e-3);
        // The sections' box: up to the tire's top at full jounce and across no
        // wider than the tire turned to full lock.
        double box[6] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (int i = 0; i < c.count; ++i) {
            double b[6];
            ASSERT_EQ(HM_MODL_ask_bounding_box(c.splines[i], b), 0);
            for (int k = 0; k < 3; ++k) box[k] = std::min(box[k], b[k]), box[k + 3] = std::max(box[k + 3], b[k + 3]);
        }
        const double top = r.wheel.centre_z + r.wheel.tire.radius() + r.wheel.jounce;
        EXPECT_NEAR(box[5], top, 2.0);
        const double lock = r.wheel.lock * front_wheel::kDeg;
        const double reach = r.wheel.tire.radius() * std::sin(lock) + r.wheel.tire.width / 2 * std::cos(lock);
        EXPECT_LE(box[4] - box[1], 2.0 * reach + 10.0);
        EXPECT_GT(box[4] - box[1], r.wheel.tire.width);
        TearDown();
    }
}

TEST_F(VehicleRangeTest, AnOutlineWalkThatStopsShortFailsItsSectionAndTheRun) {
    // With the concavity sensitivity at 1 the walk's reach is the profile's
    // largest spacing: on the example's wheel some sections find no point
    // within it before their end point.
    set_up(front_wheel::example_wheel());
    params_->concavity = 1.0;
    Curves c;
    EXPECT_EQ(make_curves(&c), 1);
    EXPECT_LT(c.count, 19);
    EXPECT_TRUE(dialog_shown("Radial Section", "short of its end point"));
    EXPECT_EQ(host_testing::status_texts().back(), "Done Processing - An ERROR occured");
    EXPECT_TRUE(syslog_has("failed"));
}

// The sheet of each wheel, lofted through its sections: it wraps the swept
// tire (no section point of the tire stands out through it by more than 1
// mm) and follows the sections (nowhere more than 5 mm outside the section
// the engine makes at that angle, nor 2 mm inside it), also between 0 and
// 15 degrees and 165 and 180, where a steered tire's outline turns fastest,
// and with envelope offsets; and its box stays within the tire's reach. The
// spindle grid is coarse (the travel's ends and middle, the locks and half
// locks, full travel at full lock), which keeps each row quick and still
// turns the outline as fast.
struct SheetRow {
    const char* name;
    front_wheel::Wheel wheel;
    // Envelope offsets at 0, 90 and 180 degrees (none when all are 0).
    double offsets[3] = {0.0, 0.0, 0.0};
};

std::vector<std::string> coarse_spindle_file(const front_wheel::Wheel& w) {
    std::vector<std::string> lines = front_wheel::spindle_file(w);
    lines.resize(front_wheel::kHeaderLines);
    lines.push_back(front_wheel::record(w, 0.0, 0.0));
    for (double dz : {w.jounce / 2, w.jounce, -w.rebound / 2, -w.rebound})
        lines.push_back(front_wheel::record(w, dz, 0.0));
    for (double lock : {w.lock / 2, w.lock, -w.lock / 2, -w.lock}) lines.push_back(front_wheel::record(w, 0.0, lock));
    for (double lock : {w.lock, -w.lock}) {
        lines.push_back(front_wheel::record(w, w.jounce, lock));
        lines.push_back(front_wheel::record(w, -w.rebound, lock));
    }
    return lines;
}

class SheetWrapTest : public VehicleRangeTest, public testing::WithParamInterface<SheetRow> {};

TEST_P(SheetWrapTest, TheSheetWrapsTheSweptTireBetweenItsSections) {
    const front_wheel::Wheel& w = GetParam().wheel;
    const std::vector<std::string> lines = coarse_spindle_file(w);
    store_spindle_file(lines);
    set_up(w);
    const double* offsets = GetParam().offsets;
    if (offsets[0] != 0.0 || offsets[1] != 0.0 || offsets[2] != 0.0) {
        params_->offset_from_file = 1;
        for (int r = 0; r < 3; ++r) {
            params_->offset_angles[r] = 90.0 * r;
            params_->num_offsets[r] = 3;
            for (int k = 0; k < 3; ++k) params_->offsets[r][k] = offsets[r];
        }
        params_->num_offset_sections = 3;
    }
    Curves c;
    ASSERT_EQ(make_curves(&c), 0);
    ASSERT_EQ(c.count, 19);
    const int splines = host_testing::count_objects(part_, HM_spline_type);
    gen_tire_envelope(params_.get(), c.count, c.splines);
    ASSERT_NE(params_->sheet_body, 0u);
    EXPECT_EQ(host_testing::status_texts().back(), "Done Processing");
    // Only the sheet came of it: the loft's own curves are gone.
    EXPECT_EQ(host_testing::count_objects(part_, HM_spline_type), splines);

    const SweptTire tire(lines, *params_);
    auto swept = std::make_unique<carvell::envelope::SweptCircles>();
    ASSERT_TRUE(carvell::envelope::load_swept_circles(params_.get(), swept.get()));
    const SheetCuts cuts(params_->sheet_body, params_->design_point, 120, 720);
    std::vector<double> angles;
    for (double a = 0.0; a <= 180.0; a += 1.0) angles.push_back(a);
    const Wrap wrap = measure_wrap(cuts, tire, swept.get(), *params_, angles);
    EXPECT_LE(wrap.inside, 1.0) << "inside the swept tire at " << wrap.inside_at << " degrees";
    EXPECT_LE(wrap.beyond, 5.0) << "beyond the sections at " << wrap.beyond_at << " degrees";
    EXPECT_LE(wrap.under, 2.0) << "under the sections at " << wrap.under_at << " degrees";

    // The box: up to the tire's top at full jounce, forward and back no
    // farther than the tire's farthest point from its spindle (its profile
    // turned about the steering), never below the plane of the sections at 0
    // and 180 degrees, and across no wider than the tire at full lock; each
    // grown by the offsets there.
    double box[6];
    ASSERT_EQ(HM_MODL_ask_bounding_box(params_->sheet_body, box), 0);
    const double* P = params_->design_point;
    EXPECT_NEAR(box[5], w.centre_z + w.tire.radius() + w.jounce + offsets[1], 1.0);
    double farthest = 0.0;
    for (const auto& q : front_wheel::half_profile(w.tire))
        farthest = std::max(farthest, std::hypot(q[0], w.tire.rim_diameter() / 2 + q[1]));
    EXPECT_LE(P[0] - box[0], farthest + offsets[0] + 1.0);   // forward, at 0 degrees
    EXPECT_LE(box[3] - P[0], farthest + offsets[2] + 1.0);   // back, at 180 degrees
    EXPECT_GE(P[0] - box[0], w.tire.radius() + offsets[0] - 1.0);
    EXPECT_GE(box[3] - P[0], w.tire.radius() + offsets[2] - 1.0);
    EXPECT_GE(box[2], P[2] - 0.5);
    const double lock = w.lock * front_wheel::kDeg;
    const double reach = w.tire.radius() * std::sin(lock) + w.tire.width / 2 * std::cos(lock);
    EXPECT_LE(box[4] - box[1], 2.0 * (reach + std::max({offsets[0], offsets[1], offsets[2]})) + 10.0);
}

INSTANTIATE_TEST_SUITE_P(
    Wheels, SheetWrapTest,
    testing::Values(SheetRow{"SmallCar_185_65R15", {{185.0, 65.0, 15.0}, 1460.0, 310.0, 0.1, -0.5, 75.0, 85.0, 38.0}},
                    SheetRow{"WideLow_225_45R17", {{225.0, 45.0, 17.0}, 1550.0, 315.0, 0.1, -0.8, 70.0, 80.0, 36.0}},
                    SheetRow{"Example_235_55R18", front_wheel::example_wheel()},
                    SheetRow{"Pickup_285_70R17", {{285.0, 70.0, 17.0}, 1720.0, 410.0, 0.2, 0.0, 100.0, 110.0, 32.0}},
                    SheetRow{"ExampleWithOffsets", front_wheel::example_wheel(), {5.0, 15.0, 5.0}}),
    [](const testing::TestParamInfo<SheetRow>& info) { return std::string(info.param.name); });


// The tire's own surface: its prepared profile through the profile spline,
// sampled at `per_span` points between each two of the engine's points, as
// (lateral offset, radius about the spindle).
std::vector<P2> tire_surface_profile(const tire_envelope_params_s& p, int per_span) {
    std::vector<double> xyz;
    for (int j = 0; j < p.num_profile_pts; ++j) xyz.insert(xyz.end(), {p.profile_pts[j][0], p.profile_pts[j][1], 0.0});
    tag_t spline = 0;
    std::vector<P2> out;
    if (carvell::envelope::create_spline_thru_pts(p.num_profile_pts, xyz.data(), &spline) != 0) return out;
    const int n = per_span * (p.num_profile_pts - 1);
    for (int i = 0; i <= n; ++i) {
        double q[3], t[3];
        carvell::envelope::eval_spline(spline, static_cast<double>(i) / n, q, t);
        out.push_back({q[0], q[1]});
    }
    HM_OBJ_delete_object(spline);
    return out;
}

// The farthest the swept tire stands out through the sheet (along its
// outward normal, mm; negative when the sheet clears it everywhere), over
// half-planes every `step` degrees, above the trim radius and a margin;
// and the angle where it does.
struct Excursion {
    double most = -1e300, at = 0.0;
};

Excursion swept_tire_excursion(const SheetCuts& sheet, const SweptTire& tire, const tire_envelope_params_s& p,
                               double step) {
    Excursion e;
    const double floor = p.trim_dist + 20.0;
    std::vector<P2> cut, normals;
    for (double a = p.radial_start; a <= p.radial_end + 1e-9; a += step) {
        sheet.cut(a, &cut, &normals);
        if (cut.size() < 2) continue;
        // The outermost crossing in each half-degree of direction about the
        // section's middle: the only candidates for the farthest out.
        const P2 middle{0.0, floor};
        std::vector<P2> outer(720, P2{0.0, -1.0});
        for (const P2& q : tire.crossings(a)) {
            if (q.y < floor) continue;
            const double dx = q.x - middle.x, dy = q.y - middle.y;
            const int bin = std::clamp(static_cast<int>(std::atan2(dy, dx) / kPi * 720.0), 0, 719);
            const P2& o = outer[bin];
            const double ox = o.x - middle.x, oy = o.y - middle.y;
            if (o.y < 0.0 || dx * dx + dy * dy > ox * ox + oy * oy) outer[bin] = q;
        }
        for (const P2& q : outer) {
            if (q.y < 0.0) continue;
            const Nearest n = nearest_on(q, cut);
            const P2 c0 = cut[n.segment], c1 = cut[n.segment + 1];
            const P2 c{c0.x + n.fraction * (c1.x - c0.x), c0.y + n.fraction * (c1.y - c0.y)};
            const P2 m0 = normals[n.segment], m1 = normals[n.segment + 1];
            P2 m{m0.x + n.fraction * (m1.x - m0.x), m0.y + n.fraction * (m1.y - m0.y)};
            const double length = std::hypot(m.x, m.y);
            m = {m.x / length, m.y / length};
            const double out = (q.x - c.x) * m.x + (q.y - c.y) * m.y;
            if (out > e.most) e = {out, a};
        }
    }
    return e;
}

// The sheet of each wheel holds the tire it envelopes: the tire's own
// surface (its profile spline, not only the engine's profile points) at
// every spindle position, through full lock, jounce and rebound, stands
// nowhere more than 0.5 mm out through the sheet; and the run's system log
// says how close it comes. Tires from 175/65 R14 to 275/55 R20 at locks of
// 30 to 40 degrees; the compact car's with its whole spindle file, the
// others with the coarse grid, which keeps them quick and still reaches
// every extreme of the motion.
struct HoldRow {
    const char* name;
    front_wheel::Wheel wheel;
    bool whole_file;
};

class SheetHoldTest : public VehicleRangeTest, public testing::WithParamInterface<HoldRow> {};

TEST_P(SheetHoldTest, NoPointOfTheSweptTireStandsOutThroughTheSheet) {
    const front_wheel::Wheel& w = GetParam().wheel;
    const std::vector<std::string> lines =
        GetParam().whole_file ? front_wheel::spindle_file(w) : coarse_spindle_file(w);
    store_spindle_file(lines);
    set_up(w);
    Curves c;
    ASSERT_EQ(make_curves(&c), 0);
    gen_tire_envelope(params_.get(), c.count, c.splines);
    ASSERT_NE(params_->sheet_body, 0u);
    ASSERT_EQ(host_testing::status_texts().back(), "Done Processing");

    const SweptTire tire(lines, *params_, tire_surface_profile(*params_, 3));
    const SheetCuts cuts(params_->sheet_body, params_->design_point, 320, 720);
    const Excursion e = swept_tire_excursion(cuts, tire, *params_, 0.5);
    EXPECT_LE(e.most, 0.5) << "at " << e.at << " degrees";
    EXPECT_TRUE(syslog_has("Sheet body holds the swept tire"));
}

INSTANTIATE_TEST_SUITE_P(
    Wheels, SheetHoldTest,
    testing::Values(HoldRow{"Compact_185_60R15_Lock40", {{185.0, 60.0, 15.0}, 1412.0, 306.0, 0.28, -0.76, 81.0, 96.0, 40.0}, true},
                    HoldRow{"City_175_65R14_Lock38", {{175.0, 65.0, 14.0}, 1400.0, 290.0, 0.1, -0.5, 75.0, 90.0, 38.0}, false},
                    HoldRow{"Suv_275_55R20_Lock30", {{275.0, 55.0, 20.0}, 1700.0, 420.0, 0.2, -0.3, 95.0, 110.0, 30.0}, false}),
    [](const testing::TestParamInfo<HoldRow>& info) { return std::string(info.param.name); });

}  // namespace
