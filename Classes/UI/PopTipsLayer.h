#pragma once

#include <string>

#include "Classes/UI/PopBase.h"

namespace engine {
class ImageView;
class TextWidget;
}  // namespace engine

// A one-line message ("钻石不够！") that springs open (0.5 s), stays half a second and removes itself; it
// needs no button. Dims and blocks what is below while it shows.
class PopTipsLayer : public PopBase {
  public:
    static constexpr int kTipZOrder = 10000000;

    static PopTipsLayer* create();
    // A tip with `text` added to `parent` (z-order 10000000); null when it cannot be made or no parent.
    static PopTipsLayer* addTipLayer(engine::Node* parent, const std::string& text);

    void setInfoString(const std::string& text);
    [[nodiscard]] const std::string& infoString() const { return info_; }
    void onEnter() override;
    [[nodiscard]] const char* popName() const override { return "tip"; }

  protected:
    PopTipsLayer() = default;
    bool init();

  private:
    engine::Node* root_ = nullptr;
    engine::ImageView* frame_ = nullptr;
    engine::TextWidget* text_ = nullptr;
    std::string info_;
};
