/*
 * Free functions that fill the hero area of a screen; they keep no state, so the caller owns the
 * button list and the current hero. boughtHeroes() supplies the indices, buildHeroList() turns
 * them into buttons, and showHero() takes a chosen id through builtHero() to updateInfo() or
 * clearInfo(). Indices count from 0, while button tags and hero ids count from 1. Widgets are
 * looked up by name, and a missing one is skipped, so a layout may lack some of them.
 */
#include "Classes/UI/EquipHeroPart.h"

#include <cstdio>
#include <cstring>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/GameObjectFactory.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/YvGameTools.h"
#include "Classes/GameObject/HeroBase.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextWidget.h"

namespace EquipHeroPart {

namespace {

// Heroes with a class of their own: indices 0..3.
constexpr int kBuildableHeroes = 4;
constexpr float kHeroButtonStep = 100.0f;
constexpr float kHeroButtonTop = 60.0f;
constexpr float kHeroTitleSize = 26.0f;

// The overload is chosen by the value's type, and the pattern has to match it: "%d" goes with int,
// "%.2f" with double. Text that exceeds the buffer is cut by snprintf, not written past the end.
std::string format(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The wider buffer leaves room for the largest float: 39 digits, the point, two decimals and a
// sign.
std::string format(const char* pattern, double value) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void setBonus(engine::Node* root, const std::string& name, const std::string& text, bool shown) {
    setText(root, name, text);
    setVisible(root, name, shown);
}

}  // namespace

// The fixed bound keeps a bought hero without a class out of the list, since its stats could not
// be built.
std::vector<int> boughtHeroes() {
    std::vector<int> heroes;
    PlayerBLL* player = PlayerBLL::create();
    if (!player)
        return heroes;
    for (int index = 0; index < kBuildableHeroes; ++index) {
        if (player->getIsBuyHero(index))
            heroes.push_back(index);
    }
    return heroes;
}

void buildHeroList(engine::Node* list, const std::vector<int>& heroes,
                   const std::function<void(engine::Widget*, int)>& onTouch,
                   std::vector<engine::Button*>& buttons) {
    auto* view = dynamic_cast<engine::ScrollView*>(list);
    if (!view)
        return;
    engine::Node* inner = view->innerContainer();
    const engine::Size size = view->innerContainerSize();
    HeroModelBLL* records = HeroModelBLL::create(GameDatabase::path());
    // Counts the buttons made, not the heroes passed, so a button that could not be created leaves
    // no gap in the column.
    int n = 0;
    for (int index : heroes) {
        engine::Button* button = engine::Button::create(kHeroButtonNormal, "", kHeroButtonSelected);
        if (!button)
            continue;
        const HeroModel* record = records && records->isLoaded() ? records->getHero(index) : nullptr;
        // The name is a fixed-size array that may be full with no terminator; strnlen stops at its
        // end. Without a record the button is still made, just without a title.
        if (record)
            button->setTitleText(std::string(record->name, strnlen(record->name, sizeof record->name)));
        button->setTitleFontSize(kHeroTitleSize);
        button->setTag(index + 1);
        button->setName("hero_" + std::to_string(index));
        // With an inner height of 400 the first three buttons sit at 340, 240 and 140.
        button->setPosition(size.width * 0.5f,
                            size.height - (static_cast<float>(n) * kHeroButtonStep + kHeroButtonTop));
        button->setTouchEnabled(true);
        button->setTouchCallback(onTouch);
        inner->addChild(button);
        buttons.push_back(button);
        ++n;
    }
    // front() is the first entry of the whole vector, so the caller should pass it empty if the
    // first new button is to show as selected.
    if (!buttons.empty())
        selectHeroButton(buttons, buttons.front());
}

// The current hero's button is made untouchable, so choosing the same hero twice does not reach
// the handler. A null or unknown choice leaves every button touchable.
void selectHeroButton(const std::vector<engine::Button*>& buttons, const engine::Widget* chosen) {
    for (engine::Button* button : buttons) {
        const bool selected = button == chosen;
        button->setTouchEnabled(!selected);
        button->setBright(!selected);
    }
}

std::optional<HeroModel> builtHero(int heroIndex) {
    HeroBase* hero = GameObjectFactory::getHero(heroIndex);
    if (!hero) {
        ENGINE_LOG_WARN("equip", "hero %d cannot be built; its stats are not shown", heroIndex);
        return std::nullopt;
    }
    // Returns a copy of the record, so the caller does not depend on the lifetime of the hero
    // object.
    return *hero->getHeroModel();
}

void updateInfo(engine::Node* root, const HeroModel& h) {
    if (!root)
        return;
    if (auto* portrait = engine::LayoutReader::find<engine::Node>(root, "Panel_juese")) {
        // The old picture goes first, so when the new one cannot be loaded the panel is empty
        // instead of showing the previous hero.
        portrait->removeAllChildren();
        const std::string picture(h.portrait, strnlen(h.portrait, sizeof h.portrait));
        if (engine::ImageView* image = engine::ImageView::create(picture)) {
            const engine::Size size = portrait->contentSize();
            image->setPosition(size.width * 0.5f, size.height * 0.5f);
            portrait->addChild(image);
        }
    }
    setText(root, "t_LV", format("%d", h.level));
    char exp[48];
    std::snprintf(exp, sizeof exp, "%d/%d", h.experience, YvGameTools::getLvExp(h.level));
    setText(root, "t_currExp", exp);
    setText(root, "t_strength", format("%d", h.power));
    // Worked out in 64 bits: a damaged record may hold values whose difference leaves the int range.
    const auto without = [](int32_t value, int32_t bonus) {
        // Health 120 with a bonus of 20 shows as 100 and "+20". A damaged pair such as 2000000000
        // and -2000000000 gives 4000000000 in 64 bits; narrowing it shows a wrong number but
        // avoids signed overflow.
        return static_cast<int>(static_cast<int64_t>(value) - bonus);
    };
    setText(root, "t_currHP", format("%d", without(h.health, h.healthBonus)));
    setText(root, "T_Attack", format("%d", without(h.attack, h.attackBonus)));
    setText(root, "T_Def", format("%d", without(h.defence, h.defenceBonus)));
    setText(root, "T_critical", format("%.2f", static_cast<double>(h.critical - h.criticalBonus)));
    setBonus(root, "t_currHP_add", format("+%d", h.healthBonus), h.healthBonus != 0);
    setBonus(root, "T_Attack_add", format("+%d", h.attackBonus), h.attackBonus != 0);
    setBonus(root, "T_Def_add", format("+%d", h.defenceBonus), h.defenceBonus != 0);
    setBonus(root, "T_critical_add", format("+%.2f", static_cast<double>(h.criticalBonus)),
             h.criticalBonus != 0.0f);
}

// Must cover the same widgets that updateInfo() fills; a field added there and not here would keep
// the last hero's value.
void clearInfo(engine::Node* root) {
    if (!root)
        return;
    if (auto* portrait = engine::LayoutReader::find<engine::Node>(root, "Panel_juese"))
        portrait->removeAllChildren();
    for (const char* name :
         {"t_LV", "t_currExp", "t_strength", "t_currHP", "T_Attack", "T_Def", "T_critical"})
        setText(root, name, "");
    for (const char* name : {"t_currHP_add", "T_Attack_add", "T_Def_add", "T_critical_add"})
        setBonus(root, name, "", false);
}

// The row is k / 2 and the column k % 2, in cells of 75. Slot 1 is at (37.5, 187.5), slot 4 at
// (112.5, 112.5) and slot 6 at (112.5, 37.5); y falls because rows run downwards.
engine::Point slotCentre(int slot) {
    const int k = slot - 1;
    return {37.5f + static_cast<float>(k % 2) * 75.0f, 187.5f - static_cast<float>(k / 2) * 75.0f};
}

std::string emptySlotPicture(int slot) {
    return "imgs/zhuangbei_bj_" + std::to_string(slot) + ".png";
}

void setText(engine::Node* root, const std::string& name, const std::string& text) {
    if (auto* widget = engine::LayoutReader::find<engine::TextWidget>(root, name))
        widget->setText(text);
}

void setVisible(engine::Node* root, const std::string& name, bool visible) {
    if (engine::Node* node = root ? root->findByName(name) : nullptr)
        node->setVisible(visible);
}

// Id 0 and a hero that cannot be built end the same way, in an emptied area, so no stats of
// another hero remain.
void showHero(engine::Node* root, int heroId) {
    std::optional<HeroModel> hero;
    if (heroId > 0)
        hero = builtHero(heroId - 1);
    if (hero)
        updateInfo(root, *hero);
    else
        clearInfo(root);
}

// Goes through world space because the two nodes may have different parents, whose coordinates
// cannot be compared directly.
engine::Point centreIn(const engine::Node* node, const engine::Node* other) {
    const engine::Size size = node->contentSize();
    return other->convertToNodeSpace(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
}

}  // namespace EquipHeroPart
