#pragma once

#include "Classes/UI/PopBase.h"

namespace engine {
class Button;
class CheckBox;
}  // namespace engine

// The battle's pause pop-up: holds the battle in its pause state while it is open. Two switches mute the
// sound effects and the music (selected = muted); resume goes back to the running battle, quit leaves for
// the main map.
class PauseLayer : public PopBase {
  public:
    static PauseLayer* create();

    void onEnter() override;
    void onConfirmKey() override { resume(); }
    void onBackKey() override { resume(); }
    [[nodiscard]] const char* popName() const override { return "pause"; }

    void checkBoxEvent(engine::CheckBox* box, int event);
    void Button_RESUME_OnTouch(engine::Widget* sender, int phase);
    void Button_QUIT_OnTouch(engine::Widget* sender, int phase);

    [[nodiscard]] engine::CheckBox* effectBox() const { return effectBox_; }
    [[nodiscard]] engine::CheckBox* musicBox() const { return musicBox_; }

  protected:
    PauseLayer() = default;
    bool init();

  private:
    void resume();
    void quit();

    engine::Node* root_ = nullptr;
    engine::CheckBox* effectBox_ = nullptr;  // "CheckBox_yinxiao"
    engine::CheckBox* musicBox_ = nullptr;   // "CheckBox_yinyue"
    bool closing_ = false;
};
