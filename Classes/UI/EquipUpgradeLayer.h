#pragma once

#include <functional>
#include <vector>

#include "Classes/GameBLL/HeroModel.h"
#include "Classes/UI/PopBase.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace engine {
class Armature;
class Button;
class ImageView;
class Scene;
}  // namespace engine

class EquipmentLocalBLL;

// The equipment upgrade screen: the hero part of the equipment screen, the six slots of the current hero
// and one row per slot listing the worn piece's stats before and after an upgrade, its cost and an upgrade
// button ("满级", no cost and untouchable at the maximum level).
//
// An upgrade checks the level and the gold, raises the level first and charges only when the new level
// was saved, recomputes the wearer's bonuses, plays the "ui_1" effect over the row and rebuilds the rows
// 0.5 s later. The screen holds the effects it plays and removes them before the rows go. Callbacks are
// called only when set.
class EquipUpgradeLayer : public PopBase {
  public:
    static constexpr const char* kLayoutFile = "EquipUpgradeLayer.csb";
    static constexpr const char* kEffectFile = "guge/kelm_ui.csb";
    static constexpr const char* kEffectSheet = "guge/kelm_ui0.plist";
    static constexpr const char* kEffectName = "kelm_ui";
    static constexpr const char* kEffectMovement = "ui_1";
    static constexpr const char* kNoGoldTip = "金币不足！";
    static constexpr const char* kRowPicture = "imgs/k_qianghualan.png";
    static constexpr const char* kUpgradePicture = "imgs/tb_qianghua.png";
    static constexpr float kRowHeight = 75.0f;
    // Seconds between an upgrade and the rebuilt rows.
    static constexpr float kRebuildDelay = 0.5f;

    // Null (logged) when it cannot be built.
    static EquipUpgradeLayer* create();
    // The screen alone in a new scene; null when either cannot be made.
    static engine::Scene* createScene();

    void onEnter() override;
    void onBackKey() override { close(); }
    [[nodiscard]] const char* popName() const override { return "equipUpgrade"; }

    void updateInfo(const HeroModel& hero);
    // Rebuilds the slots and the rows of the current hero.
    void showWearpack();
    // The row of the worn piece `button` (tagged with its inventory index) centred at `at` in the row list.
    void createRightItem(engine::Button* button, engine::Point at);
    // Hides the selection frame, then shows it on the selected piece's slot button.
    void creatBorder();

    void heroButton_OnTouch(engine::Widget* sender, int phase);
    void wearpackButton_OnTouch(engine::Widget* sender, int phase);
    void upgradeButton_OnTouch(engine::Widget* sender, int phase);
    void Button_Close_OnTouch(engine::Widget* sender, int phase);

    [[nodiscard]] int selectedWearpack() const { return selectedWearpack_; }
    // Hero id (index + 1) shown; 0 when no hero is bought.
    [[nodiscard]] int currentHeroId() const { return heroId_; }
    [[nodiscard]] engine::Node* layoutRoot() const { return root_; }
    // Upgrade effects still playing (held until the rows are rebuilt).
    [[nodiscard]] std::size_t effectsPlaying() const { return effects_.size(); }

    // Refreshes the main map's figures after an upgrade.
    std::function<void()> callback;
    // Called when the screen closes.
    std::function<void()> closeCallback;

  protected:
    EquipUpgradeLayer() = default;
    bool init();

  private:
    void close();
    void refreshHero();
    void upgrade(engine::Widget* sender);
    void rebuildRows();
    void showDetails(int index);

    engine::Node* root_ = nullptr;
    engine::Retained<EquipmentLocalBLL> store_;
    std::vector<engine::Button*> heroButtons_;
    std::vector<engine::Button*> wearButtons_;  // children of the slot panel
    std::vector<engine::Retained<engine::Armature>> effects_;
    int selectedWearpack_ = -1;
    int heroId_ = 0;
    engine::ImageView* frame_ = nullptr;  // child of the layout root
    bool standalone_ = false;
    bool closed_ = false;
};
