/*
 * Builds the shop pop-up from its layout and turns button touches into credits on the player's
 * purse. Each pack button carries its pack's array index as its tag; the gold and diamond handlers
 * both end in buy(), which reads the tag back and picks the amount. Once closed_ is set, further
 * touches neither buy nor close again.
 */
#include "Classes/UI/ShopLayer.h"

#include <new>
#include <string>

#include "Classes/GameBLL/PlayerBLL.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/ui/Widget.h"

ShopLayer* ShopLayer::create() {
    return engine::finishCreate(new (std::nothrow) ShopLayer(), [](ShopLayer* pop) { return pop->init(); });
}

bool ShopLayer::init() {
    if (!PopBase::init())
        return false;
    // Without the layout, init still succeeds and leaves a pop-up with no widgets.
    root_ = PopHelpers::loadLayout("ShopLayer.csb");
    if (!root_)
        return true;
    addChild(root_);
    PopHelpers::markButton(
        PopHelpers::bindButton(root_, "Button_Close",
                               [this](engine::Widget* w, int phase) { Button_Close_BtnOnTouch(w, phase); }),
        false, true);
    // Names count from 1 and tags from 0: "Button_buy_jinbi_1" gets tag 0, so it sells
    // kGoldPacks[0], 20000 gold.
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        if (engine::Widget* b = PopHelpers::bindButton(
                root_, "Button_buy_jinbi_" + n,
                [this](engine::Widget* w, int phase) { Button_BuyGold_BtnOnTouch(w, phase); })) {
            b->setTag(i);
            b->setMainButton(i == 0);  // the focus opens on the first gold pack
        }
        if (engine::Widget* b = PopHelpers::bindButton(
                root_, "Button_buy_zuanshi_" + n,
                [this](engine::Widget* w, int phase) { Button_BuyDia_BtnOnTouch(w, phase); }))
            b->setTag(i);
    }
    return true;
}

void ShopLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_);
}

void ShopLayer::Button_Close_BtnOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        close();
}

void ShopLayer::Button_BuyGold_BtnOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        buy(sender, true);
}

void ShopLayer::Button_BuyDia_BtnOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        buy(sender, false);
}

void ShopLayer::close() {
    if (closed_)
        return;
    // Set before the removal, so a second close request returns early and plays no second sound.
    closed_ = true;
    PopHelpers::playCloseSound();
    removeFromParent(true);
}

void ShopLayer::buy(engine::Widget* sender, bool gold) {
    if (closed_ || !sender)
        return;
    PopHelpers::playTouchSound();
    const int tag = sender->tag();
    // The tag becomes an array index below, so a value outside 0..3 must stop here.
    if (tag < 0 || tag >= 4) {
        ENGINE_LOG_WARN("popup", "shop: button with tag %d sells no pack", tag);
        return;
    }
    PlayerBLL* player = PlayerBLL::create();
    if (!player) {
        ENGINE_LOG_WARN("popup", "shop: the player record cannot be read; nothing bought");
        return;
    }
    const bool ok = gold ? player->addGold(kGoldPacks[static_cast<std::size_t>(tag)])
                         : player->addDia(kDiamondPacks[static_cast<std::size_t>(tag)]);
    if (!ok)
        ENGINE_LOG_WARN("popup", "shop: the purse could not be saved; nothing bought");
    // The callback may drop this layer; the extra reference keeps it alive until buy() returns.
    engine::Retained<ShopLayer> keep(this);
    if (callback)
        callback();
}
