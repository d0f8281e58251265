#pragma once

#include <functional>

#include "Classes/UI/PopBase.h"
#include "Classes/YvEvent.h"

namespace engine {
class Button;
class Widget;
}  // namespace engine

// The boss level map: five boss levels "Button_guanka_1".."Button_guanka_5" (tags 0..4); those above the
// open boss level are locked. Picking one stores the boss flag and the level id (boss levels share the
// records 0..4) in LevelBLL and routes to the hero choice. A pop-up over the main map.
class BossLevelLayer : public PopBase {
  public:
    static constexpr int kBossLevels = 5;
    static constexpr int kLockZOrder = 200;

    static BossLevelLayer* create();

    void levelButtonOnTouch(engine::Widget* sender, int phase);
    void closeOnTouch(engine::Widget* sender, int phase);
    void onBackKey() override;
    [[nodiscard]] const char* popName() const override { return "bossLevels"; }

    // Button of boss level `i` (0..4); null when the layout lacks it.
    [[nodiscard]] engine::Button* levelButton(int i) const;
    [[nodiscard]] engine::Node* layoutRoot() const { return root_; }

    // Where picks go; unset: the scene router.
    std::function<void(YvEvent)> route;

  protected:
    BossLevelLayer() = default;
    bool init();

  private:
    engine::Node* root_ = nullptr;
};
