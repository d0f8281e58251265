#include "Classes/GameBLL/LevelBLL.h"

#include <cstring>
#include <new>

#include "Classes/GameBLL/LevelModel.h"
#include "Classes/UI/MapLayer.h"

namespace {
LevelBLL* gInstance = nullptr;
}

LevelBLL* LevelBLL::instance() {
    if (!gInstance)
        gInstance = new (std::nothrow) LevelBLL();
    return gInstance;
}

void LevelBLL::destory() {
    if (gInstance) {
        LevelBLL* dying = gInstance;
        gInstance = nullptr;
        dying->release();
    }
}

LevelBLL::~LevelBLL() {
    if (gInstance == this)
        gInstance = nullptr;
}

int LevelBLL::getLevelWidth(const LevelModel* level) const {
    return level ? level->width : 0;
}

MapLayer* LevelBLL::getLevelLayer(const LevelModel* level, float width, float height) const {
    MapLayer* map = MapLayer::create({width, height});
    if (!map || !level)
        return map;
    char background[sizeof(level->background) + 1] = {};
    std::memcpy(background, level->background, sizeof(level->background));
    map->tileBackground(background);
    return map;
}
