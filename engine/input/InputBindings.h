#pragma once

#include <string>
#include <vector>

namespace engine {

// One physical input that can press an action.
// - Key: a keyboard key by scancode, that is by its position on the keyboard (SDL_Scancode; named as on a
//   US QWERTY keyboard: the key named "A" is the one right of Caps Lock, whatever letter it types).
// - Button: a game-controller button by SDL's name ("a", "dpleft", "start", ...).
// - Axis: a game-controller axis by SDL's name ("leftx", ...) held beyond `threshold`: a negative
//   threshold presses while the value is at or below it, a positive one while at or above it.
struct InputSource {
    enum class Kind { Key, Button, Axis };
    Kind kind = Kind::Key;
    int scancode = 0;
    std::string name;
    float threshold = 0.5f;

    static InputSource key(int scancode);
    static InputSource button(std::string name);
    static InputSource axis(std::string name, float threshold);
    // The source as a line of the controls file, after the action name: "key A", "button dpleft",
    // "axis leftx -0.5".
    [[nodiscard]] std::string describe() const;
    bool operator==(const InputSource& other) const;
};

// A named action and the inputs that press it. `description` becomes a comment in the controls file.
struct ActionBinding {
    std::string action;
    std::vector<InputSource> sources;
    std::string description;
};

// The table from inputs to named actions. The application gives the actions and their default inputs;
// the player may rebind them in a controls file, one binding a line:
//
//     # comment
//     move_left key Left
//     move_left key A
//     move_left button dpleft
//     move_left axis leftx -0.5
//
// An action named in the file takes exactly the bindings the file gives it; an action the file does not
// name keeps its defaults. A bad line (unknown action, kind, key, button or axis, or a bad threshold) is
// logged as "FILE:LINE: reason" and its action keeps its defaults.
//
// The event dispatcher consults the table: a key, button or axis that is not consumed by a key or
// controller listener presses the actions bound to it, and ActionListeners hear them (see
// EventDispatcher). An action is down while at least one of its inputs is held.
class InputBindings {
  public:
    static InputBindings& instance();

    // Replaces the actions and their defaults; the current bindings become the defaults.
    void setDefaults(std::vector<ActionBinding> defaults);
    [[nodiscard]] const std::vector<ActionBinding>& defaults() const { return defaults_; }
    [[nodiscard]] const std::vector<ActionBinding>& bindings() const { return bindings_; }
    // Back to the defaults.
    void restoreDefaults() { bindings_ = defaults_; }
    // The binding of `action`, or null for an action the application did not give.
    [[nodiscard]] const ActionBinding* find(const std::string& action) const;
    // Gives `action` exactly `sources` (duplicates dropped); false, and nothing changed, for an unknown
    // action.
    bool setSources(const std::string& action, const std::vector<InputSource>& sources);

    // Reads the controls file at `path`. A missing file is written with the defaults (its folder created
    // 0700) when `writeWhenMissing`, and the defaults are used. Returns false when the file exists but
    // cannot be read, or is missing and cannot be written (logged; the defaults are used).
    bool loadFile(const std::string& path, bool writeWhenMissing = true);
    // Applies the text of a controls file (see above); `fileName` names it in log lines. Returns the
    // number of bad lines.
    int apply(const std::string& text, const std::string& fileName);
    // The defaults as the text of a controls file, with a short explanation at the top.
    [[nodiscard]] std::string defaultsText() const;
    // The bindings in force as the text of a controls file: reading it back gives the same bindings.
    [[nodiscard]] std::string bindingsText() const;
    // Writes bindingsText() to `path` atomically (its folder created 0700 when missing); false, logged, when
    // it cannot be written (the file on disk is then unchanged).
    bool saveFile(const std::string& path) const;
    // Bad lines found by the last loadFile or apply (0 after a missing file).
    [[nodiscard]] int lastBadLines() const { return lastBadLines_; }

    // Actions bound to a key, button or axis (in the order the actions were given).
    [[nodiscard]] std::vector<std::string> actionsForKey(int scancode) const;
    [[nodiscard]] std::vector<std::string> actionsForButton(const std::string& button) const;
    // (action, threshold) pairs of the bindings of an axis.
    [[nodiscard]] std::vector<std::pair<std::string, float>> bindingsForAxis(const std::string& axis) const;

    // Name <-> scancode as the controls file writes them (SDL's scancode names); 0 for an unknown name.
    [[nodiscard]] static int scancodeFromName(const std::string& name);
    [[nodiscard]] static std::string scancodeName(int scancode);
    // What the key at `scancode` is called in the current keyboard layout ("Q" for the A place on AZERTY);
    // the scancode's name when the layout gives none.
    [[nodiscard]] static std::string keyLabel(int scancode);

  private:
    InputBindings() = default;
    std::vector<ActionBinding> defaults_;
    std::vector<ActionBinding> bindings_;
    int lastBadLines_ = 0;
};

}  // namespace engine
