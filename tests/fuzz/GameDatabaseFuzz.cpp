// A damaged save: the input is laid over the factory database and the result is read through every store,
// the growth rules, the purse and what a dump shows of them. Layout of the input: one flag byte (bit 0: the
// file ends where the laid bytes end), three bytes of offset into the file, then the bytes to lay there.
// Every store must hand out records that pass the record check, and nothing may overflow.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "Classes/GameBLL/ActionFileModelBLL.h"
#include "Classes/GameBLL/DayRewardModelBLL.h"
#include "Classes/GameBLL/EnemyModelBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/PlayerModelBLL.h"
#include "Classes/GameBLL/RecordCheck.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "Classes/GameBLL/UpgradeSystem.h"
#include "Classes/GameBLL/YvGameTools.h"
#include "FuzzSupport.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "engine/testing/DumpQuery.h"

namespace {

const std::string& factory() {
    static const std::string bytes = [] {
        std::ifstream in(QUARRION_FACTORY_DB, std::ios::binary);
        std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (all.size() != kDatabaseSize)
            __builtin_trap();  // the build did not make the factory copy
        return all;
    }();
    return bytes;
}

template <typename Store>
Store* loaded() {
    Store* store = Store::create(GameDatabase::path());
    if (!store || !store->isLoaded())
        return nullptr;
    for (int i = 0; i < Store::recordCount(); ++i) {
        if (!RecordCheck::check(store->modelData[i], i).empty())
            __builtin_trap();  // a store handed out a record it did not make safe
    }
    return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    engine::FileSystem& files = engine::FileSystem::instance();
    files.setWritablePath(fuzz::scratchFolder());
    fuzz::Bytes input(data, size);
    const std::uint32_t flags = input.take(1);
    const std::size_t offset = input.take(3) % kDatabaseSize;
    const std::string_view laid = input.rest();

    std::string save = factory();
    const std::size_t end = offset + laid.size();
    if (end > save.size())
        save.resize(end);
    std::memcpy(save.data() + offset, laid.data(), laid.size());
    if (flags & 1)
        save.resize(end);
    (void)RecordCheck::checkDatabase(save);
    if (!files.writeFileAtomic(GameDatabase::path(), save))
        __builtin_trap();

    SkillModelBLL* skills = loaded<SkillModelBLL>();
    if (HeroModelBLL* heroes = loaded<HeroModelBLL>()) {
        for (int i = 0; i < HeroModelBLL::getModelSize(); ++i) {
            HeroModel hero = heroes->modelData[i];
            UpgradeSystem::calculationHeroData(&hero);
            UpgradeSystem::calculationHeroPower(&hero, skills ? skills->getHeroSkills(i) : nullptr);
            (void)YvGameTools::getLvExp(hero.level);
            (void)std::strlen(hero.name);
        }
        if (flags & 2) {
            // Levelling up writes the hero store back.
            HeroModel hero = heroes->modelData[flags >> 5 & 3];
            UpgradeSystem::addHeroExp(static_cast<int32_t>(input.take(4)), &hero);
        }
    }
    if (EnemyModelBLL* enemies = loaded<EnemyModelBLL>()) {
        for (int i = 0; i < enemies->recordCount(); ++i) {
            EnemyModel enemy = enemies->modelData[i];
            UpgradeSystem::setEnemyLv(enemy.level - 1, &enemy);
        }
    }
    (void)loaded<DayRewardModelBLL>();
    (void)loaded<LevelModelBLL>();
    if (ActionFileModelBLL* actions = loaded<ActionFileModelBLL>()) {
        for (int id = 0; id <= ActionFileModelBLL::getModelSize() + 1; ++id) {
            if (const ActionFileModel* record = actions->getActionFile(id))
                (void)std::strlen(record->skillMove4);
        }
    }
    (void)loaded<PlayerModelBLL>();
    if (PlayerBLL* player = PlayerBLL::create()) {
        if (flags & 4)
            player->addGold(static_cast<int>(input.take(4)));
        if (flags & 8)
            player->addDia(static_cast<int>(input.take(4)));
        (void)player->getSelectMainHero();
    }
    // What a dump shows of the purse and the heroes, texts included.
    nlohmann::json state = nlohmann::json::array();
    if (PlayerBLL* player = PlayerBLL::create())
        state.push_back({{"gold", player->getPlayerGold()}, {"diamonds", player->getPlayerDia()}});
    if (HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path())) {
        for (int i = 0; i < HeroModelBLL::getModelSize(); ++i)
            state.push_back({{"name", heroes->modelData[i].name}, {"level", heroes->modelData[i].level}});
    }
    engine::DumpQuery::makeValidUtf8(state);
    (void)engine::DumpQuery::text(state);
    engine::ReleasePool::instance().drain();
    return 0;
}
