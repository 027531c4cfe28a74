// Latency of one persistent-store write and one read, on a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/SqlitePrefsStore.h"
#include "platform/runtime/log.h"
#include "platform/runtime/prefs.h"

namespace {

// A temp folder holding prefs.db for one benchmark, removed afterwards.
class StoreFolder {
 public:
  StoreFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zk-bench-store-XXXXXX").string();
    if (mkdtemp(pattern.data())) _path = pattern;
  }
  ~StoreFolder() {
    PlayerPrefs::SetStore(nullptr);
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  bool Install() {
    if (_path.empty()) return false;
    std::shared_ptr<PrefsStore> store = SqlitePrefsStore::Open(_path);
    if (!store) return false;
    PlayerPrefs::SetStore(std::move(store));
    return true;
  }

 private:
  std::string _path;
};

// One committed, flushed write: what every coin change costs.
void BM_SetInt(benchmark::State& state) {
  StoreFolder folder;
  if (!folder.Install()) {
    state.SkipWithError("cannot open a store in the temp folder");
    return;
  }
  int32_t coins = 100;
  for (auto _ : state) PlayerPrefs::SetInt("total-coin", ++coins);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
  StoreFolder folder;
  if (!folder.Install()) {
    state.SkipWithError("cannot open a store in the temp folder");
    return;
  }
  // Two texts in turn: rewriting the same bytes leaves the page clean and skips the flush.
  const char* const texts[] = {"12/31/2026 11:59:59 PM", "1/1/2027 12:00:00 AM"};
  size_t n = 0;
  for (auto _ : state) PlayerPrefs::SetString("next-free-spin", texts[++n % 2]);
}
BENCHMARK(BM_SetString)->Unit(benchmark::kMicrosecond);

// Reads come from the in-memory cache of a store holding a realistic number of keys.
void BM_GetInt(benchmark::State& state) {
  StoreFolder folder;
  if (!folder.Install()) {
    state.SkipWithError("cannot open a store in the temp folder");
    return;
  }
  for (int i = 0; i < 120; ++i) PlayerPrefs::SetInt("hero-opened-" + std::to_string(i), 1);
  PlayerPrefs::SetInt("total-coin", 100);
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("total-coin", 0));
}
BENCHMARK(BM_GetInt);

}  // namespace
