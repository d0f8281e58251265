/*
 * Turns a parsed layout, a tree of widgets with an optional timeline, into one ordered JSON
 * document. build writes the document's frame and the timeline, and node turns a widget into an
 * object and calls itself for the children. Both find the type of a property in a table and pass
 * its text to convert, which checks it and makes the JSON value. When either fails it returns
 * false with a message that starts with the source file and line. Picture names met on the way
 * collect in pictures_, which build empties first, so the set describes the latest build.
 */
#include "LayoutWriter.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace uigen {

using nlohmann::ordered_json;

// Reads a comma-separated list in which strtod must use up the whole of each part, so "12px"
// fails. Empty text and empty parts, as in "1,,2", fail too. On false, out may still hold the
// numbers read before the bad part.
bool parseNumbers(const std::string& text, std::vector<double>& out) {
    out.clear();
    size_t at = 0;
    // The test is <= so that a trailing comma is caught: for "1," the second round starts at 2,
    // the text's length, finds an empty part and returns false.
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        double v = std::strtod(part.c_str(), &end);
        if (part.empty() || end != part.c_str() + part.size()) {
            return false;
        }
        out.push_back(v);
        if (comma == std::string::npos) {
            break;
        }
        at = comma + 1;
    }
    return !out.empty();
}

// Accepts #rrggbb and #rrggbbaa in either letter case. "#ff8000" gives 255, 128, 0 with hasAlpha
// false and a filled-in alpha of 255. The checks come before the first write, so rgba and hasAlpha
// are untouched on false.
bool parseColor(const std::string& text, int rgba[4], bool& hasAlpha) {
    if (text.size() != 7 && text.size() != 9) {
        return false;
    }
    if (text[0] != '#') {
        return false;
    }
    // Checking the digits first means std::stoi below gets two hex digits and cannot throw.
    for (size_t i = 1; i < text.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    hasAlpha = text.size() == 9;
    for (int i = 0; i < 4; ++i) {
        rgba[i] = i < 3 || hasAlpha ? std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16) : 255;
    }
    return true;
}

namespace {

// Selects the rule convert applies. Pair needs two numbers, while ScalePair also takes one and
// uses it twice. Color refuses an alpha part; ColorAlpha makes it optional but gives four numbers
// either way. Picture converts like String, but callers also record the value in pictures_.
enum class Type { Number, Pair, ScalePair, Int, Bool, String, Picture, Color, ColorAlpha, Enum };

struct Field {
    const char* json;
    Type type;
};

// Source key → JSON field, for every kind, then per kind.
const std::map<std::string, Field> kCommon = {
    {"pos", {"position", Type::Pair}},
    {"size", {"size", Type::Pair}},
    {"anchor", {"anchor", Type::Pair}},
    {"scale", {"scale", Type::ScalePair}},
    {"rot", {"rotation", Type::Number}},
    {"visible", {"visible", Type::Bool}},
    {"color", {"color", Type::Color}},
    {"opacity", {"opacity", Type::Int}},
    {"z", {"z", Type::Int}},
    {"touch", {"touchEnabled", Type::Bool}},
    {"tag", {"tag", Type::Int}},
};

// node reads this table with at(), which throws for a missing kind, so a kind listed in kJsonKind
// needs an entry here even when it adds no keys, as "node" does. kCommon is searched first, so a
// key repeated here would be hidden by the common one.
const std::map<std::string, std::map<std::string, Field>> kPerKind = {
    {"node", {}},
    {"sprite", {{"pic", {"picture", Type::Picture}}}},
    {"image", {{"pic", {"picture", Type::Picture}}}},
    {"panel",
     {{"bgcolor", {"backgroundColor", Type::ColorAlpha}},
      {"bg", {"backgroundPicture", Type::Picture}},
      {"clip", {"clipping", Type::Bool}}}},
    {"button",
     {{"pic", {"normal", Type::Picture}},
      {"pressed", {"pressed", Type::Picture}},
      {"disabled", {"disabled", Type::Picture}},
      {"title", {"title", Type::String}},
      {"font", {"titleFont", Type::String}},
      {"fontsize", {"titleSize", Type::Number}},
      {"titlecolor", {"titleColor", Type::Color}},
      {"enabled", {"enabled", Type::Bool}},
      {"bright", {"bright", Type::Bool}}}},
    {"text",
     {{"text", {"text", Type::String}},
      {"font", {"font", Type::String}},
      {"fontsize", {"fontSize", Type::Number}},
      {"align", {"align", Type::Enum}}}},
    {"bmtext", {{"text", {"text", Type::String}}, {"fnt", {"font", Type::String}}}},
    {"checkbox",
     {{"box", {"background", Type::Picture}},
      {"boxsel", {"backgroundSelected", Type::Picture}},
      {"cross", {"cross", Type::Picture}},
      {"selected", {"selected", Type::Bool}},
      {"enabled", {"enabled", Type::Bool}}}},
    {"loadingbar",
     {{"pic", {"picture", Type::Picture}},
      {"percent", {"percent", Type::Number}},
      {"dir", {"direction", Type::Enum}}}},
    {"scrollview",
     {{"inner", {"innerSize", Type::Pair}},
      {"dir", {"direction", Type::Enum}},
      {"bounce", {"bounce", Type::Bool}},
      {"clip", {"clipping", Type::Bool}},
      {"bgcolor", {"backgroundColor", Type::ColorAlpha}},
      {"bg", {"backgroundPicture", Type::Picture}}}},
    {"progress",
     {{"pic", {"picture", Type::Picture}},
      {"type", {"type", Type::Enum}},
      {"reverse", {"reverse", Type::Bool}},
      {"percent", {"percent", Type::Number}}}},
    {"layout", {{"file", {"file", Type::String}}}},
};

// Decides which kinds exist: node rejects a widget whose kind is not a key here. The value is the
// name written to the JSON, so "bmtext" comes out as "bitmapText".
const std::map<std::string, std::string> kJsonKind = {
    {"node", "node"},
    {"sprite", "sprite"},
    {"panel", "panel"},
    {"image", "image"},
    {"button", "button"},
    {"text", "text"},
    {"bmtext", "bitmapText"},
    {"checkbox", "checkBox"},
    {"loadingbar", "loadingBar"},
    {"scrollview", "scrollView"},
    {"progress", "progress"},
    {"layout", "layout"},
};

// Enumerations: short source words → the engine's names.
const std::map<std::string, std::string> kEnums = {
    {"left", "left"},         {"center", "center"},
    {"right", "right"},       {"ltr", "leftToRight"},
    {"rtl", "rightToLeft"},   {"v", "vertical"},
    {"h", "horizontal"},      {"both", "both"},
    {"radial", "radial"},     {"horizontal", "horizontal"},
    {"vertical", "vertical"},
};

// Keys only the generator and the preview read.
const char* const kSourceOnly[] = {"style", "shadow", "root", "name", "note", "preview"};

ordered_json number(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e9) {
        return static_cast<long long>(std::llround(v));
    }
    return v;
}

// Checks one property's text against its type. On success it sets out; on failure it returns false
// and puts only the reason in why, as the caller knows the file, line and key to put before it.
bool convert(const std::string& value, Type type, ordered_json& out, std::string& why) {
    std::vector<double> n;
    int rgba[4];
    bool alpha = false;
    switch (type) {
        case Type::Number:
            if (!parseNumbers(value, n) || n.size() != 1) {
                why = "expected a number";
                return false;
            }
            out = number(n[0]);
            return true;
        case Type::Int:
            if (!parseNumbers(value, n) || n.size() != 1 || n[0] != std::round(n[0])) {
                why = "expected a whole number";
                return false;
            }
            out = number(n[0]);
            return true;
        case Type::Pair:
        case Type::ScalePair:
            if (!parseNumbers(value, n) || n.size() > 2 || (n.size() == 1 && type != Type::ScalePair)) {
                why = type == Type::Pair ? "expected X,Y" : "expected S or SX,SY";
                return false;
            }
            // A single number can get this far only for ScalePair, where "2" becomes [2, 2]; "2,3"
            // becomes [2, 3].
            out = ordered_json::array({number(n[0]), number(n.size() == 2 ? n[1] : n[0])});
            return true;
        case Type::Bool:
            if (value != "true" && value != "false") {
                why = "expected true or false";
                return false;
            }
            out = value == "true";
            return true;
        case Type::String:
        case Type::Picture:
            out = value;
            return true;
        case Type::Color:
        case Type::ColorAlpha:
            if (!parseColor(value, rgba, alpha) || (alpha && type == Type::Color)) {
                why = type == Type::Color ? "expected #rrggbb" : "expected #rrggbb or #rrggbbaa";
                return false;
            }
            out = ordered_json::array({rgba[0], rgba[1], rgba[2]});
            // parseColor has already put 255 in the fourth place when the text had no alpha, so
            // "#102030" becomes [16, 32, 48, 255].
            if (type == Type::ColorAlpha) {
                out.push_back(rgba[3]);
            }
            return true;
        case Type::Enum: {
            // The enum keys share one table, so "ltr" gives "leftToRight" whichever key it came
            // from.
            auto it = kEnums.find(value);
            if (it == kEnums.end()) {
                why = "unknown choice '" + value + "'";
                return false;
            }
            out = it->second;
            return true;
        }
    }
    return false;
}

}  // namespace

// Works in a fixed order: kind and name, then properties in source order, then default fonts, then
// children. An error anywhere below stops the whole tree, and out may then be partly filled.
bool LayoutWriter::node(const Widget& w, const std::string& file, ordered_json& out, std::string& error) {
    auto kindIt = kJsonKind.find(w.kind);
    if (kindIt == kJsonKind.end()) {
        error = file + ":" + std::to_string(w.line) + ": unknown kind '" + w.kind + "'";
        return false;
    }
    out = ordered_json::object();
    out["kind"] = kindIt->second;
    if (!w.name.empty()) {
        out["name"] = w.name;
    }
    const auto& own = kPerKind.at(w.kind);
    for (const auto& [key, value] : w.props) {
        // Keys meant for other readers are passed over before the lookup, which would otherwise
        // reject them as unknown.
        bool sourceOnly = false;
        for (const char* s : kSourceOnly) {
            sourceOnly = sourceOnly || key == s;
        }
        if (sourceOnly) {
            continue;
        }
        const Field* field = nullptr;
        if (auto it = kCommon.find(key); it != kCommon.end()) {
            field = &it->second;
        } else if (auto jt = own.find(key); jt != own.end()) {
            field = &jt->second;
        }
        if (!field) {
            error = file + ":" + std::to_string(w.line) + ": " + w.kind + " has no key '" + key + "'";
            return false;
        }
        ordered_json v;
        std::string why;
        if (!convert(value, field->type, v, why)) {
            error = file + ":" + std::to_string(w.line) + ": " + key + "=" + value + ": " + why;
            return false;
        }
        // An empty picture value is still written to the JSON, but it names no file and so is not
        // collected.
        if (field->type == Type::Picture && !value.empty()) {
            pictures_.insert(value);
        }
        // If a key occurs twice, the later value replaces the earlier one.
        out[field->json] = v;
    }
    // Every text and title uses the game's CJK font unless the source names another.
    if (w.kind == "text" && !out.contains("font")) {
        out["font"] = kDefaultFont;
    }
    if (w.kind == "button" && out.contains("title") && !out.contains("titleFont")) {
        out["titleFont"] = kDefaultFont;
    }
    if (!w.children.empty()) {
        ordered_json kids = ordered_json::array();
        // preview and shadow are acted on here, by the parent, so they have no effect on the root
        // widget. Skipping a preview child drops everything below it as well.
        for (const Widget& c : w.children) {
            // Sample content the screens add at run time is drawn by the preview only.
            if (const std::string* pv = findProp(c.props, "preview"); pv && *pv == "true") {
                continue;
            }
            // A text with shadow=#rrggbb gets a copy of itself behind it, two points down and right.
            if (const std::string* sh = findProp(c.props, "shadow"); sh && c.kind == "text") {
                Widget copy = c;
                // The copy carries no name, so the name stays with the real text alone, and no
                // children, which would otherwise be written twice.
                copy.name = "";
                copy.children.clear();
                Props props;
                for (const auto& kv : c.props) {
                    if (kv.first == "pos") {
                        std::vector<double> p;
                        if (!parseNumbers(kv.second, p) || p.size() != 2) {
                            error = file + ":" + std::to_string(c.line) + ": pos: expected X,Y";
                            return false;
                        }
                        // Down is a smaller y, so "100,50" becomes 102 and 48. std::to_string
                        // writes them as 102.000000 and 48.000000, and number turns them back into
                        // whole numbers.
                        props.emplace_back("pos", std::to_string(p[0] + 2) + "," + std::to_string(p[1] - 2));
                    } else if (kv.first != "color" && kv.first != "shadow") {
                        props.push_back(kv);
                    }
                }
                // The shadow's colour takes the place of the text's own, which the loop left out.
                // It goes through the same check as any color, so it must be #rrggbb.
                props.emplace_back("color", *sh);
                copy.props = props;
                ordered_json shadow;
                if (!node(copy, file, shadow, error)) {
                    return false;
                }
                // The copy has to go in before the text itself, since its earlier place in the
                // list is what puts it behind.
                kids.push_back(shadow);
            }
            ordered_json child;
            if (!node(c, file, child, error)) {
                return false;
            }
            kids.push_back(child);
        }
        out["children"] = kids;
    }
    return true;
}

// Converts the root first and then the timeline, if there is one. Changes to the root's properties
// are made on a copy, so src stays as it was.
bool LayoutWriter::build(const LayoutSource& src, ordered_json& out, std::string& error) {
    pictures_.clear();
    out = ordered_json::object();
    out["format"] = "quarrion-layout";
    out["version"] = 1;
    ordered_json root;
    Widget rootWidget = src.root;
    Props props;
    for (const auto& kv : rootWidget.props) {
        if (kv.first != "root" && kv.first != "name") {
            props.push_back(kv);
        }
    }
    // A root without a size of its own gets 1280 by 720.
    if (!findProp(props, "size")) {
        props.emplace_back("size", "1280,720");
    }
    rootWidget.props = props;
    if (!node(rootWidget, src.source, root, error)) {
        return false;
    }
    out["root"] = root;
    if (src.timeline) {
        const Timeline& t = *src.timeline;
        ordered_json tl = ordered_json::object();
        tl["fps"] = number(t.fps);
        tl["duration"] = t.duration;
        ordered_json tracks = ordered_json::array();
        // Tracks name properties by their JSON names, so "position" is accepted and "pos" is not.
        // The types are those of the widget properties, so a keyframe value follows the same
        // rules: a scale of "2" becomes [2, 2].
        static const std::map<std::string, Type> kTrackTypes = {
            {"position", Type::Pair},  {"scale", Type::ScalePair}, {"rotation", Type::Number},
            {"opacity", Type::Int},    {"color", Type::Color},     {"visible", Type::Bool},
            {"picture", Type::Picture}};
        for (const Track& tr : t.tracks) {
            auto type = kTrackTypes.find(tr.property);
            if (type == kTrackTypes.end()) {
                error =
                    src.source + ":" + std::to_string(tr.line) + ": no track property '" + tr.property + "'";
                return false;
            }
            ordered_json keys = ordered_json::array();
            for (const Keyframe& k : tr.keys) {
                ordered_json kj = ordered_json::object();
                kj["frame"] = k.frame;
                ordered_json v;
                std::string why;
                if (!convert(k.value, type->second, v, why)) {
                    // The message gives the line of the track, and the value itself shows which
                    // keyframe is meant.
                    error = src.source + ":" + std::to_string(tr.line) + ": " + k.value + ": " + why;
                    return false;
                }
                if (type->second == Type::Picture) {
                    // Pictures that appear only in keyframes have to join the set too, or it would
                    // miss part of what the layout uses.
                    pictures_.insert(k.value);
                }
                kj["value"] = v;
                static const std::set<std::string> kTweens = {
                    "linear",  "step",      "sineIn",    "sineOut",   "sineInOut",  "quadIn",
                    "quadOut", "quadInOut", "cubicIn",   "cubicOut",  "cubicInOut", "backIn",
                    "backOut", "backInOut", "bounceOut", "elasticOut"};
                // A keyframe may leave out its tween, and the JSON then has no "tween" entry; a
                // name outside the list stops the build.
                if (!k.tween.empty() && !kTweens.count(k.tween)) {
                    error = src.source + ":" + std::to_string(tr.line) + ": unknown tween '" + k.tween + "'";
                    return false;
                }
                if (!k.tween.empty()) {
                    kj["tween"] = k.tween;
                }
                keys.push_back(kj);
            }
            tracks.push_back(ordered_json{{"node", tr.node}, {"property", tr.property}, {"keyframes", keys}});
        }
        tl["tracks"] = tracks;
        // "events" is left out when there are none, whereas "tracks" is written even when empty.
        if (!t.events.empty()) {
            ordered_json ev = ordered_json::array();
            for (const auto& [f, n] : t.events) {
                ev.push_back(ordered_json{{"frame", f}, {"name", n}});
            }
            tl["events"] = ev;
        }
        out["timeline"] = tl;
    }
    return true;
}

}  // namespace uigen
