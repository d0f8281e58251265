/*
 * Holds the default inputs of the game's actions, loads the player's own bindings, changes the
 * keys of battle actions and writes the result to a settings file. The bindings live in the
 * engine's InputBindings singleton, which every step here reads or changes. install() sets the
 * defaults, loads the file and then names the menu actions to the focus navigator. rebindKey does
 * not call save(), so a caller that wants the change kept must do so; restoreDefaults saves by
 * itself. A key slot is a position among an action's keys alone, with controller inputs not
 * counted.
 */
#include "Classes/GameControls.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/FocusNavigator.h"

namespace GameControls {

// The order of the keys matters: the first key of an action is its slot 0 and the second its slot
// 1, and each battle action starts with two. One key may serve a battle action and a menu action,
// as Space does for attack and confirm or Escape for pause and back. rebindKey looks for conflicts
// among battle actions only, so these pairs are left alone. The sign of an axis value picks the
// direction of the stick.
std::vector<engine::ActionBinding> defaults() {
    using engine::InputSource;
    return {
        {kMoveLeft,
         {InputSource::key(SDL_SCANCODE_LEFT), InputSource::key(SDL_SCANCODE_A),
          InputSource::button("dpleft"), InputSource::axis("leftx", -0.5f)},
         "move left (hold)"},
        {kMoveRight,
         {InputSource::key(SDL_SCANCODE_RIGHT), InputSource::key(SDL_SCANCODE_D),
          InputSource::button("dpright"), InputSource::axis("leftx", 0.5f)},
         "move right (hold)"},
        {kAttack,
         {InputSource::key(SDL_SCANCODE_J), InputSource::key(SDL_SCANCODE_SPACE), InputSource::button("a")},
         "attack (hold for combos)"},
        {kSkill1,
         {InputSource::key(SDL_SCANCODE_U), InputSource::key(SDL_SCANCODE_1), InputSource::button("x")},
         "skill 1"},
        {kSkill2,
         {InputSource::key(SDL_SCANCODE_I), InputSource::key(SDL_SCANCODE_2), InputSource::button("y")},
         "skill 2"},
        {kSkill3,
         {InputSource::key(SDL_SCANCODE_O), InputSource::key(SDL_SCANCODE_3), InputSource::button("b")},
         "skill 3"},
        {kSkill4,
         {InputSource::key(SDL_SCANCODE_K), InputSource::key(SDL_SCANCODE_4),
          InputSource::button("rightshoulder")},
         "skill 4"},
        {kSwitchHero,
         {InputSource::key(SDL_SCANCODE_TAB), InputSource::key(SDL_SCANCODE_Q),
          InputSource::button("leftshoulder")},
         "switch hero"},
        {kPause,
         {InputSource::key(SDL_SCANCODE_ESCAPE), InputSource::key(SDL_SCANCODE_P),
          InputSource::button("start")},
         "pause"},
        {kConfirm,
         {InputSource::key(SDL_SCANCODE_RETURN), InputSource::key(SDL_SCANCODE_KP_ENTER),
          InputSource::key(SDL_SCANCODE_SPACE), InputSource::button("a")},
         "menus and pop-ups: press the focused button (the main one while no focus shows)"},
        {kBack,
         {InputSource::key(SDL_SCANCODE_ESCAPE), InputSource::key(SDL_SCANCODE_BACKSPACE),
          InputSource::button("b")},
         "menus and pop-ups: the way back"},
        {kFocusUp,
         {InputSource::key(SDL_SCANCODE_UP), InputSource::button("dpup"), InputSource::axis("lefty", -0.5f)},
         "menus: focus up"},
        {kFocusDown,
         {InputSource::key(SDL_SCANCODE_DOWN), InputSource::button("dpdown"),
          InputSource::axis("lefty", 0.5f)},
         "menus: focus down"},
        {kFocusLeft,
         {InputSource::key(SDL_SCANCODE_LEFT), InputSource::button("dpleft"),
          InputSource::axis("leftx", -0.5f)},
         "menus: focus left"},
        {kFocusRight,
         {InputSource::key(SDL_SCANCODE_RIGHT), InputSource::button("dpright"),
          InputSource::axis("leftx", 0.5f)},
         "menus: focus right"},
        {kFocusNext,
         {InputSource::key(SDL_SCANCODE_TAB), InputSource::button("rightshoulder")},
         "menus: focus on the next button (with Shift: the one before)"},
        {kFocusPrevious, {InputSource::button("leftshoulder")}, "menus: focus on the button before"},
    };
}

namespace {

using engine::InputSource;

// isWritable() is asked only when the settings go into the save folder itself; a separate settings
// folder just has to have a path.
bool saveFolderUsable() {
    const engine::FileSystem& files = engine::FileSystem::instance();
    const std::string folder = files.configPath();
    return !folder.empty() && (folder != files.writablePath() || files.isWritable());
}

// Positions in `sources` of its keys, in order.
std::vector<std::size_t> keyPositions(const std::vector<InputSource>& sources) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].kind == InputSource::Kind::Key)
            out.push_back(i);
    }
    return out;
}

// Sets key slot `slot` of `sources` to `scancode` (appended when the slot is past the last key); a
// scancode of 0 removes the slot's key.
void putKey(std::vector<InputSource>& sources, int slot, int scancode) {
    // Slots are translated to positions in the whole list first, because controller inputs may
    // stand between or before the keys. The slot must not be negative: the cast would turn it into
    // a huge index and the key would be appended.
    const std::vector<std::size_t> keys = keyPositions(sources);
    const auto at = static_cast<std::size_t>(slot);
    if (at < keys.size()) {
        // Erasing moves later keys down a slot: with J and Space, removing slot 0 leaves Space as
        // slot 0.
        if (scancode == 0)
            sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(keys[at]));
        else
            sources[keys[at]] = InputSource::key(scancode);
        return;
    }
    if (scancode == 0)
        return;
    // After the last key, before the controller inputs, so the file keeps keys first.
    const std::size_t insertAt = keys.empty() ? 0 : keys.back() + 1;
    sources.insert(sources.begin() + static_cast<std::ptrdiff_t>(insertAt), InputSource::key(scancode));
}

}  // namespace

// The file name is appended directly, so configPath() has to end with a separator. Without a
// settings folder the result is empty.
std::string controlsPath() {
    const std::string folder = engine::FileSystem::instance().configPath();
    return folder.empty() ? std::string{} : folder + "controls.txt";
}

bool save() {
    if (!saveFolderUsable()) {
        ENGINE_LOG_WARN("input", "no usable settings folder; the controls are kept for this run only");
        return false;
    }
    engine::InputBindings& bindings = engine::InputBindings::instance();
    const std::string path = controlsPath();
    engine::FileSystem& files = engine::FileSystem::instance();
    // The copy has to be made before saveFile writes to the same path, or the lines that could not
    // be read would be lost. An existing .bak is not replaced, so the first copy kept stays.
    if (bindings.lastBadLines() > 0 && files.fileExists(path) && !files.fileExists(path + ".bak")) {
        if (files.writeFileAtomic(path + ".bak", files.readText(path)))
            ENGINE_LOG_INFO("input", "%s had lines the game could not read; the old file is kept as %s.bak",
                            path.c_str(), path.c_str());
    }
    return bindings.saveFile(path);
}

// The defaults are back in memory even when this returns false; the result tells only whether they
// were saved.
bool restoreDefaults() {
    engine::InputBindings::instance().restoreDefaults();
    return save();
}

// The actions that rebindKey accepts and searches for conflicts, in search order. Menu actions are
// left out, so their keys cannot be changed through it.
const std::vector<std::string>& battleActions() {
    static const std::vector<std::string> actions = {kMoveLeft, kMoveRight, kAttack,     kSkill1, kSkill2,
                                                     kSkill3,   kSkill4,    kSwitchHero, kPause};
    return actions;
}

// The index in the result is the slot number that rebindKey and putKey take. An unknown action
// gives an empty list, the same as an action without keys.
std::vector<int> keySlots(const std::string& action) {
    std::vector<int> out;
    if (const engine::ActionBinding* b = engine::InputBindings::instance().find(action)) {
        for (const InputSource& s : b->sources) {
            if (s.kind == InputSource::Kind::Key)
                out.push_back(s.scancode);
        }
    }
    return out;
}

// Tries three cases in turn: the key is in the action's other slot, another battle action holds
// it, or it is free. With attack on J and Space and skill 1 on U and 1, putting U in attack's slot
// 0 gives attack U and Space and skill 1 J and 1; the result names skill 1 and its slot 0.
// Refusals leave the bindings untouched.
RebindResult rebindKey(const std::string& action, int slot, int scancode) {
    RebindResult result;
    engine::InputBindings& bindings = engine::InputBindings::instance();
    const std::vector<std::string>& battle = battleActions();
    const engine::ActionBinding* own = bindings.find(action);
    if (!own || std::find(battle.begin(), battle.end(), action) == battle.end() || slot < 0 || slot > 1 ||
        scancode <= 0) {
        result.refusal = "not a battle action, key slot or key";
        ENGINE_LOG_WARN("input", "rebind of '%s' slot %d to scancode %d refused: %s", action.c_str(), slot,
                        scancode, result.refusal.c_str());
        return result;
    }
    // Works on a copy, so the bindings change only through setSources, once the refusal checks are
    // past.
    std::vector<InputSource> mine = own->sources;
    const std::vector<int> myKeys = keySlots(action);
    // 0 stands for an empty slot, which is why scancodes of 0 or less were refused above.
    const int old = slot < static_cast<int>(myKeys.size()) ? myKeys[static_cast<std::size_t>(slot)] : 0;
    // The slot has this key already; returning here leaves no refusal text and nothing to save.
    if (old == scancode)
        return result;

    // The key in the action's other slot: the two slots change places.
    for (std::size_t other = 0; other < myKeys.size(); ++other) {
        if (myKeys[other] != scancode)
            continue;
        // An empty slot has no key to trade, and filling it would bind the same key twice in one
        // action.
        if (old == 0) {
            result.refusal = "the action has this key already";
            result.swappedAction = action;
            return result;
        }
        // Both slots are filled here, so each putKey replaces in place and no position shifts.
        // Putting Space in slot 0 of J and Space gives Space and J.
        putKey(mine, static_cast<int>(other), old);
        putKey(mine, slot, scancode);
        bindings.setSources(action, mine);
        result.changed = true;
        result.swappedAction = action;
        result.swappedSlot = static_cast<int>(other);
        return result;
    }

    // The key held by another battle action: it takes the old key in its place.
    for (const std::string& holder : battle) {
        if (holder == action)
            continue;
        const std::vector<int> theirKeys = keySlots(holder);
        const auto found = std::find(theirKeys.begin(), theirKeys.end(), scancode);
        if (found == theirKeys.end())
            continue;
        const int theirSlot = static_cast<int>(found - theirKeys.begin());
        std::vector<InputSource> theirs = bindings.find(holder)->sources;
        // With no old key to hand over, the holder simply loses one. That is refused if it would
        // leave the holder with no input at all; a controller button counts as an input, so a
        // holder that has one may lose its last key.
        if (old == 0 && theirs.size() == 1) {
            result.refusal = "the key is the only input of '" + holder + "'";
            result.swappedAction = holder;
            ENGINE_LOG_INFO("input", "rebind of '%s' refused: %s", action.c_str(), result.refusal.c_str());
            return result;
        }
        // Handing the old key over in this case would bind it twice in the holder. If it has J and
        // Space and gives up Space to an action that also had J, it keeps J alone.
        const bool oldInTheirs =
            old != 0 && std::find(theirKeys.begin(), theirKeys.end(), old) != theirKeys.end();
        // They hold the old key too (in their other slot): they just lose the new one.
        putKey(theirs, theirSlot, oldInTheirs ? 0 : old);
        bindings.setSources(holder, theirs);
        result.swappedAction = holder;
        result.swappedSlot = theirSlot;
        break;
    }
    // Reached with a free key or after the holder has given it up; an empty slot gets the key
    // after the action's last one.
    putKey(mine, slot, scancode);
    bindings.setSources(action, mine);
    result.changed = true;
    return result;
}

// Needs the file system's folders to be known already, since the settings path is read here.
void install() {
    engine::InputBindings& bindings = engine::InputBindings::instance();
    bindings.setDefaults(defaults());
    const engine::FileSystem& files = engine::FileSystem::instance();
    const std::string folder = files.configPath();
    // In a save folder that cannot be used (reported once already) the file is read if it is there, but
    // not written.
    const bool writable = folder != files.writablePath() || files.isWritable();
    // Without a settings folder the path passed is empty, not a bare file name that would point
    // into the working directory.
    bindings.loadFile(folder.empty() ? std::string{} : folder + "controls.txt", writable);
    // The actions are passed by position, so their order must stay as it is: four directions,
    // next, previous, confirm, back.
    engine::FocusNavigator::instance().install(
        {kFocusUp, kFocusDown, kFocusLeft, kFocusRight, kFocusNext, kFocusPrevious, kConfirm, kBack});
}

}  // namespace GameControls
