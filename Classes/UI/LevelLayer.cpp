/*
 * Builds the level strip in code and pages it, with `currentChapter_` as the one value that says
 * where it should stand. The page buttons, a finished swipe and the keyboard focus each change
 * that number and then call setPageShow, which works out the offset from it, moves the strip and
 * refreshes text and buttons afterwards. Two drag flags link the strip's scroll notices with the
 * level buttons' touches, so that letting go after a drag turns the page and does not pick a
 * level. A pick is written to LevelBLL before the event goes out, because the loading scene reads
 * it from there.
 */
#include "Classes/UI/LevelLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/YvSystem.h"
#include "YvLib/YvScrollView.h"
#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Move.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"

namespace {

// Level numbers run from 0 to 49, so both the open level and a picked one are held below this
// count.
constexpr int kLevelCount = 50;
// The size a level button keeps when its picture cannot be read, so it still takes touches.
constexpr engine::Size kLevelButtonSize{112.0f, 112.0f};
// A little narrower than a chapter (775), so one chapter shows at a time: with buttons 112 wide
// the first five cover x 17 to 749, and the sixth begins at 792, past the right edge.
constexpr engine::Size kStripSize{770.0f, 270.0f};
constexpr engine::Point kStripPosition{255.0f, 220.0f};

std::string chapterTitle(int chapter) {
    char text[32];
    std::snprintf(text, sizeof(text), "第%d章", chapter);
    return text;
}

// `picture` centred on `button` at `z`, named `name`; skipped (logged by the sprite) when it cannot be read.
void addAtCentre(engine::Node* button, const char* picture, int z, const char* name) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    if (!sprite)
        return;
    sprite->setName(name);
    const engine::Size size = button->contentSize();
    sprite->setPosition(size.width / 2.0f, size.height / 2.0f);
    button->addChild(sprite, z);
}

}  // namespace

LevelLayer* LevelLayer::create() {
    return engine::finishCreate(new (std::nothrow) LevelLayer(),
                                [](LevelLayer* layer) { return layer->init(); });
}

// The strip was given this layer as its delegate; it is cleared here so that a strip outliving the
// layer has no destroyed object to call.
LevelLayer::~LevelLayer() {
    if (scrollView_)
        scrollView_->setDelegate(nullptr);
}

bool LevelLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("LevelLayer.csb");
    // Without the layout the strip hangs directly on the layer and levels can still be picked; the
    // chapter text, close button and page buttons then stay absent, which is why their pointers
    // are tested wherever they are used.
    engine::Node* holder = this;
    if (root_) {
        addChild(root_);
        holder = root_;
        // The layout's own level strip is replaced by the one built below.
        if (engine::Node* layoutStrip =
                engine::LayoutReader::find<engine::Widget>(root_, "ScrollView_guanka"))
            layoutStrip->setVisible(false);
    }

    // Example: open level 12 gives 12 / 5 + 1 = 3 chapters, so 15 buttons are made, 0 to 11 plain,
    // 12 marked as current, 13 and 14 locked. The clamp keeps at least one chapter and at most
    // ten.
    const int open = std::clamp(PlayerBLL::create()->getOpenLevelID(false), 0, kLevelCount - 1);
    chapterCount_ = open / kLevelsPerChapter + 1;

    engine::Node* content = engine::Node::create();
    scrollView_ = YvScrollView::create(kStripSize, content);
    if (!scrollView_)
        return false;
    scrollView_->setName("ScrollView_levels");
    scrollView_->setAnchorPoint({0.0f, 0.0f});
    scrollView_->setPosition(kStripPosition);
    scrollView_->setDirection(engine::ScrollDirection::Horizontal);
    scrollView_->setBounceable(false);
    scrollView_->setTouchEnabled(true);
    scrollView_->setSwallowTouches(false);
    scrollView_->setDelegate(this);
    // The start of a touch forgets the previous drag. The end or cancel finishes a swipe only
    // while `dragging_` is still set; finishSwipe clears it, so this callback and
    // scrollViewDidScroll cannot both turn the page for one drag.
    scrollView_->setTouchCallback([this](engine::Widget*, int phase) {
        if (phase == 0) {
            draggedThisTouch_ = false;
        } else if ((phase == 2 || phase == 3) && dragging_) {
            finishSwipe();
        }
    });
    holder->addChild(scrollView_);

    for (int g = 0; g < kLevelsPerChapter * chapterCount_; ++g) {
        engine::Button* button = engine::Button::create("imgs/xiaoguan_1.png", "imgs/xiaoguan_1.png");
        // A button that could not be made leaves a gap: the others keep their places, since
        // position and tag come from `g`, and levelButton(g) returns null for it.
        if (!button)
            continue;
        if (button->contentSize().width <= 0.0f || button->contentSize().height <= 0.0f)
            button->setContentSize(kLevelButtonSize);
        button->setName("level_" + std::to_string(g));
        button->setTag(g);
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(levelButtonPosition(g));
        button->setTouchEnabled(true);
        button->setSwallowTouches(false);
        button->setTouchCallback([this](engine::Widget* w, int phase) { levelButtonOnTouch(w, phase); });
        // The lock (z 200) lies above the level icon (z 100), while the mark of the open level (z
        // 0) lies below it.
        if (g > open) {
            button->setTouchEnabled(false);
            addAtCentre(button, "imgs/tb_xiaoguan_suo.png", kLockZOrder, "lock");
        } else if (g == open) {
            addAtCentre(button, "imgs/xiaoguan_1_1.png", 0, "current");
            // The focus opens on the open level.
            button->setMainButton(true);
        }
        // Place within the chapter, 0 to 4: the fourth and fifth levels have pictures of their
        // own. Level 13 is 13 % 5 = 3 and gets the second icon.
        const int place = g % kLevelsPerChapter;
        const char* icon = place == 3   ? "imgs/tb_xiaoguan_2.png"
                           : place == 4 ? "imgs/tb_xiaoguan_3.png"
                                        : "imgs/tb_xiaoguan_1.png";
        addAtCentre(button, icon, kIconZOrder, "icon");
        content->addChild(button);
    }
    content->setContentSize({chapterCount_ * kChapterWidth, kContentHeight});
    scrollView_->setContainer(content);
    currentChapter_ = chapterCount_;
    // Set directly rather than through setPageShow, so the map opens without a scroll. With 3
    // chapters the offset is (1 - 3) * 775 = -1550.
    scrollView_->setContentOffset({(1.0f - static_cast<float>(chapterCount_)) * kChapterWidth, 0.0f});

    if (root_) {
        chapterText_ = engine::LayoutReader::find<engine::TextWidget>(root_, "Text_zhangjie_1");
        writeChapterText(chapterCount_);
        if (auto* close = engine::LayoutReader::find<engine::Button>(root_, "Button_Close")) {
            close->setTouchEnabled(true);
            close->setTouchCallback([this](engine::Widget* w, int phase) { closeOnTouch(w, phase); });
            PopHelpers::markButton(close, false, true);
        }
        previousPage_ = engine::LayoutReader::find<engine::Button>(root_, "Button_fanye_1");
        nextPage_ = engine::LayoutReader::find<engine::Button>(root_, "Button_fanye_2");
        if (previousPage_)
            previousPage_->setTouchCallback(
                [this](engine::Widget* w, int phase) { pageOnTouch(w, phase, -1); });
        if (nextPage_)
            nextPage_->setTouchCallback([this](engine::Widget* w, int phase) { pageOnTouch(w, phase, 1); });
        setPagingTouch(true);
    }
    updatePageButtons();
    return true;
}

engine::Button* LevelLayer::levelButton(int g) const {
    if (!scrollView_ || !scrollView_->container())
        return nullptr;
    return dynamic_cast<engine::Button*>(scrollView_->container()->childByTag(g));
}

// At the first chapter there is no way back and at the last none forward; with a single chapter
// both buttons are hidden.
void LevelLayer::updatePageButtons() {
    if (previousPage_)
        previousPage_->setVisible(currentChapter_ > 1);
    if (nextPage_)
        nextPage_->setVisible(currentChapter_ < chapterCount_);
}

void LevelLayer::writeChapterText(int chapter) {
    if (chapterText_)
        chapterText_->setText(chapterTitle(chapter));
}

void LevelLayer::setPagingTouch(bool on) {
    if (scrollView_)
        scrollView_->setTouchEnabled(on);
    if (previousPage_)
        previousPage_->setTouchEnabled(on);
    if (nextPage_)
        nextPage_->setTouchEnabled(on);
}

// Also called when the chapter has not changed, to bring a dragged strip back into place.
void LevelLayer::setPageShow() {
    if (!scrollView_ || !scrollView_->container())
        return;
    setPagingTouch(false);
    engine::Node* content = scrollView_->container();
    // Drops a page move still under way, so that two moves do not pull the strip to different
    // chapters.
    content->stopAllActions();
    // Chapter 1 stands at 0, chapter 2 at -775, chapter 3 at -1550.
    const float x = kChapterWidth - static_cast<float>(currentChapter_) * kChapterWidth;
    if (engine::Move* move = engine::Move::createTo(kPageSeconds, {x, 0.0f}))
        content->runAction(move);
    else
        scrollView_->setContentOffset({x, 0.0f});
    // An earlier turn's sequence would let touches in again in the middle of this one. This stops
    // every action on the layer itself, so another action run on it would end here too.
    stopAllActions();
    runAction(engine::Sequence::create({
        engine::Delay::create(kPageSeconds),
        engine::Callback::create([this] {
            updatePageButtons();
            writeChapterText(currentChapter_);
        }),
        engine::Delay::create(0.1f),
        engine::Callback::create([this] { setPagingTouch(true); }),
    }));
}

// Scroll notices also come from moves no finger made; with `dragging_` unset those fall through
// without effect.
void LevelLayer::scrollViewDidScroll(engine::PlainScrollView* view) {
    if (view != scrollView_)
        return;
    if (view->isDragging()) {
        dragging_ = true;
        draggedThisTouch_ = true;
        return;
    }
    if (dragging_)
        finishSwipe();
}

// The level is known by its tag: tag 7 is 7 / 5 + 1 = chapter 2. If that chapter already shows,
// nothing scrolls and touches stay on.
bool LevelLayer::scrollViewRevealChild(engine::PlainScrollView* view, engine::Node* child) {
    if (view != scrollView_ || !child)
        return false;
    // The strip shows whole chapters: the focus on a level of another chapter turns to that chapter.
    const int chapter = std::clamp(child->tag() / kLevelsPerChapter + 1, 1, chapterCount_);
    if (chapter != currentChapter_) {
        currentChapter_ = chapter;
        setPageShow();
    }
    return true;
}

void LevelLayer::finishSwipe() {
    // Cleared before the page turns, so a scroll notice raised by the turn itself does not finish
    // the swipe a second time.
    dragging_ = false;
    const float moved = scrollView_->touchCurrentLocation().x - scrollView_->touchStartLocation().x;
    // A finger going left brings the next chapter: from x 600 to 540 is -60, so chapter 2 becomes
    // 3. Exactly 50 points either way is not enough and snaps back, as does a swipe beyond the
    // first or last chapter.
    if (moved < -kSwipeDistance)
        ++currentChapter_;
    else if (moved > kSwipeDistance)
        --currentChapter_;
    currentChapter_ = std::clamp(currentChapter_, 1, chapterCount_);
    setPageShow();
}

void LevelLayer::levelButtonOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2 || !sender)
        return;
    // Both flags are needed: finishSwipe may already have cleared `dragging_` when the button
    // hears of the release, but `draggedThisTouch_` stays set until the next touch on the strip
    // begins.
    if (draggedThisTouch_ || dragging_)
        return;  // the finger was turning the page
    PopHelpers::playTouchSound();
    int level = sender->tag();
    if (level < 0 || level >= kLevelCount)
        level = 0;
    LevelBLL::instance()->setIsBossLevel(false);
    LevelBLL::instance()->setPlayerSelecLevelID(level);
    // The selection must be stored by now, since whoever receives the event may read it at once.
    if (route)
        route(EventChooseHero);
    else
        YvSystem::getInstance()->sendEvent(EventChooseHero);
}

void LevelLayer::closeOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2)
        return;
    onBackKey();
}

// Shared by the close button and the back key. Removing the layer can release its last reference,
// so nothing may use its members after that call.
void LevelLayer::onBackKey() {
    PopHelpers::playCloseSound();
    removeFromParent();
}

// `step` is -1 for the previous page and 1 for the next; the clamp keeps a step at either end on
// the same chapter.
void LevelLayer::pageOnTouch(engine::Widget* sender, int phase, int step) {
    PopHelpers::tint(sender, phase);
    if (phase != 2)
        return;
    PopHelpers::playTouchSound();
    currentChapter_ = std::clamp(currentChapter_ + step, 1, chapterCount_);
    setPageShow();
}
