/*
 * Turns the sound text into a SoundScript in one pass, line by line. An unindented line opens a
 * sound or music block, and the indented lines after it add layers, voices or tracks to the block
 * opened last. Names are checked as they are met, so a base, sample or voice has to stand above
 * its use. The first error ends the parse with its file and line, and no partial script is
 * returned.
 */
#include "SoundScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace soundgen {

// Falls back both when the key is missing and when its text is not entirely a number: "0.5" gives
// 0.5, but "0.5s" leaves ptr before the end and gives the fallback.
double ParamList::number(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    double v = 0.0;
    const char* begin = it->second.data();
    const char* end = begin + it->second.size();
    auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end) {
        return fallback;
    }
    return v;
}

std::string ParamList::text(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

// Compares against the caller's list and not against what was really read, so a list must name
// each key its reader uses. The result comes in the map's sorted key order.
std::vector<std::string> ParamList::unknownKeys(const std::vector<std::string>& known) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : values_) {
        if (std::find(known.begin(), known.end(), k) == known.end()) {
            out.push_back(k);
        }
    }
    return out;
}

const SoundDef* SoundScript::findSound(const std::string& name) const {
    for (const auto& s : sounds) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

namespace {

// Splits on any run of whitespace, so tabs, repeated spaces and the '\r' of a CRLF line end never
// become part of a word.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        words.push_back(w);
    }
    return words;
}

// Reads key=value words from position `from`; returns false on a word without '='.
bool readParams(const std::vector<std::string>& words, size_t from, ParamList& params, std::string& bad) {
    for (size_t i = from; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        // A word such as "=5" has an empty key and is refused too. Only the first '=' splits, so a
        // value may hold more of them, and a repeated key keeps its last value.
        if (eq == std::string::npos || eq == 0) {
            bad = words[i];
            return false;
        }
        params.set(words[i].substr(0, eq), words[i].substr(eq + 1));
    }
    return true;
}

bool isNumber(const std::string& s) {
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

std::optional<SoundScript> parseSoundScript(const std::string& text, const std::string& fileName,
                                            std::string& error) {
    SoundScript script;
    enum class Block { None, Sound, Music } block = Block::None;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Captures lineNo by reference, so the message carries the value it has when fail is called.
    // The returned nullopt converts to the empty result.
    auto fail = [&](const std::string& why) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A comment starts with '#' at the start of a word, so sharps such as "F#4" stay notes.
        std::string line = raw;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                line = raw.substr(0, i);
                break;
            }
        }
        auto words = splitWords(line);
        // Blank and comment-only lines are skipped before the indentation test, so they do not end
        // a block, and line[0] below always exists.
        if (words.empty()) {
            continue;
        }
        bool indented = line[0] == ' ' || line[0] == '\t';
        std::string bad;
        if (!indented) {
            const std::string& head = words[0];
            if ((head == "def" || head == "sound") && words.size() >= 2) {
                SoundDef def;
                def.name = words[1];
                def.output = head == "sound";
                def.line = lineNo;
                size_t from = 2;
                // With fewer than four words the '=' is left for readParams: "def hit =" fails
                // there as a bad key=value word.
                if (words.size() >= 4 && words[2] == "=") {
                    def.base = words[3];
                    from = 4;
                    // The lookup runs before this sound is stored, so a base is always an earlier
                    // entry. A sound cannot derive from itself and chains of bases cannot form a
                    // loop.
                    if (!script.findSound(def.base)) {
                        return fail("unknown base sound '" + def.base + "' (define it above)");
                    }
                }
                if (script.findSound(def.name)) {
                    return fail("sound '" + def.name + "' defined twice");
                }
                if (!readParams(words, from, def.params, bad)) {
                    return fail("expected key=value, got '" + bad + "'");
                }
                script.sounds.push_back(std::move(def));
                // Set only after the push, so the indented lines can rely on back() being the
                // block they belong to.
                block = Block::Sound;
            } else if (head == "music" && words.size() >= 2) {
                MusicDef m;
                m.path = words[1];
                m.line = lineNo;
                if (!readParams(words, 2, m.params, bad)) {
                    return fail("expected key=value, got '" + bad + "'");
                }
                // The fallback of 0 makes a missing or unreadable value fail the same test as a
                // zero one. The renderer divides by bpm.
                if (m.params.number("bpm", 0) <= 0 || m.params.number("bars", 0) <= 0) {
                    return fail("music needs bpm>0 and bars>0");
                }
                script.music.push_back(std::move(m));
                block = Block::Music;
            } else {
                return fail("expected 'def NAME', 'sound PATH' or 'music PATH', got '" + head + "'");
            }
            continue;
        }
        const std::string& kind = words[0];
        if (block == Block::Sound) {
            SoundDef& def = script.sounds.back();
            if (kind != "tone" && kind != "noise") {
                return fail("a sound holds 'tone' and 'noise' lines, got '" + kind + "'");
            }
            // A derived sound takes its audio from the base alone, and the renderer does not look
            // at layers when a base is set.
            if (!def.base.empty()) {
                return fail("a derived sound has no layers of its own");
            }
            Layer layer{kind, {}, lineNo};
            if (!readParams(words, 1, layer.params, bad)) {
                return fail("expected key=value, got '" + bad + "'");
            }
            def.layers.push_back(std::move(layer));
        } else if (block == Block::Music) {
            MusicDef& m = script.music.back();
            if (kind == "voice" && words.size() >= 3) {
                Voice v;
                v.name = words[1];
                std::string type = words[2];
                if (type.rfind("sample=", 0) == 0) {
                    v.sample = type.substr(7);
                    // The renderer dereferences the result of the same lookup without a test, so
                    // this check has to stay.
                    if (!script.findSound(v.sample)) {
                        return fail("unknown sample '" + v.sample + "'");
                    }
                } else if (type == "tone" || type == "noise") {
                    v.synth.type = type;
                    v.synth.line = lineNo;
                    if (!readParams(words, 3, v.synth.params, bad)) {
                        return fail("expected key=value, got '" + bad + "'");
                    }
                } else {
                    return fail("a voice is 'tone', 'noise' or 'sample=DEF', got '" + type + "'");
                }
                m.voices.push_back(std::move(v));
            } else if (kind == "track" && words.size() >= 2) {
                Track t;
                t.voice = words[1];
                t.line = lineNo;
                // Searches only the voices read so far in this music block, so voices come before
                // the tracks that play them.
                auto found = std::find_if(m.voices.begin(), m.voices.end(),
                                          [&](const Voice& v) { return v.name == t.voice; });
                if (found == m.voices.end()) {
                    return fail("track names unknown voice '" + t.voice + "'");
                }
                size_t i = 2;
                for (; i < words.size() && words[i] != ":"; ++i) {
                    auto eq = words[i].find('=');
                    std::string key = eq == std::string::npos ? "" : words[i].substr(0, eq);
                    std::string value = eq == std::string::npos ? "" : words[i].substr(eq + 1);
                    // The whole value is tested first because std::stod would take the 2 from "2x"
                    // and throws on text without a number.
                    if (key == "step" && isNumber(value)) {
                        t.stepBeats = std::stod(value);
                    } else if (key == "gain" && isNumber(value)) {
                        t.gain = std::stod(value);
                    } else {
                        return fail("track takes step=BEATS and gain=G before ':', got '" + words[i] + "'");
                    }
                }
                // i reaches words.size() only when no separate ":" word was found. The step must
                // be positive because the renderer divides the loop length by it.
                if (i == words.size() || t.stepBeats <= 0) {
                    return fail("track needs ':' before its steps and a positive step");
                }
                for (++i; i < words.size(); ++i) {
                    // Bar marks are for the reader only and take no time: ": C4 - | E4 ." stores
                    // the four tokens C4, -, E4 and a rest.
                    if (words[i] != "|") {
                        t.tokens.push_back(words[i]);
                    }
                }
                m.tracks.push_back(std::move(t));
            } else {
                return fail("a music block holds 'voice' and 'track' lines, got '" + kind + "'");
            }
        } else {
            return fail("indented line outside a block");
        }
    }
    // Layers follow their header, so a sound without any can only be told once the whole text is
    // read. lineNo goes back to the header's line for the message.
    for (const auto& s : script.sounds) {
        if (s.base.empty() && s.layers.empty()) {
            lineNo = s.line;
            return fail("sound '" + s.name + "' has no layers");
        }
    }
    return script;
}

}  // namespace soundgen
