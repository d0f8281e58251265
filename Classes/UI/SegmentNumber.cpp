/*
 * Draws an integer as seven-segment figures, one solid rectangle per lit segment. setValue()
 * discards the old bars and rebuild() walks the decimal text from left to right, with addDigit()
 * placing the bars of each character. All measures derive from the digit height, so the figure
 * scales with that one number.
 */
#include "Classes/UI/SegmentNumber.h"

#include <new>
#include <string>

#include "engine/scene/SolidLayer.h"

namespace {

// Segments a..g: top, upper right, lower right, bottom, lower left, upper left, middle. Bit i is segment i.
constexpr unsigned char kDigitSegments[10] = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};
constexpr unsigned char kMinus = 0b1000000;

}  // namespace

SegmentNumber* SegmentNumber::create(int value, float digitHeight, engine::Color color) {
    SegmentNumber* node = new (std::nothrow) SegmentNumber();
    if (node && node->init(value, digitHeight, color)) {
        node->releaseLater();
        return node;
    }
    delete node;
    return nullptr;
}

bool SegmentNumber::init(int value, float digitHeight, engine::Color color) {
    // A height of zero or less becomes 1, so the sizes derived from it stay positive.
    digitHeight_ = digitHeight > 0.0f ? digitHeight : 1.0f;
    color_ = color;
    setPositionIsLowerLeft(true);
    setValue(value);
    return true;
}

void SegmentNumber::setValue(int value) {
    value_ = value;
    rebuild();
}

void SegmentNumber::rebuild() {
    removeAllChildren();
    const std::string text = std::to_string(value_);
    const float width = digitHeight_ * 0.5f;
    // At height 10 a digit is 5 wide and the next starts 7 further on; three digits take 3 * 7
    // minus the last gap of 2, so 19.
    const float advance = width + digitHeight_ * 0.2f;
    float left = 0.0f;
    for (char c : text) {
        addDigit(c == '-' ? -1 : c - '0', left);
        left += advance;
    }
    setContentSize({text.empty() ? 0.0f : left - digitHeight_ * 0.2f, digitHeight_});
}

void SegmentNumber::addDigit(int digit, float left) {
    const unsigned char segments = digit < 0 ? kMinus : kDigitSegments[digit % 10];
    const float h = digitHeight_;
    const float w = h * 0.5f;
    const float t = h * 0.1f;
    // At height 10 the stroke is 1 and half is 4.5. Upright strokes are 5.5 long, so the upper and
    // lower ones both cover the middle bar's height and leave no notch.
    const float half = (h - t) * 0.5f;
    // (x, y, width, height) of each segment inside the digit cell, lower-left origin.
    const engine::Rect boxes[7] = {
        {0, h - t, w, t},    {w - t, half, t, half + t}, {w - t, 0, t, half + t}, {0, 0, w, t},
        {0, 0, t, half + t}, {0, half, t, half + t},     {0, half, w, t},
    };
    for (int i = 0; i < 7; ++i) {
        // The digit 1 is 0b0000110: bits 1 and 2 light the upper right and lower right strokes.
        if (!(segments & (1u << i)))
            continue;
        engine::SolidLayer* bar = engine::SolidLayer::create(color_, boxes[i].size);
        if (!bar)
            continue;
        bar->setPosition(left + boxes[i].origin.x, boxes[i].origin.y);
        addChild(bar);
    }
}
