// The sound-design text format read by soundgen: named one-shot sounds built from oscillator and noise
// layers, sounds derived from others by pitch, and music loops played by a small step sequencer.
// The format is described in docs/sound.md.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace soundgen {

// One key=value list as written in the source; values stay text until a reader asks for a number.
class ParamList {
  public:
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    [[nodiscard]] bool has(const std::string& key) const { return values_.count(key) != 0; }
    [[nodiscard]] double number(const std::string& key, double fallback) const;
    [[nodiscard]] std::string text(const std::string& key, const std::string& fallback) const;
    // Keys never read by the renderer; reported so that a typo in a source does not pass silently.
    [[nodiscard]] std::vector<std::string> unknownKeys(const std::vector<std::string>& known) const;
    [[nodiscard]] const std::map<std::string, std::string>& all() const { return values_; }

  private:
    std::map<std::string, std::string> values_;
};

// A "tone" or "noise" line of a sound block, or the synth part of a music voice.
struct Layer {
    std::string type;  // "tone" or "noise"
    ParamList params;
    int line = 0;
};

struct SoundDef {
    std::string name;  // a def name, or the output path for "sound" blocks
    bool output = false;
    std::string base;  // derived sounds: the sound rendered and then pitched
    ParamList params;
    std::vector<Layer> layers;
    int line = 0;
};

struct Voice {
    std::string name;
    std::string sample;  // when set, the voice plays this sound def instead of a synth layer
    Layer synth;
};

struct Track {
    std::string voice;
    double stepBeats = 0.5;  // length of one token in beats
    double gain = 1.0;
    std::vector<std::string> tokens;
    int line = 0;
};

struct MusicDef {
    std::string path;
    ParamList params;  // bpm, bars, beats, peak, echo...
    std::vector<Voice> voices;
    std::vector<Track> tracks;
    int line = 0;
};

struct SoundScript {
    std::vector<SoundDef> sounds;
    std::vector<MusicDef> music;

    [[nodiscard]] const SoundDef* findSound(const std::string& name) const;
};

// Parses a whole source text. On a malformed line returns nothing and writes "file:line: reason" to error.
std::optional<SoundScript> parseSoundScript(const std::string& text, const std::string& fileName,
                                            std::string& error);

}  // namespace soundgen
