#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Conversions to a record's 32-bit fields that cannot overflow: the value is worked out in a wider type and
// clamped to the field's range. Records come from the player's file, so any bit pattern can reach here.
namespace saturate {

// `value` clamped to the range of int32_t.
[[nodiscard]] constexpr int32_t toInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// `value` truncated toward zero and clamped to the range of int32_t; NaN gives 0.
[[nodiscard]] inline int32_t toInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483649.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// a + b * c without overflow, clamped to int32_t.
[[nodiscard]] constexpr int32_t addProduct(int32_t a, int32_t b, int32_t c) {
    return toInt32(static_cast<int64_t>(a) + static_cast<int64_t>(b) * static_cast<int64_t>(c));
}

}  // namespace saturate
