#pragma once

#include <set>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class ScrollView;
class Widget;
}  // namespace engine

// The victory pop-up: this battle's experience, gold and diamonds, the equipment picked up in a row of
// item frames, next level and back. A plain layer: it neither dims nor blocks, the battle below has no
// enemies left. Each button acts once, and only the first of the two.
class WinLayer : public engine::Layer {
  public:
    // Where the item row starts and how far apart its frames are, in scroll-view points.
    static constexpr float kItemStart = 40.0f;
    static constexpr float kItemStep = 90.0f;

    static WinLayer* create();

    // Hides the next button on a boss level and lays out the picked-up equipment.
    void setDataView();
    void Button_jixu_OnTouch(engine::Widget* sender, int phase);
    void Button_fanhui_OnTouch(engine::Widget* sender, int phase);

    // The record index after `index`: 0 after the last of `count` records.
    [[nodiscard]] static int nextLevel(int index, int count);

    [[nodiscard]] engine::ScrollView* scrollView() const { return scrollView_; }
    [[nodiscard]] engine::Button* nextButton() const { return nextButton_; }
    [[nodiscard]] engine::Button* backButton() const { return backButton_; }
    [[nodiscard]] int itemCount() const { return items_; }

    // The keyboard focus stays on this layer's buttons while it is in the scene.
    void onEnter() override;
    void onExit() override;

  protected:
    WinLayer() = default;
    bool init();

  private:
    void goNext();
    void goBack();

    engine::Node* root_ = nullptr;
    engine::ScrollView* scrollView_ = nullptr;
    engine::Button* nextButton_ = nullptr;
    engine::Button* backButton_ = nullptr;
    int items_ = 0;
    bool chosen_ = false;
    std::set<std::string> heldKeys_;  // actions pressed while this layer listened
};
