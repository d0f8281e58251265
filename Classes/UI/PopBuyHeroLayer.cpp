/*
 * Offers one hero for diamonds and carries out the purchase. The HeroPurchase functions do the
 * work without needing a pop-up: they read the price and name from the game database, fill the
 * texts of a layout and charge the player. PopBuyHeroLayer puts buttons and keys on top: the hero
 * index is set after create, shown on entering the scene and passed to the purchase. Its done_
 * flag is shared by buying, trying and closing, so once one of them has gone through, the others
 * do nothing.
 */
#include "Classes/UI/PopBuyHeroLayer.h"

#include <cstring>
#include <new>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/UI/PopTipsLayer.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"

namespace HeroPurchase {

const char* tipFor(Result result) {
    switch (result) {
        case Result::NoHero:
            return "请选择要购买的英雄！";
        case Result::TooFew:
            return "钻石不够！";
        case Result::Failed:
            return "购买失败！";
        default:
            return "";
    }
}

bool readOffer(int index, int& price, std::string& name) {
    // Checked before the database is opened; price and name keep their old values on every failing
    // path.
    if (index < 0 || index >= HeroModelBLL::getModelSize())
        return false;
    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    if (!heroes || !heroes->isLoaded())
        return false;
    const HeroModel* hero = heroes->getHero(index);
    if (!hero)
        return false;
    price = hero->price;
    // The length is capped at the array's size, so a name that fills the whole array without a
    // terminating zero is not read past its end.
    name.assign(hero->name, strnlen(hero->name, sizeof(hero->name)));
    return true;
}

Result buy(int index) {
    // Tested here as well as in readOffer so that a bad index yields NoHero and its own tip, not
    // Failed. For example, -1, the pop-up's index before one is set, ends here.
    if (index < 0 || index >= HeroModelBLL::getModelSize()) {
        ENGINE_LOG_INFO("popup", "hero purchase: %d is not a hero index 0..4", index);
        return Result::NoHero;
    }
    int price = 0;
    std::string name;
    PlayerBLL* player = PlayerBLL::create();
    // The price charged is read afresh from the database, not taken from the text on screen.
    if (!readOffer(index, price, name) || !player) {
        ENGINE_LOG_WARN("popup", "hero purchase: the game database cannot be read; nothing charged");
        return Result::Failed;
    }
    // Too few diamonds is an ordinary refusal and is not logged; a failed save is.
    switch (player->buyHero(index, price)) {
        case PlayerBLL::BuyResult::TooFew:
            return Result::TooFew;
        case PlayerBLL::BuyResult::Failed:
            ENGINE_LOG_WARN("popup", "hero purchase: hero %d could not be saved as bought; nothing charged",
                            index);
            return Result::Failed;
        case PlayerBLL::BuyResult::Bought:
            break;
    }
    return Result::Bought;
}

OfferTexts findOfferTexts(engine::Node* root) {
    OfferTexts texts;
    if (!root)
        return texts;
    texts.price = engine::LayoutReader::find<engine::TextWidget>(root, "Text_zuanshishu");
    texts.name = engine::LayoutReader::find<engine::TextWidget>(root, "Text_ming");
    // Clears the layout's own text, so an unreadable hero shows blanks.
    if (texts.price)
        texts.price->setText("");
    if (texts.name)
        texts.name->setText("");
    return texts;
}

void showOffer(const OfferTexts& texts, int index) {
    int price = 0;
    std::string name;
    if (!readOffer(index, price, name))
        return;
    if (texts.price)
        texts.price->setText(std::to_string(price));
    if (texts.name)
        texts.name->setText(name);
}

}  // namespace HeroPurchase

PopBuyHeroLayer* PopBuyHeroLayer::create() {
    return engine::finishCreate(new (std::nothrow) PopBuyHeroLayer(),
                                [](PopBuyHeroLayer* pop) { return pop->init(); });
}

bool PopBuyHeroLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("BuyHeroLayer.csb");
    // The pop-up opens even without its panel; offer_ then keeps its null texts, which showOffer
    // skips, and the keys still buy and close.
    if (!root_)
        return true;
    addChild(root_);
    PopHelpers::markButton(
        PopHelpers::bindButton(root_, "Button_quxiao",
                               [this](engine::Widget* w, int phase) { Button_quxiao_OnTouch(w, phase); }),
        false, true);
    PopHelpers::bindButton(root_, "Button_shiwan",
                           [this](engine::Widget* w, int phase) { Button_shiwan_OnTouch(w, phase); });
    PopHelpers::markButton(
        PopHelpers::bindButton(root_, "Button_queding",
                               [this](engine::Widget* w, int phase) { Button_queding_OnTouch(w, phase); }),
        true, false);
    offer_ = HeroPurchase::findOfferTexts(root_);
    return true;
}

void PopBuyHeroLayer::setDataView() {
    HeroPurchase::showOffer(offer_, heroIndex_);
}

void PopBuyHeroLayer::onEnter() {
    PopBase::onEnter();
    // Not done in init, where heroIndex_ is still -1: the caller sets the index between create and
    // adding the pop-up. An index changed later needs another setDataView call.
    setDataView();
    runAppear(root_);
}

void PopBuyHeroLayer::Button_quxiao_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        close();
}

void PopBuyHeroLayer::Button_shiwan_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2 || done_)
        return;
    PopHelpers::playTouchSound();
    // With no callback set, done_ stays false, so the offer can still be bought or closed.
    if (!tryCallback)
        return;
    done_ = true;
    // The callback may remove the pop-up, so a reference is held until it returns. The callback is
    // copied for a similar reason: it may replace or clear tryCallback while running. Removing the
    // pop-up is left to the callback, since close() does nothing from here on.
    engine::Retained<PopBuyHeroLayer> keep(this);
    const auto act = tryCallback;
    act(this);
}

void PopBuyHeroLayer::Button_queding_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        buy();
}

void PopBuyHeroLayer::buy() {
    if (done_)
        return;
    PopHelpers::playTouchSound();
    const HeroPurchase::Result result = HeroPurchase::buy(heroIndex_);
    // A refusal returns before done_ is set, so the player can try again or close. With index -1,
    // buy gives NoHero, its tip appears over this pop-up and the offer stays open.
    if (result != HeroPurchase::Result::Bought) {
        if (*HeroPurchase::tipFor(result))
            PopTipsLayer::addTipLayer(this, HeroPurchase::tipFor(result));
        return;
    }
    done_ = true;
    // Keeps the object alive through both the callback and the removal below, even if the callback
    // drops the pop-up itself.
    engine::Retained<PopBuyHeroLayer> keep(this);
    if (buyCallback) {
        const auto act = buyCallback;
        act(this);
    }
    removeFromParent(true);
}

void PopBuyHeroLayer::close() {
    if (done_)
        return;
    done_ = true;
    PopHelpers::playCloseSound();
    removeFromParent(true);
}
