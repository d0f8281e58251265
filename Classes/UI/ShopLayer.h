#pragma once

#include <array>
#include <functional>

#include "Classes/UI/PopBase.h"

// The shop: four gold packs and four diamond packs, credited to the purse at once on every touch (no
// payment step, no limit). Each purchase is followed by the callback (the opener refreshes its labels).
class ShopLayer : public PopBase {
  public:
    static constexpr std::array<int, 4> kGoldPacks{20000, 50000, 120000, 400000};
    static constexpr std::array<int, 4> kDiamondPacks{10, 50, 120, 400};

    static ShopLayer* create();

    void onEnter() override;
    void onBackKey() override { close(); }
    [[nodiscard]] const char* popName() const override { return "shop"; }

    void Button_Close_BtnOnTouch(engine::Widget* sender, int phase);
    void Button_BuyGold_BtnOnTouch(engine::Widget* sender, int phase);
    void Button_BuyDia_BtnOnTouch(engine::Widget* sender, int phase);

    std::function<void()> callback;

  protected:
    ShopLayer() = default;
    bool init();

  private:
    void close();
    void buy(engine::Widget* sender, bool gold);

    engine::Node* root_ = nullptr;
    bool closed_ = false;
};
