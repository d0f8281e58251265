#pragma once

#include <functional>
#include <vector>

#include "Classes/YvEvent.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Scene;
class Widget;
}  // namespace engine

class PopBuyHeroLayer;

// The hero choice, alone in its scene: four hero cards "Button_juese_1".."Button_juese_4" (tags = hero
// indices 0..3). A bought hero is picked or unpicked at once in the player record (two at most); an
// unbought one opens the purchase offer, whose trial starts a one-hero battle. Start hands the picked
// heroes to LevelBLL and routes to the loading scene; back returns to the main map.
class ChooseCharacterLayer : public engine::Layer {
  public:
    static constexpr int kHeroes = 4;
    static constexpr int kMaxPicks = 2;
    static constexpr int kParticleZOrder = 200;
    static constexpr int kPopZOrder = 1000;

    static engine::Scene* createScene();
    static ChooseCharacterLayer* create();

    // The heroes a battle takes from the stored picks: bought, indices 0..3, ascending, at most two.
    [[nodiscard]] static std::vector<int> battleHeroes();

    // Card looks (selected or normal) and lock pictures from the player record.
    void setDataView();

    void playerBtnOnTouch(engine::Widget* sender, int phase);
    void startOnTouch(engine::Widget* sender, int phase);
    void backOnTouch(engine::Widget* sender, int phase);
    // The purchase offer's trial: a trial battle of the offered hero alone.
    void testHero(PopBuyHeroLayer* pop);

    [[nodiscard]] engine::Button* heroButton(int index) const;
    [[nodiscard]] engine::Node* layoutRoot() const { return root_; }

    // Where start, trial and back go; unset: the scene router.
    std::function<void(YvEvent)> route;

  protected:
    ChooseCharacterLayer() = default;
    bool init();

  private:
    void send(YvEvent event);

    engine::Node* root_ = nullptr;
};
