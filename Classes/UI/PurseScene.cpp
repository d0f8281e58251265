#include "Classes/UI/PurseScene.h"

#include <algorithm>
#include <new>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/UpgradeSystem.h"
#include "Classes/UI/SegmentNumber.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr engine::Color kBackground{22, 26, 42};
constexpr engine::Color kGold{250, 200, 40};
constexpr engine::Color kDiamond{90, 220, 250};
constexpr engine::Color kOwnedPanel{58, 70, 112};
constexpr engine::Color kLockedPanel{40, 40, 48};
constexpr engine::Color kPickedFrame{250, 200, 40};
constexpr engine::Color kFigure{240, 240, 240};
constexpr engine::Color kDimFigure{150, 150, 160};
constexpr engine::Color kBarBack{24, 24, 28};
constexpr engine::Color kBarFill{90, 210, 90};

constexpr float kPanelWidth = 220.0f;
constexpr float kPanelHeight = 420.0f;
constexpr float kPanelGap = 25.0f;
constexpr float kPanelsLeft = 40.0f;
constexpr float kPanelsBottom = 90.0f;

void addSolid(engine::Node* parent, engine::Color color, engine::Rect box, const char* name = nullptr) {
    engine::SolidLayer* layer = engine::SolidLayer::create(color, box.size);
    if (!layer)
        return;
    layer->setPosition(box.origin);
    if (name)
        layer->setName(name);
    parent->addChild(layer);
}

void addNumber(engine::Node* parent, int value, float height, engine::Color color, engine::Point lowerLeft,
               const std::string& name) {
    SegmentNumber* number = SegmentNumber::create(value, height, color);
    if (!number)
        return;
    number->setPosition(lowerLeft);
    number->setName(name);
    parent->addChild(number);
}

// Gold coin picture when the resources have it, else a gold square.
void addCoin(engine::Node* parent, engine::Point centre) {
    if (engine::Sprite* coin = engine::Sprite::create("imgs/jinbi_2.png")) {
        coin->setPosition(centre);
        const float side = std::max(coin->contentSize().width, coin->contentSize().height);
        if (side > 0.0f)
            coin->setScale(56.0f / side);
        parent->addChild(coin);
        return;
    }
    addSolid(parent, kGold, {centre.x - 26, centre.y - 26, 52, 52});
}

void addDiamond(engine::Node* parent, engine::Point centre) {
    engine::SolidLayer* gem = engine::SolidLayer::create(kDiamond, {40, 40});
    if (!gem)
        return;
    gem->setAnchorPoint({0.5f, 0.5f});
    gem->setPosition(centre.x - 20, centre.y - 20);
    gem->setRotation(45.0f);
    parent->addChild(gem);
}

void addHeroPanel(engine::Node* parent, int index, const HeroModel& stored, bool bought, bool picked) {
    // Derived values are recomputed from the record, whatever the file holds in them.
    HeroModel hero = stored;
    UpgradeSystem::calculationHeroData(&hero);

    const float left = kPanelsLeft + static_cast<float>(index) * (kPanelWidth + kPanelGap);
    engine::Node* panel = engine::Node::create();
    if (!panel)
        return;
    panel->setName("hero_" + std::to_string(index));
    panel->setPosition(left, kPanelsBottom);
    panel->setContentSize({kPanelWidth, kPanelHeight});
    parent->addChild(panel);

    if (picked)
        addSolid(panel, kPickedFrame, {-6, -6, kPanelWidth + 12, kPanelHeight + 12}, "picked");
    addSolid(panel, bought ? kOwnedPanel : kLockedPanel, {0, 0, kPanelWidth, kPanelHeight});
    // Slot number (hero id) at the top, the level large in the middle.
    addNumber(panel, hero.id, 36, kDimFigure, {20, kPanelHeight - 56}, "id");
    addNumber(panel, hero.level, 110, bought ? kFigure : kDimFigure, {24, 190}, "level");

    // Experience toward the next level: a bar, with the figure below it.
    const float barWidth = kPanelWidth - 40;
    addSolid(panel, kBarBack, {20, 130, barWidth, 22});
    const float share =
        hero.experienceNeeded > 0
            ? std::clamp(static_cast<float>(hero.experience) / hero.experienceNeeded, 0.0f, 1.0f)
            : 0.0f;
    if (share > 0.0f)
        addSolid(panel, kBarFill, {20, 130, barWidth * share, 22}, "experience_bar");
    addNumber(panel, hero.experience, 40, kFigure, {20, 60}, "experience");
    addNumber(panel, hero.experienceNeeded, 24, kDimFigure, {20, 20}, "experience_needed");
}

}  // namespace

PurseScene* PurseScene::create() {
    PurseScene* scene = new (std::nothrow) PurseScene();
    if (scene && scene->init()) {
        scene->releaseLater();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool PurseScene::init() {
    if (!Scene::init())
        return false;
    setName("PurseScene");
    refresh();
    return true;
}

void PurseScene::refresh() {
    removeAllChildren();
    addSolid(this, kBackground, {0, 0, 1280, 720});

    PlayerBLL* player = PlayerBLL::create();
    if (!player)
        return;
    addCoin(this, {70, 650});
    addNumber(this, player->getPlayerGold(), 60, kGold, {120, 620}, "gold");
    addDiamond(this, {660, 650});
    addNumber(this, player->getPlayerDia(), 60, kDiamond, {710, 620}, "diamonds");

    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    if (!heroes || !heroes->isLoaded())
        return;  // the store has logged why; no hero is shown
    for (int index = 0; index < HeroModelBLL::getModelSize(); ++index)
        addHeroPanel(this, index, heroes->modelData[index], player->getIsBuyHero(index),
                     player->getIsSelectHero(index));
}
