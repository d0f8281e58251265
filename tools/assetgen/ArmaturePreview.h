#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "Armature.h"
#include "Image.h"

// A frame of a loaded sheet: its picture and its rectangle in it (pixels, top-left origin).
struct SheetFrame {
    const Image* sheet;
    int x, y, w, h;
};

// Draws armature `a` posed at `frame` of `m` (null: the rest pose) with its origin at (ox, oy) on the page
// (y down), the way the engine draws bones: by z among siblings, children below zero under their parent.
void drawPose(cairo_t* p, const arm::Armature& a, const std::map<std::string, SheetFrame>& frames,
              const arm::Movement* m, double frame, double ox, double oy);

// Renders poses of every movement of the armatures in an armature file (one row per movement, `samples`
// evenly spaced frames, frame events marked) into one PNG, for judging the animation as a player would.
// `resRoot` is the resource folder the file and its sheets live in; `file` is relative to it.
// When `only` is not empty, just the movements named in it.
bool writeArmaturePreview(const std::string& resRoot, const std::string& file, const std::string& outPng,
                          int samples, const std::vector<std::string>& only = {});

// The first pose of each armature file side by side on one ground line, to compare sizes and silhouettes.
bool writeLineup(const std::string& resRoot, const std::vector<std::string>& files,
                 const std::string& outPng);
