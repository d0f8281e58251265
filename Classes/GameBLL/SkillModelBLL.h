#pragma once

#include "Classes/GameBLL/SectionStore.h"
#include "Classes/GameBLL/SkillModel.h"

// Store of the twenty hero skills (skill id 1..20 at index id - 1; four per hero index).
class SkillModelBLL : public SectionStore<SkillModelBLL, SkillModel, kSkillSection> {
  public:
    static constexpr const char* kStoreName = "SkillModelBLL";

    // The record of skill id 1..20; null, with an assertion report, for any other id.
    [[nodiscard]] SkillModel* getSkill(int skillId) const {
        return recordAt(skillId - 1, "SkillModelBLL::getSkill id must be from 1 to 20");
    }
    // The first of the four skills of hero index 0..4; null, with an assertion report, otherwise.
    [[nodiscard]] SkillModel* getHeroSkills(int heroIndex) const {
        if (heroIndex < 0 || heroIndex > 4) {
            engine::logAssert("SkillModelBLL::getHeroSkills hero index must be from 0 to 4");
            return nullptr;
        }
        return modelData + heroIndex * 4;
    }
    // Writes the twenty records back into the file; false (logged) when nothing could be written.
    bool saveData() const { return saveSection(); }

  private:
    friend class SectionStore<SkillModelBLL, SkillModel, kSkillSection>;
    SkillModelBLL() = default;
};
