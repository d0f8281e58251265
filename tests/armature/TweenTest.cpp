/*
 * Checks the easing functions by their shared rules, then by known values of single curves and by
 * the overshoot of those that leave the 0 to 1 range.
 */
#include <gtest/gtest.h>

#include "engine/armature/Tween.h"

namespace {

using engine::Tween;
using engine::TweenType;

TEST(Tween, EndpointsNamesAndMidpoints) {
    // Relies on the types being numbered from 0 without gaps and on ElasticOut being the last; a
    // type added after it would not be covered.
    for (int i = 0; i <= static_cast<int>(TweenType::ElasticOut); ++i) {
        auto type = static_cast<TweenType>(i);
        SCOPED_TRACE(Tween::name(type));
        EXPECT_EQ(Tween::fromName(Tween::name(type)), type);
        EXPECT_FLOAT_EQ(Tween::ease(type, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Tween::ease(type, 1.0f), 1.0f);
        // Input outside 0 to 1 must behave like the nearer end.
        EXPECT_FLOAT_EQ(Tween::ease(type, -3.0f), 0.0f);
        EXPECT_FLOAT_EQ(Tween::ease(type, 7.0f), 1.0f);
    }
    EXPECT_FALSE(Tween::fromName("wobble"));
    struct Case {
        TweenType type;
        float at, expected;
    };
    // For example, QuadOut at 0.5 is 1 - 0.5 x 0.5 = 0.75, and QuadInOut at 0.25 is 2 x 0.0625 =
    // 0.125.
    const Case cases[] = {
        {TweenType::Linear, 0.3f, 0.3f},         {TweenType::Step, 0.99f, 0.0f},
        {TweenType::QuadIn, 0.5f, 0.25f},        {TweenType::QuadOut, 0.5f, 0.75f},
        {TweenType::QuadInOut, 0.25f, 0.125f},   {TweenType::CubicIn, 0.5f, 0.125f},
        {TweenType::CubicOut, 0.5f, 0.875f},     {TweenType::SineInOut, 0.5f, 0.5f},
        {TweenType::SineOut, 0.5f, 0.70710678f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Tween::ease(c.type, c.at), c.expected, 1e-5f) << Tween::name(c.type);
    EXPECT_LT(Tween::ease(TweenType::BackIn, 0.2f), 0.0f);   // pulls back first
    EXPECT_GT(Tween::ease(TweenType::BackOut, 0.8f), 1.0f);  // overshoots
    EXPECT_GT(Tween::ease(TweenType::ElasticOut, 0.1f), 1.0f);
}

}  // namespace
