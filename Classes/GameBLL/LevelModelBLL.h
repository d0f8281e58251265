#pragma once

#include "Classes/GameBLL/LevelModel.h"
#include "Classes/GameBLL/SectionStore.h"

// Store of the fifty level records (record index 0..49, level id = index + 1).
class LevelModelBLL : public SectionStore<LevelModelBLL, LevelModel, kLevelSection> {
  public:
    static constexpr const char* kStoreName = "LevelModelBLL";

    // The record at index 0..49; null, with an assertion report, for any other index.
    [[nodiscard]] LevelModel* getLevel(int index) const {
        return recordAt(index, "LevelModelBLL::getLevel index must be from 0 to 49");
    }

  private:
    friend class SectionStore<LevelModelBLL, LevelModel, kLevelSection>;
    LevelModelBLL() = default;
};
