// Point-list files in the temporary directory and text files stored as list
// rules of the part's root: the writer and its numbered names, the remembered
// path, the table readers, the storage in lists of 2000 lines with a count
// rule, and writing the lists back into a file.
#include "eve_fixtures.h"

#include "tessik.h"
#include "vd_eve.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using eve_test::EveTest;
using namespace carvell::envelope;

class PointFilesTest : public EveTest {
protected:
    std::string remembered() const {
        char out[VD_EVE_PATH_SIZE];
        std::memset(out, 'x', sizeof out);
        VD_EVE_ask_points_list_filename(out);
        return out;
    }
    // The strings of a list rule of the root, as the rule language gives them.
    std::vector<std::string> list_rule(const std::string& name) const {
        TEXT_t path;
        TEXT_init_string(&path, ("Root:" + name + ":").c_str());
        int count = -1;
        char** strings = nullptr;
        const int code = VD_RQ_ask_string_list(&path, &count, &strings);
        TEXT_free(&path);
        std::vector<std::string> out;
        if (code != 0) return {"<no list " + name + ">"};
        for (int i = 0; i < count; ++i) {
            out.push_back(strings[i]);
            SM_free(strings[i]);
        }
        SM_free(strings);
        return out;
    }
    std::string numbered_lines(int n) const {
        std::string text;
        for (int i = 1; i <= n; ++i) text += std::to_string(i) + ".000000 0.000000 0.000000\n";
        return text;
    }
};

TEST_F(PointFilesTest, SavedPointsAreWrittenOneALineAndTheirPathRemembered) {
    GQ_VECTOR_t points[2] = {{1.0, 2.0, 3.0}, {4.5, 5.25, -6.0}};
    ASSERT_EQ(hm_vd_eve_save_points(2, points), 0);
    EXPECT_EQ(read_file(path("points_list_eve.txt")), "1.000000 2.000000 3.000000\n4.500000 5.250000 -6.000000\n");
    EXPECT_EQ(remembered(), path("points_list_eve.txt"));
    // The pointer form writes the same.
    double a[3] = {7, 8, 9};
    double* pointers[1] = {a};
    ASSERT_EQ(VD_EVE_save_sampling_points(1, 1, nullptr, pointers), 0);
    EXPECT_EQ(read_file(path("points_list_eve.txt")), "7.000000 8.000000 9.000000\n");
}

// The envelope's point text is the C library's "%f %f %f" to the byte: the
// files read and written before stay what they were.
TEST_F(PointFilesTest, PointTextIsTheCLibrarysFixedTextToTheByte) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const double cases[][3] = {
        {0.0, -0.0, -4e-7},                       // zeros; a negative rounded to zero keeps its sign
        {0.0078125, 0.0234375, -0.0078125},       // exact halves at the seventh decimal go to the even digit
        {0.0000005, 2.4999999e-7, 1.0000005},     // near-halves: the binary value decides
        {1.5, -1234.5678915, 3912.123456789},     // body-size coordinates in mm
        {1e15 + 0.3, -2.5e20, 5e-324},            // large and the smallest magnitudes
        {1e300, -1.7976931348623157e308, 1.0},    // past the line's 256 characters
        {inf, -inf, nan},
        {-nan, 1e-6, 999999.9999995},
        {9.9999995, -0.0000005, 0.00000050000000000000001},   // a carry into the whole part; halves of the last digit
        {4294967295.9999995, 4294967296.0, -4294967295.5},    // about 2^32, where the whole part stops fitting 32 bits
        {2.2250738585072014e-308, 0.4999999999999999e-6, 1.0 / 3.0},   // the smallest normal; just under half a digit
    };
    for (const auto& p : cases) {
        char expected[2048];
        std::snprintf(expected, sizeof expected, "%f %f %f", p[0], p[1], p[2]);
        SCOPED_TRACE(expected);
        char text[kPointTextSize];
        EXPECT_EQ(format_point(p, text), std::strlen(expected));
        EXPECT_STREQ(text, expected);
        char cut[VD_EVE_PATH_SIZE];
        std::snprintf(cut, sizeof cut, "%f %f %f", p[0], p[1], p[2]);
        EXPECT_STREQ(point_line(p, text, VD_EVE_PATH_SIZE), cut) << "cut as a 257-byte line is";
    }
    // The saved list file holds the same text.
    GQ_VECTOR_t half = {0.0078125, -0.0, 2.5};
    ASSERT_EQ(hm_vd_eve_save_points(1, &half), 0);
    EXPECT_EQ(read_file(path("points_list_eve.txt")), "0.007812 -0.000000 2.500000\n");
}

// Coordinates of every magnitude a part holds, and exact halves of the last
// digit at every scale, write as printf writes them and read back as the C
// library reads them, bit for bit.
TEST_F(PointFilesTest, CoordinatesOfEveryMagnitudeKeepTheCLibrarysTextAndValue) {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<double> values;
    for (int exponent = -9; exponent <= 11; ++exponent)
        for (int i = 0; i < 300; ++i) values.push_back(unit(random) * std::pow(10.0, exponent));
    // k / 2^j: a half of the sixth decimal whenever 2^j divides 2 * 10^6 * k
    // to an odd quotient.
    for (int j = 1; j <= 40; ++j)
        for (long long k = -150; k <= 150; k += 7) values.push_back(std::ldexp(static_cast<double>(k), -j));
    for (const double x : values) {
        const double p[3] = {x, -x, x * 1000.0};
        char expected[2048];
        std::snprintf(expected, sizeof expected, "%f %f %f", p[0], p[1], p[2]);
        char text[kPointTextSize];
        ASSERT_EQ(std::string(text, format_point(p, text)), expected) << x;
        float read[3], scanned[3];
        ASSERT_EQ(std::sscanf(expected, "%f %f %f", &scanned[0], &scanned[1], &scanned[2]), 3);
        ASSERT_TRUE(parse_point(text, text + std::strlen(text), read));
        ASSERT_EQ(std::memcmp(read, scanned, sizeof read), 0) << expected;
    }
}

// A point line reads as sscanf's "%f %f %f" reads it, malformed ones too:
// the same verdict and the same single-precision values, bit for bit.
TEST_F(PointFilesTest, PointLinesReadAsTheCLibrarysScannerReadsThem) {
    const std::string cases[] = {
        "1.000000 2.000000 3.000000", "-0.000000 -1.5 2", "  1 2 3  ", "1. .5 3", "1\t2\v3\r",
        "0.1 0.2 0.3 and more", "1 2", "", "   ", "+1 2 3", "1e3 -2E-2 3", "0x1p3 2 3", "inf -nan 1",
        "1,2,3", "1.0-2.0 3.0", "1e40 0 0", "100000000000000000000000000000000000000000.0 1 1",
        "0.0000000000000000000000000000000000000000000001 1 1", "abc", "1 2 x3", "- 1 2 3", "1..2 3 4",
        std::string("1 2\0 3", 6), std::string("1 2 3\0", 6),
        // Halfway between two floats, and next to halfway: the exact decimal decides.
        "16777217.000000 -16777219 33554434", "16777217.000000001 0.1 -0.000000", "1.00000005960464477539 1 1",
        // More digits than a whole number of 64 bits or a double holds exactly.
        "9007199254740993 18446744073709551617 12345678901234567890.5",
        "0.0000000000000000000001 0.00000000000000000000001 1", "-0.0000000000000000000000 1 1",
    };
    for (const std::string& line : cases) {
        SCOPED_TRACE("\"" + line + "\"");
        float expected[3] = {0, 0, 0}, got[3] = {0, 0, 0};
        const bool scanned = std::sscanf(line.c_str(), "%f %f %f", &expected[0], &expected[1], &expected[2]) == 3;
        ASSERT_EQ(parse_point(line.data(), line.data() + line.size(), got), scanned);
        if (scanned) {
            EXPECT_EQ(std::memcmp(got, expected, sizeof got), 0) << got[0] << " " << got[1] << " " << got[2];
        }
    }
}

// The lines of a whole-file read are those the host's line reader hands out
// with the same buffer: a long line in pieces, the text up to a null byte, a
// last line without its end.
TEST_F(PointFilesTest, WholeFileLinesAreTheHostReadersLines) {
    const std::string text = "1 2 3\n\n" + std::string(600, '7') + "\n" + std::string(255, '8') + "\n" +
                             std::string(256, '9') + std::string("\n4 5\0 6\n\r\nlast", 14);
    write_file(path("lines.txt"), text);
    int file = 0;
    ASSERT_EQ(CFI_open_file(path("lines.txt").c_str(), CFI_OPEN_READ, kScratchFileType, 2, &file), 0);
    std::vector<std::string> expected;
    for (char line[VD_EVE_PATH_SIZE]; CFI_read_line(file, line, sizeof line) == 0;) expected.push_back(line);
    CFI_close_file(file);
    PointLines lines;
    ASSERT_TRUE(lines.load(path("lines.txt").c_str()));
    std::vector<std::string> got;
    const char* begin = nullptr;
    const char* end = nullptr;
    while (lines.next(&begin, &end)) got.emplace_back(begin, end);
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(PointLines().load(path("none.txt").c_str()));
}

TEST_F(PointFilesTest, ALockedListFileGivesWayToTheNextNumberedName) {
    GQ_VECTOR_t point = {1.0, 0.0, 0.0};
    write_file(path("points_list_eve.txt"), "kept\n");
    host_testing::lock_path(path("points_list_eve.txt").c_str());
    ASSERT_EQ(VD_EVE_save_sampling_points(1, 0, &point, nullptr), 0);
    EXPECT_EQ(remembered(), path("points_list_eve_0.txt"));
    host_testing::lock_path(path("points_list_eve_0.txt").c_str());
    ASSERT_EQ(VD_EVE_save_sampling_points(1, 0, &point, nullptr), 0);
    EXPECT_EQ(remembered(), path("points_list_eve_1.txt"));
    EXPECT_EQ(read_file(path("points_list_eve.txt")), "kept\n");
    host_testing::lock_path(path("points_list_eve.txt").c_str(), false);
    host_testing::lock_path(path("points_list_eve_0.txt").c_str(), false);
}

TEST_F(PointFilesTest, AListFileThatCannotBeWrittenFailsAndIsNotRemembered) {
    GQ_VECTOR_t point = {1.0, 0.0, 0.0};
    ASSERT_EQ(VD_EVE_save_sampling_points(1, 0, &point, nullptr), 0);
    // A directory standing where the file should be.
    std::filesystem::remove(path("points_list_eve.txt"));
    std::filesystem::create_directory(path("points_list_eve.txt"));
    EXPECT_EQ(VD_EVE_save_sampling_points(1, 0, &point, nullptr), -1);
    EXPECT_EQ(remembered(), "");
    EXPECT_EQ(VD_EVE_save_sampling_points(1, 0, nullptr, nullptr), -1);
    EXPECT_EQ(VD_EVE_save_sampling_points(-1, 0, &point, nullptr), -1);
    host_testing::set_env("KWII_TMP_DIR", nullptr);
    EXPECT_EQ(VD_EVE_save_sampling_points(1, 0, &point, nullptr), -1);
    EXPECT_EQ(remembered(), "");
}

TEST_F(PointFilesTest, TablesCountTheLinesThatHoldNumbersAndRefuseRowsOfAnotherLength) {
    struct Case {
        const char* what;
        const char* text;
        int result;
        std::vector<double> numbers;
    };
    const Case cases[] = {
        {"an empty line and a last line without line end", "1 2 3\n\n4.5 -5 6e1", 0, {1, 2, 3, 4.5, -5, 60}},
        {"blanks around the numbers", "  1  2 3 \n", 0, {1, 2, 3}},
        {"a short row", "1 2 3\n4 5\n", -1, {}},
        {"a long row", "1 2 3 4\n", -1, {}},
        {"tabs are no separators", "1\t2\t3\n", -1, {}},
        {"no numbers at all", "\n\n", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(path("table.txt"), c.text);
        int rows = -1;
        double** table = reinterpret_cast<double**>(1);
        ASSERT_EQ(VD_EVE_read_points_list_file(path("table.txt").c_str(), 3, &rows, &table), c.result);
        ASSERT_EQ(rows, static_cast<int>(c.numbers.size() / 3));
        for (int r = 0; r < rows; ++r) {
            for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(table[r][k], c.numbers[3 * r + k]);
            SM_free(table[r]);
        }
        if (rows == 0) {
            EXPECT_EQ(table, nullptr);
        }
        SM_free(table);
        int count = -1;
        GQ_VECTOR_t* points = nullptr;
        ASSERT_EQ(hm_vd_eve_read_points_vector_file(path("table.txt").c_str(), &count, &points), c.result);
        ASSERT_EQ(count, rows);
        for (int i = 0; i < count; ++i) EXPECT_DOUBLE_EQ(points[i].z, c.numbers[3 * i + 2]);
        SM_free(points);
    }
}

TEST_F(PointFilesTest, AMissingTableGivesTheExistenceCodeAndNoRows) {
    int rows = -1;
    double** table = nullptr;
    EXPECT_EQ(VD_EVE_read_points_list_file(path("none.txt").c_str(), 3, &rows, &table), 1);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(VD_EVE_read_points_list_file(nullptr, 3, &rows, &table), -1);
    EXPECT_EQ(VD_EVE_read_points_list_file(path("none.txt").c_str(), 0, &rows, &table), -1);
}

TEST_F(PointFilesTest, AStoredFileIsSplitIntoListsOf2000LinesWithACountRule) {
    struct Case {
        const char* what;
        int lines;
        std::vector<size_t> lists;
    };
    const Case cases[] = {{"empty file", 0, {0}}, {"2000 lines", 2000, {2000, 0}}, {"2500 lines", 2500, {2000, 500}},
                          {"4001 lines", 4001, {2000, 2000, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "pts" + std::to_string(c.lines);
        write_file(path("store.txt"), numbered_lines(c.lines));
        char out[VD_EVE_NAME_SIZE] = "";
        ASSERT_EQ(VD_EVE_store_points_list_into_rq(path("store.txt").c_str(), name.c_str(), out), 0);
        EXPECT_STREQ(out, name.c_str());
        EXPECT_EQ(host_testing::rule_text(("root:" + name + "_count:").c_str()), std::to_string(c.lists.size()));
        for (size_t i = 0; i < c.lists.size(); ++i) {
            const std::vector<std::string> got = list_rule(i == 0 ? name : name + "_" + std::to_string(i));
            EXPECT_EQ(got.size(), c.lists[i]) << "list " << i;
            if (!got.empty()) {
                EXPECT_EQ(got.front(), std::to_string(2000 * i + 1) + ".000000 0.000000 0.000000");
            }
        }
        EXPECT_FALSE(VD_RQ_ask_rule_exist("Root:", (name + "_" + std::to_string(c.lists.size())).c_str()));
    }
    EXPECT_EQ(host_testing::rule_text("root:pts0:"), "{ }");
}

TEST_F(PointFilesTest, UnnamedStoresTakeTheNextFreeDefaultName) {
    write_file(path("store.txt"), "1 2 3\n");
    char out[VD_EVE_NAME_SIZE] = "";
    ASSERT_EQ(VD_EVE_store_points_list_into_rq(path("store.txt").c_str(), nullptr, out), 0);
    EXPECT_STREQ(out, "%points_list");
    ASSERT_EQ(VD_EVE_store_points_list_into_rq(path("store.txt").c_str(), nullptr, out), 0);
    EXPECT_STREQ(out, "%points_list2");
    EXPECT_EQ(host_testing::rule_text("root:%points_list2_count:"), "1");
    // A count rule alone also takes its name.
    ASSERT_EQ(host_testing::set_rule("root:%points_list3_count:", "1"), 0);
    ASSERT_EQ(VD_EVE_store_points_list_into_rq(path("store.txt").c_str(), nullptr, out), 0);
    EXPECT_STREQ(out, "%points_list4");
}

TEST_F(PointFilesTest, LinesWithQuotesAndTildesComeBackAsTheyWere) {
    const std::string text = "say \"hi\" ~ now\n~\"~\nplain\n";
    write_file(path("odd.txt"), text);
    char out[VD_EVE_NAME_SIZE] = "";
    ASSERT_EQ(VD_EVE_store_points_list_into_rq(path("odd.txt").c_str(), "points_list", out), 0);
    char written[VD_EVE_NAME_SIZE] = "x";
    ASSERT_EQ(VD_EVEWIZ_save_points_list_file_from_rq("Root:", 1, VD_EVE_MODE_PTS, written), 0);
    EXPECT_EQ(std::string(written), path("points_list_eve.pts"));
    EXPECT_EQ(read_file(written), text);
}

TEST_F(PointFilesTest, WritingBackFollowsTheOwnersListNameAndRemembersTxtFilesOnly) {
    write_file(path("engine.txt"), numbered_lines(2001));
    char out[VD_EVE_NAME_SIZE] = "";
    ASSERT_EQ(VD_EVE_store_points_list_into_rq(path("engine.txt").c_str(), "engine_pts", out), 0);
    ASSERT_NE(host_testing::make_rule_instance("root:", "EVE", "%kw_vd_eve",
                                               {{"points_list_attri_name", "\"engine_pts\""}}),
              0u);
    char written[VD_EVE_NAME_SIZE] = "";
    ASSERT_EQ(hm_vd_eve_save_points_list_file_from_rq("root:EVE:", 2, VD_EVE_MODE_PTS, written), 0);
    EXPECT_EQ(read_file(written), numbered_lines(2001));
    EXPECT_EQ(remembered(), "");
    ASSERT_EQ(VD_EVEWIZ_save_points_list_file_from_rq("root:EVE:", 3, VD_EVE_MODE_TXT, written), 0);
    EXPECT_EQ(std::string(written), path("points_list_eve.txt"));
    EXPECT_EQ(read_file(written), numbered_lines(2001)) << "a list that does not exist is passed over";
    EXPECT_EQ(remembered(), path("points_list_eve.txt"));
}

TEST_F(PointFilesTest, BadStoreAndWriteBackInputMakesNoRuleAndNoFile) {
    write_file(path("store.txt"), "1 2 3\n");
    char out[VD_EVE_NAME_SIZE] = "unchanged";
    const std::string long_name(133, 'n');
    EXPECT_EQ(VD_EVE_store_points_list_into_rq(nullptr, nullptr, out), -1);
    EXPECT_EQ(VD_EVE_store_points_list_into_rq(path("store.txt").c_str(), nullptr, nullptr), -1);
    EXPECT_EQ(VD_EVE_store_points_list_into_rq(path("store.txt").c_str(), "", out), -1);
    EXPECT_EQ(VD_EVE_store_points_list_into_rq(path("store.txt").c_str(), long_name.c_str(), out), -1);
    EXPECT_EQ(VD_EVE_store_points_list_into_rq(path("missing.txt").c_str(), nullptr, out), -1);
    EXPECT_STREQ(out, "unchanged");
    EXPECT_FALSE(VD_RQ_ask_rule_exist("Root:", "%points_list"));
    EXPECT_EQ(host_testing::count_rule_instances(), 0);
    char written[VD_EVE_NAME_SIZE] = "x";
    EXPECT_EQ(VD_EVEWIZ_save_points_list_file_from_rq("Root:", 1, 5, written), -1);
    EXPECT_STREQ(written, "");
    EXPECT_EQ(VD_EVEWIZ_save_points_list_file_from_rq(nullptr, 1, VD_EVE_MODE_TXT, written), -1);
    host_testing::set_env("KWII_TMP_DIR", nullptr);
    EXPECT_EQ(VD_EVEWIZ_save_points_list_file_from_rq("Root:", 1, VD_EVE_MODE_TXT, written), -1);
    EXPECT_EQ(files_in_dir(), 1u);
}

}  // namespace
