#pragma once

#include <functional>

#include "Classes/UI/PopBase.h"

// The defeat pop-up: restart (tag 1), leave (tag 2) and revive (tag 3). The first button released is
// chosen (getTypeID) and the battle's call-back acts on it; every later release, of that button or
// another, does nothing, so one defeat restarts, leaves or revives once.
class PopOverLayer : public PopBase {
  public:
    static constexpr int kRestart = 1;
    static constexpr int kLeave = 2;
    static constexpr int kRevive = 3;

    static PopOverLayer* create();

    [[nodiscard]] int getTypeID() const { return typeId_; }
    void setTypeID(int type) { typeId_ = type; }
    void onEnter() override;
    void onConfirmKey() override { choose(kRevive); }
    void onBackKey() override { choose(kLeave); }
    [[nodiscard]] const char* popName() const override { return "defeat"; }

    void buttonOnTouch(engine::Widget* sender, int phase);

    // Filled by the battle before the pop-up is added.
    std::function<void(PopOverLayer*)> callback;

  protected:
    PopOverLayer() = default;
    bool init();

  private:
    void choose(int type);

    engine::Node* root_ = nullptr;
    int typeId_ = -1;
    bool chosen_ = false;
};
