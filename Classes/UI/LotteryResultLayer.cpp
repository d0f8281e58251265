/*
 * Draws the pieces of one lottery purchase and then plays them out on screen. The caller sets the
 * type id and calls randStart, which turns the weight table into grades, the grades into equipment
 * kinds and those into drawn_; only then may the pop-up be added to a scene, because onEnter
 * builds its timed sequence from the size of drawn_ at that moment. Each step of the sequence
 * calls luck for one index, and the last one shows the close button. Until then the button and the
 * back key are both held off by closeButtonVisible.
 */
#include "Classes/UI/LotteryResultLayer.h"

#include <charconv>
#include <cstring>
#include <new>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/Weapon.h"
#include "YvLib/YvStringHelper.h"
#include "YvLib/YvTools.h"
#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"

namespace {

// The position is the type id less one, so the order of the rows is part of the contract with the
// button tags. Gold and diamond draws of the same size share a table and differ only in price.
constexpr LotteryResultLayer::DrawType kTypes[] = {
    {30000, true, 1, LotteryResultLayer::kSingleTable},
    {200000, true, 10, LotteryResultLayer::kTenTable},
    {30, false, 1, LotteryResultLayer::kSingleTable},
    {200, false, 10, LotteryResultLayer::kTenTable},
};

constexpr const char* kCellPicture = "imgs/wupinkuang_1.png";

// Copies a fixed-width character field that may be filled to its last byte: strnlen stops at
// width, so a missing terminator does not lead the read past the field.
std::string textOf(const char* text, std::size_t width) {
    return std::string(text, strnlen(text, width));
}

}  // namespace

const LotteryResultLayer::DrawType* LotteryResultLayer::drawType(int typeId) {
    // The check comes before the subtraction, so an unset type id of 0 gives null rather than
    // index -1.
    if (typeId < 1 || typeId > static_cast<int>(std::size(kTypes)))
        return nullptr;
    return &kTypes[typeId - 1];
}

std::vector<std::vector<int>> LotteryResultLayer::splitTable(const std::string& table) {
    std::vector<std::string> groups;
    YvStringHelper::split(table, "#", groups);
    std::vector<std::vector<int>> out;
    for (const std::string& group : groups) {
        std::vector<std::string> fields;
        YvStringHelper::split(group, ",", fields);
        std::vector<int> weights;
        for (const std::string& field : fields) {
            int value = 0;
            // from_chars skips no blanks and stops at the first foreign character, so the end
            // pointer must be checked too: "3" gives 3, while "3x", " 3", an empty field and a
            // number too large for int all count 0.
            const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
            if (error != std::errc() || end != field.data() + field.size() || value < 0) {
                ENGINE_LOG_WARN("lottery", "weight \"%s\" of group \"%s\" is not a whole number; it counts 0",
                                field.c_str(), group.c_str());
                value = 0;
            }
            // A bad weight is stored as 0 instead of being dropped, because the position in the
            // group is the grade; leaving it out would move the later weights down one grade.
            weights.push_back(value);
        }
        out.push_back(weights);
    }
    return out;
}

int LotteryResultLayer::rollQuality(const std::vector<int>& weights, int roll) {
    // Wide, so that no weight read from a table can overflow the running total.
    long long total = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        // Each weight owns the span first..total. For 3,6,1,0 the spans are 1..30, 31..90 and
        // 91..100, so a roll of 91 gives grade 3; the last weight gets 101..100, an empty span
        // that no roll can hit.
        const long long first = total + 1;
        total += 10LL * weights[k];
        if (roll >= first && roll <= total)
            return static_cast<int>(k) + 1;
    }
    return 0;
}

std::vector<Weapon*> LotteryResultLayer::weaponsNear(int grade) {
    // Widens the search one step at a time, lower grade first: from grade 2 the order is 2, 1, 3,
    // 4. Distances up to 3 are enough to get from one end of 1..4 to the other.
    for (int distance = 0; distance < kTopGrade; ++distance) {
        for (const int g : {grade - distance, grade + distance}) {
            if (g < 1 || g > kTopGrade)
                continue;
            std::vector<Weapon*> kinds;
            EquipmentLocalBLL::getAllEquipment(kinds, g, g);
            if (!kinds.empty()) {
                if (g != grade)
                    ENGINE_LOG_INFO("lottery", "no equipment of grade %d; drawn from grade %d", grade, g);
                return kinds;
            }
            // At distance 0 both candidates are the same grade, so the second would only repeat
            // the query.
            if (distance == 0)
                break;
        }
    }
    return {};
}

LotteryResultLayer* LotteryResultLayer::create() {
    return engine::finishCreate(new (std::nothrow) LotteryResultLayer(),
                                [](LotteryResultLayer* pop) { return pop->init(); });
}

bool LotteryResultLayer::init() {
    if (!PopBase::init())
        return false;
    // The effect's data and its sheet are registered here, ahead of the reveal, because luck()
    // creates the armatures by name alone.
    engine::ArmatureDataRegistry::instance().addFile(kEffectFile);
    engine::SpriteFrameCache::instance().addSheet(kEffectSheet);
    root_ = PopHelpers::loadLayout("LotteryResultLayer.csb");
    if (root_)
        addChild(root_);
    closeButton_ = engine::LayoutReader::find<engine::Button>(root_, "Button_Close");
    PopHelpers::bindButton(root_, "Button_Close",
                           [this](engine::Widget* w, int phase) { Button_Close_BtnOnTouch(w, phase); });
    // Stays hidden until the last step of the reveal calls setCloseButtonVisible.
    if (closeButton_)
        closeButton_->setVisible(false);
    PopHelpers::markButton(closeButton_, true, true);
    return true;
}

bool LotteryResultLayer::randStart() {
    // Starts from empty results, so a second call replaces the first draw instead of adding to it.
    qualities_.clear();
    drawnIds_.clear();
    drawn_.clear();
    topCount_ = 0;
    const DrawType* type = drawType(typeId_);
    if (!type) {
        ENGINE_LOG_WARN("lottery", "draw type %d is not 1..4; nothing drawn", typeId_);
        return false;
    }
    for (const std::vector<int>& group : splitTable(type->table)) {
        const int roll = YvTools::getRand(1, 100);
        const int grade = rollQuality(group, roll);
        if (grade == 0)
            ENGINE_LOG_WARN("lottery", "roll %d lies past the weights of its group; grade 1 drawn", roll);
        qualities_.push_back(grade == 0 ? 1 : grade);
    }
    // A single draw needs one group and a ten-draw ten; extra groups are rolled but not used. The
    // check keeps the index into qualities_ below in range.
    if (static_cast<int>(qualities_.size()) < type->draws) {
        ENGINE_LOG_WARN("lottery", "the weight table has %zu groups for %d draws; nothing drawn",
                        qualities_.size(), type->draws);
        return false;
    }
    for (int i = 0; i < type->draws; ++i) {
        // Works on a copy: when the last piece is raised to the top grade, qualities_ still
        // reports what was rolled.
        int grade = qualities_[static_cast<std::size_t>(i)];
        // The last piece of a ten-draw makes sure of one top piece.
        if (type->draws == kGroups && i == kGroups - 1 && topCount_ == 0)
            grade = kTopGrade;
        const std::vector<Weapon*> kinds = weaponsNear(grade);
        if (kinds.empty()) {
            ENGINE_LOG_WARN("lottery", "no equipment kind of any grade can be read; nothing drawn");
            // Drops the pieces already picked, so a failed draw does not leave a partial list in
            // drawnIds().
            drawnIds_.clear();
            drawn_.clear();
            topCount_ = 0;
            return false;
        }
        const Weapon* w =
            kinds[static_cast<std::size_t>(YvTools::getRand(0, static_cast<int>(kinds.size()) - 1))];
        // Counts the grade of the piece actually picked, not the grade rolled. A rolled 4 that
        // weaponsNear had to serve from grade 3 does not count, and the last piece of a ten-draw
        // is then still asked from grade 4.
        if (w->grade > 3)
            ++topCount_;
        drawnIds_.push_back(w->id);
        // Name and picture are copied into strings, so the reveal does not depend on the Weapon
        // records still being there seconds later.
        drawn_.push_back(
            {w->id, w->grade, textOf(w->name, sizeof w->name), textOf(w->picture, sizeof w->picture)});
    }
    return true;
}

engine::Node* LotteryResultLayer::host() {
    // Without a layout the cells hang on the pop-up itself, so the pieces can still be shown.
    return root_ ? root_ : static_cast<engine::Node*>(this);
}

void LotteryResultLayer::luck(int index) {
    if (index < 0 || index >= static_cast<int>(drawn_.size())) {
        ENGINE_LOG_WARN("lottery", "luck: no drawn piece %d", index);
        return;
    }
    const Drawn& piece = drawn_[static_cast<std::size_t>(index)];
    engine::ImageView* cell = engine::ImageView::create(kCellPicture);
    if (!cell)
        return;
    cell->setName("lottery_cell_" + std::to_string(index));
    cell->setTag(piece.id);
    if (drawn_.size() == 1) {
        const engine::Size size = host()->contentSize();
        cell->setPosition({size.width * 0.5f, size.height * 0.5f});
    } else {
        // Five cells to a row: index 7 is column 2 of row 1, at x = 460 + 2 × 90 = 640 and y = 400
        // - 95 = 305.
        cell->setPosition({kCellX + kCellStepX * static_cast<float>(index % 5),
                           kCellY + kCellStepY * static_cast<float>(index / 5)});
    }
    host()->addChild(cell);
    // From here on positions are in the cell's own space, as name, icon and effects are its
    // children; the name sits a tenth of the cell's height beyond its edge.
    const engine::Size size = cell->contentSize();
    const engine::Point centre{size.width * 0.5f, size.height * 0.5f};
    if (engine::TextWidget* name =
            engine::TextWidget::create(piece.name, engine::Label::kDefaultFont, 18.0f)) {
        name->setName("lottery_name_" + std::to_string(index));
        name->setPosition({size.width * 0.5f, size.height * 1.1f});
        cell->addChild(name);
    }
    if (engine::ImageView* icon = engine::ImageView::create(piece.picture)) {
        icon->setPosition(centre);
        cell->addChild(icon);
    }
    if (engine::Armature* flash = engine::Armature::create(kEffectName)) {
        flash->animation().play("ui_1");
        flash->setPosition(centre);
        cell->addChild(flash);
    }
    if (piece.grade > 3) {
        if (engine::Armature* glow = engine::Armature::create(kEffectName)) {
            glow->animation().play("ui_2");
            glow->setPosition(centre);
            cell->addChild(glow);
        }
    }
}

void LotteryResultLayer::setCloseButtonVisible() {
    if (closeButton_)
        closeButton_->setVisible(true);
}

bool LotteryResultLayer::closeButtonVisible() const {
    // A layout without the button counts as visible; otherwise the back key could never close the
    // pop-up.
    return !closeButton_ || closeButton_->isVisible();
}

void LotteryResultLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_);
    // The timeline follows from the constants: in a ten-draw the first piece comes at 0.8 s, the
    // tenth at 0.8 + 9 × 0.3 = 3.5 s and the close button at 3.8 s. A single draw has no pause, so
    // piece and button both come at 0.8 s.
    std::vector<engine::TimedAction*> steps{engine::Delay::create(kDropIn)};
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        steps.push_back(engine::Callback::create([this, i] { luck(static_cast<int>(i)); }));
        if (drawn_.size() > 1)
            steps.push_back(engine::Delay::create(kRevealPause));
    }
    steps.push_back(engine::Callback::create([this] { setCloseButtonVisible(); }));
    if (engine::Sequence* reveal = engine::Sequence::create(steps))
        runAction(reveal);
}

void LotteryResultLayer::onBackKey() {
    // Ignored while pieces are still coming out; the confirm key takes the same path.
    if (closeButtonVisible())
        close();
}

void LotteryResultLayer::Button_Close_BtnOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2 && closeButtonVisible())
        close();
}

void LotteryResultLayer::close() {
    if (closed_)
        return;
    // Set before the removal, so a further close plays no second sound and removes nothing.
    closed_ = true;
    PopHelpers::playCloseSound();
    removeFromParent(true);
}
