/*
 * Turns elapsed time into bone poses and callbacks for one armature. play() only picks a movement,
 * starts the playhead and, when blending, saves the shown poses; update() then raises the pending
 * start event, moves the playhead, raises what it passed and finally poses the bones. Callbacks
 * may change anything, so each raise reports whether the update may go on, judged by generation_
 * and by the armature's place in the scene.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"

namespace engine {

ArmatureAnimation::ArmatureAnimation(Armature& owner) : owner_(owner) {}

bool ArmatureAnimation::play(const std::string& movementName, int blendFrames, int loop) {
    const int index = owner_.data().movementIndex(movementName);
    if (index < 0) {
        ENGINE_LOG_WARN("armature", "armature \"%s\" has no movement \"%s\"", owner_.armatureName().c_str(),
                        movementName.c_str());
        return false;
    }
    return playByIndex(index, blendFrames, loop);
}

bool ArmatureAnimation::playByIndex(int index, int blendFrames, int loop) {
    const auto& movements = owner_.data().movements;
    if (index < 0 || static_cast<std::size_t>(index) >= movements.size()) {
        ENGINE_LOG_WARN("armature", "armature \"%s\" has no movement %d", owner_.armatureName().c_str(),
                        index);
        return false;
    }
    const MovementData& movement = movements[static_cast<std::size_t>(index)];
    // An explicit 0 overrides the movement in both settings: loop 0 plays a looping movement once,
    // and blendFrames 0 switches directly even if the movement has a blend of its own.
    const bool loops = loop < 0 ? movement.loop : loop > 0;
    const int blend = blendFrames < 0 ? movement.blendFrames : blendFrames;

    // Blend from whatever the bones show now (only when something played before).
    blendElapsed_ = 0.0;
    blendFrames_ = 0.0;
    if (blend > 0 && movement_) {
        const auto& bones = owner_.bones();
        blendFrom_.resize(bones.size());
        for (std::size_t i = 0; i < bones.size(); ++i)
            blendFrom_[i] = bones[i]->pose();
        blendFrames_ = blend;
    }
    // Points into the definition that the armature holds through its shared pointer, so it stays
    // valid after the file leaves the registry.
    movement_ = &movement;
    playhead_.start(movement.duration, loops, &movement.events);
    startPending_ = true;
    // Raised even when the same movement is played again, so an update in progress notices a
    // restart made by its own callback.
    ++generation_;
    // With a blend the bones keep the old pose until the next update; without one they must show
    // the new movement at once.
    if (blendFrames_ == 0.0)
        applyPose();
    return true;
}

// movement_ stays set, so the name can still be read and a later play() can blend from the held
// pose. A start event still waiting is dropped.
void ArmatureAnimation::stop() {
    playhead_.stop();
    startPending_ = false;
    ++generation_;
}

const std::string& ArmatureAnimation::currentMovementName() const {
    static const std::string kNone;
    return movement_ ? movement_->name : kNone;
}

int ArmatureAnimation::movementCount() const {
    return static_cast<int>(owner_.data().movements.size());
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // Negative, infinite and NaN factors all become 0, which holds the playhead in place and keeps
    // bad values out of its position.
    speed_ = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

int ArmatureAnimation::currentFrameIndex() const {
    return static_cast<int>(std::floor(playhead_.frame()));
}

void ArmatureAnimation::applyPose() {
    if (!movement_)
        return;
    const auto& bones = owner_.bones();
    const auto& data = owner_.data().bones;
    const float frame = static_cast<float>(playhead_.frame());
    const bool blending =
        blendFrames_ > 0.0 && blendElapsed_ < blendFrames_ && blendFrom_.size() == bones.size();
    // With a 10-frame blend and 4 frames elapsed, t is 0.4: the pose is 40% of the way from the
    // saved one to the movement's own, which keeps moving meanwhile.
    const float t = blending ? static_cast<float>(blendElapsed_ / blendFrames_) : 1.0f;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        BonePose pose = movement_->samplePose(static_cast<int>(i), data[i].rest, frame);
        if (blending)
            pose = blendFrom_[i].mixedWith(pose, t);
        bones[i]->setPose(pose);
    }
}

void ArmatureAnimation::keepAliveForThisFrame() {
    if (keptAlive_)
        return;
    // A callback may remove the armature or its owner; the release pool lets go at the end of the frame.
    owner_.retain();
    owner_.releaseLater();
    keptAlive_ = true;
}

// The old parent is only compared as an address, never read, because the callback may have
// destroyed it. Moving to another parent counts as leaving; not running counts only if the
// armature ran before the callback.
bool ArmatureAnimation::stillCurrent(unsigned generation, const void* parentBefore,
                                     bool runningBefore) const {
    if (generation != generation_)
        return false;
    if (owner_.parent() != parentBefore)
        return false;
    if (runningBefore && !owner_.isRunning())
        return false;
    return true;
}

bool ArmatureAnimation::raiseMovementEvent(int type) {
    if (!movementCallback_)
        return true;
    keepAliveForThisFrame();
    const unsigned generation = generation_;
    const void* parent = owner_.parent();
    const bool running = owner_.isRunning();
    // Copies, so the callback may replace the callback or play another movement.
    MovementCallback callback = movementCallback_;
    const std::string name = movement_->name;
    callback(&owner_, type, name);
    return stillCurrent(generation, parent, running);
}

bool ArmatureAnimation::raiseFrameEvent(const TimedEvent& event, int currentFrame) {
    if (!frameCallback_)
        return true;
    keepAliveForThisFrame();
    const unsigned generation = generation_;
    const void* parent = owner_.parent();
    const bool running = owner_.isRunning();
    FrameCallback callback = frameCallback_;
    const std::string name = event.name;  // the movement data may go if the callback removes the file
    Bone* bone = owner_.bones()[static_cast<std::size_t>(event.bone)];
    callback(bone, name, event.frame, currentFrame);
    return stillCurrent(generation, parent, running);
}

void ArmatureAnimation::update(float dtSeconds) {
    keptAlive_ = false;
    // Pause is tested only here, so a pause made inside a callback takes effect from the next
    // update.
    if (!movement_ || paused_ || !playhead_.active())
        return;
    // For example, 0.05 s at 60 frames per second and speed 0.5 advances 1.5 frames.
    const double frames = static_cast<double>(dtSeconds) * movement_->frameRate * speed_;
    if (startPending_) {
        // Cleared before the callback, which may call play() and set it again for the new
        // movement.
        startPending_ = false;
        if (!raiseMovementEvent(kStart))
            return;
    }
    if (blendFrames_ > 0.0)
        blendElapsed_ += frames;
    // A finished playhead that is still active skips this part but still reaches applyPose(), so a
    // blend longer than the movement can run to its end.
    if (!playhead_.finished()) {
        playhead_.advance(frames);
        for (auto o = playhead_.next(); o.kind != MovementPlayhead::Kind::None; o = playhead_.next()) {
            bool goOn = true;
            switch (o.kind) {
                case MovementPlayhead::Kind::FrameEvent:
                    goOn = raiseFrameEvent(movement_->events[static_cast<std::size_t>(o.eventIndex)],
                                           o.currentFrame);
                    break;
                case MovementPlayhead::Kind::LoopComplete:
                    goOn = raiseMovementEvent(kLoopComplete);
                    break;
                case MovementPlayhead::Kind::Complete:
                    goOn = raiseMovementEvent(kComplete);
                    break;
                case MovementPlayhead::Kind::None:
                    break;
            }
            // Leaves without posing: the playhead may now belong to another movement, or the
            // armature may have left the scene.
            if (!goOn)
                return;
        }
    }
    applyPose();
}

}  // namespace engine
