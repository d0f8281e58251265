#pragma once

#include <string>

#include "engine/base/RefCounted.h"
#include "engine/base/Value.h"

// The daily sign-in: which calendar days were collected, the day of the seven-day cycle, and paying a day's
// reward.
//
// The calendar is "DayRewardData.plist" in the writable path, a dictionary of "receive-YYYYMMDD" = "1"
// (only ever added to), loaded when the singleton is made and written whole and atomically on every
// collection. Keys of the older unpadded form ("receive-201537") count too, except on the 36 dates a year
// whose unpadded text names two days. Dates come from YvDateHelper's clock and step by calendar days.
//
// Lifetime: a process-wide singleton (getInstance / destroyInstance). Main thread only.
class DayRewardBLL : public engine::RefCounted {
  public:
    static constexpr const char* kFileName = "DayRewardData.plist";

    static DayRewardBLL* getInstance();
    static void destroyInstance();
    ~DayRewardBLL() override;

    // A flag that starts true; nothing reads it.
    [[nodiscard]] virtual bool getIsView() const { return isView_; }
    virtual void setIsView(bool view) { isView_ = view; }

    // 1..7: one more than the run of collected days ending yesterday, wrapping after 7. Today's own key
    // plays no part, so the result is the same before and after today's collection.
    [[nodiscard]] int getLoginDateCount() const;
    // Today's reward has been collected.
    [[nodiscard]] bool getIsDayReceive() const;
    // Pays the reward of cycle day `day` and marks today collected; returns the message for the player
    // ("恭喜你获得 800金币 10钻石"). Nothing is paid, and the text is empty, when today was already
    // collected or `day` is no longer today's cycle day (a screen built before midnight, a clock set back):
    // the caller rebuilds its view. Today is marked (and saved) before anything is paid, so a failed save
    // pays nothing and no date is paid twice.
    std::string putDayReward(int day);
    // Marks the date n days before today collected and saves; false (logged, mark undone) when the save
    // fails.
    bool setReceive(int n);
    // Writes the whole calendar atomically; false (logged, old file kept) on failure.
    bool saveLocalData() const;

    [[nodiscard]] const engine::ValueMap& calendar() const { return calendar_; }

  private:
    DayRewardBLL();
    void loadLocalData();
    // The date (padded key) counts as collected: its key, or its unambiguous unpadded key, is present.
    // `needOne`: the value must also be 1.
    [[nodiscard]] bool isCollected(const std::string& paddedDate, bool needOne) const;
    void applyRewards(const char* text, std::size_t width, std::string& message) const;

    engine::ValueMap calendar_;
    bool isView_ = true;
};
