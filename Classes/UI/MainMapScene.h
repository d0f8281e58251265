#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/scene/Layer.h"

namespace engine {
class BitmapTextWidget;
class Node;
class Scene;
class TextWidget;
class Widget;
}  // namespace engine

class PopBase;

// The hub: gold, diamonds and the summed fighting power of the bought heroes along the top, the three
// level maps (two normal, one boss) on turning rings, and the progression screens along the bottom, each
// opened as a pop-up over the map and handed updateLabel as its refresh callback.
//
// One pop-up at a time: while a pop-up opened from the map is still open, another map button does
// nothing (two screens over one store would overwrite each other's saves).
//
// Lifetime: alone in its scene (createScene); the router replaces it. Pop-ups are its children.
class MainMapScene : public engine::Layer {
  public:
    static constexpr float kCountSeconds = 0.8f;
    static constexpr float kRingDegreesPerSecond = 10.0f;
    static constexpr int kRings = 3;
    static constexpr int kCountActionTag = 7301;
    static constexpr const char* kMusic = "sound/bg1.mp3";
    static constexpr const char* kLayout = "MainMapScene.csb";
    static constexpr const char* kSceneName = "MainMapScene";

    // A scene named kSceneName holding a new main map; null when it cannot be built.
    static engine::Scene* createScene();
    static MainMapScene* create();
    // The main map of `scene` (its first child of this class), or null.
    [[nodiscard]] static MainMapScene* of(const engine::Node* scene);

    // Re-reads gold, diamonds and the power of every bought hero. A label that shows no number or one
    // below 1 is written at once, any other counts to the new value over kCountSeconds.
    void updateLabel();
    // The power of the bought heroes, each built from its records as a battle builds it (index 4 has no
    // class and a hero that cannot be built adds nothing).
    [[nodiscard]] static int totalPower();

    // Adds `pop` over the map as the one open pop-up. False (and `pop` not added) when it is null or a
    // pop-up opened from the map is still open.
    bool openPopup(PopBase* pop);
    // The open pop-up opened from the map, or null.
    [[nodiscard]] PopBase* openedPopup() const;

    // A map button let go: the screen it opens, over the map (see kButtons in the source).
    void buttonOnTouch(engine::Widget* sender, int phase, const std::string& name);
    void levelMapOnTouch(engine::Widget* sender, int phase);

    [[nodiscard]] engine::Node* layoutRoot() const { return root_; }
    [[nodiscard]] engine::TextWidget* goldText() const { return gold_; }
    [[nodiscard]] engine::TextWidget* diamondText() const { return diamonds_; }
    [[nodiscard]] engine::BitmapTextWidget* powerLabel() const { return power_; }

    // The refresh callback handed to pop-ups: updateLabel while this map lives, nothing after.
    [[nodiscard]] std::function<void()> refresher() const;

  protected:
    MainMapScene() = default;
    ~MainMapScene() override;
    bool init();

  private:
    // Writes `value` into `label` at once or counts to it, as updateLabel does for each figure.
    static void showFigure(engine::Node* label, int value);
    void openScreen(const std::string& button);

    engine::Node* root_ = nullptr;
    engine::TextWidget* gold_ = nullptr;
    engine::TextWidget* diamonds_ = nullptr;
    engine::BitmapTextWidget* power_ = nullptr;
    engine::Retained<PopBase> opened_;  // the pop-up openPopup added last; open while it is our child
    // Shared with the callbacks handed out, so a pop-up that outlives the map calls nothing.
    std::shared_ptr<MainMapScene*> self_ = std::make_shared<MainMapScene*>(this);
};
