#pragma once

#include "Classes/GameBLL/HeroModel.h"
#include "Classes/GameBLL/SectionStore.h"

// Store of the five hero records (hero index 0..4, id = index + 1).
class HeroModelBLL : public SectionStore<HeroModelBLL, HeroModel, kHeroSection> {
  public:
    static constexpr const char* kStoreName = "HeroModelBLL";

    [[nodiscard]] static int getModelSize() { return 5; }
    // The record of hero index 0..4; null, with an assertion report, for any other index.
    [[nodiscard]] HeroModel* getHero(int index) const {
        return recordAt(index, "HeroModelBLL::getHero index must be from 0 to 4");
    }
    // Writes the five records back into the file; false (logged) when nothing could be written.
    bool saveData() const { return saveSection(); }

  private:
    friend class SectionStore<HeroModelBLL, HeroModel, kHeroSection>;
    HeroModelBLL() = default;
};
