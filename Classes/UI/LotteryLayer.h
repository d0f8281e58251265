#pragma once

#include <functional>

#include "Classes/UI/PopBase.h"

namespace engine {
class Scene;
}  // namespace engine
class LotteryResultLayer;

// The lottery: four draw buttons ("Button_choujiang_1".."_4", tags 1..4): one piece for 30000 gold, ten
// for 200000 gold, one for 30 diamonds, ten for 200 diamonds (LotteryResultLayer::drawType). The pop-up
// stays open across draws; each purchase opens a result pop-up on top of it.
//
// A purchase draws every piece first, adds them all to the inventory in one save, and only then charges
// the purse; when the inventory cannot be saved nothing is charged, and when the charge cannot be saved
// the pieces are taken out again. Either way a tip says so and no result opens.
class LotteryLayer : public PopBase {
  public:
    static constexpr const char* kGoldShortTip = "金币不足！";
    static constexpr const char* kDiamondShortTip = "钻石不足！";
    static constexpr const char* kSaveFailedTip = "保存失败，未扣费！";
    static constexpr const char* kNothingToDrawTip = "没有可抽取的装备！";

    static LotteryLayer* create();
    // The lottery alone in a scene (null with a log line when it cannot be built).
    static engine::Scene* createScene();

    void onEnter() override;
    void onBackKey() override { close(); }
    [[nodiscard]] const char* popName() const override { return "lottery"; }

    void Button_Luck_BtnOnTouch(engine::Widget* sender, int phase);
    void Button_Close_BtnOnTouch(engine::Widget* sender, int phase);

    // The purchase of draw type 1..4 as the draw buttons make it (sound aside). Returns the result pop-up
    // it opened, or null when it was refused (short purse, nothing to draw, a failed save: a tip shows).
    LotteryResultLayer* luckDraw(int typeId);

    // Called after every charged purchase (the opener refreshes its purse labels); only when set.
    std::function<void()> callback;

  protected:
    LotteryLayer() = default;
    bool init();

  private:
    void close();
    void tip(const char* text);

    engine::Node* root_ = nullptr;
    bool closed_ = false;
};
