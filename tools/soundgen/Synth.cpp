/*
 * Turns parsed sounds and music into mono float buffers at kSampleRate. renderLayer adds one
 * enveloped oscillator or noise layer to a buffer, renderDry sums a sound's layers or resamples
 * its base, and renderSound then applies echo, length, offset removal, fade and level. renderMusic
 * places synth notes and rendered sounds on a loop whose tails wrap to its start. Noise seeds come
 * from names and positions, so the same script renders the same noise. Failures return false with
 * the reason in `error`.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A key missing from these lists is refused as unknown before rendering, so a new parameter has to
// be added here as well as read. "legato" is read by renderMusic, not by renderLayer.
const std::vector<std::string> kLayerKeys = {"wave", "duty", "f",    "f2",  "sweep", "at",    "dur",
                                             "a",    "d",    "s",    "r",   "curve", "gain",  "lp",
                                             "lp2",  "hp",   "bp",   "bp2", "q",     "fmr",   "fmi",
                                             "fmi2", "vib",  "vibd", "det", "drive", "color", "legato"};
const std::vector<std::string> kSoundKeys = {"len", "peak", "echo", "echofb", "echomix", "pitch", "gain"};
const std::vector<std::string> kMusicKeys = {"bpm", "bars", "beats", "peak", "echo", "echofb", "echomix"};

// FNV-1a with 32-bit wraparound. Unlike std::hash its result is the same with every standard
// library, which keeps the seeds made from it stable.
uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// Small deterministic generator for noise (xorshift32); never zero.
class Noise {
  public:
    // Xorshift maps zero to zero, so a zero seed would give a constant output and is replaced.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    double white() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state runs from 1 to 4294967295, which maps to just above -1 up to 1.
        return (state_ / 4294967295.0) * 2.0 - 1.0;
    }

  private:
    uint32_t state_;
};

// Topology-preserving state-variable filter; cutoff in Hz may change every sample.
class Svf {
  public:
    void set(double cutoffHz, double q) {
        // The tangent below has its pole at half the sample rate, so the cutoff is held under it.
        // The floor on q limits the damping k_ to 20.
        double fc = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
        double g = std::tan(kPi * fc / kSampleRate);
        k_ = 1.0 / std::max(q, 0.05);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // One step yields all three outputs. The integrator states ic1_ and ic2_ survive a call to
    // set, so a cutoff can move without restarting the filter. Before the first set the
    // coefficients are zero and lp and bp stay silent.
    void process(double v0) {
        double v3 = v0 - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        lp = v2;
        bp = v1;
        hp = v0 - k_ * v1 - v2;
    }
    double lp = 0, bp = 0, hp = 0;

  private:
    double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Correction for a jump at the phase wrap, with t in 0..1. It is nonzero only within one step dt
// of the wrap: -1 at t = 0, nearly +1 just before t = 1. A saw at phase 0 thus becomes -1 - (-1) =
// 0, the middle of its jump.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Band-limited oscillator at phase 0..1 with phase step dt.
double oscillator(const std::string& wave, double phase, double dt, double duty) {
    if (wave == "sine") {
        return std::sin(2.0 * kPi * phase);
    }
    if (wave == "saw") {
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    }
    if (wave == "square" || wave == "pulse") {
        double v = phase < duty ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        // Shifts the phase so that the falling edge at `duty` lands on the wrap polyBlep corrects.
        // It is subtracted because this edge goes down.
        v -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        return v;
    }
    // triangle
    return 1.0 - 4.0 * std::fabs(phase - 0.5);
}

double expSweep(double from, double to, double x) {
    // The geometric path needs a positive ratio, so a zero or negative end falls back to a
    // straight line. Halfway from 100 to 400 gives 200 on the geometric path, where a line would
    // give 250.
    if (from <= 0 || to <= 0) {
        return from + (to - from) * x;
    }
    return from * std::pow(to / from, x);
}

std::string unknownError(const std::vector<std::string>& keys, int line) {
    std::string msg = "line " + std::to_string(line) + ": unknown key";
    for (const auto& k : keys) {
        msg += " '" + k + "'";
    }
    return msg;
}

// Feedback delay; `passes` > 1 runs the buffer repeatedly so a loop's echo wraps onto its own start.
void applyEcho(std::vector<float>& buf, double timeSec, double feedback, double mix, int passes) {
    if (timeSec <= 0 || mix <= 0 || buf.empty()) {
        return;
    }
    // At least one sample, or the modulo on `delay` below would divide by zero.
    size_t delay = std::max<size_t>(1, static_cast<size_t>(timeSec * kSampleRate));
    std::vector<double> line(delay, 0.0);
    size_t pos = 0;
    std::vector<float> dry = buf;
    for (int p = 0; p < passes; ++p) {
        for (size_t i = 0; i < buf.size(); ++i) {
            double delayed = line[pos];
            line[pos] = dry[i] + delayed * feedback;
            pos = (pos + 1) % delay;
            // Earlier passes only fill the delay line, so the last one starts with the echoes of
            // the buffer's end already in it. Feedback shapes the repeats and mix their level:
            // with 0.35 and 0.3 they come at 0.3, 0.105 and about 0.037.
            if (p == passes - 1) {
                buf[i] = static_cast<float>(dry[i] + delayed * mix);
            }
        }
    }
}

// One-pole high-pass near 10 Hz that removes the offset of pulse waves; `passes` as for applyEcho.
void removeDc(std::vector<float>& buf, int passes) {
    double x1 = 0, y1 = 0;
    const double r = 1.0 - 2.0 * kPi * 10.0 / kSampleRate;
    for (int p = 0; p < passes; ++p) {
        for (float& v : buf) {
            double y = v - x1 + r * y1;
            // x1 must take the input before v is overwritten. With several passes the earlier ones
            // settle x1 and y1, so a loop's start continues from its end.
            x1 = v;
            y1 = y;
            if (p == passes - 1) {
                v = static_cast<float>(y);
            }
        }
    }
}

// Scales up as well as down, so levels set earlier count only relative to each other unless peak
// is 0 or less, which leaves the buffer as it is. A silent buffer is skipped to avoid dividing by
// zero.
void normalise(std::vector<float>& buf, double peak) {
    if (peak <= 0) {
        return;
    }
    float m = 0;
    for (float v : buf) {
        m = std::max(m, std::fabs(v));
    }
    if (m > 0) {
        float scale = static_cast<float>(peak / m);
        for (float& v : buf) {
            v *= scale;
        }
    }
}

}  // namespace

// Returns 0 for text that is not a note, which callers report as a bad step. A4 gives (4 + 1) * 12
// + 9 = 69 and so 440 Hz. An accidental may cross the octave: B#4 is 72, the same as C5.
double Synth::noteFrequency(const std::string& note) {
    static const std::map<char, int> kSemis = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                               {'G', 7}, {'A', 9}, {'B', 11}};
    if (note.size() < 2 || !kSemis.count(note[0])) {
        return 0.0;
    }
    int semi = kSemis.at(note[0]);
    size_t i = 1;
    if (note[i] == '#') {
        ++semi;
        ++i;
    } else if (note[i] == 'b') {
        --semi;
        ++i;
    }
    // Exactly one digit must be left. The length test comes first, so "C#" stops here before a
    // character past its end is read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') {
        return 0.0;
    }
    int octave = note[i] - '0';
    int midi = (octave + 1) * 12 + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds to `out` and grows it when needed, so several layers mix in one buffer. A freqOverride or
// gateOverride above 0 replaces the layer's own "f" or "dur"; sounds pass 0 for both, music notes
// pass their pitch and length.
bool Synth::renderLayer(const Layer& layer, double freqOverride, double gateOverride, uint32_t seed,
                        std::vector<float>& out, std::string& error) {
    const ParamList& p = layer.params;
    if (auto unknown = p.unknownKeys(kLayerKeys); !unknown.empty()) {
        error = unknownError(unknown, layer.line);
        return false;
    }
    const bool isTone = layer.type == "tone";
    const std::string wave = p.text("wave", "sine");
    const std::string color = p.text("color", "white");
    if (isTone && wave != "sine" && wave != "saw" && wave != "square" && wave != "pulse" && wave != "tri") {
        error = "line " + std::to_string(layer.line) + ": wave must be sine, saw, square, pulse or tri";
        return false;
    }
    if (!isTone && color != "white" && color != "pink" && color != "brown") {
        error = "line " + std::to_string(layer.line) + ": color must be white, pink or brown";
        return false;
    }
    const double start = p.number("at", 0.0);
    const double gate = gateOverride > 0 ? gateOverride : p.number("dur", 0.2);
    const double attack = std::max(0.0005, p.number("a", 0.002));
    const double sustain = std::clamp(p.number("s", 0.0), 0.0, 1.0);
    // Without a sustain level the decay fills the rest of the gate: dur 0.2 and attack 0.002 give
    // 0.198 s. The lower bounds on these times keep the envelope's divisions away from zero.
    const double decay = std::max(0.001, p.number("d", sustain > 0 ? 0.05 : gate - attack));
    const double release = std::max(0.002, p.number("r", 0.005));
    const double curve = std::max(0.1, p.number("curve", 2.0));
    const double gain = p.number("gain", 0.5);
    const double f0 = freqOverride > 0 ? freqOverride : p.number("f", 440.0);
    // "f2" is a fixed target and is ignored for a played note, while "sweep" is in semitones and
    // moves with the note: 12 takes 440 Hz to 880 Hz.
    const double f1 = p.has("f2") && freqOverride <= 0 ? p.number("f2", f0)
                                                       : f0 * std::pow(2.0, p.number("sweep", 0.0) / 12.0);
    const double duty = std::clamp(p.number("duty", 0.5), 0.05, 0.95);
    const double fmRatio = p.number("fmr", 0.0);
    const double fmIndex0 = p.number("fmi", 0.0);
    const double fmIndex1 = p.number("fmi2", fmIndex0);
    const double vibRate = p.number("vib", 0.0);
    const double vibDepth = p.number("vibd", 0.0);
    const double detune = p.number("det", 0.0);
    const double drive = p.number("drive", 0.0);
    const bool hasLp = p.has("lp"), hasHp = p.has("hp"), hasBp = p.has("bp");
    const double lp0 = p.number("lp", 20000), lp1 = p.number("lp2", lp0);
    const double bp0 = p.number("bp", 1000), bp1 = p.number("bp2", bp0);
    const double hpF = p.number("hp", 20);
    const double q = p.number("q", 0.707);
    if (gate <= 0 || start < 0) {
        error = "line " + std::to_string(layer.line) + ": dur must be > 0 and at >= 0";
        return false;
    }

    const size_t first = static_cast<size_t>(start * kSampleRate);
    // The release comes after the gate, so a layer lasts longer than its "dur" by the release
    // time.
    const size_t count = static_cast<size_t>((gate + release) * kSampleRate);
    if (out.size() < first + count) {
        out.resize(first + count, 0.0f);
    }
    Noise noise(seed);
    Svf lowpass, highpass, bandpass;
    highpass.set(hpF, 0.707);
    double phase = 0, phase2 = 0, modPhase = 0;
    double pink[7] = {0, 0, 0, 0, 0, 0, 0};
    double brown = 0;
    // Level reached when the gate closes; the release falls from there.
    const double releaseFrom =
        gate < attack
            ? gate / attack
            : sustain + (1.0 - sustain) * std::pow(1.0 - std::min(1.0, (gate - attack) / decay), curve);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Progress through the gate. It stays at 1 during the release, so pitch, filter and FM
        // sweeps end when the gate closes.
        const double x = std::min(1.0, t / gate);
        // Envelope: linear attack, shaped decay to the sustain level, shaped release after the gate.
        double env;
        if (t < attack) {
            env = t / attack;
        } else if (t < gate) {
            // Halfway through the decay, with curve 2 and sustain 0.5, the level is 0.5 + 0.5 *
            // 0.25 = 0.625.
            double dx = std::min(1.0, (t - attack) / decay);
            env = sustain + (1.0 - sustain) * std::pow(1.0 - dx, curve);
        } else {
            double rx = std::min(1.0, (t - gate) / release);
            env = releaseFrom * std::pow(1.0 - rx, curve);
        }
        double v;
        if (isTone) {
            double f = expSweep(f0, f1, x);
            if (vibRate > 0) {
                // The depth is in semitones and the rate in Hz.
                f *= std::pow(2.0, vibDepth / 12.0 * std::sin(2.0 * kPi * vibRate * t));
            }
            double dt = f / kSampleRate;
            double ph = phase;
            if (fmRatio > 0) {
                double index = fmIndex0 + (fmIndex1 - fmIndex0) * x;
                // The index is in radians, hence the division by 2 pi. Adding 10 keeps the
                // argument of fmod positive while index / (2 pi) is below 10, since fmod of a
                // negative number is negative. The modulation offsets only ph; phase itself
                // advances evenly.
                ph = std::fmod(phase + index * std::sin(2.0 * kPi * modPhase) / (2.0 * kPi) + 10.0, 1.0);
                modPhase = std::fmod(modPhase + dt * fmRatio, 1.0);
            }
            v = oscillator(wave, ph, dt, duty);
            phase = std::fmod(phase + dt, 1.0);
            // Detune is in cents. The second oscillator needs its own phase because its step
            // differs, and halving the sum keeps the pair in the range of one oscillator.
            if (detune != 0) {
                double dt2 = dt * std::pow(2.0, detune / 1200.0);
                v = 0.5 * (v + oscillator(wave, phase2, dt2, duty));
                phase2 = std::fmod(phase2 + dt2, 1.0);
            }
        } else {
            double w = noise.white();
            if (color == "pink") {
                pink[0] = 0.99886 * pink[0] + w * 0.0555179;
                pink[1] = 0.99332 * pink[1] + w * 0.0750759;
                pink[2] = 0.96900 * pink[2] + w * 0.1538520;
                pink[3] = 0.86650 * pink[3] + w * 0.3104856;
                pink[4] = 0.55000 * pink[4] + w * 0.5329522;
                pink[5] = -0.7616 * pink[5] - w * 0.0168980;
                v = (pink[0] + pink[1] + pink[2] + pink[3] + pink[4] + pink[5] + pink[6] + w * 0.5362) * 0.11;
                // Set after the sum has used it, so pink[6] contributes the noise of the previous
                // sample.
                pink[6] = w * 0.115926;
            } else if (color == "brown") {
                // A leaky integrator: dividing by 1.02 pulls the sum back, so with noise in -1..1
                // brown never leaves -1..1.
                brown = (brown + 0.02 * w) / 1.02;
                v = brown * 3.5;
            } else {
                v = w;
            }
        }
        if (hasBp) {
            // Coefficients are recomputed for each sample because the cutoff may sweep. The
            // filters run in series: band-pass, low-pass, high-pass.
            bandpass.set(expSweep(bp0, bp1, x), q);
            bandpass.process(v);
            v = bandpass.bp;
        }
        if (hasLp) {
            // "q" belongs to the band-pass when there is one; the low-pass then uses 0.707.
            lowpass.set(expSweep(lp0, lp1, x), hasBp ? 0.707 : q);
            lowpass.process(v);
            v = lowpass.lp;
        }
        if (hasHp) {
            highpass.process(v);
            v = highpass.hp;
        }
        if (drive > 0) {
            // The divisor keeps an input of 1 at 1 while smaller values rise: with drive 1, 0.5
            // becomes tanh(1) / tanh(2), about 0.79.
            v = std::tanh(v * (1.0 + drive)) / std::tanh(1.0 + drive);
        }
        out[first + i] += static_cast<float>(v * env * gain);
    }
    return true;
}

bool Synth::renderDry(const SoundDef& def, std::vector<float>& out, std::string& error, int depth) {
    if (depth > 8) {
        error = def.name + ": derived sounds nest too deep";
        return false;
    }
    if (auto unknown = def.params.unknownKeys(kSoundKeys); !unknown.empty()) {
        error = unknownError(unknown, def.line);
        return false;
    }
    // Needed because renderLayer adds to what the buffer holds.
    out.clear();
    if (!def.base.empty()) {
        const SoundDef* base = script_.findSound(def.base);
        std::vector<float> src;
        // The base goes through renderSound, so its echo, length, fade and peak level are already
        // in the audio that gets resampled.
        if (!base || !renderSound(*base, src, error)) {
            return false;
        }
        double pitch = def.params.number("pitch", 1.0);
        if (pitch <= 0.05) {
            error = def.name + ": pitch must be above 0.05";
            return false;
        }
        // Pitch changes speed and length together: at 2, 1000 samples become 500, an octave up. At
        // 0.5 they become 2000, and out[3] reads position 1.5, the mean of src[1] and src[2].
        size_t n = static_cast<size_t>(src.size() / pitch);
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            double pos = i * pitch;
            size_t j = static_cast<size_t>(pos);
            double frac = pos - j;
            float a = j < src.size() ? src[j] : 0.0f;
            float b = j + 1 < src.size() ? src[j + 1] : 0.0f;
            out[i] = static_cast<float>(a + (b - a) * frac);
        }
    } else {
        // The seed depends on the name and the layer's index, so renaming a sound or reordering
        // its noise layers changes their noise.
        uint32_t seed = fnv1a(def.name);
        for (size_t li = 0; li < def.layers.size(); ++li) {
            if (!renderLayer(def.layers[li], 0.0, 0.0, seed + static_cast<uint32_t>(li) * 7919u, out,
                             error)) {
                error = def.name + ": " + error;
                return false;
            }
        }
    }
    double gain = def.params.number("gain", 1.0);
    for (float& v : out) {
        v *= static_cast<float>(gain);
    }
    return true;
}

// The order matters: echo comes before "len" so that the length also cuts the echo tail, the
// offset is removed before the fade so that the last sample ends at zero, and the level is set
// last on the finished signal.
bool Synth::renderSound(const SoundDef& def, std::vector<float>& out, std::string& error) {
    if (!renderDry(def, out, error, 0)) {
        return false;
    }
    double echo = def.params.number("echo", 0.0);
    double fb = def.params.number("echofb", 0.35);
    if (echo > 0) {
        // Room for the repeats until feedback to the power n falls below 0.003. With 0.35 that is
        // 5.53, rounded up to 6, so an echo of 0.2 s adds 1.2 s. Limiting fb to 0.05..0.9 keeps
        // the logarithm finite and below zero.
        double tail = echo * std::ceil(std::log(0.003) / std::log(std::max(0.05, std::min(fb, 0.9))));
        out.resize(out.size() + static_cast<size_t>(tail * kSampleRate), 0.0f);
        applyEcho(out, echo, fb, def.params.number("echomix", 0.3), 1);
    }
    if (def.params.has("len")) {
        // Cuts a longer sound and pads a shorter one with silence.
        out.resize(static_cast<size_t>(def.params.number("len", 0.1) * kSampleRate), 0.0f);
    }
    removeDc(out, 1);
    // Short fade at the very end so a cut tail never clicks.
    size_t fade = std::min<size_t>(out.size(), kSampleRate / 200);
    // Runs backwards from the last sample, which becomes 0, over 5 ms at most. An empty buffer
    // gives fade 0, so the division is never reached.
    for (size_t i = 0; i < fade; ++i) {
        out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    normalise(out, def.params.number("peak", 0.7));
    return true;
}

bool Synth::renderMusic(const MusicDef& music, std::vector<float>& out, std::string& error) {
    if (auto unknown = music.params.unknownKeys(kMusicKeys); !unknown.empty()) {
        error = music.path + ": " + unknownError(unknown, music.line);
        return false;
    }
    const double bpm = music.params.number("bpm", 100);
    const double beats = music.params.number("beats", 4) * music.params.number("bars", 8);
    const double beatSec = 60.0 / bpm;
    // At 120 bpm, 8 bars of 4 beats last 32 * 0.5 = 16 s. This length is fixed for the loop;
    // nothing below resizes `out`.
    const size_t total = static_cast<size_t>(std::llround(beats * beatSec * kSampleRate));
    out.assign(total, 0.0f);
    std::map<std::string, std::vector<float>> samples;
    // The modulo puts whatever rings past the loop's end onto its start, so the loop repeats
    // without a cut tail.
    auto addWrapped = [&](const std::vector<float>& src, size_t at, double gain) {
        for (size_t i = 0; i < src.size(); ++i) {
            out[(at + i) % total] += static_cast<float>(src[i] * gain);
        }
    };
    for (const Track& track : music.tracks) {
        const Voice* voice = nullptr;
        for (const auto& v : music.voices) {
            // No break here: if two voices share a name, the later one plays.
            if (v.name == track.voice) {
                voice = &v;
            }
        }
        if (!voice || track.tokens.empty()) {
            continue;
        }
        // Tokens repeat until the loop is full: 32 beats at step 0.5 make 64 steps, so 16 tokens
        // play four times.
        const size_t steps = static_cast<size_t>(std::llround(beats / track.stepBeats));
        const double stepSec = track.stepBeats * beatSec;
        for (size_t s = 0; s < steps; ++s) {
            std::string tok = track.tokens[s % track.tokens.size()];
            // Both are silent here. A "-" was already counted in the length of the note before it,
            // and after a rest it adds nothing.
            if (tok == "." || tok == "-") {
                continue;
            }
            double gain = track.gain;
            if (tok.back() == '\'') {  // a soft note
                gain *= 0.55;
                tok.pop_back();
            }
            size_t holds = 1;
            // Looks ahead across the repeat of the token list but not past the loop's end. Only
            // synth notes use the count; samples play in full.
            while (s + holds < steps && track.tokens[(s + holds) % track.tokens.size()] == "-") {
                ++holds;
            }
            // Computed from the step number and not by adding up step lengths, so rounding does
            // not build up along the loop.
            const size_t at = static_cast<size_t>(std::llround(s * stepSec * kSampleRate));
            if (!voice->sample.empty()) {
                double pitch = 1.0;
                // "x" plays the sample at its own pitch. A note shifts it relative to C4, so C5
                // gives pitch 2 and half the length.
                if (tok != "x") {
                    double f = noteFrequency(tok);
                    if (f <= 0) {
                        error =
                            music.path + ": line " + std::to_string(track.line) + ": bad step '" + tok + "'";
                        return false;
                    }
                    pitch = f / noteFrequency("C4");
                }
                auto& cached = samples[voice->sample];
                // Each sample is rendered once per piece and then reused from the map under its
                // sound's name.
                if (cached.empty()) {
                    if (!renderSound(*script_.findSound(voice->sample), cached, error)) {
                        return false;
                    }
                }
                std::vector<float> shifted;
                const std::vector<float>* src = &cached;
                if (pitch != 1.0) {
                    // Rounding n down keeps i * pitch below cached.size(), so cached[j] needs no
                    // range check. The neighbour of the last sample counts as silence.
                    size_t n = static_cast<size_t>(cached.size() / pitch);
                    shifted.resize(n);
                    for (size_t i = 0; i < n; ++i) {
                        double pos = i * pitch;
                        size_t j = static_cast<size_t>(pos);
                        double fr = pos - j;
                        float a = cached[j];
                        float b = j + 1 < cached.size() ? cached[j + 1] : 0.0f;
                        shifted[i] = static_cast<float>(a + (b - a) * fr);
                    }
                    src = &shifted;
                }
                addWrapped(*src, at, gain);
                continue;
            }
            // A synth note or chord "C4+E4+G4".
            const double legato = voice->synth.params.number("legato", 0.92);
            // A legato below 1 closes the gate before the next step. Three steps of 0.25 s at 0.92
            // give 0.69 s, and the release follows after that.
            const double gate = holds * stepSec * legato;
            size_t begin = 0;
            // With `<=` a trailing '+' as in "C4+" yields an empty last part, which is then
            // reported as a bad step. Noise voices need a readable note too, although its pitch
            // does not affect them.
            while (begin <= tok.size()) {
                size_t plus = tok.find('+', begin);
                std::string one =
                    tok.substr(begin, plus == std::string::npos ? std::string::npos : plus - begin);
                double f = noteFrequency(one);
                if (f <= 0) {
                    error = music.path + ": line " + std::to_string(track.line) + ": bad step '" + one + "'";
                    return false;
                }
                std::vector<float> note;
                // The step number varies the noise from note to note; the notes of one chord share
                // a seed.
                uint32_t seed = fnv1a(music.path + track.voice) + static_cast<uint32_t>(s) * 2654435761u;
                if (!renderLayer(voice->synth, f, gate, seed, note, error)) {
                    error = music.path + ": " + error;
                    return false;
                }
                addWrapped(note, at, gain);
                if (plus == std::string::npos) {
                    break;
                }
                begin = plus + 1;
            }
        }
    }
    // Three passes for echo and offset removal, so both treat the buffer as a loop that has
    // already been playing.
    applyEcho(out, music.params.number("echo", 0.0), music.params.number("echofb", 0.3),
              music.params.number("echomix", 0.25), 3);
    removeDc(out, 3);
    normalise(out, music.params.number("peak", 0.6));
    return true;
}

}  // namespace soundgen
