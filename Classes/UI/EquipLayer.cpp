/*
 * Runs the equipment screen: a hero list, the worn pieces of the current hero, the backpack grid,
 * and the wear, take off and sell actions. EquipmentLocalBLL holds the pieces, and the buttons
 * carry a piece's index there as their tag. Touching a piece records it as the one selection, and
 * the action buttons then work on that. After a change the selection is cleared first and the
 * affected views are rebuilt from the store, so no old index or button is used again. The same
 * layer serves as a pop-up and, when made by createScene(), as a scene of its own.
 */
#include "Classes/UI/EquipLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/UI/EquipHeroPart.h"
#include "Classes/UI/PopConfirmLayer.h"
#include "Classes/UI/PopTipsLayer.h"
#include "Classes/YvSystem.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"

namespace {

// Drawing order inside the screen: cell pictures lowest, pieces above them, the selection frame
// above the pieces and the sale question on top.
constexpr int kButtonZ = 1;
constexpr int kFrameZ = 10;
constexpr int kConfirmZ = 1000;

std::string levelAndStats(const EquipmentLocalModel& piece, const std::string& stats) {
    char level[32];
    std::snprintf(level, sizeof level, "Lv.%d \n", piece.level);
    return level + stats;
}

std::string money(int amount) {
    char text[32];
    std::snprintf(text, sizeof text, "$%d", amount);
    return text;
}

}  // namespace

EquipLayer* EquipLayer::create() {
    return engine::finishCreate(new (std::nothrow) EquipLayer(), [](EquipLayer* pop) { return pop->init(); });
}

engine::Scene* EquipLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    EquipLayer* layer = create();
    if (!scene || !layer) {
        ENGINE_LOG_WARN("equip", "the equipment scene cannot be built");
        return nullptr;
    }
    // Marks the layer as the content of its own scene, which changes how close() leaves: there is
    // no screen underneath to return to.
    layer->standalone_ = true;
    scene->addChild(layer);
    return scene;
}

// Gives the number of cells to draw, at least 20 and a multiple of 5. From 20 pieces on, at least
// 5 cells stay free: 20 pieces give 30 cells, 25 give 30, and 26 would leave 4 free in 30 and so
// give 35.
int EquipLayer::backpackCells(int pieces) {
    if (pieces < 20)
        return 20;
    int cells = pieces / 10 * 10 + 10;
    if (cells - pieces < 5)
        cells += 5;
    return cells;
}

// A missing inventory or layout makes init fail, so the later methods can use store_ without a
// test. The order matters: the layout must be loaded before anything is looked up in it, and the
// hero chosen before his stats and worn pieces are shown.
bool EquipLayer::init() {
    if (!PopBase::init())
        return false;
    store_ = EquipmentLocalBLL::create();
    if (!store_) {
        ENGINE_LOG_WARN("equip", "the equipment inventory cannot be opened; no equipment screen");
        return false;
    }
    root_ = PopHelpers::loadLayout(kLayoutFile);
    if (!root_)
        return false;
    addChild(root_);

    PopHelpers::bindButton(root_, "Button_Close",
                           [this](engine::Widget* w, int phase) { Button_Close_OnTouch(w, phase); });
    // Kept together so that all three can be switched off below when there is no hero to act for.
    engine::Widget* actions[] = {
        PopHelpers::bindButton(root_, "Button_shiyong",
                               [this](engine::Widget* w, int phase) { Button_shiyong_OnTouch(w, phase); }),
        PopHelpers::bindButton(root_, "Button_xiezai",
                               [this](engine::Widget* w, int phase) { Button_xiezai_OnTouch(w, phase); }),
        PopHelpers::bindButton(root_, "Button_chushou",
                               [this](engine::Widget* w, int phase) { Button_chushou_OnTouch(w, phase); }),
    };

    const std::vector<int> heroes = EquipHeroPart::boughtHeroes();
    // Ids count from 1, leaving 0 to mean no hero. The first bought hero is taken, the same one
    // whose button buildHeroList() shows as selected.
    heroId_ = heroes.empty() ? 0 : heroes.front() + 1;
    EquipHeroPart::buildHeroList(
        root_->findByName("ScrollView_menu"), heroes,
        [this](engine::Widget* w, int phase) { heroButton_OnTouch(w, phase); }, heroButtons_);
    if (heroId_ == 0) {
        ENGINE_LOG_INFO("equip", "no hero is bought; wear, take off and sell are off");
        for (engine::Widget* action : actions) {
            if (auto* button = dynamic_cast<engine::Button*>(action))
                button->setEnabled(false);
        }
    }

    // The frame is a child of the root, not of the slot panel, because showWearpack() removes all
    // children of the panel and would take the frame with them.
    wearFrame_ = engine::ImageView::create(EquipHeroPart::kSelectFrame);
    if (wearFrame_) {
        wearFrame_->setVisible(false);
        root_->addChild(wearFrame_, kFrameZ);
    }
    refreshHero();
    showWearpack();
    showBackpack();
    // Both views start hidden with nothing selected. The calls come after the frames exist, so
    // they hide these too.
    setBackpackDataView(false, -1);
    setWearpackDataView(false, -1);
    return true;
}

void EquipLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_);
}

void EquipLayer::refreshHero() {
    EquipHeroPart::showHero(root_, heroId_);
}

void EquipLayer::updateInfo(const HeroModel& hero) {
    EquipHeroPart::updateInfo(root_, hero);
}

// Rebuilds the grid from the store: empty cells first, then the pieces over them in the order in
// which the store returned them, and last a new selection frame. Callers clear the selection
// beforehand, because the new frame starts hidden.
void EquipLayer::showBackpack() {
    auto* grid =
        root_ ? engine::LayoutReader::find<engine::ScrollView>(root_, "ScrollView_wupinlan") : nullptr;
    // The list and the frame pointer refer to children of the container. They are dropped before
    // the children are removed, so neither is left pointing at a node that is gone, even if the
    // method returns early.
    backpackButtons_.clear();
    backpackFrame_ = nullptr;
    if (!grid)
        return;
    engine::Node* inner = grid->innerContainer();
    inner->removeAllChildren();
    store_->readBackpack(backpackButtons_);

    const int cells = backpackCells(static_cast<int>(backpackButtons_.size()));
    const float width = grid->innerContainerSize().width;
    // The content height has to be set before the centres are worked out, since they are measured
    // down from the top edge.
    grid->setInnerContainerSize({width, static_cast<float>(cells / kCellsPerRow) * kCell});
    const float top = grid->innerContainerSize().height;  // never below the view's own height
    // Maps a running number to a cell: the remainder picks the column and the quotient the row.
    // Number 0 is at x 50, 40 below the top, and each step adds one kCell. Cells and pieces share
    // this function, so piece i lies exactly on cell i.
    const auto cellCentre = [top](int i) {
        return engine::Point{50.0f + static_cast<float>(i % kCellsPerRow) * kCell,
                             top - 40.0f - static_cast<float>(i / kCellsPerRow) * kCell};
    };
    for (int i = 0; i < cells; ++i) {
        if (engine::ImageView* cell = engine::ImageView::create(kCellPicture)) {
            cell->setPosition(cellCentre(i));
            inner->addChild(cell);
        }
    }
    for (std::size_t i = 0; i < backpackButtons_.size(); ++i) {
        engine::Button* button = backpackButtons_[i];
        // The alias is built from the tag, the piece's index in the store, and not from its place
        // in the grid; it therefore follows the piece when the grid is reordered.
        button->setAlias("backpack_" + std::to_string(button->tag()));
        button->setPosition(cellCentre(static_cast<int>(i)));
        button->setTouchEnabled(true);
        button->setTouchCallback([this](engine::Widget* w, int phase) { backpackButton_OnTouch(w, phase); });
        inner->addChild(button, kButtonZ);
    }
    markMainButton();
    backpackFrame_ = engine::ImageView::create(EquipHeroPart::kSelectFrame);
    if (backpackFrame_) {
        backpackFrame_->setVisible(false);
        inner->addChild(backpackFrame_, kFrameZ);
    }
}

// Draws the six slots for the current hero, each with a filled or an empty background and the
// piece, if any, above it. With no hero nothing is read and all six appear empty.
void EquipLayer::showWearpack() {
    engine::Node* panel = root_ ? root_->findByName("Panel_zhuangbeilan") : nullptr;
    wearButtons_.clear();
    if (!panel)
        return;
    panel->removeAllChildren();
    std::vector<engine::Button*> worn;
    std::vector<EquipmentLocalModel> records;
    if (heroId_ > 0)
        store_->readWearpack(worn, heroId_, &records);
    for (int slot = 1; slot <= EquipHeroPart::kSlots; ++slot) {
        engine::Button* piece = nullptr;
        // The buttons and records are parallel lists, hence the bound on both sizes. The first
        // record for a slot wins; a second one for the same slot is not added to the panel.
        for (std::size_t i = 0; i < worn.size() && i < records.size(); ++i) {
            if (records[i].slot == slot) {
                piece = worn[i];
                break;
            }
        }
        const engine::Point at = EquipHeroPart::slotCentre(slot);
        if (engine::ImageView* back = engine::ImageView::create(
                piece ? EquipHeroPart::kFilledSlot : EquipHeroPart::emptySlotPicture(slot))) {
            back->setPosition(at);
            panel->addChild(back);
        }
        if (!piece)
            continue;
        piece->setAlias("wearpack_" + std::to_string(piece->tag()));
        piece->setPosition(at);
        piece->setTouchEnabled(true);
        piece->setTouchCallback([this](engine::Widget* w, int phase) { wearpackButton_OnTouch(w, phase); });
        panel->addChild(piece, kButtonZ);
        // Filled in slot order, so the front entry is the piece in the lowest occupied slot, which
        // is the one markMainButton() may choose.
        wearButtons_.push_back(piece);
    }
    markMainButton();
}

// Clears the mark on all pieces before setting it on one, because either view can be rebuilt alone
// and the other would keep its earlier mark. It walks both lists, so they must hold live buttons
// when a view is rebuilt.
void EquipLayer::markMainButton() {
    // The keyboard focus opens on the first piece of the backpack, else on the first worn piece.
    for (engine::Button* button : wearButtons_)
        PopHelpers::markButton(button, false, false);
    for (engine::Button* button : backpackButtons_)
        PopHelpers::markButton(button, false, false);
    if (!backpackButtons_.empty())
        PopHelpers::markButton(backpackButtons_.front(), true, false);
    else if (!wearButtons_.empty())
        PopHelpers::markButton(wearButtons_.front(), true, false);
}

// Fills and shows the details of a backpack piece, or hides them. Asking for a piece the store
// does not return has the same effect as passing false: panel and frame are hidden and the index
// goes back to -1.
void EquipLayer::setBackpackDataView(bool visible, int index) {
    const EquipmentLocalModel* piece = visible ? store_->getEquip(index) : nullptr;
    EquipHeroPart::setVisible(root_, "Panel_wupin", piece != nullptr);
    if (!piece) {
        if (backpackFrame_)
            backpackFrame_->setVisible(false);
        selectedBackpack_ = -1;
        return;
    }
    EquipHeroPart::setText(root_, "Text_shuxing", levelAndStats(*piece, store_->getEquipChineseName(index)));
    EquipHeroPart::setText(root_, "Text_wupinmingcheng_2", EquipmentLocalBLL::nameOf(*piece));
    EquipHeroPart::setText(root_, "Text_jinbishu", money(piece->sellPrice));
    selectedBackpack_ = index;
    // At most one of the two indices is set at a time; creatBorder() and the actions rely on that
    // to know which piece is meant.
    selectedWearpack_ = -1;
}

void EquipLayer::setWearpackDataView(bool visible, int index) {
    const EquipmentLocalModel* piece = visible ? store_->getEquip(index) : nullptr;
    EquipHeroPart::setVisible(root_, "Panel_zhuangbei", piece != nullptr);
    if (!piece) {
        if (wearFrame_)
            wearFrame_->setVisible(false);
        selectedWearpack_ = -1;
        return;
    }
    EquipHeroPart::setText(root_, "Text_zhuangbeixinxi",
                           levelAndStats(*piece, store_->getEquipChineseName(index)));
    EquipHeroPart::setText(root_, "Text_wupinmingcheng_1", EquipmentLocalBLL::nameOf(*piece));
    selectedWearpack_ = index;
    selectedBackpack_ = -1;
}

// Call it after the selection is set, as it reads the selected indices to decide which frame to
// use. Both frames are hidden first, so a frame from the earlier touch never stays beside the new
// one, and a null button just hides them.
void EquipLayer::creatBorder(engine::Widget* button) {
    if (backpackFrame_)
        backpackFrame_->setVisible(false);
    if (wearFrame_)
        wearFrame_->setVisible(false);
    if (!button)
        return;
    // The frame and the backpack buttons share a parent, so the position can be copied as it is.
    if (selectedBackpack_ >= 0 && backpackFrame_ && button->parent() == backpackFrame_->parent()) {
        backpackFrame_->setPosition(button->position());
        backpackFrame_->setVisible(true);
    } else if (selectedWearpack_ >= 0 && wearFrame_) {
        // A worn piece lives in the slot panel while its frame lives in the root, so the centre is
        // converted between the two spaces.
        wearFrame_->setPosition(EquipHeroPart::centreIn(button, root_));
        wearFrame_->setVisible(true);
    }
}

void EquipLayer::clearSelection() {
    setBackpackDataView(false, -1);
    setWearpackDataView(false, -1);
}

void EquipLayer::tip(const char* text) {
    PopTipsLayer::addTipLayer(this, text);
}

// Switches the current hero. The selection is cleared because a selected worn piece belongs to the
// hero being left, and the backpack is not rebuilt, as its contents do not depend on the hero.
void EquipLayer::heroButton_OnTouch(engine::Widget* sender, int phase) {
    if (phase != 2 || closed_ || !sender)
        return;
    const int heroId = sender->tag();
    // The tag becomes heroId_, so one outside the model range is refused before anything changes.
    if (heroId < 1 || heroId > HeroModelBLL::getModelSize())
        return;
    PopHelpers::playTouchSound();
    engine::Retained<EquipLayer> keep(this);
    EquipHeroPart::selectHeroButton(heroButtons_, sender);
    heroId_ = heroId;
    clearSelection();
    showWearpack();
    refreshHero();
}

// Drops any worn selection, selects this piece and then draws the frame, in that order, since the
// frame depends on the selection. If the store has no piece for the tag, no frame appears.
void EquipLayer::backpackButton_OnTouch(engine::Widget* sender, int phase) {
    if (phase != 2 || closed_ || !sender)
        return;
    SoundBLL::getInstance()->playEffect(EquipHeroPart::kSelectSound);
    setWearpackDataView(false, -1);
    setBackpackDataView(true, sender->tag());
    creatBorder(sender);
}

void EquipLayer::wearpackButton_OnTouch(engine::Widget* sender, int phase) {
    if (phase != 2 || closed_ || !sender)
        return;
    SoundBLL::getInstance()->playEffect(EquipHeroPart::kSelectSound);
    setBackpackDataView(false, -1);
    setWearpackDataView(true, sender->tag());
    creatBorder(sender);
}

void EquipLayer::Button_shiyong_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2 && !closed_)
        wear();
}

void EquipLayer::Button_xiezai_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2 && !closed_)
        takeOff();
}

void EquipLayer::Button_chushou_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2 && !closed_)
        sell();
}

void EquipLayer::Button_Close_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        close();
}

// Puts the selected backpack piece on the current hero. Nothing selected and a piece that is
// already worn lead to the same tip, and without a hero the method ends silently.
void EquipLayer::wear() {
    PopHelpers::playTouchSound();
    if (heroId_ == 0)
        return;
    const EquipmentLocalModel* piece = store_->getEquip(selectedBackpack_);
    if (!piece || piece->isWorn()) {
        tip(kNoPieceTip);
        return;
    }
    // Keeps the layer alive to the end of the method, because the callback is foreign code that
    // may remove it.
    engine::Retained<EquipLayer> keep(this);
    const bool saved = store_->wearEquip(selectedBackpack_, heroId_);
    if (!saved)
        ENGINE_LOG_WARN("equip", "wearing piece %d on hero %d was not saved", selectedBackpack_, heroId_);
    // Runs whether or not the save worked, so the screen shows what the store now holds. It must
    // follow the log message, which still needs the selected index. Both views are rebuilt because
    // the piece moves from one to the other, and the stats because the bonuses change.
    clearSelection();
    showBackpack();
    showWearpack();
    refreshHero();
    if (saved && callback)
        callback();
}

void EquipLayer::takeOff() {
    PopHelpers::playTouchSound();
    if (heroId_ == 0)
        return;
    // Copied to a local because clearSelection() resets the member to -1.
    const int index = selectedWearpack_;
    const EquipmentLocalModel* piece = store_->getEquip(index);
    if (!piece || !piece->isWorn()) {
        tip(kNoWornTip);
        return;
    }
    // The bonuses to recompute are those of whoever wears the piece in the file.
    const int wearer =
        piece->wearer >= 1 && piece->wearer <= HeroModelBLL::getModelSize() ? piece->wearer : heroId_;
    // The wearer is settled before this point because removeEquip() changes the record that piece
    // points to. A wearer outside 1 to the model count is replaced by the current hero: with hero
    // 2 on screen, a stored wearer of 0 becomes 2.
    engine::Retained<EquipLayer> keep(this);
    const bool saved = store_->removeEquip(index, wearer);
    if (!saved)
        ENGINE_LOG_WARN("equip", "taking piece %d off hero %d was not saved", index, wearer);
    clearSelection();
    showBackpack();
    showWearpack();
    refreshHero();
    if (saved && callback)
        callback();
}

// Only asks the question; nothing is sold here. The sale itself happens in sellCallback() once the
// player confirms.
void EquipLayer::sell() {
    PopHelpers::playTouchSound();
    if (heroId_ == 0)
        return;
    const EquipmentLocalModel* piece = store_->getEquip(selectedBackpack_);
    if (!piece || piece->isWorn()) {
        tip(kNoPieceTip);
        return;
    }
    PopConfirmLayer* confirm = PopConfirmLayer::create();
    if (!confirm)
        return;
    // Shows the price as stored, for example "$250" for a price of 250.
    confirm->setInfoString(money(piece->sellPrice));
    confirm->confirmCallback = [this](PopConfirmLayer* pop) { sellCallback(pop); };
    addChild(confirm, kConfirmZ);
}

// Finishes a confirmed sale: removes the question, checks the piece again, deletes it and then
// pays. The check is repeated because it reads the selection afresh, and the state could have
// changed while the question was open.
void EquipLayer::sellCallback(PopConfirmLayer* confirm) {
    engine::Retained<EquipLayer> keep(this);
    if (confirm)
        confirm->removeFromParent(true);
    const int index = selectedBackpack_;
    // The price has to be read from this record before deleEquip(), after which the pointer must
    // not be used.
    const EquipmentLocalModel* piece = store_->getEquip(index);
    if (closed_ || !piece || piece->isWorn()) {
        tip(kNoPieceTip);
        return;
    }
    // A damaged record's negative price pays nothing rather than taking gold.
    const int price = std::max(piece->sellPrice, 0);
    // The gold is paid only for a removal that reached the file.
    const bool removed = store_->deleEquip(index);
    bool paid = false;
    if (!removed) {
        ENGINE_LOG_WARN("equip", "selling piece %d was not saved; nothing paid", index);
    } else {
        PlayerBLL* player = PlayerBLL::create();
        paid = player && player->addGold(price);
        if (!paid)
            ENGINE_LOG_ERROR("equip", "piece %d was sold but the %d gold could not be saved", index, price);
    }
    // The worn pieces and the stats are left as they are, since a worn piece is refused above and
    // so the sale cannot change them.
    clearSelection();
    showBackpack();
    // Depends on the removal, not on the payment: the inventory has changed even when the gold
    // could not be saved, and the listener needs to know.
    if (removed && callback)
        callback();
}

void EquipLayer::close() {
    if (closed_)
        return;
    // Set before any foreign code runs, so a close triggered from within closeCallback returns at
    // once and the touch handlers ignore further input.
    closed_ = true;
    PopHelpers::playCloseSound();
    // The callback may release the last other reference, and the members are still read after it.
    engine::Retained<EquipLayer> keep(this);
    if (closeCallback)
        closeCallback();
    // In its own scene the layer asks the router for the main map and leaves its removal to the
    // scene change; as a pop-up it removes itself, and whatever lies below is visible again.
    if (standalone_)
        YvSystem::getInstance()->sendEvent(EventMainMap, nullptr);
    else
        removeFromParent(true);
}
