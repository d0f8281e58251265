#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/GameBLL/DatabaseSection.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

// One read of the player's gold: a fresh store reads the whole 216008-byte database, as every PlayerBLL
// call does by design.
void BM_PlayerGold(benchmark::State& state) {
    const testsupport::TempFolder folder("bench");
    if (!folder.made()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::string& root = folder.path();
    engine::FileSystem& files = engine::FileSystem::instance();
    files.setWritablePath(root);
    std::vector<char> database(kDatabaseSize, 0);
    database[0] = 42;
    files.writeFileAtomic(GameDatabase::path(), database.data(), database.size());

    PlayerBLL* player = PlayerBLL::create();
    player->retain();
    int gold = 0;
    for (auto _ : state) {
        gold += player->getPlayerGold();
        benchmark::DoNotOptimize(gold);
        // The frame's end frees the store, as in the game.
        engine::ReleasePool::instance().drain();
    }
    if (gold != 42 * static_cast<int>(state.iterations()))
        state.SkipWithError("wrong gold read");
    player->release();
    files.setWritablePath("");
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_PlayerGold)->Unit(benchmark::kMicrosecond);
