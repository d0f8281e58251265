#pragma once

#include <optional>
#include <vector>

#include "Classes/UI/BattleControls.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/scene/Layer.h"

namespace engine {
class BitmapTextWidget;
class Button;
class ImageView;
class LoadingBar;
class TextWidget;
class Widget;
}  // namespace engine

class HeroBase;

// The battle HUD: the main hero's level, health, experience and portrait, the combo count, the control
// buttons (movement pad, attack, four skills with their cooldown dials, hero switch, pause).
//
// Input: the buttons do not command the hero; their handlers set and clear bits of the battle
// controller's IUIControl set, which the main hero's tree reads. The pad halves take no touches of their
// own: a non-swallowing touch listener on this layer hands every touch to updateDirection, so a finger
// sliding from one half to the other switches direction. Keys and controller inputs arrive as the named
// actions of the input bindings (GameControls) and call the same handlers with began / ended.
//
// Widgets are found by name below the layout root; a missing one is skipped. Lifetime: owned by the
// battle scene.
class GameUILayer : public engine::Layer {
  public:
    // Tag of a skill button's cooldown dial (a child of the button).
    static constexpr int kCooldownTag = 9100;

    static GameUILayer* create();

    // While the HUD is in the scene the keys are the battle's: the menus' keyboard focus is off, except on
    // a pop-up in front of it.
    void onEnter() override;
    void onExit() override;

    // Level, health and experience of `hero`; `animate` eases the bars over 0.1 s. Bars stay within
    // 0..100 % and show 0 % for a maximum of 0; health below 0 reads "0".
    virtual void updateHeroState(HeroBase* hero, bool animate);
    // Portrait, attack button and skill icons of `hero`.
    virtual void updateHeroImg(HeroBase* hero);
    // Shows "*count" and restarts the combo timeline; when it runs out the count is reset and hidden.
    virtual void setBatterTips(int count);
    // Greys `button` out under a radial dial filling from `startPercent` to 100 over `seconds` (0: the
    // skill's whole cooldown), then makes it usable again. A cooldown of 0 leaves the button usable.
    void setButtonProgressTimer(engine::Button* button, float seconds, float startPercent);
    void setSkillButtonTouchEnabled(engine::Button* button);
    // Shows the hero-switch button only while the battle has two heroes.
    void updateSwitchButton();
    // The skill buttons for the new main hero: old dials removed, dials started where its cooldowns stand.
    void refreshSkillButtons();

    // Button handlers, with the widget's touch phase (0 began, 1 moved, 2 ended, 3 cancelled).
    void Button_Attack_BtnOnTouch(engine::Widget* sender, int phase);
    void skillAttack_ButtonOnTouch(engine::Widget* sender, int phase);
    void Button_QieHuan_BtnOnTouch(engine::Widget* sender, int phase);
    void Button_left_BtnOnTouch(engine::Widget* sender, int phase);
    void Button_right_BtnOnTouch(engine::Widget* sender, int phase);
    void pauseButtonOnTouch(engine::Widget* sender, int phase);
    // The movement pad: a touch at `world` (design points) in `phase`.
    void updateDirection(engine::Point world, int phase);
    // A named action: `down` is a began, else an ended, on the action's button.
    void controlAction(BattleControls::Action action, bool down);

    [[nodiscard]] engine::Button* skillButton(int index) const {
        return index >= 0 && index < static_cast<int>(skillButtons_.size()) ? skillButtons_[index].get()
                                                                            : nullptr;
    }
    [[nodiscard]] engine::Node* layoutRoot() const { return root_; }
    [[nodiscard]] engine::Node* comboNode() const { return comboNode_; }
    [[nodiscard]] engine::Node* comboLabel() const { return comboLabel_; }

  protected:
    GameUILayer() = default;
    bool init();

  private:
    void listenForControls();
    // The pad half's box: its size centred on its world position.
    [[nodiscard]] engine::Rect padBox(engine::Widget* half) const;

    std::vector<engine::Retained<engine::Button>> skillButtons_;
    engine::Node* root_ = nullptr;       // child: "GameUILayer.csb"
    engine::Node* comboNode_ = nullptr;  // child: "ComboLayer.csb"
    engine::Node* comboLabel_ = nullptr;
    engine::Button* pauseButton_ = nullptr;
    engine::TextWidget* level_ = nullptr;
    engine::TextWidget* currHp_ = nullptr;
    engine::TextWidget* maxHp_ = nullptr;
    engine::TextWidget* currExp_ = nullptr;
    engine::TextWidget* maxExp_ = nullptr;
    engine::ImageView* portrait_ = nullptr;
    engine::Button* attackButton_ = nullptr;
    engine::Button* switchButton_ = nullptr;
    engine::LoadingBar* healthBar_ = nullptr;
    engine::LoadingBar* expBar_ = nullptr;
    engine::Button* leftButton_ = nullptr;
    engine::Button* rightButton_ = nullptr;
};
