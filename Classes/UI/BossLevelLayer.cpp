/*
 * Builds the boss map pop-up from its layout, gives the level buttons one shared touch handler and
 * passes a pick on through LevelBLL. The tag set while building is what links a button to its
 * level: the handler reads nothing else from the sender. A pick writes the boss flag and the level
 * id first and sends the event last, so both are in place whatever the receiver does with it.
 */
#include "Classes/UI/BossLevelLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/YvSystem.h"
#include "engine/base/Factory.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"

namespace {

// Layout names count from 1 while levels and tags count from 0, so level 0 is "Button_guanka_1"
// and level 4 is "Button_guanka_5".
std::string bossButtonName(int i) {
    char name[32];
    std::snprintf(name, sizeof(name), "Button_guanka_%d", i + 1);
    return name;
}

}  // namespace

BossLevelLayer* BossLevelLayer::create() {
    return engine::finishCreate(new (std::nothrow) BossLevelLayer(),
                                [](BossLevelLayer* layer) { return layer->init(); });
}

bool BossLevelLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("LevelBossLayer.csb");
    if (!root_)
        return true;  // logged; the pop-up still dims and can be closed by key
    addChild(root_);
    // A negative id is raised to 0, so level 0 is never locked. An id of 2 opens levels 0 to 2,
    // locks 3 and 4 and puts the focus on 2; an id of 7 locks nothing and the focus stops at 4.
    const int open = std::max(0, PlayerBLL::create()->getOpenLevelID(true));
    for (int i = 0; i < kBossLevels; ++i) {
        engine::Button* button = engine::LayoutReader::find<engine::Button>(root_, bossButtonName(i));
        if (!button)
            continue;
        button->setTag(i);
        button->setTouchEnabled(true);
        button->setTouchCallback([this](engine::Widget* w, int phase) { levelButtonOnTouch(w, phase); });
        // The focus opens on the highest open boss level.
        PopHelpers::markButton(button, i == std::min(open, kBossLevels - 1), false);
        if (i > open) {
            button->setTouchEnabled(false);
            if (engine::Sprite* lock = engine::Sprite::create("imgs/tb_xiaoguan_suo.png")) {
                lock->setName("lock");
                lock->setPosition(button->contentSize().width / 2.0f, button->contentSize().height / 2.0f);
                button->addChild(lock, kLockZOrder);
            }
        }
    }
    if (auto* close = engine::LayoutReader::find<engine::Button>(root_, "Button_Close")) {
        close->setTouchEnabled(true);
        close->setTouchCallback([this](engine::Widget* w, int phase) { closeOnTouch(w, phase); });
        PopHelpers::markButton(close, false, true);
    }
    return true;
}

engine::Button* BossLevelLayer::levelButton(int i) const {
    return root_ ? engine::LayoutReader::find<engine::Button>(root_, bossButtonName(i)) : nullptr;
}

// The tint follows every phase, but phase 2 alone makes the pick. The level is clamped to 0..4, so
// a sender with a stray tag still yields a valid record index.
void BossLevelLayer::levelButtonOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2 || !sender)
        return;
    PopHelpers::playTouchSound();
    const int level = std::clamp(sender->tag(), 0, kBossLevels - 1);
    LevelBLL::instance()->setIsBossLevel(true);
    LevelBLL::instance()->setPlayerSelecLevelID(level);
    if (route)
        route(EventChooseHero);
    else
        YvSystem::getInstance()->sendEvent(EventChooseHero);
}

void BossLevelLayer::closeOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        onBackKey();
}

void BossLevelLayer::onBackKey() {
    PopHelpers::playTouchSound();
    removeFromParent();
}
