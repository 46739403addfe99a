// The envelope sheet body: a through-curves sheet through the section curves
// under the undo mark "EVT_CRT_SHT_BODY", made into a body by the host's
// vehicle-design core through a callback; a failed sheet leaves the part as
// it was with a tiny block as the recognisable placeholder. The strings the
// sheet is lofted through are the section curves taken at equal fractions of
// their length, so that the sheet joins corresponding places of the tire;
// through a run's own sections, the run's swept tire adds sections where
// its outline turns too fast for the sheet to follow it from its
// neighbours, and where the swept tire would still stand out through the
// sheet, more of its sections or sections moved out make the sheet hold it;
// the system log says how closely it does. The strings serve the sheet
// alone and leave the part with it.
#include "envelope_internal.h"
#include "envelope_outline.h"

#include "belmorra.h"
#include "elvosk.h"
#include "farquil.h"
#include "gostrel.h"
#include "hm_vd.h"
#include "omvra.h"
#include "quillon.h"
#include "tessik.h"
#include "toolbox/detail/owners.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace carvell::envelope {
namespace {

// Kernel edge of the placeholder cube that stands for a failed sheet.
constexpr double kPlaceholderEdge = 0.001;
// Widest span of section angles a sheet is lofted around, degrees.
constexpr double kWidestLoft = 180.0;
// Points of each section string the sheet is lofted through, at equal
// fractions of the section's length, and the samples that measure it.
constexpr int kLoftPoints = 81;
constexpr int kLengthSamples = 400;
// A section is added halfway between two neighbours while the swept tire's
// section there lies farther than kSectionChange (part units) from what the
// sheet through the sections gives there; sections come no closer than
// kFinestSpacing (degrees, a thirty-second of the regular step), the
// halving stops after kRounds rounds, and the loft takes at most
// kMostSections sections. A gap between sections wider than kGrading times
// a neighbouring gap is halved too.
constexpr double kSectionChange = 1.0;
constexpr double kFinestSpacing = 15.0 / 32.0;
constexpr int kRounds = 7;
constexpr size_t kMostSections = 181;
constexpr double kGrading = 2.0;
// A given curve lies in its section's half-plane within this (part units).
constexpr double kInSection = 0.01;
// The sheet holds the swept tire when no point of it stands out through
// the sheet: it is measured in half-planes every kHoldStep degrees, above
// kEndMargin (part units) over the trim distance (below, the sections' ends
// are drawn to the trim radius and hold nothing), and the sections near
// where it stands out are moved out by that and kHoldClearance more, in at
// most kHoldRounds rounds.
constexpr double kHoldStep = 0.5;
constexpr double kEndMargin = 20.0;
constexpr double kHoldClearance = 0.1;
constexpr int kHoldRounds = 3;
// Directions about the section's middle in which only the outermost
// crossing of the swept tire is measured (half a degree each).
constexpr int kHoldDirections = 360;

// Points of a curve at equal steps of its parameter.
bool sample_curve(tag_t curve, int n, std::vector<P3>* out) {
    out->clear();
    HM_EVAL_p_t e = nullptr;
    if (HM_EVAL_initialize(curve, &e) != 0) return false;
    for (int i = 0; i < n; ++i) {
        P3 q;
        if (HM_EVAL_evaluate(e, 0, static_cast<double>(i) / (n - 1), q.v, nullptr) != 0) {
            HM_EVAL_free(e);
            return false;
        }
        out->push_back(q);
    }
    HM_EVAL_free(e);
    return true;
}

// The polyline's points at m equal fractions of its length: the places that
// correspond from one section to the next.
std::vector<P3> at_equal_lengths(const std::vector<P3>& line, int m) {
    std::vector<double> length(line.size(), 0.0);
    for (size_t i = 1; i < line.size(); ++i) length[i] = length[i - 1] + vec3_distance(line[i].v, line[i - 1].v);
    std::vector<P3> out;
    size_t k = 0;
    for (int j = 0; j < m; ++j) {
        const double target = length.back() * j / (m - 1);
        while (k + 2 < line.size() && length[k + 1] < target) ++k;
        const double span = length[k + 1] - length[k];
        const double f = span > 0.0 ? std::clamp((target - length[k]) / span, 0.0, 1.0) : 0.0;
        P3 q;
        for (int c = 0; c < 3; ++c) q.v[c] = line[k].v[c] + f * (line[k + 1].v[c] - line[k].v[c]);
        out.push_back(q);
    }
    return out;
}

// A section of the loft: its angle and its points at equal fractions of its
// length, in the section's half-plane (lateral offset, distance along A, 0).
struct LoftSection {
    double angle;
    std::vector<P3> points;
};

// The curve (in the vehicle frame) in its section's half-plane coordinates;
// false when it does not lie in that half-plane.
bool curve_in_section(const tire_envelope_params_s* p, tag_t curve, double a, std::vector<P3>* local) {
    std::vector<P3> line;
    if (!sample_curve(curve, kLengthSamples, &line)) return false;
    double A[3], B[3];
    section_axes(a, A, B);
    local->clear();
    for (const P3& q : line) {
        double rel[3];
        vec3_sub(q.v, p->design_point, rel);
        if (std::fabs(vec3_dot(rel, B)) > kInSection || vec3_dot(rel, A) < 0.0) return false;
        local->push_back({{rel[1], vec3_dot(rel, A), 0.0}});
    }
    return true;
}

// The swept tire's section at angle a as loft points; false when it cannot
// be made.
bool swept_loft_section(const tire_envelope_params_s* p, SweptCircles* swept, double a, LoftSection* out) {
    tag_t spline = 0;
    if (swept_section(swept, a, &spline) != 0 || !spline) return false;
    std::vector<P3> line;
    const bool sampled = sample_curve(spline, kLengthSamples, &line);
    detail::delete_if_alive(spline);
    if (!sampled) return false;
    // The section is made in absolute coordinates; the loft works in the
    // vehicle frame.
    const bool identity = VD_csys_is_identity(p->csys_origin, p->csys_matrix);
    double A[3], B[3];
    section_axes(a, A, B);
    std::vector<P3> local;
    for (P3& q : line) {
        if (!identity) VD_map_point_abs2csys(q.v, p->csys_origin, p->csys_matrix, q.v);
        double rel[3];
        vec3_sub(q.v, p->design_point, rel);
        local.push_back({{rel[1], vec3_dot(rel, A), 0.0}});
    }
    *out = {a, at_equal_lengths(local, kLoftPoints)};
    return true;
}

// A loft section's points in the vehicle frame.
std::vector<P3> in_frame(const tire_envelope_params_s* p, const LoftSection& s) {
    double A[3], B[3];
    section_axes(s.angle, A, B);
    std::vector<P3> out;
    for (const P3& q : s.points) {
        P3 w;
        for (int c = 0; c < 3; ++c) w.v[c] = p->design_point[c] + A[c] * q.v[1];
        w.v[1] += q.v[0];
        out.push_back(w);
    }
    return out;
}

// What the sheet through the sections gives between two of them: each row
// of corresponding points interpolated across the sections by a cubic
// spline at their mean chord lengths, with the skinning's ends, and measured
// in the half-plane at angle a between sections k and k + 1 (lateral offset,
// distance from the lateral axis through the design point).
class Blend {
public:
    Blend(const tire_envelope_params_s* p, const std::vector<LoftSection>& sections) : p_(p) {
        for (const LoftSection& s : sections) {
            rows_.push_back(in_frame(p, s));
            angles_.push_back(s.angle);
        }
        const size_t n = rows_.size(), m = rows_.front().size();
        t_.assign(n, 0.0);
        for (size_t k = 1; k < n; ++k) {
            double sum = 0.0;
            for (size_t j = 0; j < m; ++j) sum += vec3_distance(rows_[k][j].v, rows_[k - 1][j].v);
            t_[k] = t_[k - 1] + std::max(sum / m, 1e-9);
        }
        // Second derivatives of the cubic spline of every row and
        // coordinate, with the ends the skinning gives: not-a-knot (one
        // cubic over the first two spans and one over the last two), natural
        // ends where there are only three sections. Rows 1 to n - 2 of the
        // tridiagonal system, solved once per right side.
        second_.assign(n, std::vector<P3>(m, P3{{0, 0, 0}}));
        if (n < 3) return;
        const bool not_a_knot = n >= 4;
        std::vector<double> lower(n, 0.0), diag(n, 0.0), upper(n, 0.0);
        for (size_t k = 1; k + 1 < n; ++k) {
            const double h0 = t_[k] - t_[k - 1], h1 = t_[k + 1] - t_[k];
            lower[k] = h0;
            diag[k] = 2.0 * (h0 + h1);
            upper[k] = h1;
        }
        if (not_a_knot) {
            // M0 = ((h0 + h1) M1 - h0 M2) / h1, and its mirror at the end.
            const double h0 = t_[1] - t_[0], h1 = t_[2] - t_[1];
            diag[1] += h0 * (h0 + h1) / h1;
            upper[1] -= h0 * h0 / h1;
            const double g0 = t_[n - 1] - t_[n - 2], g1 = t_[n - 2] - t_[n - 3];
            diag[n - 2] += g0 * (g0 + g1) / g1;
            lower[n - 2] -= g0 * g0 / g1;
        }
        for (size_t j = 0; j < m; ++j)
            for (int c = 0; c < 3; ++c) {
                std::vector<double> r(n, 0.0), d = diag;
                for (size_t k = 1; k + 1 < n; ++k) {
                    const double h0 = t_[k] - t_[k - 1], h1 = t_[k + 1] - t_[k];
                    r[k] = 6.0 * ((rows_[k + 1][j].v[c] - rows_[k][j].v[c]) / h1 -
                                  (rows_[k][j].v[c] - rows_[k - 1][j].v[c]) / h0);
                }
                // Forward sweep and back substitution.
                for (size_t k = 2; k + 1 < n; ++k) {
                    const double f = lower[k] / d[k - 1];
                    d[k] -= f * upper[k - 1];
                    r[k] -= f * r[k - 1];
                }
                for (size_t k = n - 2; k >= 1; --k) {
                    const double next = k + 2 < n ? second_[k + 1][j].v[c] : 0.0;
                    second_[k][j].v[c] = (r[k] - upper[k] * next) / d[k];
                    if (k == 1) break;
                }
                if (not_a_knot) {
                    const double h0 = t_[1] - t_[0], h1 = t_[2] - t_[1];
                    second_[0][j].v[c] = ((h0 + h1) * second_[1][j].v[c] - h0 * second_[2][j].v[c]) / h1;
                    const double g0 = t_[n - 1] - t_[n - 2], g1 = t_[n - 2] - t_[n - 3];
                    second_[n - 1][j].v[c] =
                        ((g0 + g1) * second_[n - 2][j].v[c] - g0 * second_[n - 3][j].v[c]) / g1;
                }
            }
    }
    std::vector<P3> at(size_t k, double a) const {
        const double f = (a - angles_[k]) / (angles_[k + 1] - angles_[k]);
        const double h = t_[k + 1] - t_[k], t = f * h;
        const double A = (h - t) / h, B = t / h;
        std::vector<P3> out;
        out.reserve(rows_[k].size());
        for (size_t j = 0; j < rows_[k].size(); ++j) {
            double q[3];
            for (int c = 0; c < 3; ++c)
                q[c] = A * rows_[k][j].v[c] + B * rows_[k + 1][j].v[c] +
                       ((A * A * A - A) * second_[k][j].v[c] + (B * B * B - B) * second_[k + 1][j].v[c]) * h * h /
                           6.0;
            double rel[3];
            vec3_sub(q, p_->design_point, rel);
            out.push_back({{rel[1], std::hypot(rel[0], rel[2]), 0.0}});
        }
        return out;
    }

private:
    const tire_envelope_params_s* p_;
    std::vector<std::vector<P3>> rows_;
    std::vector<double> angles_, t_;
    std::vector<std::vector<P3>> second_;
};

// How far apart two section outlines lie: the farthest point of either from
// the other.
double outline_gap(const std::vector<P3>& a, const std::vector<P3>& b) {
    Outline from_a(a), from_b(b);
    double gap = 0.0;
    for (const P3& q : a) gap = std::max(gap, from_b.distance(q.v[0], q.v[1]));
    for (const P3& q : b) gap = std::max(gap, from_a.distance(q.v[0], q.v[1]));
    return gap;
}

// The swept tire's outermost crossings with the half-plane at a (lateral
// offset, distance along A), one a direction about the section's middle,
// those above `floor` alone.
std::vector<std::array<double, 2>> outermost_crossings(const tire_envelope_params_s* p, SweptCircles* swept, double a,
                                                       double floor) {
    double A[3], B[3];
    section_axes(a, A, B);
    std::vector<double>& points = swept->cut;
    static const HalfTurnBins bins(kHoldDirections);
    std::vector<std::array<double, 2>> outer(kHoldDirections, {0.0, -1.0});
    if (intersect_section_circles(swept->circles, A, B, p->design_point, &points) != 0)
        return {};
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        double rel[3];
        vec3_sub(&points[i], p->design_point, rel);
        const double x = rel[1], y = vec3_dot(rel, A);
        if (y < floor) continue;
        const int bin = bins(x, y - floor);
        std::array<double, 2>& o = outer[bin];
        if (o[1] < 0.0 || x * x + (y - floor) * (y - floor) > o[0] * o[0] + (o[1] - floor) * (o[1] - floor))
            o = {x, y};
    }
    outer.erase(std::remove_if(outer.begin(), outer.end(), [](const auto& o) { return o[1] < 0.0; }), outer.end());
    return outer;
}

// How far the swept tire stands out through the sheet through the sections
// (negative: how far the sheet clears it) in half-planes every kHoldStep
// degrees, by angle.
// The swept tire's outermost crossings in each half-plane stand_out
// measures, by the half-plane's angle: the tire does not move while the
// sections do, so each half-plane is cut once.
using Crossings = std::map<double, std::vector<std::array<double, 2>>>;

std::vector<std::array<double, 2>> stand_out(const tire_envelope_params_s* p, SweptCircles* swept,
                                             const std::vector<LoftSection>& sections, Crossings* crossings) {
    std::vector<std::array<double, 2>> out;
    const Blend blend(p, sections);
    const double floor = p->trim_dist + kEndMargin;
    size_t k = 0;
    const double first = sections.front().angle, last = sections.back().angle;
    for (int i = 0;; ++i) {
        const double a = std::min(first + i * kHoldStep, last);
        while (k + 2 < sections.size() && sections[k + 1].angle < a) ++k;
        Outline outline(blend.at(k, a));
        auto cut = crossings->find(a);
        if (cut == crossings->end()) cut = crossings->emplace(a, outermost_crossings(p, swept, a, floor)).first;
        const double most = outline.most_outside(cut->second);
        if (most > -1e300) out.push_back({a, most});
        if (a >= last) break;
    }
    return out;
}

SheetHold worst(const std::vector<std::array<double, 2>>& measured) {
    SheetHold hold;
    for (const auto& m : measured)
        if (!hold.measured || m[1] > hold.excursion) hold = {true, m[1], m[0], 0.0};
    return hold;
}

// Makes the sheet hold the swept tire: where the tire stands out through
// the sheet between two sections, the tire's own section there joins the
// loft (kHoldRounds rounds at most); where it still stands out, each
// section is moved out by what stands out between it and its neighbours,
// and the clearance, until the sheet clears the tire everywhere or
// kHoldRounds rounds have moved it. A section is moved only where the sheet
// near it needs it, so that the sheet keeps to the sections elsewhere.
SheetHold hold_swept_tire(const tire_envelope_params_s* p, SweptCircles* swept, std::vector<LoftSection>* sections) {
    std::vector<LoftSection>& s = *sections;
    Crossings crossings;
    std::vector<std::array<double, 2>> measured = stand_out(p, swept, s, &crossings);
    // First the swept tire's own section where it stands out most between
    // two sections, while there is room for one.
    for (int round = 0; round < kHoldRounds && s.size() < kMostSections; ++round) {
        std::vector<LoftSection> added;
        for (size_t k = 0; k + 1 < s.size() && s.size() + added.size() < kMostSections; ++k) {
            const std::array<double, 2>* most = nullptr;
            for (const auto& m : measured)
                if (m[0] >= s[k].angle + kFinestSpacing && m[0] <= s[k + 1].angle - kFinestSpacing &&
                    m[1] > -kHoldClearance && (!most || m[1] > (*most)[1]))
                    most = &m;
            LoftSection truth;
            if (most && swept_loft_section(p, swept, (*most)[0], &truth)) added.push_back(truth);
        }
        if (added.empty()) break;
        s.insert(s.end(), added.begin(), added.end());
        std::sort(s.begin(), s.end(), [](const LoftSection& a, const LoftSection& b) { return a.angle < b.angle; });
        measured = stand_out(p, swept, s, &crossings);
    }
    // Then the sections are moved out where it still stands out.
    std::vector<double> moved(s.size(), 0.0);
    for (int round = 0; round < kHoldRounds && worst(measured).excursion > -0.5 * kHoldClearance; ++round) {
        for (size_t k = 0; k < s.size(); ++k) {
            const double lo = s[k > 0 ? k - 1 : 0].angle, hi = s[k + 1 < s.size() ? k + 1 : k].angle;
            double need = -1e300;
            for (const auto& m : measured)
                if (m[0] >= lo && m[0] <= hi) need = std::max(need, m[1] + kHoldClearance);
            if (need <= 0.0) continue;
            s[k].points = Outline(s[k].points).moved_out(need);
            moved[k] += need;
        }
        measured = stand_out(p, swept, s, &crossings);
    }
    SheetHold hold = worst(measured);
    hold.allowance = *std::max_element(moved.begin(), moved.end());
    return hold;
}

// The loft's sections through the run's section curves (in the vehicle
// frame) with those the swept tire adds between them: while the swept
// tire's section halfway between two neighbours lies farther than
// kSectionChange from what the sheet through the sections gives there (the
// outline turns too fast for the sheet to follow it from its neighbours),
// that section joins the loft. Empty when the curves are not the block's
// run's sections or the run's swept tire cannot be read again.
std::vector<LoftSection> swept_loft_sections(const tire_envelope_params_s* p, int count, const tag_t* curves,
                                             SheetHold* hold) {
    std::vector<LoftSection> sections;
    if (count != p->num_sections || count < 2) return {};
    for (int i = 0; i < count; ++i) {
        std::vector<P3> local;
        if (!curve_in_section(p, curves[i], p->section_angles[i], &local)) return {};
        sections.push_back({p->section_angles[i], at_equal_lengths(local, kLoftPoints)});
    }
    auto swept = std::make_unique<SweptCircles>();
    if (!load_swept_circles(p, swept.get())) return {};
    // Midway sections already made, by angle; a failed one stays out.
    std::vector<std::pair<double, LoftSection>> made;
    std::vector<double> failed;
    auto midway = [&](size_t k) -> const LoftSection* {
        const double lo = sections[k].angle, hi = sections[k + 1].angle;
        if (hi - lo < 2.0 * kFinestSpacing - 1e-9) return nullptr;
        const double mid = 0.5 * (lo + hi);
        if (std::find(failed.begin(), failed.end(), mid) != failed.end()) return nullptr;
        for (const auto& m : made)
            if (m.first == mid) return &m.second;
        LoftSection s;
        if (!swept_loft_section(p, swept.get(), mid, &s)) {
            failed.push_back(mid);
            return nullptr;
        }
        made.emplace_back(mid, s);
        return &made.back().second;
    };
    auto join = [&](std::vector<LoftSection> added) {
        if (sections.size() + added.size() > kMostSections) added.resize(kMostSections - sections.size());
        sections.insert(sections.end(), added.begin(), added.end());
        std::sort(sections.begin(), sections.end(),
                  [](const LoftSection& a, const LoftSection& b) { return a.angle < b.angle; });
    };
    for (int round = 0; round < kRounds; ++round) {
        const Blend blend(p, sections);
        std::vector<LoftSection> added;
        for (size_t k = 0; k + 1 < sections.size(); ++k) {
            const LoftSection* truth = midway(k);
            if (truth && outline_gap(truth->points, blend.at(k, truth->angle)) > kSectionChange)
                added.push_back(*truth);
        }
        if (added.empty() || sections.size() >= kMostSections) break;
        join(added);
        // A cubic across sections swings where a wide gap meets narrow
        // ones: gaps wider than kGrading times a neighbour's are halved too.
        for (bool graded = false; !graded && sections.size() < kMostSections;) {
            added.clear();
            for (size_t k = 0; k + 1 < sections.size(); ++k) {
                const double width = sections[k + 1].angle - sections[k].angle;
                const bool wide = (k > 0 && width > kGrading * (sections[k].angle - sections[k - 1].angle)) ||
                                  (k + 2 < sections.size() &&
                                   width > kGrading * (sections[k + 2].angle - sections[k + 1].angle));
                if (const LoftSection* truth = wide ? midway(k) : nullptr) added.push_back(*truth);
            }
            graded = added.empty();
            join(added);
        }
    }
    *hold = hold_swept_tire(p, swept.get(), &sections);
    return sections;
}

// A curve of the loft through the points, each at its fraction of the
// section's length: every string has the same parameters, so that the loft
// joins corresponding places of the tire.
tag_t loft_string(const std::vector<P3>& points) {
    std::vector<HM_CURVE_thru_point_t> thru(points.size());
    std::vector<double> parameters(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        thru[i] = HM_CURVE_thru_point_t{};
        for (int c = 0; c < 3; ++c) thru[i].point[c] = points[i].v[c];
        thru[i].slope_type = (i == 0 || i + 1 == points.size()) ? 0 : -1;
        thru[i].crvatr_type = -1;
        parameters[i] = static_cast<double>(i) / (points.size() - 1);
    }
    tag_t spline = 0;
    if (HM_CURVE_create_spline_thru_pts(3, 0, static_cast<int>(points.size()), thru.data(), parameters.data(), 0,
                                        &spline) != 0)
        return 0;
    return spline;
}

// The strings the sheet is lofted through, made in the part (the caller
// deletes them): the run's sections with the swept tire's added ones, or
// the given curves as they are, each at equal fractions of its length.
std::vector<tag_t> loft_strings(const tire_envelope_params_s* p, int count, const tag_t* curves, SheetHold* hold) {
    std::vector<tag_t> out;
    const std::vector<LoftSection> sections = swept_loft_sections(p, count, curves, hold);
    for (const LoftSection& s : sections) out.push_back(loft_string(in_frame(p, s)));
    if (sections.empty())
        for (int i = 0; i < count; ++i) {
            std::vector<P3> line;
            out.push_back(sample_curve(curves[i], kLengthSamples, &line)
                              ? loft_string(at_equal_lengths(line, kLoftPoints))
                              : 0);
        }
    return out;
}

// How closely the sheet holds the swept tire, in the run's system log.
void report_hold(const SheetHold& hold) {
    char text[200];
    if (!hold.measured) {
        syslog("\nSheet body not measured against the swept tire: its sections are not this run's.\n");
        return;
    }
    std::snprintf(text, sizeof text,
                  "\nSheet body holds the swept tire: %s %.3f mm %s it at %.2f degrees"
                  " (sections moved out up to %.3f)\n",
                  hold.excursion > 0.0 ? "its farthest point stands" : "its nearest point lies",
                  std::fabs(hold.excursion), hold.excursion > 0.0 ? "outside" : "inside", hold.angle, hold.allowance);
    syslog(text);
}

struct ThruCurveData {
    double csys_origin[3];
    double csys_matrix[9];
    HM_STRING_LIST_t sections;
    HM_STRING_LIST_t spine;
    int patch_type = 2;
    int alignment = 1;
    double alignment_values[6] = {0, 0, 0, 0, 0, 0};
    int v_degree = 3;
    int v_periodic = 0;
    int body_type = 0;
    int boolean_op = 0;
    double tolerances[3] = {0, 0, 0.001};
    tag_t face_tags[2] = {0, 0};
    int face_flags[2] = {0, 0};
};

int init_thru_curve_data(const tire_envelope_params_s* p, int count, const tag_t* curves, ThruCurveData* d) {
    for (int i = 0; i < 3; ++i) d->csys_origin[i] = p->csys_origin[i];
    for (int i = 0; i < 9; ++i) d->csys_matrix[i] = p->csys_matrix[i];
    if (int code = HM_MODL_create_string_list(count, count, &d->sections)) return code;
    for (int i = 0; i < count; ++i) {
        d->sections.curve_counts[i] = 1;
        d->sections.directions[i] = 1;
        d->sections.curves[i] = curves[i];
    }
    d->v_degree = count < 4 ? count - 1 : 3;
    double distance = 0.0, angle = 0.0;
    (void)HM_MODL_ask_distance_tolerance(&distance);
    (void)HM_MODL_ask_angle_tolerance(&angle);
    d->tolerances[0] = p->surface_tol >= 1e-10 ? p->surface_tol : distance;
    d->tolerances[1] = angle;
    return 0;
}

int create_thru_curve_feature(void* data, tag_t* feature) {
    auto* d = static_cast<ThruCurveData*>(data);
    const int code = ENVELOPE_CHECK(
        "create_sheet_body",
        HM_MODL_create_thru_curves(&d->sections, &d->spine, d->patch_type, d->alignment, d->alignment_values,
                                   d->v_degree, d->v_periodic, d->body_type, d->boolean_op, d->tolerances,
                                   d->face_tags, d->face_flags, feature));
    if (code != 0 || VD_csys_is_identity(d->csys_origin, d->csys_matrix)) return code;
    tag_t body = 0, mapped = 0;
    if (HM_MODL_ask_feat_body(*feature, &body) != 0 || !body) return HM_ERR_GEOMETRY;
    const int mapping = VD_map_geom_csys2abs(body, d->csys_origin, d->csys_matrix, &mapped);
    (void)HM_VD_delete_object_feature(body);
    if (mapping != 0) return mapping;
    *feature = mapped;
    return 0;
}

}  // namespace

int create_sheet_body(tire_envelope_params_s* p, int count, const tag_t* curves, SheetSettings* used_settings) {
    if (!p->create_sheet || count < 2 || !curves) return 0;
    // Sections around more than a half turn would take the sheet back over
    // itself.
    if (p->radial_end - p->radial_start > kWidestLoft) {
        p->sheet_body = 0;
        warn("Sheet Body", {"ERROR: The sheet cannot be lofted around more than 180 degrees"});
        return kFailed;
    }
    (void)UI_set_status("Creating Sheet Body");
    const UNDO_mark_t mark = UNDO_KW_set_mark(UNDO_visible, "EVT_CRT_SHT_BODY");
    if (!mark) return HM_ERR_UNDO_MARK;
    const bool identity = VD_csys_is_identity(p->csys_origin, p->csys_matrix);
    std::vector<tag_t> used(curves, curves + count);
    std::vector<tag_t> copies;
    if (!identity)
        for (int i = 0; i < count; ++i) {
            tag_t copy = 0;
            if (VD_map_geom_abs2csys(curves[i], p->csys_origin, p->csys_matrix, &copy) == 0) {
                copies.push_back(copy);
                used[i] = copy;
            }
        }
    (void)HM_LAYER_set_status(p->surface_layer, HM_LAYER_WORK_LAYER);
    SheetHold hold;
    const std::vector<tag_t> strings = loft_strings(p, count, used.data(), &hold);
    const bool strings_made = std::find(strings.begin(), strings.end(), tag_t{0}) == strings.end();
    ThruCurveData data;
    (void)HM_MODL_init_string_list(&data.sections);
    (void)HM_MODL_init_string_list(&data.spine);
    int result = strings_made ? init_thru_curve_data(p, static_cast<int>(strings.size()), strings.data(), &data)
                              : kFailed;
    if (used_settings) *used_settings = {data.v_degree, data.tolerances[0], data.tolerances[1]};
    tag_t body = 0;
    const int made = result == 0 ? VD_create_bv_body_from_feature(create_thru_curve_feature, &data, &body) : result;
    for (tag_t copy : copies) detail::delete_if_alive(copy);
    for (tag_t string : strings) detail::delete_if_alive(string);
    if (made == 0 && body) {
        p->sheet_body = body;
        report_hold(hold);
    } else {
        // The part goes back to the mark; the tiny block marks the failure,
        // which the engine reports as an error.
        p->sheet_body = 0;
        (void)UNDO_KW_undo_to_mark(mark);
        tag_t block = 0;
        (void)GQ_BODY_create_solid_block(kPlaceholderEdge, kPlaceholderEdge, kPlaceholderEdge, nullptr, &block);
        p->sheet_body = block;
        result = kFailed;
    }
    (void)HM_MODL_free_string_list(&data.sections);
    (void)UNDO_KW_delete_mark(mark);
    return result;
}

}  // namespace carvell::envelope
