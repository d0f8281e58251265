#pragma once

#include <string>

class Output;

// The battle backgrounds the level records name (level.txt), one look per picture from
// res/art/backgrounds.json: sky, far silhouettes, props on the middle ground and the floor the actors walk
// on (the bottom 128 points hold the ground line the enemies stand on). Any picture joins itself when the
// map tiles it with every other copy mirrored; the look keeps to features that read well mirrored.
bool writeBackgrounds(const Output& out, const std::string& artDir, const std::string& designDir,
                      std::string* error);
