/*
 * Times getLoginDateCount on a sign-in calendar prepared in a temporary folder, with the clock
 * held at a fixed date. The folder, clock and calendar file are set up before the sign-in object
 * is made. Writable path, clock and object are shared by the whole process, so the end of the run
 * resets them for later benchmarks.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "Classes/GameBLL/DayRewardBLL.h"
#include "YvLib/YvDateHelper.h"
#include "bench/OneCore.h"
#include "engine/base/Value.h"
#include "engine/platform/DictionaryFile.h"
#include "engine/platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

// The cycle day after a year of sign-ins: getLoginDateCount walks back over 365 collected days in a row
// (each step a calendar date, its key and a dictionary look-up).
void BM_SignInDayCount(benchmark::State& state) {
    testsupport::TempFolder folder("bench");
    if (!folder.made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::FileSystem::instance().setWritablePath(folder.path());
    std::time_t when = 0;
    YvDateHelper::parseNow("2024-12-31T12:00", when);
    YvDateHelper::setManual(true);
    YvDateHelper::setNow(when);
    engine::ValueMap calendar;
    // Starts at 1, so today itself is not collected. 2024 has 366 days, so 365 days back from 31
    // December is 1 January.
    for (int back = 1; back <= 365; ++back)
        calendar["receive-" + YvDateHelper::getLastDate(back)] = engine::Value("1");
    engine::DictionaryFile::writeMap(calendar, folder.path() + "/" + DayRewardBLL::kFileName);
    // Drops an instance left from earlier, so that getInstance makes one after the file exists.
    DayRewardBLL::destroyInstance();
    DayRewardBLL* signIn = DayRewardBLL::getInstance();
    {
        bench::OneCore pin;
        for (auto _ : state)
            benchmark::DoNotOptimize(signIn->getLoginDateCount());
    }
    state.counters["cycleDay"] = signIn->getLoginDateCount();  // 365 % 7 + 1 = 2
    DayRewardBLL::destroyInstance();
    YvDateHelper::reset();
    engine::FileSystem::instance().setWritablePath("");
}
BENCHMARK(BM_SignInDayCount)->Unit(benchmark::kMillisecond);

}  // namespace
