#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

class TextWidget;

// A push button: a normal, a pressed and a disabled picture and an optional title text.
//
// Shown picture: disabled when the button is not enabled or not bright (a missing disabled picture falls
// back to the normal one), pressed while a touch is held over it (falling back to normal), else normal.
// A disabled button takes no touches. Its content size is the normal picture's size unless set.
class Button : public Widget {
  public:
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");
    [[nodiscard]] const char* kind() const override { return "button"; }

    void loadPictures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadNormalPicture(const std::string& picture);
    void loadPressedPicture(const std::string& picture);
    void loadDisabledPicture(const std::string& picture);
    void setPicture(const std::string& picture) override { loadNormalPicture(picture); }
    [[nodiscard]] const std::string& normalPicture() const { return normal_.name(); }
    // Which picture is drawn now: 0 normal, 1 pressed, 2 disabled.
    [[nodiscard]] int shownPicture() const;

    // Not enabled: no touches and the disabled look.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool acceptsTouches() const override { return enabled_ && Widget::acceptsTouches(); }
    // Not bright: the disabled look (touches unchanged).
    void setBright(bool bright) { bright_ = bright; }
    [[nodiscard]] bool isBright() const { return bright_; }

    // The title, centred on the button; created on first use.
    void setTitleText(const std::string& text);
    [[nodiscard]] std::string titleText() const;
    void setTitleFont(const std::string& ttfFile);
    void setTitleFontSize(float points);
    void setTitleColor(Color color);
    [[nodiscard]] TextWidget* titleLabel() const { return title_; }

    void setContentSize(Size size) override;
    bool touchBegan(Point world) override;
    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    Button() = default;
    [[nodiscard]] bool focusableByDefault() const override { return true; }
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

  private:
    TextWidget* title();
    void centreTitle();

    WidgetPicture normal_;
    WidgetPicture pressed_;
    WidgetPicture disabled_;
    TextWidget* title_ = nullptr;  // a child of this node when present
    bool enabled_ = true;
    bool bright_ = true;
    bool sizeSet_ = false;
};

}  // namespace engine
