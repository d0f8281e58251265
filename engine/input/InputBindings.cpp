/*
 * Holds the table from keys, controller buttons and axes to named actions, and turns it into and
 * out of the text of a controls file. The application gives its defaults through setDefaults
 * first; loadFile or apply then lays the file's lines over a fresh copy of them, and saveFile
 * writes out the bindings in force. Defaults and bindings are kept apart, so a reload starts from
 * the defaults again. Lookups walk the bindings in the order the actions were given.
 */
#include "engine/input/InputBindings.h"

#include <SDL2/SDL.h>

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

// Also strips the carriage return that getline leaves on lines ending in CR LF. Text of nothing
// but blanks gives an empty string.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits off the first word of `text` (separated by spaces or tabs); `rest` gets what follows, trimmed.
std::string firstWord(const std::string& text, std::string& rest) {
    // The text must start with a word, as a leading blank would give an empty one, and `rest` must
    // be a different string from `text`, which is still read after `rest` changes. "axis leftx
    // -0.5" returns "axis" and leaves "leftx -0.5".
    const auto end = text.find_first_of(" \t");
    if (end == std::string::npos) {
        rest.clear();
        return text;
    }
    rest = trim(text.substr(end));
    return text.substr(0, end);
}

// The whole text must be a number: for "0.5x" from_chars stops before the end, and that fails.
// from_chars also accepts "inf" and "nan", hence the check for a finite value.
bool parseFloat(const std::string& text, float& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

// Each line starts with #, so apply() skips this text when the file is read back.
const char* const kFileHeader =
    "# Controls: one binding a line, \"ACTION key NAME\", \"ACTION button NAME\" or\n"
    "# \"ACTION axis NAME THRESHOLD\". Keys are named by their place on a US QWERTY keyboard, so \"key "
    "A\"\n"
    "# is the key right of Caps Lock on any layout. An action listed here takes only the lines given "
    "for\n"
    "# it; delete this file to get the defaults back.\n";

std::string controlsText(const std::vector<ActionBinding>& bindings) {
    std::string text = kFileHeader;
    for (const ActionBinding& b : bindings) {
        text += "\n";
        if (!b.description.empty())
            text += "# " + b.description + "\n";
        // One line per source, in the form apply() reads, such as "move_left axis leftx -0.5".
        for (const InputSource& s : b.sources)
            text += b.action + " " + s.describe() + "\n";
    }
    return text;
}

// %g drops trailing zeros: -0.5 is written "-0.5" and 1.0 is written "1".
std::string formatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

InputSource InputSource::key(int scancode) {
    InputSource s;
    s.kind = Kind::Key;
    s.scancode = scancode;
    return s;
}

InputSource InputSource::button(std::string name) {
    InputSource s;
    s.kind = Kind::Button;
    s.name = std::move(name);
    return s;
}

InputSource InputSource::axis(std::string name, float threshold) {
    InputSource s;
    s.kind = Kind::Axis;
    s.name = std::move(name);
    s.threshold = threshold;
    return s;
}

std::string InputSource::describe() const {
    switch (kind) {
        case Kind::Key:
            return "key " + InputBindings::scancodeName(scancode);
        case Kind::Button:
            return "button " + name;
        case Kind::Axis:
            return "axis " + name + " " + formatFloat(threshold);
    }
    return {};
}

// Compares just the fields the kind uses. An axis at -0.5 and the same axis at 0.5 are different
// sources, so both directions can be bound.
bool InputSource::operator==(const InputSource& other) const {
    if (kind != other.kind)
        return false;
    switch (kind) {
        case Kind::Key:
            return scancode == other.scancode;
        case Kind::Button:
            return name == other.name;
        case Kind::Axis:
            return name == other.name && threshold == other.threshold;
    }
    return false;
}

InputBindings& InputBindings::instance() {
    // Created on first use and never deleted, so it stays usable while static objects are
    // destroyed at exit.
    static InputBindings* bindings = new InputBindings();
    return *bindings;
}

// 0 is SDL_SCANCODE_UNKNOWN, which SDL also returns for a name it does not know; apply() takes 0
// as the error.
int InputBindings::scancodeFromName(const std::string& name) {
    if (name.empty())
        return 0;
    return static_cast<int>(SDL_GetScancodeFromName(name.c_str()));
}

std::string InputBindings::scancodeName(int scancode) {
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    // SDL gives an empty string, not null, for a scancode without a name; an unnamed 400 becomes
    // "scancode400".
    return name && *name ? name : "scancode" + std::to_string(scancode);
}

std::string InputBindings::keyLabel(int scancode) {
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    const char* name = key == SDLK_UNKNOWN ? nullptr : SDL_GetKeyName(key);
    return name && *name ? name : scancodeName(scancode);
}

// Must run before apply() or loadFile(), which accept only actions found in the defaults. A later
// call also discards whatever the player had rebound.
void InputBindings::setDefaults(std::vector<ActionBinding> defaults) {
    defaults_ = std::move(defaults);
    bindings_ = defaults_;
}

// Works in two passes: the lines are first gathered in `given` and `spoiled`, then installed over
// the defaults, because a bad line further down can still cancel an action's good ones. With
// "move_left key A" followed by "move_left key Nonsense", the result is one bad line and move_left
// on its defaults. A line with an unknown action is counted too, but spoils nothing.
int InputBindings::apply(const std::string& text, const std::string& fileName) {
    std::map<std::string, std::vector<InputSource>> given;  // actions named by good lines
    std::set<std::string> spoiled;                          // actions with a bad line: defaults kept
    int bad = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fault = [&](const std::string& reason) {
        ++bad;
        ENGINE_LOG_WARN("input", "%s:%d: %s", fileName.c_str(), number, reason.c_str());
    };
    auto known = [&](const std::string& action) {
        for (const ActionBinding& b : defaults_) {
            if (b.action == action)
                return true;
        }
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::string rest;
        const std::string action = firstWord(line, rest);
        if (!known(action)) {
            fault("unknown action '" + action + "'; line ignored");
            continue;
        }
        std::string name;
        // For a key or button all the remaining text is the name, so "key Left Shift" works. Only
        // an axis is split once more, into name and threshold.
        const std::string kind = firstWord(rest, name);
        InputSource source;
        std::string problem;
        if (kind == "key") {
            const int scancode = scancodeFromName(name);
            if (scancode == 0)
                problem = "unknown key '" + name + "'";
            source = InputSource::key(scancode);
        } else if (kind == "button") {
            if (SDL_GameControllerGetButtonFromString(name.c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
                problem = "unknown controller button '" + name + "'";
            source = InputSource::button(name);
        } else if (kind == "axis") {
            std::string thresholdText;
            const std::string axis = firstWord(name, thresholdText);
            float threshold = 0.0f;
            if (SDL_GameControllerGetAxisFromString(axis.c_str()) == SDL_CONTROLLER_AXIS_INVALID)
                problem = "unknown controller axis '" + axis + "'";
            else if (!parseFloat(thresholdText, threshold) || threshold == 0.0f ||
                     std::fabs(threshold) > 1.0f)
                problem = "axis threshold '" + thresholdText + "' is not a number in -1..1 other than 0";
            source = InputSource::axis(axis, threshold);
        } else {
            problem = "unknown kind '" + kind + "' (key, button or axis)";
        }
        if (!problem.empty()) {
            fault(problem + "; the defaults of '" + action + "' are kept");
            spoiled.insert(action);
            continue;
        }
        // The entry is made only after the line has passed every check, so an action in `given`
        // has at least one source. The file can therefore not leave an action without inputs.
        std::vector<InputSource>& sources = given[action];
        bool duplicate = false;
        for (const InputSource& s : sources)
            duplicate = duplicate || s == source;
        if (!duplicate)
            sources.push_back(source);
    }
    // Starting from the defaults drops the effect of an earlier file or of setSources(), and keeps
    // the order and the descriptions of the actions.
    bindings_ = defaults_;
    for (ActionBinding& b : bindings_) {
        auto it = given.find(b.action);
        if (it != given.end() && !spoiled.count(b.action))
            b.sources = it->second;
    }
    lastBadLines_ = bad;
    return bad;
}

std::string InputBindings::defaultsText() const {
    return controlsText(defaults_);
}

std::string InputBindings::bindingsText() const {
    return controlsText(bindings_);
}

bool InputBindings::saveFile(const std::string& path) const {
    FileSystem& files = FileSystem::instance();
    if (path.empty()) {
        ENGINE_LOG_WARN("input", "no folder for the controls file; the controls are not saved");
        return false;
    }
    // The folder is what precedes the last slash: "cfg/input/keys.txt" needs "cfg/input". A bare
    // file name or a file directly under "/" has no folder to create.
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !files.createDirectory(path.substr(0, slash), 0700)) {
        ENGINE_LOG_WARN("input", "%s cannot be written; the controls are not saved", path.c_str());
        return false;
    }
    if (!files.writeFileAtomic(path, bindingsText())) {
        ENGINE_LOG_WARN("input", "%s cannot be written; the controls are not saved", path.c_str());
        return false;
    }
    return true;
}

// The pointer leads into the bindings in force, so don't keep it across setDefaults(),
// restoreDefaults(), apply() or loadFile(), which replace them.
const ActionBinding* InputBindings::find(const std::string& action) const {
    for (const ActionBinding& b : bindings_) {
        if (b.action == action)
            return &b;
    }
    return nullptr;
}

// Changes only the bindings in force; the defaults stay as they are for restoreDefaults(), and
// nothing reaches the disk until saveFile(). The first of equal sources keeps its place, and an
// empty list leaves the action with no input.
bool InputBindings::setSources(const std::string& action, const std::vector<InputSource>& sources) {
    for (ActionBinding& b : bindings_) {
        if (b.action != action)
            continue;
        b.sources.clear();
        for (const InputSource& source : sources) {
            bool duplicate = false;
            for (const InputSource& kept : b.sources)
                duplicate = duplicate || kept == source;
            if (!duplicate)
                b.sources.push_back(source);
        }
        return true;
    }
    return false;
}

bool InputBindings::loadFile(const std::string& path, bool writeWhenMissing) {
    // Done before anything can fail, so each early return below leaves the defaults in use and no
    // bad lines counted.
    bindings_ = defaults_;
    lastBadLines_ = 0;
    FileSystem& files = FileSystem::instance();
    if (path.empty()) {
        ENGINE_LOG_WARN("input", "no folder for the controls file; the default controls are used");
        return false;
    }
    if (!files.fileExists(path)) {
        if (!writeWhenMissing)
            return true;
        const auto slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0 && !files.createDirectory(path.substr(0, slash), 0700)) {
            ENGINE_LOG_WARN("input", "%s cannot be written; the default controls are used", path.c_str());
            return false;
        }
        if (!files.writeFileAtomic(path, defaultsText())) {
            ENGINE_LOG_WARN("input", "%s cannot be written; the default controls are used", path.c_str());
            return false;
        }
        ENGINE_LOG_INFO("input", "wrote the default controls to %s", path.c_str());
        return true;
    }
    // Opened only to find out whether the file can be read, so that an unreadable one is reported
    // as a failure; the content comes from readText() below.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        ENGINE_LOG_WARN("input", "cannot read %s; the default controls are used", path.c_str());
        return false;
    }
    std::fclose(f);
    // Bad lines don't make the load fail: their number is kept for lastBadLines().
    apply(files.readText(path), path);
    return true;
}

std::vector<std::string> InputBindings::actionsForKey(int scancode) const {
    std::vector<std::string> out;
    for (const ActionBinding& b : bindings_) {
        for (const InputSource& s : b.sources) {
            if (s.kind == InputSource::Kind::Key && s.scancode == scancode) {
                out.push_back(b.action);
                // One match is enough: an action is listed once even if its defaults name the same
                // key twice.
                break;
            }
        }
    }
    return out;
}

std::vector<std::string> InputBindings::actionsForButton(const std::string& button) const {
    std::vector<std::string> out;
    for (const ActionBinding& b : bindings_) {
        for (const InputSource& s : b.sources) {
            if (s.kind == InputSource::Kind::Button && s.name == button) {
                out.push_back(b.action);
                break;
            }
        }
    }
    return out;
}

std::vector<std::pair<std::string, float>> InputBindings::bindingsForAxis(const std::string& axis) const {
    std::vector<std::pair<std::string, float>> out;
    for (const ActionBinding& b : bindings_) {
        for (const InputSource& s : b.sources) {
            // No break here, as an action may use one axis in both directions; with -0.5 and 0.5
            // it gives two pairs.
            if (s.kind == InputSource::Kind::Axis && s.name == axis)
                out.emplace_back(b.action, s.threshold);
        }
    }
    return out;
}

}  // namespace engine
