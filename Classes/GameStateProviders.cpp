/*
 * Builds JSON snapshots of the game for the automation driver. registerAll hands the providers to
 * engine::StateProviders under fixed names, and each call gathers its values afresh from the
 * stores, the running battle or the scene tree. The scene-based ones walk the nodes and recognise
 * screens and pop-ups by dynamic_cast: battle looks only at the HUD's direct children, while
 * screen passes the running scene to screenOf, which searches the whole tree. The one piece of
 * state kept here is the callback behind focusSource.
 */
#include "Classes/GameStateProviders.h"

#include <algorithm>
#include <vector>

#include "Classes/GameBLL/DayRewardBLL.h"
#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/Saturate.h"
#include "Classes/GameBLL/SkillBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameControls.h"
#include "Classes/GameObject/DropObject.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/UI/ChooseCharacterLayer.h"
#include "Classes/UI/EquipLayer.h"
#include "Classes/UI/GameLayer.h"
#include "Classes/UI/GameUILayer.h"
#include "Classes/UI/LoadingScene.h"
#include "Classes/UI/MainMapScene.h"
#include "Classes/UI/MainMenuScene.h"
#include "Classes/UI/PopBase.h"
#include "Classes/UI/SkillUpgradeLayer.h"
#include "Classes/UI/WinLayer.h"
#include "YvLib/YvDateHelper.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/Scene.h"
#include "engine/testing/StateProviders.h"

nlohmann::json GameStateProviders::purse() {
    PlayerBLL* player = PlayerBLL::create();
    if (!player)
        return nlohmann::json::object();
    // Each hero sets the bit of its index, so owning heroes 0 and 2 gives 1 | 4 = 5. The index is
    // the position in the hero records, not the record's id.
    int bought = 0;
    int picked = 0;
    for (int index = 0; index < HeroModelBLL::getModelSize(); ++index) {
        bought |= player->getIsBuyHero(index) ? 1 << index : 0;
        picked |= player->getIsSelectHero(index) ? 1 << index : 0;
    }
    return {
        {"gold", player->getPlayerGold()},
        {"diamonds", player->getPlayerDia()},
        {"boughtHeroes", bought},
        {"pickedHeroes", picked},
        {"openLevel", player->getOpenLevelID(false)},
        {"openBossLevel", player->getOpenLevelID(true)},
    };
}

nlohmann::json GameStateProviders::heroes() {
    nlohmann::json list = nlohmann::json::array();
    HeroModelBLL* store = HeroModelBLL::create(GameDatabase::path());
    // The load check comes before modelData is read, so a failed load gives an empty array rather
    // than meaningless records.
    if (!store || !store->isLoaded())
        return list;
    for (int index = 0; index < HeroModelBLL::getModelSize(); ++index) {
        const HeroModel& hero = store->modelData[index];
        list.push_back(
            {{"index", index}, {"id", hero.id}, {"level", hero.level}, {"experience", hero.experience}});
    }
    return list;
}

namespace {

// The name of the front-most pop-up on the battle HUD ("pause", "defeat", "win", "trial-end", ...), or
// "none".
std::string openPopup(GameBLL* battle) {
    const engine::Node* hud = battle->getHudLayer();
    if (!hud)
        return "none";
    std::string name = "none";
    // There is no break, so a later match overwrites an earlier one and the last pop-up in
    // children() order is reported. Pop-ups nested deeper are not seen here; collectPopups finds
    // those for the screen provider.
    for (const engine::Node* child : hud->children()) {
        // WinLayer gets its own test because the cast to PopBase does not cover it, and its name
        // is therefore fixed here.
        if (const auto* pop = dynamic_cast<const PopBase*>(child))
            name = pop->popName();
        else if (dynamic_cast<const WinLayer*>(child))
            name = "win";
    }
    return name;
}

}  // namespace

nlohmann::json GameStateProviders::battle() {
    GameBLL* battle = GameBLL::existing();
    // A null pointer turns into JSON null, which lets a reader tell "no battle" from a battle with
    // empty lists.
    if (!battle)
        return nullptr;
    nlohmann::json heroes = nlohmann::json::array();
    for (std::size_t i = 0; i < battle->getHeroes().size(); ++i) {
        HeroBase* hero = battle->getHeroes()[i].get();
        nlohmann::json cooldowns = nlohmann::json::array();
        // The position in this array is the skill slot, 0 to 3, as passed to getSkill.
        for (int s = 0; s < 4; ++s)
            cooldowns.push_back(hero->getSkill(s)->cooldownLeft);
        // "slot" is the position in this battle's hero list, while "index" is the record id less
        // one: the hero with id 3 standing first has slot 0 and index 2. "main" compares pointers,
        // so it marks the very object the battle holds as its main hero.
        heroes.push_back({
            {"slot", i},
            {"index", hero->getHeroModel()->id - 1},
            {"main", hero == battle->getMainHero()},
            {"x", hero->position().x},
            {"y", hero->position().y},
            {"bodyState", static_cast<int>(hero->getBodyState())},
            {"hp", hero->getHeroModel()->health},
            {"maxHp", hero->getHeroModel()->maxHealth},
            {"cooldowns", cooldowns},
        });
    }
    nlohmann::json enemies = nlohmann::json::array();
    for (const auto& enemy : battle->getEnemies())
        enemies.push_back({
            {"id", enemy->getEnemyModel()->id},
            {"kind", enemy->getEnemyModel()->kind},
            {"index", enemy->getRecordIndex()},
            {"leaf", enemy->runningLeafName()},
            {"x", enemy->position().x},
            {"y", enemy->position().y},
            {"bodyState", static_cast<int>(enemy->getBodyState())},
            {"hp", enemy->getEnemyModel()->health},
        });
    // Both the layer and its map may be absent while a battle exists. Every later use checks for
    // that: drops stay empty, zoom falls back to 1, and mapX and mapMoveWidth to 0.
    const GameLayer* layer = battle->getGameLayer();
    const engine::Node* map = layer ? layer->getMapLayer() : nullptr;
    nlohmann::json drops = nlohmann::json::array();
    if (map)
        for (engine::Node* child : map->children()) {
            auto* drop = dynamic_cast<DropObject*>(child);
            // The map holds other kinds of node as well, and the cast filters those out. A
            // DropObject carrying kEquipTipTag is also left out of the list, so only the remaining
            // ones count as drops.
            if (!drop || drop->tag() == GameLayer::kEquipTipTag)
                continue;
            drops.push_back({
                {"type", drop->getType()},
                {"weaponIndex", drop->getWeaponIndex()},
                {"x", drop->position().x},
                {"y", drop->position().y},
            });
        }
    return {
        {"state", battle->stateName()},
        {"level", battle->getLevelModel().id},
        {"heroes", heroes},
        {"enemies", enemies},
        {"bullets", nlohmann::json::array()},
        {"buttons", battle->buttonMask()},
        {"timeScale", engine::Scheduler::instance().timeScale()},
        {"zoom", map ? map->scaleX() : 1.0f},
        {"mapX", map ? map->position().x : 0.0f},
        {"mapMoveWidth", layer ? layer->getMapMoveWidth() : 0.0f},
        {"combo", battle->getComboCount()},
        {"battleExp", battle->getBattleExp()},
        {"battleGold", battle->getBattleGold()},
        {"battleDiamonds", battle->getBattleDiamonds()},
        {"popup", openPopup(battle)},
        {"drops", drops},
        {"picked", battle->getPickedWeaponIndices()},
    };
}

nlohmann::json GameStateProviders::signin() {
    const DayRewardBLL* calendar = DayRewardBLL::getInstance();
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, so
    // each entry must keep its key first.
    return nlohmann::json{
        {"date", YvDateHelper::getDate()},
        {"cycleDay", calendar->getLoginDateCount()},
        {"collectedToday", calendar->getIsDayReceive()},
    };
}

nlohmann::json GameStateProviders::inventory() {
    nlohmann::json pieces = nlohmann::json::array();
    EquipmentLocalBLL* store = EquipmentLocalBLL::create();
    if (!store)
        return pieces;
    // "index" is the position in the store at the time of the call, so it can be used with
    // getEquip only as long as the inventory does not change in between.
    for (int i = 0; i < store->getCount(); ++i) {
        const EquipmentLocalModel& piece = *store->getEquip(i);
        pieces.push_back({{"index", i},
                          {"kind", piece.kind},
                          {"name", EquipmentLocalBLL::nameOf(piece)},
                          {"level", piece.level},
                          {"wearer", piece.wearer},
                          {"wornOrder", piece.wornOrder}});
    }
    return pieces;
}

namespace {

// The screen class of a scene's child, or null for a child that is none.
const char* screenName(const engine::Node* child) {
    // The results are string literals, so callers may keep the pointer without owning it. A new
    // screen class needs a test here, otherwise screenOf reports the scene's own name for it.
    if (dynamic_cast<const MainMapScene*>(child))
        return "MainMapScene";
    if (dynamic_cast<const MainMenuScene*>(child))
        return "MainMenuScene";
    if (dynamic_cast<const ChooseCharacterLayer*>(child))
        return "ChooseCharacterLayer";
    if (dynamic_cast<const LoadingScene*>(child))
        return "LoadingScene";
    if (dynamic_cast<const GameLayer*>(child))
        return "GameLayer";
    if (dynamic_cast<const EquipLayer*>(child))
        return "EquipLayer";
    return nullptr;
}

// The pop-ups below `node` in drawing order (children by z-order, equal ones in the order added).
void collectPopups(const engine::Node* node, nlohmann::json& names) {
    // Sorting a copy of the pointers leaves the node's own child list untouched, which a state
    // dump must not reorder.
    std::vector<const engine::Node*> children(node->children().begin(), node->children().end());
    // The sort has to be stable: children added with z-orders 5, 0, 5 come out as 0, first 5,
    // second 5. A plain sort could swap the two equal ones and so report the wrong pop-up as
    // "top".
    std::stable_sort(children.begin(), children.end(),
                     [](const engine::Node* a, const engine::Node* b) { return a->zOrder() < b->zOrder(); });
    for (const engine::Node* child : children) {
        if (const auto* pop = dynamic_cast<const PopBase*>(child))
            names.push_back(pop->popName());
        else if (dynamic_cast<const WinLayer*>(child))
            names.push_back("win");
        // Descending after the child's own name is added puts a pop-up opened inside another one
        // after its parent. The walk also goes through nodes that are not pop-ups, so depth does
        // not hide any.
        collectPopups(child, names);
    }
}

}  // namespace

nlohmann::json GameStateProviders::settings() {
    SoundBLL* sound = SoundBLL::getInstance();
    const engine::AudioPlayer& player = engine::AudioPlayer::instance();
    nlohmann::json keys = nlohmann::json::object();
    for (const std::string& action : GameControls::battleActions()) {
        nlohmann::json names = nlohmann::json::array();
        // The order of keySlots is kept, so the place in the array tells which slot a key name
        // belongs to.
        for (int scancode : GameControls::keySlots(action))
            names.push_back(engine::InputBindings::scancodeName(scancode));
        keys[action] = names;
    }
    return {
        {"musicMute", sound->isMusicMute()},       {"effectMute", sound->isEffectMute()},
        {"musicLevel", sound->getMusicLevel()},    {"effectLevel", sound->getEffectLevel()},
        {"music", sound->getcurrBackground()},     {"musicVolume", player.musicVolume()},
        {"effectsVolume", player.effectsVolume()}, {"keys", keys},
    };
}

namespace {

// The skill upgrade screen open anywhere in the running scene, or null.
const SkillUpgradeLayer* openSkillScreen(const engine::Node* node) {
    // Accepting null lets skills() pass the running scene straight in, even when there is none.
    if (!node)
        return nullptr;
    if (const auto* screen = dynamic_cast<const SkillUpgradeLayer*>(node))
        return screen;
    // The search goes depth first in children() order and stops at the first match.
    for (const engine::Node* child : node->children())
        if (const SkillUpgradeLayer* found = openSkillScreen(child))
            return found;
    return nullptr;
}

}  // namespace

// Returns a reference to one shared function object, created empty on first use. Setting the
// source means assigning through this reference, and the next screen dump picks it up.
std::function<nlohmann::json()>& GameStateProviders::focusSource() {
    static std::function<nlohmann::json()> source;
    return source;
}

nlohmann::json GameStateProviders::screenOf(const engine::Node* scene) {
    nlohmann::json name = nullptr;
    nlohmann::json popups = nlohmann::json::array();
    if (scene) {
        // The scene's own name is the fallback; the first direct child that is a known screen
        // replaces it. Only direct children are tried for the screen, whereas the pop-ups come
        // from the whole tree.
        name = scene->name();
        for (const engine::Node* child : scene->children())
            if (const char* screen = screenName(child)) {
                name = screen;
                break;
            }
        collectPopups(scene, popups);
    }
    // Calling an empty std::function throws, so it is tested first and an unset source is reported
    // as null.
    const std::function<nlohmann::json()>& focus = focusSource();
    // collectPopups adds names from bottom to top, so the last is the front one. The emptiness
    // test is needed because back() on an empty array is undefined.
    nlohmann::json top = popups.empty() ? nlohmann::json(nullptr) : popups.back();
    return {{"scene", name},
            {"popups", popups},
            {"top", top},
            {"focus", focus ? focus() : nlohmann::json(nullptr)}};
}

// With no running scene the pointer is null, which screenOf accepts.
nlohmann::json GameStateProviders::screen() {
    return screenOf(engine::SceneRunner::instance().runningScene());
}

nlohmann::json GameStateProviders::selection() {
    LevelBLL* level = LevelBLL::instance();
    nlohmann::json picked = nlohmann::json::array();
    // Without a player record the picks stay an empty array and the level fields are still
    // reported.
    if (PlayerBLL* player = PlayerBLL::create())
        for (int index : player->getSelectMainHero())
            picked.push_back(index);
    return {{"level", level->getPlayerSelecLevelID()},
            {"boss", level->getIsBossLevel()},
            {"trial", level->getIsTryGame()},
            {"picked", picked},
            {"heroes", level->getHeroList()}};
}

nlohmann::json GameStateProviders::skills() {
    const SkillUpgradeLayer* screen = openSkillScreen(engine::SceneRunner::instance().runningScene());
    // The screen gives a hero id counted from 1, so id 3 becomes index 2. firstBoughtHero already
    // gives an index and is used unchanged, with -1 for no hero.
    const int hero = screen ? screen->currentHeroId() - 1 : SkillUpgradeLayer::firstBoughtHero();
    nlohmann::json list = nlohmann::json::array();
    SkillModel four[4]{};
    // A negative index stops the condition before the lookup, and a failed lookup also leaves
    // "skills" empty. The "hero" and "screen" fields are filled in either way.
    if (hero >= 0 && SkillBLL::getTypeSkill(hero, four, 4))
        for (const SkillModel& s : four)
            list.push_back({{"id", s.id},
                            {"level", s.level},
                            {"damage", s.damage},
                            {"nextDamage", saturate::addProduct(s.baseDamage, s.damagePerLevel, s.level)},
                            {"cost", s.upgradeCost}});
    return {{"hero", hero}, {"screen", screen != nullptr}, {"skills", list}};
}

// The names are the keys the driver asks for, so renaming one changes its interface. The providers
// are static functions, so no object has to outlive the registration.
void GameStateProviders::registerAll() {
    engine::StateProviders& providers = engine::StateProviders::instance();
    providers.add("purse", &GameStateProviders::purse);
    providers.add("heroes", &GameStateProviders::heroes);
    providers.add("battle", &GameStateProviders::battle);
    providers.add("inventory", &GameStateProviders::inventory);
    providers.add("signin", &GameStateProviders::signin);
    providers.add("screen", &GameStateProviders::screen);
    providers.add("selection", &GameStateProviders::selection);
    providers.add("settings", &GameStateProviders::settings);
    providers.add("skills", &GameStateProviders::skills);
}
