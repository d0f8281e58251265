/*
 * Turns the JSON text of an armature description into checked plain data. run() verifies the
 * header, then descends through armatures, bones, movements and tracks, resolving names to indices
 * on the way, so later code can index without searching. A reader returns false on a fault and its
 * caller decides how much is lost: a bad movement or armature is dropped alone, while a bad header
 * or sheet list rejects the file. Bones must be complete before movements, whose tracks refer to
 * them.
 */
#include "engine/armature/ArmatureFileReader.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/armature/JsonFieldReader.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Angles may go far beyond one turn, since keyframes mix them as plain numbers.
constexpr float kMaxAngle = 1.0e6f;  // degrees
// Bounds scales and anchors in both directions; a negative scale mirrors.
constexpr float kMaxScale = 1.0e4f;

// Handles one file per instance. Its readers fill an output object that the caller keeps only on
// success, so a half-filled one is never stored in the result.
class Parser {
  public:
    explicit Parser(std::string_view fileName) : in_(std::string(fileName), "armature") {}

    std::optional<ArmatureFileData> run(std::string_view text);

  private:
    bool readPose(const Json& obj, const std::string& path, BonePose& pose);
    bool readDisplay(const Json& obj, const std::string& path, DisplayData& out);
    bool readBone(const Json& obj, const std::string& path, const ArmatureData& armature, BoneData& out);
    bool readArmature(const Json& obj, const std::string& path, ArmatureData& out);
    bool readMovement(const Json& obj, const std::string& path, const ArmatureData& armature,
                      MovementData& out);
    bool readTrack(const Json& obj, const std::string& path, const ArmatureData& armature, int duration,
                   BoneTrackData& out);

    JsonFieldReader in_;
};

// Serves both rest poses and keyframe offsets. The values start from BonePose's defaults, zero and
// scale 1, which are neutral when an offset is combined with a rest pose. The chain stops at the
// first bad field.
bool Parser::readPose(const Json& obj, const std::string& path, BonePose& pose) {
    return in_.number(obj, "x", path, pose.x, -JsonFieldReader::kMaxCoordinate,
                      JsonFieldReader::kMaxCoordinate) &&
           in_.number(obj, "y", path, pose.y, -JsonFieldReader::kMaxCoordinate,
                      JsonFieldReader::kMaxCoordinate) &&
           in_.number(obj, "rotation", path, pose.rotation, -kMaxAngle, kMaxAngle) &&
           in_.number(obj, "scaleX", path, pose.scaleX, -kMaxScale, kMaxScale) &&
           in_.number(obj, "scaleY", path, pose.scaleY, -kMaxScale, kMaxScale) &&
           in_.number(obj, "skewX", path, pose.skewX, -kMaxAngle, kMaxAngle) &&
           in_.number(obj, "skewY", path, pose.skewY, -kMaxAngle, kMaxAngle);
}

bool readColor(const JsonFieldReader& in, const Json& obj, const std::string& path, ColorF& out) {
    // White is the neutral start, because colours are multiplied into the rest colour and the
    // skin. The output is written only after a successful read.
    Color bytes = Color::white();
    if (!in.color(obj, "color", path, bytes, /*withAlpha=*/true))
        return false;
    out = ColorF(bytes);
    return true;
}

bool Parser::readDisplay(const Json& obj, const std::string& path, DisplayData& out) {
    if (!obj.is_object()) {
        in_.fault(path, "expected an object");
        return false;
    }
    constexpr float c = JsonFieldReader::kMaxCoordinate;
    // The sprite-frame name is the one field a display must have, and it can't be empty.
    return in_.string(obj, "frame", path, out.frame, /*required=*/true, /*nonEmpty=*/true) &&
           in_.number(obj, "x", path, out.offset.x, -c, c) &&
           in_.number(obj, "y", path, out.offset.y, -c, c) &&
           in_.number(obj, "rotation", path, out.rotation, -kMaxAngle, kMaxAngle) &&
           in_.number(obj, "scaleX", path, out.scaleX, -kMaxScale, kMaxScale) &&
           in_.number(obj, "scaleY", path, out.scaleY, -kMaxScale, kMaxScale) &&
           in_.number(obj, "anchorX", path, out.anchor.x, -kMaxScale, kMaxScale) &&
           in_.number(obj, "anchorY", path, out.anchor.y, -kMaxScale, kMaxScale);
}

// `armature` holds just the bones accepted before this one. That makes a single name lookup enough
// both to catch duplicates and to enforce that parents come first.
bool Parser::readBone(const Json& obj, const std::string& path, const ArmatureData& armature, BoneData& out) {
    if (!obj.is_object()) {
        in_.fault(path, "expected an object");
        return false;
    }
    if (!in_.string(obj, "name", path, out.name, true, true))
        return false;
    if (armature.boneIndex(out.name) >= 0) {
        in_.fault(JsonFieldReader::fieldPath(path, "name"), "duplicate bone \"" + out.name + "\"");
        return false;
    }
    std::string parent;
    if (!in_.string(obj, "parent", path, parent))
        return false;
    if (!parent.empty()) {
        // A bone that names itself fails here too, as it isn't in the list yet; cycles are
        // therefore impossible. An empty parent name skips this and leaves -1, a root bone.
        out.parent = armature.boneIndex(parent);
        if (out.parent < 0) {
            in_.fault(JsonFieldReader::fieldPath(path, "parent"),
                      "unknown bone \"" + parent + "\" (a parent must be listed before its children)");
            return false;
        }
    }
    if (!readPose(obj, path, out.rest) || !readColor(in_, obj, path, out.rest.color) ||
        !in_.integer(obj, "z", path, out.rest.z, -1000000, 1000000)) {
        return false;
    }
    const Json* displays = nullptr;
    if (!in_.array(obj, "displays", path, displays, ArmatureFileReader::kMaxDisplays))
        return false;
    if (displays) {
        out.displays.resize(displays->size());
        for (std::size_t i = 0; i < displays->size(); ++i) {
            if (!readDisplay((*displays)[i], JsonFieldReader::elementPath(path, "displays", i),
                             out.displays[i])) {
                return false;
            }
        }
    }
    const int count = static_cast<int>(out.displays.size());
    // The first display is shown unless the file says otherwise. Three displays allow -1 to 2 with
    // 0 as the start value; without displays the only value allowed is -1.
    out.rest.display = count > 0 ? 0 : -1;
    int display = out.rest.display;
    if (!in_.integer(obj, "display", path, display, -1, std::max(count - 1, -1)))
        return false;
    out.rest.display = display;
    return true;
}

// Needs the movement's duration and the finished bone list: frames are checked against the first,
// and the bone name and display indices against the second.
bool Parser::readTrack(const Json& obj, const std::string& path, const ArmatureData& armature, int duration,
                       BoneTrackData& out) {
    if (!obj.is_object()) {
        in_.fault(path, "expected an object");
        return false;
    }
    std::string boneName;
    if (!in_.string(obj, "bone", path, boneName, true, true))
        return false;
    out.bone = armature.boneIndex(boneName);
    if (out.bone < 0) {
        in_.fault(JsonFieldReader::fieldPath(path, "bone"), "unknown bone \"" + boneName + "\"");
        return false;
    }
    const BoneData& bone = armature.bones[static_cast<std::size_t>(out.bone)];
    // Keyframe display indices are checked against this bone's own list, so one that is valid for
    // another bone may be refused here.
    const int displayCount = static_cast<int>(bone.displays.size());

    const Json* keys = nullptr;
    if (!in_.array(obj, "keyframes", path, keys, ArmatureFileReader::kMaxKeyframes))
        return false;
    if (keys) {
        out.keyframes.resize(keys->size());
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const Json& k = (*keys)[i];
            const std::string kp = JsonFieldReader::elementPath(path, "keyframes", i);
            KeyframeData& key = out.keyframes[i];
            if (!k.is_object()) {
                in_.fault(kp, "expected an object");
                return false;
            }
            // The last frame equal to `duration` is allowed, so a movement of 30 frames takes
            // keyframes from 0 to 30.
            if (!in_.integer(k, "frame", kp, key.frame, 0, duration, true) || !readPose(k, kp, key.offset) ||
                !readColor(in_, k, kp, key.offset.color)) {
                return false;
            }
            // BoneTrackData::sample() searches by frame and divides by the distance between
            // neighbours, so equal or falling frames can't be let through.
            if (i > 0 && key.frame <= out.keyframes[i - 1].frame) {
                in_.fault(JsonFieldReader::fieldPath(kp, "frame"),
                          "keyframes must have strictly increasing frames");
                return false;
            }
            // The optional is set only when the field is present. That keeps "show nothing" (-1)
            // apart from "keep the rest pose's display" (unset); z follows the same rule.
            if (k.contains("display")) {
                int display = -1;
                if (!in_.integer(k, "display", kp, display, -1, std::max(displayCount - 1, -1)))
                    return false;
                key.display = display;
            }
            if (k.contains("z")) {
                int z = 0;
                if (!in_.integer(k, "z", kp, z, -1000000, 1000000))
                    return false;
                key.z = z;
            }
            std::string tween;
            if (!in_.string(k, "tween", kp, tween))
                return false;
            if (!tween.empty()) {
                auto type = Tween::fromName(tween);
                if (!type) {
                    // The one fault here that doesn't fail the track: the keyframe keeps its
                    // default, linear.
                    in_.fault(JsonFieldReader::fieldPath(kp, "tween"),
                              "unknown tween \"" + tween + "\", read as linear");
                } else {
                    key.tween = *type;
                }
            }
        }
    }
    const Json* events = nullptr;
    if (!in_.array(obj, "events", path, events, ArmatureFileReader::kMaxEvents))
        return false;
    if (events) {
        out.events.resize(events->size());
        for (std::size_t i = 0; i < events->size(); ++i) {
            const Json& e = (*events)[i];
            const std::string ep = JsonFieldReader::elementPath(path, "events", i);
            if (!e.is_object()) {
                in_.fault(ep, "expected an object");
                return false;
            }
            // Events may be listed in any frame order, as readMovement() sorts them later. Frame
            // and name are both required.
            if (!in_.integer(e, "frame", ep, out.events[i].frame, 0, duration, true) ||
                !in_.string(e, "name", ep, out.events[i].name, true, true)) {
                return false;
            }
        }
    }
    return true;
}

// A false return makes readArmature() drop this movement and go on with the next. Duration is read
// before the tracks because they are checked against it.
bool Parser::readMovement(const Json& obj, const std::string& path, const ArmatureData& armature,
                          MovementData& out) {
    if (!obj.is_object()) {
        in_.fault(path, "expected an object");
        return false;
    }
    if (!in_.string(obj, "name", path, out.name, true, true) ||
        !in_.number(obj, "frameRate", path, out.frameRate, 1.0f, 240.0f) ||
        !in_.integer(obj, "duration", path, out.duration, 1, ArmatureFileReader::kMaxDuration, true) ||
        !in_.boolean(obj, "loop", path, out.loop) ||
        !in_.integer(obj, "blend", path, out.blendFrames, 0, ArmatureFileReader::kMaxDuration)) {
        return false;
    }
    const Json* tracks = nullptr;
    // A bone can have at most one track, so the bone limit serves as the track limit.
    if (!in_.array(obj, "tracks", path, tracks, ArmatureFileReader::kMaxBones))
        return false;
    // Filled even when the movement has no tracks, so each bone has an entry and -1 means it
    // rests.
    out.trackOfBone.assign(armature.bones.size(), -1);
    if (tracks) {
        out.tracks.resize(tracks->size());
        std::size_t eventCount = 0;
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            const std::string tp = JsonFieldReader::elementPath(path, "tracks", i);
            BoneTrackData& track = out.tracks[i];
            if (!readTrack((*tracks)[i], tp, armature, out.duration, track))
                return false;
            // With three bones and tracks listed for bones 2 and 0, the table ends as 1, -1, 0. A
            // slot already set means the bone has two tracks, and one of them could never be
            // reached.
            int& slot = out.trackOfBone[static_cast<std::size_t>(track.bone)];
            if (slot >= 0) {
                in_.fault(JsonFieldReader::fieldPath(tp, "bone"),
                          "second track for bone \"" +
                              armature.bones[static_cast<std::size_t>(track.bone)].name + "\"");
                return false;
            }
            slot = static_cast<int>(i);
            // Each track's list is limited on its own, but many tracks could add up to far more,
            // so the running total is checked as well.
            eventCount += track.events.size();
            if (eventCount > ArmatureFileReader::kMaxEvents) {
                in_.fault(tp, "more than " + std::to_string(ArmatureFileReader::kMaxEvents) +
                                  " events in the movement");
                return false;
            }
        }
        // Gathers the events of all tracks into one timeline for the playhead. Events at frame 5
        // on bone 1, frame 2 on bone 3 and frame 5 on bone 0 come out as 2/3, 5/0, 5/1.
        out.events.reserve(eventCount);
        for (const BoneTrackData& track : out.tracks) {
            for (const FrameEventData& e : track.events)
                out.events.push_back({e.frame, track.bone, e.name});
        }
        // Frame order, then bone order; stable keeps the listing order within one bone and frame.
        std::stable_sort(out.events.begin(), out.events.end(), [](const TimedEvent& a, const TimedEvent& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.bone < b.bone;
        });
    }
    return true;
}

// A faulty bone fails the whole armature, since children, tracks and displays depend on it. A
// faulty movement costs only itself.
bool Parser::readArmature(const Json& obj, const std::string& path, ArmatureData& out) {
    if (!obj.is_object()) {
        in_.fault(path, "expected an object");
        return false;
    }
    if (!in_.string(obj, "name", path, out.name, true, true))
        return false;
    const Json* bones = nullptr;
    if (!in_.array(obj, "bones", path, bones, ArmatureFileReader::kMaxBones, true))
        return false;
    if (bones->empty()) {
        in_.fault(JsonFieldReader::fieldPath(path, "bones"), "an armature needs at least one bone");
        return false;
    }
    out.bones.reserve(bones->size());
    for (std::size_t i = 0; i < bones->size(); ++i) {
        BoneData bone;
        // The new bone is read into a separate object while `out` still lists just the earlier
        // ones, as the duplicate and parent checks need.
        if (!readBone((*bones)[i], JsonFieldReader::elementPath(path, "bones", i), out, bone))
            return false;
        out.bones.push_back(std::move(bone));
    }
    const Json* movements = nullptr;
    if (!in_.array(obj, "movements", path, movements, ArmatureFileReader::kMaxMovements))
        return false;
    if (movements) {
        out.movements.reserve(movements->size());
        for (std::size_t i = 0; i < movements->size(); ++i) {
            const std::string mp = JsonFieldReader::elementPath(path, "movements", i);
            MovementData movement;
            if (!readMovement((*movements)[i], mp, out, movement))
                continue;  // drop this movement only
            // The first movement of a name wins. Dropped movements leave no gap: if the second of
            // three is refused, the third gets index 1, which is the number playByIndex() expects.
            if (out.movementIndex(movement.name) >= 0) {
                in_.fault(JsonFieldReader::fieldPath(mp, "name"),
                          "duplicate movement \"" + movement.name + "\"");
                continue;
            }
            out.movements.push_back(std::move(movement));
        }
    }
    return true;
}

// The header comes first, so a file of another kind or version is refused before its content is
// read. Values are copied out of the document, so the result doesn't depend on it after the
// return.
std::optional<ArmatureFileData> Parser::run(std::string_view text) {
    auto doc = in_.parse(text, ArmatureFileReader::kMaxFileBytes, ArmatureFileReader::kMaxJsonDepth);
    if (!doc)
        return std::nullopt;
    const Json& root = *doc;
    if (!root.is_object()) {
        in_.fault("", "expected an object at the top level");
        return std::nullopt;
    }
    std::string format;
    int version = 0;
    if (!in_.string(root, "format", "", format, true))
        return std::nullopt;
    if (format != "quarrion-armature") {
        in_.fault("format", "expected \"quarrion-armature\", found \"" + format + "\"");
        return std::nullopt;
    }
    // The range 1 to 1 accepts exactly version 1.
    if (!in_.integer(root, "version", "", version, 1, 1, true))
        return std::nullopt;

    ArmatureFileData file;
    file.fileName = in_.fileName();
    const Json* armatures = nullptr;
    if (!in_.array(root, "armatures", "", armatures, ArmatureFileReader::kMaxArmatures, true))
        return std::nullopt;
    for (std::size_t i = 0; i < armatures->size(); ++i) {
        const std::string ap = JsonFieldReader::elementPath("", "armatures", i);
        ArmatureData armature;
        if (!readArmature((*armatures)[i], ap, armature))
            continue;
        // Within one file the first armature of a name is kept; across files the registry lets the
        // later one replace it.
        bool duplicate = std::any_of(file.armatures.begin(), file.armatures.end(),
                                     [&](const ArmatureData& a) { return a.name == armature.name; });
        if (duplicate) {
            in_.fault(JsonFieldReader::fieldPath(ap, "name"), "duplicate armature \"" + armature.name + "\"");
            continue;
        }
        file.armatures.push_back(std::move(armature));
    }
    // Reached when all entries were dropped or the list was empty. The file then counts as failed,
    // not as registered with nothing in it.
    if (file.armatures.empty()) {
        in_.fault("armatures", "no valid armature in the file");
        return std::nullopt;
    }

    const Json* sheets = nullptr;
    if (!in_.array(root, "sheets", "", sheets, ArmatureFileReader::kMaxSheets))
        return std::nullopt;
    // An empty list is still a list: it loads no sheets and doesn't bring in the default below.
    if (sheets) {
        for (std::size_t i = 0; i < sheets->size(); ++i) {
            const Json& s = (*sheets)[i];
            // The type is tested first because get_ref throws on a value that isn't a string.
            if (!s.is_string() || s.get_ref<const std::string&>().empty() ||
                s.get_ref<const std::string&>().size() > JsonFieldReader::kMaxStringBytes) {
                in_.fault(JsonFieldReader::elementPath("", "sheets", i), "expected a sheet path");
                return std::nullopt;
            }
            file.sheets.push_back(s.get<std::string>());
        }
    } else {
        // Default: "<folder of the file>/<armature name>0.plist" for every armature.
        const std::string& name = file.fileName;
        // The folder keeps its trailing slash: "fx/set.json" with an armature "fox" gives
        // "fx/fox0.plist", and a file name without a slash gives "fox0.plist".
        const auto slash = name.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
        for (const ArmatureData& a : file.armatures)
            file.sheets.push_back(folder + a.name + "0.plist");
    }
    return file;
}

}  // namespace

// Each call uses a fresh Parser, so nothing carries over between files. No value means the whole
// file was refused.
std::optional<ArmatureFileData> ArmatureFileReader::parse(std::string_view fileName, std::string_view text) {
    Parser parser(fileName);
    return parser.run(text);
}

}  // namespace engine
