#pragma once

#include "Classes/GameBLL/DayRewardModel.h"
#include "Classes/GameBLL/SectionStore.h"

// Store of the seven sign-in rewards (day 1..7 at index day - 1). Read-only design data.
class DayRewardModelBLL : public SectionStore<DayRewardModelBLL, DayRewardModel, kDayRewardSection> {
  public:
    static constexpr const char* kStoreName = "DayRewardModelBLL";

    // The reward of sign-in day 1..7; null, with an assertion report, for any other day.
    [[nodiscard]] DayRewardModel* getDayReward(int day) const {
        return recordAt(day - 1, "DayRewardModelBLL::getDayReward day must be from 1 to 7");
    }

  private:
    friend class SectionStore<DayRewardModelBLL, DayRewardModel, kDayRewardSection>;
    DayRewardModelBLL() = default;
};
