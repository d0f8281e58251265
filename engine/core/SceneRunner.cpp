/*
 * Keeps one running scene and at most one waiting, drives each frame, and maps window positions to
 * design points. The runner holds a reference to each scene: replaceScene() parks one in pending_,
 * runFrame() swaps it in before the tick, and end() lets both go. Design size and drawable size
 * feed updateViewport(), and windowToDesign() inverts its result for input.
 */
#include "engine/core/SceneRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/render/ShowAllViewport.h"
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
    // running_ is already set here, so a replaceScene() from inside onEnter() waits for the next
    // frame.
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

// Hands the reference held by pending_ over to running_, so nothing is retained here; pending_
// must not be null. Both fields change before the hooks run, so a replaceScene() made in a hook is
// kept for the next frame.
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
    // A waiting scene was never entered, so it is released without the exit hooks.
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
    // The renderer letterboxes with the same arithmetic, so input maps onto exactly the pixels drawn.
    const ShowAllViewport v = ShowAllViewport::compute(design_, static_cast<int>(std::lround(frame_.width)),
                                                       static_cast<int>(std::lround(frame_.height)));
    if (v.width <= 0 || v.height <= 0) {
        scale_ = 1.0f;
        viewport_ = {0, 0, design_.width, design_.height};
        return;
    }
    scale_ = v.scale();
    viewport_ = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.width),
                 static_cast<float>(v.height)};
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
    if (viewport_.size.width <= 0.0f || viewport_.size.height <= 0.0f)
        return {};
    // Example: window 1280x800, drawable 2560x1600, design 1280x720, viewport 2560x1440 at y 80.
    // Window point (640, 400) becomes pixel (1280, 800), then design point (640, 360). Points over
    // the bars are not clamped: the top edge gives y 760.
    const float yUp = frame_.height - px.y;
    return {(px.x - viewport_.minX()) * design_.width / viewport_.size.width,
            (yUp - viewport_.minY()) * design_.height / viewport_.size.height};
}

}  // namespace engine
