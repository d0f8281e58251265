/*
 * Turns the JSON text of a layout file into validated LayoutFileData, following references to
 * nested layout files through the caller's loader. One Reader serves one call: readFile checks a
 * document's header and collects its sheets, readNode descends the tree, and readNested re-enters
 * readFile for the file a layout node names. The node count, the nested byte total, the sheet list
 * and the stack of open files are shared by the whole descent, so those limits hold for the
 * combined tree. Damage is kept local where possible: a bad child, track or event is dropped and
 * its siblings stay, while a bad header or root loses that file's tree.
 */
#include "engine/ui/LayoutFileReader.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/armature/JsonFieldReader.h"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr float kMaxAngle = 1.0e6f;
// Compared with the magnitude, so it bounds negative values too. It serves node scales, scale
// keyframes and also anchors.
constexpr float kMaxScale = 1.0e4f;

// Names match exactly, capitals included. The array size must equal the number of entries: a spare
// slot would hold an empty name paired with WidgetKind::Node.
constexpr std::array<std::pair<std::string_view, WidgetKind>, 12> kKinds{{
    {"node", WidgetKind::Node},
    {"sprite", WidgetKind::Sprite},
    {"panel", WidgetKind::Panel},
    {"image", WidgetKind::Image},
    {"button", WidgetKind::Button},
    {"text", WidgetKind::Text},
    {"bitmapText", WidgetKind::BitmapText},
    {"checkBox", WidgetKind::CheckBox},
    {"loadingBar", WidgetKind::LoadingBar},
    {"scrollView", WidgetKind::ScrollView},
    {"progress", WidgetKind::Progress},
    {"layout", WidgetKind::Layout},
}};

// Reads an enumeration field given as one of `names`.
template <typename E, std::size_t N>
bool enumField(const JsonFieldReader& in, const Json& obj, const char* key, const std::string& path, E& out,
               const std::array<std::pair<std::string_view, E>, N>& names) {
    std::string text;
    if (!in.string(obj, key, path, text))
        return false;
    // An absent key is a success that leaves `out` at the caller's default: a text node without
    // "align" keeps TextAlign::Left. Without this test the empty text would be reported as an
    // unknown value.
    if (!obj.contains(key))
        return true;
    for (const auto& [name, value] : names) {
        if (name == text) {
            out = value;
            return true;
        }
    }
    // A value that is present but unknown fails, and the callers then drop the whole node or track
    // instead of falling back to the default.
    in.fault(JsonFieldReader::fieldPath(path, key), "unknown value \"" + text + "\"");
    return false;
}

// State of one top-level read, nested files included. The counters are not reset and top() moves
// the sheet list out, so a Reader is used for one top file and then discarded.
class Reader {
  public:
    explicit Reader(const LayoutFileReader::FileLoader& loader) : loader_(loader) {}

    std::optional<LayoutFileData> top(const std::string& fileName, std::string_view text);

  private:
    // Reads one file's document; fills `root` and, for the top file, the timeline. False when the file
    // gives no tree.
    bool readFile(const std::string& fileName, std::string_view text, int depth, LayoutNodeData& root,
                  TimelineData* timeline);
    bool readNode(const JsonFieldReader& in, const Json& obj, const std::string& path, int depth,
                  LayoutNodeData& out);
    bool readKindFields(const JsonFieldReader& in, const Json& obj, const std::string& path,
                        LayoutNodeData& out);
    void readNested(const JsonFieldReader& in, const std::string& path, int depth, LayoutNodeData& out);
    void readTimeline(const JsonFieldReader& in, const Json& obj, TimelineData& out);
    bool readTrack(const JsonFieldReader& in, const Json& obj, const std::string& path, int duration,
                   TimelineTrack& out);

    // Held by reference, so the loader must outlive the Reader; parse() ensures this by keeping
    // the Reader on its stack.
    const LayoutFileReader::FileLoader& loader_;
    std::vector<std::string> files_;  // files being read, outermost first
    // Without duplicates, in the order first met: a file's own sheets come before those of the
    // files nested in it.
    std::vector<std::string> sheets_;
    // Nodes that passed their own checks. Dropped nodes are not counted, so this ends up as the
    // size of the finished tree.
    int nodes_ = 0;
    std::size_t bytes_ = 0;  // text read for nested files so far
    bool full_ = false;      // the node limit was reached; the rest is skipped with one log line
};

// Reads the fields that depend on the kind, so out.kind must be set already. Each chain stops at
// the first bad field, leaving the later ones unread, and the false result makes readNode reject
// the node.
bool Reader::readKindFields(const JsonFieldReader& in, const Json& obj, const std::string& path,
                            LayoutNodeData& out) {
    static constexpr std::array<std::pair<std::string_view, TextAlign>, 3> kAlign{
        {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}}};
    static constexpr std::array<std::pair<std::string_view, BarDirection>, 2> kBar{
        {{"leftToRight", BarDirection::LeftToRight}, {"rightToLeft", BarDirection::RightToLeft}}};
    static constexpr std::array<std::pair<std::string_view, ScrollDirection>, 3> kScroll{
        {{"vertical", ScrollDirection::Vertical},
         {"horizontal", ScrollDirection::Horizontal},
         {"both", ScrollDirection::Both}}};
    static constexpr std::array<std::pair<std::string_view, ProgressType>, 3> kProgress{
        {{"radial", ProgressType::Radial},
         {"horizontal", ProgressType::Horizontal},
         {"vertical", ProgressType::Vertical}}};

    // Shared by panels and scroll views. The colour goes through a local so that
    // out.backgroundColor stays empty when the key is absent, which keeps "no colour given"
    // distinct from any real colour.
    auto background = [&]() {
        Color c;
        if (obj.contains("backgroundColor")) {
            if (!in.color(obj, "backgroundColor", path, c, true))
                return false;
            out.backgroundColor = c;
        }
        return in.string(obj, "backgroundPicture", path, out.backgroundPicture);
    };

    switch (out.kind) {
        case WidgetKind::Node:
            return true;
        case WidgetKind::Sprite:
            return in.string(obj, "picture", path, out.picture, true, true);
        case WidgetKind::Panel:
            return background() && in.boolean(obj, "clipping", path, out.clipping);
        case WidgetKind::Image:
            return in.string(obj, "picture", path, out.picture);
        case WidgetKind::Button:
            // Replaces the general default of 20 points. It has to be set before the read below,
            // which overwrites it only when the file gives a "titleSize".
            out.fontSize = 24.0f;
            return in.string(obj, "normal", path, out.picture) &&
                   in.string(obj, "pressed", path, out.picturePressed) &&
                   in.string(obj, "disabled", path, out.pictureDisabled) &&
                   in.string(obj, "title", path, out.text) && in.string(obj, "titleFont", path, out.font) &&
                   in.number(obj, "titleSize", path, out.fontSize, 1.0f, 1000.0f) &&
                   in.color(obj, "titleColor", path, out.titleColor, false) &&
                   in.boolean(obj, "enabled", path, out.enabled) &&
                   in.boolean(obj, "bright", path, out.bright);
        case WidgetKind::Text:
            return in.string(obj, "text", path, out.text) && in.string(obj, "font", path, out.font) &&
                   in.number(obj, "fontSize", path, out.fontSize, 1.0f, 1000.0f) &&
                   enumField(in, obj, "align", path, out.align, kAlign);
        case WidgetKind::BitmapText:
            return in.string(obj, "text", path, out.text) &&
                   in.string(obj, "font", path, out.font, true, true);
        case WidgetKind::CheckBox:
            return in.string(obj, "background", path, out.background, true, true) &&
                   in.string(obj, "backgroundSelected", path, out.backgroundSelected) &&
                   in.string(obj, "cross", path, out.cross) &&
                   in.boolean(obj, "selected", path, out.selected) &&
                   in.boolean(obj, "enabled", path, out.enabled);
        case WidgetKind::LoadingBar:
            return in.string(obj, "picture", path, out.picture, true, true) &&
                   in.number(obj, "percent", path, out.percent, 0.0f, 100.0f) &&
                   enumField(in, obj, "direction", path, out.barDirection, kBar);
        case WidgetKind::ScrollView: {
            // Scroll views clip unless the file says otherwise, while panels keep the struct's
            // default of false.
            out.clipping = true;
            Size inner;
            // Left empty when the key is absent, so the layout builder can tell a missing inner
            // size from a size of zero.
            if (obj.contains("innerSize")) {
                if (!in.size(obj, "innerSize", path, inner))
                    return false;
                out.innerSize = inner;
            }
            return enumField(in, obj, "direction", path, out.scrollDirection, kScroll) &&
                   in.boolean(obj, "bounce", path, out.bounce) &&
                   in.boolean(obj, "clipping", path, out.clipping) && background();
        }
        case WidgetKind::Progress:
            // The struct's default of 100 suits a loading bar; a progress node without "percent"
            // starts at 0.
            out.percent = 0.0f;
            return in.string(obj, "picture", path, out.picture, true, true) &&
                   enumField(in, obj, "type", path, out.progressType, kProgress) &&
                   in.boolean(obj, "reverse", path, out.reverse) &&
                   in.number(obj, "percent", path, out.percent, 0.0f, 100.0f);
        // Only the name is stored here. readNode opens the file later, once the node has passed
        // all its checks and been counted.
        case WidgetKind::Layout:
            return in.string(obj, "file", path, out.file, true, true);
    }
    return false;
}

// Fills `out` from one JSON object, then descends into its children. False means that `out` may be
// half filled and must be dropped. Once the node's own fields are good the result is true, even
// when its nested file or some of its children fail. `depth` is 0 at the top file's root and keeps
// growing through nested files.
bool Reader::readNode(const JsonFieldReader& in, const Json& obj, const std::string& path, int depth,
                      LayoutNodeData& out) {
    if (full_)
        return false;
    if (!obj.is_object()) {
        in.fault(path, "expected an object");
        return false;
    }
    // The functions recurse once per level, so this also bounds the call stack. A node at exactly
    // kMaxTreeDepth is still read.
    if (depth > LayoutFileReader::kMaxTreeDepth) {
        in.fault(path,
                 "tree deeper than " + std::to_string(LayoutFileReader::kMaxTreeDepth) + " levels; skipped");
        return false;
    }
    // Tested before this node is counted, so exactly kMaxNodes nodes can be kept. The flag stays
    // set because the count never goes down.
    if (nodes_ >= LayoutFileReader::kMaxNodes) {
        full_ = true;
        in.fault(path, "more than " + std::to_string(LayoutFileReader::kMaxNodes) +
                           " nodes; this node and every later one are skipped");
        return false;
    }
    std::string kind;
    if (!in.string(obj, "kind", path, kind, true))
        return false;
    auto found = std::find_if(kKinds.begin(), kKinds.end(), [&](const auto& k) { return k.first == kind; });
    if (found == kKinds.end()) {
        in.fault(JsonFieldReader::fieldPath(path, "kind"), "unknown kind \"" + kind + "\"; node skipped");
        return false;
    }
    out.kind = found->second;
    // Containers are anchored at their origin and everything else at its centre. These defaults
    // must be in place before "anchor" is read: a panel without the key keeps {0, 0}, a button
    // keeps {0.5, 0.5}.
    switch (out.kind) {
        case WidgetKind::Node:
        case WidgetKind::Panel:
        case WidgetKind::ScrollView:
        case WidgetKind::Layout:
            out.anchor = {0.0f, 0.0f};
            break;
        default:
            out.anchor = {0.5f, 0.5f};
            break;
    }
    // A default in the same way, replaced below when the file has "touchEnabled". A panel
    // therefore takes no touches unless its file asks for them.
    out.touchEnabled = out.kind == WidgetKind::Button || out.kind == WidgetKind::CheckBox ||
                       out.kind == WidgetKind::ScrollView;

    Size size;
    if (obj.contains("size")) {
        if (!in.size(obj, "size", path, size))
            return false;
        out.size = size;
    }
    // The shared fields come first and the kind's own last. The first failure drops the node
    // together with its whole subtree, since its children have not been visited yet.
    if (!in.string(obj, "name", path, out.name) ||
        !in.integer(obj, "tag", path, out.tag, INT32_MIN, INT32_MAX) ||
        !in.point(obj, "position", path, out.position) || !in.point(obj, "anchor", path, out.anchor) ||
        !in.point(obj, "scale", path, out.scale) ||
        !in.number(obj, "rotation", path, out.rotation, -kMaxAngle, kMaxAngle) ||
        !in.boolean(obj, "visible", path, out.visible) || !in.color(obj, "color", path, out.color, false) ||
        !in.integer(obj, "opacity", path, out.opacity, 0, 255) ||
        !in.integer(obj, "z", path, out.z, -1000000000, 1000000000) ||
        !in.boolean(obj, "touchEnabled", path, out.touchEnabled) || !readKindFields(in, obj, path, out)) {
        return false;
    }
    // in.point is given no range, so the limit is applied here. A scale of -10000 passes and one
    // of 10001 rejects the node.
    if (std::abs(out.scale.x) > kMaxScale || std::abs(out.scale.y) > kMaxScale ||
        std::abs(out.anchor.x) > kMaxScale || std::abs(out.anchor.y) > kMaxScale) {
        in.fault(path, "scale or anchor out of range");
        return false;
    }
    // Counted after the last check that can reject this node and before the descent, so that
    // nested files and children see it in the total they compare with kMaxNodes.
    ++nodes_;

    // The result is not tested: when the nested file fails, this node stays in the tree with a
    // null nestedRoot. The nested tree is kept apart from the node's own children, which are read
    // next.
    if (out.kind == WidgetKind::Layout)
        readNested(in, path, depth, out);

    // Stays null when the key is absent, hence the second test after a successful read.
    const Json* children = nullptr;
    // No count limit here: the node limit stops the loop below with one log line.
    if (!in.array(obj, "children", path, children, SIZE_MAX)) {
        return true;  // the node itself is fine; its children are not
    }
    if (children) {
        // The path takes the index from the file, not from out.children. If element 1 is dropped,
        // element 2 is still reported as 2 although it is stored at position 1. Testing full_ here
        // ends the loops of all enclosing levels once the limit is hit.
        for (std::size_t i = 0; i < children->size() && !full_; ++i) {
            LayoutNodeData child;
            if (readNode(in, (*children)[i], JsonFieldReader::elementPath(path, "children", i), depth + 1,
                         child)) {
                out.children.push_back(std::move(child));
            }
        }
    }
    return true;
}

// Loads the file named by a layout node and hangs its root on out.nestedRoot. Each failure is
// logged and leaves nestedRoot null; the caller is not told, because the layout node itself
// remains valid.
void Reader::readNested(const JsonFieldReader& in, const std::string& path, int depth, LayoutNodeData& out) {
    const std::string where = JsonFieldReader::fieldPath(path, "file");
    // files_ holds only the files open at this moment, so using one file twice side by side is
    // allowed. Only a file reached from inside itself is refused: when a names b and b names a,
    // the second a stops here.
    if (std::find(files_.begin(), files_.end(), out.file) != files_.end()) {
        in.fault(where, "\"" + out.file + "\" is already being read (a cycle); nested layout skipped");
        return;
    }
    // The top file is on the stack too, so a chain of open files is at most kMaxNestedFiles long
    // with the top file included.
    if (files_.size() >= static_cast<std::size_t>(LayoutFileReader::kMaxNestedFiles)) {
        in.fault(where, "layouts nested more than " + std::to_string(LayoutFileReader::kMaxNestedFiles) +
                            " files deep; nested layout skipped");
        return;
    }
    // A missing loader and an empty text both count as unreadable, so a loader can report failure
    // by returning an empty string.
    std::string text = loader_ ? loader_(out.file) : std::string();
    if (text.empty()) {
        in.fault(where, "cannot read \"" + out.file + "\"; nested layout skipped");
        return;
    }
    // The total covers all nested files of this read, counting a file again each time it is used,
    // but not the top file's text. A refused file stays in the sum, so once the limit is passed
    // every later nested file is refused as well.
    bytes_ += text.size();
    if (bytes_ > LayoutFileReader::kMaxNestedBytes) {
        in.fault(where, "nested layouts add up to more than " +
                            std::to_string(LayoutFileReader::kMaxNestedBytes) +
                            " bytes; nested layout skipped");
        return;
    }
    // Built aside and attached only on success, so nestedRoot never holds a partly read tree. The
    // nested root lies one level below the layout node. Passing no timeline means that a
    // "timeline" in a nested file is ignored.
    auto nested = std::make_unique<LayoutNodeData>();
    if (readFile(out.file, text, depth + 1, *nested, nullptr))
        out.nestedRoot = std::move(nested);
}

// Reads one track, all or nothing: a single bad keyframe rejects it and readTimeline drops it.
// `duration` is the timeline's length in frames and the highest frame allowed, so with 60 a
// keyframe may sit on frame 60.
bool Reader::readTrack(const JsonFieldReader& in, const Json& obj, const std::string& path, int duration,
                       TimelineTrack& out) {
    static constexpr std::array<std::pair<std::string_view, TimelineProperty>, 7> kProps{{
        {"position", TimelineProperty::Position},
        {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation},
        {"opacity", TimelineProperty::Opacity},
        {"color", TimelineProperty::Color},
        {"visible", TimelineProperty::Visible},
        {"picture", TimelineProperty::Picture},
    }};
    if (!obj.is_object()) {
        in.fault(path, "expected an object");
        return false;
    }
    if (!in.string(obj, "node", path, out.node, true, true))
        return false;
    // enumField accepts an absent key and would leave the default, Position, so the required field
    // is checked here first.
    if (!obj.contains("property")) {
        in.fault(JsonFieldReader::fieldPath(path, "property"), "required field is missing");
        return false;
    }
    if (!enumField(in, obj, "property", path, out.property, kProps))
        return false;
    const Json* keys = nullptr;
    if (!in.array(obj, "keyframes", path, keys, LayoutFileReader::kMaxKeyframes, true))
        return false;
    if (keys->empty()) {
        in.fault(JsonFieldReader::fieldPath(path, "keyframes"), "a track needs at least one keyframe");
        return false;
    }
    out.keyframes.reserve(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        const std::string kp = JsonFieldReader::elementPath(path, "keyframes", i);
        if (!k.is_object()) {
            in.fault(kp, "expected an object");
            return false;
        }
        TimelineKeyframe key;
        if (!in.integer(k, "frame", kp, key.frame, 0, duration, true))
            return false;
        // Comparing with the last stored keyframe is enough, since those before it are already in
        // order. Frames 0, 10, 10 fail at the third keyframe, and the track is rejected, not
        // sorted.
        if (!out.keyframes.empty() && key.frame <= out.keyframes.back().frame) {
            in.fault(JsonFieldReader::fieldPath(kp, "frame"),
                     "keyframes must have strictly increasing frames");
            return false;
        }
        bool ok = true;
        // The property decides which type "value" must have and where it is stored, so it must
        // have been read before the keyframes. The members that are not used keep their defaults.
        switch (out.property) {
            case TimelineProperty::Position:
            case TimelineProperty::Scale: {
                Point p;
                ok = in.point(k, "value", kp, p, true);
                // Positions share the reading code but have no such limit; only scales are checked
                // against kMaxScale.
                if (ok && out.property == TimelineProperty::Scale &&
                    (std::abs(p.x) > kMaxScale || std::abs(p.y) > kMaxScale)) {
                    in.fault(JsonFieldReader::fieldPath(kp, "value"), "scale out of range");
                    ok = false;
                }
                key.value[0] = p.x;
                key.value[1] = p.y;
                break;
            }
            case TimelineProperty::Rotation:
                ok = in.number(k, "value", kp, key.value[0], -kMaxAngle, kMaxAngle, true);
                break;
            case TimelineProperty::Opacity: {
                int v = 0;
                ok = in.integer(k, "value", kp, v, 0, 255, true);
                key.value[0] = static_cast<float>(v);
                break;
            }
            // The channels are stored as they are, in 0..255 and not scaled to 0..1. Alpha is not
            // kept, as opacity is a property of its own.
            case TimelineProperty::Color: {
                Color c;
                ok = in.color(k, "value", kp, c, false, true);
                key.value[0] = c.r;
                key.value[1] = c.g;
                key.value[2] = c.b;
                break;
            }
            case TimelineProperty::Visible:
                ok = in.boolean(k, "value", kp, key.flag, true);
                break;
            case TimelineProperty::Picture:
                ok = in.string(k, "value", kp, key.picture, true);
                break;
        }
        if (!ok)
            return false;
        std::string tween;
        if (!in.string(k, "tween", kp, tween))
            return false;
        // An absent tween leaves the text empty and the keyframe linear. A name that Tween does
        // not know is only logged and also stays linear, whereas a field that cannot be read as a
        // string rejects the track.
        if (!tween.empty()) {
            auto type = Tween::fromName(tween);
            if (type) {
                key.tween = *type;
            } else {
                in.fault(JsonFieldReader::fieldPath(kp, "tween"),
                         "unknown tween \"" + tween + "\", read as linear");
            }
        }
        out.keyframes.push_back(std::move(key));
    }
    return true;
}

// Works on a local copy that replaces `out` only at the end, so a failure in the timeline's own
// fields leaves `out` as the empty default. Such a failure costs only the timeline, not the node
// tree.
void Reader::readTimeline(const JsonFieldReader& in, const Json& obj, TimelineData& out) {
    const std::string path = "timeline";
    TimelineData data;
    const Json* tracks = nullptr;
    const Json* events = nullptr;
    if (!obj.is_object()) {
        in.fault(path, "expected an object; empty timeline");
        return;
    }
    // The duration must be known before the tracks and events are read, because it bounds their
    // frames. Without "fps" the default of 60 remains.
    if (!in.number(obj, "fps", path, data.fps, 1.0f, 240.0f) ||
        !in.integer(obj, "duration", path, data.duration, 0, LayoutFileReader::kMaxDuration, true) ||
        !in.array(obj, "tracks", path, tracks, LayoutFileReader::kMaxTracks) ||
        !in.array(obj, "events", path, events, LayoutFileReader::kMaxEvents)) {
        in.fault(path, "empty timeline");
        return;
    }
    if (tracks) {
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            TimelineTrack track;
            if (readTrack(in, (*tracks)[i], JsonFieldReader::elementPath(path, "tracks", i), data.duration,
                          track)) {
                data.tracks.push_back(std::move(track));
            }
        }
    }
    if (events) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            const Json& e = (*events)[i];
            const std::string ep = JsonFieldReader::elementPath(path, "events", i);
            TimelineEventData event;
            // Events are judged one by one: a bad one is skipped and the rest are kept.
            if (!e.is_object()) {
                in.fault(ep, "expected an object; event dropped");
                continue;
            }
            if (!in.integer(e, "frame", ep, event.frame, 0, data.duration, true) ||
                !in.string(e, "name", ep, event.name, true, true)) {
                continue;
            }
            data.events.push_back(std::move(event));
        }
        // Events may come in any order and share a frame, unlike keyframes. The stable sort keeps
        // file order within a frame: a at 30, b at 10, c at 30 become b, a, c.
        std::stable_sort(
            data.events.begin(), data.events.end(),
            [](const TimelineEventData& a, const TimelineEventData& b) { return a.frame < b.frame; });
    }
    out = std::move(data);
}

// Reads one document, either the top file or a nested one. The format and version are checked
// before anything else is interpreted. False means that `root` must not be used; problems in the
// timeline do not cause it.
bool Reader::readFile(const std::string& fileName, std::string_view text, int depth, LayoutNodeData& root,
                      TimelineData* timeline) {
    JsonFieldReader in(fileName, "layout");
    auto doc = in.parse(text, LayoutFileReader::kMaxFileBytes, LayoutFileReader::kMaxJsonDepth);
    if (!doc)
        return false;
    if (!doc->is_object()) {
        in.fault("", "expected an object at the top level");
        return false;
    }
    std::string format;
    int version = 0;
    if (!in.string(*doc, "format", "", format, true))
        return false;
    if (format != "quarrion-layout") {
        in.fault("format", "expected \"quarrion-layout\", found \"" + format + "\"");
        return false;
    }
    // A range of 1 to 1 makes this an equality test: any other version rejects the file.
    if (!in.integer(*doc, "version", "", version, 1, 1, true))
        return false;
    const Json* sheets = nullptr;
    if (!in.array(*doc, "sheets", "", sheets, LayoutFileReader::kMaxSheets))
        return false;
    if (sheets) {
        // Stricter than for nodes: one bad entry rejects the whole file.
        for (std::size_t i = 0; i < sheets->size(); ++i) {
            const Json& s = (*sheets)[i];
            if (!s.is_string() || s.get_ref<const std::string&>().empty() ||
                s.get_ref<const std::string&>().size() > JsonFieldReader::kMaxStringBytes) {
                in.fault(JsonFieldReader::elementPath("", "sheets", i), "expected a sheet path");
                return false;
            }
            // Duplicates are looked for across all files of the read, so a sheet named by two
            // layouts is listed once. The sheets are added before the root is read, so they stay
            // listed even when a nested file's root then fails.
            if (std::find(sheets_.begin(), sheets_.end(), s.get_ref<const std::string&>()) == sheets_.end() &&
                sheets_.size() < LayoutFileReader::kMaxSheets * LayoutFileReader::kMaxNestedFiles) {
                sheets_.push_back(s.get<std::string>());
            }
        }
    }
    const Json* rootJson = nullptr;
    if (!in.object(*doc, "root", "", rootJson, true))
        return false;
    // The name must be on the stack while the tree is read, so that a reference back to this file
    // is recognised as a cycle. It is popped whether or not the read succeeded, which lets a later
    // sibling use the same file.
    files_.push_back(fileName);
    const bool ok = readNode(in, *rootJson, "root", depth, root);
    files_.pop_back();
    if (!ok) {
        in.fault("root", "no valid root node");
        return false;
    }
    // Only the top file passes a timeline. When the field is absent or is not an object, the
    // default empty timeline stays and the file still succeeds.
    if (timeline) {
        const Json* t = nullptr;
        if (in.object(*doc, "timeline", "", t) && t)
            readTimeline(in, *t, *timeline);
    }
    return true;
}

std::optional<LayoutFileData> Reader::top(const std::string& fileName, std::string_view text) {
    LayoutFileData data;
    data.fileName = fileName;
    if (!readFile(fileName, text, 0, data.root, &data.timeline))
        return std::nullopt;
    // Taken only after the whole descent, when the sheet list and the node count include the
    // nested files.
    data.sheets = std::move(sheets_);
    data.nodeCount = nodes_;
    return data;
}

}  // namespace

// The same loader fetches the top file and later the nested ones. Without a loader the text is
// empty.
std::optional<LayoutFileData> LayoutFileReader::read(const std::string& fileName, const FileLoader& loader) {
    std::string text = loader ? loader(fileName) : std::string();
    return parse(fileName, text, loader);
}

// For text already in hand; the loader is then called only for nested files. Without one, each
// layout node is kept with a null nestedRoot. `fileName` also takes part in the cycle check, so it
// should be spelled as layout files would name it. A new Reader per call starts all limits afresh.
std::optional<LayoutFileData> LayoutFileReader::parse(const std::string& fileName, std::string_view text,
                                                      const FileLoader& loader) {
    Reader reader(loader);
    return reader.top(fileName, text);
}

}  // namespace engine
