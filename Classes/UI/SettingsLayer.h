#pragma once

#include <functional>
#include <set>
#include <string>

#include "Classes/UI/PopBase.h"

namespace engine {
class Button;
class CheckBox;
class KeyListener;
class LoadingBar;
class TextWidget;
}  // namespace engine

// The settings screen over the main map: music and effects switches (selected = off, as on the pause
// pop-up) with a volume level each (0..100 in steps of 10), the keys of the battle buttons, two per action,
// and "defaults". Everything is stored at once: the sound through SoundBLL, the keys in the controls file.
//
// Rebinding: picking a key slot (touch, or the navigator's confirm) makes the screen wait for a key; the
// next key pressed becomes that slot's key (one another battle action holds is swapped, see
// GameControls::rebindKey). Escape, the close button (the controller's back) or a touch on another button
// stops waiting and keeps the old key; the close button then leaves the screen open. While it waits the
// screen takes every key itself, before any other listener.
class SettingsLayer : public PopBase {
  public:
    static constexpr int kLevelStep = 10;

    static SettingsLayer* create();

    void onEnter() override;
    void onBackKey() override;
    [[nodiscard]] const char* popName() const override { return "settings"; }

    // Refresh callback of the opener; called, when set, as the screen closes.
    std::function<void()> callback;

    void checkBoxEvent(engine::CheckBox* box, int event);
    void Button_Close_OnTouch(engine::Widget* sender, int phase);
    void Button_moren_OnTouch(engine::Widget* sender, int phase);

    // Waiting for a key for slot `slot` (0 or 1) of battle action `action`.
    void beginCapture(const std::string& action, int slot);
    void cancelCapture();
    [[nodiscard]] bool isCapturing() const { return !captureAction_.empty(); }
    [[nodiscard]] const std::string& captureAction() const { return captureAction_; }
    [[nodiscard]] int captureSlot() const { return captureSlot_; }
    // A key pressed (by scancode): while waiting it becomes the slot's key (or, for Escape, stops the
    // wait) and true is returned; otherwise false and nothing happens.
    bool captureKey(int scancode);

    // One step of a volume level: music or effects, +1 or -1 steps.
    void stepLevel(bool music, int steps);
    // Every widget from the stored settings.
    void refresh();

    [[nodiscard]] engine::CheckBox* musicBox() const { return musicBox_; }
    [[nodiscard]] engine::CheckBox* effectBox() const { return effectBox_; }
    [[nodiscard]] engine::Button* keyButton(const std::string& action, int slot) const;
    [[nodiscard]] engine::TextWidget* hintText() const { return hint_; }

  protected:
    SettingsLayer() = default;
    bool init();

  private:
    void close();
    void showHint(const std::string& text);
    void bindLevelButton(const std::string& name, bool music, int steps);
    void bindKeyButton(const std::string& action, int slot);

    engine::Node* root_ = nullptr;
    engine::CheckBox* musicBox_ = nullptr;   // "CheckBox_yinyue"
    engine::CheckBox* effectBox_ = nullptr;  // "CheckBox_yinxiao"
    engine::LoadingBar* musicBar_ = nullptr;
    engine::LoadingBar* effectBar_ = nullptr;
    engine::TextWidget* musicLevelText_ = nullptr;
    engine::TextWidget* effectLevelText_ = nullptr;
    engine::TextWidget* hint_ = nullptr;
    std::string defaultHint_;
    std::string captureAction_;
    int captureSlot_ = -1;
    std::set<int> swallowedKeys_;  // keys whose press the capture took: their release is taken too
    bool closed_ = false;
};
