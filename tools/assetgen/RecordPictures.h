#pragma once

#include <string>

class Output;

// The pictures the design tables name, drawn from res/art/icons.json and the character definitions:
// hero battle portraits, portraits and attack buttons (hero.txt), skill icons (skill.txt) and equipment
// pictures (weapon.txt); and the program's icon in hicolor/SIZExSIZE/apps/quarrion.png. `group` is "heroes",
// "skills", "equipment" or "icon".
bool writeRecordPictures(const Output& out, const std::string& artDir, const std::string& designDir,
                         const std::string& group, std::string* error);
