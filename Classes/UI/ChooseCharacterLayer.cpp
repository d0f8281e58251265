/*
 * Shows the hero cards, keeps the player's picks in the player record and starts a normal or a
 * trial battle. The layer holds no copy of the picks: card looks, the pick limit and the battle
 * list are read from PlayerBLL each time they are needed. Starting either kind of battle first
 * fills the hero list and the trial flag in LevelBLL and then sends the loading event through
 * send(). The purchase offer reports back through two callbacks, one for the trial and one that
 * redraws the cards.
 */
#include "Classes/UI/ChooseCharacterLayer.h"

#include <cstdio>
#include <new>
#include <string>

#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/UI/PopBase.h"
#include "Classes/UI/PopBuyHeroLayer.h"
#include "Classes/UI/PopTipsLayer.h"
#include "Classes/YvSystem.h"
#include "YvLib/YvVec2Make.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Timeline.h"

namespace {

// Where the lock picture sits on each hero card, by hero index.
constexpr engine::Point kLockPositions[ChooseCharacterLayer::kHeroes] = {
    {220.0f, 70.0f}, {65.0f, 90.0f}, {195.0f, 80.0f}, {80.0f, 55.0f}};

// Hero index 0 is "Button_juese_1" and index 3 is "Button_juese_4".
std::string heroButtonName(int index) {
    char name[32];
    std::snprintf(name, sizeof(name), "Button_juese_%d", index + 1);
    return name;
}

bool isHero(int index) {
    return index >= 0 && index < ChooseCharacterLayer::kHeroes;
}

}  // namespace

engine::Scene* ChooseCharacterLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    ChooseCharacterLayer* layer = create();
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

ChooseCharacterLayer* ChooseCharacterLayer::create() {
    return engine::finishCreate(new (std::nothrow) ChooseCharacterLayer(),
                                [](ChooseCharacterLayer* layer) { return layer->init(); });
}

bool ChooseCharacterLayer::init() {
    // A missing layout does not fail the layer: the particles are still added, and setDataView()
    // skips every card because heroButton() returns null without a root.
    root_ = PopHelpers::loadLayout("ChooseCharacterLayer.csb");
    if (root_) {
        addChild(root_);
        if (engine::Timeline* timeline = engine::LayoutReader::createTimeline("ChooseCharacterLayer.csb")) {
            timeline->play(0, false);
            root_->runAction(timeline);
        }
        if (auto* back = engine::LayoutReader::find<engine::Button>(root_, "Button_fanhui")) {
            back->setTouchEnabled(true);
            back->setTouchCallback([this](engine::Widget* w, int phase) { backOnTouch(w, phase); });
            back->setBackButton(true);
        }
        if (auto* start = engine::LayoutReader::find<engine::Button>(root_, "Button_kaishi")) {
            start->setTouchEnabled(true);
            start->setTouchCallback([this](engine::Widget* w, int phase) { startOnTouch(w, phase); });
            // The picks are kept from the last time: the focus opens on start.
            start->setMainButton(true);
        }
    }
    if (engine::ParticleSystem* particles = engine::ParticleSystem::create("imgs/kaipian_lizi_2.plist")) {
        particles->setPosition(YvVec2Make(0.5f, 0.3f));
        addChild(particles, kParticleZOrder);
    }
    setDataView();
    return true;
}

// Filters the stored picks on each call instead of trusting them: an index outside 0..3 or a hero
// that is not bought is dropped, and the rest keep the order of the record. Stored picks 1, 4 and
// 3, with 1 and 3 bought, give 1 and 3. Collection stops at kMaxPicks.
std::vector<int> ChooseCharacterLayer::battleHeroes() {
    PlayerBLL* player = PlayerBLL::create();
    std::vector<int> heroes;
    for (int index : player->getSelectMainHero()) {
        if (!isHero(index) || !player->getIsBuyHero(index))
            continue;
        heroes.push_back(index);
        if (static_cast<int>(heroes.size()) == kMaxPicks)
            break;
    }
    return heroes;
}

engine::Button* ChooseCharacterLayer::heroButton(int index) const {
    if (!root_ || !isHero(index))
        return nullptr;
    return engine::LayoutReader::find<engine::Button>(root_, heroButtonName(index));
}

// Can be called again at any time, as after a purchase. The children of each card are removed
// first, so a lock from an earlier call does not stay on a hero that has been bought since or pile
// up on one that has not.
void ChooseCharacterLayer::setDataView() {
    PlayerBLL* player = PlayerBLL::create();
    for (int i = 0; i < kHeroes; ++i) {
        engine::Button* button = heroButton(i);
        if (!button)
            continue;
        button->removeAllChildren();
        button->setTouchEnabled(true);
        button->setTouchCallback([this](engine::Widget* w, int phase) { playerBtnOnTouch(w, phase); });
        button->setTag(i);
        // The picked state is shown by the button's non-bright look, so the flag is inverted here
        // and again after a touch.
        button->setBright(!player->getIsSelectHero(i));
        if (!player->getIsBuyHero(i)) {
            if (engine::Sprite* lock = engine::Sprite::create("imgs/suo_1.png")) {
                lock->setName("lock");
                lock->setPosition(kLockPositions[i]);
                button->addChild(lock);
            }
        }
    }
}

// A bought hero toggles between picked and unpicked; one not yet bought opens the offer instead.
// The limit is counted on battleHeroes(), so a stored pick that cannot fight does not use up a
// place. Unpicking is tested before the limit, which lets a player with two picks drop one.
void ChooseCharacterLayer::playerBtnOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2 || !sender)
        return;
    PopHelpers::playTouchSound();
    const int index = sender->tag();
    if (!isHero(index))
        return;
    PlayerBLL* player = PlayerBLL::create();
    auto* button = dynamic_cast<engine::Button*>(sender);
    if (player->getIsBuyHero(index)) {
        if (player->getIsSelectHero(index)) {
            player->setUnSelectHero(index);
        } else if (static_cast<int>(battleHeroes().size()) >= kMaxPicks) {
            PopTipsLayer::addTipLayer(this, "只能选择2位英雄！");
            return;
        } else {
            player->setSelectHero(index);
        }
        // The look follows what was saved, not what was asked for.
        if (button)
            button->setBright(!player->getIsSelectHero(index));
        return;
    }
    PopBuyHeroLayer* pop = PopBuyHeroLayer::create();
    if (!pop)
        return;
    // The index has to be set before the trial callback runs, since testHero() reads the hero back
    // from the pop-up.
    pop->setHeroIndex(index);
    pop->tryCallback = [this](PopBuyHeroLayer* offer) { testHero(offer); };
    pop->buyCallback = [this](PopBuyHeroLayer*) { setDataView(); };
    addChild(pop, kPopZOrder);
}

void ChooseCharacterLayer::startOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2)
        return;
    PopHelpers::playTouchSound();
    LevelBLL* level = LevelBLL::instance();
    // This is a reference to LevelBLL's own list, so clearing it takes effect even when the method
    // leaves early: a start without heroes leaves no heroes of an earlier battle behind.
    std::vector<int>& list = level->getHeroList();
    list.clear();
    const std::vector<int> heroes = battleHeroes();
    if (heroes.empty()) {
        PopTipsLayer::addTipLayer(this, "请选择英雄！");
        return;
    }
    // Clears the flag that testHero() sets; otherwise a battle started after a trial would still
    // count as one.
    level->setIsTryGame(false);
    list = heroes;
    send(EventLoading);
}

void ChooseCharacterLayer::testHero(PopBuyHeroLayer* pop) {
    if (!pop || !isHero(pop->getHeroIndex())) {
        ENGINE_LOG_WARN("ui", "ChooseCharacterLayer::testHero: no hero to try (index %d)",
                        pop ? pop->getHeroIndex() : -1);
        return;
    }
    // The picks in the player record are left alone. An offer for hero 2 makes the battle list
    // exactly {2}, replacing whatever it held.
    LevelBLL* level = LevelBLL::instance();
    level->setIsTryGame(true);
    level->getHeroList().clear();
    level->getHeroList().push_back(pop->getHeroIndex());
    send(EventLoading);
}

void ChooseCharacterLayer::backOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2)
        return;
    PopHelpers::playTouchSound();
    send(EventMainMap);
}

// Single exit for start, trial and back: a set route replaces the scene router, it does not run in
// addition to it.
void ChooseCharacterLayer::send(YvEvent event) {
    if (route)
        route(event);
    else
        YvSystem::getInstance()->sendEvent(event);
}
