/*
 * Turns one row of the action table into an armature file and its sheet. The row gives the output
 * path, the character and the movement names; the character gives the rig and a template for each
 * role, and the rig's bones carry the movements built from them. A step that fails ends the job,
 * and both outputs are written only after every movement has been built.
 */
#include "ActorJob.h"

#include <map>

#include "Armature.h"
#include "Character.h"
#include "HumanoidRig.h"
#include "MovementLibrary.h"
#include "Output.h"
#include "SheetPacker.h"
#include "tools/dbcommon/DesignTableCells.h"

// The null entry ends the loop in writeActor(). Order matters: when two roles name the same
// movement, it is built from the template of the earlier one.
const char* const kMovementRoles[17] = {
    "idleMove",   "attackMove1", "attackMove2", "attackMove3", "attackMove4",   "attackMove5",
    "runMove",    "hurtMove1",   "hurtMove2",   "hurtMove3",   "knockDownMove", "dieMove",
    "skillMove1", "skillMove2",  "skillMove3",  "skillMove4",  nullptr};

bool writeActor(const Output& out, const std::string& artDir, const std::string& designDir, int record,
                std::string* error) {
    DesignTableCells actions, heroes, skills;
    if (!actions.load(designDir + "/actionfile.txt", error) || !heroes.load(designDir + "/hero.txt", error) ||
        !skills.load(designDir + "/skill.txt", error))
        return false;
    // Records count from 1 and rows from 0. Testing for less than 1 first keeps a negative number
    // from turning into a huge size_t.
    if (record < 1 || static_cast<size_t>(record) > actions.rows()) {
        *error = "action-file record " + std::to_string(record) + " does not exist";
        return false;
    }
    const size_t row = static_cast<size_t>(record - 1);
    const std::string file = actions.cell(row, "armatureFile"), name = actions.cell(row, "armatureName");
    if (file.empty() || name.empty()) {
        *error = "action-file record " + std::to_string(record) + " has no armature file or name";
        return false;
    }
    Character c;
    if (!Character::load(artDir + "/actors/" + name + ".json", name, &c, error))
        return false;
    MovementLibrary lib;
    const std::string family = c.rig == "cannon" ? "cannon" : "humanoid";
    if (!lib.load(artDir + "/movements/" + family + ".json", error))
        return false;
    SheetPacker sheet;
    Rig rig;
    if (!buildRig(c, sheet, &rig, error))
        return false;

    // Hits of each skill movement: the hero whose record names this action file owns skills 4c+1..4c+4.
    int skillHits[4] = {1, 1, 1, 1};
    for (size_t h = 0; h < heroes.rows(); ++h) {
        if (heroes.number(h, "actionFile") != record)
            continue;
        // For h = 2 this reads rows 8 to 11, which are skills 9 to 12. A count below 1 becomes 1.
        for (int k = 0; k < 4; ++k)
            skillHits[k] = std::max(1, skills.number(h * 4 + k, "hits"));
        break;
    }

    arm::Armature a;
    a.name = name;
    a.bones = rig.bones;
    for (int i = 0; kMovementRoles[i]; ++i) {
        const std::string role = kMovementRoles[i];
        const std::string move = actions.cell(row, role);
        if (move.empty() || move == "null" || a.movement(move))
            continue;
        auto it = c.moves.find(role);
        if (it == c.moves.end()) {
            *error = artDir + "/actors/" + name + ".json: no template for " + role + " (\"" + move + "\")";
            return false;
        }
        MovementLibrary::Names names{actions.cell(row, "hitEvent"), actions.cell(row, "hitDownEvent"), 1};
        // "skillMove3" ends in '3', so it takes skillHits[2]; other roles keep one hit.
        if (role.rfind("skillMove", 0) == 0)
            names.hits = skillHits[role.back() - '1'];
        arm::Movement m;
        if (!lib.build(it->second, move, c, rig, names, &m, error))
            return false;
        a.movements.push_back(std::move(m));
    }
    arm::File f;
    // The folder keeps its slash: "a/b.json" with the name "n" gives the sheet base "a/n0".
    const std::string folder =
        file.find('/') == std::string::npos ? "" : file.substr(0, file.find_last_of('/') + 1);
    const std::string sheetBase = folder + name + "0";
    f.sheets.push_back(sheetBase + ".plist");
    f.armatures.push_back(std::move(a));
    if (!sheet.write(out, sheetBase))
        return false;
    return out.write(file, f.text());
}
