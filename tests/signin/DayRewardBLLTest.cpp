/*
 * Checks the daily sign-in against a factory database and a calendar file in a temporary folder,
 * with the clock moved by hand. The fixture tests set a time, prepare the files and let signIn()
 * build the singleton from them, then compare the cycle day, the message and the change in gold,
 * diamonds and pieces. Since the singleton keeps what it has read, it must be destroyed after a
 * file is changed and before the next signIn(). Two tests without the fixture check the date
 * helper alone: its date keys and its manual clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Classes/GameBLL/DayRewardBLL.h"
#include "Classes/GameBLL/DayRewardModel.h"
#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/Weapon.h"
#include "YvLib/YvDateHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/DictionaryFile.h"
#include "support/TempDatabase.h"
#include "tests/db/FactoryDatabase.h"

namespace {

// Central European time with its 2024 changes (31 March 02:00 -> 03:00, 27 October 03:00 -> 02:00),
// written as a rule so that no zone files are needed.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// The factory database in a writable folder of its own, the injected clock on a manual setting, and the
// sign-in singleton made fresh from whatever calendar a test lays down.
class SignIn : public TempDatabase {
  protected:
    // The base comes first because it makes the folders that writeDatabase() needs. The zone is
    // set before a test turns any text into a time, since both that and the date keys depend on
    // local time.
    void SetUp() override {
        TempDatabase::SetUp();
        // The value is copied into oldZone_ because the pointer from getenv may no longer hold
        // after the setenv below.
        const char* zone = std::getenv("TZ");
        hadZone_ = zone != nullptr;
        if (zone)
            oldZone_ = zone;
        setenv("TZ", kCentralEurope, 1);
        tzset();
        factory_ = FactoryDatabase::readFile(FactoryDatabase::factoryPath());
        // A fatal failure here makes gtest skip the test body but still run TearDown.
        ASSERT_EQ(factory_.size(), kDatabaseSize);
        writeDatabase(factory_);
        YvDateHelper::setManual(true);
        DayRewardBLL::destroyInstance();
    }

    // Undoes SetUp in reverse: the singleton goes while the writable path is still set, and the
    // base clears the paths last.
    void TearDown() override {
        DayRewardBLL::destroyInstance();
        YvDateHelper::reset();
        // A TZ that was not set differs from one set to an empty text, so it is removed again
        // instead of being set to "".
        if (hadZone_)
            setenv("TZ", oldZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        TempDatabase::TearDown();
    }

    // Takes local time in the fixture's zone. A text that parseNow refuses fails the test and
    // leaves the clock where it was, because the assertion returns before setNow.
    static void setClock(const std::string& text) {
        std::time_t when = 0;
        ASSERT_TRUE(YvDateHelper::parseNow(text, when)) << text;
        YvDateHelper::setNow(when);
    }

    [[nodiscard]] std::string calendarPath() const { return writable_ + DayRewardBLL::kFileName; }

    // Writes a calendar of "receive-<key>" = "1" and makes the singleton read it.
    void writeCalendar(const std::vector<std::string>& keys) const {
        engine::ValueMap map;
        for (const std::string& key : keys)
            map["receive-" + key] = engine::Value("1");
        ASSERT_TRUE(engine::DictionaryFile::writeMap(map, calendarPath()));
        DayRewardBLL::destroyInstance();
    }

    // Asks for the instance on each call, so that a test can destroy the singleton between two
    // calls without holding a reference to the old one.
    static DayRewardBLL& signIn() { return *DayRewardBLL::getInstance(); }

    // Ids count from 1 and records from 0, so id 18 is read from record 17. The length is bounded
    // by the array because a name that fills it has no terminator.
    [[nodiscard]] std::string weaponName(int id) const {
        const Weapon w = FactoryDatabase(std::vector<uint8_t>(factory_.begin(), factory_.end()))
                             .record<Weapon>(kWeaponSection, static_cast<size_t>(id - 1));
        return std::string(w.name, strnlen(w.name, sizeof w.name));
    }

    static int gold() { return PlayerBLL::create()->getPlayerGold(); }
    static int diamonds() { return PlayerBLL::create()->getPlayerDia(); }

    std::vector<unsigned char> factory_;
    bool hadZone_ = false;
    std::string oldZone_;
};

// One calendar with the answers expected from it. The cycle day is one more than the run of
// collected dates ending yesterday and starts again at 1 after seven; a key for today sets
// collectedToday but does not lengthen the run.
struct History {
    const char* name;
    const char* now;
    std::vector<std::string> collected;
    int cycleDay;
    bool collectedToday;
};

// The clock-change rows fail if a day is taken to be 86400 seconds. From 00:30 on 1 April, 24
// hours back is 23:30 on 30 March, which misses the 31st. From 23:30 on 28 October, 48 hours back
// is 00:30 on the 27th, which counts that date twice.
TEST_F(SignIn, CycleDayAndTodayFollowTheHistory) {
    const std::vector<History> histories = {
        {"none", "2024-06-10T12:00", {}, 1, false},
        {"six days",
         "2024-06-10T12:00",
         {"20240604", "20240605", "20240606", "20240607", "20240608", "20240609"},
         7,
         false},
        {"seven days wrap",
         "2024-06-10T12:00",
         {"20240603", "20240604", "20240605", "20240606", "20240607", "20240608", "20240609"},
         1,
         false},
        {"a gap restarts",
         "2024-06-10T12:00",
         {"20240601", "20240602", "20240603", "20240604", "20240605", "20240606", "20240607", "20240609"},
         2,
         false},
        {"today only", "2024-06-10T12:00", {"20240610"}, 1, true},
        {"today after three", "2024-06-10T12:00", {"20240607", "20240608", "20240609", "20240610"}, 4, true},
        {"spring change", "2024-04-01T00:30", {"20240329", "20240330", "20240331"}, 4, false},
        {"autumn change, late evening", "2024-10-28T23:30", {"20241020", "20241026", "20241027"}, 3, false},
        {"autumn change, early morning", "2024-10-28T00:30", {"20241025", "20241026", "20241027"}, 4, false},
        {"year boundary", "2025-01-02T08:00", {"20241230", "20241231", "20250101"}, 4, false},
    };
    for (const History& h : histories) {
        SCOPED_TRACE(h.name);
        setClock(h.now);
        writeCalendar(h.collected);
        EXPECT_EQ(signIn().getLoginDateCount(), h.cycleDay);
        EXPECT_EQ(signIn().getIsDayReceive(), h.collectedToday);
    }
}

TEST_F(SignIn, CollectingPaysTheFactoryDaysAndMarksTodayOnce) {
    setClock("2024-06-10T12:00");
    // The 6th to the 9th are four days in a row, so the 10th is day 5.
    writeCalendar({"20240606", "20240607", "20240608", "20240609"});
    const int goldBefore = gold();
    const int diamondsBefore = diamonds();
    ASSERT_EQ(signIn().getLoginDateCount(), 5);
    // The argument is the cycle day the caller believes is due. The result is the text of what was
    // paid, and an empty text means the touch was refused.
    EXPECT_EQ(signIn().putDayReward(5), "恭喜你获得 800金币 10钻石");
    EXPECT_EQ(gold(), goldBefore + 800);
    EXPECT_EQ(diamonds(), diamondsBefore + 10);
    EXPECT_TRUE(signIn().getIsDayReceive());
    EXPECT_EQ(signIn().getLoginDateCount(), 5);  // today's key plays no part

    // A second touch the same day pays nothing.
    EXPECT_EQ(signIn().putDayReward(5), "");
    EXPECT_EQ(gold(), goldBefore + 800);

    // The calendar survives a restart with the padded key.
    DayRewardBLL::destroyInstance();
    EXPECT_TRUE(signIn().getIsDayReceive());
    EXPECT_TRUE(signIn().calendar().count("receive-20240610"));

    // Two days later, with day 7 due after six in a row.
    setClock("2024-06-16T09:00");
    // The 10th to the 15th are six days in a row, so the 16th is day 7.
    writeCalendar({"20240610", "20240611", "20240612", "20240613", "20240614", "20240615"});
    const int piecesBefore = EquipmentLocalBLL::create()->getCount();
    EXPECT_EQ(signIn().putDayReward(7), "恭喜你获得 " + std::string("2000金币 20钻石 ") + weaponName(18));
    EquipmentLocalBLL* inventory = EquipmentLocalBLL::create();
    ASSERT_EQ(inventory->getCount(), piecesBefore + 1);
    // The new piece is expected at the end of the inventory, so the count taken before is its
    // index.
    EXPECT_EQ(inventory->getEquip(piecesBefore)->kind, 18);
}

// The screen may still show an old cycle day when the player touches it. These steps check that
// the day is worked out again at the touch, and that a date already in the calendar is not paid a
// second time.
TEST_F(SignIn, ATouchAfterMidnightOrOnASetBackClockPaysNothing) {
    setClock("2024-06-09T23:59");
    writeCalendar({"20240607", "20240608"});
    ASSERT_EQ(signIn().getLoginDateCount(), 3);  // what the screen shows
    const int goldBefore = gold();

    YvDateHelper::advance(120);  // 00:01 on the 10th: the 9th was never collected
    // The 9th is missing, so the run is broken and day 1 is due; the 3 passed in no longer matches
    // and nothing is paid.
    EXPECT_EQ(signIn().putDayReward(3), "");
    EXPECT_EQ(gold(), goldBefore);
    ASSERT_EQ(signIn().getLoginDateCount(), 1);
    EXPECT_EQ(signIn().putDayReward(1), "恭喜你获得 500金币");
    EXPECT_EQ(gold(), goldBefore + 500);

    // The next day, then the clock put back to the 10th: nothing is paid twice.
    YvDateHelper::advance(86400);
    EXPECT_EQ(signIn().putDayReward(2), "恭喜你获得 5钻石");
    // The 10th is already in the calendar, so here even the matching cycle day is refused.
    YvDateHelper::advance(-86400);
    EXPECT_TRUE(signIn().getIsDayReceive());
    EXPECT_EQ(signIn().putDayReward(signIn().getLoginDateCount()), "");
    // Day 2 paid only diamonds, so the gold still shows day 1's 500 and nothing more.
    EXPECT_EQ(gold(), goldBefore + 500);
}

TEST_F(SignIn, UnpaddedKeysCountExceptOnTheAmbiguousDates) {
    // 2015-3-5 .. 3-7 in the older form; today 2015-3-8.
    setClock("2015-03-08T10:00");
    writeCalendar({"201535", "201536", "201537"});
    EXPECT_EQ(signIn().getLoginDateCount(), 4);

    // "2015111" could be 11 January or 1 November: it stands for neither.
    setClock("2015-01-12T10:00");
    writeCalendar({"2015110", "2015111"});
    // Counting back from the 12th starts at the 11th, whose key is not accepted, so the run is
    // empty and the 10th behind it does not matter.
    EXPECT_EQ(signIn().getLoginDateCount(), 1);
    setClock("2015-11-01T10:00");
    EXPECT_FALSE(signIn().getIsDayReceive());
    setClock("2015-01-11T10:00");
    EXPECT_FALSE(signIn().getIsDayReceive());
    // 10 January has no twin ("11/0" is no date), so its unpadded key counts.
    EXPECT_EQ(signIn().getLoginDateCount(), 2);
}

// The clashes are 11 to 19 January with 1 to 9 November ("111" to "119") and 21 to 29 January with
// 1 to 9 December ("121" to "129"). That makes 2 x 9 pairs, or 36 dates, in a leap year and in a
// common one alike.
TEST(YvDateHelperKeys, TheAmbiguousUnpaddedDatesNumber36AYear) {
    for (const int year : {2015, 2024}) {
        int ambiguous = 0;
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                // A date that does not exist gives an empty key, so the loop can run to 31 for
                // each month.
                const std::string key = YvDateHelper::dateKey(year, month, day);
                if (!key.empty() && YvDateHelper::unambiguousUnpaddedKey(key).empty())
                    ++ambiguous;
            }
        }
        EXPECT_EQ(ambiguous, 36) << year;
    }
    EXPECT_EQ(YvDateHelper::unambiguousUnpaddedKey("20150307"), "201537");
    // The fourth argument goes back that many days: one day before 1 March 2024 is the leap day.
    EXPECT_EQ(YvDateHelper::dateKey(2024, 3, 1, 1), "20240229");
    EXPECT_EQ(YvDateHelper::dateKey(2024, 2, 30), "");
}

struct RewardText {
    const char* name;
    std::string text;  // laid into day 1's record (128 bytes, NUL-terminated when shorter)
    std::string message;
    int gold;
    int diamonds;
    int pieces;
    long assertions;  // "Func String Error!" reports
};

// Entries are split at "&" and need exactly one "=". An entry without that is reported once and
// skipped, an empty one is skipped silently, so "a&&b" gives two reports. Unknown keys, values
// that are not whole numbers and ids without a weapon pay nothing and are not reported. Whatever
// else the text holds is still paid.
TEST_F(SignIn, RewardTextsPayWhatTheyCanAndSkipTheRest) {
    // The piece is 16 characters long, so eight of them fill the 128 bytes exactly and leave no
    // room for a terminator; 8 x 11 gives the 88 gold expected below.
    std::string noTerminator;
    while (noTerminator.size() < 128)
        noTerminator += "AddGoldCount=11&";
    const std::vector<RewardText> texts = {
        {"gold and a piece", "AddGoldCount=500&AddEquipmentID=3", "恭喜你获得 500金币 " + weaponName(3), 500,
         0, 1, 0},
        {"spaces round keys", " AddGoldCount =7& AddDiamondCount=2", "恭喜你获得 7金币 2钻石", 7, 2, 0, 0},
        {"an empty entry", "a&&b", "恭喜你获得", 0, 0, 0, 2},
        {"no equals sign", "AddGoldCount", "恭喜你获得", 0, 0, 0, 1},
        {"two equals signs", "AddGoldCount=1=2&AddDiamondCount=3", "恭喜你获得 3钻石", 0, 3, 0, 1},
        {"not a number", "AddGoldCount=lots&AddGoldCount=9x", "恭喜你获得", 0, 0, 0, 0},
        {"id 31 and id 0", "AddEquipmentID=31&AddEquipmentID=0", "恭喜你获得", 0, 0, 0, 0},
        {"an unknown key", "AddHeroID=2&AddDiamondCount=4", "恭喜你获得 4钻石", 0, 4, 0, 0},
        {"no terminator", noTerminator.substr(0, 128),
         "恭喜你获得 11金币 11金币 11金币 11金币 11金币 11金币 11金币 11金币", 88, 0, 0, 0},
    };
    for (const RewardText& t : texts) {
        SCOPED_TRACE(t.name);
        // Works on a copy, so a row does not inherit the text laid down by the row before.
        std::vector<unsigned char> bytes = factory_;
        DayRewardModel& day1 = recordIn<DayRewardModel>(bytes, kDayRewardSection, 0);
        // Clearing the field first ends a shorter text with a zero byte and leaves nothing of the
        // factory text behind it.
        std::memset(day1.rewards, 0, sizeof day1.rewards);
        std::memcpy(day1.rewards, t.text.data(), std::min(t.text.size(), sizeof day1.rewards));
        // The next record's first bytes: a reader running past day 1's text would pay these too.
        std::memcpy(&recordIn<DayRewardModel>(bytes, kDayRewardSection, 1), "AddGoldCount=99999", 18);
        writeDatabase(bytes);
        // The previous row marked this same date as collected. Without the file the date is open
        // again and day 1 is due.
        std::remove(calendarPath().c_str());
        setClock("2024-06-10T12:00");
        DayRewardBLL::destroyInstance();
        const int goldBefore = gold();
        const int diamondsBefore = diamonds();
        const int piecesBefore = EquipmentLocalBLL::create()->getCount();
        const long assertionsBefore = engine::assertionCount();

        EXPECT_EQ(signIn().putDayReward(1), t.message);
        EXPECT_EQ(gold() - goldBefore, t.gold);
        EXPECT_EQ(diamonds() - diamondsBefore, t.diamonds);
        EXPECT_EQ(EquipmentLocalBLL::create()->getCount() - piecesBefore, t.pieces);
        EXPECT_EQ(engine::assertionCount() - assertionsBefore, t.assertions);
        // The last report may stem from an earlier row, so its text is checked only when this row
        // makes one.
        if (t.assertions > 0) {
            EXPECT_EQ(engine::lastAssertion(), "Func String Error!");
        }
        // The date counts as collected even when nothing in the text could be paid.
        EXPECT_TRUE(signIn().getIsDayReceive());
    }
}

TEST_F(SignIn, AMissingOrCorruptCalendarStartsEmptyAndKeepsTheOldFile) {
    setClock("2024-06-10T12:00");
    std::remove(calendarPath().c_str());
    EXPECT_EQ(signIn().getLoginDateCount(), 1);
    EXPECT_FALSE(signIn().getIsDayReceive());

    // A property list cut off inside its second tag, as an interrupted write might leave it.
    const std::vector<unsigned char> garbage = {'<', 'p', 'l', 'i', 's', 't', '>', '<', 'd', 'i', 'c', 't'};
    writeFile(calendarPath(), garbage);
    DayRewardBLL::destroyInstance();
    EXPECT_EQ(signIn().getLoginDateCount(), 1);
    EXPECT_GE(logLinesContaining("starting an empty calendar"), 1);
    // The damaged file is kept byte for byte under a second name, so that the next save cannot
    // destroy it.
    EXPECT_EQ(readFile(calendarPath() + ".unreadable"), garbage);

    // Collecting writes a good file again.
    EXPECT_EQ(signIn().putDayReward(1), "恭喜你获得 500金币");
    DayRewardBLL::destroyInstance();
    EXPECT_TRUE(signIn().getIsDayReceive());
}

// The calendar has to be saved before anything is paid. If payment came first, a failed save would
// leave the date open and the same reward could be collected again.
TEST_F(SignIn, AFailedCalendarSavePaysNothing) {
    setClock("2024-06-10T12:00");
    const int goldBefore = gold();
    // The hook returns false to make a write fail, here only for paths that contain this name.
    files().setWriteFaultHook([](const std::string&, const std::string& path) {
        return path.find("DayRewardData") == std::string::npos;
    });
    EXPECT_EQ(signIn().putDayReward(1), "");
    files().setWriteFaultHook({});
    EXPECT_EQ(gold(), goldBefore);
    // The failed save must not leave today marked in memory either, or the player could not try
    // again.
    EXPECT_FALSE(signIn().getIsDayReceive());
}

TEST(YvDateHelperClock, InjectedManualClockMovesDatesAndMillisecondsTogether) {
    std::time_t when = 0;
    EXPECT_FALSE(YvDateHelper::parseNow("2024-13-01T00:00", when));
    EXPECT_FALSE(YvDateHelper::parseNow("2024-02-30T00:00", when));
    EXPECT_FALSE(YvDateHelper::parseNow("2024-06-10 12:00", when));
    EXPECT_FALSE(YvDateHelper::parseNow("2024-06-10T12:00x", when));
    ASSERT_TRUE(YvDateHelper::parseNow("2024-06-10T23:59", when));
    YvDateHelper::setManual(true);
    YvDateHelper::setNow(when);
    const float ms = YvDateHelper::getTimeFloat();
    const std::string today = YvDateHelper::getDate();
    // From 23:59 a minute leads to midnight, so the date changes and the former date becomes
    // yesterday's.
    YvDateHelper::advance(60);
    EXPECT_EQ(YvDateHelper::now(), when + 60);
    EXPECT_NE(YvDateHelper::getDate(), today);
    EXPECT_EQ(YvDateHelper::getLastDate(1), today);
    EXPECT_FLOAT_EQ(YvDateHelper::getTimeFloat() - ms, 60000.0f);
    // There is no fixture here to put the clock back, so the test does it.
    YvDateHelper::reset();
    EXPECT_FALSE(YvDateHelper::isManual());
}

}  // namespace
