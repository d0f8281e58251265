// The action-file store on a damaged section: the input is laid over the factory copy's action-file records
// (two bytes of offset into the section, then the bytes), and every text of every record is read as a C
// string, as the actors do.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "Classes/GameBLL/ActionFileModelBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "FuzzSupport.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    static const std::string factory = [] {
        std::ifstream in(QUARRION_FACTORY_DB, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    if (factory.size() != kDatabaseSize)
        __builtin_trap();
    engine::FileSystem& files = engine::FileSystem::instance();
    files.setWritablePath(fuzz::scratchFolder());
    fuzz::Bytes input(data, size);
    const std::size_t offset = input.take(2) % kActionFileSection.size();
    const std::string_view laid = input.rest().substr(0, kActionFileSection.size() - offset);
    std::string save = factory;
    std::memcpy(save.data() + kActionFileSection.offset + offset, laid.data(), laid.size());
    if (!files.writeFileAtomic(GameDatabase::path(), save))
        __builtin_trap();
    ActionFileModelBLL* store = ActionFileModelBLL::create(GameDatabase::path());
    if (!store || !store->isLoaded())
        __builtin_trap();
    std::size_t total = 0;
    for (int id = 1; id <= ActionFileModelBLL::getModelSize(); ++id) {
        const ActionFileModel* record = store->getActionFile(id);
        if (!record)
            __builtin_trap();
        const char* bytes = reinterpret_cast<const char*>(record);
        for (std::size_t field = offsetof(ActionFileModel, armatureFile); field < sizeof(ActionFileModel);
             field += ActionFileModel::kTextWidth) {
            const std::size_t length = std::strlen(bytes + field);
            if (length >= ActionFileModel::kTextWidth)
                __builtin_trap();
            total += length;
        }
    }
    (void)total;
    engine::ReleasePool::instance().drain();
    return 0;
}
