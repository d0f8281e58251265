/*
 * Turns a parsed sheet dictionary into plain data without touching GL or the picture. Both
 * top-level entries are checked before any frame is read, so the result is either absent or covers
 * every entry of the frames map, in that map's iteration order.
 */
#include "engine/render/SpriteSheetDescription.h"

#include "engine/base/Log.h"

namespace engine {

std::optional<SpriteSheetDescription> SpriteSheetDescription::read(const ValueMap& root,
                                                                   const std::string& plistFile) {
    auto textureIt = root.find("texture");
    auto framesIt = root.find("frames");
    if (textureIt == root.end() || !textureIt->second.isString() || framesIt == root.end() ||
        !framesIt->second.isMap()) {
        ENGINE_LOG_ERROR("sprite", "sprite sheet '%s' lacks its 'texture' or 'frames' entry",
                         plistFile.c_str());
        return std::nullopt;
    }
    SpriteSheetDescription sheet;
    // The picture is named relative to the sheet's folder.
    std::string folder;
    // The slash is kept: "ui/menu.plist" with texture "menu.png" gives "ui/menu.png". Without a
    // slash the folder stays empty.
    if (auto slash = plistFile.find_last_of('/'); slash != std::string::npos)
        folder = plistFile.substr(0, slash + 1);
    sheet.picture = folder + textureIt->second.asString();
    for (const auto& [name, entry] : framesIt->second.asMap()) {
        SpriteSheetDescription::Frame frame;
        frame.name = name;
        frame.rect = parseRect(entry["rect"].asString());
        frame.offset = entry.has("offset") ? parsePoint(entry["offset"].asString()) : Point{};
        // Falls back to the rect's own size, meaning nothing was trimmed, so rect must be parsed
        // first.
        frame.original =
            entry.has("sourceSize") ? parseSize(entry["sourceSize"].asString()) : frame.rect.size;
        sheet.frames.push_back(std::move(frame));
    }
    return sheet;
}

}  // namespace engine
