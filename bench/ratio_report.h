// What every benchmark program of carvell prints after Google Benchmark's own
// table: the ratio of each measured call to its baseline, both timed in the
// same run. A program registers its benchmarks, names the pairs to compare,
// and hands over to run_with_ratios() from its main().
#ifndef CARVELL_BENCH_RATIO_REPORT_H
#define CARVELL_BENCH_RATIO_REPORT_H

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace carvell_bench {

// One line of the closing table: the median CPU time of `measured` over that
// of `baseline` (benchmark names as Google Benchmark prints them).
struct Ratio {
    std::string label;
    std::string measured;
    std::string baseline;
};

// The console table as usual (coloured only on a terminal), and the CPU time
// per iteration of every benchmark remembered under its name: the median
// aggregate where repetitions are shown only as aggregates, otherwise every
// repetition, of which the median is taken here.
class TimeCollector : public benchmark::ConsoleReporter {
public:
    TimeCollector()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Iteration)
                cpu_times_[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
            else if (run.aggregate_name == "median")
                medians_[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Median CPU time per iteration over the repetitions, in the benchmark's
    // time unit; 0 when it did not run.
    double median_cpu_time(const std::string& name) const {
        auto median = medians_.find(name);
        if (median != medians_.end()) return median->second;
        auto it = cpu_times_.find(name);
        if (it == cpu_times_.end() || it->second.empty()) return 0.0;
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n % 2 == 1 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
    }

private:
    std::map<std::string, std::vector<double>> cpu_times_;
    std::map<std::string, double> medians_;   // Google Benchmark's own, where it shows only aggregates
};

// Google Benchmark's flags with the defaults every carvell benchmark runs
// with unless the command line says otherwise: three repetitions, so that a
// ratio is a median and one disturbed repetition does not decide it, and
// only the aggregates shown in the table.
inline std::vector<char*> with_default_flags(int argc, char** argv) {
    static char repetitions[] = "--benchmark_repetitions=3";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    std::vector<char*> args(argv, argv + argc);
    auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    if (!given("--benchmark_repetitions")) args.insert(args.begin() + 1, repetitions);
    if (!given("--benchmark_display_aggregates_only") && !given("--benchmark_report_aggregates_only"))
        args.insert(args.begin() + 1, aggregates);
    args.push_back(nullptr);
    return args;
}

// Runs the registered benchmarks (command-line filters apply) and prints one
// "ratio <label> = x.xx" line per pair, the ratio of the two sides' median
// CPU times; a pair of which one side did not run is reported as such, a
// pair that a filter left out entirely is not. Both sides of a pair must use
// the same time unit.
inline int run_with_ratios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    std::vector<char*> args = with_default_flags(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    TimeCollector collector;
    std::fflush(stdout);   // what the set-up printed comes before the table
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    std::printf("\nMedian ratios of CPU time, measured in this run:\n");
    for (const Ratio& r : ratios) {
        const double measured = collector.median_cpu_time(r.measured),
                     baseline = collector.median_cpu_time(r.baseline);
        if (measured == 0.0 && baseline == 0.0) continue;   // both left out by a filter
        if (measured > 0.0 && baseline > 0.0)
            std::printf("  ratio %s = %.2f\n", r.label.c_str(), measured / baseline);
        else
            std::printf("  ratio %s: not measured (%s or %s did not run)\n", r.label.c_str(), r.measured.c_str(),
                        r.baseline.c_str());
    }
    return 0;
}

}  // namespace carvell_bench

#endif
