#pragma once

#include "Classes/GameObject/GameBaseObject.h"

// Something an enemy left on the ground for the main hero to pick up: gold (type 0) or a piece of
// equipment (type 1), with a 30 × 30 pick-up box centred on its position.
class DropObject : public GameBaseObject {
  public:
    enum Type { None = -1, Gold = 0, Equipment = 1 };

    YvOBB* getOBB() override;
    [[nodiscard]] virtual int getType() const = 0;
    // Equipment drops: 0-based weapon record index; -1 for gold and for a drop never given one.
    [[nodiscard]] virtual int getWeaponIndex() const { return -1; }

  protected:
    DropObject() = default;
};
