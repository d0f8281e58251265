#include "Classes/ResourceManifest.h"

#include <algorithm>
#include <iterator>

namespace {

using Kind = ResourceManifest::Kind;
using Entry = ResourceManifest::Entry;

// Drawn by tools/assetgen from res/art/.
const Entry kArt[] = {
    // Actor health bars: frame, front and back layers (hero and enemy).
    {"imgs/xuetiao_beijing.png", Kind::Picture},
    {"imgs/hero_xuetiao.png", Kind::Picture},
    {"imgs/hero_xuetiao_2.png", Kind::Picture},
    {"imgs/guaiwu_xuetiao.png", Kind::Picture},
    {"imgs/guaiwu_xuetiao_2.png", Kind::Picture},
    // Drops: the gold coin and the light streak over equipment icons.
    {"imgs/jinbi_2.png", Kind::Picture},
    {"Default/clipping.png", Kind::Picture},
    // Hit tints of the armatures.
    {"shader/gold.fsh", Kind::Shader},
    {"shader/herored.fsh", Kind::Shader},
    {"shader/reset.fsh", Kind::Shader},
    // Battle numbers and the screens' CJK font.
    {"font/hit.fnt", Kind::BitmapFont},
    {"font/hanzhen.TTF", Kind::Font},
    // Embers over the hero choice.
    {"imgs/kaipian_lizi_2.plist", Kind::Particles},
};

}  // namespace

const std::vector<Entry>& ResourceManifest::entries() {
    static const std::vector<Entry> all = [] {
        std::vector<Entry> v;
        v.reserve(std::size(kArt));
        v.insert(v.end(), std::begin(kArt), std::end(kArt));
        return v;
    }();
    return all;
}

std::vector<Entry> ResourceManifest::entriesOfKind(Kind kind) {
    std::vector<Entry> v;
    for (const Entry& e : entries())
        if (e.kind == kind)
            v.push_back(e);
    return v;
}

bool ResourceManifest::contains(const std::string& path) {
    const auto& all = entries();
    return std::any_of(all.begin(), all.end(), [&](const Entry& e) { return path == e.path; });
}
