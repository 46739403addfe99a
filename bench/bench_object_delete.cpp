// Deleting one object of a part, as every family does with its temporaries,
// at growing numbers of objects in the part, against the kernel's document
// framework forgetting one labelled point among as many.
//
// The part holds n points of a point cloud (1000, 4000, 16000, 64000 of
// them); each timed step deletes 100 fresh points made among them (made with
// the timer stopped), so the part holds n objects again afterwards.
//   delete/host/<n>    HM_OBJ_delete_object of each fresh point;
//   delete/kernel/<n>  a document of n labels, each holding its point's three
//                      coordinates; the fresh labels' attributes forgotten
//                      (the baseline).
// A deletion that walks the part grows with n; one through an index of what
// each object owns grows with log n only. The closing table prints the
// kernel pair at each size and the growth of the host's deletion from 1000
// to 64000 objects.
#include "host_testing.h"
#include "part_clouds.h"
#include "omvra.h"
#include "ratio_report.h"

#include <TDF_Data.hxx>
#include <TDF_Label.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_RealArray.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

using bench_parts::cloud_point;
using bench_parts::kObjectCounts;

// Objects made and deleted per timed step (the timer's own cost stays small
// beside them).
constexpr int kBatch = 100;

void delete_in_host_part(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    host_testing::reset();
    host_testing::make_part("bench_object_delete");
    for (int i = 0; i < n; ++i) host_testing::make_point(cloud_point(i));
    std::vector<tag_t> fresh(kBatch);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBatch; ++i) fresh[i] = host_testing::make_point(cloud_point(n + i));
        state.ResumeTiming();
        for (tag_t t : fresh) HM_OBJ_delete_object(t);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    host_testing::reset();
}

Handle(TDataStd_RealArray) label_point(const TDF_Label& root, int i) {
    const TDF_Label label = TDF_TagSource::NewChild(root);
    Handle(TDataStd_RealArray) coordinates = TDataStd_RealArray::Set(label, 1, 3);
    const host_testing::Point3 p = cloud_point(i);
    for (int k = 0; k < 3; ++k) coordinates->SetValue(k + 1, p[k]);
    return coordinates;
}

void delete_in_kernel_document(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Handle(TDF_Data) document = new TDF_Data();
    const TDF_Label root = document->Root();
    for (int i = 0; i < n; ++i) label_point(root, i);
    std::vector<TDF_Label> fresh(kBatch);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBatch; ++i) fresh[i] = label_point(root, n + i)->Label();
        state.ResumeTiming();
        for (TDF_Label& label : fresh) label.ForgetAllAttributes();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

}  // namespace

BENCHMARK(delete_in_host_part)->Name("delete/host")->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(delete_in_kernel_document)->Name("delete/kernel")->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    std::vector<carvell_bench::Ratio> ratios;
    for (int n : kObjectCounts)
        ratios.push_back({"host/kernel delete with " + std::to_string(n) + " objects",
                          "delete/host/" + std::to_string(n), "delete/kernel/" + std::to_string(n)});
    ratios.push_back({"delete with 64000/1000 objects in the part", "delete/host/64000", "delete/host/1000"});
    return carvell_bench::run_with_ratios(argc, argv, ratios);
}
