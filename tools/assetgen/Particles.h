#pragma once

class Output;

// The particle description "imgs/kaipian_lizi_2.plist" (docs/formats/particles.md) and its texture
// "imgs/kaipian_lizi_2.png": warm embers rising over the hero choice.
bool writeParticles(const Output& out);
