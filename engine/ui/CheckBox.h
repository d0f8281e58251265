#pragma once

#include <functional>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

// A check box: a background picture (another one while selected, if given) and a cross drawn over it while
// selected. A touch released over it toggles the selection and reports it (touch phases are reported too).
class CheckBox : public Widget {
  public:
    enum SelectEvent { kSelected = 0, kUnselected = 1 };
    // (check box, kSelected or kUnselected), after the state changed by a touch.
    using SelectCallback = std::function<void(CheckBox*, int)>;

    static CheckBox* create(const std::string& background, const std::string& cross,
                            const std::string& backgroundSelected = "");
    [[nodiscard]] const char* kind() const override { return "checkBox"; }

    // Setting the state from code does not call the callback.
    void setSelected(bool selected) { selected_ = selected; }
    [[nodiscard]] bool isSelected() const { return selected_; }
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool acceptsTouches() const override { return enabled_ && Widget::acceptsTouches(); }
    void setSelectCallback(SelectCallback callback) { selectCallback_ = std::move(callback); }

    bool touchBegan(Point world) override;
    void touchEnded(Point world) override;
    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    CheckBox() = default;
    [[nodiscard]] bool focusableByDefault() const override { return true; }
    bool init(const std::string& background, const std::string& cross, const std::string& backgroundSelected);

  private:
    WidgetPicture background_;
    WidgetPicture backgroundSelected_;
    WidgetPicture cross_;
    SelectCallback selectCallback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
