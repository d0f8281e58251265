/*
 * Sells the tried hero at the end of a trial and leads to the main map whichever way the player
 * decides. Touch releases and the confirm and back keys meet in buy() and leave(), which share
 * done_, so only one of them can send the map event. The hero index must be set before the appear
 * step calls setDataView(), which fills the price and name widgets that init() looked up.
 */
#include "Classes/UI/PopFinishBuyHeroLayer.h"

#include <new>
#include <string>

#include "Classes/UI/PopBuyHeroLayer.h"
#include "Classes/UI/PopTipsLayer.h"
#include "Classes/YvSystem.h"
#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/RefCounted.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"

PopFinishBuyHeroLayer* PopFinishBuyHeroLayer::create() {
    return engine::finishCreate(new (std::nothrow) PopFinishBuyHeroLayer(),
                                [](PopFinishBuyHeroLayer* pop) { return pop->init(); });
}

bool PopFinishBuyHeroLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("FinishBuyHeroLayer.csb");
    // A layout that fails to load does not fail the pop-up: it exists without panel or buttons,
    // and the keys still reach buy() and leave().
    if (!root_)
        return true;
    addChild(root_);
    PopHelpers::markButton(
        PopHelpers::bindButton(root_, "Button_quxiao",
                               [this](engine::Widget* w, int phase) { Button_quxiao_OnTouch(w, phase); }),
        false, true);
    PopHelpers::markButton(
        PopHelpers::bindButton(root_, "Button_queding",
                               [this](engine::Widget* w, int phase) { Button_queding_OnTouch(w, phase); }),
        true, false);
    offer_ = HeroPurchase::findOfferTexts(root_);
    return true;
}

void PopFinishBuyHeroLayer::setDataView() {
    HeroPurchase::showOffer(offer_, heroIndex_);
}

void PopFinishBuyHeroLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_, engine::Callback::create([this]() { setDataView(); }));
}

void PopFinishBuyHeroLayer::Button_quxiao_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        leave();
}

void PopFinishBuyHeroLayer::Button_queding_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        buy();
}

void PopFinishBuyHeroLayer::leave() {
    if (done_)
        return;
    done_ = true;
    PopHelpers::playTouchSound();
    YvSystem::getInstance()->sendEvent(EventMainMap);
}

void PopFinishBuyHeroLayer::buy() {
    if (done_)
        return;
    PopHelpers::playTouchSound();
    const HeroPurchase::Result result = HeroPurchase::buy(heroIndex_);
    // done_ is still false on this path, so a refused purchase can be tried again; an empty tip
    // text shows no tip.
    if (result != HeroPurchase::Result::Bought) {
        if (*HeroPurchase::tipFor(result))
            PopTipsLayer::addTipLayer(this, HeroPurchase::tipFor(result));
        return;
    }
    done_ = true;
    // The call-back may remove this pop-up, and the lines after it still use members, so a
    // reference is held until the end.
    engine::Retained<PopFinishBuyHeroLayer> keep(this);
    if (buyCallback) {
        // Running a copy lets the call-back replace or clear buyCallback without destroying the
        // function being executed.
        const auto act = buyCallback;
        act(this);
    }
    if (root_)
        root_->setVisible(false);
    PopTipsLayer::addTipLayer(this, "购买成功！");
    runAction(engine::Sequence::create({engine::Delay::create(1.5f), engine::Callback::create([]() {
                                            YvSystem::getInstance()->sendEvent(EventMainMap);
                                        })}));
}
