/*
 * Connects the battle's on-screen display with the running battle in both directions. Touches on
 * buttons, the movement pad and named key actions end in the same handlers, which pass a button
 * type and a touch phase (0 began, 1 moved, 2 ended, 3 cancelled) to GameBLL. The battle is looked
 * up at each use and may be absent, and layout widgets may be null. In return the hero's figures,
 * pictures and combo count are written into the widgets. A cooling skill is a disabled button with
 * a child tagged kCooldownTag, whose action enables the button again at the end.
 */
#include "Classes/UI/GameUILayer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <set>
#include <string>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameObject/HeroBase.h"
#include "YvLib/YvLoadingBarFromTo.h"
#include "YvLib/YvProgressTo.h"
#include "YvLib/YvStringHelper.h"
#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/input/ActionListener.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/BitmapFontLabel.h"
#include "engine/scene/ProgressNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapTextWidget.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Timeline.h"

namespace {

constexpr engine::Color kRed{255, 0, 0, 255};
constexpr engine::Color kWhite{255, 255, 255, 255};

// A pressed button glows red while it is held.
void buttonRed(engine::Widget* widget, int phase) {
    // Handlers pass their widget on unchecked, also for a key action whose button the layout
    // lacks.
    if (!widget)
        return;
    if (phase == 0 || phase == 1)
        widget->setColor(kRed);
    else if (phase == 2 || phase == 3)
        widget->setColor(kWhite);
}

// The layout decides which of three label types a node is, so each is tried in turn. A null node
// fails all the casts and nothing happens.
void setLabelText(engine::Node* node, const std::string& text) {
    if (auto* widget = dynamic_cast<engine::BitmapTextWidget*>(node))
        widget->setText(text);
    else if (auto* label = dynamic_cast<engine::BitmapFontLabel*>(node))
        label->setText(text);
    else if (auto* plain = dynamic_cast<engine::TextWidget*>(node))
        plain->setText(text);
}

void setText(engine::TextWidget* widget, int value) {
    if (widget)
        widget->setText(std::to_string(value));
}

void setBar(engine::LoadingBar* bar, float percent, bool animate) {
    if (!bar)
        return;
    if (!animate) {
        bar->setPercent(percent);
        return;
    }
    // An ease still running would pull the bar against the new one. The new ease starts from the
    // percentage shown now, so a change in mid-ease does not jump.
    bar->stopAllActions();
    if (YvLoadingBarFromTo* ease = YvLoadingBarFromTo::create(0.1f, bar->percent(), percent))
        bar->runAction(ease);
}

// value / maximum as a bar percentage: 0 for a maximum of 0 or less, and never outside 0..100.
float barPercent(int value, int maximum) {
    if (maximum <= 0)
        return 0.0f;
    // The casts come before the division, since whole numbers would turn 45 / 60 into 0 instead of
    // 75 percent.
    const float percent = static_cast<float>(value) / static_cast<float>(maximum) * 100.0f;
    return std::clamp(percent, 0.0f, 100.0f);
}

// Null when no battle exists, so callers check it before passing a touch on.
IUIControl* buttons() {
    return GameBLL::existing();
}

}  // namespace

GameUILayer* GameUILayer::create() {
    return engine::finishCreate(new (std::nothrow) GameUILayer(),
                                [](GameUILayer* layer) { return layer->init(); });
}

bool GameUILayer::init() {
    comboNode_ = engine::LayoutReader::createNode("ComboLayer.csb");
    if (comboNode_) {
        addChild(comboNode_);
        comboNode_->setVisible(false);
        for (engine::Node* child : comboNode_->children())
            if (child->tag() == 20)
                comboLabel_ = child;
        setLabelText(comboLabel_, "0");
    }
    root_ = engine::LayoutReader::createNode("GameUILayer.csb");
    if (!root_) {
        ENGINE_LOG_WARN("battle", "GameUILayer: no HUD layout; the battle has no on-screen buttons");
        // Keys still move, attack, switch and pause without the layout, because those handlers
        // accept a null button. Skills need their button and are not cast.
        listenForControls();
        return true;
    }
    addChild(root_);
    using engine::LayoutReader;
    portrait_ = LayoutReader::find<engine::ImageView>(root_, "Image_1");
    level_ = LayoutReader::find<engine::TextWidget>(root_, "t_LV");

    switchButton_ = LayoutReader::find<engine::Button>(root_, "Button_qiehuan");
    if (switchButton_) {
        switchButton_->setTouchEnabled(true);
        switchButton_->setTouchCallback(
            [this](engine::Widget* w, int phase) { Button_QieHuan_BtnOnTouch(w, phase); });
        updateSwitchButton();
    }
    for (int i = 1; i <= 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Button_attack_%d", i);
        engine::Button* button = LayoutReader::find<engine::Button>(root_, name);
        if (!button)
            continue;
        // The tag is the skill index: Button_attack_3 gets 2. Handlers and cool-downs go by it and
        // not by the place in skillButtons_, which shifts when the layout lacks a button.
        button->setTag(i - 1);
        button->setTouchEnabled(true);
        button->setTouchCallback(
            [this](engine::Widget* w, int phase) { skillAttack_ButtonOnTouch(w, phase); });
        skillButtons_.emplace_back(button);
    }
    leftButton_ = LayoutReader::find<engine::Button>(root_, "Button_left");
    rightButton_ = LayoutReader::find<engine::Button>(root_, "Button_right");
    // The two halves only show the pad and mark its areas. With touch enabled they would take the
    // touches the pad listener below needs.
    if (leftButton_)
        leftButton_->setTouchEnabled(false);
    if (rightButton_)
        rightButton_->setTouchEnabled(false);
    attackButton_ = LayoutReader::find<engine::Button>(root_, "Button_Attack");
    if (attackButton_) {
        attackButton_->setTouchEnabled(true);
        attackButton_->setTouchCallback(
            [this](engine::Widget* w, int phase) { Button_Attack_BtnOnTouch(w, phase); });
    }
    pauseButton_ = LayoutReader::find<engine::Button>(root_, "Button_Pause");
    if (pauseButton_) {
        pauseButton_->setTouchEnabled(true);
        pauseButton_->setTouchCallback(
            [this](engine::Widget* w, int phase) { pauseButtonOnTouch(w, phase); });
    }
    healthBar_ = LayoutReader::find<engine::LoadingBar>(root_, "HealthBar");
    expBar_ = LayoutReader::find<engine::LoadingBar>(root_, "ManaBar");
    currHp_ = LayoutReader::find<engine::TextWidget>(root_, "currHP");
    if (currHp_)
        currHp_->setContentSize({300.0f, 130.0f});
    maxHp_ = LayoutReader::find<engine::TextWidget>(root_, "maxHP");
    currExp_ = LayoutReader::find<engine::TextWidget>(root_, "currExp");
    maxExp_ = LayoutReader::find<engine::TextWidget>(root_, "maxExp");

    // The movement pad: every touch that reaches the layer (the buttons above take their own).
    if (engine::TouchListener* pad = engine::TouchListener::create()) {
        // Other listeners still get the touch. Accepting it in onBegan, wherever it lands, brings
        // its later moves here, so a finger can slide onto a half of the pad.
        pad->setSwallowTouches(false);
        pad->onBegan = [this](const engine::Touch& touch) {
            updateDirection(touch.location(), 0);
            return true;
        };
        pad->onMoved = [this](const engine::Touch& touch) { updateDirection(touch.location(), 1); };
        pad->onEnded = [this](const engine::Touch& touch) { updateDirection(touch.location(), 2); };
        pad->onCancelled = [this](const engine::Touch& touch) { updateDirection(touch.location(), 3); };
        engine::EventDispatcher::instance().addListener(pad, this);
    }
    listenForControls();
    return true;
}

void GameUILayer::onEnter() {
    engine::Layer::onEnter();
    // onExit leaves this scope again, before the base class exits; the two calls belong together.
    engine::FocusNavigator::instance().enterScope(this, engine::FocusNavigator::Scope::KeysOwned);
}

void GameUILayer::onExit() {
    engine::FocusNavigator::instance().leaveScope(this);
    engine::Layer::onExit();
}

void GameUILayer::listenForControls() {
    // Keys, controller buttons and sticks arrive as the named actions of the input bindings.
    engine::ActionListener* actions = engine::ActionListener::create();
    if (!actions)
        return;
    // A release counts only after a press the HUD heard: a pop-up in front takes the presses, and the
    // release of the key that closed it (Escape is pause and back) must not press a button down here.
    auto held = std::make_shared<std::set<std::string>>();
    // Both callbacks outlive this function and must see the same set, hence the shared pointer.
    // The returned value says whether the name is a battle action, even when nothing was done with
    // it.
    actions->onActionDown = [this, held](const std::string& name) {
        const auto action = BattleControls::forAction(name);
        if (action) {
            held->insert(name);
            controlAction(*action, true);
        }
        return action.has_value();
    };
    actions->onActionUp = [this, held](const std::string& name) {
        const auto action = BattleControls::forAction(name);
        // erase gives 0 for a name whose press was not heard here, and the release is then
        // dropped.
        if (action && held->erase(name) != 0)
            controlAction(*action, false);
        return action.has_value();
    };
    engine::EventDispatcher::instance().addListener(actions, this);
}

void GameUILayer::controlAction(BattleControls::Action action, bool down) {
    // Keys borrow the phases of a finger: 0 for down, 2 for a lift inside the button, which is
    // what makes pause and hero switch act on release.
    const int phase = down ? 0 : 2;
    using Action = BattleControls::Action;
    switch (action) {
        case Action::MoveLeft:
            // Pressing one direction first releases the other, so both are never left pressed
            // together. With left held, pressing right sends left 2 and right 0; letting go of
            // left afterwards only sends left 2 again, and right stays down.
            if (down)
                Button_right_BtnOnTouch(rightButton_, 2);
            Button_left_BtnOnTouch(leftButton_, phase);
            break;
        case Action::MoveRight:
            if (down)
                Button_left_BtnOnTouch(leftButton_, 2);
            Button_right_BtnOnTouch(rightButton_, phase);
            break;
        case Action::Attack:
            Button_Attack_BtnOnTouch(attackButton_, phase);
            break;
        case Action::Skill1:
        case Action::Skill2:
        case Action::Skill3:
        case Action::Skill4: {
            // This needs Skill1 to Skill4 to stay consecutive in the enum: Skill3 gives index 2.
            const int index = static_cast<int>(action) - static_cast<int>(Action::Skill1);
            engine::Button* button = skillButton(index);
            // A key cannot press a button a finger could not: a cooling skill ignores it.
            if (button && button->isTouchEnabled())
                skillAttack_ButtonOnTouch(button, phase);
            else if (!button)
                ENGINE_LOG_INFO("battle", "GameUILayer: no button for %s", BattleControls::name(action));
            break;
        }
        case Action::SwitchHero:
            // A hidden button means there is no second hero to switch to, so the key is ignored as
            // well.
            if (!switchButton_ || switchButton_->isVisible())
                Button_QieHuan_BtnOnTouch(switchButton_, phase);
            break;
        case Action::Pause:
            pauseButtonOnTouch(pauseButton_, phase);
            break;
    }
}

void GameUILayer::Button_Attack_BtnOnTouch(engine::Widget* sender, int phase) {
    buttonRed(sender, phase);
    if (IUIControl* control = buttons())
        control->setUITouch(AttackButtonAttack, phase);
}

// Only the press counts; the later phases are dropped, so releasing does not turn the button
// white. The cool-down does that.
void GameUILayer::skillAttack_ButtonOnTouch(engine::Widget* sender, int phase) {
    if (phase != 0 || !sender)
        return;
    GameBLL* battle = GameBLL::existing();
    HeroBase* hero = battle ? battle->getMainHero() : nullptr;
    if (!hero)
        return;
    const GameEnum::BodyState state = hero->getBodyState();
    // The hero must be standing or running. Leaving before anything changes keeps the button
    // ready, with no cool-down started for a refused press.
    if (state != GameEnum::Idle && state != GameEnum::Run)
        return;
    const int tag = sender->tag();
    // Tags 0 to 3 map onto consecutive button types, so tag 2 is AttackButtonSkill1 + 2. Other
    // tags are refused.
    const int type = tag >= 0 && tag <= 3 ? AttackButtonSkill1 + tag : AttackButtonNone;
    if (type == AttackButtonNone)
        return;
    buttonRed(sender, phase);
    battle->setUITouch(type, 0);
    // Zero seconds stands for the skill's full cool-down, with the dial starting empty.
    if (auto* button = dynamic_cast<engine::Button*>(sender))
        setButtonProgressTimer(button, 0.0f, 0.0f);
}

void GameUILayer::Button_QieHuan_BtnOnTouch(engine::Widget* sender, int phase) {
    buttonRed(sender, phase);
    // Acts when the finger lifts; a cancelled touch (3) merely restores the colour.
    if (phase != 2)
        return;
    if (GameBLL* battle = GameBLL::existing()) {
        battle->changeHero();
        // Must follow changeHero: the buttons are rebuilt from whoever is the main hero now, with
        // that hero's own remaining cool-downs.
        refreshSkillButtons();
    }
}

void GameUILayer::Button_left_BtnOnTouch(engine::Widget* sender, int phase) {
    buttonRed(sender, phase);
    if (IUIControl* control = buttons())
        control->setUITouch(AttackButtonMoveLeft, phase);
}

void GameUILayer::Button_right_BtnOnTouch(engine::Widget* sender, int phase) {
    buttonRed(sender, phase);
    if (IUIControl* control = buttons())
        control->setUITouch(AttackButtonMoveRight, phase);
}

void GameUILayer::pauseButtonOnTouch(engine::Widget* sender, int phase) {
    buttonRed(sender, phase);
    // As with the hero switch, a cancelled touch does not pause.
    if (phase != 2)
        return;
    if (GameBLL* battle = GameBLL::existing())
        battle->gamePause();
}

// The area of one pad half in world points, the space touches come in. The half's position is
// taken as its centre: at world (200, 150) with a size of 160 x 100 the box spans x 120 to 280 and
// y 100 to 200.
engine::Rect GameUILayer::padBox(engine::Widget* half) const {
    const engine::Size size = half->boundingBox().size;
    engine::Node* parent = half->parent() ? half->parent() : root_;
    const engine::Point at = parent->convertToWorldSpace(half->position());
    return {at.x - size.width * 0.5f, at.y - size.height * 0.5f, size.width, size.height};
}

void GameUILayer::updateDirection(engine::Point world, int phase) {
    if (phase == 0 || phase == 1) {
        // The opposite direction is released before this one is pressed, so sliding across the pad
        // turns the hero round. A finger outside both halves changes nothing, and the last
        // direction stays held while it drifts off.
        if (leftButton_ && padBox(leftButton_).contains(world)) {
            Button_right_BtnOnTouch(rightButton_, 2);
            Button_left_BtnOnTouch(leftButton_, phase);
        }
        if (rightButton_ && padBox(rightButton_).contains(world)) {
            Button_left_BtnOnTouch(leftButton_, 2);
            Button_right_BtnOnTouch(rightButton_, phase);
        }
        return;
    }
    IUIControl* control = buttons();
    if (!control)
        return;
    // On lift or cancel the finger may be anywhere, so the battle's own button state, not the
    // position, tells which direction to release.
    if (control->getButtonState(AttackButtonMoveLeft))
        Button_left_BtnOnTouch(leftButton_, phase);
    if (control->getButtonState(AttackButtonMoveRight))
        Button_right_BtnOnTouch(rightButton_, phase);
}

// Copies the hero's record into the texts and bars. Health below 0 is shown as 0, and 30 of 120
// fills the bar to 25 percent. With animate the bars glide there in 0.1 s; the texts change at
// once.
void GameUILayer::updateHeroState(HeroBase* hero, bool animate) {
    if (!hero)
        return;
    const HeroModel* record = hero->getHeroModel();
    setText(level_, record->level);
    setText(currHp_, record->health > 0 ? record->health : 0);
    setText(maxHp_, record->maxHealth);
    setBar(healthBar_, barPercent(record->health, record->maxHealth), animate);
    setText(currExp_, record->experience);
    setText(maxExp_, record->experienceNeeded);
    setBar(expBar_, barPercent(record->experience, record->experienceNeeded), animate);
}

void GameUILayer::updateHeroImg(HeroBase* hero) {
    if (!hero)
        return;
    const HeroModel* record = hero->getHeroModel();
    // An empty picture name keeps the picture already shown, here and for the buttons below.
    if (portrait_ && record->battlePortrait[0] != '\0')
        portrait_->loadPicture(record->battlePortrait);
    if (attackButton_ && record->attackButtonPicture[0] != '\0') {
        attackButton_->loadNormalPicture(record->attackButtonPicture);
        attackButton_->loadPressedPicture(record->attackButtonPicture);
    }
    for (int i = 0; i < 4; ++i) {
        engine::Button* button = skillButton(i);
        const SkillModel* skill = hero->getSkill(i);
        // The same icon serves all three button states, so a pressed or disabled button keeps its
        // picture and differs by colour.
        if (button && skill && skill->icon[0] != '\0')
            button->loadPictures(skill->icon, skill->icon, skill->icon);
    }
}

void GameUILayer::setBatterTips(int count) {
    if (!comboNode_)
        return;
    // Drops the timeline of the previous hit. Its last frame would otherwise reset the count and
    // hide the label in the middle of a longer combo.
    comboNode_->stopAllActions();
    comboNode_->setVisible(true);
    setLabelText(comboLabel_, YvStringHelper::prefixed("*", count));
    engine::Timeline* timeline = engine::LayoutReader::createTimeline("ComboLayer.csb");
    if (!timeline)
        return;
    engine::Node* combo = comboNode_;
    timeline->play(0, false);
    // Reaching the last frame means no further hit restarted the display: the combo is over, so
    // the battle's count is cleared along with the label.
    timeline->setLastFrameCallback([combo]() {
        if (GameBLL* battle = GameBLL::existing())
            battle->resetComboCount();
        combo->setVisible(false);
        combo->stopAllActions();
    });
    comboNode_->runAction(timeline);
}

// Undoes the three changes setButtonProgressTimer makes to lock a button.
void GameUILayer::setSkillButtonTouchEnabled(engine::Button* button) {
    if (!button)
        return;
    button->setTouchEnabled(true);
    button->setBright(true);
    button->setColor(kWhite);
}

// Locks the button and shows a dial running from startPercent to 100 within the given seconds; 0
// or less means the skill's full cool-down. The skill is the current main hero's, found by the
// button's tag. As the button is locked first, each way out must either enable it or leave an
// action that will.
void GameUILayer::setButtonProgressTimer(engine::Button* button, float seconds, float startPercent) {
    if (!button)
        return;
    button->setTouchEnabled(false);
    button->setBright(false);
    button->setColor(kRed);
    GameBLL* battle = GameBLL::existing();
    HeroBase* hero = battle ? battle->getMainHero() : nullptr;
    const SkillModel* skill = hero ? hero->getSkill(button->tag()) : nullptr;
    if (seconds <= 0.0f)
        seconds = skill ? skill->cooldown : 0.0f;
    if (!(seconds > 0.0f)) {
        // A skill without a cool-down is usable again at once: no dial.
        setSkillButtonTouchEnabled(button);
        return;
    }
    engine::Sprite* icon = skill && skill->icon[0] != '\0' ? engine::Sprite::create(skill->icon) : nullptr;
    engine::ProgressNode* dial =
        icon ? engine::ProgressNode::create(icon, engine::ProgressNode::Type::Radial) : nullptr;
    // The callback holds its own reference, so the button is still there when the action fires.
    engine::Retained<engine::Button> keep(button);
    engine::Callback* done =
        engine::Callback::create([this, keep]() { setSkillButtonTouchEnabled(keep.get()); });
    if (!dial) {
        // No picture for a dial: the button still comes back when the cooldown is over.
        engine::Node* holder = engine::Node::create();
        holder->setTag(kCooldownTag);
        button->addChild(holder);
        holder->runAction(
            engine::Sequence::create({engine::Delay::create(seconds), done, engine::RemoveSelf::create()}));
        return;
    }
    const engine::Size size = button->contentSize();
    dial->setPosition(size.width * 0.5f, size.height * 0.5f);
    dial->setPercentage(startPercent);
    dial->setTag(kCooldownTag);
    // The dial and its green countdown keep their own colours over the red of the cooling button.
    dial->setCascadeColor(false);
    button->addChild(dial);
    engine::TextWidget* countdown = engine::TextWidget::create("", "", 24.0f);
    if (countdown) {
        countdown->setColor({0, 255, 0, 255});
        countdown->setPosition(dial->contentSize().width * 0.5f, dial->contentSize().height * 0.5f);
        dial->addChild(countdown);
    }
    YvProgressTo* fill = YvProgressTo::create(seconds, 100.0f, countdown);
    // Without the fill action nothing would ever end the cool-down, so the button is given back at
    // once and the dial removed.
    if (!fill) {
        setSkillButtonTouchEnabled(button);
        dial->removeFromParent(true);
        return;
    }
    // The order matters: the button is enabled before the dial, which runs this sequence, removes
    // itself.
    dial->runAction(engine::Sequence::create({fill, done, engine::RemoveSelf::create()}));
}

void GameUILayer::updateSwitchButton() {
    GameBLL* battle = GameBLL::existing();
    // Shown for two or more heroes. Without a battle it is hidden, and stays so until this is
    // called again.
    if (switchButton_)
        switchButton_->setVisible(battle && battle->getHeroes().size() > 1);
}

// Rebuilds the skill buttons for the current main hero: each one is cleared and enabled, then
// locked again if that hero's skill is still cooling.
void GameUILayer::refreshSkillButtons() {
    GameBLL* battle = GameBLL::existing();
    HeroBase* hero = battle ? battle->getMainHero() : nullptr;
    for (const auto& held : skillButtons_) {
        engine::Button* button = held.get();
        // Old dials go first, as many as there are. One left from the previous hero would enable
        // the button at its own end, while the new hero's skill may still be cooling.
        while (button->childByTag(kCooldownTag))
            button->removeChildByTag(kCooldownTag, true);
        setSkillButtonTouchEnabled(button);
        const SkillModel* skill = hero ? hero->getSkill(button->tag()) : nullptr;
        // A full cool-down of 0 or less is skipped too, as it is the divisor below.
        if (!skill || skill->cooldownLeft <= 0.0f || skill->cooldown <= 0.0f)
            continue;
        // With 2 s left of 8 the dial starts at 100 - 25 = 75 percent and fills the rest in 2 s.
        setButtonProgressTimer(button, skill->cooldownLeft,
                               100.0f - skill->cooldownLeft / skill->cooldown * 100.0f);
    }
}
