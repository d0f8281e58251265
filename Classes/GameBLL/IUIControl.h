#pragma once

#include <cstdint>

// The battle buttons; each value is also the bit number in IUIControl's set. The hero-switch button has no
// bit: it calls GameBLL::changeHero directly.
enum AttackButtonType : int {
    AttackButtonNone = 0,
    AttackButtonAttack = 1,
    AttackButtonSkill1 = 2,
    AttackButtonSkill2 = 3,
    AttackButtonSkill3 = 4,
    AttackButtonSkill4 = 5,
    AttackButtonMoveLeft = 6,
    AttackButtonMoveRight = 7,
};

// The on-screen battle buttons as a bit set: bit n is set while the button of type n is pressed (skills:
// requested until the hero takes the request over). One set lives in the battle controller; touches, keys and
// controller buttons all write to it, and the main hero's behaviour tree reads it. A press also stays latched
// until the tree has read the set once, so a press released before the next read (a click or a tap whose
// down and up fall in one frame) still counts once: one attack, one step.
class IUIControl {
  public:
    // Touch phases: 0 began, 1 moved press; 2 ended, 3 cancelled release. Type 0 (none) is ignored.
    void setUITouch(int type, int phase) {
        if (phase == 0 || phase == 1)
            pressButton(type);
        else if (phase == 2 || phase == 3)
            cancelButton(type);
    }
    void pressButton(int type) {
        if (type > AttackButtonNone && type < 32) {
            mask_ |= 1u << type;
            latched_ |= 1u << type;
        }
    }
    void cancelButton(int type) {
        if (type > AttackButtonNone && type < 32)
            mask_ &= ~(1u << type);
    }
    [[nodiscard]] bool getButtonState(int type) const {
        return type > AttackButtonNone && type < 32 && ((mask_ | latched_) & (1u << type)) != 0;
    }
    [[nodiscard]] bool isMoveButtonPress() const {
        return getButtonState(AttackButtonMoveLeft) || getButtonState(AttackButtonMoveRight);
    }
    [[nodiscard]] bool isSkillButtonPress() const { return ((mask_ | latched_) & kSkillBits) != 0; }
    [[nodiscard]] bool isAttackButtonPress() const { return getButtonState(AttackButtonAttack); }
    void resetSkillButton() {
        mask_ &= ~kSkillBits;
        latched_ &= ~kSkillBits;
    }
    // The reader has seen the set: presses let go since count no more.
    void clearLatchedButtons() { latched_ = 0; }
    // The buttons held now (not the latched ones), for dumps and tests.
    [[nodiscard]] uint32_t buttonMask() const { return mask_; }
    // Releases every button (a new battle starts with none held).
    void resetAllButtons() {
        mask_ = 0;
        latched_ = 0;
    }

  private:
    static constexpr uint32_t kSkillBits = (1u << AttackButtonSkill1) | (1u << AttackButtonSkill2) |
                                           (1u << AttackButtonSkill3) | (1u << AttackButtonSkill4);
    uint32_t mask_ = 0;
    uint32_t latched_ = 0;  // pressed since the last read
};
