#include "Classes/UI/PopBase.h"

#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameControls.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Move.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/ActionListener.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/SolidLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

bool PopBase::init() {
    if (!engine::Layer::init())
        return false;
    screenSize_ = engine::SceneRunner::instance().visibleSize();
    if (engine::SolidLayer* dim = engine::SolidLayer::create(engine::Color{0, 0, 0, kDimAlpha}))
        addChild(dim, kDimZOrder);

    engine::TouchListener* touches = engine::TouchListener::create();
    if (!touches)
        return false;
    touches->setSwallowTouches(true);
    touches->onBegan = [this](const engine::Touch&) { return isTopTouch_; };
    touches->onMoved = [](const engine::Touch&) {};
    touches->onEnded = [](const engine::Touch&) {};
    touches->onCancelled = [](const engine::Touch&) {};
    engine::EventDispatcher::instance().addListener(touches, this);

    engine::ActionListener* keys = engine::ActionListener::create();
    if (!keys)
        return false;
    keys->onActionDown = [this](const std::string& name) {
        heldKeys_.insert(name);
        return true;
    };
    keys->onActionUp = [this](const std::string& name) {
        // Acting on the release, like a button, and only on a press this pop-up saw: the release of the
        // key that opened it does not press its buttons. The pop-up may remove itself here.
        // A release of a press made before it opened goes on to the screen below, which saw the press.
        if (heldKeys_.erase(name) == 0)
            return false;
        if (name == GameControls::kConfirm)
            onConfirmKey();
        else if (name == GameControls::kBack)
            onBackKey();
        return true;
    };
    engine::EventDispatcher::instance().addListener(keys, this);
    return true;
}

namespace {

bool hasBackMark(const engine::Node* node) {
    for (const engine::Node* child : node->children()) {
        const auto* widget = dynamic_cast<const engine::Widget*>(child);
        if ((widget && widget->isBackButton()) || hasBackMark(child))
            return true;
    }
    return false;
}

}  // namespace

void PopBase::onEnter() {
    engine::Layer::onEnter();
    // The layouts name a pop-up's close button "Button_Close": without a mark of its own, that is the way
    // back for the back key.
    if (!hasBackMark(this)) {
        if (auto* close = dynamic_cast<engine::Widget*>(findByName("Button_Close")))
            close->setBackButton(true);
    }
    // While it is in the scene, keyboard and controller focus stays on its buttons.
    engine::FocusNavigator::instance().enterScope(this, engine::FocusNavigator::Scope::Modal);
}

void PopBase::onEntranceComplete() {
    engine::Layer::onEntranceComplete();
}

void PopBase::onExitStart() {
    engine::Layer::onExitStart();
}

void PopBase::onExit() {
    engine::FocusNavigator::instance().leaveScope(this);
    engine::Layer::onExit();
}

void PopBase::runAppear(engine::Node* node, engine::TimedAction* first) {
    if (!node)
        return;
    const engine::Point home = node->position();
    node->setPosition({home.x, home.y + screenSize_.height});
    engine::TimedAction* drop = engine::Ease::create(engine::Move::createTo(0.8f, home),
                                                     engine::EaseCurve::Elastic, engine::EaseMode::Out);
    engine::TimedAction* action = first ? engine::Sequence::create({first, drop}) : drop;
    if (action) {
        runningAction_ = action;
        node->runAction(action);
    }
}

namespace PopHelpers {

void playTouchSound() {
    SoundBLL::getInstance()->playEffect("sound/ui/touch.mp3");
}

void playCloseSound() {
    SoundBLL::getInstance()->playEffect("sound/ui/close.mp3");
}

void tint(engine::Widget* widget, int phase) {
    if (!widget)
        return;
    if (phase == 0 || phase == 1)
        widget->setColor(engine::Color{255, 0, 0, 255});
    else
        widget->setColor(engine::Color{255, 255, 255, 255});
}

engine::Node* loadLayout(const std::string& file) {
    engine::Node* node = engine::LayoutReader::createNode(file);
    if (!node)
        ENGINE_LOG_WARN("popup", "layout %s cannot be read; the pop-up shows no panel", file.c_str());
    return node;
}

engine::Widget* markButton(engine::Widget* button, bool main, bool back) {
    if (button) {
        button->setMainButton(main);
        button->setBackButton(back);
    }
    return button;
}

engine::Widget* bindButton(engine::Node* root, const std::string& name,
                           std::function<void(engine::Widget*, int)> onTouch) {
    auto* button = root ? engine::LayoutReader::find<engine::Button>(root, name) : nullptr;
    if (!button)
        return nullptr;
    button->setTouchEnabled(true);
    button->setTouchCallback(std::move(onTouch));
    return button;
}

}  // namespace PopHelpers
