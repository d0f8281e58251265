#include "Classes/GameBLL/EquipmentLocalBLL.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"

EquipmentLocalBLL* EquipmentLocalBLL::create() {
    return engine::finishCreate(new (std::nothrow) EquipmentLocalBLL());
}

bool EquipmentLocalBLL::addEquip(int equipmentId) {
    if (equipmentId < 1 || equipmentId > 30) {
        engine::logAssert("iWeaponIndex < wb->getModelSize");
        return false;
    }
    // The inventory file comes with the equipment rules; until then nothing is stored.
    ENGINE_LOG_WARN("equipment", "EquipmentLocalBLL::addEquip(%d): the inventory file is not built yet",
                    equipmentId);
    return false;
}
