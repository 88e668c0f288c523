// The three-way merge of two versions of a catalogue that each made a few hundred changes
// (edits, removals, additions) to the same base, for 1,000 to 1,000,000 records: the
// digests of both versions, the merge, and the same for the diff alone.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "store/catalogue_diff.h"
#include "store/catalogue_merge.h"

namespace {

std::vector<store::program_info> MakeRecords(std::int64_t count) {
  std::vector<store::program_info> records(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    store::StoreField(records[static_cast<std::size_t>(i)].title, "Program " + std::to_string(i));
    store::StoreField(records[static_cast<std::size_t>(i)].publisher, "Publisher");
  }
  return records;
}

// A version of `base` with `changes` edits, removals and additions at random places.
std::vector<store::program_info> Changed(std::vector<store::program_info> records, int changes,
                                         unsigned seed) {
  std::mt19937 random(seed);
  for (int i = 0; i < changes; ++i) {
    const std::size_t at = random() % records.size();
    switch (i % 3) {
      case 0:
        store::StoreField(records[at].cost, std::to_string(random() % 1000));
        break;
      case 1:
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      default:
        records.push_back(records[at]);
        store::StoreField(records.back().version, "new");
        break;
    }
  }
  return records;
}

void BM_Merge(benchmark::State& state) {
  const std::vector<store::program_info> base = MakeRecords(state.range(0));
  const std::vector<store::RecordDigest> base_digests = store::DigestEach(base);
  const std::vector<store::program_info> mine = Changed(base, 300, 1);
  const std::vector<store::program_info> theirs = Changed(base, 300, 2);
  for (auto _ : state) {
    const store::CatalogueMerge merge =
        store::MergeCatalogues(base_digests, store::DigestEach(mine), store::DigestEach(theirs));
    benchmark::DoNotOptimize(merge.records.data());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Diff(benchmark::State& state) {
  const std::vector<store::program_info> base = MakeRecords(state.range(0));
  const std::vector<store::RecordDigest> base_digests = store::DigestEach(base);
  const std::vector<store::RecordDigest> changed = store::DigestEach(Changed(base, 300, 1));
  for (auto _ : state) {
    const std::vector<store::RecordHunk> hunks = store::DiffRecords(base_digests, changed);
    benchmark::DoNotOptimize(hunks.data());
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_Merge)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Diff)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
