#include "Classes/ArenaApplication.h"

#include <cstdlib>
#include <filesystem>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Scene.h"

namespace {

// A whole decimal number in [low, high], or none.
std::optional<int> parseNumber(const std::string& text, int low, int high) {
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
        std::string value = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
        arguments.erase(arguments.begin() + static_cast<long>(i),
                        arguments.begin() + static_cast<long>(std::min(i + 2, arguments.size())));
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ArenaApplication::Settings> ArenaApplication::takeArguments(std::vector<std::string>& arguments,
                                                                          std::string& error) {
    const std::optional<std::string> level = takeValue(arguments, "--arena");
    const std::optional<std::string> heroes = takeValue(arguments, "--heroes");
    if (!level) {
        if (heroes)
            error = "--heroes needs --arena LEVEL";
        return std::nullopt;
    }
    Settings settings;
    const std::optional<int> id = parseNumber(*level, 1, 50);
    if (!id) {
        error = "--arena: LEVEL must be a level from 1 to 50, not '" + *level + "'";
        return std::nullopt;
    }
    settings.level = *id;
    if (heroes) {
        settings.heroes.clear();
        std::size_t start = 0;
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
        if (settings.heroes.size() > 2 ||
            (settings.heroes.size() == 2 && settings.heroes[0] == settings.heroes[1])) {
            error = "--heroes: one or two different heroes, not '" + *heroes + "'";
            return std::nullopt;
        }
    }
    return settings;
}

ArenaApplication::~ArenaApplication() {
    if (scratchDir_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir_, ignored);
}

int ArenaApplication::runArena(engine::LaunchOptions options) {
    if (options.dataDir.empty()) {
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
    LevelBLL* choice = LevelBLL::instance();
    choice->setPlayerSelecLevelID(settings_.level - 1);
    choice->setIsBossLevel(false);
    choice->setIsTryGame(false);
    choice->getHeroList() = settings_.heroes;
    engine::Scene* battle = GameBLL::instance()->createGame(levels->getLevel(settings_.level - 1));
    if (!battle) {
        ENGINE_LOG_ERROR("arena", "the battle of level %d could not be built", settings_.level);
        return false;
    }
    engine::SceneRunner::instance().runWithScene(battle);
    GameBLL::instance()->gameStart();
    ENGINE_LOG_INFO("arena", "level %d with %zu hero(es)", settings_.level, settings_.heroes.size());
    return true;
}
