#pragma once

#include <functional>
#include <string>

#include "Classes/UI/PopBase.h"

namespace engine {
class TextWidget;
}  // namespace engine

// A yes/no question before an irreversible step (selling equipment). Cancel closes it; confirm calls the
// opener's call-back once (which decides whether and when the pop-up goes); without a call-back confirm
// does nothing.
class PopConfirmLayer : public PopBase {
  public:
    static PopConfirmLayer* create();

    void setInfoString(const std::string& text);
    void onEnter() override;
    void onConfirmKey() override { confirm(); }
    void onBackKey() override { cancel(); }
    [[nodiscard]] const char* popName() const override { return "confirm"; }

    void Button_quxiao_OnTouch(engine::Widget* sender, int phase);
    void Button_queding_OnTouch(engine::Widget* sender, int phase);

    std::function<void(PopConfirmLayer*)> confirmCallback;

  protected:
    PopConfirmLayer() = default;
    bool init();

  private:
    void confirm();
    void cancel();

    engine::Node* root_ = nullptr;
    engine::TextWidget* info_ = nullptr;
    bool done_ = false;
};
