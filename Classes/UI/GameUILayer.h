#pragma once

#include "engine/scene/Layer.h"

class HeroBase;

// The battle HUD: the main hero's level, health, experience and portrait, the combo count, the skill
// buttons with their cooldowns and the hero switch.
//
// Lifetime: owned by the battle scene.
class GameUILayer : public engine::Layer {
  public:
    static GameUILayer* create();

    // Level, health and experience of `hero`; `animate` eases the bars (true after hits, kills, revives).
    virtual void updateHeroState(HeroBase* hero, bool animate);
    // Portrait and skill icons of `hero`.
    virtual void updateHeroImg(HeroBase* hero);
    // Shows the combo count.
    virtual void setBatterTips(int count);

  protected:
    GameUILayer() = default;
};
