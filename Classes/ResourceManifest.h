#pragma once

#include <string>
#include <vector>

// The one list of every resource the game loads by a fixed name, with the kind of loader that reads it.
// Paths are relative to the resource root (the build's res/ folder, found through the search paths).
// Names that come from database records (actor armatures and their sheets, portraits, icons, backgrounds,
// effect movements) are not listed here: the records are their list.
class ResourceManifest {
  public:
    enum class Kind {
        Picture,      // PNG picture
        SpriteSheet,  // frame list (.plist) with its picture beside it
        Armature,     // armature description (.csb)
        Layout,       // layout file (.csb)
        BitmapFont,   // text BMFont description (.fnt) with its page picture
        Font,         // TrueType / OpenType font
        Shader,       // fragment shader source (.fsh)
        Particles,    // particle description (.plist) with its texture
        Sound,        // MP3 sound or music
        Database,     // the factory game database
    };

    struct Entry {
        const char* path;
        Kind kind;
    };

    // Every entry, each path once.
    [[nodiscard]] static const std::vector<Entry>& entries();
    // Every entry of one kind.
    [[nodiscard]] static std::vector<Entry> entriesOfKind(Kind kind);
    // True when `path` is listed.
    [[nodiscard]] static bool contains(const std::string& path);
};
