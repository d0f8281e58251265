#pragma once

#include <string>

class Output;

// Builds the armature of one action-file record: reads the record's names from the design tables, the
// character definition res/art/actors/<armatureName>.json and the templates of its rig, and writes the
// record's armature file with its sheet "guge/<armatureName>0.png" / ".plist".
bool writeActor(const Output& out, const std::string& artDir, const std::string& designDir, int record,
                std::string* error);

// The movement roles of an action-file record, in record order (the design table's column names).
extern const char* const kMovementRoles[17];
