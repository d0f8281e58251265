#pragma once

#include <ctime>
#include <string>

// Day keys for the daily sign-in and a millisecond clock for press timing, both read from one clock.
//
// The clock is the system's until a time is injected (setNow, e.g. from --now) or until it is made manual
// (setManual, for headless runs): then it only moves through advance() — the frame step, or a script's
// "clock +SECONDS" — and the wall-clock time and getTimeFloat move together. Main thread only.
class YvDateHelper {
  public:
    YvDateHelper() = delete;

    // Today's local date as "YYYYMMDD" (zero-padded, so every day has its own key: 2015-1-11 gives
    // "20150111" and 2015-11-1 gives "20151101").
    [[nodiscard]] static std::string getDate();
    // The local calendar date n days before today, in the same form. Steps by calendar days, so a day of
    // 23 or 25 hours (a daylight-saving change) neither skips nor repeats a date.
    [[nodiscard]] static std::string getLastDate(int n);
    // The key of the local date at `when`.
    [[nodiscard]] static std::string formatDate(std::time_t when);
    // The key of year / month (1..12) / day, n days earlier, padded. Empty when the date is impossible.
    [[nodiscard]] static std::string dateKey(int year, int month, int day, int daysBack = 0);
    // The older unpadded form "%d%d%d" of a padded key ("20150307" gives "201537"); empty when the unpadded
    // text would also name another date of that year (2015111: 11 January or 1 November — 36 dates a
    // year), or when `padded` is not a valid key.
    [[nodiscard]] static std::string unambiguousUnpaddedKey(const std::string& padded);

    // Milliseconds since the program started: a monotonic clock (never goes backwards when the wall clock
    // is set), or the manual count once the clock is manual, which starts at 0 (so that two headless runs
    // read the same times). As a float it keeps millisecond steps for the first 4.6 hours (2^24 ms) of a
    // run.
    [[nodiscard]] static float getTimeFloat();

    // --- the clock -------------------------------------------------------------------------------
    // The wall-clock time the dates read.
    [[nodiscard]] static std::time_t now();
    // From now on the wall clock reads `when` (plus whatever advance() adds, and — unless manual — the
    // real time passed since this call).
    static void setNow(std::time_t when);
    // A manual clock moves only through advance(); turning it off goes back to the real passage of time.
    static void setManual(bool manual);
    [[nodiscard]] static bool isManual();
    // Moves the wall clock and (when manual) the millisecond clock by `seconds` (negative moves back).
    static void advance(double seconds);
    // Back to the system clock, not manual.
    static void reset();
    // "YYYY-MM-DDTHH:MM" in local time; false for any other text or an impossible date or time.
    static bool parseNow(const std::string& text, std::time_t& out);
};
