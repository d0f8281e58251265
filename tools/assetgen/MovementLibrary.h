#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "Armature.h"
#include "Character.h"
#include "HumanoidRig.h"

// The movement templates of one rig (res/art/movements/<rig>.json): named poses and named movements.
//
// A template lists keyframes per bone as [frame, angle], [frame, angle, "tween"], [frame, angle, {options}]
// or [frame, angle, "tween", {options}]. Angles are degrees "forward positive": limbs swing towards the
// facing direction, the hips, torso and head lean towards it. Options: x, y (offset in template units, scaled
// by the character), sx, sy (scale), a (opacity 0..1), d (display index, -1 hides), t (tween). A bone without
// keys takes the template's pose. Events are [frame, name]; the names HIT and HITDOWN become the action
// file's hit and knock-down event names. A "spread" {name, from, to, count} puts `count` events evenly from
// `from` to `to`; count "hits" takes the number of hits of the skill that plays the movement. A "fade" of
// [frame, opacity] pairs fades every skinned bone together (bone colours do not cascade, so the body needs it
// on each bone).
class MovementLibrary {
  public:
    bool load(const std::string& path, std::string* error);

    struct Names {
        std::string hit, hitDown;  // frame-event names of the action file
        int hits = 1;              // hits of the skill that plays this movement (1 for other movements)
    };

    // Builds movement `name` from template `templ` for a character on `rig`. False with `error` when the
    // template or a bone it names is unknown.
    bool build(const std::string& templ, const std::string& name, const Character& c, const Rig& rig,
               const Names& names, arm::Movement* out, std::string* error) const;

    [[nodiscard]] bool has(const std::string& templ) const { return templates_.contains(templ); }

  private:
    nlohmann::json poses_;
    nlohmann::json templates_;
    std::string path_;
};
