#include "Classes/GameBLL/ActionFileModelBLL.h"

#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

ActionFileModelBLL::ActionFileModelBLL()
    : modelData(new (std::nothrow) ActionFileModel[kActionFileSection.count]) {
    if (modelData)
        std::memset(static_cast<void*>(modelData), 0, kActionFileSection.size());
}

ActionFileModelBLL::~ActionFileModelBLL() {
    delete[] modelData;
}

ActionFileModelBLL* ActionFileModelBLL::create(const std::string& path) {
    auto* store = new (std::nothrow) ActionFileModelBLL();
    if (!store)
        return nullptr;
    if (!store->modelData) {
        delete store;
        return nullptr;
    }
    store->loadResData(path);
    store->releaseLater();
    return store;
}

bool ActionFileModelBLL::loadResData(const std::string& path) {
    path_.clear();
    std::memset(static_cast<void*>(modelData), 0, kActionFileSection.size());
    const std::string bytes = engine::FileSystem::instance().readText(path);
    if (bytes.empty()) {
        ENGINE_LOG_ERROR("database", "ActionFileModelBLL: cannot read '%s'", path.c_str());
        return false;
    }
    if (bytes.size() < kActionFileSection.end()) {
        ENGINE_LOG_ERROR("database", "ActionFileModelBLL: '%s' is %zu bytes, too short for the action files",
                         path.c_str(), bytes.size());
        return false;
    }
    std::memcpy(static_cast<void*>(modelData), bytes.data() + kActionFileSection.offset,
                kActionFileSection.size());
    // Texts are used as C strings: a record damaged past its terminators must not run off its field.
    for (size_t i = 0; i < kActionFileSection.count; ++i) {
        char* record = reinterpret_cast<char*>(&modelData[i]);
        for (size_t field = 36; field + ActionFileModel::kTextWidth <= sizeof(ActionFileModel);
             field += ActionFileModel::kTextWidth)
            record[field + ActionFileModel::kTextWidth - 1] = '\0';
    }
    path_ = path;
    return true;
}

const ActionFileModel* ActionFileModelBLL::getActionFile(int id) const {
    if (!isLoaded() || id < 1 || id > getModelSize())
        return nullptr;
    return &modelData[id - 1];
}
