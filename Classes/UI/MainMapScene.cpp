/*
 * Builds the main map and keeps its figures and its single open pop-up up to date. Buttons lead by
 * name through the kButtons table to a function that makes the screen, portals by tag to a level
 * pop-up, and both end in openPopup, which admits one at a time. Screens from the table get a
 * callback from refresher(), through which a purchase or change made in them leads back to
 * updateLabel. That re-reads the player record and lets showFigure count each label from the
 * number it shows to the new one.
 */
#include "Classes/UI/MainMapScene.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "Classes/GameBLL/GameObjectFactory.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/Saturate.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/UI/BossLevelLayer.h"
#include "Classes/UI/DayRewardLayer.h"
#include "Classes/UI/EquipLayer.h"
#include "Classes/UI/EquipUpgradeLayer.h"
#include "Classes/UI/LevelLayer.h"
#include "Classes/UI/LotteryLayer.h"
#include "Classes/UI/PopBase.h"
#include "Classes/UI/SettingsLayer.h"
#include "Classes/UI/ShopLayer.h"
#include "Classes/UI/SkillUpgradeLayer.h"
#include "YvLib/YvDynamicLabel.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Rotate.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelText.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BitmapTextWidget.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Timeline.h"

namespace {

// The hero record index that has no hero class.
constexpr int kClasslessHero = 4;

// A pop-up of the class `Pop` with the map's refresh as its callback; null (logged by the class) when it
// cannot be built.
template <typename Pop>
PopBase* withCallback(const MainMapScene& map) {
    // Returning the base type gives each instantiation the same signature, which is what lets
    // kButtons hold them as plain function pointers.
    Pop* pop = Pop::create();
    if (pop)
        pop->callback = map.refresher();
    return pop;
}

// The same for the equipment screens, which also refresh the map as they close.
template <typename Pop>
PopBase* withCloseCallback(const MainMapScene& map) {
    Pop* pop = Pop::create();
    if (pop) {
        // Two separate callbacks, both guarded by refresher(), so either may fire late without
        // reaching a map that has gone.
        pop->callback = map.refresher();
        pop->closeCallback = map.refresher();
    }
    return pop;
}

// The screens of the map's buttons. A new screen is one row here (and a button of that name in the map's
// layout).
struct ScreenButton {
    // Must match the widget name in the layout exactly; it is both what init binds and what
    // openScreen compares.
    const char* button;
    // Used only in the log line for a screen that could not be opened.
    const char* screen;
    PopBase* (*make)(const MainMapScene&);
};

// One screen may have several buttons, as the shop does, but a button name may appear only once:
// openScreen stops at the first match.
constexpr ScreenButton kButtons[] = {
    {"Button_gongneng_1", "equipment screen", &withCloseCallback<EquipLayer>},
    {"Button_gongneng_2", "equipment upgrade screen", &withCloseCallback<EquipUpgradeLayer>},
    {"Button_gongneng_3", "skill upgrade screen", &withCallback<SkillUpgradeLayer>},
    {"Button_gongneng_4", "lottery", &withCallback<LotteryLayer>},
    {"Button_gongneng_5", "shop", &withCallback<ShopLayer>},
    {"Button_gongneng_6", "daily sign-in", &withCallback<DayRewardLayer>},
    {"Button_tianjia_1", "shop", &withCallback<ShopLayer>},
    {"Button_tianjia_2", "shop", &withCallback<ShopLayer>},
    {"Button_shezhi", "settings", &withCallback<SettingsLayer>},
};

// The whole number at the start of `node`'s text (0 for none, or for a node without text).
int shownNumber(const engine::Node* node) {
    // The cast also yields null for a null node, so both cases end in 0.
    const auto* text = dynamic_cast<const engine::LabelText*>(node);
    if (!text)
        return 0;
    // Reads up to the first character that is not part of the number: "1200" gives 1200, text
    // without a leading number gives 0. Values beyond int are clamped below rather than wrapped.
    const long long value = std::strtoll(text->text().c_str(), nullptr, 10);
    return saturate::toInt32(static_cast<int64_t>(value));
}

}  // namespace

engine::Scene* MainMapScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    MainMapScene* map = create();
    if (!scene || !map)
        return nullptr;
    scene->setName(kSceneName);
    scene->addChild(map);
    return scene;
}

MainMapScene* MainMapScene::create() {
    return engine::finishCreate(new (std::nothrow) MainMapScene(),
                                [](MainMapScene* map) { return map->init(); });
}

MainMapScene* MainMapScene::of(const engine::Node* scene) {
    if (!scene)
        return nullptr;
    // Goes by class, not by name or position, so other children of the scene do not matter.
    for (engine::Node* child : scene->children())
        if (auto* map = dynamic_cast<MainMapScene*>(child))
            return map;
    return nullptr;
}

// Empties the shared slot before self_ itself is released: a callback that has already locked the
// slot then finds null, and one that comes later fails at lock().
MainMapScene::~MainMapScene() {
    *self_ = nullptr;
}

bool MainMapScene::init() {
    if (!engine::Layer::init())
        return false;
    setName("MainMapLayer");
    root_ = PopHelpers::loadLayout(kLayout);
    if (root_) {
        addChild(root_);
        if (engine::Timeline* timeline = engine::LayoutReader::createTimeline(kLayout)) {
            // The glow's breathing is drawn as one cycle; it goes on for as long as the map is up.
            timeline->play(0, true);
            root_->runAction(timeline);
        }
        // The label pointers stay null when the layout lacks them; showFigure skips a null label,
        // so the map works without it.
        power_ = engine::LayoutReader::find<engine::BitmapTextWidget>(root_, "BitmapFontLabel_zhanli");
        for (int i = 1; i <= kRings; ++i) {
            auto* ring = engine::LayoutReader::find<engine::Widget>(root_, "Image_yuan_" + std::to_string(i));
            if (!ring)
                continue;
            // A one-second turn of 10 degrees repeated for ever, which makes a full circle in 36
            // seconds.
            if (engine::TimedAction* turn = engine::Rotate::createBy(1.0f, kRingDegreesPerSecond))
                if (engine::RepeatForever* forever = engine::RepeatForever::create(turn))
                    ring->runAction(forever);
        }
        for (const ScreenButton& row : kButtons) {
            // The handler keeps its own copy of the name, since one method serves all rows and the
            // name is how it tells them apart.
            const std::string name = row.button;
            PopHelpers::bindButton(
                root_, name, [this, name](engine::Widget* w, int phase) { buttonOnTouch(w, phase, name); });
        }
        // The tag is what levelMapOnTouch decides by: 3 opens the boss levels, 1 and 2 the normal
        // ones.
        for (int tag = 3; tag >= 1; --tag) {
            if (engine::Widget* portal = PopHelpers::bindButton(
                    root_, "Button_guanka_" + std::to_string(tag),
                    [this](engine::Widget* w, int phase) { levelMapOnTouch(w, phase); }))
                portal->setTag(tag);
        }
        // Keys: the focus opens on the middle level map ("继续冒险"); the map has no way back.
        if (auto* onward = engine::LayoutReader::find<engine::Widget>(root_, "Button_guanka_2"))
            onward->setMainButton(true);
        gold_ = engine::LayoutReader::find<engine::TextWidget>(root_, "Text_jinbishuliang");
        diamonds_ = engine::LayoutReader::find<engine::TextWidget>(root_, "Text_zuanshishu");
    }
    // Has to follow the lookups above, because it writes only to labels already found.
    updateLabel();
    SoundBLL::getInstance()->playbackground(kMusic);
    return true;
}

std::function<void()> MainMapScene::refresher() const {
    // Captures a weak pointer to the slot, not the map: the callback neither keeps the map alive
    // nor holds a pointer that could dangle.
    std::weak_ptr<MainMapScene*> self = self_;
    return [self] {
        if (const std::shared_ptr<MainMapScene*> map = self.lock(); map && *map)
            (*map)->updateLabel();
    };
}

int MainMapScene::totalPower() {
    PlayerBLL* player = PlayerBLL::create();
    if (!player)
        return 0;
    // Summed in 64 bits and clamped on return, so several large powers cannot overflow int on the
    // way.
    int64_t sum = 0;
    for (int index = 0; index < HeroModelBLL::getModelSize(); ++index) {
        // The index without a class is skipped before the factory is asked for it, and so are
        // heroes the player has not bought.
        if (index == kClasslessHero || !player->getIsBuyHero(index))
            continue;
        HeroBase* hero = GameObjectFactory::getHero(index);
        if (!hero)
            continue;  // the factory has logged why
        sum += hero->getHeroModel()->power;
    }
    return saturate::toInt32(sum);
}

void MainMapScene::showFigure(engine::Node* label, int value) {
    if (!label)
        return;
    // A count still running would go on writing its own end figure over this one.
    label->stopActionByTag(kCountActionTag);
    // The start value is read from the label, so a count cut short goes on from the figure on
    // screen. With 30000 shown and a new value of 10000 it counts down from 30000; with 0 shown
    // the new value is written at once.
    const int shown = shownNumber(label);
    if (shown < 1) {
        YvDynamicLabel::setNodeText(label, std::to_string(value));
        return;
    }
    YvDynamicLabel* count = YvDynamicLabel::create(kCountSeconds, shown, value);
    if (!count) {
        YvDynamicLabel::setNodeText(label, std::to_string(value));
        return;
    }
    // This tag is how the next call finds and stops a count that is still running.
    count->setTag(kCountActionTag);
    label->runAction(count);
}

void MainMapScene::updateLabel() {
    PlayerBLL* player = PlayerBLL::create();
    // Without a player record gold and diamonds keep the figures they show.
    if (player) {
        showFigure(gold_, player->getPlayerGold());
        showFigure(diamonds_, player->getPlayerDia());
    }
    // Tested here although showFigure accepts null, because totalPower builds a hero for each one
    // bought, which is wasted work without a label.
    if (power_)
        showFigure(power_, totalPower());
}

PopBase* MainMapScene::openedPopup() const {
    // opened_ may still hold a pop-up that has closed. The reference keeps the pointer valid, and
    // the parent tells the two states apart: a pop-up that removed itself is no longer a child of
    // the map.
    PopBase* pop = opened_.get();
    return pop && pop->parent() == this ? pop : nullptr;
}

bool MainMapScene::openPopup(PopBase* pop) {
    if (!pop)
        return false;
    if (PopBase* open = openedPopup()) {
        ENGINE_LOG_INFO("mainmap", "the %s pop-up is still open; %s is not opened", open->popName(),
                        pop->popName());
        return false;
    }
    // Replaces the reference to the previous pop-up, which by now has closed; it is held until
    // this point and not let go at closing time.
    opened_.reset(pop);
    addChild(pop);
    return true;
}

void MainMapScene::openScreen(const std::string& button) {
    for (const ScreenButton& row : kButtons) {
        // A name without a row falls through the loop and opens nothing.
        if (button != row.button)
            continue;
        // False covers both a screen that could not be built, since openPopup refuses null, and
        // one turned away because another is open.
        if (!openPopup(row.make(*this)))
            ENGINE_LOG_WARN("mainmap", "%s: the %s could not be opened", row.button, row.screen);
        return;
    }
}

void MainMapScene::buttonOnTouch(engine::Widget* sender, int phase, const std::string& name) {
    PopHelpers::tint(sender, phase);
    if (phase != 2)
        return;
    // The sound acknowledges the release even when an open pop-up then blocks the button.
    PopHelpers::playTouchSound();
    // A pop-up already open takes the release: the button does nothing (and builds nothing).
    if (openedPopup())
        return;
    openScreen(name);
}

void MainMapScene::levelMapOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2 || !sender)
        return;
    PopHelpers::playTouchSound();
    // Tested before the create calls below, so no level pop-up is built just to be refused.
    if (openedPopup())
        return;
    if (sender->tag() == 3)
        openPopup(BossLevelLayer::create());
    else
        openPopup(LevelLayer::create());
}
