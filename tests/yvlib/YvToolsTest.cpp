#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>
#include <vector>

#include "Classes/YvFile.h"
#include "YvLib/YvDateHelper.h"
#include "YvLib/YvStringHelper.h"
#include "YvLib/YvTools.h"
#include "YvLib/YvVec2Make.h"
#include "engine/base/Random.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Node.h"

namespace {

TEST(YvTools, GetRandStaysWithinItsBoundsAndReachesBoth) {
    engine::Random::seed(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = YvTools::getRand(5, 10);
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 10);
        sawLow = sawLow || v == 5;
        sawHigh = sawHigh || v == 10;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

TEST(YvTools, GetRandNeverExceedsTheTopOfAWideRange) {
    // Around 2^24 a float steps by 2, so r * 12 + 2^24 rounds up to b + 1 for about one draw in twelve.
    struct Range {
        int a;
        int b;
    };
    const Range ranges[] = {{16777216, 16777227}, {0, INT_MAX}, {INT_MIN / 2, INT_MAX / 2}, {-5, -1}};
    engine::Random::seed(11);
    for (const Range& r : ranges) {
        for (int i = 0; i < 3000; ++i) {
            const int v = YvTools::getRand(r.a, r.b);
            ASSERT_LE(v, r.b) << r.a << ".." << r.b;
            ASSERT_GE(v, r.a) << r.a << ".." << r.b;
        }
    }
}

TEST(YvTools, GetRandFloatRange) {
    engine::Random::seed(3);
    for (int i = 0; i < 1000; ++i) {
        const float v = YvTools::getRandFloat(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LT(v, 3.0f);
    }
}

TEST(YvTools, GetAngleIsClockwiseFromPlusX) {
    struct Case {
        engine::Point p;
        float degrees;
    };
    const Case cases[] = {
        {{0, 10}, 270.0f},  {{0, -10}, 90.0f},  {{10, 0}, 0.0f},
        {{-10, 0}, 180.0f}, {{10, -10}, 45.0f}, {{0, 0}, 0.0f},  // same point
    };
    const engine::Point q{100, 200};
    for (const Case& c : cases) {
        const float angle = YvTools::getAngle(q + c.p, q);
        EXPECT_NEAR(angle, c.degrees, 1e-3f) << c.p.x << "," << c.p.y;
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }
    // A direction a hair below +x would give 360 after rounding; it is reported as 0.
    EXPECT_LT(YvTools::getAngle({1e6f, -1e-3f}, {0, 0}), 360.0f);
}

TEST(YvTools, GetRoundPoint) {
    const engine::Point p = YvTools::getRoundPoint({10, 20}, 90.0f, 5.0f);
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 25.0f, 1e-4f);
}

TEST(YvStringHelper, SplitKeepsEmptyFields) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"a&&b", "&", {"a", "", "b"}},
        {"a&", "&", {"a", ""}},
        {"&", "&", {"", ""}},
        {"", "&", {""}},
        {"AddGoldCount=100&AddEquipmentID=3", "&", {"AddGoldCount=100", "AddEquipmentID=3"}},
        {"{1,2}", "", {"{1,2}"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out{"kept"};
        YvStringHelper::split(c.text, c.separator, out);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(out, expected) << c.text;
    }
}

TEST(YvFile, TrimRemovesOnlySpaces) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"  a b  ", "a b"}, {"", ""}, {"    ", ""}, {"\ta\n ", "\ta\n"}, {"x", "x"}};
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(YvFile::trim(text), c.out) << '"' << c.in << '"';
        EXPECT_EQ(text, c.out);
    }
}

std::time_t localNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(YvDateHelper, DayKeysAreZeroPaddedSoNoTwoDaysShareOne) {
    EXPECT_EQ(YvDateHelper::formatDate(localNoon(2015, 1, 11)), "20150111");
    EXPECT_EQ(YvDateHelper::formatDate(localNoon(2015, 11, 1)), "20151101");
    EXPECT_EQ(YvDateHelper::formatDate(localNoon(2015, 3, 7)), "20150307");

    // getLastDate(n) is the calendar date n days before today on the (here injected) clock.
    YvDateHelper::setManual(true);
    YvDateHelper::setNow(localNoon(2024, 3, 2));
    EXPECT_EQ(YvDateHelper::getDate(), "20240302");
    EXPECT_EQ(YvDateHelper::getLastDate(3), "20240228");
    EXPECT_EQ(YvDateHelper::getLastDate(366), "20230302");
    YvDateHelper::reset();
}

TEST(YvDateHelper, TimeFloatCountsMillisecondsFromProgramStart) {
    const float first = YvDateHelper::getTimeFloat();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const float second = YvDateHelper::getTimeFloat();
    // A wall-clock count wrapped to 32 bits sits anywhere up to 4.3e9 and steps by up to 512 ms as a float;
    // counted from program start it stays small (under 2^24 ms, where a float holds every millisecond).
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, 16777216.0f);
    EXPECT_GE(second - first, 19.0f);
}

TEST(YvDateHelper, AManualClockReadsTheSameMillisecondsHoweverLateItStarted) {
    // Headless runs turn the manual clock on during start-up, after a time that differs from run to run.
    std::vector<float> readings;
    for (const int delayMs : {0, 15}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        YvDateHelper::setManual(true);
        YvDateHelper::advance(1.0 / 60.0);
        readings.push_back(YvDateHelper::getTimeFloat());
        YvDateHelper::reset();
    }
    EXPECT_EQ(readings[0], readings[1]);
    EXPECT_FLOAT_EQ(readings[0], 1000.0f / 60.0f);
}

TEST(YvVec2Make, FractionsOfTheScreenAndOfANode) {
    // The scene runner starts with the 1280 x 720 design area fully visible at (0, 0).
    const engine::Point centre = YvVec2Make(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(centre.x, 640.0f);
    EXPECT_FLOAT_EQ(centre.y, 180.0f);

    engine::Node* node = engine::Node::create();
    node->setContentSize({200, 100});
    const engine::Point inside = YvVec2RateMake(node, 0.5f, 0.25f);
    EXPECT_FLOAT_EQ(inside.x, 100.0f);
    EXPECT_FLOAT_EQ(inside.y, 25.0f);
    EXPECT_EQ(YvVec2RateMake(nullptr, 0.5f, 0.5f), engine::Point{});
    engine::ReleasePool::instance().drain();
}

}  // namespace
