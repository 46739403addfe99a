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
// seed and the case, and the command that replays it.
#ifndef CARVELL_TESTS_GENERATED_CASES_H
#define CARVELL_TESTS_GENERATED_CASES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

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

// Runs body(index, random) over the table's cases, stopping at the first
// that fails.
template <class Body>
void for_each_generated_case(const char* table, std::uint32_t seed, int ci_cases, Body body) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("*");
    const int alone = generated_case_alone();
    const int count = generated_case_count(ci_cases);
    for (int index = alone >= 0 ? alone : 0; index < (alone >= 0 ? alone + 1 : count); ++index) {
        SCOPED_TRACE(std::string("table \"") + table + "\", seed " + std::to_string(seed) + ", case " +
                     std::to_string(index) + ": replay with CARVELL_GENERATED_CASE=" + std::to_string(index) +
                     " and --gtest_filter=" + filter);
        std::mt19937_64 random = generated_case_random(seed, index);
        body(index, random);
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace support

#endif
