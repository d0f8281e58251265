/*
 * Keeps settings in a map that is filled from one file on first use and written back whole after a
 * change. Getters and setters both pass through ensureLoaded(), so the file is not read again
 * until reload() clears the flag. Setters then update the map and call save(), which does nothing
 * when FileSystem reports the folder unusable.
 */
#include "engine/platform/KeyValueStore.h"

#include "engine/platform/DictionaryFile.h"
#include "engine/platform/FileSystem.h"

namespace engine {

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

std::string KeyValueStore::filePath() const {
    return FileSystem::instance().writablePath() + "settings.plist";
}

// Drops the values in memory without saving them, so values that never reached the file are lost
// here.
void KeyValueStore::reload() {
    loaded_ = false;
    values_.clear();
    ensureLoaded();
}

void KeyValueStore::ensureLoaded() {
    if (loaded_)
        return;
    // Set before the read, so a missing file also counts as loaded: the map stays empty and later
    // calls skip the disk.
    loaded_ = true;
    std::string path = filePath();
    if (FileSystem::instance().fileExists(path))
        values_ = DictionaryFile::readMap(path);
}

void KeyValueStore::save() {
    // An unusable writable folder was reported once when it was checked: keep the values in memory.
    if (!FileSystem::instance().isWritable())
        return;
    DictionaryFile::writeMap(values_, filePath());
}

bool KeyValueStore::has(const std::string& key) {
    ensureLoaded();
    return values_.count(key) != 0;
}

int KeyValueStore::getInt(const std::string& key, int fallback) {
    ensureLoaded();
    // find() rather than operator[], so asking for an absent key does not add it to the map and to
    // the next save.
    auto it = values_.find(key);
    return it == values_.end() ? fallback : static_cast<int>(it->second.asInt());
}

float KeyValueStore::getFloat(const std::string& key, float fallback) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.asFloat();
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.asBool();
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.asString();
}

void KeyValueStore::setInt(const std::string& key, int value) {
    ensureLoaded();
    // The load above must come first: save() writes the whole map, and an unloaded one would
    // replace the file's other keys.
    values_[key] = Value(value);
    save();
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    ensureLoaded();
    values_[key] = Value(value);
    save();
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    ensureLoaded();
    values_[key] = Value(value);
    save();
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    ensureLoaded();
    values_[key] = Value(value);
    save();
}

void KeyValueStore::remove(const std::string& key) {
    ensureLoaded();
    if (values_.erase(key) != 0)
        save();
}

}  // namespace engine
