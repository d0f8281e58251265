#include <benchmark/benchmark.h>
#include <sys/vfs.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/GameBLL/DatabaseSection.h"
#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

// Name of the file system holding `path`, for the benchmark's label: the atomic save's fsyncs dominate
// and their cost depends on it.
std::string fileSystemOf(const std::string& path) {
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0)
        return "unknown";
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0xEF53:
            return "ext4";
        case 0x01021994:
            return "tmpfs";
        case 0x794C7630:
            return "overlayfs";
        case 0x58465342:
            return "xfs";
        case 0x9123683E:
            return "btrfs";
        default:
            return "fs-0x" + [&] {
                char hex[32];
                std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(info.f_type));
                return std::string(hex);
            }();
    }
}

// One battle pick-up into an inventory of 200 pieces: the store is opened (the file read), one piece is
// appended, the 201 records are written atomically (temporary file, fsync, rename, folder fsync) and read
// back. The piece is sold again outside the timed part so that every pick-up meets 200 pieces.
void BM_InventoryAddEquip(benchmark::State& state) {
    testsupport::TempFolder folder("bench");
    if (!folder.made()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    engine::FileSystem& files = engine::FileSystem::instance();
    files.setWritablePath(folder.path());
    std::ifstream factory(std::string(QUARRION_RES_DIR) + "/data/data.db", std::ios::binary);
    std::vector<char> database{std::istreambuf_iterator<char>(factory), std::istreambuf_iterator<char>()};
    if (database.size() != kDatabaseSize) {
        files.setWritablePath("");
        state.SkipWithError("the factory database is missing; build the resources first");
        return;
    }
    files.writeFileAtomic(GameDatabase::path(), database.data(), database.size());
    {
        EquipmentLocalBLL* filling = EquipmentLocalBLL::create();
        for (int i = 0; filling && i < 200; ++i)
            filling->addEquip(i % 30 + 1);
        engine::ReleasePool::instance().drain();
    }
    bool ok = true;
    for (auto _ : state) {
        EquipmentLocalBLL* inventory = EquipmentLocalBLL::create();
        ok = ok && inventory && inventory->addEquip(7) && inventory->getCount() == 201;
        state.PauseTiming();
        ok = ok && inventory->deleEquip(200);
        engine::ReleasePool::instance().drain();
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError("a pick-up was not saved");
    state.SetLabel(fileSystemOf(folder.path()));
    state.SetItemsProcessed(state.iterations());
    files.setWritablePath("");
}
BENCHMARK(BM_InventoryAddEquip)->Unit(benchmark::kMicrosecond);

}  // namespace
