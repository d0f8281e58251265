#pragma once

#include <new>
#include <vector>

#include "Classes/UI/GameLayer.h"

// A battle layer that records the floating numbers it is asked to show and the shakes it is asked for.
class RecordingGameLayer : public GameLayer {
  public:
    static RecordingGameLayer* create() {
        auto* layer = new (std::nothrow) RecordingGameLayer();
        if (layer)
            layer->releaseLater();
        return layer;
    }
    void subCurrHp(engine::Point, int, long damage, int) override { damages.push_back(damage); }
    void addHpNumber(engine::Point, int amount) override { heals.push_back(amount); }
    void addCoinTips(engine::Point, int, int amount, int) override { coins.push_back(amount); }
    void shake(float seconds, float x, float y) override { shakes.push_back({seconds, x, y}); }

    std::vector<long> damages;
    std::vector<int> heals;
    std::vector<int> coins;
    struct Shake {
        float seconds, x, y;
    };
    std::vector<Shake> shakes;
};
