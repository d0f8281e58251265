#include "Classes/GameBLL/LevelBLL.h"

#include <new>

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
