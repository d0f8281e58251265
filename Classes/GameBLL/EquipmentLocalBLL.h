#pragma once

#include "engine/base/RefCounted.h"

// The player's equipment inventory ("0.2/EquipmentLocal.apm"), read when the store is made and rewritten
// whole on every change.
class EquipmentLocalBLL : public engine::RefCounted {
  public:
    // With a deferred release; null only when allocation fails.
    static EquipmentLocalBLL* create();

    // Appends a new piece of equipment id 1..30 and saves.
    bool addEquip(int equipmentId);

  private:
    EquipmentLocalBLL() = default;
};
