#pragma once

#include <functional>
#include <vector>

#include "Classes/GameBLL/SkillModel.h"
#include "Classes/UI/PopBase.h"
#include "engine/base/RefCounted.h"

namespace engine {
class Button;
class ImageView;
class Scene;
class ScrollView;
}  // namespace engine
class EquipmentLocalBLL;
class HeroBase;
struct HeroModel;

// The skill upgrade screen: one owned hero at a time (tabs "hero_N" for hero index N), its stats and worn
// equipment as on the equipment screen, and its four skills as rows with an upgrade button each
// ("skill_up_1".."skill_up_4" for skills A..D). An upgrade costs the skill's upgrade cost in gold and is
// refused while the skill's level is not below the hero's. The rows are built from a freshly built hero
// every time, so they show the saved levels.
//
// The first bought hero is shown first; with no hero bought there are no tabs and no rows. An upgrade
// raises the saved skill level first and charges only once that is saved; a charge that cannot be saved
// puts the skill back.
class SkillUpgradeLayer : public PopBase {
  public:
    static constexpr const char* kOverLevelTip = "技能等级不能超过英雄等级！";
    static constexpr const char* kGoldShortTip = "金币不足！";
    static constexpr const char* kSaveFailedTip = "保存失败，未扣费！";
    static constexpr const char* kEffectFile = "guge/kelm_ui.csb";
    static constexpr const char* kEffectSheet = "guge/kelm_ui0.plist";
    static constexpr const char* kEffectName = "kelm_ui";
    static constexpr int kEffectZOrder = 10000000;
    static constexpr float kRebuildDelay = 0.5f;  // seconds from an upgrade to the rebuilt rows
    static constexpr float kRowStep = 105.0f;     // points between two skill rows
    static constexpr float kRowTop = 37.5f;       // points from the inner top to the first row's centre

    static SkillUpgradeLayer* create();
    // The screen alone in a scene (null with a log line when it cannot be built).
    static engine::Scene* createScene();

    // Hero index 0..3 of the first bought hero with a class of its own, -1 when none is bought.
    [[nodiscard]] static int firstBoughtHero();

    // The hero part: portrait, level, experience, power, stats without equipment and their bonuses.
    void updateInfo(const HeroModel& hero);
    // The six equipment slots of the current hero; worn-piece buttons "wearpack_N" (inventory index N).
    void showWearpack();
    // The four skill rows of the current hero.
    void showSkill();
    // Puts the selection frame on the selected worn piece's button (hidden without a selection).
    void creatBorder(engine::Widget* button);

    void onEnter() override;
    void onBackKey() override { close(); }
    [[nodiscard]] const char* popName() const override { return "skills"; }

    void Button_Close_BtnOnTouch(engine::Widget* sender, int phase);
    void heroButton_OnTouch(engine::Widget* sender, int phase);
    void wearButton_OnTouch(engine::Widget* sender, int phase);
    void skillButton_OnTouch(engine::Widget* sender, int phase);

    enum class Upgrade {
        Raised,      // saved and paid
        OverLevel,   // the skill's level is not below the hero's (tip)
        GoldShort,   // less gold than the upgrade cost (tip)
        SaveFailed,  // the raise or the payment could not be saved: nothing changed (tip)
        NoSkill,     // no hero, no such row or a damaged cost (logged)
    };
    // The upgrade of skill row 0..3 of the current hero as its button makes it (sound, button and the
    // rebuild aside).
    Upgrade upgradeSkill(int row);

    // Hero id (index + 1) shown, 0 when no hero is bought.
    [[nodiscard]] int currentHeroId() const { return currentHeroId_; }
    [[nodiscard]] int selectedWearIndex() const { return selectedWear_; }

    // Called after an upgrade and when the screen closes (the opener refreshes its labels); only when set.
    std::function<void()> callback;

  protected:
    SkillUpgradeLayer() = default;
    bool init();

  private:
    void buildHeroList();
    // The current hero, newly built from the saved records; null (logged) without one.
    [[nodiscard]] HeroBase* buildHero() const;
    void refreshHero();
    void showWearDetails(bool visible);
    void close();
    void tip(const char* text);

    engine::Node* root_ = nullptr;
    engine::Retained<EquipmentLocalBLL> store_;
    std::vector<engine::Button*> heroButtons_;  // children of "ScrollView_menu"
    std::vector<engine::Button*> wearButtons_;  // on the slot panel
    int selectedWear_ = -1;
    int currentHeroId_ = 0;
    engine::ImageView* border_ = nullptr;  // a child of the slot panel
    engine::ScrollView* skillList_ = nullptr;
    engine::Node* slotPanel_ = nullptr;
    bool closed_ = false;
};
