/*
 * Keeps the choices made for a battle and turns the level's script into a tree of enemy waves. The
 * boss and trial flags and the selected level id must be set before the first parse, which reads
 * them once; later calls do nothing. From then on the tree is used up from the front:
 * nextPendingArea looks at the first group, and getEnemyRect hands over its entries when the hero
 * stands in its area. destory drops the choices together with the tree.
 */
#include "Classes/GameBLL/LevelBLL.h"

#include <cstring>
#include <new>
#include <string_view>

#include "Classes/GameBLL/EnemyGroup.h"
#include "Classes/GameBLL/LevelModel.h"
#include "Classes/UI/MapLayer.h"
#include "engine/base/Log.h"

namespace {

LevelBLL* gInstance = nullptr;

constexpr const char* kBossScriptTexts[LevelBLL::kBossScripts] = {
    "{{14,10},{1,3}}", "{{5,20},{1,3}}", "{{13,30},{1,3}}", "{{3,40},{1,3}}", "{{15,50},{1,3}}",
};

// `text` cut at every `separator`, empty pieces kept (so "a#" is two pieces).
std::vector<std::string_view> split(std::string_view text, char separator) {
    // There is at least one piece, even for empty text, so parse can divide by the number of
    // segments. The pieces are views into `text` and hold only as long as it does.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// A fixed-width record text up to its first NUL, never past its width.
std::string recordText(const char* field, std::size_t width) {
    return {field, strnlen(field, width)};
}

EnemyGroup* makeNode(const char* name, engine::Rect area) {
    EnemyGroup* node = EnemyGroup::create();
    if (node) {
        node->name = name;
        node->area = area;
    }
    return node;
}

}  // namespace

LevelBLL::LevelBLL() {
    root_ = EnemyGroup::create();
    if (root_) {
        root_->retain();
        root_->name = "根";
    }
}

LevelBLL* LevelBLL::instance() {
    if (!gInstance)
        gInstance = new (std::nothrow) LevelBLL();
    return gInstance;
}

void LevelBLL::destory() {
    if (gInstance) {
        LevelBLL* dying = gInstance;
        // Cleared before the release, so an instance() call made during the teardown builds a new
        // object instead of returning the dying one.
        gInstance = nullptr;
        dying->release();
    }
}

LevelBLL::~LevelBLL() {
    if (gInstance == this)
        gInstance = nullptr;
    if (root_)
        root_->release();
}

const char* LevelBLL::bossScript(int selectedLevelId) {
    if (selectedLevelId < 0 || selectedLevelId >= kBossScripts)
        return nullptr;
    return kBossScriptTexts[selectedLevelId];
}

bool LevelBLL::hasPendingGroups() const {
    return root_ && !root_->children().empty();
}

bool LevelBLL::nextPendingArea(engine::Rect& area) const {
    if (!hasPendingGroups())
        return false;
    const EnemyGroup* segment = root_->children().front().get();
    area = segment->children().empty() ? segment->area : segment->children().front()->area;
    return true;
}

void LevelBLL::parse(const LevelModel* level) {
    if (parsed_ || !level || !root_)
        return;
    // Set only after the null checks, so a call with a null level does not use up the one parse.
    parsed_ = true;
    levelWidth_ = level->width;
    levelHeight_ = level->groundHeight;

    std::string script = recordText(level->script, sizeof(level->script));
    if (bossLevel_ && !tryGame_) {
        if (const char* boss = bossScript(selectedLevelId_)) {
            script = boss;
        } else {
            ENGINE_LOG_WARN("battle",
                            "LevelBLL: no boss script for level id %d (only 0..%d); the level's own "
                            "script plays",
                            selectedLevelId_, kBossScripts - 1);
        }
    }

    const std::vector<std::string_view> segments = split(script, '#');
    ENGINE_LOG_INFO("battle", "AttackTimer:%s", script.c_str());
    // The step divides by the segments as written, so dropping an empty one leaves the others in place.
    const float step = (static_cast<float>(levelWidth_) - kAreaStart) / static_cast<float>(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // With a width of 2300 and two segments the step is (2300 - 380) / 2 = 960, so the areas
        // start at x 380 and 1340. A step under 960 makes neighbouring areas overlap.
        const engine::Rect area{kAreaStart + static_cast<float>(i) * step, 0.0f, kAreaWidth, kAreaHeight};
        engine::Retained<EnemyGroup> segment = makeNode("地图段", area);
        if (!segment)
            continue;
        for (std::string_view groupText : split(segments[i], '@')) {
            engine::Retained<EnemyGroup> group = makeNode("大组", area);
            if (!group)
                continue;
            // Every '-' separates entries here, so a minus sign inside a number would cut the
            // entry in two.
            for (std::string_view entryText : split(groupText, '-')) {
                if (entryText.empty())
                    continue;
                const engine::Rect entry = engine::parseRect(entryText);
                // The rectangle carries {{enemy index, level},{count, mode}}: "{{14,10},{1,3}}" is
                // enemy 14 at level 10, one of it, mode 3. The width is thus the count.
                if (entry.size.width < 1.0f) {
                    ENGINE_LOG_WARN("battle", "LevelBLL: entry \"%.*s\" brings no enemy; dropped",
                                    static_cast<int>(entryText.size()), entryText.data());
                    continue;
                }
                EnemyGroup* node = makeNode("怪", area);
                if (!node)
                    continue;
                node->entry = entry;
                node->entryText = std::string(entryText);
                enemyIds_.insert(static_cast<int>(entry.origin.x));
                group->add(node);
            }
            // Only filled groups and segments join the tree, so a child of the root means enemies
            // are still to come.
            if (!group->children().empty())
                segment->add(group.get());
        }
        if (!segment->children().empty())
            root_->add(segment.get());
    }
}

int LevelBLL::getLevelWidth(const LevelModel* level) {
    if (!level)
        return 0;
    parse(level);
    return levelWidth_;
}

void LevelBLL::getEnemyRect(engine::Point heroPosition, std::vector<engine::Retained<EnemyGroup>>& released) {
    if (!hasPendingGroups())
        return;
    // Held across the removals: removeForParent may drop the last reference the tree had.
    engine::Retained<EnemyGroup> segment = root_->children().front();
    if (!segment->children().empty()) {
        // Only the first group of the first segment is tested, so one call releases at most one
        // group.
        engine::Retained<EnemyGroup> group = segment->children().front();
        if (group->area.contains(heroPosition)) {
            for (auto& entry : group->takeChildren())
                released.push_back(std::move(entry));
        }
        group->removeForParent();
    }
    segment->removeForParent();
}

MapLayer* LevelBLL::getLevelLayer(const LevelModel* level, float width, float height) const {
    MapLayer* map = MapLayer::create({width, height});
    if (!map || !level)
        return map;
    // One zero byte more than the field, so a name that fills all 132 bytes still ends in a NUL.
    char background[sizeof(level->background) + 1] = {};
    std::memcpy(background, level->background, sizeof(level->background));
    map->tileBackground(background);
    return map;
}
