#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/AppDelegate.h"

class GameBLL;

// `quarrion --arena LEVEL [--boss] [--heroes 0,2] [--hero-level N] [--autoplay] [--limit SECONDS]`: straight
// into the battle of level LEVEL (1..50, or boss level 1..5) with the given hero indices (0..3: brawler,
// archer, assassin, knight; one or two, the first is the main hero; default 0), built through
// GameBLL::createGame as the loading scene does. Without --data-dir it plays on a scratch copy of the factory
// save, removed at the end, so the player's progress is never touched (docs/arena.md).
//
// When the battle is decided (victory paid or defeat) or the limit passes, one JSON line with the outcome
// and the battle's account goes to standard output; without a script the run then ends, status 0 when
// decided and 3 at the limit (a script decides its own end, but the limit still ends it with 3).
class ArenaApplication : public AppDelegate {
  public:
    // Exit status of a run stopped by --limit before the battle was decided.
    static constexpr int kLimitStatus = 3;

    struct Settings {
        int level = 1;               // level id 1..50 (1..5 with boss)
        std::vector<int> heroes{0};  // hero record indices, main hero first
        bool boss = false;           // the boss battle of level 1..5
        int heroLevel = 0;           // 1..99: the heroes play at this level; 0 keeps the save's
        bool autoplay = false;       // the autopilot presses the buttons
        float limitSeconds = 0.0f;   // > 0: frame seconds after which the run stops undecided
    };

    // Takes --arena LEVEL and its options (--boss, --heroes LIST, --hero-level N, --autoplay, --limit
    // SECONDS) out of `arguments`. Returns the settings when --arena was given; none otherwise. A bad value
    // leaves a message in `error` (and returns none).
    [[nodiscard]] static std::optional<Settings> takeArguments(std::vector<std::string>& arguments,
                                                               std::string& error);

    explicit ArenaApplication(Settings settings) : settings_(std::move(settings)) {}
    ~ArenaApplication() override;

    // Runs the arena; a scratch save folder is made when `options` names none.
    int runArena(engine::LaunchOptions options);
    bool launched() override;
    void beforeFrame(float dtSeconds) override;

    // The autopilot's one step on `battle`: walk right while nothing lives, close in on the nearest living
    // enemy, hold attack within reach and cast the skills that are ready.
    static void autopilot(GameBLL* battle);

  private:
    // Sets the chosen heroes' records in the save to settings_.heroLevel.
    bool applyHeroLevel() const;
    // The result line's object (also the "arena" dump entry).
    [[nodiscard]] nlohmann::json result() const;

    Settings settings_;
    std::string outcome_;  // "" until decided: "victory", "defeat" or "limit"
    float elapsed_ = 0.0f;
    bool battleBuilt_ = false;
    std::string scratchDir_;  // removed at the end when set
};
