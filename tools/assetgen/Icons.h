#pragma once

#include <cairo.h>

#include <string>

#include "Paint.h"

// Symbols for icons and buttons, drawn in the house style inside a box of -50..50 around the origin (y down).
// The caller places, scales and turns them. Kinds: sword, greatsword, woodsword, dagger, bow, arrow, fist,
// shield, hammer, axe, helmet, armour, gauntlet, boot, amulet, spiral, burst, crack, cross, lines, skull,
// flame, ring. `c` is the main colour, `c2` the accent (guards, trims, gems). False for an unknown kind.
namespace icons {
bool mark(cairo_t* cr, const std::string& kind, const Color& c, const Color& c2, const Style& st);
}
