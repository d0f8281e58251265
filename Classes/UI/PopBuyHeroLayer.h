#pragma once

#include <functional>
#include <string>

#include "Classes/UI/PopBase.h"

namespace engine {
class Node;
class TextWidget;
}  // namespace engine

namespace HeroPurchase {

enum class Result {
    NoHero,  // the index is not a hero (0..4): "请选择要购买的英雄！"
    TooFew,  // the diamonds do not cover the price: "钻石不够！"
    Failed,  // the game database could not be read or written; nothing charged: "购买失败！"
    Bought,  // the price is paid and the hero is marked bought
};

// The tip shown for a refusal or a failure (empty for Bought).
[[nodiscard]] const char* tipFor(Result result);
// Buys hero `index` with diamonds from the stored purse: the diamonds and the bought mark are saved
// together, so a failed save charges nothing and buys nothing.
Result buy(int index);
// The price and name of hero `index`, or false when it is not a readable hero record.
bool readOffer(int index, int& price, std::string& name);

// The two texts of a purchase layout: the price ("Text_zuanshishu") and the name ("Text_ming"); either
// may be null when the layout lacks it.
struct OfferTexts {
    engine::TextWidget* price = nullptr;
    engine::TextWidget* name = nullptr;
};
// Finds the offer's texts below `root` and empties them.
OfferTexts findOfferTexts(engine::Node* root);
// Writes the price and name of hero `index` into `texts` (left as they are when the record is unreadable).
void showOffer(const OfferTexts& texts, int index);

}  // namespace HeroPurchase

// The hero purchase offer of the hero choice: price and name of the hero, try it in a battle, buy it,
// close. Buy and try act once (a second tap neither charges twice nor starts a second trial); a refused or
// failed purchase (no hero, too few diamonds, a save that failed) shows its tip and may be tried again.
class PopBuyHeroLayer : public PopBase {
  public:
    static PopBuyHeroLayer* create();

    [[nodiscard]] int getHeroIndex() const { return heroIndex_; }
    void setHeroIndex(int index) { heroIndex_ = index; }
    void setDataView();
    void onEnter() override;
    void onConfirmKey() override { buy(); }
    void onBackKey() override { close(); }
    [[nodiscard]] const char* popName() const override { return "buy-hero"; }

    void Button_quxiao_OnTouch(engine::Widget* sender, int phase);
    void Button_shiwan_OnTouch(engine::Widget* sender, int phase);
    void Button_queding_OnTouch(engine::Widget* sender, int phase);

    std::function<void(PopBuyHeroLayer*)> tryCallback;
    std::function<void(PopBuyHeroLayer*)> buyCallback;

  protected:
    PopBuyHeroLayer() = default;
    bool init();

  private:
    void buy();
    void close();

    int heroIndex_ = -1;
    engine::Node* root_ = nullptr;
    HeroPurchase::OfferTexts offer_;
    bool done_ = false;
};
