#pragma once

#include <ctime>
#include <string>

// Day keys for the daily sign-in and a millisecond clock for press timing.
class YvDateHelper {
  public:
    YvDateHelper() = delete;

    // Today's local date as "YYYYMMDD" (zero-padded, so every day has its own key: 2015-1-11 gives
    // "20150111" and 2015-11-1 gives "20151101").
    [[nodiscard]] static std::string getDate();
    // The local date at the current time minus n * 86400 seconds, in the same form.
    [[nodiscard]] static std::string getLastDate(int n);
    // The key of the local date at `when` (the two functions above use it; tests call it directly).
    [[nodiscard]] static std::string formatDate(std::time_t when);

    // Milliseconds since the program started, on a monotonic clock (never goes backwards when the wall
    // clock is set). As a float it keeps millisecond steps for the first 4.6 hours (2^24 ms) of a run.
    [[nodiscard]] static float getTimeFloat();
};
