// Feeds arbitrary bytes to the armature description reader, then exercises the data it accepts: pose
// sampling at assorted frames and a playhead run with a large step, as an armature would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/armature/ArmatureFileReader.h"
#include "engine/armature/MovementPlayhead.h"
#include "engine/base/Log.h"

// Returning 0 covers refused input as well as accepted input; a broken rule shows up only as a
// trap, which ends the process so that the fuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A function-local static is initialised once, so the log level is set on the first input and
    // not again.
    static const bool quiet = [] {
        engine::setLogLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto file = engine::ArmatureFileReader::parse("fuzz/input.csb", text);
    if (!file)
        return 0;
    for (const auto& armature : file->armatures) {
        for (const auto& movement : armature.movements) {
            for (std::size_t b = 0; b < armature.bones.size(); ++b) {
                // For a duration of 10 these are -1, 0, 0.5, 5, 10 and 1e9: before the start,
                // between whole frames, at the end and far past it.
                for (float frame : {-1.0f, 0.0f, 0.5f, static_cast<float>(movement.duration) * 0.5f,
                                    static_cast<float>(movement.duration), 1.0e9f}) {
                    engine::BonePose pose =
                        movement.samplePose(static_cast<int>(b), armature.bones[b].rest, frame);
                    // The size is cast to int so that a negative display passes; compared as
                    // unsigned, -1 would become huge and trap.
                    if (pose.display >= static_cast<int>(armature.bones[b].displays.size()))
                        __builtin_trap();
                }
            }
            engine::MovementPlayhead head;
            head.start(movement.duration, movement.loop, &movement.events);
            head.advance(static_cast<double>(movement.duration) * 3.5);
            for (auto o = head.next(); o.kind != engine::MovementPlayhead::Kind::None; o = head.next()) {
                if (o.kind == engine::MovementPlayhead::Kind::FrameEvent) {
                    // at() throws on an index outside the events, and a negative one turns huge in
                    // the cast, so either ends the run.
                    const auto& e = movement.events.at(static_cast<std::size_t>(o.eventIndex));
                    if (e.bone < 0 || static_cast<std::size_t>(e.bone) >= armature.bones.size())
                        __builtin_trap();
                }
            }
        }
    }
    return 0;
}
