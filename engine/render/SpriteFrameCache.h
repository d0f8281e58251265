#pragma once

#include <map>
#include <string>

namespace engine {

class SpriteFrame;

// Sprite frames by name, registered from sprite sheets (docs/formats/spritesheet.md) or by hand.
// Frame names are global: a later frame of the same name replaces the earlier one. Retains its frames.
class SpriteFrameCache {
  public:
    static SpriteFrameCache& instance();
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Loads a sheet's dictionary file and its picture (through the texture cache, so an asynchronous
    // preload of the picture is reused) and registers its frames. Returns the number registered; a missing
    // or malformed sheet or picture gives a log line naming the file and 0. A frame outside the picture
    // is skipped with a log line.
    int addSheet(const std::string& plistFile);
    // True once addSheet() has loaded this file.
    [[nodiscard]] bool hasSheet(const std::string& plistFile) const;
    void add(const std::string& name, SpriteFrame* frame);
    // The frame, or null (no log: callers decide whether a missing frame is an error).
    [[nodiscard]] SpriteFrame* find(const std::string& name) const;
    void remove(const std::string& name);
    void clear();
    [[nodiscard]] std::size_t size() const { return frames_.size(); }

  private:
    SpriteFrameCache() = default;

    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, int> sheets_;
};

}  // namespace engine
