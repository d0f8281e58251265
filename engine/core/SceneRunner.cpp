#include "engine/core/SceneRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneRunner& SceneRunner::instance() {
    static SceneRunner runner;
    return runner;
}

void SceneRunner::runWithScene(Scene* scene) {
    if (!scene) {
        logAssert("SceneRunner::runWithScene with a null scene");
        return;
    }
    if (running_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    running_->onEnter();
    running_->onEntranceComplete();
}

void SceneRunner::replaceScene(Scene* scene) {
    if (!scene) {
        logAssert("SceneRunner::replaceScene with a null scene");
        return;
    }
    if (!running_) {
        runWithScene(scene);
        return;
    }
    assignRetained(pending_, scene);
}

void SceneRunner::swapScene() {
    Scene* next = pending_;
    pending_ = nullptr;
    Scene* old = running_;
    running_ = next;
    if (old) {
        old->onExitStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    running_->onEnter();
    running_->onEntranceComplete();
}

void SceneRunner::end() {
    if (pending_) {
        pending_->release();
        pending_ = nullptr;
    }
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        old->onExitStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    ReleasePool::instance().drain();
}

void SceneRunner::runFrame(float dtSeconds) {
    if (pending_)
        swapScene();
    if (!paused_)
        Scheduler::instance().tick(dtSeconds);
    if (running_ && draw_)
        draw_(*running_);
    ++frames_;
    ReleasePool::instance().drain();
}

void SceneRunner::setDesignResolution(Size design, ResolutionPolicy policy) {
    if (design.width <= 0.0f || design.height <= 0.0f) {
        logAssert("SceneRunner::setDesignResolution with an empty size");
        return;
    }
    design_ = design;
    policy_ = policy;
    updateViewport();
}

void SceneRunner::setFramePixelSize(Size pixels) {
    frame_ = pixels;
    updateViewport();
}

void SceneRunner::updateViewport() {
    if (frame_.width <= 0.0f || frame_.height <= 0.0f) {
        scale_ = 1.0f;
        viewport_ = {0, 0, design_.width, design_.height};
        return;
    }
    scale_ = std::min(frame_.width / design_.width, frame_.height / design_.height);
    const float w = design_.width * scale_;
    const float h = design_.height * scale_;
    viewport_ = {std::floor((frame_.width - w) * 0.5f), std::floor((frame_.height - h) * 0.5f), w, h};
}

Size SceneRunner::visibleSize() const {
    return design_;
}

Point SceneRunner::visibleOrigin() const {
    return {0.0f, 0.0f};
}

Point SceneRunner::windowToDesign(Point windowPixel) const {
    Point px = windowPixel;
    if (window_.width > 0.0f && window_.height > 0.0f) {
        px.x *= frame_.width / window_.width;
        px.y *= frame_.height / window_.height;
    }
    const float yUp = frame_.height - px.y;
    return {(px.x - viewport_.minX()) / scale_, (yUp - viewport_.minY()) / scale_};
}

}  // namespace engine
