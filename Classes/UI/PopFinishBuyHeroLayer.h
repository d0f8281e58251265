#pragma once

#include <functional>

#include "Classes/UI/PopBase.h"
#include "Classes/UI/PopBuyHeroLayer.h"

// The end of a won hero trial: the tried hero's price and name, buy it or go back to the main map. A
// purchase pays once, hides the panel, tips "购买成功！" and goes to the main map 1.5 s later; a refused
// one, or one whose save failed (nothing charged, no "购买成功！"), shows its tip and may be tried again.
class PopFinishBuyHeroLayer : public PopBase {
  public:
    static PopFinishBuyHeroLayer* create();

    [[nodiscard]] int getHeroIndex() const { return heroIndex_; }
    void setHeroIndex(int index) { heroIndex_ = index; }
    void setDataView();
    void onEnter() override;
    void onConfirmKey() override { buy(); }
    void onBackKey() override { leave(); }
    [[nodiscard]] const char* popName() const override { return "trial-end"; }

    void Button_quxiao_OnTouch(engine::Widget* sender, int phase);
    void Button_queding_OnTouch(engine::Widget* sender, int phase);

    // Called after a purchase (the battle sets none).
    std::function<void(PopFinishBuyHeroLayer*)> buyCallback;

  protected:
    PopFinishBuyHeroLayer() = default;
    bool init();

  private:
    void buy();
    void leave();

    int heroIndex_ = -1;
    engine::Node* root_ = nullptr;
    HeroPurchase::OfferTexts offer_;
    bool done_ = false;
};
