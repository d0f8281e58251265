/*
 * Shows the pieces a bought hero wears, once on the slot panel and once as rows with level, names,
 * cost and an upgrade button, and carries out the upgrades. Piece buttons, upgrade buttons and the
 * selection carry inventory indices, which the one store held by the screen resolves to records. A
 * touch on an upgrade button goes to upgrade, which changes the store and the player's gold, plays
 * an effect and rebuilds the rows after a delay. Any rebuild replaces the piece buttons, so the
 * selection frame has to be placed again afterwards through creatBorder.
 */
#include "Classes/UI/EquipUpgradeLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/UI/EquipHeroPart.h"
#include "Classes/UI/PopTipsLayer.h"
#include "Classes/YvSystem.h"
#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextWidget.h"

namespace {

// Depths count among siblings only: kButtonZ lifts pieces and filled rows over the empty pictures
// in the same parent, kFrameZ applies under the layout root and kEffectZ inside one row.
constexpr int kButtonZ = 1;
constexpr int kFrameZ = 10;
constexpr int kEffectZ = 20;
constexpr float kRowTextSize = 15.0f;
// The row texts are set in Arial in the original layout; there is no Arial file and the texts are Chinese,
// so they are drawn in the game's own font.
constexpr const char* kRowFont = "";
constexpr const char* kTitleFont = "font/hanzhen.TTF";
constexpr engine::Color kGold{255, 204, 0, 255};
constexpr engine::Color kSpent{150, 150, 150, 255};
// Offsets of a row's parts from its piece picture, points.
constexpr engine::Point kPiecePlace{39.0f, 37.5f};
// Added to kPiecePlace this puts the left end of the info text at (84, 27.5) in the row.
constexpr engine::Point kInfoOffset{45.0f, -10.0f};
// Room between the end of the cost and the upgrade button.
constexpr float kCostGap = 6.0f;
// Added to kPiecePlace this gives the upgrade button's place, (331, 37.5); upgrade subtracts it
// again to find the piece picture from the button.
constexpr engine::Point kButtonOffset{292.0f, 0.0f};

// Builds the node names that later lookups depend on: "wearpack_" is followed by an inventory
// index, "upgrade_" by a slot number, so indexed("upgrade_", 3) gives "upgrade_3".
std::string indexed(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

engine::Point plus(engine::Point a, engine::Point b) {
    return {a.x + b.x, a.y + b.y};
}

}  // namespace

EquipUpgradeLayer* EquipUpgradeLayer::create() {
    return engine::finishCreate(new (std::nothrow) EquipUpgradeLayer(),
                                [](EquipUpgradeLayer* pop) { return pop->init(); });
}

engine::Scene* EquipUpgradeLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    EquipUpgradeLayer* layer = create();
    if (!scene || !layer) {
        ENGINE_LOG_WARN("equip", "the equipment upgrade scene cannot be built");
        return nullptr;
    }
    // Decides what close does: a standalone layer sends the main map event, otherwise the layer
    // removes itself from its parent.
    layer->standalone_ = true;
    scene->addChild(layer);
    return scene;
}

// The order matters: the store and the layout must exist before showWearpack, and heroId_ must be
// set before the hero and the rows are filled. A missing store or layout makes the screen fail,
// while a missing effect file only costs the animation.
bool EquipUpgradeLayer::init() {
    if (!PopBase::init())
        return false;
    store_ = EquipmentLocalBLL::create();
    if (!store_) {
        ENGINE_LOG_WARN("equip", "the equipment inventory cannot be opened; no upgrade screen");
        return false;
    }
    if (!engine::ArmatureDataRegistry::instance().addFile(kEffectFile))
        ENGINE_LOG_WARN("equip", "the upgrade effect %s cannot be read; upgrades play no effect",
                        kEffectFile);
    engine::SpriteFrameCache::instance().addSheet(kEffectSheet);
    root_ = PopHelpers::loadLayout(kLayoutFile);
    if (!root_)
        return false;
    addChild(root_);
    PopHelpers::bindButton(root_, "Button_Close",
                           [this](engine::Widget* w, int phase) { Button_Close_OnTouch(w, phase); });

    const std::vector<int> heroes = EquipHeroPart::boughtHeroes();
    // The list holds zero-based hero indices and heroId_ is one-based, so a first entry of 0 gives
    // hero 1 and 0 is left to mean no hero.
    heroId_ = heroes.empty() ? 0 : heroes.front() + 1;
    if (heroId_ == 0)
        ENGINE_LOG_INFO("equip", "no hero is bought; the upgrade screen shows no pieces");
    EquipHeroPart::buildHeroList(
        root_->findByName("ScrollView_menu"), heroes,
        [this](engine::Widget* w, int phase) { heroButton_OnTouch(w, phase); }, heroButtons_);
    refreshHero();
    showWearpack();
    EquipHeroPart::setVisible(root_, "Panel_zhuangbei", false);
    // The frame hangs on the layout root, not on the slot panel, so the clearing in showWearpack
    // leaves it alive and frame_ stays valid for the life of the layout.
    frame_ = engine::ImageView::create(EquipHeroPart::kSelectFrame);
    if (frame_) {
        frame_->setVisible(false);
        root_->addChild(frame_, kFrameZ);
    }
    return true;
}

void EquipUpgradeLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_);
}

void EquipUpgradeLayer::refreshHero() {
    EquipHeroPart::showHero(root_, heroId_);
}

void EquipUpgradeLayer::updateInfo(const HeroModel& hero) {
    EquipHeroPart::updateInfo(root_, hero);
}

// Rebuilds both views of the worn pieces from the store. Pointers to earlier piece or upgrade
// buttons must not be used after it, and the selection frame is left as it was, so callers whose
// selection may have moved follow it with creatBorder.
void EquipUpgradeLayer::showWearpack() {
    // Effects sit on the rows: they go first, while their rows are still there.
    for (engine::Retained<engine::Armature>& effect : effects_)
        effect->removeFromParent(true);
    effects_.clear();
    // These are plain pointers to children of the panel, so they are dropped before the panel is
    // emptied.
    wearButtons_.clear();
    engine::Node* panel = root_ ? root_->findByName("Panel_zhuangbeilan") : nullptr;
    auto* rows =
        root_ ? engine::LayoutReader::find<engine::ScrollView>(root_, "ScrollView_wupinlan") : nullptr;
    if (panel)
        panel->removeAllChildren();
    engine::Node* inner = rows ? rows->innerContainer() : nullptr;
    if (inner)
        inner->removeAllChildren();

    std::vector<engine::Button*> worn;
    std::vector<EquipmentLocalModel> records;
    // With no hero nothing is read, both lists stay empty and the loop below draws just the empty
    // slots and rows.
    if (heroId_ > 0)
        store_->readWearpack(worn, heroId_, &records);

    engine::Size size{};
    if (rows) {
        size = rows->innerContainerSize();
        // The content grows to hold a row for each slot but is not shrunk: if the rows need 600
        // points, a height of 450 becomes 600 and 800 stays. The size is read back because the
        // rows are placed from the top of what the container really has.
        rows->setInnerContainerSize({size.width, std::max(size.height, EquipHeroPart::kSlots * kRowHeight)});
        size = rows->innerContainerSize();
    }
    for (int i = 0; i < EquipHeroPart::kSlots; ++i) {
        const int slot = i + 1;
        engine::Button* piece = nullptr;
        // worn and records run in parallel, so the record at k tells the slot of the button at k;
        // the bound on both sizes guards against lists of different length. The first record for a
        // slot wins.
        for (std::size_t k = 0; k < worn.size() && k < records.size(); ++k) {
            if (records[k].slot == slot) {
                piece = worn[k];
                break;
            }
        }
        engine::ImageView* back = nullptr;
        if (panel && (back = engine::ImageView::create(EquipHeroPart::emptySlotPicture(slot)))) {
            back->setPosition(EquipHeroPart::slotCentre(slot));
            panel->addChild(back);
        }
        // Rows are counted down from the top edge: with a content height of 600 and rows of 100,
        // slot 1 is centred at 550 and slot 2 at 450.
        const engine::Point rowAt{size.width * 0.5f,
                                  size.height - (static_cast<float>(i) * kRowHeight + kRowHeight * 0.5f)};
        // Each slot gets a blank row first; for a worn piece createRightItem lays a filled one
        // over it at the same place.
        if (inner) {
            if (engine::ImageView* row = engine::ImageView::create(kRowPicture)) {
                row->setPosition(rowAt);
                inner->addChild(row);
            }
        }
        if (!piece)
            continue;
        // creatBorder finds the button again by this name after a rebuild, which is why the name
        // carries the inventory index and not the slot.
        piece->setName(indexed("wearpack_", piece->tag()));
        if (back)
            back->setPicture(EquipHeroPart::kFilledSlot);
        if (panel) {
            piece->setPosition(EquipHeroPart::slotCentre(slot));
            piece->setTouchEnabled(true);
            piece->setTouchCallback(
                [this](engine::Widget* w, int phase) { wearpackButton_OnTouch(w, phase); });
            panel->addChild(piece, kButtonZ);
            wearButtons_.push_back(piece);
        }
        if (inner)
            createRightItem(piece, rowAt);
    }
    // The keyboard focus opens on the first upgrade that can be made, else on the first worn piece.
    engine::Widget* main = nullptr;
    for (int slot = 1; slot <= EquipHeroPart::kSlots && !main; ++slot) {
        auto* up =
            inner ? dynamic_cast<engine::Button*>(inner->findByName(indexed("upgrade_", slot))) : nullptr;
        // Touch is enabled on an upgrade button exactly when its piece was below the maximum
        // level; whether the gold suffices plays no part here.
        main = up && up->isTouchEnabled() ? up : nullptr;
    }
    if (!main && !wearButtons_.empty())
        main = wearButtons_.front();
    PopHelpers::markButton(main, true, false);
}

// Builds the row of one worn piece at the given place in the scroll content. The tag of the passed
// button is the inventory index; with no record for it nothing is added. The row is attached
// before its parts are made, so a part that cannot be created leaves a shorter row.
void EquipUpgradeLayer::createRightItem(engine::Button* button, engine::Point at) {
    auto* rows =
        root_ ? engine::LayoutReader::find<engine::ScrollView>(root_, "ScrollView_wupinlan") : nullptr;
    const int index = button ? button->tag() : -1;
    const EquipmentLocalModel* piece = store_->getEquip(index);
    if (!rows || !piece)
        return;
    engine::ImageView* row = engine::ImageView::create(kRowPicture);
    if (!row)
        return;
    row->setName(indexed("bg_", index));
    row->setPosition(at);
    rows->innerContainer()->addChild(row, kButtonZ);

    // The piece's picture with its level, as on its slot.
    engine::Button* copy = engine::Button::create(EquipmentLocalBLL::pictureOf(*piece));
    if (!copy)
        return;
    copy->setName(indexed("backborder_", index));
    copy->setTag(index);
    copy->setPosition(kPiecePlace);
    if (engine::Label* level = engine::Label::create("Lv." + std::to_string(piece->level), 15.0f)) {
        level->setPosition(16.0f, 10.0f);
        level->setColor(engine::Color::green());
        copy->addChild(level);
    }
    row->addChild(copy);

    const bool atMaximum = piece->level >= piece->maxLevel;
    const std::string now = store_->getEquipChineseName(index);
    const std::string info =
        atMaximum ? now : "强化前 " + now + "强化后 " + store_->getUpEquipChineseName(index);
    if (engine::TextWidget* text = engine::TextWidget::create(info, kRowFont, kRowTextSize)) {
        text->setAnchorPoint({0.0f, 0.5f});
        text->setPosition(plus(kPiecePlace, kInfoOffset));
        text->setTag(index);
        row->addChild(text);
    }
    engine::Button* up = engine::Button::create(kUpgradePicture);
    if (!up)
        return;
    up->setTag(index);
    // Named by slot, unlike the other parts, so showWearpack can walk the slots in order; the tag
    // still carries the inventory index that upgrade reads.
    up->setName(indexed("upgrade_", piece->slot));
    up->setPosition(plus(kPiecePlace, kButtonOffset));
    up->setTitleFont(kTitleFont);
    up->setTitleFontSize(kRowTextSize);
    up->setTitleColor(kGold);
    up->setTitleText(atMaximum ? "满级" : "强化");
    up->setTouchEnabled(!atMaximum);
    if (atMaximum)
        up->setColor(kSpent);  // the button has no disabled picture: greyed, it shows it takes no touch
    up->setTouchCallback([this](engine::Widget* w, int phase) { upgradeButton_OnTouch(w, phase); });
    row->addChild(up);

    // The cost ends a little before the button, so a long price grows to the left instead of under it.
    if (engine::TextWidget* cost = engine::TextWidget::create("消耗\n" + std::to_string(piece->upgradePrice),
                                                              kRowFont, kRowTextSize)) {
        const engine::Point buttonAt = plus(kPiecePlace, kButtonOffset);
        // The left edge follows from width and anchor: a button 80 wide anchored at 0.5 and placed
        // at 331 starts at 291, so the cost ends at 285.
        const float buttonLeft = buttonAt.x - up->contentSize().width * up->anchorPoint().x;
        cost->setAnchorPoint({1.0f, 0.5f});
        cost->setColor(kGold);
        cost->setPosition(buttonLeft - kCostGap, buttonAt.y);
        cost->setVisible(!atMaximum);
        row->addChild(cost);
    }
}

// Fills the detail panel and makes the piece the selection; an index without a record hides the
// panel and clears the selection. The frame is not touched here.
void EquipUpgradeLayer::showDetails(int index) {
    const EquipmentLocalModel* piece = store_->getEquip(index);
    if (!piece) {
        EquipHeroPart::setVisible(root_, "Panel_zhuangbei", false);
        selectedWearpack_ = -1;
        return;
    }
    char level[32];
    // The longest int takes 11 characters, so the text needs at most 17 bytes with its terminator
    // and fits.
    std::snprintf(level, sizeof level, "Lv.%d \n", piece->level);
    EquipHeroPart::setText(root_, "Text_zhuangbeixinxi", level + store_->getEquipChineseName(index));
    EquipHeroPart::setText(root_, "Text_wupinmingcheng_1", EquipmentLocalBLL::nameOf(*piece));
    EquipHeroPart::setVisible(root_, "Panel_zhuangbei", true);
    selectedWearpack_ = index;
}

// Places the frame by the current selection. It is hidden first, so it stays hidden when nothing
// is selected or the selected piece has no button on the panel.
void EquipUpgradeLayer::creatBorder() {
    if (!frame_)
        return;
    frame_->setVisible(false);
    if (selectedWearpack_ < 0)
        return;
    if (engine::Node* button = root_->findByName(indexed("wearpack_", selectedWearpack_))) {
        // The button lies in the slot panel and the frame in the root, so the centre has to be
        // converted to root coordinates.
        frame_->setPosition(EquipHeroPart::centreIn(button, root_));
        frame_->setVisible(true);
    }
}

void EquipUpgradeLayer::heroButton_OnTouch(engine::Widget* sender, int phase) {
    if (phase != 2 || closed_ || !sender)
        return;
    const int heroId = sender->tag();
    // The tag is a one-based hero id, so the valid range runs from 1 to the model count inclusive.
    if (heroId < 1 || heroId > HeroModelBLL::getModelSize())
        return;
    PopHelpers::playTouchSound();
    engine::Retained<EquipUpgradeLayer> keep(this);
    EquipHeroPart::selectHeroButton(heroButtons_, sender);
    heroId_ = heroId;
    // Inventory indices of the previous hero's pieces mean nothing for the new one; cleared here,
    // the selection makes creatBorder below just hide the frame.
    selectedWearpack_ = -1;
    showWearpack();
    EquipHeroPart::setVisible(root_, "Panel_zhuangbei", false);
    creatBorder();
    refreshHero();
}

void EquipUpgradeLayer::wearpackButton_OnTouch(engine::Widget* sender, int phase) {
    if (phase != 2 || closed_ || !sender)
        return;
    SoundBLL::getInstance()->playEffect(EquipHeroPart::kSelectSound);
    // showDetails sets the selection that creatBorder then reads, so this order is needed.
    showDetails(sender->tag());
    creatBorder();
}

void EquipUpgradeLayer::upgradeButton_OnTouch(engine::Widget* sender, int phase) {
    if (phase == 2 && !closed_ && sender)
        upgrade(sender);
}

// Checks piece, level and gold, saves the new level, charges the price, then updates the wearer's
// bonuses and the display. The row itself keeps the old figures until rebuildRows replaces it.
void EquipUpgradeLayer::upgrade(engine::Widget* sender) {
    PopHelpers::playTouchSound();
    // Touch goes off before anything else and stays off after a successful upgrade, so the same
    // button cannot charge twice while its row waits for the rebuild.
    sender->setTouchEnabled(false);
    const int index = sender->tag();
    const EquipmentLocalModel* piece = store_->getEquip(index);
    if (!piece || !piece->isWorn()) {
        ENGINE_LOG_WARN("equip", "upgrade: inventory index %d is no worn piece; nothing done", index);
        return;
    }
    if (piece->level >= piece->maxLevel) {
        ENGINE_LOG_INFO("equip", "upgrade: piece %d is at its maximum level %d", index, piece->maxLevel);
        return;
    }
    PlayerBLL* player = PlayerBLL::create();
    if (!player)
        return;
    // Price and wearer are copied before upEquip changes the record, so the charge is the price
    // the row showed and not that of the next level.
    const int price = piece->upgradePrice;
    // A negative price would pass the gold test below, and addGold(-price) would then pay the
    // player: -50 would add 50.
    if (price < 0) {
        ENGINE_LOG_WARN("equip", "upgrade: piece %d has a damaged price %d; nothing done", index, price);
        sender->setTouchEnabled(true);
        return;
    }
    // Gold equal to the price is enough: 200 gold buys an upgrade for 200. When refused, the
    // button is enabled again for another try.
    if (player->getPlayerGold() < price) {
        PopTipsLayer::addTipLayer(this, kNoGoldTip);
        sender->setTouchEnabled(true);
        return;
    }
    // A recorded wearer outside the hero range falls back to the hero on screen: with 5 heroes, 3
    // is kept and 9 becomes heroId_.
    const int wearer =
        piece->wearer >= 1 && piece->wearer <= HeroModelBLL::getModelSize() ? piece->wearer : heroId_;
    // Holds a reference so the layer outlives this function even if the callback at the end
    // removes it.
    engine::Retained<EquipUpgradeLayer> keep(this);
    // The level first: the gold is taken only for an upgrade that reached the file.
    if (!store_->upEquip(index)) {
        ENGINE_LOG_WARN("equip", "upgrading piece %d was not saved; nothing charged", index);
        sender->setTouchEnabled(true);
        return;
    }
    if (!player->addGold(-price))
        ENGINE_LOG_ERROR("equip", "piece %d was upgraded but the %d gold it cost could not be saved", index,
                         price);
    // The store takes a zero-based hero index here, hence the minus one. refreshHero comes after
    // this, so it shows the hero with the bonuses updated.
    if (!store_->updateHeroAttribute(wearer - 1))
        ENGINE_LOG_WARN("equip", "the bonuses of hero %d were not saved after the upgrade", wearer);
    refreshHero();
    showDetails(index);
    // showDetails may have just moved the selection to this piece while the frame still marks
    // another, so it stays hidden until rebuildRows places it.
    if (frame_)
        frame_->setVisible(false);

    if (engine::Node* row = sender->parent()) {
        if (engine::Armature* effect = engine::Armature::create(kEffectName)) {
            effect->animation().play(kEffectMovement);
            const engine::Point at = sender->position();
            // Taking the button offset away leads back to the piece picture: 331 - 292 = 39, the x
            // of kPiecePlace.
            effect->setPosition(at.x - kButtonOffset.x, at.y - kButtonOffset.y);
            row->addChild(effect, kEffectZ);
            // Kept so that showWearpack can remove the effect before it clears the rows.
            effects_.emplace_back(effect);
        }
    }
    // The delay leaves the row in place while the effect plays, since a rebuild removes both. If
    // no action can be made, the rows are rebuilt at once.
    if (engine::TimedAction* later = engine::Sequence::create(
            {engine::Delay::create(kRebuildDelay), engine::Callback::create([this] { rebuildRows(); })}))
        runAction(later);
    else
        rebuildRows();
    if (callback)
        callback();
}

// Reads the current hero and selection when it runs, so a hero switch during the delay yields the
// new hero's rows and no frame.
void EquipUpgradeLayer::rebuildRows() {
    showWearpack();
    creatBorder();
}

void EquipUpgradeLayer::Button_Close_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        close();
}

void EquipUpgradeLayer::close() {
    if (closed_)
        return;
    // Set before the callback runs, so a nested close returns at once and the touch handlers for
    // heroes, pieces and upgrades ignore further input.
    closed_ = true;
    PopHelpers::playCloseSound();
    // closeCallback or removeFromParent may release the last other reference, and standalone_ is
    // still read after the callback.
    engine::Retained<EquipUpgradeLayer> keep(this);
    if (closeCallback)
        closeCallback();
    if (standalone_)
        YvSystem::getInstance()->sendEvent(EventMainMap, nullptr);
    else
        removeFromParent(true);
}
