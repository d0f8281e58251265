// Renders sound-design blocks into mono floating-point samples in -1..1 at kSampleRate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SoundScript.h"

namespace soundgen {

inline constexpr int kSampleRate = 44100;  // samples per second of every sound and loop

class Synth {
  public:
    explicit Synth(const SoundScript& script) : script_(script) {}

    // A one-shot sound (a def or an output). Returns false and sets error on a bad parameter.
    bool renderSound(const SoundDef& def, std::vector<float>& out, std::string& error);

    // A music loop: exactly bars × beats beats long; note tails and echoes that run past the end are
    // wrapped onto the start, so playing the samples over and over has no seam.
    bool renderMusic(const MusicDef& music, std::vector<float>& out, std::string& error);

    // Frequency in Hz of a note name such as "A4", "C#3" or "Bb2"; 0 when the text is not a note.
    static double noteFrequency(const std::string& note);

  private:
    bool renderLayer(const Layer& layer, double freqOverride, double gateOverride, uint32_t seed,
                     std::vector<float>& out, std::string& error);
    bool renderDry(const SoundDef& def, std::vector<float>& out, std::string& error, int depth);

    const SoundScript& script_;
};

}  // namespace soundgen
