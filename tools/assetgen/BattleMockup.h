#pragma once

#include <string>
#include <vector>

// A still of a battle as the player sees it, for judging the art together: the background of `background`
// tiled with its mirror (so the seam shows), the armatures of `files` standing on the ground line with their
// shadows and health bars, all from the built resources under `resRoot`.
bool writeBattleMockup(const std::string& resRoot, const std::string& background,
                       const std::vector<std::string>& files, const std::string& outPng);
