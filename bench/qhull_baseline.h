// Qhull called directly, as the hull benchmarks' baselines call it: the
// reentrant library over a point block, triangulated output, its messages
// kept quiet, its memory freed after the caller has read the hull.
#ifndef CARVELL_BENCH_QHULL_BASELINE_H
#define CARVELL_BENCH_QHULL_BASELINE_H

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

#include <cstdio>
#include <vector>

namespace carvell_bench {

// Runs Qhull over the points (x, y, z each), hands its state to read(qh)
// and frees it; false when Qhull refuses the points (read is not called).
template <typename Read>
bool with_qhull(std::vector<double>& points, Read read) {
    static std::FILE* quiet = std::fopen("/dev/null", "w");
    qhT storage;
    qhT* qh = &storage;
    qh_zero(qh, quiet);
    char options[] = "qhull Qt";
    const bool made =
        qh_new_qhull(qh, 3, static_cast<int>(points.size() / 3), points.data(), False, options, nullptr, quiet) == 0;
    if (made) read(qh);
    qh_freeqhull(qh, !qh_ALL);
    int left = 0, total = 0;
    qh_memfreeshort(qh, &left, &total);
    return made;
}

}  // namespace carvell_bench

#endif
