#pragma once

#include <functional>

#include "Classes/UI/PopBase.h"
#include "Classes/YvEvent.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {
class Button;
class PlainScrollView;
class TextWidget;
class Widget;
}  // namespace engine

class YvScrollView;

// The normal level map: the fifty levels five to a chapter in a horizontal strip that pages a chapter at a
// time (page buttons or a swipe of more than 50 points). Levels above the open one are locked, the open
// one is marked; the map opens on the last chapter. Picking a level stores it in LevelBLL (a normal level:
// the boss flag goes off) and routes to the hero choice.
//
// The level buttons are made here, named "level_G" with tag G (0-based over all chapters), and do not
// swallow touches so the strip can be dragged through them. Lifetime: a pop-up over the main map; it
// removes itself on close.
class LevelLayer : public PopBase, public engine::ScrollViewDelegate {
  public:
    static constexpr int kLevelsPerChapter = 5;
    static constexpr float kChapterWidth = 775.0f;
    static constexpr float kContentHeight = 640.0f;
    static constexpr float kSwipeDistance = 50.0f;
    static constexpr float kPageSeconds = 0.3f;
    static constexpr int kLockZOrder = 200;
    static constexpr int kIconZOrder = 100;

    static LevelLayer* create();
    // Where the button of level `g` stands in the strip's content.
    [[nodiscard]] static engine::Point levelButtonPosition(int g) { return {73.0f + 155.0f * g, 135.0f}; }

    // Scrolls to the current chapter over 0.3 s with the strip and page buttons off, then updates the page
    // buttons and the chapter text, and 0.1 s later lets touches in again.
    void setPageShow();
    void scrollViewDidScroll(engine::PlainScrollView* view) override;
    // The keyboard focus reached a level of another chapter: turn to it.
    bool scrollViewRevealChild(engine::PlainScrollView* view, engine::Node* child) override;

    void levelButtonOnTouch(engine::Widget* sender, int phase);
    void closeOnTouch(engine::Widget* sender, int phase);
    void pageOnTouch(engine::Widget* sender, int phase, int step);
    void onBackKey() override;
    [[nodiscard]] const char* popName() const override { return "levels"; }

    [[nodiscard]] int chapterCount() const { return chapterCount_; }
    [[nodiscard]] int currentChapter() const { return currentChapter_; }
    [[nodiscard]] YvScrollView* scrollView() const { return scrollView_; }
    [[nodiscard]] engine::Button* levelButton(int g) const;
    [[nodiscard]] engine::Node* layoutRoot() const { return root_; }

    // Where picks go; unset: the scene router.
    std::function<void(YvEvent)> route;

  protected:
    LevelLayer() = default;
    ~LevelLayer() override;
    bool init();

  private:
    void updatePageButtons();
    void writeChapterText(int chapter);
    void setPagingTouch(bool on);
    // The strip was let go after a drag: turn the page or snap back.
    void finishSwipe();

    engine::Node* root_ = nullptr;
    engine::TextWidget* chapterText_ = nullptr;
    YvScrollView* scrollView_ = nullptr;
    engine::Button* previousPage_ = nullptr;
    engine::Button* nextPage_ = nullptr;
    int chapterCount_ = 1;
    int currentChapter_ = 1;
    bool dragging_ = false;  // the strip moved under a finger during the current touch
    bool draggedThisTouch_ = false;
};
