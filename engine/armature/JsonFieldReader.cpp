/*
 * Reads typed, range-checked values out of JSON text and reports each problem as a warning with
 * its path. parse checks size and nesting before building the tree, and the accessors then work on
 * objects of that tree. Each accessor looks its key up with find, leaves absence to missing,
 * checks type and range, and writes the result last, so a refused value leaves the caller's
 * scalar, string or geometry default untouched. All problems go through fault, which also keeps
 * the count.
 */
#include "engine/armature/JsonFieldReader.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

JsonFieldReader::JsonFieldReader(std::string fileName, const char* logTag)
    : fileName_(std::move(fileName)), logTag_(logTag) {}

namespace {

// Depth of the deepest container in `text`, scanning strings so that brackets inside them are not counted.
// Stops early once `limit` is passed.
int containerDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so the quote in \" does
            // not end the string and a bracket after it is still not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
            if (depth > deepest) {
                deepest = depth;
                // With a limit of 32 the scan ends at the 33rd open container and returns 33,
                // which is enough for the caller to refuse the text.
                if (deepest > limit)
                    return deepest;
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket must not push the depth below zero, or later openings would
            // be undercounted. Malformed text like this is left for the parser to reject.
            if (depth > 0)
                --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<JsonFieldReader::Json> JsonFieldReader::parse(std::string_view text, std::size_t maxBytes,
                                                            int maxDepth) const {
    if (text.empty()) {
        fault("", "empty or unreadable file");
        return std::nullopt;
    }
    if (text.size() > maxBytes) {
        fault("", "file of " + std::to_string(text.size()) + " bytes is larger than the limit of " +
                      std::to_string(maxBytes));
        return std::nullopt;
    }
    // Done ahead of the parser because this scan needs only a few variables, however deep the text
    // nests.
    if (containerDepth(text, maxDepth) > maxDepth) {
        fault("", "nested deeper than " + std::to_string(maxDepth) + " levels");
        return std::nullopt;
    }
    // The null is the unused parser callback. With exceptions off, a syntax error comes back as a
    // discarded value, which has to be tested before the document is used.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        fault("", "not valid JSON");
        return std::nullopt;
    }
    return doc;
}

void JsonFieldReader::fault(std::string_view path, std::string_view message) const {
    // The counter is mutable, so the const accessors can record faults.
    ++faults_;
    if (path.empty()) {
        // A string_view need not end in a null character, so its length is passed along with the
        // pointer.
        logMessage(LogLevel::Warning, logTag_, "%s: %.*s", fileName_.c_str(),
                   static_cast<int>(message.size()), message.data());
    } else {
        logMessage(LogLevel::Warning, logTag_, "%s: %.*s: %.*s", fileName_.c_str(),
                   static_cast<int>(path.size()), path.data(), static_cast<int>(message.size()),
                   message.data());
    }
}

std::string JsonFieldReader::fieldPath(std::string_view path, const char* key) {
    std::string out;
    // Room for the dot and a short key; a longer key only makes the string grow.
    out.reserve(path.size() + 16);
    out.append(path);
    // A field of the root object has an empty path and gets no leading dot: "" and "name" give
    // "name", while "bones[2]" and "x" give "bones[2].x".
    if (!out.empty())
        out.push_back('.');
    out.append(key);
    return out;
}

std::string JsonFieldReader::elementPath(std::string_view path, const char* key, std::size_t index) {
    std::string out = fieldPath(path, key);
    out.push_back('[');
    out.append(std::to_string(index));
    out.push_back(']');
    return out;
}

const JsonFieldReader::Json* JsonFieldReader::find(const Json& obj, const char* key) {
    // A value that is not an object counts as having no fields, so optional fields keep their
    // defaults and required ones are reported as missing. An explicit JSON null in an object is
    // present, and fails the type check of the accessor instead.
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The result is what the accessor itself returns: true for an absent optional field, false after a
// fault for a required one.
bool JsonFieldReader::missing(const char* key, std::string_view path, bool required) const {
    if (!required)
        return true;
    fault(fieldPath(path, key), "required field is missing");
    return false;
}

namespace {

// Any finite double as short text (no integer conversion, which is undefined beyond the integer range).
std::string numberText(double d) {
    // Ten significant digits with sign and exponent take at most 17 characters, as in
    // -1.797693135e+308, so the text is never cut.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", d);
    return buffer;
}

// May write out even when it returns false, which is why callers pass a local variable and not
// their own output.
bool finiteNumber(const nlohmann::json& v, double& out) {
    if (!v.is_number())
        return false;
    out = v.get<double>();
    return std::isfinite(out);
}

}  // namespace

bool JsonFieldReader::number(const Json& obj, const char* key, std::string_view path, float& out, float min,
                             float max, bool required) const {
    const Json* v = find(obj, key);
    if (!v)
        return missing(key, path, required);
    double d = 0.0;
    if (!finiteNumber(*v, d)) {
        fault(fieldPath(path, key), "expected a number");
        return false;
    }
    // The comparison is made in double, before any precision is lost.
    if (d < min || d > max) {
        fault(fieldPath(path, key),
              "value " + numberText(d) + " outside " + numberText(min) + ".." + numberText(max));
        return false;
    }
    // Rounding to float cannot leave the range, since both bounds are floats themselves.
    out = static_cast<float>(d);
    return true;
}

bool JsonFieldReader::integer(const Json& obj, const char* key, std::string_view path, int& out, int min,
                              int max, bool required) const {
    const Json* v = find(obj, key);
    if (!v)
        return missing(key, path, required);
    double d = 0.0;
    // Judged by value, not spelling: 3 and 3.0 both pass, 3.5 does not.
    if (!finiteNumber(*v, d) || std::floor(d) != d) {
        fault(fieldPath(path, key), "expected an integer");
        return false;
    }
    // Must come before the cast, because converting a double outside the range of int is
    // undefined.
    if (d < min || d > max) {
        fault(fieldPath(path, key),
              "value " + numberText(d) + " outside " + std::to_string(min) + ".." + std::to_string(max));
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

bool JsonFieldReader::boolean(const Json& obj, const char* key, std::string_view path, bool& out,
                              bool required) const {
    const Json* v = find(obj, key);
    if (!v)
        return missing(key, path, required);
    // Numbers are not converted, so 0 and 1 are refused here.
    if (!v->is_boolean()) {
        fault(fieldPath(path, key), "expected true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool JsonFieldReader::string(const Json& obj, const char* key, std::string_view path, std::string& out,
                             bool required, bool nonEmpty) const {
    const Json* v = find(obj, key);
    if (!v)
        return missing(key, path, required);
    if (!v->is_string()) {
        fault(fieldPath(path, key), "expected a string");
        return false;
    }
    // Held by reference, so an overlong string is refused without being copied.
    const auto& s = v->get_ref<const std::string&>();
    // Counts bytes after escapes are decoded, so a non-ASCII character uses up more than one.
    if (s.size() > kMaxStringBytes) {
        fault(fieldPath(path, key), "string longer than " + std::to_string(kMaxStringBytes) + " bytes");
        return false;
    }
    if (nonEmpty && s.empty()) {
        fault(fieldPath(path, key), "must not be empty");
        return false;
    }
    out = s;
    return true;
}

bool JsonFieldReader::point(const Json& obj, const char* key, std::string_view path, Point& out,
                            bool required) const {
    const Json* v = find(obj, key);
    if (!v)
        return missing(key, path, required);
    double x = 0.0;
    double y = 0.0;
    // The order matters: the array and size tests guard the indexing, and x and y are compared
    // only once both have been read. The limit itself is accepted, so [-1000000, 0] passes.
    if (!v->is_array() || v->size() != 2 || !finiteNumber((*v)[0], x) || !finiteNumber((*v)[1], y) ||
        std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) {
        fault(fieldPath(path, key), "expected [x, y] of finite numbers within +-1e6");
        return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool JsonFieldReader::size(const Json& obj, const char* key, std::string_view path, Size& out,
                           bool required) const {
    const Json* v = find(obj, key);
    if (!v)
        return missing(key, path, required);
    double w = 0.0;
    double h = 0.0;
    // Same guarding order as in point, but negative values are refused. Zero is allowed, so an
    // empty size such as [0, 0] is valid.
    if (!v->is_array() || v->size() != 2 || !finiteNumber((*v)[0], w) || !finiteNumber((*v)[1], h) ||
        w < 0.0 || h < 0.0 || w > kMaxCoordinate || h > kMaxCoordinate) {
        fault(fieldPath(path, key), "expected [width, height] of numbers within 0..1e6");
        return false;
    }
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

bool JsonFieldReader::color(const Json& obj, const char* key, std::string_view path, Color& out,
                            bool withAlpha, bool required) const {
    const Json* v = find(obj, key);
    if (!v)
        return missing(key, path, required);
    const std::size_t n = withAlpha ? 4 : 3;
    bool ok = v->is_array() && v->size() == n;
    // Starting from the current colour keeps alpha when only three channels are read: [255, 128,
    // 0] over an alpha of 200 gives 255, 128, 0, 200.
    unsigned char channels[4] = {out.r, out.g, out.b, out.a};
    // Stops at the first bad channel. The channels collect in the local array, so out is never
    // left half changed.
    for (std::size_t i = 0; ok && i < n; ++i) {
        double d = 0.0;
        // The range test also makes the cast to unsigned char below well defined.
        ok = finiteNumber((*v)[i], d) && std::floor(d) == d && d >= 0.0 && d <= 255.0;
        if (ok)
            channels[i] = static_cast<unsigned char>(d);
    }
    if (!ok) {
        fault(fieldPath(path, key), withAlpha ? "expected [r, g, b, a] of integers 0..255"
                                              : "expected [r, g, b] of integers 0..255");
        return false;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool JsonFieldReader::array(const Json& obj, const char* key, std::string_view path, const Json*& out,
                            std::size_t maxCount, bool required) const {
    // Unlike the scalar accessors, this one drops the caller's earlier value, so out is null
    // unless a valid array was found. A true result alone does not mean there is an array;
    // optional ones need a null check.
    out = nullptr;
    const Json* v = find(obj, key);
    if (!v)
        return missing(key, path, required);
    if (!v->is_array()) {
        fault(fieldPath(path, key), "expected an array");
        return false;
    }
    // Exactly maxCount elements are still accepted.
    if (v->size() > maxCount) {
        fault(fieldPath(path, key),
              std::to_string(v->size()) + " elements, more than the limit of " + std::to_string(maxCount));
        return false;
    }
    // Points into the parsed document, not to a copy, so it is valid only while that document
    // lives and is not modified.
    out = v;
    return true;
}

bool JsonFieldReader::object(const Json& obj, const char* key, std::string_view path, const Json*& out,
                             bool required) const {
    // Cleared first as in array, with the same need for a null check and the same lifetime. An
    // empty object is accepted.
    out = nullptr;
    const Json* v = find(obj, key);
    if (!v)
        return missing(key, path, required);
    if (!v->is_object()) {
        fault(fieldPath(path, key), "expected an object");
        return false;
    }
    out = v;
    return true;
}

}  // namespace engine
