#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/MovementPlayhead.h"

namespace engine {

class Armature;
class Bone;

// Plays the movements of one armature: keyframe poses, blending from the previous pose, loops, and the
// movement and frame events.
//
// Time: update() takes seconds of scaled scheduler time (the armature's per-frame update), so the
// scheduler's time scale slows armatures too; the playhead advances by seconds × the movement's frame rate
// × the speed scale.
//
// Events are raised from update(), never from play(), in order; every frame event once per pass however
// large the step. A callback may play another movement (the old movement raises nothing more), stop the
// animation, or remove the armature (or its owner) from the scene: the armature is kept alive until the end
// of the frame and raises nothing more once it has left its parent or the running scene.
//
// Lifetime: a member of its armature.
class ArmatureAnimation {
  public:
    enum MovementEventType { kStart = 0, kComplete = 1, kLoopComplete = 2 };
    // (armature, event type 0 start / 1 complete / 2 loop complete, movement name)
    using MovementCallback = std::function<void(Armature*, int, const std::string&)>;
    // (bone, event name, the event's own frame, the frame the playhead is at)
    using FrameCallback = std::function<void(Bone*, const std::string&, int, int)>;

    explicit ArmatureAnimation(Armature& owner);

    // Plays a movement from its first frame. `blendFrames`: frames (of the new movement's rate) over which
    // the pose eases from the current pose, -1 for the movement's own blend. `loop`: -1 the movement's own
    // setting, 0 once, > 0 looping. An unknown name logs and changes nothing; returns false.
    bool play(const std::string& movementName, int blendFrames = -1, int loop = -1);
    bool playByIndex(int index, int blendFrames = -1, int loop = -1);
    // Pause keeps the pose and position; resume goes on from there. Stop ends playback and keeps the pose.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    void stop();

    [[nodiscard]] bool isPlaying() const {
        return movement_ != nullptr && playhead_.active() && !playhead_.finished();
    }
    [[nodiscard]] bool isPaused() const { return paused_; }
    [[nodiscard]] bool isComplete() const { return movement_ != nullptr && playhead_.finished(); }
    // Name of the movement last played ("" before any).
    [[nodiscard]] const std::string& currentMovementName() const;
    [[nodiscard]] int movementCount() const;
    [[nodiscard]] const MovementData* currentMovement() const { return movement_; }

    // Playback speed factor, >= 0 (1 normal).
    void setSpeedScale(float scale);
    [[nodiscard]] float speedScale() const { return speed_; }
    // Whole frame of the playhead in the current pass, and the fraction of the pass done (0..1).
    [[nodiscard]] int currentFrameIndex() const;
    [[nodiscard]] float completion() const { return playhead_.completion(); }

    void setMovementCallback(MovementCallback callback) { movementCallback_ = std::move(callback); }
    void setFrameCallback(FrameCallback callback) { frameCallback_ = std::move(callback); }

    // Advances by `dtSeconds` of scaled time, raises what is passed and poses the bones.
    void update(float dtSeconds);
    // Poses the bones for the current playhead position (also used right after play()).
    void applyPose();

  private:
    // False when the callback changed what plays or the armature left; the update must stop.
    bool raiseMovementEvent(int type);
    bool raiseFrameEvent(const TimedEvent& event, int currentFrame);
    bool stillCurrent(unsigned generation, const void* parentBefore, bool runningBefore) const;
    void keepAliveForThisFrame();

    Armature& owner_;
    const MovementData* movement_ = nullptr;
    MovementPlayhead playhead_;
    float speed_ = 1.0f;
    bool paused_ = false;
    bool startPending_ = false;
    bool keptAlive_ = false;
    unsigned generation_ = 0;  // changes on every play() and stop()
    // Blending from the pose at the time of play().
    std::vector<BonePose> blendFrom_;
    double blendFrames_ = 0.0;
    double blendElapsed_ = 0.0;
    MovementCallback movementCallback_;
    FrameCallback frameCallback_;
};

}  // namespace engine
