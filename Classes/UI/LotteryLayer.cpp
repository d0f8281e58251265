/*
 * Runs the lottery pop-up: each draw button carries its draw type as a tag, and releasing it sends
 * that tag to luckDraw, where the whole purchase happens. The steps there run from those that
 * change nothing (type, purse, roll) to the inventory save and last the charge, so an early
 * refusal leaves nothing to undo. The rolled pieces travel inside the result pop-up, which is
 * built before the purchase but added as a child only after it. closed_ marks a dismissed pop-up,
 * so that a late release buys nothing and a second close has no effect.
 */
#include "Classes/UI/LotteryLayer.h"

#include <new>
#include <string>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/UI/LotteryResultLayer.h"
#include "Classes/UI/PopTipsLayer.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Timeline.h"
#include "engine/ui/Widget.h"

LotteryLayer* LotteryLayer::create() {
    return engine::finishCreate(new (std::nothrow) LotteryLayer(),
                                [](LotteryLayer* pop) { return pop->init(); });
}

engine::Scene* LotteryLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    LotteryLayer* layer = create();
    if (!scene || !layer) {
        ENGINE_LOG_ERROR("lottery", "the lottery scene cannot be built");
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

bool LotteryLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("LotteryLayer.csb");
    if (!root_)
        return true;
    addChild(root_);
    if (engine::Timeline* timeline = engine::LayoutReader::createTimeline("LotteryLayer.csb")) {
        timeline->play(0, true);
        root_->runAction(timeline);
    }
    PopHelpers::bindButton(root_, "Button_Close",
                           [this](engine::Widget* w, int phase) { Button_Close_BtnOnTouch(w, phase); });
    for (int n = 1; n <= 4; ++n) {
        if (engine::Widget* b = PopHelpers::bindButton(
                root_, "Button_choujiang_" + std::to_string(n),
                [this](engine::Widget* w, int phase) { Button_Luck_BtnOnTouch(w, phase); })) {
            // The tag is the draw type that luckDraw receives: button 3 gets tag 3, which is one
            // piece for 30 diamonds.
            b->setTag(n);
            PopHelpers::markButton(b, n == 1, false);
        }
    }
    return true;
}

void LotteryLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_);
}

void LotteryLayer::Button_Close_BtnOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        close();
}

void LotteryLayer::Button_Luck_BtnOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    // A release delivered after close() must not buy anything, hence closed_ beside the phase
    // test.
    if (phase != 2 || !sender || closed_)
        return;
    PopHelpers::playTouchSound();
    luckDraw(sender->tag());
}

void LotteryLayer::tip(const char* text) {
    PopTipsLayer::addTipLayer(this, text);
}

LotteryResultLayer* LotteryLayer::luckDraw(int typeId) {
    const LotteryResultLayer::DrawType* type = LotteryResultLayer::drawType(typeId);
    if (!type) {
        ENGINE_LOG_WARN("lottery", "a draw button with tag %d buys nothing", typeId);
        return nullptr;
    }
    PlayerBLL* player = PlayerBLL::create();
    if (!player) {
        ENGINE_LOG_WARN("lottery", "the player record cannot be read; nothing drawn");
        return nullptr;
    }
    // The same flag picks the currency here and at the charge, so the purse checked is the purse
    // charged. A purse equal to the cost is enough: type 2 passes with 200000 gold and is refused
    // with 199999.
    const int purse = type->gold ? player->getPlayerGold() : player->getPlayerDia();
    if (purse < type->cost) {
        tip(type->gold ? kGoldShortTip : kDiamondShortTip);
        return nullptr;
    }
    LotteryResultLayer* result = LotteryResultLayer::create();
    if (!result) {
        ENGINE_LOG_WARN("lottery", "the result pop-up cannot be built; nothing drawn");
        return nullptr;
    }
    result->setTypeID(typeId);
    // Fixes the pieces before inventory or purse is touched; it reads the type id set just above.
    if (!result->randStart()) {
        tip(kNothingToDrawTip);
        return nullptr;
    }
    EquipmentLocalBLL* store = EquipmentLocalBLL::create();
    if (!store || !store->addEquips(result->drawnIds())) {
        ENGINE_LOG_WARN("lottery", "the drawn pieces could not be saved; nothing charged");
        tip(kSaveFailedTip);
        return nullptr;
    }
    const bool charged = type->gold ? player->addGold(-type->cost) : player->addDia(-type->cost);
    if (!charged) {
        const int drawn = static_cast<int>(result->drawnIds().size());
        // The take-back is by count, not by id, so no other add to the store may come between
        // addEquips and this call.
        if (!store->removeLast(drawn))
            ENGINE_LOG_ERROR("lottery", "the charge and the take-back both failed; the %d pieces stay",
                             drawn);
        else
            ENGINE_LOG_WARN("lottery", "the charge could not be saved; the drawn pieces were taken back");
        tip(kSaveFailedTip);
        return nullptr;
    }
    // The callback is the opener's code and may take this pop-up off its parent; the extra
    // reference keeps the object alive for addChild below.
    engine::Retained<LotteryLayer> keep(this);
    if (callback)
        callback();
    addChild(result);
    return result;
}

void LotteryLayer::close() {
    if (closed_)
        return;
    closed_ = true;
    PopHelpers::playCloseSound();
    removeFromParent(true);
}
