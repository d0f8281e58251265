/*
 * Keeps a map from frame name to a retained frame, and a second map recording which sheets were
 * loaded. addSheet() reads the dictionary, turns it into a description, gets the picture from the
 * texture cache, then creates each frame and passes it to add(). Each stage returns 0 on failure
 * before anything is registered.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/DictionaryFile.h"
#include "engine/render/SpriteSheetDescription.h"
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
    // Retaining before the old entry is released matters when the same frame is added again under
    // its name: the release could otherwise destroy it.
    frame->retain();
    // emplace() leaves an existing entry untouched, so a duplicate name is handled by swapping the
    // pointer below.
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

// Leaves sheets_ alone, so hasSheet() stays true for the sheet the frame came from; clear()
// forgets both.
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
    const std::optional<SpriteSheetDescription> sheet = SpriteSheetDescription::read(root, plistFile);
    if (!sheet)
        return 0;
    Texture* texture = TextureCache::instance().load(sheet->picture);
    if (!texture) {
        ENGINE_LOG_ERROR("sprite", "sprite sheet '%s': missing picture '%s'", plistFile.c_str(),
                         sheet->picture.c_str());
        return 0;
    }
    int added = 0;
    for (const SpriteSheetDescription::Frame& entry : sheet->frames) {
        SpriteFrame* frame = SpriteFrame::create(texture, entry.rect, entry.offset, entry.original);
        if (!frame) {
            ENGINE_LOG_ERROR("sprite", "sprite sheet '%s': skipping frame '%s'", plistFile.c_str(),
                             entry.name.c_str());
            continue;
        }
        add(entry.name, frame);
        ++added;
    }
    // Reached even if every frame was skipped, so hasSheet() is then true with a count of 0. The
    // earlier failures record nothing. Loading the same file again overwrites its count.
    sheets_[plistFile] = added;
    return added;
}

}  // namespace engine
