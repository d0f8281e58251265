/*
 * Plays keyframe tracks on the nodes below an action's target. start() binds tracks to nodes by
 * name, step() advances the playhead and handles what it passed, and apply() writes one frame's
 * values to the bound nodes. Bound tracks point into the shared, constant data, which data_ keeps
 * alive. Callbacks run in the middle of step() and may stop the action, so running_ is checked
 * again after them.
 */
#include "engine/ui/Timeline.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

namespace {

Node* findNamed(Node* root, const std::string& name) {
    if (root->name() == name)
        return root;
    return root->findByName(name);
}

unsigned char toByte(float v) {
    // Clamped before narrowing: a value of 260 would otherwise wrap round to 4.
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

Timeline::Timeline(std::shared_ptr<const TimelineData> data, std::string fileName)
    : data_(std::move(data)), fileName_(std::move(fileName)) {
    // The playhead receives the address of this list, so it is filled once here and left
    // unchanged.
    events_.reserve(data_->events.size());
    for (const TimelineEventData& e : data_->events)
        events_.push_back({e.frame, 0, e.name});
}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data, std::string fileName) {
    // Null data becomes an empty timeline, so the other methods can use data_ without a check.
    if (!data)
        data = std::make_shared<const TimelineData>();
    return finishCreate(new (std::nothrow) Timeline(std::move(data), std::move(fileName)));
}

Timeline::~Timeline() = default;

void Timeline::play(int startFrame, bool loop) {
    startFrame_ = std::clamp(startFrame, 0, data_->duration);
    loop_ = loop;
    done_ = false;
    playhead_.start(data_->duration, loop_, &events_, startFrame_);
    // Before start() no nodes are bound; start() then shows the first frame itself.
    if (running_)
        apply(static_cast<float>(startFrame_));
}

int Timeline::currentFrame() const {
    return static_cast<int>(std::floor(playhead_.frame()));
}

void Timeline::start(Node* target) {
    Action::start(target);
    running_ = true;
    done_ = false;
    resolveTracks(target);
    // A playhead already set going by play() is kept; otherwise it begins with the stored start
    // frame and loop setting.
    if (!playhead_.active())
        playhead_.start(data_->duration, loop_, &events_, startFrame_);
    apply(static_cast<float>(playhead_.frame()));
}

void Timeline::resolveTracks(Node* root) {
    bound_.clear();
    if (!root)
        return;
    for (const TimelineTrack& track : data_->tracks) {
        Node* node = findNamed(root, track.node);
        if (!node) {
            ENGINE_LOG_WARN("layout", "%s: timeline track for \"%s\": no node of that name; track dropped",
                            fileName_.c_str(), track.node.c_str());
            continue;
        }
        // The retained reference keeps the node alive even if a callback removes it from the tree;
        // stop() lets it go.
        bound_.push_back({&track, Retained<Node>(node)});
    }
}

void Timeline::apply(float frame) {
    for (BoundTrack& bound : bound_) {
        const TimelineTrack& track = *bound.track;
        const auto& keys = track.keyframes;
        if (keys.empty() || frame < static_cast<float>(keys.front().frame))
            continue;  // keeps its own value
        // Finds the first key after the frame, which needs keys sorted by frame. With keys at 0,
        // 10 and 20, frame 10 gives 10 as `from` and 20 as `to`. The check above ensures that a
        // key lies before `after`.
        auto after = std::upper_bound(
            keys.begin(), keys.end(), frame,
            [](float f, const TimelineKeyframe& k) { return f < static_cast<float>(k.frame); });
        const TimelineKeyframe& from = *(after - 1);
        const TimelineKeyframe* to = after == keys.end() ? nullptr : &*after;
        float t = 0.0f;
        // The divisor is above zero, since `to` lies after the frame and `from` does not. Frame 15
        // between keys 10 and 20 gives 0.5 before easing. Past the last key, t stays unused and
        // that key's value holds.
        if (to)
            t = Tween::ease(from.tween, (frame - from.frame) / static_cast<float>(to->frame - from.frame));
        auto value = [&](int i) {
            return to ? from.value[i] + (to->value[i] - from.value[i]) * t : from.value[i];
        };
        Node* node = bound.node.get();
        switch (track.property) {
            case TimelineProperty::Position:
                node->setPosition(value(0), value(1));
                break;
            case TimelineProperty::Scale:
                node->setScaleX(value(0));
                node->setScaleY(value(1));
                break;
            case TimelineProperty::Rotation:
                node->setRotation(value(0));
                break;
            case TimelineProperty::Opacity:
                node->setOpacity(toByte(value(0)));
                break;
            case TimelineProperty::Color:
                node->setColor(Color{toByte(value(0)), toByte(value(1)), toByte(value(2))});
                break;
            case TimelineProperty::Visible:
                node->setVisible(from.flag);
                break;
            case TimelineProperty::Picture:
                // Compares addresses, not text: the key's string stays in place in the shared
                // data, so its address identifies the key and the picture is not looked up again
                // on each step.
                if (bound.picture == &from.picture)
                    break;  // already shown
                bound.picture = &from.picture;
                if (auto* widget = dynamic_cast<Widget*>(node)) {
                    widget->setPicture(from.picture);
                } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                    SpriteFrame* frame = WidgetPicture::resolve(from.picture, fileName_);
                    if (frame && frame != sprite->spriteFrame())
                        sprite->setSpriteFrame(frame);
                }
                break;
        }
    }
}

void Timeline::step(float dtSeconds) {
    if (!running_ || done_)
        return;
    Retained<Timeline> self(this);  // a callback may stop this action
    // At 60 fps and speed 0.5, a step of 0.1 s advances 3 frames. Fractions are kept, so short
    // steps add up.
    const double frames = static_cast<double>(dtSeconds) * data_->fps * speed_;
    playhead_.advance(frames);
    for (auto o = playhead_.next(); o.kind != MovementPlayhead::Kind::None; o = playhead_.next()) {
        if (o.kind == MovementPlayhead::Kind::FrameEvent) {
            if (frameEvent_) {
                // Runs a copy, because the callback may replace frameEvent_ and so destroy the
                // function while it is running.
                auto callback = frameEvent_;
                const TimedEvent& e = events_[static_cast<std::size_t>(o.eventIndex)];
                callback(e.name, e.frame);
            }
        } else {
            // Show the last frame before telling anyone it was reached.
            apply(static_cast<float>(data_->duration));
            // Set before the callback, so that a play() made from it, which clears done_, is not
            // undone.
            if (o.kind == MovementPlayhead::Kind::Complete)
                done_ = true;
            if (lastFrame_) {
                auto callback = lastFrame_;
                callback();
            }
        }
        if (!running_)
            return;  // stopped from a callback
    }
    // A finished timeline already shows its last frame.
    if (!done_)
        apply(static_cast<float>(playhead_.frame()));
}

void Timeline::stop() {
    running_ = false;
    bound_.clear();
    Action::stop();
}

bool Timeline::isDone() const {
    return done_;
}

Action* Timeline::clone() const {
    Timeline* copy = Timeline::create(data_, fileName_);
    if (!copy)
        return nullptr;
    // The copy shares the data and takes over the settings and callbacks, but begins at the start
    // frame, not at the current position.
    copy->play(startFrame_, loop_);
    copy->speed_ = speed_;
    copy->lastFrame_ = lastFrame_;
    copy->frameEvent_ = frameEvent_;
    return copy;
}

}  // namespace engine
