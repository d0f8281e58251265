#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "Classes/GameBLL/DatabaseSection.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// A temporary writable folder holding a 216008-byte database whose player has 42 gold.
class BenchDatabase {
  public:
    BenchDatabase() : folder_("bench") {
        if (!folder_.made())
            return;
        engine::FileSystem& files = engine::FileSystem::instance();
        files.setWritablePath(folder_.path());
        std::vector<char> database(kDatabaseSize, 0);
        database[0] = 42;
        files.writeFileAtomic(GameDatabase::path(), database.data(), database.size());
    }
    ~BenchDatabase() {
        if (folder_.made())
            engine::FileSystem::instance().setWritablePath("");
    }
    [[nodiscard]] bool ready() const { return folder_.made(); }

  private:
    testsupport::TempFolder folder_;
};

// One read of the player's gold: the whole database is read, as every PlayerBLL call does by design.
void BM_PlayerGoldRead(benchmark::State& state) {
    BenchDatabase db;
    if (!db.ready()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    PlayerBLL* player = PlayerBLL::create();
    player->retain();
    int gold = 0;
    for (auto _ : state) {
        gold += player->getPlayerGold();
        benchmark::DoNotOptimize(gold);
        // The frame's end frees what the call left, as in the game.
        engine::ReleasePool::instance().drain();
    }
    if (gold != 42 * static_cast<int>(state.iterations()))
        state.SkipWithError("wrong gold read");
    player->release();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerGoldRead)->Unit(benchmark::kMicrosecond);

// One purse change on the main thread, complete when the call returns: one read of the database, the
// record changed in place, one atomic write (temporary file, write, fsync, rename, fsync of the folder).
// The write's stages are timed through the file system's stage hook, each from its hook to the next one
// (or to the end of the call): fsync_us is the file's fsync (with its close), dirsync_us the folder's,
// fsync_share both together as a part of the whole call.
void BM_PlayerGold(benchmark::State& state) {
    BenchDatabase db;
    if (!db.ready()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    engine::FileSystem& files = engine::FileSystem::instance();
    std::map<std::string, Clock::duration> stageTotal;
    std::string stage;
    Clock::time_point stageStarted{};
    auto closeStage = [&](Clock::time_point now) {
        if (!stage.empty())
            stageTotal[stage] += now - stageStarted;
        stage.clear();
    };
    files.setWriteFaultHook([&](const std::string& next, const std::string&) {
        const Clock::time_point now = Clock::now();
        closeStage(now);
        stage = next;
        stageStarted = now;
        return true;
    });
    PlayerBLL* player = PlayerBLL::create();
    player->retain();
    bool saved = true;
    Clock::duration callTotal{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        saved = player->addGold(1) && saved;
        const Clock::time_point end = Clock::now();
        closeStage(end);
        callTotal += end - start;
        engine::ReleasePool::instance().drain();
    }
    files.setWriteFaultHook({});
    const int expected = 42 + static_cast<int>(state.iterations());
    if (!saved || player->getPlayerGold() != expected)
        state.SkipWithError("the purse was not saved");
    player->release();
    const double iterations = static_cast<double>(state.iterations());
    auto seconds = [&](const char* name) { return std::chrono::duration<double>(stageTotal[name]).count(); };
    const double callSeconds = std::chrono::duration<double>(callTotal).count();
    state.counters["fsync_us"] = seconds("sync") * 1e6 / iterations;
    state.counters["dirsync_us"] = seconds("syncdir") * 1e6 / iterations;
    state.counters["fsync_share"] =
        callSeconds > 0.0 ? (seconds("sync") + seconds("syncdir")) / callSeconds : 0.0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerGold)->Unit(benchmark::kMicrosecond);

}  // namespace
