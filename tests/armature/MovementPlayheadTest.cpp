/*
 * Drives the movement playhead on its own, without an armature or a clock, with steps given
 * directly in frames. A playhead is started on a list of timed events, advanced, and then asked
 * for occurrences until it answers None; a helper writes these down as text so that very different
 * step patterns can be compared. The cases cover frame events, the ends of passes, the position
 * afterwards, the limit on one huge step and stopping with occurrences still waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/MovementPlayhead.h"

namespace {

using engine::MovementPlayhead;
using Kind = MovementPlayhead::Kind;

// Events at frames 0, 5, 5 (two on one frame), 9 and 10 of a 10-frame movement.
std::vector<engine::TimedEvent> sampleEvents() {
    // The edge cases are the first frame, two events sharing a frame, and one on the very last
    // frame, which must still come before the end of the pass.
    return {{0, 0, "a"}, {5, 0, "b"}, {5, 1, "c"}, {9, 0, "d"}, {10, 0, "e"}};
}

// Drives the playhead with `steps` (frames per update) and records every occurrence as text.
std::vector<std::string> run(bool loop, const std::vector<double>& steps, MovementPlayhead* out = nullptr) {
    // Static because start takes the list by pointer: a playhead copied to the caller may still
    // refer to it after this function returns.
    static const std::vector<engine::TimedEvent> events = sampleEvents();
    MovementPlayhead head;
    head.start(10, loop, &events);
    std::vector<std::string> seen;
    for (double step : steps) {
        head.advance(step);
        // Everything one step caused is taken out before the next step is made.
        for (auto o = head.next(); o.kind != Kind::None; o = head.next()) {
            switch (o.kind) {
                case Kind::FrameEvent:
                    seen.push_back(events[static_cast<std::size_t>(o.eventIndex)].name);
                    break;
                case Kind::LoopComplete:
                    seen.push_back("|loop");
                    break;
                case Kind::Complete:
                    seen.push_back("|done");
                    break;
                case Kind::None:
                    break;
            }
        }
    }
    if (out)
        *out = head;
    return seen;
}

TEST(MovementPlayhead, RaisesEveryEventOncePerPassWhateverTheStep) {
    const std::vector<std::string> once = {"a", "b", "c", "d", "e", "|done"};
    // The list ends with an "a" because a third pass has begun. The five steps of 4 add up to
    // exactly 20, so landing on the end of a pass must already raise the event at frame 0 of the
    // next.
    const std::vector<std::string> twoLoops = {"a", "b", "c", "d", "e",     "|loop", "a",
                                               "b", "c", "d", "e", "|loop", "a"};
    struct Case {
        const char* what;
        bool loop;
        std::vector<double> steps;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"small steps", false, std::vector<double>(40, 0.3), once},
        {"one huge step", false, {1000.0}, once},
        {"steps landing on event frames", false, {5.0, 4.0, 1.0, 1.0}, once},
        {"zero step then the rest", false, {0.0, 10.0}, once},
        {"looping, small steps", true, std::vector<double>(67, 0.3), twoLoops},  // 20.1 frames
        {"looping, one step over two passes", true, {20.5}, twoLoops},
        {"looping, 4x speed", true, {4.0, 4.0, 4.0, 4.0, 4.0}, twoLoops},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.loop, c.steps), c.expected);
    }
}

TEST(MovementPlayhead, PositionCompletionAndCurrentFrame) {
    MovementPlayhead head;
    run(false, {2.5}, &head);
    EXPECT_DOUBLE_EQ(head.frame(), 2.5);
    EXPECT_FLOAT_EQ(head.completion(), 0.25f);
    EXPECT_FALSE(head.finished());

    // A movement that does not loop stops at its last frame: 25 becomes 10. A looping one wraps
    // instead, so 23 becomes 3.
    run(false, {25.0}, &head);
    EXPECT_TRUE(head.finished());
    EXPECT_DOUBLE_EQ(head.frame(), 10.0);

    run(true, {23.0}, &head);
    EXPECT_NEAR(head.frame(), 3.0, 1e-9);

    // With one big step, an event reports its own frame and the frame the step reaches in that pass.
    static const std::vector<engine::TimedEvent> events = sampleEvents();
    head.start(10, true, &events);
    // The first pass gives five events and a loop, all reporting its end frame 10. The remaining
    // 3.5 frames raise only the event at 0, which reports whole frame 3.
    head.advance(13.5);
    std::vector<int> current;
    for (auto o = head.next(); o.kind != Kind::None; o = head.next())
        current.push_back(o.currentFrame);
    EXPECT_EQ(current, (std::vector<int>{10, 10, 10, 10, 10, 10, 3}));
}

TEST(MovementPlayhead, AbsurdStepIsBoundedAndStopDropsTheQueue) {
    static const std::vector<engine::TimedEvent> events = sampleEvents();
    MovementPlayhead head;
    head.start(10, true, &events);
    // This would be 10^11 passes of ten frames. The cap keeps one call from raising them all, and
    // the test allows one pass above it.
    head.advance(1.0e12);
    int loops = 0;
    for (auto o = head.next(); o.kind != Kind::None; o = head.next()) {
        if (o.kind == Kind::LoopComplete)
            ++loops;
    }
    EXPECT_LE(loops, MovementPlayhead::kMaxPassesPerAdvance + 1);
    EXPECT_GE(loops, MovementPlayhead::kMaxPassesPerAdvance);

    head.start(10, false, &events);
    // Eight frames make the events at 0, 5 and 5 due. One is taken, and stop must discard the
    // other two.
    head.advance(8.0);
    EXPECT_EQ(head.next().kind, Kind::FrameEvent);
    head.stop();
    EXPECT_EQ(head.next().kind, Kind::None);
}

}  // namespace
