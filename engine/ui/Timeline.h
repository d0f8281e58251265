#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/MovementPlayhead.h"
#include "engine/base/RefCounted.h"
#include "engine/ui/LayoutData.h"

namespace engine {

class Node;

// A layout file's action timeline, run as an action on the layout's root: per-node tracks of position,
// scale, rotation, opacity, colour, visibility and picture, keyed in frames of the timeline's fps.
//
// Use: play(startFrame, loop) to choose how it plays, then root->runAction(timeline). Being an action, it
// runs in scaled time, pauses with its target and ends when the target's actions are stopped. Track nodes
// are found by name below (and including) the target when it starts; tracks whose node is missing are
// dropped with a log line.
//
// Callbacks run from inside the action's step; they may stop the target's actions or remove nodes.
class Timeline : public Action {
  public:
    // The data is shared with clones. Null only when allocation fails.
    static Timeline* create(std::shared_ptr<const TimelineData> data, std::string fileName = {});
    ~Timeline() override;

    // Plays from `startFrame` (clamped to 0..duration) to the last frame, once or looping back to
    // `startFrame`. Takes effect when the action starts (or at once while it runs).
    void play(int startFrame, bool loop);
    // Speed factor, >= 0 (1 normal).
    void setSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }
    [[nodiscard]] float speed() const { return speed_; }
    // Called every time the playhead reaches the last frame (once per pass when looping).
    void setLastFrameCallback(std::function<void()> callback) { lastFrame_ = std::move(callback); }
    // Called with (event name, frame) for every frame event passed, in frame order, once per pass.
    void setFrameEventCallback(std::function<void(const std::string&, int)> callback) {
        frameEvent_ = std::move(callback);
    }

    [[nodiscard]] float fps() const { return data_->fps; }
    [[nodiscard]] int duration() const { return data_->duration; }
    [[nodiscard]] int currentFrame() const;
    [[nodiscard]] bool isLooping() const { return loop_; }
    [[nodiscard]] const TimelineData& data() const { return *data_; }

    void start(Node* target) override;
    void step(float dtSeconds) override;
    void stop() override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] Action* clone() const override;

  private:
    Timeline(std::shared_ptr<const TimelineData> data, std::string fileName);
    void resolveTracks(Node* root);
    void apply(float frame);

    struct BoundTrack {
        const TimelineTrack* track;
        Retained<Node> node;
        const std::string* picture = nullptr;  // the picture last applied by a picture track
    };

    std::shared_ptr<const TimelineData> data_;
    std::string fileName_;
    std::vector<TimedEvent> events_;
    std::vector<BoundTrack> bound_;
    MovementPlayhead playhead_;
    std::function<void()> lastFrame_;
    std::function<void(const std::string&, int)> frameEvent_;
    float speed_ = 1.0f;
    int startFrame_ = 0;
    bool loop_ = false;
    bool running_ = false;
    bool done_ = false;
};

}  // namespace engine
