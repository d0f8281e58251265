#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class LoadingBar;
class Node;
class Scene;
class Texture;
}  // namespace engine

// Stands between the hero choice (or a restart, or continuing after a win) and the battle: loads the
// sprite sheets of every enemy kind the selected level's script spawns, one after another in the
// background while the bar fills, then has the battle controller build and start the battle.
class LoadingScene : public engine::Layer {
  public:
    static constexpr float kStartDelay = 0.1f;  // seconds between the last sheet and the battle

    // A new scene holding a new loading layer. The argument is carried along and not used.
    static engine::Scene* createScene(void* arg = nullptr);
    static LoadingScene* create(void* arg = nullptr);

    void onEntranceComplete() override;

    // Starts the asynchronous load of the next sheet.
    void addImg();
    // One asynchronous load finished (null: the picture could not be loaded).
    void plistImageAsyncCallback(engine::Texture* texture);

    [[nodiscard]] const std::vector<std::string>& sheetNames() const { return names_; }
    [[nodiscard]] int loadedCount() const { return loaded_; }
    [[nodiscard]] int total() const { return total_; }
    [[nodiscard]] int failedCount() const { return failed_; }
    // The fill last given to the bar, in percent.
    [[nodiscard]] float percent() const { return percent_; }

  protected:
    LoadingScene() = default;
    bool init(void* arg);

  private:
    // The level to play: the selected one, 0 for a trial (written back) or a selection outside the store.
    static int levelToPlay();
    void collectSheets();
    void startBattle();

    engine::Node* root_ = nullptr;
    std::vector<std::string> names_;
    engine::LoadingBar* bar_ = nullptr;
    int loaded_ = 0;
    int total_ = 0;
    int failed_ = 0;
    float percent_ = 0.0f;
    bool collected_ = false;
};
