#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

// Process-wide registry of armature definitions, filled from armature description files by name.
//
// Registering a file that is already registered (or that already failed) costs one hash lookup, so callers
// may register before every use. Armature data is shared: an armature created from it keeps it alive, so
// removing a file while its armatures still exist is safe. Main thread only.
class ArmatureDataRegistry {
  public:
    static ArmatureDataRegistry& instance();

    // Loads a sprite sheet (a plist resource name). By default into the sprite-frame cache (once per
    // sheet); tests may replace it.
    using SheetLoader = std::function<void(const std::string& plistName)>;
    void setSheetLoader(SheetLoader loader) { sheetLoader_ = std::move(loader); }

    // Reads the description file `fileName` (a resource name, e.g. "guge/kelm_effect_1.csb") through the
    // file system, registers its armatures and loads its sprite sheets. True when the file is registered
    // (now or before). A file that cannot be read or holds no valid armature gives false; its failure is
    // logged once and remembered until removeFile() or clear().
    bool addFile(const std::string& fileName);
    // Same with the file's text given directly.
    bool addFileText(const std::string& fileName, std::string_view text);
    // Forgets the armatures that came from the file (those replaced by a later file stay).
    void removeFile(const std::string& fileName);
    [[nodiscard]] bool hasFile(const std::string& fileName) const;

    // Definition of an armature by name; null when unknown.
    [[nodiscard]] std::shared_ptr<const ArmatureData> armature(const std::string& armatureName) const;
    [[nodiscard]] std::size_t armatureCount() const { return armatures_.size(); }

    // Forgets everything (tests and shutdown).
    void clear();

  private:
    ArmatureDataRegistry();
    struct Entry {
        std::shared_ptr<const ArmatureData> data;
        std::string fileName;
    };
    bool registerData(ArmatureFileData&& file);

    std::unordered_map<std::string, Entry> armatures_;
    std::unordered_map<std::string, std::vector<std::string>> files_;  // file -> armature names
    std::set<std::string> failed_;
    SheetLoader sheetLoader_;
};

}  // namespace engine
