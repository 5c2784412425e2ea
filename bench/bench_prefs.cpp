// Preference store throughput: writes are committed one by one (in the write-ahead log, before the
// setter returns; the disk is synced by Save()), reads come from memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh folder under the system temp folder, removed afterwards.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "plonq-bench-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      folder_ = pattern;
      store_ = platform::PrefsStore::Open(folder_ / "prefs.db");
    }
  }
  ~TempStore() {
    store_.reset();
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  platform::PrefsStore* get() { return store_.get(); }

 private:
  fs::path folder_;
  std::unique_ptr<platform::PrefsStore> store_;
};

std::vector<std::string> Keys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("settings.key." + std::to_string(i));
  return keys;
}

void BM_PrefsCommittedSetInt(benchmark::State& state) {
  TempStore temp;
  if (temp.get() == nullptr) return state.SkipWithError("cannot open a store");
  const std::vector<std::string> keys = Keys(64);
  std::int32_t value = 0;
  for (auto _ : state) {
    if (!temp.get()->SetInt(keys[static_cast<std::size_t>(value) % keys.size()], value)) {
      return state.SkipWithError("write failed");
    }
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
// Wall time: the cost of a committed write is mostly waiting for the disk.
BENCHMARK(BM_PrefsCommittedSetInt)->UseRealTime();

// One key written again and again, as a coin balance is on every coin the board credits, over long
// enough a run that the log grows through many thousand commits as it does in a session.
void BM_PrefsCommittedSetOneKey(benchmark::State& state) {
  TempStore temp;
  if (temp.get() == nullptr) return state.SkipWithError("cannot open a store");
  // A few dozen other keys around it, as a player's store holds.
  const std::vector<std::string> keys = Keys(64);
  for (std::size_t i = 0; i < keys.size(); ++i) temp.get()->SetInt(keys[i], static_cast<std::int32_t>(i));
  std::int32_t value = 0;
  // The slowest write: where the log is folded into the file, one write pays for the disk syncs.
  std::chrono::steady_clock::duration slowest{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!temp.get()->SetInt("Coin", ++value)) return state.SkipWithError("write failed");
    slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["slowest_us"] = std::chrono::duration<double, std::micro>(slowest).count();
}
BENCHMARK(BM_PrefsCommittedSetOneKey)->Iterations(40000)->UseRealTime();

// A coin credit as the game makes it: the balance is read and written back one higher, then a flag is
// asked whether it is there and read; one commit, four lookups of two keys.
void BM_PrefsCommittedCredit(benchmark::State& state) {
  TempStore temp;
  if (temp.get() == nullptr) return state.SkipWithError("cannot open a store");
  platform::PrefsStore& store = *temp.get();
  const std::vector<std::string> keys = Keys(64);
  for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<std::int32_t>(i));
  store.SetInt("isShowSignCoinCashOutTip", 0);
  std::int64_t shown = 0;
  for (auto _ : state) {
    if (!store.SetInt("Coin", store.GetInt("Coin") + 1)) return state.SkipWithError("write failed");
    if (store.HasKey("isShowSignCoinCashOutTip")) shown += store.GetInt("isShowSignCoinCashOutTip", -1);
  }
  benchmark::DoNotOptimize(shown);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsCommittedCredit)->Iterations(40000)->UseRealTime();

void BM_PrefsCommittedSetString(benchmark::State& state) {
  TempStore temp;
  if (temp.get() == nullptr) return state.SkipWithError("cannot open a store");
  std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  std::size_t i = 0;
  for (auto _ : state) {
    text[i % text.size()] = static_cast<char>('a' + i % 26);  // a real change each time
    if (!temp.get()->SetString("profile", text)) return state.SkipWithError("write failed");
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrefsCommittedSetString)->Arg(64)->Arg(4096)->UseRealTime();

// Setting the value a key already has, as a game does every frame: no disk work.
void BM_PrefsSetUnchanged(benchmark::State& state) {
  TempStore temp;
  if (temp.get() == nullptr) return state.SkipWithError("cannot open a store");
  temp.get()->SetInt("volume", 7);
  for (auto _ : state) benchmark::DoNotOptimize(temp.get()->SetInt("volume", 7));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetUnchanged);

void BM_PrefsGetInt(benchmark::State& state) {
  TempStore temp;
  if (temp.get() == nullptr) return state.SkipWithError("cannot open a store");
  const std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
  for (std::size_t i = 0; i < keys.size(); ++i) temp.get()->SetInt(keys[i], static_cast<std::int32_t>(i));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(temp.get()->GetInt(keys[i], -1));
    if (++i == keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt)->Arg(16)->Arg(1024);

void BM_PrefsGetString(benchmark::State& state) {
  TempStore temp;
  if (temp.get() == nullptr) return state.SkipWithError("cannot open a store");
  temp.get()->SetString("player.name", "a name of ordinary length");
  for (auto _ : state) benchmark::DoNotOptimize(temp.get()->GetString("player.name"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetString);

// Opening a store of a typical size: file checks plus loading every row into memory.
void BM_PrefsOpen(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "plonq-bench-open-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return state.SkipWithError("no temp folder");
  const fs::path path = fs::path(pattern) / "prefs.db";
  {
    auto store = platform::PrefsStore::Open(path);
    if (!store) return state.SkipWithError("cannot open a store");
    const std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
    for (const std::string& key : keys) store->SetString(key, "some value");
  }
  for (auto _ : state) benchmark::DoNotOptimize(platform::PrefsStore::Open(path));
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}
BENCHMARK(BM_PrefsOpen)->Arg(200)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
