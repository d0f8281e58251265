#pragma once

#include <string>

#include "Image.h"
#include "Paint.h"

// Single pictures of the battle that are not part of an armature: health bars, drops, the light streak.
namespace pictures {

// The frame behind an actor's health bar and the two bar layers (front and back) in one colour scheme.
Image barFrame(const Style& style);
Image barFill(const Color& base, bool back);
// A gold coin lying on the ground, seen slightly from above.
Image coin(const Style& style, int size);
// A soft diagonal light streak for sweeping across equipment icons.
Image streak();

}  // namespace pictures
