// Generated tables of cases: a table draws its shapes case by case from a
// fixed seed, so that every run draws the same shapes and any one case can
// be drawn again alone.
//
// A table runs `ci_cases` cases in the ordinary test run. The environment
// sets it otherwise:
//   CARVELL_GENERATED_CASES=<n>  runs n cases of every table (the soak run
//                                sets 10,000: `ctest --preset soak`);
//   CARVELL_GENERATED_CASE=<i>   runs case i alone, the replay of a failure.
// The first failing case stops its table; the failure names the table, the
// seed and the case, and the command that replays it. A table counts the
// cases it skips, by reason, prints the counts, and fails past its stated
// ceiling.
#ifndef CARVELL_TESTS_GENERATED_CASES_H
#define CARVELL_TESTS_GENERATED_CASES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <type_traits>

namespace support {

// Cases a table runs: the environment's count, or the table's own.
inline int generated_case_count(int ci_cases) {
    const char* text = std::getenv("CARVELL_GENERATED_CASES");
    if (text == nullptr || *text == '\0') return ci_cases;
    const long count = std::strtol(text, nullptr, 10);
    return count > 0 ? static_cast<int>(count) : ci_cases;
}

// The one case to replay, or -1 for all.
inline int generated_case_alone() {
    const char* text = std::getenv("CARVELL_GENERATED_CASE");
    if (text == nullptr || *text == '\0') return -1;
    const long index = std::strtol(text, nullptr, 10);
    return index >= 0 ? static_cast<int>(index) : -1;
}

// The random source of one case of a table: seeded from the table's seed
// and the case's index, not from the cases before it.
inline std::mt19937_64 generated_case_random(std::uint32_t seed, int index) {
    std::seed_seq sequence{seed, static_cast<std::uint32_t>(index), 0x6361u};
    return std::mt19937_64(sequence);
}

// The cases a table skipped, by reason. A case that draws a shape the
// table cannot check (a loop that leaves no room, a shape its independent
// answer does not cover) says why with skip(reason) and returns; the table
// prints the counts when it ends, and fails when the skipped share passes
// the ceiling it states.
class GeneratedSkips {
public:
    void skip(const std::string& reason) {
        ++by_reason_[reason];
        ++total_;
    }
    int total() const { return total_; }
    const std::map<std::string, int>& by_reason() const { return by_reason_; }

private:
    std::map<std::string, int> by_reason_;
    int total_ = 0;
};

// Runs body(index, random, skips) over the table's cases, stopping at the
// first that fails; at most skip_ceiling of the cases run (a share, 0 to 1)
// may be skipped.
template <class Body>
void for_each_generated_case(const char* table, std::uint32_t seed, int ci_cases, double skip_ceiling, Body body) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("*");
    const int alone = generated_case_alone();
    const int count = generated_case_count(ci_cases);
    GeneratedSkips skips;
    int run = 0;
    for (int index = alone >= 0 ? alone : 0; index < (alone >= 0 ? alone + 1 : count); ++index) {
        SCOPED_TRACE(std::string("table \"") + table + "\", seed " + std::to_string(seed) + ", case " +
                     std::to_string(index) + ": replay with CARVELL_GENERATED_CASE=" + std::to_string(index) +
                     " and --gtest_filter=" + filter);
        std::mt19937_64 random = generated_case_random(seed, index);
        ++run;
        if constexpr (std::is_invocable_v<Body&, int, std::mt19937_64&, GeneratedSkips&>)
            body(index, random, skips);
        else
            body(index, random);
        if (::testing::Test::HasFailure()) break;
    }
    std::string counts;
    for (const auto& [reason, n] : skips.by_reason())
        counts += (counts.empty() ? "" : ", ") + reason + ": " + std::to_string(n);
    std::printf("table \"%s\": %d cases run, %d skipped%s%s%s\n", table, run, skips.total(),
                counts.empty() ? "" : " (", counts.c_str(), counts.empty() ? "" : ")");
    if (alone < 0 && !::testing::Test::HasFailure()) {
        EXPECT_LE(skips.total(), skip_ceiling * run)
            << "table \"" << table << "\" skipped more than its ceiling of " << 100.0 * skip_ceiling
            << " % of its cases (" << counts << ")";
    }
}

// A table that skips no case.
template <class Body>
void for_each_generated_case(const char* table, std::uint32_t seed, int ci_cases, Body body) {
    for_each_generated_case(table, seed, ci_cases, 0.0, body);
}

}  // namespace support

#endif
