/*
 * Counts an integer on a text node over the length of a timed action. Each update derives the
 * number from the two ends and the fraction alone, so no error builds up between updates. Copies
 * and reversals go back through create and so repeat its duration check.
 */
#include "YvLib/YvDynamicLabel.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/BitmapFontLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/ui/BitmapTextWidget.h"
#include "engine/ui/TextWidget.h"

YvDynamicLabel* YvDynamicLabel::create(float durationSeconds, int from, int to) {
    if (!checkDuration("YvDynamicLabel::create", durationSeconds))
        return nullptr;
    return engine::finishCreate(new (std::nothrow) YvDynamicLabel(durationSeconds, from, to));
}

void YvDynamicLabel::update(float fraction) {
    engine::Node* node = target();
    if (!node)
        return;
    // In double so that large ranges keep their integer steps.
    value_ = from_ + static_cast<int>(static_cast<double>(to_ - from_) * static_cast<double>(fraction));
    // The result is ignored, so value_ advances even on a node without text. From 10 to 20 at
    // fraction 0.55 the text is 10 + 5 = 15, as the cast drops the half.
    setNodeText(node, std::to_string(value_));
}

YvDynamicLabel* YvDynamicLabel::clone() const {
    return create(duration(), from_, to_);
}

YvDynamicLabel* YvDynamicLabel::reversed() const {
    return create(duration(), to_, from_);
}

// The first cast that fits wins. A null node fails them all and gives false.
bool YvDynamicLabel::setNodeText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        label->setText(text);
        return true;
    }
    if (auto* bitmapLabel = dynamic_cast<engine::BitmapFontLabel*>(node)) {
        bitmapLabel->setText(text);
        return true;
    }
    if (auto* widget = dynamic_cast<engine::TextWidget*>(node)) {
        widget->setText(text);
        return true;
    }
    if (auto* bitmap = dynamic_cast<engine::BitmapTextWidget*>(node)) {
        bitmap->setText(text);
        return true;
    }
    return false;
}
