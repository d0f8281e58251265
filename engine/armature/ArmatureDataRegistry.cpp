/*
 * Keeps armature definitions by name and remembers which file each came from. addFile() reads the
 * text and addFileText() parses it; registerData() then loads the sheets and stores each
 * definition. files_ and failed_ record the outcome by file name, so repeated requests end early
 * until removeFile() or clear() erases the record.
 */
#include "engine/armature/ArmatureDataRegistry.h"

#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

ArmatureDataRegistry::ArmatureDataRegistry() {
    sheetLoader_ = [](const std::string& plist) {
        auto& cache = SpriteFrameCache::instance();
        // Several files may name the same sheet; this check loads it once.
        if (!cache.hasSheet(plist))
            cache.addSheet(plist);
    };
}

ArmatureDataRegistry& ArmatureDataRegistry::instance() {
    static ArmatureDataRegistry registry;
    return registry;
}

bool ArmatureDataRegistry::addFile(const std::string& fileName) {
    if (files_.count(fileName))
        return true;
    if (failed_.count(fileName))
        return false;
    std::string text = FileSystem::instance().readText(fileName);
    // An empty file counts as unreadable, as both give empty text.
    if (text.empty()) {
        ENGINE_LOG_WARN("armature", "%s: cannot read the armature description", fileName.c_str());
        failed_.insert(fileName);
        return false;
    }
    return addFileText(fileName, text);
}

bool ArmatureDataRegistry::addFileText(const std::string& fileName, std::string_view text) {
    if (files_.count(fileName))
        return true;
    if (failed_.count(fileName))
        return false;
    auto file = ArmatureFileReader::parse(fileName, text);
    if (!file) {
        failed_.insert(fileName);
        return false;
    }
    return registerData(std::move(*file));
}

bool ArmatureDataRegistry::registerData(ArmatureFileData&& file) {
    // An empty loader is allowed and skips the sheets.
    if (sheetLoader_) {
        for (const std::string& sheet : file.sheets)
            sheetLoader_(sheet);
    }
    // Creating this entry is what marks the file as registered.
    std::vector<std::string>& names = files_[file.fileName];
    for (ArmatureData& armature : file.armatures) {
        auto it = armatures_.find(armature.name);
        if (it != armatures_.end() && it->second.fileName != file.fileName) {
            ENGINE_LOG_WARN("armature", "%s: armature \"%s\" replaces the one from %s", file.fileName.c_str(),
                            armature.name.c_str(), it->second.fileName.c_str());
        }
        names.push_back(armature.name);
        // Copied first, because the move below can empty armature.name before it serves as the
        // key.
        std::string name = armature.name;
        armatures_[name] = Entry{std::make_shared<const ArmatureData>(std::move(armature)), file.fileName};
    }
    return true;
}

void ArmatureDataRegistry::removeFile(const std::string& fileName) {
    // Forgetting the failure lets the next addFile() try again.
    failed_.erase(fileName);
    auto file = files_.find(fileName);
    if (file == files_.end())
        return;
    for (const std::string& name : file->second) {
        auto it = armatures_.find(name);
        // A later file may have taken over the name. If files A and B both define "hero" and B
        // came last, removing A must leave B's definition in place.
        if (it != armatures_.end() && it->second.fileName == fileName)
            armatures_.erase(it);
    }
    files_.erase(file);
}

bool ArmatureDataRegistry::hasFile(const std::string& fileName) const {
    return files_.count(fileName) != 0;
}

std::shared_ptr<const ArmatureData> ArmatureDataRegistry::armature(const std::string& armatureName) const {
    auto it = armatures_.find(armatureName);
    // The caller gets its own share of the definition, so it outlives removal from the registry.
    return it == armatures_.end() ? nullptr : it->second.data;
}

void ArmatureDataRegistry::clear() {
    armatures_.clear();
    files_.clear();
    failed_.clear();
}

}  // namespace engine
