#pragma once

#include <functional>

#include "Classes/UI/PopBase.h"

namespace engine {
class Button;
}  // namespace engine

// The daily sign-in: the seven days of the cycle, the earlier ones shown collected, today's lit by the
// "kelm_ui" highlight until it is collected. Collecting pays through DayRewardBLL, shows its message as a
// tip and calls the callback. The cycle day is computed again at the touch: a screen built before midnight
// (or under a clock since set back) rebuilds its buttons instead of paying.
class DayRewardLayer : public PopBase {
  public:
    static constexpr const char* kHighlightFile = "guge/kelm_ui.csb";
    static constexpr const char* kHighlightSheet = "guge/kelm_ui0.plist";
    static constexpr const char* kHighlightName = "kelm_ui";
    static constexpr const char* kHighlightMovement = "ui_4";

    static DayRewardLayer* create();

    void onEnter() override;
    void onBackKey() override { close(); }
    [[nodiscard]] const char* popName() const override { return "signin"; }

    void Button_Close_OnTouch(engine::Widget* sender, int phase);
    void enterButton_OnTouch(engine::Widget* sender, int phase);

    // The cycle day the buttons were built for (0 before they are built).
    [[nodiscard]] int shownDay() const { return shownDay_; }

    std::function<void()> callback;

  protected:
    DayRewardLayer() = default;
    bool init();

  private:
    void buildDays();
    void collect(engine::Widget* sender);
    void close();

    engine::Node* root_ = nullptr;
    int shownDay_ = 0;
    bool closed_ = false;
};
