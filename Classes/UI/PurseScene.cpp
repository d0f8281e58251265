/*
 * Draws the purse and a row of hero panels from rectangles, labels and a coin picture. refresh()
 * throws away the children and builds the whole screen again from PlayerBLL and HeroModelBLL, so
 * no widget is kept or updated in place. The helpers each add their element to a given parent and
 * skip it when it cannot be created, so a missing font or picture costs that element and not the
 * scene.
 */
#include "Classes/UI/PurseScene.h"

#include <algorithm>
#include <new>
#include <string>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/UpgradeSystem.h"
#include "engine/base/Factory.h"
#include "engine/scene/Label.h"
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

// One panel and its gap take 245 points, so five panels run from 40 to 40 + 4 * 245 + 220 = 1240,
// which leaves the same 40 points free on the right of the 1280-wide background.
constexpr float kPanelWidth = 220.0f;
constexpr float kPanelHeight = 420.0f;
constexpr float kPanelGap = 25.0f;
constexpr float kPanelsLeft = 40.0f;
constexpr float kPanelsBottom = 90.0f;

// The box is given in the parent's coordinates by its lower-left corner and size; an empty name
// leaves the layer unnamed.
void addSolid(engine::Node* parent, engine::Color color, engine::Rect box, const std::string& name = {}) {
    engine::SolidLayer* layer = engine::SolidLayer::create(color, box.size);
    if (!layer)
        return;
    layer->setPosition(box.origin);
    if (!name.empty())
        layer->setName(name);
    parent->addChild(layer);
}

// A label whose left end, at mid-height, sits at `leftMiddle`.
void addText(engine::Node* parent, const std::string& text, float size, engine::Color color,
             engine::Point leftMiddle, const std::string& name) {
    engine::Label* label = engine::Label::create(text, size);
    if (!label)
        return;  // the font is missing: logged by the label
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(leftMiddle);
    label->setColor(color);
    label->setName(name);
    parent->addChild(label);
}

// Gold coin picture when the resources have it, else a gold square.
void addCoin(engine::Node* parent, engine::Point centre) {
    if (engine::Sprite* coin = engine::Sprite::create("imgs/jinbi_2.png")) {
        coin->setPosition(centre);
        // Fitting the longer side to 56 points keeps the proportions: a 112 x 80 picture is scaled
        // by 0.5 to 56 x 40. A picture without size is left unscaled, which avoids a division by
        // zero.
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
    // Subtracting half of the 40-point side turns the centre into the lower-left corner. Turned by
    // 45 degrees, the square is about 57 points across its corners, close to the coin's 56.
    gem->setPosition(centre.x - 20, centre.y - 20);
    gem->setRotation(45.0f);
    parent->addChild(gem);
}

void addHeroPanel(engine::Node* parent, int index, const HeroModel& stored, bool bought, bool picked) {
    // Derived values are recomputed from the record, whatever the file holds in them.
    HeroModel hero = stored;
    // Works on the local copy, so drawing never alters the loaded record.
    UpgradeSystem::calculationHeroData(&hero);
    // The name is a fixed-size array from the record and may fill it completely; the forced last
    // zero keeps the conversion to a string inside the array.
    hero.name[sizeof hero.name - 1] = '\0';

    const std::string prefix = "hero_" + std::to_string(index);
    // Index 2, for example, starts at 40 + 2 * 245 = 530.
    const float left = kPanelsLeft + static_cast<float>(index) * (kPanelWidth + kPanelGap);
    engine::Node* panel = engine::Node::create();
    if (!panel)
        return;
    panel->setName(prefix);
    panel->setPosition(left, kPanelsBottom);
    panel->setContentSize({kPanelWidth, kPanelHeight});
    parent->addChild(panel);

    // A solid 6 points larger on every side, added before the panel, which then covers its middle
    // and leaves a border.
    if (picked)
        addSolid(panel, kPickedFrame, {-6, -6, kPanelWidth + 12, kPanelHeight + 12}, prefix + "_picked");
    addSolid(panel, bought ? kOwnedPanel : kLockedPanel, {0, 0, kPanelWidth, kPanelHeight});

    const engine::Color text = bought ? kFigure : kDimFigure;
    addText(panel, hero.name, 34, text, {20, kPanelHeight - 44}, prefix + "_name");
    // The picked wording appears only for a bought hero; the frame above depends on the picked
    // mark alone.
    addText(panel, bought ? (picked ? "已拥有 · 出战" : "已拥有") : "未拥有", 22, kDimFigure,
            {20, kPanelHeight - 88}, prefix + "_owned");
    addText(panel, "等级 " + std::to_string(hero.level), 44, text, {20, 230}, prefix + "_level");

    // Experience toward the next level: a bar, with the figures below it.
    const float barWidth = kPanelWidth - 40;
    addSolid(panel, kBarBack, {20, 130, barWidth, 22});
    // The cast comes before the division, which would otherwise drop the fraction. 50 of 200 gives
    // 0.25, a bar 45 of 180 points wide; a need of zero or less gives an empty bar, and experience
    // beyond the need stops at full width.
    const float share =
        hero.experienceNeeded > 0
            ? std::clamp(static_cast<float>(hero.experience) / hero.experienceNeeded, 0.0f, 1.0f)
            : 0.0f;
    if (share > 0.0f)
        addSolid(panel, kBarFill, {20, 130, barWidth * share, 22}, prefix + "_experience_bar");
    addText(panel, "经验 " + std::to_string(hero.experience) + "/" + std::to_string(hero.experienceNeeded),
            24, text, {20, 95}, prefix + "_experience");
}

}  // namespace

PurseScene* PurseScene::create() {
    return engine::finishCreate(new (std::nothrow) PurseScene(),
                                [](PurseScene* scene) { return scene->init(); });
}

bool PurseScene::init() {
    if (!Scene::init())
        return false;
    setName("PurseScene");
    refresh();
    return true;
}

void PurseScene::refresh() {
    // Clearing first makes repeated calls possible without a second set of figures and names on
    // top of the old one.
    removeAllChildren();
    addSolid(this, kBackground, {0, 0, 1280, 720});

    PlayerBLL* player = PlayerBLL::create();
    if (!player)
        return;
    addCoin(this, {70, 650});
    addText(this, std::to_string(player->getPlayerGold()), 56, kGold, {115, 650}, "gold");
    addDiamond(this, {660, 650});
    addText(this, std::to_string(player->getPlayerDia()), 56, kDiamond, {705, 650}, "diamonds");

    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    if (!heroes || !heroes->isLoaded())
        return;  // the store has logged why; no hero is shown
    // The same index picks the record, the bought mark and the picked mark, so the three stores
    // must keep the heroes in one order.
    for (int index = 0; index < HeroModelBLL::getModelSize(); ++index)
        addHeroPanel(this, index, heroes->modelData[index], player->getIsBuyHero(index),
                     player->getIsSelectHero(index));
}
