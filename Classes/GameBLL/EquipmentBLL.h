#pragma once

#include "Classes/GameBLL/EquipmentLocalModel.h"
#include "engine/base/RefCounted.h"

// Base of the inventory store: owns the record array and frees it with the store.
class EquipmentBLL : public engine::RefCounted {
  public:
    EquipmentBLL(const EquipmentBLL&) = delete;
    EquipmentBLL& operator=(const EquipmentBLL&) = delete;
    ~EquipmentBLL() override { delete[] localEquipData; }

  protected:
    EquipmentBLL() = default;

    EquipmentLocalModel* localEquipData = nullptr;
};
