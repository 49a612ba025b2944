// Cost of the preferences store in a frame: reads from the cache, and the end-of-frame commit
// of a typical save (a handful of keys) and of the largest one (every card slot, 198 keys).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace {

struct TempStore {
    std::string dir;
    rt::Prefs prefs;
    TempStore() {
        rt::Log::setEcho(false);
        std::string tmpl = (fs::temp_directory_path() / "holdline-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        prefs.open(dir);
    }
    ~TempStore() {
        prefs.close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

std::vector<std::string> keys(int n) {
    std::vector<std::string> k;
    for (int i = 0; i < n; ++i) k.push_back("card_kind_" + std::to_string(i));
    return k;
}

void BM_GetInt(benchmark::State& state) {
    TempStore s;
    auto k = keys(200);
    for (int i = 0; i < 200; ++i) s.prefs.setInt(k[static_cast<size_t>(i)], i);
    s.prefs.commitFrame();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.prefs.getInt(k[i]));
        i = (i + 1) % k.size();
    }
}
BENCHMARK(BM_GetInt);

void BM_CommitFrame(benchmark::State& state) {
    TempStore s;
    auto k = keys(static_cast<int>(state.range(0)));
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (const auto& key : k) s.prefs.setInt(key, v);
        s.prefs.commitFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommitFrame)->Arg(5)->Arg(198);

void BM_CommitFrameText(benchmark::State& state) {
    // The long comma-joined lists (999 entries) that the save writes as texts.
    TempStore s;
    std::string list;
    for (int i = 0; i < 999; ++i) list += (i ? "," : "") + std::to_string(i % 7);
    int v = 0;
    for (auto _ : state) {
        ++v;
        list[0] = static_cast<char>('0' + v % 10);
        s.prefs.setString("user_weapons", list);
        s.prefs.commitFrame();
    }
}
BENCHMARK(BM_CommitFrameText);

}  // namespace

BENCHMARK_MAIN();
