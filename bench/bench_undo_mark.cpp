// An undo mark and its undo, as the stone run's blocking-shadow step sets
// one per stone, at growing numbers of objects in the part, against the
// kernel's document framework undoing one command among as many labels.
//
// The part holds n points of a point cloud (1000, 4000, 16000, 64000 of
// them); each timed step sets a mark, renames kChanged of the points, makes
// kChanged new ones, undoes to the mark and deletes it, so the part holds
// the same n objects again afterwards.
//   undo/host/<n>    UNDO_KW_set_mark, HM_OBJ_set_name, HM_CURVE_create_point
//                    (through the fixture), UNDO_KW_undo_to_mark,
//                    UNDO_KW_delete_mark;
//   undo/kernel/<n>  a document of n labels, each holding its point's three
//                    coordinates: a command that changes kChanged of them and
//                    adds kChanged labels, committed and undone (the baseline).
// A mark that copies the part grows with n; one that keeps only what
// changes after it stays flat. The closing table prints the kernel pair at
// each size and the growth of the host's mark and undo from 1000 to 64000
// objects.
//
// Baseline: TDocStd_Document::OpenCommand, TDataStd_RealArray::SetValue
// (which keeps the attribute's backup) and new labels, CommitCommand, Undo.
#include "farquil.h"
#include "host_testing.h"
#include "part_clouds.h"
#include "omvra.h"
#include "ratio_report.h"

#include <TDF_Label.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_RealArray.hxx>
#include <TDocStd_Document.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

using bench_parts::cloud_point;
using bench_parts::kObjectCounts;

// Objects changed and made within each mark.
constexpr int kChanged = 10;

void undo_in_host_part(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    host_testing::reset();
    host_testing::make_part("bench_undo_mark");
    std::vector<tag_t> points(n);
    for (int i = 0; i < n; ++i) points[i] = host_testing::make_point(cloud_point(i));
    // The changed points, spread over the part.
    const int stride = n / kChanged;
    for (auto _ : state) {
        const UNDO_mark_t mark = UNDO_KW_set_mark(UNDO_invisible, "stone");
        for (int i = 0; i < kChanged; ++i) HM_OBJ_set_name(points[i * stride], "CHANGED");
        for (int i = 0; i < kChanged; ++i) host_testing::make_point(cloud_point(n + i));
        UNDO_KW_undo_to_mark(mark);
        UNDO_KW_delete_mark(mark);
    }
    state.SetItemsProcessed(state.iterations());
    host_testing::reset();
}

Handle(TDataStd_RealArray) label_point(const TDF_Label& root, int i) {
    const TDF_Label label = TDF_TagSource::NewChild(root);
    Handle(TDataStd_RealArray) coordinates = TDataStd_RealArray::Set(label, 1, 3);
    const host_testing::Point3 p = cloud_point(i);
    for (int k = 0; k < 3; ++k) coordinates->SetValue(k + 1, p[k]);
    return coordinates;
}

void undo_in_kernel_document(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Handle(TDocStd_Document) document = new TDocStd_Document("BinOcaf");
    document->SetUndoLimit(1);
    const TDF_Label root = document->Main();
    std::vector<Handle(TDataStd_RealArray)> points(n);
    document->OpenCommand();
    for (int i = 0; i < n; ++i) points[i] = label_point(root, i);
    document->CommitCommand();
    const int stride = n / kChanged;
    for (auto _ : state) {
        document->OpenCommand();
        for (int i = 0; i < kChanged; ++i) points[i * stride]->SetValue(1, -1.0);
        for (int i = 0; i < kChanged; ++i) label_point(root, n + i);
        document->CommitCommand();
        document->Undo();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(undo_in_host_part)->Name("undo/host")->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(undo_in_kernel_document)->Name("undo/kernel")->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    std::vector<carvell_bench::Ratio> ratios;
    for (int n : kObjectCounts)
        ratios.push_back({"host/kernel mark and undo with " + std::to_string(n) + " objects",
                          "undo/host/" + std::to_string(n), "undo/kernel/" + std::to_string(n)});
    ratios.push_back({"mark and undo with 64000/1000 objects in the part", "undo/host/64000", "undo/host/1000"});
    return carvell_bench::run_with_ratios(argc, argv, ratios);
}
