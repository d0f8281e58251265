/*
 * Pauses the running battle while the pop-up is in the scene and ends the pause in one of two
 * ways. Entering the scene switches the battle's state machine to its pause state; resume steps
 * that machine back and removes the pop-up, while quit destroys the battle and routes to the main
 * map. Both exits share closing_, so whichever comes first shuts out the other. The two check
 * boxes act directly on SoundBLL's mute flags.
 */
#include "Classes/UI/PauseLayer.h"

#include <new>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameState.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/YvSystem.h"
#include "engine/actions/Scale.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutReader.h"

PauseLayer* PauseLayer::create() {
    return engine::finishCreate(new (std::nothrow) PauseLayer(), [](PauseLayer* pop) { return pop->init(); });
}

bool PauseLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("PauseLayer.csb");
    // Without the layout the pop-up still opens, and the confirm and back keys still reach
    // resume().
    if (!root_)
        return true;
    addChild(root_);
    using engine::LayoutReader;
    effectBox_ = LayoutReader::find<engine::CheckBox>(root_, "CheckBox_yinxiao");
    musicBox_ = LayoutReader::find<engine::CheckBox>(root_, "CheckBox_yinyue");
    for (engine::CheckBox* box : {effectBox_, musicBox_}) {
        if (box)
            box->setSelectCallback([this](engine::CheckBox* b, int event) { checkBoxEvent(b, event); });
    }
    // The boxes open showing the current mute flags, which checkBoxEvent later flips.
    if (musicBox_)
        musicBox_->setSelected(SoundBLL::getInstance()->isMusicMute());
    if (effectBox_)
        effectBox_->setSelected(SoundBLL::getInstance()->isEffectMute());
    // Resume is both the main button and the way back, as the keys had it.
    PopHelpers::markButton(
        PopHelpers::bindButton(root_, "Button_RESUME",
                               [this](engine::Widget* w, int phase) { Button_RESUME_OnTouch(w, phase); }),
        true, true);
    PopHelpers::bindButton(root_, "Button_QUIT",
                           [this](engine::Widget* w, int phase) { Button_QUIT_OnTouch(w, phase); });
    return true;
}

void PauseLayer::onEnter() {
    PopBase::onEnter();
    // Pausing waits for the entry into the scene, so a pop-up that is created but never added
    // leaves the battle running. With no battle there is nothing to pause.
    if (GameBLL* battle = GameBLL::existing())
        battle->getFSM()->changeState(GameStatePause::instance());
}

void PauseLayer::checkBoxEvent(engine::CheckBox* box, int /*event*/) {
    PopHelpers::playTouchSound();
    if (!box)
        return;
    // A quick second tap drops the animation still running; the scales are absolute (0.8, 1.2,
    // then 1.0 over 0.3 s), so the box still ends at its normal size.
    box->stopAllActions();
    box->runAction(
        engine::Sequence::create({engine::Scale::createTo(0.1f, 0.8f), engine::Scale::createTo(0.1f, 1.2f),
                                  engine::Scale::createTo(0.1f, 1.0f)}));
    SoundBLL* sound = SoundBLL::getInstance();
    // The event value is ignored: the stored flag is flipped, so a muted sound (true) becomes
    // audible (false).
    if (box == effectBox_)
        sound->setEffectMute(!sound->isEffectMute());
    else if (box == musicBox_)
        sound->setMusicMute(!sound->isMusicMute());
}

void PauseLayer::Button_RESUME_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        resume();
}

void PauseLayer::Button_QUIT_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        quit();
}

void PauseLayer::resume() {
    if (closing_)
        return;
    closing_ = true;
    PopHelpers::playTouchSound();
    // Only a paused battle goes back: one that was lost under the pop-up stays where the defeat put it.
    if (GameBLL* battle = GameBLL::existing()) {
        if (battle->getFSM()->getCurrState() == GameStatePause::instance())
            battle->getFSM()->backState();
        else
            ENGINE_LOG_INFO("popup", "PauseLayer: the battle is no longer paused; resume leaves its state");
    }
    // Last, because the removal may destroy this object.
    removeFromParent(true);
}

void PauseLayer::quit() {
    if (closing_)
        return;
    // The pop-up does not remove itself on this path; the flag keeps further taps and keys from
    // destroying the battle or sending the event again.
    closing_ = true;
    PopHelpers::playTouchSound();
    GameBLL::destory();
    YvSystem::getInstance()->sendEvent(EventMainMap);
}
