#pragma once

#include <string>
#include <vector>

namespace engine {

// One line of an automation script, parsed and checked (docs/automation.md).
struct AutomationCommand {
    enum class Kind {
        Wait,        // numbers: seconds
        Frames,      // numbers: count
        Timeout,     // numbers: seconds a tap waits for its node
        Tap,         // text: node name
        Press,       // numbers: x, y (touch 0)
        Move,        // numbers: x, y (touch 0)
        Release,     // touch 0 where it last was
        Touch,       // numbers: id, x, y (down, or moved when already down)
        Untouch,     // numbers: id
        Drag,        // numbers: x1, y1, x2, y2, seconds
        Key,         // text: key name; op: "down", "up" or "tap"
        Screenshot,  // text: file
        Dump,        // text: file
        Expect,      // text: path; op: comparison; value: the right-hand side as written
        Until,       // text: path; op: comparison; value: right-hand side; numbers: seconds
        Button,      // text: controller button name; op: "down" or "up"
        Axis,        // text: controller axis name; numbers: value
        Log,         // text: the message
        Clock,       // numbers: seconds the application's clock moves (AutomationHooks)
        Quit,
    };

    Kind kind = Kind::Quit;
    int line = 0;  // 1-based line in the script
    std::vector<double> numbers;
    std::string text;
    std::string op;
    std::string value;
};

}  // namespace engine
