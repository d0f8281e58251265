/*
 * Builds and drives a health bar of two progress layers on a frame picture. create loads the
 * frame, then adds the layers; setHpPercentage moves the front layer at once and queues a delayed
 * drain on the back one, which also hides the frame at zero.
 */
#include "Classes/GameObject/HealthBarCompoment.h"

#include <new>

#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Progress.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ProgressNode.h"
#include "engine/scene/SpriteFrame.h"

HealthBarCompoment* HealthBarCompoment::create(const std::string& frameImage, const std::string& frontImage,
                                               const std::string& backImage) {
    // Loaded before the bar is allocated, so a missing picture leaves nothing to undo.
    engine::Texture* texture = engine::TextureCache::instance().load(frameImage);
    if (!texture) {
        ENGINE_LOG_ERROR("actor", "health bar: no frame picture '%s'", frameImage.c_str());
        return nullptr;
    }
    return engine::finishCreate(new (std::nothrow) HealthBarCompoment(), [&](HealthBarCompoment* bar) {
        if (!bar->init())
            return false;
        // The frame must be set before the layers are built, because makeBar centres them by the
        // frame's content size.
        bar->setSpriteFrame(engine::SpriteFrame::create(texture));
        bar->setProgressTimer(frontImage, backImage);
        return true;
    });
}

engine::ProgressNode* HealthBarCompoment::makeBar(const std::string& image, int zOrder) {
    // A bar that grows from the left edge: it shrinks from the right. A missing picture gives no bar.
    engine::ProgressNode* bar =
        engine::ProgressNode::create(engine::Sprite::create(image), engine::ProgressNode::Type::Bar);
    if (!bar)
        return nullptr;
    // The fixed point is the left edge and only the width changes, so 25 percent shows the left
    // quarter.
    bar->setMidpoint({0.0f, 0.5f});
    bar->setBarChangeRate({1.0f, 0.0f});
    bar->setPercentage(100.0f);
    const engine::Size size = contentSize();
    bar->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(bar, zOrder);
    return bar;
}

void HealthBarCompoment::setProgressTimer(const std::string& frontImage, const std::string& backImage) {
    // A layer that already exists is kept, so a second call adds no duplicate.
    if (!backImage.empty() && !back_)
        back_ = makeBar(backImage, 1);
    if (!frontImage.empty() && !front_)
        front_ = makeBar(frontImage, 2);
}

void HealthBarCompoment::setHpPercentage(float percent) {
    float old = 0.0f;
    if (front_) {
        // Read before the front bar changes, because the drain starts from here: a drop from 80 to
        // 50 drains the back bar from 80 to 50.
        old = front_->percentage();
        front_->setPercentage(percent);
    }
    if (!back_)
        return;
    // A drain still running is dropped, otherwise two would set the same bar. The new one starts
    // at the front bar's last value.
    back_->stopAllActions();
    std::vector<engine::TimedAction*> steps{engine::Delay::create(kDrainDelaySeconds),
                                            engine::Progress::createFromTo(kDrainSeconds, old, percent)};
    if (percent <= 0.0f) {
        // Through the bar's parent at the time of the call: the back bar is a child of this frame, and a
        // detached bar hides nothing.
        steps.push_back(engine::Callback::createWithNode([](engine::Node* bar) {
            if (bar && bar->parent())
                bar->parent()->setVisible(false);
        }));
    }
    back_->runAction(engine::Sequence::create(steps));
}
