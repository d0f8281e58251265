#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"

// `quarrion --arena LEVEL [--heroes 0,2]`: straight into the battle of level LEVEL (1..50) with the given
// hero indices (0..3: brawler, archer, assassin, knight; one or two, the first is the main hero; default
// 0), built through GameBLL::createGame as the loading scene does. Without --data-dir it plays on a scratch
// copy of the factory save, removed at the end, so the player's progress is never touched (docs/arena.md).
class ArenaApplication : public AppDelegate {
  public:
    struct Settings {
        int level = 1;               // level id 1..50
        std::vector<int> heroes{0};  // hero record indices, main hero first
    };

    // Takes --arena LEVEL and --heroes LIST out of `arguments`. Returns the settings when --arena was
    // given; none otherwise. A bad value leaves a message in `error` (and returns none).
    [[nodiscard]] static std::optional<Settings> takeArguments(std::vector<std::string>& arguments,
                                                               std::string& error);

    explicit ArenaApplication(Settings settings) : settings_(std::move(settings)) {}
    ~ArenaApplication() override;

    // Runs the arena; a scratch save folder is made when `options` names none.
    int runArena(engine::LaunchOptions options);
    bool launched() override;

  private:
    Settings settings_;
    std::string scratchDir_;  // removed at the end when set
};
