/*
 * Lets the player set sound levels and mutes and give battle actions new keys. Changes go straight
 * to SoundBLL or GameControls, and refresh() then redraws the widgets from there, so the screen
 * holds no settings of its own. Rebinding is a small state: beginCapture() records the action and
 * slot, the key listener feeds the next press to captureKey(), and cancelCapture() drops the wait.
 * The other controls end a pending wait before they act, and closed_ stops touches that arrive
 * after closing.
 */
#include "Classes/UI/SettingsLayer.h"

#include <SDL2/SDL_scancode.h>

#include <map>
#include <new>

#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameControls.h"
#include "engine/actions/Scale.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputBindings.h"
#include "engine/input/KeyListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextWidget.h"

namespace {

constexpr const char* kKeyPicture = "ui/btn_key.png";
constexpr const char* kKeyWaitPicture = "ui/btn_key_wait.png";
constexpr unsigned char kMutedOpacity = 90;

// The names the screen gives the battle actions.
std::string actionTitle(const std::string& action) {
    static const std::map<std::string, std::string> titles = {
        {GameControls::kMoveLeft, "向左移动"}, {GameControls::kMoveRight, "向右移动"},
        {GameControls::kAttack, "攻击"},       {GameControls::kSkill1, "技能一"},
        {GameControls::kSkill2, "技能二"},     {GameControls::kSkill3, "技能三"},
        {GameControls::kSkill4, "技能四"},     {GameControls::kSwitchHero, "切换英雄"},
        {GameControls::kPause, "暂停"}};
    const auto it = titles.find(action);
    // An action without a title here shows its own identifier.
    return it == titles.end() ? action : it->second;
}

std::string slotTitle(int slot) {
    return slot == 0 ? "按键一" : "按键二";
}

std::string keyButtonName(const std::string& action, int slot) {
    // Slots count from 0 in the code and from 1 in the layout: slot 0 of an action ends in "_1".
    return "Button_key_" + action + "_" + std::to_string(slot + 1);
}

void pulse(engine::Node* node) {
    if (!node)
        return;
    // Quick presses would otherwise run several pulses at once on one node. Each pulse ends at
    // scale 1.0, so one cut short is put right by the next.
    node->stopAllActions();
    node->runAction(
        engine::Sequence::create({engine::Scale::createTo(0.1f, 0.8f), engine::Scale::createTo(0.1f, 1.2f),
                                  engine::Scale::createTo(0.1f, 1.0f)}));
}

}  // namespace

SettingsLayer* SettingsLayer::create() {
    return engine::finishCreate(new (std::nothrow) SettingsLayer(),
                                [](SettingsLayer* pop) { return pop->init(); });
}

bool SettingsLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("SettingsLayer.csb");
    if (root_)
        addChild(root_);
    using engine::LayoutReader;
    if (root_) {
        musicBox_ = LayoutReader::find<engine::CheckBox>(root_, "CheckBox_yinyue");
        effectBox_ = LayoutReader::find<engine::CheckBox>(root_, "CheckBox_yinxiao");
        musicBar_ = LayoutReader::find<engine::LoadingBar>(root_, "LoadingBar_yinyue");
        effectBar_ = LayoutReader::find<engine::LoadingBar>(root_, "LoadingBar_yinxiao");
        musicLevelText_ = LayoutReader::find<engine::TextWidget>(root_, "Text_yinyue");
        effectLevelText_ = LayoutReader::find<engine::TextWidget>(root_, "Text_yinxiao");
        hint_ = LayoutReader::find<engine::TextWidget>(root_, "Text_tishi");
    }
    // The layout's own hint is remembered here, before anything overwrites it, because
    // cancelCapture() puts it back.
    if (hint_)
        defaultHint_ = hint_->text();
    for (engine::CheckBox* box : {musicBox_, effectBox_}) {
        if (box)
            box->setSelectCallback([this](engine::CheckBox* b, int event) { checkBoxEvent(b, event); });
    }
    bindLevelButton("Button_yinyue_jian", true, -1);
    bindLevelButton("Button_yinyue_jia", true, 1);
    bindLevelButton("Button_yinxiao_jian", false, -1);
    bindLevelButton("Button_yinxiao_jia", false, 1);
    for (const std::string& action : GameControls::battleActions()) {
        bindKeyButton(action, 0);
        bindKeyButton(action, 1);
    }
    PopHelpers::bindButton(root_, "Button_moren",
                           [this](engine::Widget* w, int phase) { Button_moren_OnTouch(w, phase); });
    PopHelpers::bindButton(root_, "Button_Close",
                           [this](engine::Widget* w, int phase) { Button_Close_OnTouch(w, phase); });

    // In front of every other key listener of the pop-up (bound to its content, drawn over the layer), so
    // a key meant for a slot presses nothing else.
    engine::KeyListener* keys = engine::KeyListener::create();
    // Widgets may be missing, but without this listener no key could be captured, so creation
    // fails.
    if (!keys)
        return false;
    keys->onScancodeDown = [this](int scancode) {
        if (!isCapturing())
            return false;
        // Recorded before captureKey(), which may end the wait; the release that follows must
        // still be recognised as belonging to this press.
        swallowedKeys_.insert(scancode);
        captureKey(scancode);
        return true;
    };
    // Swallows a release only if its press was swallowed. Keys pressed before the wait began get
    // their release delivered normally, so other listeners do not see them as held.
    keys->onScancodeUp = [this](int scancode) { return swallowedKeys_.erase(scancode) != 0; };
    engine::EventDispatcher::instance().addListener(keys, root_ ? root_ : this);
    refresh();
    return true;
}

void SettingsLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_);
}

void SettingsLayer::onBackKey() {
    // The first back ends a wait for a key, and only the next one closes the pop-up.
    if (isCapturing())
        cancelCapture();
    else
        close();
}

void SettingsLayer::bindLevelButton(const std::string& name, bool music, int steps) {
    PopHelpers::bindButton(root_, name, [this, music, steps](engine::Widget* w, int phase) {
        PopHelpers::tint(w, phase);
        if (phase != 2 || closed_)
            return;
        cancelCapture();
        PopHelpers::playTouchSound();
        stepLevel(music, steps);
    });
}

void SettingsLayer::bindKeyButton(const std::string& action, int slot) {
    PopHelpers::bindButton(root_, keyButtonName(action, slot),
                           [this, action, slot](engine::Widget* w, int phase) {
                               PopHelpers::tint(w, phase);
                               if (phase != 2 || closed_)
                                   return;
                               PopHelpers::playTouchSound();
                               // A second press on the waiting slot cancels; a press on another
                               // slot moves the wait there, as beginCapture() overwrites the old
                               // target.
                               if (isCapturing() && captureAction_ == action && captureSlot_ == slot)
                                   cancelCapture();
                               else
                                   beginCapture(action, slot);
                           });
}

engine::Button* SettingsLayer::keyButton(const std::string& action, int slot) const {
    // Looked up by name on every call, so a slot absent from the layout gives null and callers
    // have to check.
    return root_ ? engine::LayoutReader::find<engine::Button>(root_, keyButtonName(action, slot)) : nullptr;
}

void SettingsLayer::refresh() {
    SoundBLL* sound = SoundBLL::getInstance();
    // A selected box means that the channel is muted, not that it is on.
    if (musicBox_)
        musicBox_->setSelected(sound->isMusicMute());
    if (effectBox_)
        effectBox_->setSelected(sound->isEffectMute());
    const int musicLevel = sound->getMusicLevel();
    const int effectLevel = sound->getEffectLevel();
    // A channel that is off keeps its level, shown faded.
    if (musicBar_) {
        musicBar_->setPercent(static_cast<float>(musicLevel));
        musicBar_->setOpacity(sound->isMusicMute() ? kMutedOpacity : 255);
    }
    if (effectBar_) {
        effectBar_->setPercent(static_cast<float>(effectLevel));
        effectBar_->setOpacity(sound->isEffectMute() ? kMutedOpacity : 255);
    }
    if (musicLevelText_)
        musicLevelText_->setText(std::to_string(musicLevel));
    if (effectLevelText_)
        effectLevelText_->setText(std::to_string(effectLevel));
    for (const std::string& action : GameControls::battleActions()) {
        const std::vector<int> keys = GameControls::keySlots(action);
        for (int slot = 0; slot < 2; ++slot) {
            engine::Button* button = keyButton(action, slot);
            if (!button)
                continue;
            // Outside a capture the slot is -1, so no button matches and each gets its normal
            // picture back.
            const bool waiting = captureAction_ == action && captureSlot_ == slot;
            button->loadNormalPicture(waiting ? kKeyWaitPicture : kKeyPicture);
            if (waiting)
                button->setTitleText("请按键");
            else if (slot < static_cast<int>(keys.size()))
                button->setTitleText(engine::InputBindings::keyLabel(keys[static_cast<std::size_t>(slot)]));
            else
                button->setTitleText("无");
        }
    }
}

void SettingsLayer::showHint(const std::string& text) {
    if (hint_)
        hint_->setText(text);
}

void SettingsLayer::checkBoxEvent(engine::CheckBox* box, int /*event*/) {
    if (closed_ || !box)
        return;
    cancelCapture();
    PopHelpers::playTouchSound();
    pulse(box);
    SoundBLL* sound = SoundBLL::getInstance();
    // The mute state is flipped in SoundBLL and not read from the box or the event; refresh() then
    // sets the box to match the result.
    if (box == musicBox_)
        sound->setMusicMute(!sound->isMusicMute());
    else if (box == effectBox_)
        sound->setEffectMute(!sound->isEffectMute());
    refresh();
}

void SettingsLayer::stepLevel(bool music, int steps) {
    SoundBLL* sound = SoundBLL::getInstance();
    const int level = music ? sound->getMusicLevel() : sound->getEffectLevel();
    // Back onto the grid of steps first, so a level stored off it (say 95) steps to 90 or 100.
    int next = steps > 0 ? (level / kLevelStep + steps) * kLevelStep
                         : ((level + kLevelStep - 1) / kLevelStep + steps) * kLevelStep;
    // At the ends the level stays put: one step down from 0 gives -10, which becomes 0.
    next = next < 0 ? 0 : (next > SoundBLL::kMaxLevel ? SoundBLL::kMaxLevel : next);
    if (music)
        sound->setMusicLevel(next);
    else
        sound->setEffectLevel(next);
    refresh();
}

void SettingsLayer::beginCapture(const std::string& action, int slot) {
    // Without a button for the slot nothing on screen would show the wait, so none is started.
    if (closed_ || slot < 0 || slot > 1 || !keyButton(action, slot))
        return;
    captureAction_ = action;
    captureSlot_ = slot;
    showHint("按下新的键：" + actionTitle(action) + " " + slotTitle(slot) + "（Esc 取消）");
    refresh();
}

void SettingsLayer::cancelCapture() {
    if (!isCapturing())
        return;
    // Cleared before refresh(), which chooses the waiting picture and title from these two fields.
    captureAction_.clear();
    captureSlot_ = -1;
    showHint(defaultHint_);
    refresh();
}

bool SettingsLayer::captureKey(int scancode) {
    if (!isCapturing())
        return false;
    // Escape serves as the way out of a capture, so it can never be assigned through this screen.
    if (scancode == SDL_SCANCODE_ESCAPE) {
        cancelCapture();
        return true;
    }
    // Copies are needed because the capture fields are cleared before the hint and the pulse use
    // the action and slot.
    const std::string action = captureAction_;
    const int slot = captureSlot_;
    // F11 belongs to the window (full screen).
    if (scancode == SDL_SCANCODE_F11) {
        // The wait stays on, so the next key press is tried for the same slot.
        showHint("这个键不能用，请换一个（Esc 取消）");
        return true;
    }
    const GameControls::RebindResult result = GameControls::rebindKey(action, slot, scancode);
    // The wait ends whether the key was accepted or refused; after a refusal the player has to
    // press the slot again.
    captureAction_.clear();
    captureSlot_ = -1;
    const std::string key = engine::InputBindings::keyLabel(scancode);
    std::string hint;
    // The refusal serves only as a flag here; the message is built from swappedAction, which names
    // the action that holds the key.
    if (!result.refusal.empty()) {
        // The key is the only input of another action (it would be left with none), or this action's
        // other key already.
        hint = result.swappedAction == action
                   ? key + " 已经是" + actionTitle(action) + "的键"
                   : key + " 是" + actionTitle(result.swappedAction) + "唯一的键，不能换走";
    } else if (result.changed) {
        hint = actionTitle(action) + " " + slotTitle(slot) + "：" + key;
        // No exchange is mentioned when the key came from this action's other slot.
        if (!result.swappedAction.empty() && result.swappedAction != action)
            hint += "（与" + actionTitle(result.swappedAction) + "互换）";
        // A failed save does not undo the new key; it stays in force and the hint says that it
        // lasts for this session only.
        if (!GameControls::save())
            hint += "，无法保存，只在本次有效";
    } else {
        // Nothing changed and nothing was refused, so there is nothing to save and the hint just
        // names the slot's key.
        hint = actionTitle(action) + " " + slotTitle(slot) + "：" + key;
    }
    pulse(keyButton(action, slot));
    refresh();
    showHint(hint);
    return true;
}

void SettingsLayer::Button_moren_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2 || closed_)
        return;
    // Ending the wait first keeps the next key press from rebinding a slot just after the defaults
    // return.
    cancelCapture();
    PopHelpers::playTouchSound();
    SoundBLL* sound = SoundBLL::getInstance();
    sound->setMusicLevel(SoundBLL::kMaxLevel);
    sound->setEffectLevel(SoundBLL::kMaxLevel);
    if (sound->isMusicMute())
        sound->setMusicMute(false);
    if (sound->isEffectMute())
        sound->setEffectMute(false);
    // The result covers the key bindings only, which is why the failure text speaks of keys and
    // not of sound.
    const bool saved = GameControls::restoreDefaults();
    refresh();
    showHint(saved ? "已恢复默认设置" : "已恢复默认设置，按键无法保存，只在本次有效");
}

void SettingsLayer::Button_Close_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2)
        return;
    // The way back (also the navigator's back) first stops a wait for a key.
    if (isCapturing()) {
        PopHelpers::playTouchSound();
        cancelCapture();
        return;
    }
    close();
}

void SettingsLayer::close() {
    if (closed_)
        return;
    // Set before the steps below, so a repeated close, even from within the call-back, returns at
    // once and the call-back runs once.
    closed_ = true;
    cancelCapture();
    PopHelpers::playCloseSound();
    // Removal may drop the last reference, and callback is a member read afterwards, so the object
    // has to outlive it.
    engine::Retained<SettingsLayer> keep(this);
    removeFromParent(true);
    // Runs after the removal, so the opener finds this pop-up already detached from its parent.
    if (callback)
        callback();
}
