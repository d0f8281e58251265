#include "Classes/GameBLL/ActionFileModelBLL.h"

#include <cstddef>

bool ActionFileModelBLL::loadResData(const std::string& path) {
    if (!SectionStore::loadResData(path))
        return false;
    for (int i = 0; i < getModelSize(); ++i) {
        char* record = reinterpret_cast<char*>(&modelData[i]);
        for (size_t field = offsetof(ActionFileModel, armatureFile);
             field + ActionFileModel::kTextWidth <= sizeof(ActionFileModel);
             field += ActionFileModel::kTextWidth)
            record[field + ActionFileModel::kTextWidth - 1] = '\0';
    }
    return true;
}

const ActionFileModel* ActionFileModelBLL::getActionFile(int id) const {
    if (!isLoaded() || id < 1 || id > getModelSize())
        return nullptr;
    return &modelData[id - 1];
}
