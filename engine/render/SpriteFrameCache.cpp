#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/DictionaryFile.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

SpriteFrameCache::~SpriteFrameCache() {
    clear();
}

void SpriteFrameCache::add(const std::string& name, SpriteFrame* frame) {
    if (!frame)
        return;
    frame->retain();
    auto [it, inserted] = frames_.emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::remove(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end())
        return;
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::clear() {
    for (auto& [name, frame] : frames_)
        frame->release();
    frames_.clear();
    sheets_.clear();
}

bool SpriteFrameCache::hasSheet(const std::string& plistFile) const {
    return sheets_.count(plistFile) > 0;
}

int SpriteFrameCache::addSheet(const std::string& plistFile) {
    ValueMap root = DictionaryFile::readMap(plistFile);
    if (root.empty()) {
        ENGINE_LOG_ERROR("sprite", "sprite sheet '%s' is missing or empty", plistFile.c_str());
        return 0;
    }
    auto textureIt = root.find("texture");
    auto framesIt = root.find("frames");
    if (textureIt == root.end() || !textureIt->second.isString() || framesIt == root.end() ||
        !framesIt->second.isMap()) {
        ENGINE_LOG_ERROR("sprite", "sprite sheet '%s' lacks its 'texture' or 'frames' entry",
                         plistFile.c_str());
        return 0;
    }
    // The picture is named relative to the sheet's folder.
    std::string folder;
    if (auto slash = plistFile.find_last_of('/'); slash != std::string::npos)
        folder = plistFile.substr(0, slash + 1);
    const std::string pictureName = folder + textureIt->second.asString();
    Texture* texture = TextureCache::instance().load(pictureName);
    if (!texture) {
        ENGINE_LOG_ERROR("sprite", "sprite sheet '%s': missing picture '%s'", plistFile.c_str(),
                         pictureName.c_str());
        return 0;
    }
    int added = 0;
    for (const auto& [name, entry] : framesIt->second.asMap()) {
        const Rect rect = parseRect(entry["rect"].asString());
        const Point offset = entry.has("offset") ? parsePoint(entry["offset"].asString()) : Point{};
        const Size original = entry.has("sourceSize") ? parseSize(entry["sourceSize"].asString()) : rect.size;
        SpriteFrame* frame = SpriteFrame::create(texture, rect, offset, original);
        if (!frame) {
            ENGINE_LOG_ERROR("sprite", "sprite sheet '%s': skipping frame '%s'", plistFile.c_str(),
                             name.c_str());
            continue;
        }
        add(name, frame);
        ++added;
    }
    sheets_[plistFile] = added;
    return added;
}

}  // namespace engine
