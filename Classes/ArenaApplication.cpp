/*
 * Runs a single battle straight from the command line and prints its outcome as one JSON line.
 * takeArguments strips the arena options from the argument list and turns them into Settings;
 * runArena settles the save folder and starts the application, and launched builds the battle.
 * From then on beforeFrame adds up the time, lets the autopilot play if asked and watches for
 * victory, defeat or the time limit. The first of these fills outcome_, which ends the watching.
 * result supplies both the printed line and the "arena" state provider.
 */
#include "Classes/ArenaApplication.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/UpgradeSystem.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/testing/StateProviders.h"

namespace {

// A whole decimal number in [low, high], or none.
std::optional<int> parseNumber(const std::string& text, int low, int high) {
    // Three digits cover the largest bound used here, 999, and keep value far from overflow. "042"
    // gives 42, while "+5" and "-1" fail on their sign.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// Removes `option` and its value from `arguments`; the value, "" when the option has none, or none when the
// option is absent.
std::optional<std::string> takeValue(std::vector<std::string>& arguments, const std::string& option) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != option)
            continue;
        // The next word is taken as the value whatever it is: "--arena --boss" yields the value
        // "--boss", which parseNumber then refuses.
        std::string value = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
        // The min keeps the erased range inside the vector when the option is the last word: with
        // 4 words and i = 3 it ends at 4, not 5.
        arguments.erase(arguments.begin() + static_cast<long>(i),
                        arguments.begin() + static_cast<long>(std::min(i + 2, arguments.size())));
        return value;
    }
    return std::nullopt;
}

// Removes the flag `option` from `arguments`; whether it was there.
bool takeFlag(std::vector<std::string>& arguments, const std::string& option) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == option) {
            arguments.erase(arguments.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

// Seconds to two decimals, as the result line shows them.
double centiseconds(float seconds) {
    // 12.346 becomes 1234.6, rounds to 1235 and returns as 12.35. Dividing in double keeps a
    // float's stray digits out of the JSON.
    return std::round(static_cast<double>(seconds) * 100.0) / 100.0;
}

// Reach within which the autopilot stops closing in and strikes.
constexpr float kStrikeReach = 110.0f;
// Reach within which it casts the skills that are ready.
constexpr float kSkillReach = 200.0f;

}  // namespace

// All options are removed before any is checked, so their order does not matter. No settings with
// error untouched means that no arena run was asked for; no settings with error set means that the
// arguments were wrong.
std::optional<ArenaApplication::Settings> ArenaApplication::takeArguments(std::vector<std::string>& arguments,
                                                                          std::string& error) {
    const std::optional<std::string> level = takeValue(arguments, "--arena");
    const std::optional<std::string> heroes = takeValue(arguments, "--heroes");
    const std::optional<std::string> heroLevel = takeValue(arguments, "--hero-level");
    const std::optional<std::string> limit = takeValue(arguments, "--limit");
    const bool boss = takeFlag(arguments, "--boss");
    const bool autoplay = takeFlag(arguments, "--autoplay");
    if (!level) {
        if (heroes || heroLevel || limit || boss || autoplay)
            error = "--heroes, --boss, --hero-level, --autoplay and --limit need --arena LEVEL";
        return std::nullopt;
    }
    Settings settings;
    settings.boss = boss;
    settings.autoplay = autoplay;
    const std::optional<int> id = parseNumber(*level, 1, boss ? LevelBLL::kBossScripts : 50);
    if (!id) {
        error = boss ? "--arena with --boss: LEVEL must be a boss level from 1 to 5, not '" + *level + "'"
                     : "--arena: LEVEL must be a level from 1 to 50, not '" + *level + "'";
        return std::nullopt;
    }
    settings.level = *id;
    if (heroLevel) {
        const std::optional<int> n = parseNumber(*heroLevel, 1, 99);
        if (!n) {
            error = "--hero-level: N must be a level from 1 to 99, not '" + *heroLevel + "'";
            return std::nullopt;
        }
        settings.heroLevel = *n;
    }
    if (limit) {
        const std::optional<int> seconds = parseNumber(*limit, 1, 999);
        if (!seconds) {
            error = "--limit: SECONDS must be a whole number from 1 to 999, not '" + *limit + "'";
            return std::nullopt;
        }
        settings.limitSeconds = static_cast<float>(*seconds);
    }
    if (heroes) {
        settings.heroes.clear();
        std::size_t start = 0;
        // The test is <= so that a trailing comma is still seen: "1," has size 2, the second pass
        // starts at 2, reads an empty item and is refused. An empty value fails the same way on
        // the first pass.
        while (start <= heroes->size()) {
            const std::size_t comma = heroes->find(',', start);
            const std::string item =
                heroes->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const std::optional<int> index = parseNumber(item, 0, 3);
            if (!index) {
                error = "--heroes: expected one or two hero indices 0..3 separated by a comma, not '" +
                        *heroes + "'";
                return std::nullopt;
            }
            settings.heroes.push_back(*index);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // Checked after the loop, so "0,1,2" parses in full and is refused here, as is "1,1".
        if (settings.heroes.size() > 2 ||
            (settings.heroes.size() == 2 && settings.heroes[0] == settings.heroes[1])) {
            error = "--heroes: one or two different heroes, not '" + *heroes + "'";
            return std::nullopt;
        }
    }
    return settings;
}

ArenaApplication::~ArenaApplication() {
    // The provider's lambda holds this pointer, so it has to go before the object does.
    engine::StateProviders::instance().remove("arena");
    // Only a folder made by runArena is recorded in scratchDir_; one given by the caller is left
    // alone.
    if (scratchDir_.empty())
        return;
    // The error_code form does not throw a file system error out of the destructor; a folder that
    // cannot be removed stays behind.
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir_, ignored);
}

int ArenaApplication::runArena(engine::LaunchOptions options) {
    if (options.dataDir.empty()) {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/quarrion-arena-XXXXXX";
        if (const char* made = mkdtemp(pattern)) {
            scratchDir_ = made;
            options.dataDir = scratchDir_ + "/";
        } else {
            ENGINE_LOG_ERROR("arena", "no scratch folder for the save; give one with --data-dir");
            return 1;
        }
    }
    return run(options);
}

bool ArenaApplication::launched() {
    if (!prepare())
        return false;
    LevelModelBLL* levels = LevelModelBLL::create(GameDatabase::path());
    if (!levels || !levels->isLoaded()) {
        ENGINE_LOG_ERROR("arena", "the game database cannot be read; no battle");
        return false;
    }
    // Done before createGame, so the new levels are already saved when the battle is built. A
    // failure only warns, and the battle goes on.
    if (settings_.heroLevel > 0 && !applyHeroLevel())
        ENGINE_LOG_WARN("arena", "the heroes could not be set to level %d; they play at the save's level",
                        settings_.heroLevel);
    LevelBLL* choice = LevelBLL::instance();
    // Levels count from 1 on the command line and from 0 here: --arena 7 selects index 6, for the
    // choice and for getLevel alike.
    choice->setPlayerSelecLevelID(settings_.level - 1);
    choice->setIsBossLevel(settings_.boss);
    choice->setIsTryGame(false);
    choice->getHeroList() = settings_.heroes;
    engine::Scene* battle = GameBLL::instance()->createGame(levels->getLevel(settings_.level - 1));
    if (!battle) {
        ENGINE_LOG_ERROR("arena", "the battle of level %d could not be built", settings_.level);
        return false;
    }
    engine::SceneRunner::instance().runWithScene(battle);
    GameBLL::instance()->gameStart();
    // beforeFrame ignores the battle until this is set, so no time is counted while launching is
    // unfinished.
    battleBuilt_ = true;
    engine::StateProviders::instance().add("arena", [this]() { return result(); });
    ENGINE_LOG_INFO("arena", "%slevel %d with %zu hero(es)%s", settings_.boss ? "boss " : "", settings_.level,
                    settings_.heroes.size(), settings_.autoplay ? ", on autopilot" : "");
    return true;
}

// A missing record returns before saveData, so a change to only some of the chosen heroes is not
// written from here.
bool ArenaApplication::applyHeroLevel() const {
    HeroModelBLL* records = HeroModelBLL::create(GameDatabase::path());
    if (!records || !records->isLoaded())
        return false;
    for (int index : settings_.heroes) {
        HeroModel* hero = records->getHero(index);
        if (!hero)
            return false;
        hero->level = settings_.heroLevel;
        hero->experience = 0;
        UpgradeSystem::calculationHeroData(hero);
    }
    return records->saveData();
}

// Can be asked for at any time through the state provider: outcome is null while the battle is
// undecided, and the tally fields are left out when no battle exists.
nlohmann::json ArenaApplication::result() const {
    GameBLL* battle = GameBLL::existing();
    nlohmann::json line = {
        {"outcome", outcome_.empty() ? nlohmann::json(nullptr) : nlohmann::json(outcome_)},
        {"level", settings_.level},
        {"boss", settings_.boss},
        {"heroes", settings_.heroes},
        {"heroLevel", settings_.heroLevel},
    };
    if (!battle)
        return line;
    const GameBLL::Tally& tally = battle->getTally();
    nlohmann::json waves = nlohmann::json::array();
    for (float seconds : tally.waveSeconds)
        waves.push_back(centiseconds(seconds));
    line["seconds"] = centiseconds(tally.seconds);
    line["blowsGiven"] = tally.blowsGiven;
    line["blowsTaken"] = tally.blowsTaken;
    line["damageDealt"] = tally.damageDealt;
    line["damageTaken"] = tally.damageTaken;
    line["kills"] = tally.kills;
    line["gold"] = battle->getBattleGold() + tally.victoryGold;
    line["experience"] = battle->getBattleExp();
    line["waveSeconds"] = waves;
    return line;
}

void ArenaApplication::beforeFrame(float dtSeconds) {
    AppDelegate::beforeFrame(dtSeconds);
    GameBLL* battle = battleBuilt_ ? GameBLL::existing() : nullptr;
    // Once an outcome is set the frames may go on for a script, but the result line is not printed
    // again.
    if (!battle || !outcome_.empty())
        return;
    elapsed_ += dtSeconds;
    if (settings_.autoplay)
        autopilot(battle);
    // Victory and defeat are tested before the limit, so a battle won in the very frame in which
    // the time runs out counts as a victory. A limit of 0 or less is no limit.
    if (battle->isVictoryPaid())
        outcome_ = "victory";
    else if (battle->isDefeated())
        outcome_ = "defeat";
    else if (settings_.limitSeconds > 0.0f && elapsed_ >= settings_.limitSeconds)
        outcome_ = "limit";
    if (outcome_.empty())
        return;
    std::printf("%s\n", result().dump().c_str());
    // Output to a pipe is buffered, so without the flush a reader could wait for the line while a
    // script keeps the game running.
    std::fflush(stdout);
    ENGINE_LOG_INFO("arena", "the battle ends: %s after %.1f s", outcome_.c_str(), elapsed_);
    // The limit quits even under a script, with its own exit status. After a victory or defeat a
    // script keeps the application open.
    if (outcome_ == "limit")
        quit(kLimitStatus);
    else if (options().scriptFile.empty())
        quit(0);
}

// Meant to be called every frame and remembers nothing between calls: each one picks its target
// anew and presses or cancels the buttons to suit. Outside the "run" state it leaves the buttons
// as they are.
void ArenaApplication::autopilot(GameBLL* battle) {
    HeroBase* hero = battle->getMainHero();
    if (!hero || std::string_view(battle->stateName()) != "run")
        return;
    const float x = hero->position().x;
    EnemyBase* nearest = nullptr;
    for (const auto& enemy : battle->getEnemies()) {
        if (enemy->getBodyState() == GameEnum::Dead)
            continue;
        // The strict comparison keeps the enemy listed first when two are equally near.
        if (!nearest || std::fabs(enemy->position().x - x) < std::fabs(nearest->position().x - x))
            nearest = enemy.get();
    }
    // Both moves are cancelled before one is pressed, so left and right are not both held when the
    // target changes side.
    battle->cancelButton(AttackButtonMoveLeft);
    battle->cancelButton(AttackButtonMoveRight);
    if (!nearest) {
        // Nothing lives: walk on to where the next wave waits.
        battle->cancelButton(AttackButtonAttack);
        battle->pressButton(AttackButtonMoveRight);
        return;
    }
    const float dx = nearest->position().x - x;
    // getFacing() is taken as true when the hero looks towards larger x: with dx = -50 and facing
    // true, false == true fails, so the enemy is behind the hero.
    const bool facingEnemy = (dx >= 0.0f) == hero->getFacing();
    if (facingEnemy && std::fabs(dx) <= kSkillReach) {
        // At most one skill is pressed per frame, the lowest slot that is ready. The skill buttons
        // must have consecutive values from AttackButtonSkill1, since s is added to it.
        for (int s = 0; s < 4; ++s) {
            const SkillModel* skill = hero->getSkill(s);
            if (skill && skill->cooldownLeft <= 0.0f) {
                battle->pressButton(AttackButtonSkill1 + s);
                break;
            }
        }
    }
    // At a distance of 150 the hero may cast and still walk closer in the same frame. An enemy at
    // 30 but behind also leads here, since the move towards it is what should turn the hero before
    // striking.
    if (std::fabs(dx) > kStrikeReach || !facingEnemy) {
        battle->cancelButton(AttackButtonAttack);
        battle->pressButton(dx < 0.0f ? AttackButtonMoveLeft : AttackButtonMoveRight);
        return;
    }
    battle->pressButton(AttackButtonAttack);
}
