#pragma once

#include <string>
#include <vector>

// Renders poses of every movement of the armatures in an armature file (one row per movement, `samples`
// evenly spaced frames, frame events marked) into one PNG, for judging the animation as a player would.
// `resRoot` is the resource folder the file and its sheets live in; `file` is relative to it.
// When `only` is not empty, just the movements named in it.
bool writeArmaturePreview(const std::string& resRoot, const std::string& file, const std::string& outPng,
                          int samples, const std::vector<std::string>& only = {});

// The first pose of each armature file side by side on one ground line, to compare sizes and silhouettes.
bool writeLineup(const std::string& resRoot, const std::vector<std::string>& files,
                 const std::string& outPng);
