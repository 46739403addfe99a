// The parts of the object-count benchmarks: a part of n points, each point
// of a cloud spread over a body's volume, so that a benchmark's timed work
// runs against a part as full as a vehicle's.
#ifndef CARVELL_BENCH_PART_CLOUDS_H
#define CARVELL_BENCH_PART_CLOUDS_H

#include "host_testing.h"

#include <cmath>

namespace bench_parts {

// The part sizes the object-count benchmarks run at.
inline const int kObjectCounts[] = {1000, 4000, 16000, 64000};

// Point i of a cloud spread over a 2 x 1.5 x 1 m body volume (mm).
inline host_testing::Point3 cloud_point(int i) {
    return {2000.0 * std::fmod(i * 0.6180339887, 1.0), 1500.0 * std::fmod(i * 0.7548776662, 1.0),
            1000.0 * std::fmod(i * 0.5698402910, 1.0)};
}

}  // namespace bench_parts

#endif
