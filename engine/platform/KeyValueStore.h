#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

// Small persistent settings: integer, float, bool and string values by key, kept in one dictionary file
// under the writable path ("settings.plist"). Every set writes the file atomically; a failed write keeps
// the value in memory and logs; with an unusable writable folder (FileSystem::isWritable) values live in
// memory only and nothing more is logged.
class KeyValueStore {
  public:
    static KeyValueStore& instance();

    [[nodiscard]] int getInt(const std::string& key, int fallback = 0);
    [[nodiscard]] float getFloat(const std::string& key, float fallback = 0.0f);
    [[nodiscard]] bool getBool(const std::string& key, bool fallback = false);
    [[nodiscard]] std::string getString(const std::string& key, const std::string& fallback = {});
    [[nodiscard]] bool has(const std::string& key);

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // The file is read on first use; call after changing the writable path (tests, --data-dir).
    void reload();
    [[nodiscard]] std::string filePath() const;

  private:
    KeyValueStore() = default;
    void ensureLoaded();
    void save();

    ValueMap values_;
    bool loaded_ = false;
};

}  // namespace engine
