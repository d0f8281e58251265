#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

struct LevelModel;
class EnemyGroup;
class MapLayer;

// The level logic singleton: where the level and hero selection leave their choices for the battle
// (selected level, trial and boss flags, chosen heroes), and the level's script turned into a wave tree:
// root -> map segments ("#") -> enemy groups ("@") -> enemy entries ("-"), each node tied to the map area
// whose entry releases its segment's first group. It lives until the battle is torn down.
class LevelBLL : public engine::RefCounted {
  public:
    // The singleton, created on first use.
    static LevelBLL* instance();
    // Deletes the singleton (forgetting every choice); the next instance() starts afresh.
    static void destory();

    ~LevelBLL() override;

    [[nodiscard]] virtual float getLevelHeight() const { return levelHeight_; }
    virtual void setLevelHeight(float height) { levelHeight_ = height; }
    // Record index of the chosen level; -1 until one is chosen.
    [[nodiscard]] virtual int getPlayerSelecLevelID() const { return selectedLevelId_; }
    virtual void setPlayerSelecLevelID(int levelId) { selectedLevelId_ = levelId; }
    // The battle is a trial of a hero not yet bought.
    [[nodiscard]] virtual bool getIsTryGame() const { return tryGame_; }
    virtual void setIsTryGame(bool tryGame) { tryGame_ = tryGame; }
    [[nodiscard]] virtual bool getIsBossLevel() const { return bossLevel_; }
    virtual void setIsBossLevel(bool bossLevel) { bossLevel_ = bossLevel; }

    // Number of built-in boss scripts (selected level ids 0..kBossScripts-1).
    static constexpr int kBossScripts = 5;
    // Width and height of every wave area, and where the first one starts.
    static constexpr float kAreaStart = 380.0f;
    static constexpr float kAreaWidth = 960.0f;
    static constexpr float kAreaHeight = 640.0f;

    // Root of the wave tree; its children are the pending map segments.
    [[nodiscard]] EnemyGroup* getEnemyGroup() const { return root_; }
    // Whether enemy groups are still to come.
    [[nodiscard]] virtual bool hasPendingGroups() const;
    // Area of the next pending group (the first segment's); none when no group is left.
    [[nodiscard]] bool nextPendingArea(engine::Rect& area) const;
    // Builds the wave tree from `level` once (later calls do nothing). Empty and zero-count entries are
    // dropped, and so are groups and segments left empty; a boss battle that is not a trial plays the
    // built-in boss script of the selected level id 0..4 (another id keeps the record's script, logged).
    virtual void parse(const LevelModel* level);
    [[nodiscard]] bool isParsed() const { return parsed_; }
    // The level's map width in points (parses first; 0 for a null record).
    [[nodiscard]] virtual int getLevelWidth(const LevelModel* level);
    // Releases the next enemy group when `heroPosition` stands in its area: its entries are moved into
    // `released` (which holds them), and emptied groups and segments leave the tree.
    virtual void getEnemyRect(engine::Point heroPosition,
                              std::vector<engine::Retained<EnemyGroup>>& released);
    // Every enemy id named by the parsed script (preloaded by the loading scene).
    [[nodiscard]] const std::set<int>& getEnemyIds() const { return enemyIds_; }
    // The boss script for selected level id 0..4; null for others.
    [[nodiscard]] static const char* bossScript(int selectedLevelId);
    // A new map layer of `width` × `height` points, transparent, anchored and placed at (0, 0), with the
    // record's background tiled along it (every other tile mirrored). Null only when allocation fails.
    [[nodiscard]] virtual MapLayer* getLevelLayer(const LevelModel* level, float width, float height) const;

    // Hero indices chosen for the battle, the main hero first.
    [[nodiscard]] std::vector<int>& getHeroList() { return heroIds_; }

  private:
    LevelBLL();

    float levelHeight_ = 0.0f;
    int selectedLevelId_ = -1;
    bool tryGame_ = false;
    bool bossLevel_ = false;
    std::vector<int> heroIds_;
    std::set<int> enemyIds_;
    bool parsed_ = false;
    int levelWidth_ = 0;
    EnemyGroup* root_ = nullptr;  // owned
};
