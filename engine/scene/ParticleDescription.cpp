/*
 * Turns a particle dictionary file into a ParticleDescription. load finds and parses the file, and
 * fromMap then reads the keys through a Reader, whose typed getters write their output only when
 * the value passes its checks. A missing file, a root that is not a dictionary or a missing
 * texture gives no result; other bad values are logged and leave a default in place. The reading
 * order matters, because some defaults are taken from values read earlier.
 */
#include "engine/scene/ParticleDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/DictionaryFile.h"
#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

constexpr const char* kTag = "particles";
// Anything beyond this in magnitude is a corrupt file (and would overflow the simulation).
constexpr double kMaxMagnitude = 1.0e6;

// Holds references only, so the map and origin must outlive it. Its typed getters return false
// both for an absent key, which is silent, and for a rejected value, which is logged.
class Reader {
  public:
    Reader(const ValueMap& map, const std::string& origin) : map_(map), origin_(origin) {}

    const Value* get(const char* key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }

    void wrong(const char* key, const char* expected) const {
        ENGINE_LOG_WARN(kTag, "%s: key '%s' should be %s; using its default", origin_.c_str(), key, expected);
    }

    // A finite number within +-kMaxMagnitude (and >= minimum), else the default stays.
    bool number(const char* key, float& out, double minimum = -kMaxMagnitude) const {
        const Value* v = get(key);
        if (!v)
            return false;
        if (!v->isNumber()) {
            wrong(key, "a number");
            return false;
        }
        double d = v->asDouble();
        // NaN compares false against both limits and would pass them, hence the separate
        // finiteness test.
        if (!std::isfinite(d) || d < minimum || d > kMaxMagnitude) {
            wrong(key, "a number in range");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    bool point(const char* key, Point& out) const {
        const Value* v = get(key);
        if (!v)
            return false;
        if (v->isString()) {
            std::string s = v->asString();
            double x = 0, y = 0;
            char close = 0;
            int consumed = 0;
            // The result 3 counts x, y and the closing character; %n is not counted but records
            // how far the scan got, so that only blanks may follow the brace. "{3, -4}" gives 3,
            // -4 and 7 characters consumed, while "{3,4}x" is refused.
            if (std::sscanf(s.c_str(), " { %lf , %lf %c%n", &x, &y, &close, &consumed) == 3 && close == '}' &&
                s.find_first_not_of(" \t", static_cast<std::size_t>(consumed)) == std::string::npos &&
                std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kMaxMagnitude &&
                std::fabs(y) <= kMaxMagnitude) {
                out = Point{static_cast<float>(x), static_cast<float>(y)};
                return true;
            }
        }
        wrong(key, "point text {x,y}");
        return false;
    }

    bool color(const char* key, ColorF& out) const {
        const Value* v = get(key);
        if (!v)
            return false;
        const ValueList& list = v->asList();
        bool ok = v->isList() && list.size() == 4;
        float c[4] = {};
        // Stops at the first bad element. The channels are gathered in `c` first, so `out` is
        // replaced as a whole or not at all.
        for (std::size_t i = 0; ok && i < 4; ++i) {
            double d = list[i].asDouble();
            ok = list[i].isNumber() && std::isfinite(d);
            // A finite value outside the range is pulled in rather than refused: 1.5 becomes 1.
            c[i] = static_cast<float>(std::clamp(d, 0.0, 1.0));
        }
        if (!ok) {
            wrong(key, "an array of four numbers");
            return false;
        }
        out = ColorF{c[0], c[1], c[2], c[3]};
        return true;
    }

    bool blend(const char* key, std::string& out) const {
        const Value* v = get(key);
        if (!v)
            return false;
        if (!v->isString() || !ParticleDescription::isBlendFactorName(v->asString())) {
            wrong(key, "a blend factor name");
            return false;
        }
        out = v->asString();
        return true;
    }

  private:
    const ValueMap& map_;
    const std::string& origin_;
};

// Keeps the trailing slash, so "fx/smoke" gives "fx/", and a name without a folder gives an empty
// prefix that can be joined the same way.
std::string folderOf(const std::string& name) {
    std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

// The comparison is exact, including case.
bool ParticleDescription::isBlendFactorName(const std::string& name) {
    static const char* const kNames[] = {"zero",     "one",
                                         "srcColor", "oneMinusSrcColor",
                                         "srcAlpha", "oneMinusSrcAlpha",
                                         "dstAlpha", "oneMinusDstAlpha",
                                         "dstColor", "oneMinusDstColor"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

std::optional<ParticleDescription> ParticleDescription::fromMap(const ValueMap& map,
                                                                const std::string& origin) {
    Reader r(map, origin);
    ParticleDescription d;

    const Value* texture = r.get("texture");
    // The one required key: without a usable texture the whole description is refused.
    if (!texture || !texture->isString() || texture->asString().empty()) {
        ENGINE_LOG_ERROR(kTag, "%s: no 'texture' (the particle picture)", origin.c_str());
        return std::nullopt;
    }
    d.texture = folderOf(origin) + texture->asString();

    if (const Value* v = r.get("maxParticles")) {
        double n = v->asDouble();
        // A fraction is cut off, so 2.7 counts as 2, while 0.5 is below 1 and keeps the default.
        if (v->isNumber() && std::isfinite(n) && n >= 1 && n <= kMaxParticles)
            d.maxParticles = static_cast<int>(n);
        else
            r.wrong("maxParticles", "a count in 1..16384");
    }
    r.number("duration", d.durationSeconds);
    r.number("life", d.life, 0.0);
    r.number("lifeVariance", d.lifeVariance);
    // The default rate replaces particles as fast as they expire: 100 particles living 2 seconds
    // give 50 per second. It needs maxParticles and life to be read already, and a life of 0 uses
    // the count itself to avoid dividing by zero.
    d.emissionRate =
        d.life > 0.0f ? static_cast<float>(d.maxParticles) / d.life : static_cast<float>(d.maxParticles);
    r.number("emissionRate", d.emissionRate, 0.0);
    r.number("angle", d.angle);
    r.number("angleVariance", d.angleVariance);
    r.number("speed", d.speed);
    r.number("speedVariance", d.speedVariance);
    r.point("gravity", d.gravity);
    r.number("radialAccel", d.radialAccel);
    r.number("radialAccelVariance", d.radialAccelVariance);
    r.number("tangentialAccel", d.tangentialAccel);
    r.number("tangentialAccelVariance", d.tangentialAccelVariance);
    r.number("startSize", d.startSize, 0.0);
    r.number("startSizeVariance", d.startSizeVariance);
    // Set before the key is read, so that a file without endSize keeps the start size.
    d.endSize = d.startSize;
    r.number("endSize", d.endSize);
    // number() ran without a lower limit so that kSameSize could get through; other negative
    // sizes, such as -3, are turned away here.
    if (d.endSize < 0.0f && d.endSize != kSameSize) {
        r.wrong("endSize", "a size >= 0 or -1");
        d.endSize = d.startSize;
    }
    r.number("endSizeVariance", d.endSizeVariance);
    r.color("startColor", d.startColor);
    r.color("startColorVariance", d.startColorVariance);
    // Taken after startColor is read, so particles keep their colour unless the file gives an end
    // colour.
    d.endColor = d.startColor;
    r.color("endColor", d.endColor);
    r.color("endColorVariance", d.endColorVariance);
    r.point("positionVariance", d.positionVariance);
    r.blend("blendSource", d.blendSource);
    r.blend("blendDestination", d.blendDestination);
    return d;
}

std::optional<ParticleDescription> ParticleDescription::load(const std::string& name) {
    FileSystem& fs = FileSystem::instance();
    std::string path = fs.fullPathFor(name);
    if (path.empty()) {
        ENGINE_LOG_ERROR(kTag, "particle description not found: \"%s\"", name.c_str());
        return std::nullopt;
    }
    Value root = DictionaryFile::parse(fs.readText(path), name);
    if (!root.isMap()) {
        ENGINE_LOG_ERROR(kTag, "%s: not a dictionary file", name.c_str());
        return std::nullopt;
    }
    // Passes the name as given, not the full path, so the texture gets the same relative folder as
    // the description.
    return fromMap(root.asMap(), name);
}

}  // namespace engine
