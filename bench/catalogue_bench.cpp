// The catalogue at scale: loading, the search's scan that collects matches, and saving,
// for 1,000 to 1,000,000 records. Each should grow linearly with the number of records.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "screens/search.h"
#include "store/catalogue.h"
#include "store/program_info.h"

namespace {

// All benchmarks work in one fresh folder, removed at the end of the run.
class BenchFolder {
 public:
  // mkdtemp replaces the X's in place through pattern.data(), so chdir and path_ both see the real
  // folder name. If either call failed, the benchmarks would write their data file into whatever
  // folder the run was started from, so the run aborts instead.
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zandrel-bench-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
      std::abort();
    }
    path_ = pattern;
  }
  ~BenchFolder() {
    // The overload that takes an error code reports a failed removal without throwing; an
    // exception leaving a destructor would end the program.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }

 private:
  std::string path_;
};

// Being a global, it is constructed before main and destroyed after main returns, so the current
// folder has changed before the first benchmark runs.
BenchFolder bench_folder;

// A catalogue of `count` records in which every tenth has the computer type "Amiga".
store::program_info* MakeCatalogue(std::int64_t count) {
  // The head of the finished list comes back through `first`, which stays null for a count of
  // zero. The caller must free the list with store::Remove or hand it to a catalogue.
  store::program_info* first = nullptr;
  store::ListBuilder list(first);
  for (std::int64_t i = 0; i < count; ++i) {
    store::program_info record;
    store::StoreField(record.title, "Program " + std::to_string(i));
    store::StoreField(record.publisher, "Publisher");
    store::StoreField(record.type, "Utility");
    // For 1,000 records, i = 0, 10, ... 990 get "Amiga", which makes 100 matches, so the result
    // lists grow in step with the catalogue.
    store::StoreField(record.computer, i % 10 == 0 ? "Amiga" : "IBM");
    store::StoreField(record.version, "1.0");
    store::StoreField(record.media, store::MediaName('A'));
    store::StoreField(record.copyright, "1993");
    store::StoreField(record.cost, "49.95");
    list.AppendCopy(record);
  }
  return first;
}

// Call it after the timed loop, when state.iterations() holds the final count: 50 iterations over
// 1,000 records report 50,000 items, and that many times kRecordSize bytes. The complexity fit at
// registration needs the N set here.
void SetCounters(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * state.range(0) *
                          static_cast<std::int64_t>(store::kRecordSize));
}

void BM_LoadAll(benchmark::State& state) {
  store::program_info* catalogue = MakeCatalogue(state.range(0));
  // An error set before the loop makes the loop run zero times, so a missing file is never timed.
  if (!store::WriteDataFile(catalogue).ok()) {
    state.SkipWithError("the data file could not be written");
  }
  store::Remove(catalogue);
  for (auto _ : state) {
    store::program_info* first = nullptr;
    if (!store::ReadDataFile(first).ok()) {
      state.SkipWithError("the data file could not be read");
    }
    benchmark::DoNotOptimize(first);
    // Freeing the loaded list is kept out of the load time. The search benchmarks below don't
    // pause, so their figures include freeing the matches.
    state.PauseTiming();
    store::Remove(first);
    state.ResumeTiming();
  }
  SetCounters(state);
}

void BM_SearchScan(benchmark::State& state) {
  store::program_info* catalogue = MakeCatalogue(state.range(0));
  store::program_info key;
  // The key is lower case while the records hold "Amiga", so matches are found only if the search
  // ignores case.
  store::StoreField(key.computer, "amiga");
  for (auto _ : state) {
    // Passing the bare list head, not a store::Catalogue, is what selects the scan here.
    store::program_info* results = screens::FindMatches(catalogue, 'C', key);
    benchmark::DoNotOptimize(results);
    store::Remove(results);
  }
  store::Remove(catalogue);
  SetCounters(state);
}

// A search answered from the catalogue's index, built before the timing starts.
void BM_SearchIndexed(benchmark::State& state) {
  store::Catalogue catalogue;
  // The list is handed over to the catalogue, so there is no store::Remove for it here, unlike in
  // BM_SearchScan.
  catalogue.ReplaceList(MakeCatalogue(state.range(0)));
  store::program_info key;
  store::StoreField(key.computer, "amiga");
  store::program_info* built = screens::FindMatches(catalogue, 'C', key);
  store::Remove(built);
  for (auto _ : state) {
    store::program_info* results = screens::FindMatches(catalogue, 'C', key);
    benchmark::DoNotOptimize(results);
    store::Remove(results);
  }
  SetCounters(state);
}

// The first search of a field: the index built, then the key that matches nothing looked up.
void BM_IndexBuild(benchmark::State& state) {
  store::Catalogue catalogue;
  catalogue.ReplaceList(MakeCatalogue(state.range(0)));
  store::program_info key;
  // Titles all start with "Program ", so nothing matches and the loop has no result list to free.
  // A key that matched would need a store::Remove in each iteration.
  store::StoreField(key.title, "no such title");
  for (auto _ : state) {
    state.PauseTiming();
    // The callback leaves the list as it is; the call is made so that the next search has to build
    // its index again, and it stays outside the timing.
    catalogue.RebuildList([](store::program_info*&) {});
    state.ResumeTiming();
    benchmark::DoNotOptimize(screens::FindMatches(catalogue, 'T', key));
  }
  SetCounters(state);
}

void BM_SaveAll(benchmark::State& state) {
  store::program_info* catalogue = MakeCatalogue(state.range(0));
  for (auto _ : state) {
    if (!store::WriteDataFile(catalogue).ok()) {
      state.SkipWithError("the data file could not be written");
    }
  }
  store::Remove(catalogue);
  SetCounters(state);
}

// With a multiplier of 10, each benchmark runs at 1,000, 10,000, 100,000 and 1,000,000 records.
constexpr std::int64_t kFewest = 1'000;
constexpr std::int64_t kMost = 1'000'000;

BENCHMARK(BM_LoadAll)
    ->RangeMultiplier(10)
    ->Range(kFewest, kMost)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SearchScan)
    ->RangeMultiplier(10)
    ->Range(kFewest, kMost)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SearchIndexed)
    ->RangeMultiplier(10)
    ->Range(kFewest, kMost)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_IndexBuild)
    ->RangeMultiplier(10)
    ->Range(kFewest, kMost)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SaveAll)
    ->RangeMultiplier(10)
    ->Range(kFewest, kMost)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
