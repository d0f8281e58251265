#pragma once

#include <string>

class Output;

// The battle number font "font/hit.fnt" (text BMFont) with its page "font/hit.png": digits, '+', '-', and
// "coin" drawn as a coin picture on 'c' with 'o', 'i', 'n' empty and zero-width, so the text "coin25"
// reads as a coin followed by 25. Glyphs are near-white with a dark outline: the label colour tints them.
bool writeHitFont(const Output& out);
