#include "Classes/UI/GameUILayer.h"

#include <new>

GameUILayer* GameUILayer::create() {
    auto* layer = new (std::nothrow) GameUILayer();
    if (layer)
        layer->releaseLater();
    return layer;
}

// The HUD's figures wait for its layout and widgets.
void GameUILayer::updateHeroState(HeroBase* /*hero*/, bool /*animate*/) {}
void GameUILayer::updateHeroImg(HeroBase* /*hero*/) {}
void GameUILayer::setBatterTips(int /*count*/) {}
