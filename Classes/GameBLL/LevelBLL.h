#pragma once

#include <vector>

#include "engine/base/RefCounted.h"

struct LevelModel;
class MapLayer;

// The level logic singleton: where the level and hero selection leave their choices for the battle
// (selected level, trial and boss flags, chosen heroes). It lives until the battle is torn down.
//
// Only the selection is here so far; the level script (wave tree, level size) joins it with the battle.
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

    // Whether enemy groups are still to come; the wave tree joins with the level script, until then a
    // level has none.
    [[nodiscard]] virtual bool hasPendingGroups() const { return false; }
    // The level's map width in points (the record's width; 0 for a null record).
    [[nodiscard]] virtual int getLevelWidth(const LevelModel* level) const;
    // A new map layer of `width` × `height` points, transparent, anchored and placed at (0, 0), with the
    // record's background tiled along it (every other tile mirrored). Null only when allocation fails.
    [[nodiscard]] virtual MapLayer* getLevelLayer(const LevelModel* level, float width, float height) const;

    // Hero indices chosen for the battle, the main hero first.
    [[nodiscard]] std::vector<int>& getHeroList() { return heroIds_; }

  private:
    LevelBLL() = default;

    float levelHeight_ = 0.0f;
    int selectedLevelId_ = -1;
    bool tryGame_ = false;
    bool bossLevel_ = false;
    std::vector<int> heroIds_;
};
