#pragma once

#include <cstdint>

// The on-screen battle buttons as a bit set: bit n is set while the button of type n is pressed (skills:
// requested until the hero takes the request over). One set lives in the battle controller.
class IUIControl {
  public:
    // Touch phases: 0 began, 1 moved press; 2 ended, 3 cancelled release.
    void setUITouch(int type, int phase) {
        if (phase == 0 || phase == 1)
            pressButton(type);
        else if (phase == 2 || phase == 3)
            cancelButton(type);
    }
    void pressButton(int type) {
        if (type >= 0 && type < 32)
            mask_ |= 1u << type;
    }
    void cancelButton(int type) {
        if (type >= 0 && type < 32)
            mask_ &= ~(1u << type);
    }
    [[nodiscard]] bool getButtonState(int type) const {
        return type >= 0 && type < 32 && (mask_ & (1u << type)) != 0;
    }
    [[nodiscard]] bool isMoveButtonPress() const { return getButtonState(6) || getButtonState(7); }
    [[nodiscard]] bool isSkillButtonPress() const { return (mask_ & 0x3Cu) != 0; }
    [[nodiscard]] bool isAttackButtonPress() const { return getButtonState(1); }
    void resetSkillButton() { mask_ &= ~0x3Cu; }

  private:
    uint32_t mask_ = 0;
};
