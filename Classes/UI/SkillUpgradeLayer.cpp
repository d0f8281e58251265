/*
 * Shows a bought hero's stats, worn equipment and skills, and carries out skill upgrades paid in
 * gold. The hero tabs set currentHeroId_, and the parts of the screen are then redrawn for that id
 * from a newly built hero, so no hero object is kept between calls. A touch on an upgrade button
 * goes through upgradeSkill(), which saves the raise before the payment, and a success schedules a
 * delayed rebuild of the rows. Worn pieces are tracked by inventory index in selectedWear_, which
 * outlives the buttons themselves. The layout's widgets must be found and a hero chosen before the
 * parts are first filled.
 */
#include "Classes/UI/SkillUpgradeLayer.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/GameObjectFactory.h"
#include "Classes/GameBLL/HeroModel.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/Saturate.h"
#include "Classes/GameBLL/SkillBLL.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameBLL/YvGameTools.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/UI/PopTipsLayer.h"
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

// Heroes 0..3 have a class of their own; index 4 has none and is never shown.
constexpr int kHeroesWithClass = 4;
constexpr const char* kHeroNormal = "imgs/tb_qiehuan_2.png";
constexpr const char* kHeroSelected = "imgs/tb_qiehuan_1.png";
constexpr const char* kRowFrame = "imgs/jinengkuang.png";
constexpr const char* kUpgradePicture = "imgs/tb_qianghua.png";
constexpr const char* kBorderPicture = "imgs/k_xuanzhong.png";
constexpr const char* kFilledSlot = "imgs/wupinkuang_2.png";
// Skill icons are drawn for the battle buttons (about 108 points); the rows show them at this scale.
constexpr float kIconScale = 0.6f;
constexpr float kRowFontSize = 15.0f;

// Formats into a fixed buffer, so a result longer than 255 bytes is cut off. The values go through
// C variadic arguments, which is why callers pass c_str() and cast floats to double.
std::string format(const char* pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// The records keep texts in fixed-width arrays; strnlen stops at the width, so a text that fills
// its array without a terminating zero is still read correctly.
std::string textOf(const char* text, std::size_t width) {
    return std::string(text, strnlen(text, width));
}

// Does nothing when the layout has no such text widget. As visible defaults to true, a plain call
// also shows a widget that was hidden before.
void setText(engine::Node* root, const char* name, const std::string& text, bool visible = true) {
    if (auto* widget = engine::LayoutReader::find<engine::TextWidget>(root, name)) {
        widget->setText(text);
        widget->setVisible(visible);
    }
}

}  // namespace

SkillUpgradeLayer* SkillUpgradeLayer::create() {
    return engine::finishCreate(new (std::nothrow) SkillUpgradeLayer(),
                                [](SkillUpgradeLayer* pop) { return pop->init(); });
}

engine::Scene* SkillUpgradeLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    SkillUpgradeLayer* layer = create();
    // Both parts are needed: a scene without the layer would be blank, so either failure gives
    // null.
    if (!scene || !layer) {
        ENGINE_LOG_ERROR("skills", "the skill upgrade scene cannot be built");
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

// An unreadable player record also gives -1, so callers cannot tell it from owning no hero.
int SkillUpgradeLayer::firstBoughtHero() {
    PlayerBLL* player = PlayerBLL::create();
    if (!player)
        return -1;
    for (int index = 0; index < kHeroesWithClass; ++index)
        if (player->getIsBuyHero(index))
            return index;
    return -1;
}

bool SkillUpgradeLayer::init() {
    if (!PopBase::init())
        return false;
    // The store may be null; the methods that use it test it first, and the slots are then drawn
    // empty.
    store_.reset(EquipmentLocalBLL::create());
    engine::ArmatureDataRegistry::instance().addFile(kEffectFile);
    engine::SpriteFrameCache::instance().addSheet(kEffectSheet);
    root_ = PopHelpers::loadLayout("SkillUpgradeLayer.csb");
    // A missing layout leaves an empty screen rather than a failed one. The widget pointers stay
    // null, and the drawing methods return early on that.
    if (!root_)
        return true;
    addChild(root_);
    PopHelpers::bindButton(root_, "Button_Close",
                           [this](engine::Widget* w, int phase) { Button_Close_BtnOnTouch(w, phase); });
    showWearDetails(false);
    // The order matters from here: the list and slot panel must be found before they are filled,
    // and buildHeroList() must set currentHeroId_ before the three calls after it, which all draw
    // that hero.
    skillList_ = engine::LayoutReader::find<engine::ScrollView>(root_, "ScrollView_jineng");
    slotPanel_ = root_->findByName("Panel_zhuangbeilan");
    buildHeroList();
    refreshHero();
    showWearpack();
    showSkill();
    return true;
}

// Makes one tab per bought hero and selects the first. Tabs are stacked by how many were made, not
// by hero index, so unbought heroes leave no gap: with heroes 0 and 2 bought, the tabs have tags 1
// and 3 and sit 60 and 160 points below the inner top.
void SkillUpgradeLayer::buildHeroList() {
    heroButtons_.clear();
    auto* list = engine::LayoutReader::find<engine::ScrollView>(root_, "ScrollView_menu");
    PlayerBLL* player = PlayerBLL::create();
    if (!list || !player)
        return;
    list->innerContainer()->removeAllChildren();
    const engine::Size inner = list->innerContainerSize();
    for (int index = 0; index < kHeroesWithClass; ++index) {
        if (!player->getIsBuyHero(index))
            continue;
        HeroBase* hero = GameObjectFactory::getHero(index);
        if (!hero) {
            ENGINE_LOG_WARN("skills", "hero %d cannot be built; it gets no tab", index);
            continue;
        }
        // The last picture is the look of a disabled button, which is how the selected tab is
        // marked.
        engine::Button* button = engine::Button::create(kHeroNormal, "", kHeroSelected);
        if (!button)
            continue;
        const float n = static_cast<float>(heroButtons_.size());
        button->setName("hero_" + std::to_string(index));
        // The tag is the hero id, one above the index, which leaves 0 free to mean that no hero is
        // shown.
        button->setTag(index + 1);
        button->setTitleText(textOf(hero->getHeroModel()->name, sizeof hero->getHeroModel()->name));
        button->setTitleFont(engine::Label::kDefaultFont);
        button->setTitleFontSize(26.0f);
        button->setPosition({inner.width * 0.5f, inner.height - (n * 100.0f + 60.0f)});
        button->setTouchEnabled(true);
        button->setTouchCallback([this](engine::Widget* w, int phase) { heroButton_OnTouch(w, phase); });
        list->innerContainer()->addChild(button);
        heroButtons_.push_back(button);
    }
    if (!heroButtons_.empty()) {
        heroButtons_.front()->setEnabled(false);  // the selected look, no touch
        currentHeroId_ = heroButtons_.front()->tag();
    } else {
        currentHeroId_ = 0;
        ENGINE_LOG_INFO("skills", "no hero is bought; the skill screen has nothing to upgrade");
    }
}

// Turns the hero id back into the factory's index, so id 1 builds hero 0. Callers use the result
// within their own call and do not store it, since the next build may show other levels.
HeroBase* SkillUpgradeLayer::buildHero() const {
    if (currentHeroId_ < 1)
        return nullptr;
    HeroBase* hero = GameObjectFactory::getHero(currentHeroId_ - 1);
    if (!hero)
        ENGINE_LOG_WARN("skills", "hero id %d cannot be built", currentHeroId_);
    return hero;
}

void SkillUpgradeLayer::refreshHero() {
    // Cleared here as well as in updateInfo(), so the previous hero's portrait does not remain
    // when the new one cannot be built.
    if (auto* portrait = root_ ? root_->findByName("Panel_juese") : nullptr)
        portrait->removeAllChildren();
    if (HeroBase* hero = buildHero())
        updateInfo(*hero->getHeroModel());
}

// The model's health, attack, defence and critical already include the equipment bonus, so the
// bonus is taken off for the main figure and shown beside it. An attack of 120 with a bonus of 20
// reads "100" and "+20"; a bonus of zero hides its text.
void SkillUpgradeLayer::updateInfo(const HeroModel& h) {
    if (!root_)
        return;
    if (engine::Node* panel = root_->findByName("Panel_juese")) {
        panel->removeAllChildren();
        if (engine::ImageView* portrait = engine::ImageView::create(textOf(h.portrait, sizeof h.portrait))) {
            const engine::Size size = panel->contentSize();
            portrait->setPosition({size.width * 0.5f, size.height * 0.5f});
            panel->addChild(portrait);
        }
    }
    setText(root_, "t_LV", format("%d", h.level));
    setText(root_, "t_currExp", format("%d/%d", h.experience, YvGameTools::getLvExp(h.level)));
    setText(root_, "t_strength", format("%d", h.power));
    setText(root_, "t_currHP", format("%d", h.health - h.healthBonus));
    setText(root_, "T_Attack", format("%d", h.attack - h.attackBonus));
    setText(root_, "T_Def", format("%d", h.defence - h.defenceBonus));
    setText(root_, "T_critical", format("%.2f", static_cast<double>(h.critical - h.criticalBonus)));
    setText(root_, "t_currHP_add", format("+%d", h.healthBonus), h.healthBonus != 0);
    setText(root_, "T_Attack_add", format("+%d", h.attackBonus), h.attackBonus != 0);
    setText(root_, "T_Def_add", format("+%d", h.defenceBonus), h.defenceBonus != 0);
    setText(root_, "T_critical_add", format("+%.2f", static_cast<double>(h.criticalBonus)),
            h.criticalBonus != 0.0f);
}

// Rebuilds the panel from the stored equipment. The old buttons and the frame are children of the
// panel, so the pointers to them are dropped before removeAllChildren() can leave them dangling.
void SkillUpgradeLayer::showWearpack() {
    wearButtons_.clear();
    border_ = nullptr;
    if (!slotPanel_)
        return;
    slotPanel_->removeAllChildren();
    std::vector<engine::Button*> worn;
    std::vector<EquipmentLocalModel> records;
    // The two vectors run in parallel: the search below takes records[i] as the description of
    // worn[i].
    if (store_ && currentHeroId_ >= 1)
        store_->readWearpack(worn, currentHeroId_, &records);
    for (int k = 1; k <= 6; ++k) {
        // Two columns and three rows, filled from the top left, 75 points apart. Slot 4 falls in
        // the second column and second row, at (112.5, 112.5).
        const engine::Point at{37.5f + static_cast<float>((k - 1) % 2) * 75.0f,
                               187.5f - static_cast<float>((k - 1) / 2) * 75.0f};
        engine::Button* piece = nullptr;
        // Stops at the first match, so if two pieces claim the same slot only the first is shown.
        for (std::size_t i = 0; i < worn.size() && !piece; ++i)
            if (records[i].slot == k)
                piece = worn[i];
        engine::ImageView* slot = engine::ImageView::create(piece ? std::string(kFilledSlot)
                                                                  : format("imgs/zhuangbei_bj_%d.png", k));
        if (!slot)
            continue;
        slot->setPosition(at);
        slotPanel_->addChild(slot);
        if (!piece)
            continue;
        const engine::Size size = slot->contentSize();
        // The tag is the inventory index. Putting it in the name lets creatBorder() find the
        // selected piece again after its button has been rebuilt.
        piece->setName(format("wearpack_%d", piece->tag()));
        piece->setPosition({size.width * 0.5f, size.height * 0.5f});
        piece->setTouchEnabled(true);
        piece->setTouchCallback([this](engine::Widget* w, int phase) { wearButton_OnTouch(w, phase); });
        slot->addChild(piece);
        wearButtons_.push_back(piece);
    }
    // The frame has to be made anew each time because removeAllChildren() took the old one. Its
    // higher order draws it over the slots.
    border_ = engine::ImageView::create(kBorderPicture);
    if (border_) {
        border_->setVisible(false);
        slotPanel_->addChild(border_, 1);
    }
    // Without a button to point at, this looks up the piece in selectedWear_ by name, so a
    // selection survives a rebuild.
    creatBorder(nullptr);
}

// Hides the frame first, so each early return leaves it hidden: nothing selected, no panel, or the
// selected piece no longer worn.
void SkillUpgradeLayer::creatBorder(engine::Widget* button) {
    if (!border_)
        return;
    border_->setVisible(false);
    if (selectedWear_ < 0 || !slotPanel_)
        return;
    engine::Node* target = button;
    if (!target && root_)
        target = root_->findByName(format("wearpack_%d", selectedWear_));
    if (!target)
        return;
    const engine::Size size = target->contentSize();
    // The button is a child of its slot picture, not of the panel, so its centre goes through
    // world coordinates to reach the panel's own.
    border_->setPosition(
        slotPanel_->convertToNodeSpace(target->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f})));
    border_->setVisible(true);
}

void SkillUpgradeLayer::showWearDetails(bool visible) {
    if (engine::Node* panel = root_ ? root_->findByName("Panel_zhuangbei") : nullptr)
        panel->setVisible(visible);
}

// Empties the list before building the hero, so without a hero no old rows remain. The new rows
// bring fresh, touchable buttons, which is what ends the disabled state that skillButton_OnTouch()
// leaves behind.
void SkillUpgradeLayer::showSkill() {
    if (!skillList_)
        return;
    engine::Node* inner = skillList_->innerContainer();
    inner->removeAllChildren();
    HeroBase* hero = buildHero();
    if (!hero)
        return;
    const engine::Size innerSize = skillList_->innerContainerSize();
    for (int a = 0; a < 4; ++a) {
        const SkillModel* s = hero->getSkill(a);
        engine::ImageView* frame = engine::ImageView::create(kRowFrame);
        if (!s || !frame)
            continue;
        frame->setName(format("skill_row_%d", a + 1));
        // The place depends on the skill's number, so a skipped skill leaves a gap instead of
        // moving the others up. The third row (a = 2) is centred 2 * 105 + 37.5 = 247.5 points
        // below the inner top.
        frame->setPosition(
            {innerSize.width * 0.5f, innerSize.height - (static_cast<float>(a) * kRowStep + kRowTop)});
        inner->addChild(frame);
        const engine::Point iconAt{37.0f, 43.0f};
        if (engine::ImageView* icon = engine::ImageView::create(textOf(s->icon, sizeof s->icon))) {
            icon->setScale(kIconScale);
            icon->setPosition(iconAt);
            frame->addChild(icon);
        }
        // The current damage is shown as stored in the skill, while the damage after an upgrade is
        // worked out from the base, the gain per level and the present level.
        const std::string line =
            format("%s Lv.%d\n当前伤害:%d\n升级伤害:%d", textOf(s->name, sizeof s->name).c_str(), s->level,
                   s->damage, saturate::addProduct(s->baseDamage, s->damagePerLevel, s->level));
        // The rows' texts are drawn in the game's own font: it has the Chinese glyphs.
        if (engine::TextWidget* text =
                engine::TextWidget::create(line, engine::Label::kDefaultFont, kRowFontSize)) {
            text->setName(format("skill_text_%d", a + 1));
            text->setAnchorPoint({0.0f, 0.5f});
            text->setPosition({iconAt.x + 50.0f, iconAt.y});
            frame->addChild(text);
        }
        if (engine::TextWidget* cost = engine::TextWidget::create(
                format("消耗\n%d", s->upgradeCost), engine::Label::kDefaultFont, kRowFontSize)) {
            cost->setName(format("skill_cost_%d", a + 1));
            cost->setAnchorPoint({0.0f, 0.5f});
            cost->setColor(engine::Color{255, 204, 0, 255});
            cost->setPosition({iconAt.x + 190.0f, iconAt.y});
            frame->addChild(cost);
        }
        if (engine::Button* up = engine::Button::create(kUpgradePicture)) {
            up->setName(format("skill_up_%d", a + 1));
            // The name counts from 1 but the tag from 0: "skill_up_1" passes row 0 to
            // upgradeSkill().
            up->setTag(a);
            up->setPosition({frame->contentSize().width - 50.0f, 43.0f});
            up->setTitleText("升级");
            up->setTitleFont(engine::Label::kDefaultFont);
            up->setTitleFontSize(kRowFontSize);
            up->setTouchEnabled(true);
            up->setTouchCallback([this](engine::Widget* w, int phase) { skillButton_OnTouch(w, phase); });
            PopHelpers::markButton(up, a == 0, false);  // the keyboard focus opens on skill A
            frame->addChild(up);
        }
    }
}

void SkillUpgradeLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_);
}

void SkillUpgradeLayer::tip(const char* text) {
    PopTipsLayer::addTipLayer(this, text);
}

void SkillUpgradeLayer::Button_Close_BtnOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        close();
}

// The opener's callback runs before the removal and might itself drop the layer, so a reference is
// held until the end. closed_ is set first, so a callback that leads back here returns at once.
void SkillUpgradeLayer::close() {
    if (closed_)
        return;
    closed_ = true;
    engine::Retained<SkillUpgradeLayer> keep(this);
    PopHelpers::playCloseSound();
    if (callback)
        callback();
    removeFromParent(true);
}

void SkillUpgradeLayer::heroButton_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2 || closed_ || !sender)
        return;
    PopHelpers::playTouchSound();
    // Disables the touched tab and enables the others, including the one selected before, so
    // exactly one looks selected.
    for (engine::Button* button : heroButtons_)
        button->setEnabled(button != sender);
    currentHeroId_ = sender->tag();
    // Inventory indexes of the previous hero's pieces mean nothing here. This must come before
    // showWearpack(), which ends by placing the frame for selectedWear_.
    selectedWear_ = -1;
    showWearpack();
    showSkill();
    showWearDetails(false);
    refreshHero();
}

void SkillUpgradeLayer::wearButton_OnTouch(engine::Widget* sender, int phase) {
    if (phase != 2 || closed_ || !sender || !store_)
        return;
    const int index = sender->tag();
    // The tag dates from when the slots were drawn, so the piece is looked up again and may be
    // gone from the inventory by now.
    const EquipmentLocalModel* piece = store_->getEquip(index);
    if (!piece) {
        ENGINE_LOG_WARN("skills", "worn piece %d is not in the inventory", index);
        return;
    }
    SoundBLL::getInstance()->playEffect("sound/ui/selectitem.mp3");
    setText(root_, "Text_zhuangbeixinxi",
            format("Lv.%d \n%s", piece->level, store_->getEquipChineseName(index).c_str()));
    setText(root_, "Text_wupinmingcheng", EquipmentLocalBLL::nameOf(*piece));
    showWearDetails(true);
    // Must be set before creatBorder(), which shows no frame while the index is negative.
    selectedWear_ = index;
    creatBorder(sender);
}

void SkillUpgradeLayer::skillButton_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2 || closed_ || !sender)
        return;
    PopHelpers::playTouchSound();
    // Off before the upgrade starts, so one button cannot begin a second upgrade while this one is
    // handled. A refusal for gold or saving turns it on again; after a success it stays off until
    // the rows are rebuilt.
    sender->setTouchEnabled(false);
    // sender is used again after upgradeSkill() returns, so the button is kept alive for the whole
    // handler.
    engine::Retained<engine::Widget> button(sender);
    const Upgrade result = upgradeSkill(sender->tag());
    if (result == Upgrade::OverLevel)
        return;  // the button stays off until the rows are rebuilt
    if (result != Upgrade::Raised) {
        sender->setTouchEnabled(true);
        return;
    }
    engine::Armature* effect = engine::Armature::create(kEffectName);
    if (effect) {
        effect->animation().play("ui_3");
        // The effect is attached to the screen's root and not to the row, so its position is
        // converted from the button's world position, and the rebuild of the rows does not remove
        // it.
        engine::Node* host = root_ ? root_ : static_cast<engine::Node*>(this);
        const engine::Point world = sender->convertToWorldSpaceAR({0.0f, 0.0f});
        effect->setPosition(host->convertToNodeSpace({world.x - 285.0f, world.y + 5.0f}));
        host->addChild(effect, kEffectZOrder);
    }
    // The callback below holds its own copy of this reference, so the effect remains valid until
    // it is taken off. It is null when the effect could not be created, and the rows are rebuilt
    // all the same.
    engine::Retained<engine::Armature> shown(effect);
    // The wait lets the effect play over the old row. showSkill() reads currentHeroId_ when the
    // delay ends, so if another tab was chosen meanwhile, that hero's rows are drawn.
    if (engine::Sequence* later = engine::Sequence::create(
            {engine::Delay::create(kRebuildDelay), engine::Callback::create([this, shown] {
                 showSkill();
                 refreshHero();  // the skills count in the hero's power
                 if (shown)
                     shown->removeFromParent(true);
             })}))
        runAction(later);
    // The opener is told at once, without waiting for the rebuild. Its callback may drop this
    // layer, hence the reference.
    engine::Retained<SkillUpgradeLayer> keep(this);
    if (callback)
        callback();
}

// Makes the checks that need no writing first, so a refusal there leaves the records untouched.
// From setSkillUp() on, a failure must leave the skill unpaid and, where possible, unraised.
SkillUpgradeLayer::Upgrade SkillUpgradeLayer::upgradeSkill(int row) {
    HeroBase* hero = buildHero();
    const SkillModel* s = hero ? hero->getSkill(row) : nullptr;
    if (!s || s->id < 1) {
        ENGINE_LOG_WARN("skills", "skill row %d of hero id %d has no skill", row, currentHeroId_);
        return Upgrade::NoSkill;
    }
    // The levels may end up equal but not beyond: a level 5 skill is refused for a level 5 hero
    // and allowed for a level 6 one.
    if (s->level >= hero->getHeroModel()->level) {
        tip(kOverLevelTip);
        return Upgrade::OverLevel;
    }
    // A negative cost would pass the gold check and, negated in addGold() below, would credit gold
    // instead of charging it. A cost of zero is accepted.
    if (s->upgradeCost < 0) {
        ENGINE_LOG_WARN("skills", "skill %d costs %d gold (a damaged record); not upgraded", s->id,
                        s->upgradeCost);
        return Upgrade::NoSkill;
    }
    PlayerBLL* player = PlayerBLL::create();
    // Gold equal to the cost is enough. An unreadable player record gets the same answer as a
    // short purse.
    if (!player || player->getPlayerGold() < s->upgradeCost) {
        tip(kGoldShortTip);
        return Upgrade::GoldShort;
    }
    // The saved record as it is now, to put back if the payment cannot be saved.
    SkillModelBLL* saved = SkillModelBLL::create(GameDatabase::path());
    // Without a readable record there would be nothing to restore, so the upgrade stops before
    // anything is written.
    const SkillModel* before = saved && saved->isLoaded() ? saved->getSkill(s->id) : nullptr;
    if (!before) {
        tip(kSaveFailedTip);
        return Upgrade::SaveFailed;
    }
    // A copy by value, so the undo does not depend on what the pointer shows after the skill is
    // raised.
    const SkillModel previous = *before;
    SkillBLL* rules = SkillBLL::create();
    if (!rules || !rules->setSkillUp(s->id)) {
        ENGINE_LOG_WARN("skills", "skill %d could not be raised; nothing charged", s->id);
        tip(kSaveFailedTip);
        return Upgrade::SaveFailed;
    }
    // A charge is a negative credit: a cost of 300 becomes addGold(-300).
    if (!player->addGold(-s->upgradeCost)) {
        // Puts back the whole earlier record, not just the level. Whether or not this works the
        // caller gets SaveFailed; the log tells the two cases apart.
        if (rules->restoreSkill(previous))
            ENGINE_LOG_WARN("skills",
                            "the payment for skill %d could not be saved; the skill is back at level %d",
                            s->id, previous.level);
        else
            ENGINE_LOG_ERROR(
                "skills", "the payment for skill %d and the undo both failed; the skill stays raised", s->id);
        tip(kSaveFailedTip);
        return Upgrade::SaveFailed;
    }
    return Upgrade::Raised;
}
