/*
 * Turns script text into a list of commands and reports the first bad line before anything is run.
 * load() reads a file and hands its text to parse(), which cuts it into lines, skips blanks and
 * remarks and gives the rest to parseLine() one at a time. parseLine() finds the command word in
 * the shapes() table; commands with a syntax of their own return from its first switch, while
 * purely numeric ones go on to a shared count, conversion and range check. Words are views into
 * the script text and are copied into strings when stored in a command.
 */
#include "engine/testing/AutomationScript.h"

#include <SDL2/SDL_gamecontroller.h>

#include <charconv>
#include <cmath>
#include <map>

#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

using Kind = AutomationCommand::Kind;

// Runs of blanks give no empty words, so callers may read the first character of a word unchecked.
// Quotes mean nothing here: a quoted string with a space becomes two words, which is why values
// are cut out with restAfter() instead. The views point into `line` and must not outlive its text.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Text after the first `count` words, trimmed.
std::string_view restAfter(std::string_view line, int count) {
    // For `expect a.b == "x  y"` with count 3 the result is `"x  y"`, inner spaces kept. With no
    // more than `count` words the result is empty.
    std::size_t i = 0;
    for (int w = 0; w < count; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    std::string_view rest = line.substr(i);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.remove_suffix(1);
    return rest;
}

// The word must be a number to its last character: `12s` fails because parsing stops before the
// end. A failed call may still have changed `out`, so use it only after true.
bool toNumber(std::string_view word, double& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    // std::from_chars takes a leading minus but not a plus.
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // from_chars also reads `inf` and `nan`; isfinite keeps them out of the commands.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// `numbers` is used only by commands that reach the shared numeric part of parseLine(). There the
// 0 of `quit` and `release` means no arguments, while `tap` or `axis`, also 0, have their
// arguments checked in their own case.
struct Shape {
    Kind kind;
    int numbers;        // leading numeric arguments
    const char* usage;  // for error messages
};

// Built once, on the first call. The keys are views of string literals, so they stay valid for the
// whole run. A new command needs a row here, and a case in parseLine() unless its arguments are
// just numbers.
const std::map<std::string_view, Shape>& shapes() {
    static const std::map<std::string_view, Shape> table = {
        {"wait", {Kind::Wait, 1, "wait SECONDS"}},
        {"frames", {Kind::Frames, 1, "frames N"}},
        {"timeout", {Kind::Timeout, 1, "timeout SECONDS"}},
        {"tap", {Kind::Tap, 0, "tap NAME"}},
        {"press", {Kind::Press, 2, "press X Y"}},
        {"move", {Kind::Move, 2, "move X Y"}},
        {"release", {Kind::Release, 0, "release"}},
        {"touch", {Kind::Touch, 3, "touch ID X Y"}},
        {"untouch", {Kind::Untouch, 1, "untouch ID"}},
        {"drag", {Kind::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"}},
        {"key", {Kind::Key, 0, "key NAME down|up|tap"}},
        {"screenshot", {Kind::Screenshot, 0, "screenshot FILE"}},
        {"dump", {Kind::Dump, 0, "dump FILE"}},
        {"expect", {Kind::Expect, 0, "expect PATH OP VALUE"}},
        {"until", {Kind::Until, 0, "until PATH OP VALUE SECONDS"}},
        {"button", {Kind::Button, 0, "button NAME down|up"}},
        {"axis", {Kind::Axis, 0, "axis NAME VALUE"}},
        {"log", {Kind::Log, 0, "log TEXT"}},
        {"clock", {Kind::Clock, 0, "clock +SECONDS"}},
        {"quit", {Kind::Quit, 0, "quit"}},
    };
    return table;
}

// The same six operators that DumpQuery::compare() handles; keep the two in step. Checking them
// here makes a mistyped operator fail while parsing, not in the middle of a run.
bool isComparison(std::string_view op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// Parses one non-blank line; on error returns false with `reason`.
bool parseLine(std::string_view line, AutomationCommand& cmd, std::string& reason) {
    // words[0] exists because parse() passes the line from its first non-blank character on.
    std::vector<std::string_view> words = splitWords(line);
    auto it = shapes().find(words[0]);
    if (it == shapes().end()) {
        reason = "unknown command '" + std::string(words[0]) + "'";
        return false;
    }
    const Shape& shape = it->second;
    cmd.kind = shape.kind;
    const std::size_t args = words.size() - 1;
    // Returns false in every case, so a check can report and leave in one statement. The reason
    // reads like `seconds must be >= 0 (usage: wait SECONDS)`.
    auto usage = [&](const std::string& what) {
        reason = what + " (usage: " + shape.usage + ")";
        return false;
    };

    switch (shape.kind) {
        case Kind::Log:
            // Taken from the raw line, not from the words, so spaces inside the text survive. A
            // bare `log` is accepted with empty text.
            cmd.text = std::string(restAfter(line, 1));
            return true;
        case Kind::Clock: {
            double seconds = 0;
            // The sign is compulsory: `clock +60` gives 60 and `clock -60` gives -60, but `clock
            // 60` is refused. The count is tested first so that words[1] exists.
            if (args != 1 || (words[1][0] != '+' && words[1][0] != '-') || !toNumber(words[1], seconds))
                return usage("clock takes a signed number of seconds");
            cmd.numbers.push_back(seconds);
            return true;
        }
        case Kind::Expect: {
            // A minimum, not an exact count, since a value with spaces splits into several words.
            if (args < 3)
                return usage("expect needs a path, a comparison and a value");
            if (!isComparison(words[2]))
                return usage(std::string("unknown comparison '").append(words[2]).append("'"));
            cmd.text = std::string(words[1]);
            cmd.op = std::string(words[2]);
            // Kept as written, quotes included; the text is not turned into a typed value here.
            cmd.value = std::string(restAfter(line, 3));
            return true;
        }
        case Kind::Until: {
            if (args < 4)
                return usage("until needs a path, a comparison, a value and seconds");
            if (!isComparison(words[2]))
                return usage(std::string("unknown comparison '").append(words[2]).append("'"));
            double seconds = 0;
            // The time is the last word of the line, whatever number of words the value takes.
            if (!toNumber(words.back(), seconds) || seconds < 0)
                return usage(std::string("'").append(words.back()).append("' is not a time in seconds >= 0"));
            cmd.text = std::string(words[1]);
            cmd.op = std::string(words[2]);
            // The value is everything between the comparison and the seconds (a quoted string may hold
            // spaces).
            std::string_view value = restAfter(line, 3);
            // restAfter() has trimmed the end, so the text ends exactly with the seconds. In
            // `until a.b == "x y" 2.5` it is `"x y" 2.5`; dropping three characters and then the
            // blank leaves `"x y"`. The check for four arguments guarantees that a value remains.
            value.remove_suffix(words.back().size());
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.remove_suffix(1);
            cmd.value = std::string(value);
            cmd.numbers.push_back(seconds);
            return true;
        }
        case Kind::Button: {
            if (args != 2)
                return usage("button takes a name and down or up");
            // SDL wants a null-terminated string, which a view into the line is not, hence the
            // copy.
            const std::string name(words[1]);
            if (SDL_GameControllerGetButtonFromString(name.c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
                return usage("unknown controller button '" + name + "'");
            if (words[2] != "down" && words[2] != "up")
                return usage("bad button action '" + std::string(words[2]) + "'");
            cmd.text = name;
            cmd.op = std::string(words[2]);
            return true;
        }
        case Kind::Axis: {
            if (args != 2)
                return usage("axis takes a name and a value");
            const std::string name(words[1]);
            if (SDL_GameControllerGetAxisFromString(name.c_str()) == SDL_CONTROLLER_AXIS_INVALID)
                return usage("unknown controller axis '" + name + "'");
            double value = 0;
            // The bounds themselves are allowed: -1 and 1 pass, 1.01 does not.
            if (!toNumber(words[2], value) || value < -1 || value > 1)
                return usage("axis values are numbers -1..1, not '" + std::string(words[2]) + "'");
            cmd.text = name;
            cmd.numbers.push_back(value);
            return true;
        }
        case Kind::Tap:
        case Kind::Screenshot:
        case Kind::Dump:
            // Exactly one word, so a node name or file name containing a space cannot be given.
            if (args != 1)
                return usage(std::string(words[0]) + " takes one argument");
            cmd.text = std::string(words[1]);
            return true;
        case Kind::Key:
            // Only the action is checked here; the key name is stored unchecked, unlike the
            // controller names above.
            if (args != 2)
                return usage("key takes a name and down, up or tap");
            if (words[2] != "down" && words[2] != "up" && words[2] != "tap")
                return usage("bad key action '" + std::string(words[2]) + "'");
            cmd.text = std::string(words[1]);
            cmd.op = std::string(words[2]);
            return true;
        default:
            break;
    }

    // Surplus words are errors too: `frames 3 4` fails with "frames takes 1 argument".
    if (args != static_cast<std::size_t>(shape.numbers))
        return usage(std::string(words[0]) + " takes " + std::to_string(shape.numbers) + " argument" +
                     (shape.numbers == 1 ? "" : "s"));
    // Argument i is word i + 1, after the command word. The numbers keep the order of the script,
    // which the indexes in the range checks below rely on.
    for (int i = 0; i < shape.numbers; ++i) {
        double v = 0;
        if (!toNumber(words[static_cast<std::size_t>(i) + 1], v))
            return usage(
                std::string("'").append(words[static_cast<std::size_t>(i) + 1]).append("' is not a number"));
        cmd.numbers.push_back(v);
    }
    // The upper limit keeps an accepted value within a 32-bit int. 2.5 fails because its floor is
    // 2.
    auto wholeNonNegative = [](double v) { return v >= 0 && v <= 1e9 && std::floor(v) == v; };
    switch (shape.kind) {
        case Kind::Wait:
        case Kind::Timeout:
            if (cmd.numbers[0] < 0)
                return usage("seconds must be >= 0");
            break;
        case Kind::Drag:
            // The order is X1 Y1 X2 Y2 SECONDS, so index 4 is the time; the coordinates may be
            // negative.
            if (cmd.numbers[4] < 0)
                return usage("seconds must be >= 0");
            break;
        case Kind::Frames:
            if (!wholeNonNegative(cmd.numbers[0]))
                return usage("frames must be a whole number >= 0");
            break;
        case Kind::Touch:
        case Kind::Untouch:
            if (!wholeNonNegative(cmd.numbers[0]) || cmd.numbers[0] > 63)
                return usage("touch ids are whole numbers 0..63");
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

// `error` is written only on failure. The script is returned whole or not at all: commands read
// before a bad line are dropped with it.
std::optional<AutomationScript> AutomationScript::parse(std::string_view text, std::string& error,
                                                        const std::string& name) {
    AutomationScript script;
    script.name_ = name;
    int lineNumber = 0;
    std::size_t pos = 0;
    // Text without any command, even empty text, gives a valid empty script. A last line without a
    // newline is still read, and a newline at the very end adds no further line.
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
        // Counted before blank lines and remarks are skipped, so that messages give the line as an
        // editor shows it.
        ++lineNumber;
        // Lines may end in CRLF. splitWords() does not treat '\r' as a blank, so a leftover one
        // would turn `quit` into an unknown command.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t first = line.find_first_not_of(" \t");
        // '#' starts a remark only as the first non-blank character; later in a line it is part of
        // the command.
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        AutomationCommand cmd;
        cmd.line = lineNumber;
        std::string reason;
        if (!parseLine(line.substr(first), cmd, reason)) {
            error = name + ":" + std::to_string(lineNumber) + ": " + reason;
            return std::nullopt;
        }
        script.commands_.push_back(std::move(cmd));
    }
    return script;
}

std::optional<AutomationScript> AutomationScript::load(const std::string& path, std::string& error) {
    FileSystem& fs = FileSystem::instance();
    if (!fs.fileExists(path)) {
        error = path + ":0: cannot read " + path;
        return std::nullopt;
    }
    return parse(fs.readText(path), error, path);
}

}  // namespace engine
