// The certifies flag of the working record against the run's own report:
// every finding that refuses the mirror clears it, and only a run that
// certifies leaves it set.
#include "hm_vd_mc.h"
#include "toolbox/detail/sew_faces.h"
#include "mirror_record.h"
#include "outside_runs.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using carvell::mirror::add_message;
using carvell::mirror::add_warning;
using outside_glass::Shape;
using outside_glass::Side;

class CertifiesFlagTest : public OutsideGlassTest {
protected:
    bool HasMessage(const std::string& text) const {
        for (int i = 0; i < data_.message_count; ++i)
            if (data_.messages[i] && std::string(data_.messages[i]).find(text) != std::string::npos) return true;
        return false;
    }
};

// The finding is what each run's refusal says in the report ("" for the run
// that certifies); `edit` changes the certification example's driver run.
TEST_F(CertifiesFlagTest, EveryRefusalClearsTheFlagAndARunThatCertifiesKeepsIt) {
    using mirror_sedan::kGlassCentre;
    mirror_current_runs::make_eyellipse();
    struct Case {
        const char* what;
        std::function<void(mc_input_data_t*)> edit;
        const char* finding;
    };
    // The passenger's R 2970 glass whose inboard mirror point lies just
    // beyond its inboard edge (the SgRP 502 mm high).
    mirror_vehicle::Vehicle low = mirror_sedan::kSedan;
    low.heel_z += 502.0 - low.sgrp[2];
    low.sgrp[2] = 502.0;
    const mc_input_data_t passenger = outside_runs::input(low, Side::kPassenger, Shape::kConvex, 2970.0, 0.0);
    const Case cases[] = {
        {"the example's driver mirror", [](mc_input_data_t*) {}, ""},
        {"negative inboard deviation", [&](mc_input_data_t* in) { *in = passenger; },
         "*DOES NOT CERTIFY* Negative Inboard Deviation found"},
        {"negative outboard deviation", [](mc_input_data_t* in) { in->standard_value = 25000.0; },
         "*DOES NOT CERTIFY* Negative Outboard Deviation found"},
        {"field short of the standard's width", [](mc_input_data_t* in) { in->standard_value = 25000.0; },
         "*DOES NOT CERTIFY* Target Width less than Standard Width"},
        {"a convex driver mirror on an eyellipse row (for study only)",
         [](mc_input_data_t* in) { in->standard_row = 0; },
         "*DOES NOT CERTIFY*  Standard does not allow convex mirror. For study only"},
        {"head rotation with ocular points (for study only)", [](mc_input_data_t* in) { in->head_rotation = true; },
         "*DOES NOT CERTIFY*  Standard does not allow head rotation. For study only"},
        {"a prime point inside the glass (for study only)",
         [](mc_input_data_t* in) {
             for (int i = 0; i < 3; ++i) in->prime_point[i] = kGlassCentre[i];
         },
         "*DOES NOT CERTIFY*  Prime point on the mirror surface but not on mirror perimeter. For study only"},
        {"a radius beyond the legal range (for study only)", [](mc_input_data_t* in) { in->lower_legal_radius = 1500.0; },
         "Specified radius out of legal range - for study only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mirror_current_runs::RunGeometry geometry;
        mc_input_data_t in = mirror_current_runs::driver_input(6, &geometry);
        c.edit(&in);
        ASSERT_EQ(Run(in), 0) << data_.error_text;
        const bool refused = *c.finding != '\0';
        EXPECT_TRUE(!refused || HasMessage(c.finding));
        EXPECT_EQ(data_.certifies, !refused);
        // Whatever else the run found, a refusal in its report is a cleared flag.
        EXPECT_FALSE(HasMessage("*DOES NOT CERTIFY*") && data_.certifies);
    }
}

// The inside mirror whose angle of view falls short of the standard's.
TEST_F(CertifiesFlagTest, AnInsideMirrorShortOfTheStandardsAngleClearsTheFlag) {
    mirror_current_runs::make_eyellipse();
    mirror_current_runs::RunGeometry geometry;
    mc_input_data_t in = mirror_current_runs::inside_input(&geometry);
    in.standard_value = 40.0;   // degrees; the sedan's glass shows about 23
    ASSERT_EQ(Run(in), 0) << data_.error_text;
    EXPECT_TRUE(HasMessage("*DOES NOT CERTIFY* Target Angle less than Standard Angle"));
    EXPECT_FALSE(data_.certifies);
}

// A refusal in a site's own wording, without "*DOES NOT CERTIFY*", still
// clears the flag.
TEST_F(CertifiesFlagTest, ARefusalInASitesOwnWordingClearsTheFlag) {
    host_testing::set_default("MC_WARN_OUT_DEVIA_SWITCH", "1");
    host_testing::set_default("MC_WARN_OUT_DEVIA", "Outboard corner off the glass");
    ASSERT_EQ(Init(mirror_testing::dialog_input(1, 6)), 0);
    add_warning(&data_, carvell::mirror::kWarnOutboardDeviation);
    EXPECT_TRUE(HasMessage("Outboard corner off the glass"));
    EXPECT_FALSE(data_.certifies);
}

// A refusal clears the flag also when the message list is already full and
// its text is lost, and a finding that does not refuse leaves the flag set.
TEST_F(CertifiesFlagTest, ARefusalBeyondTheMessageLimitStillClearsTheFlag) {
    ASSERT_EQ(Init(mirror_testing::dialog_input(1, 6)), 0);
    for (int i = 0; i < MC_MAX_MESSAGES; ++i) add_message(&data_, "\nfiller");
    add_warning(&data_, carvell::mirror::kWarnUserWidth);
    EXPECT_TRUE(data_.certifies);
    add_warning(&data_, carvell::mirror::kWarnOutboardDeviation);
    EXPECT_FALSE(HasMessage("Negative Outboard Deviation"));
    EXPECT_FALSE(data_.certifies);
}

// A run that stops does not certify, whatever it found before it stopped:
// the flag is cleared beside every non-zero status.
TEST_F(CertifiesFlagTest, ARunThatStopsClearsTheFlag) {
    mirror_current_runs::make_eyellipse();
    struct Case {
        const char* what;
        std::function<void(mc_input_data_t*, mirror_current_runs::RunGeometry*)> edit;
        int status;
    };
    const Case cases[] = {
        {"an inside backlite whose faces do not sew",
         [](mc_input_data_t* in, mirror_current_runs::RunGeometry* g) {
             g->backlite = mirror_vehicle::backlite(mirror_sedan::kSedan, true, 50.0);
             in->backlite_count = static_cast<int>(g->backlite.size());
             in->backlite_faces = g->backlite.data();
         },
         1},
        {"an eyellipse row without its eyellipse",
         [](mc_input_data_t* in, mirror_current_runs::RunGeometry*) { in->eyellipse_rule_name = "NO_EYELLIPSE"; },
         2},
        {"an outside glass of two faces",
         [](mc_input_data_t* in, mirror_current_runs::RunGeometry* g) {
             const std::vector<tag_t> two = mirror_vehicle::backlite(mirror_sedan::kSedan, true);
             int count = 0;
             tag_t* sheets = nullptr;
             ASSERT_EQ(extract_and_sew_faces(2, two.data(), &count, &sheets), 0);
             ASSERT_EQ(count, 1);
             *in = mirror_current_runs::driver_input(6, g);
             in->mirror = sheets[0];
             SM_free(sheets);
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mirror_current_runs::RunGeometry geometry;
        mc_input_data_t in = mirror_current_runs::inside_input(&geometry);
        c.edit(&in, &geometry);
        EXPECT_EQ(Run(in), c.status) << data_.error_text;
        EXPECT_FALSE(data_.certifies);
    }
}

}  // namespace
