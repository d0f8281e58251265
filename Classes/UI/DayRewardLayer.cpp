/*
 * Shows the sign-in week, lets today's button be touched and pays the reward when it is.
 * buildDays() draws the whole state from DayRewardBLL and can be run again whenever the screen may
 * be out of date; collect() compares the touched day with the current one before it pays. The day
 * travels from one to the other as the button's tag. After closed_ is set, neither another close
 * nor a collect does anything.
 */
#include "Classes/UI/DayRewardLayer.h"

#include <new>
#include <string>

#include "Classes/GameBLL/DayRewardBLL.h"
#include "Classes/UI/PopTipsLayer.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"

DayRewardLayer* DayRewardLayer::create() {
    return engine::finishCreate(new (std::nothrow) DayRewardLayer(),
                                [](DayRewardLayer* pop) { return pop->init(); });
}

bool DayRewardLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("DayRewardLayer.csb");
    // Without a layout the pop-up still exists, but it has no day buttons and shownDay_ stays 0.
    if (!root_)
        return true;
    addChild(root_);
    PopHelpers::markButton(
        PopHelpers::bindButton(root_, "Button_Close",
                               [this](engine::Widget* w, int phase) { Button_Close_OnTouch(w, phase); }),
        false, true);
    // The armature data and its sheet are registered before buildDays(), which creates the
    // highlight from them by name.
    engine::ArmatureDataRegistry::instance().addFile(kHighlightFile);
    engine::SpriteFrameCache::instance().addSheet(kHighlightSheet);
    buildDays();
    return true;
}

// Each day is reset and then dressed from two values, the cycle day and whether it is collected.
// On day 3, buttons 1 and 2 are dim and 4 to 7 bright but untouchable; 3 is lit and touchable, or
// dim like the earlier ones once collected.
void DayRewardLayer::buildDays() {
    DayRewardBLL* signIn = DayRewardBLL::getInstance();
    if (!signIn || !root_)
        return;
    const int today = signIn->getLoginDateCount();
    const bool collected = signIn->getIsDayReceive();
    shownDay_ = today;
    for (int i = 1; i <= 7; ++i) {
        auto* button =
            engine::LayoutReader::find<engine::Button>(root_, "Button_qiandao_" + std::to_string(i));
        if (!button)
            continue;
        // Back to the layout's look first, so a rebuild leaves no stale highlight or handler.
        button->removeAllChildren();
        button->setTouchEnabled(false);
        button->setTouchCallback(nullptr);
        button->setTag(engine::Node::kNoTag);
        button->setBright(i >= today);
        if (i != today || collected) {
            if (i == today)
                button->setBright(false);
            continue;
        }
        // The tag is what collect() takes as the day on screen. The other buttons have no tag and
        // no handler, so today's is the one way into the payment.
        button->setTag(i);
        // Today's sign-in is the main button: the focus opens on it.
        PopHelpers::markButton(
            PopHelpers::bindButton(root_, "Button_qiandao_" + std::to_string(i),
                                   [this](engine::Widget* w, int phase) { enterButton_OnTouch(w, phase); }),
            true, false);
        if (engine::Armature* glow = engine::Armature::create(kHighlightName)) {
            glow->animation().play(kHighlightMovement);
            const engine::Size size = button->contentSize();
            glow->setPosition(size.width / 2, size.height / 2);
            button->addChild(glow);
        } else {
            ENGINE_LOG_WARN("popup", "sign-in: no highlight armature \"%s\"", kHighlightName);
        }
    }
}

void DayRewardLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_);
}

void DayRewardLayer::Button_Close_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        close();
}

void DayRewardLayer::enterButton_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        collect(sender);
}

void DayRewardLayer::close() {
    // A repeated close must not play the sound or remove the layer a second time.
    if (closed_)
        return;
    closed_ = true;
    PopHelpers::playTouchSound();
    removeFromParent(true);
}

void DayRewardLayer::collect(engine::Widget* sender) {
    if (closed_ || !sender)
        return;
    PopHelpers::playTouchSound();
    DayRewardBLL* signIn = DayRewardBLL::getInstance();
    const int day = sender->tag();
    // The screen may be older than today: pay only what it shows is still today's, else show today.
    if (!signIn || day != signIn->getLoginDateCount() || signIn->getIsDayReceive()) {
        ENGINE_LOG_INFO("popup", "sign-in: the screen showed day %d, today is day %d%s; rebuilt", day,
                        signIn ? signIn->getLoginDateCount() : 0,
                        signIn && signIn->getIsDayReceive() ? " (collected)" : "");
        buildDays();
        return;
    }
    // Holds the layer until the method ends: the payment, the tip or the callback may lead to its
    // removal while members are still to be read.
    engine::Retained<DayRewardLayer> keep(this);
    // Touch, look and highlight are switched off before the reward is put, so the button cannot
    // start a second collect in the meantime.
    sender->setTouchEnabled(false);
    if (auto* button = dynamic_cast<engine::Button*>(sender))
        button->setBright(false);
    sender->removeAllChildren();
    const std::string message = signIn->putDayReward(day);
    // With no message there is nothing to announce: the tip and the callback are skipped, and the
    // rebuild restores the buttons from what DayRewardBLL now says.
    if (message.empty()) {
        buildDays();
        return;
    }
    // The tip goes on the parent when there is one, so it does not vanish with this layer if the
    // callback closes it.
    PopTipsLayer::addTipLayer(parent() ? parent() : this, message);
    if (callback)
        callback();
}
