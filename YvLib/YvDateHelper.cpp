/*
 * Makes day keys from calendar dates and keeps the clock they are read from. One shared Clock
 * record stands behind now() and getTimeFloat(); setNow, setManual, advance and reset change it,
 * and until a time is injected now() is the system's time. getDate and getLastDate turn now() into
 * a local date and pass it to dateKey, which steps back over a running day number, so month ends
 * and leap days need no cases of their own.
 */
#include "YvLib/YvDateHelper.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Captured during static initialisation, i.e. at program start.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

struct Clock {
    bool injected = false;  // wall = base + offset (+ real time since `since` unless manual)
    bool manual = false;    // both clocks move only through advance()
    double wallBase = 0;    // seconds since the epoch at `since`
    double offset = 0;      // seconds added through advance()
    double manualMs = 0;    // the millisecond clock while manual
    std::chrono::steady_clock::time_point since{};
};

Clock& theClock() {
    static Clock c;
    return c;
}

double realMsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart)
        .count();
}

// Pins the wall clock at its current reading (so that switching modes does not jump).
void pinWall() {
    Clock& c = theClock();
    // Read before the fields below change, because now() is computed from them. It gives whole
    // seconds, so a started second is dropped.
    const double wall = static_cast<double>(YvDateHelper::now());
    c.wallBase = wall;
    c.offset = 0;
    c.since = std::chrono::steady_clock::now();
    c.injected = true;
}

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last. 1970-01-01 becomes year 1969, day 306 of it, and the result is 0.
    y -= m <= 2;
    // Integer division rounds toward zero; the shift by 399 makes it round down for negative
    // years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil: day 0 gives year 1969 and mp 10, which become January 1970 through
// the month and year corrections at the end.
void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The month is tested first because daysInMonth uses it as a table index.
bool validDate(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

bool localDate(std::time_t when, int& year, int& month, int& day) {
    std::tm local{};
    if (!localtime_r(&when, &local))
        return false;
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    return true;
}

}  // namespace

std::string YvDateHelper::dateKey(int year, int month, int day, int daysBack) {
    if (!validDate(year, month, day))
        return {};
    // One day back from 2016-03-01 gives 2016-02-29.
    if (daysBack != 0)
        civilFromDays(
            daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - daysBack, year,
            month, day);
    // Tested after the step back, which can change the year; within this range the key has exactly
    // eight characters.
    if (year < 0 || year > 9999)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

std::string YvDateHelper::formatDate(std::time_t when) {
    int year = 0, month = 0, day = 0;
    if (!localDate(when, year, month, day))
        return {};
    return dateKey(year, month, day);
}

std::string YvDateHelper::getDate() {
    return formatDate(now());
}

std::string YvDateHelper::getLastDate(int n) {
    int year = 0, month = 0, day = 0;
    if (!localDate(now(), year, month, day))
        return {};
    return dateKey(year, month, day, n);
}

std::string YvDateHelper::unambiguousUnpaddedKey(const std::string& padded) {
    if (padded.size() != 8)
        return {};
    // Only digits may reach std::stoi, which throws on text it cannot read and accepts signs and
    // spaces.
    for (const char ch : padded) {
        if (ch < '0' || ch > '9')
            return {};
    }
    const int year = std::stoi(padded.substr(0, 4));
    const int month = std::stoi(padded.substr(4, 2));
    const int day = std::stoi(padded.substr(6, 2));
    if (!validDate(year, month, day))
        return {};
    // "20151101" gives "111", which also splits into 1 and 11, a valid 11 January, so the result
    // is empty. "20150307" gives "37", whose only split is the date itself.
    const std::string monthDay = std::to_string(month) + std::to_string(day);
    // Every other way of reading the digits as month and day (neither with a leading zero).
    for (std::size_t split = 1; split < monthDay.size(); ++split) {
        const std::string m = monthDay.substr(0, split);
        const std::string d = monthDay.substr(split);
        if (m[0] == '0' || d[0] == '0' || m.size() > 2 || d.size() > 2)
            continue;
        const int otherMonth = std::stoi(m);
        const int otherDay = std::stoi(d);
        if ((otherMonth != month || otherDay != day) && validDate(year, otherMonth, otherDay))
            return {};
    }
    return std::to_string(year) + monthDay;
}

float YvDateHelper::getTimeFloat() {
    const Clock& c = theClock();
    return static_cast<float>(c.manual ? c.manualMs : realMsSinceStart());
}

std::time_t YvDateHelper::now() {
    const Clock& c = theClock();
    if (!c.injected)
        return std::time(nullptr);
    double wall = c.wallBase + c.offset;
    if (!c.manual)
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - c.since).count();
    // Rounds down on both sides of the epoch, where a plain cast would round toward zero.
    return static_cast<std::time_t>(std::floor(wall));
}

// Moves only the wall clock: the manual flag and the millisecond count stay, and earlier advances
// are forgotten.
void YvDateHelper::setNow(std::time_t when) {
    Clock& c = theClock();
    c.injected = true;
    c.wallBase = static_cast<double>(when);
    c.offset = 0;
    c.since = std::chrono::steady_clock::now();
}

void YvDateHelper::setManual(bool manual) {
    Clock& c = theClock();
    if (c.manual == manual)
        return;
    // Must run before the flag changes, since now() adds the real time passed only while the clock
    // is not manual.
    pinWall();
    if (manual)
        c.manualMs = 0;  // not the real time since start, which differs from run to run
    c.manual = manual;
}

bool YvDateHelper::isManual() {
    return theClock().manual;
}

void YvDateHelper::advance(double seconds) {
    if (!std::isfinite(seconds))
        return;
    Clock& c = theClock();
    // now() ignores the offset until a time is injected, so the system time is pinned first.
    if (!c.injected)
        pinWall();
    c.offset += seconds;
    // The millisecond count stops at 0: at 500, advance(-2) gives 0, while the wall clock goes
    // back the full two seconds.
    if (c.manual)
        c.manualMs = std::max(0.0, c.manualMs + seconds * 1000.0);
}

void YvDateHelper::reset() {
    theClock() = Clock{};
}

bool YvDateHelper::parseNow(const std::string& text, std::time_t& out) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, used = 0;
    // %n stores how many characters were read and is not counted in the result, hence 5 fields and
    // 16 characters.
    if (text.size() != 16 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &year, &month, &day, &hour, &minute, &used) != 5 ||
        used != 16)
        return false;
    // sscanf also takes signs and leading spaces as part of a number, so "2015-+3-07T08:30" gets
    // this far and is refused here.
    for (const std::size_t digit : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u}) {
        if (text[digit] < '0' || text[digit] > '9')
            return false;
    }
    if (year < 1970 || !validDate(year, month, day) || hour > 23 || minute > 59)
        return false;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies at that time.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // mktime reports failure as -1; `out` is left untouched then, as on every other refusal.
    if (when == static_cast<std::time_t>(-1))
        return false;
    out = when;
    return true;
}
