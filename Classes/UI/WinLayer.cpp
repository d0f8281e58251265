/*
 * Builds the pop-up from its layout file and turns button touches and key releases into one of two
 * exits. init finds the widgets, connects both inputs and ends with setDataView, which needs those
 * widgets and reads the finished battle and level logic. Buttons and keys meet in goNext and
 * goBack, which share chosen_, so the first choice wins whichever input made it. Both exits end in
 * an event to the scene router: goNext ends the battle itself and prepares the next level first,
 * while goBack leaves the teardown to the router.
 */
#include "Classes/UI/WinLayer.h"

#include <algorithm>
#include <new>
#include <string>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/WeaponBLL.h"
#include "Classes/GameControls.h"
#include "Classes/UI/PopBase.h"
#include "Classes/YvSystem.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/input/ActionListener.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Timeline.h"

namespace {

constexpr int kLevelCount = 50;

// A layout without a text widget of this name is skipped silently.
void setNumber(engine::Node* root, const char* name, int value) {
    if (auto* text = engine::LayoutReader::find<engine::TextWidget>(root, name))
        text->setText(std::to_string(value));
}

}  // namespace

WinLayer* WinLayer::create() {
    // init is protected; the lambda can call it because it is written inside a member function,
    // and so finishCreate can run it.
    return engine::finishCreate(new (std::nothrow) WinLayer(), [](WinLayer* layer) { return layer->init(); });
}

// With 50 levels, index 48 gives 49 and index 49 gives 50, which is past the end and wraps to 0.
// An index below -1 also lands on 0.
int WinLayer::nextLevel(int index, int count) {
    const int next = index + 1;
    return next >= count || next < 0 ? 0 : next;
}

bool WinLayer::init() {
    if (!engine::Layer::init())
        return false;
    root_ = PopHelpers::loadLayout("WinLayer.csb");
    // Without the layout the layer is still created: the widget pointers stay null, the key
    // listener is still added, and confirm then goes back.
    if (root_) {
        addChild(root_);
        if (engine::Timeline* timeline = engine::LayoutReader::createTimeline("WinLayer.csb")) {
            timeline->play(0, false);
            root_->runAction(timeline);
        }
        // With no battle alive the three texts keep what the layout holds.
        if (GameBLL* battle = GameBLL::existing()) {
            setNumber(root_, "Text_jingyanzhhi", battle->getBattleExp());
            setNumber(root_, "Text_jinbishu", battle->getBattleGold());
            setNumber(root_, "Text_zuanshishu", battle->getBattleDiamonds());
        }
        using engine::LayoutReader;
        scrollView_ = LayoutReader::find<engine::ScrollView>(root_, "ScrollView_zhuangbei");
        nextButton_ = LayoutReader::find<engine::Button>(root_, "Button_jixu");
        backButton_ = LayoutReader::find<engine::Button>(root_, "Button_fanhui");
        if (nextButton_) {
            nextButton_->setTouchEnabled(true);
            nextButton_->setTouchCallback(
                [this](engine::Widget* w, int phase) { Button_jixu_OnTouch(w, phase); });
        }
        // The focus opens on next (back on a boss level, where next is hidden); the back key goes back.
        PopHelpers::markButton(nextButton_, true, false);
        PopHelpers::markButton(backButton_, false, true);
        if (backButton_) {
            backButton_->setTouchEnabled(true);
            backButton_->setTouchCallback(
                [this](engine::Widget* w, int phase) { Button_fanhui_OnTouch(w, phase); });
        }
    }
    // Keys: confirm is the next level (back on a boss level), back the main map; nothing else gets through.
    if (engine::ActionListener* keys = engine::ActionListener::create()) {
        keys->onActionDown = [this](const std::string& name) {
            // Remembers the press, so that its release can be told from one whose press this layer
            // did not see.
            heldKeys_.insert(name);
            return true;
        };
        keys->onActionUp = [this](const std::string& name) {
            // A release of a press made before it opened goes on to the screen below, which saw the press.
            if (heldKeys_.erase(name) == 0)
                return false;
            if (name == GameControls::kConfirm) {
                if (nextButton_ && nextButton_->isVisible())
                    goNext();
                else
                    goBack();
            } else if (name == GameControls::kBack) {
                goBack();
            }
            return true;
        };
        engine::EventDispatcher::instance().addListener(keys, this);
    }
    // Comes last because it works on the buttons and the scroll view found above.
    setDataView();
    return true;
}

void WinLayer::onEnter() {
    engine::Layer::onEnter();
    engine::FocusNavigator::instance().enterScope(this, engine::FocusNavigator::Scope::Modal);
}

// Undoes onEnter in reverse order: the focus scope is left before the base class takes the layer
// out.
void WinLayer::onExit() {
    engine::FocusNavigator::instance().leaveScope(this);
    engine::Layer::onExit();
}

void WinLayer::setDataView() {
    // The visibility test makes the hiding and the move happen once. On a second call the back
    // button would otherwise be moved halfway again.
    if (nextButton_ && LevelBLL::instance()->getIsBossLevel() && nextButton_->isVisible()) {
        nextButton_->setVisible(false);
        // Alone, the way back stands in the middle of the place the two buttons shared.
        if (backButton_ && backButton_->parent() == nextButton_->parent()) {
            const engine::Point back = backButton_->position();
            backButton_->setPosition((back.x + nextButton_->position().x) * 0.5f, back.y);
        }
    }
    GameBLL* battle = GameBLL::existing();
    if (!scrollView_ || !battle)
        return;
    const std::vector<int>& picked = battle->getPickedWeaponIndices();
    const int n = static_cast<int>(picked.size());
    const engine::Size inner = scrollView_->innerContainerSize();
    // Grows the row's width but never shrinks it below its present one: five items need 40 + 5 *
    // 90 = 490 points, with frames at 40, 130, 220, 310 and 400.
    scrollView_->setInnerContainerSize({std::max(inner.width, kItemStart + n * kItemStep), inner.height});
    // The weapon records are asked for only when there is something to show.
    WeaponBLL* weapons = n > 0 ? WeaponBLL::create(GameDatabase::path()) : nullptr;
    const bool haveRecords = weapons && weapons->isLoaded();
    engine::Node* container = scrollView_->innerContainer();
    items_ = 0;
    for (int i = 0; i < n; ++i) {
        const engine::Point at{kItemStart + i * kItemStep, 40.0f};
        engine::Sprite* frame = engine::Sprite::create("imgs/wupinkuang_1.png");
        if (!frame)
            continue;
        frame->setPosition(at);
        container->addChild(frame);
        // Counts frames, not pictures, so an item without a usable record is still counted.
        ++items_;
        const int index = picked[i];
        // The index is checked before getWeapon, because its result is dereferenced at once.
        if (!haveRecords || index < 0 || index >= WeaponBLL::getModelSize()) {
            ENGINE_LOG_WARN("popup", "WinLayer: no equipment record %d; its frame stays empty", index);
            continue;
        }
        Weapon& weapon = *weapons->getWeapon(index);
        // The picture name is a fixed-size array read as a C string; ending it here keeps a
        // completely filled array from being read past its end.
        weapon.picture[sizeof(weapon.picture) - 1] = '\0';
        if (engine::Sprite* picture = engine::Sprite::create(weapon.picture)) {
            const engine::Size size = frame->contentSize();
            picture->setPosition({size.width * 0.5f, size.height * 0.5f});
            frame->addChild(picture);
        }
    }
}

void WinLayer::Button_jixu_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    // Other phases only change the button's tint.
    if (phase == 2)
        goNext();
}

void WinLayer::Button_fanhui_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        goBack();
}

void WinLayer::goNext() {
    if (chosen_)
        return;
    chosen_ = true;
    PopHelpers::playTouchSound();
    LevelBLL* before = LevelBLL::instance();
    const int next = nextLevel(before->getPlayerSelecLevelID(), kLevelCount);
    const bool tryGame = before->getIsTryGame();
    // A copy, not a reference: the list belongs to the level logic, which is reset together with
    // the battle below.
    const std::vector<int> heroes = before->getHeroList();
    GameBLL::destory();
    // Fetched again after the battle is gone; the pointer from before must not be used here. The
    // router finds no battle alive on the loading event, so these values stay for it to pass on.
    LevelBLL* after = LevelBLL::instance();
    after->setIsTryGame(tryGame);
    after->setPlayerSelecLevelID(next);
    after->getHeroList() = heroes;
    YvSystem::getInstance()->sendEvent(EventLoading);
}

void WinLayer::goBack() {
    if (chosen_)
        return;
    chosen_ = true;
    PopHelpers::playTouchSound();
    // The router tears down the battle on this event and then shows the main map.
    YvSystem::getInstance()->sendEvent(EventMainMap);
}
