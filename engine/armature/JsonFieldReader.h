#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"

namespace engine {

// Checked access to the fields of an untrusted JSON document (armature and layout files).
//
// Every accessor takes the object, the key and the object's path in the document ("armatures[0].bones[2]")
// and returns false after one log line "FILE: PATH.KEY: problem" when the field is present but of the wrong
// type or outside its range, or when a required field is absent. An absent optional field leaves `out` as
// it was (the caller's default) and returns true. Nothing here throws.
class JsonFieldReader {
  public:
    using Json = nlohmann::json;

    // `fileName` names the file in log lines; `logTag` is the log tag ("armature", "layout").
    JsonFieldReader(std::string fileName, const char* logTag);

    // Parses `text`, refusing more than `maxBytes` bytes or containers nested deeper than `maxDepth` before
    // any allocation for the tree. Returns nullopt after a log line when refused or not JSON.
    [[nodiscard]] std::optional<Json> parse(std::string_view text, std::size_t maxBytes, int maxDepth) const;

    // Logs "FILE: PATH: message" (PATH left out when empty) and counts the fault.
    void fault(std::string_view path, std::string_view message) const;
    [[nodiscard]] int faultCount() const { return faults_; }
    [[nodiscard]] const std::string& fileName() const { return fileName_; }

    // Numbers must be finite and inside [min, max]. Integers must have an integral value.
    bool number(const Json& obj, const char* key, std::string_view path, float& out, float min, float max,
                bool required = false) const;
    bool integer(const Json& obj, const char* key, std::string_view path, int& out, int min, int max,
                 bool required = false) const;
    bool boolean(const Json& obj, const char* key, std::string_view path, bool& out,
                 bool required = false) const;
    // `nonEmpty` refuses "" when the field is present. Strings longer than kMaxStringBytes are refused.
    bool string(const Json& obj, const char* key, std::string_view path, std::string& out,
                bool required = false, bool nonEmpty = false) const;
    // [x, y] with both finite and |v| <= kMaxCoordinate.
    bool point(const Json& obj, const char* key, std::string_view path, Point& out,
               bool required = false) const;
    // [w, h] with both in 0..kMaxCoordinate.
    bool size(const Json& obj, const char* key, std::string_view path, Size& out,
              bool required = false) const;
    // [r, g, b] (alpha left unchanged) or [r, g, b, a] when `withAlpha`; integers 0..255.
    bool color(const Json& obj, const char* key, std::string_view path, Color& out, bool withAlpha,
               bool required = false) const;
    // The array under `key`, or null when absent (returns true) or invalid (returns false after a log line).
    // Refuses more than `maxCount` elements.
    bool array(const Json& obj, const char* key, std::string_view path, const Json*& out,
               std::size_t maxCount, bool required = false) const;
    // The object under `key`, or null when absent.
    bool object(const Json& obj, const char* key, std::string_view path, const Json*& out,
                bool required = false) const;

    // Element path helper: "path.key[index]".
    [[nodiscard]] static std::string elementPath(std::string_view path, const char* key, std::size_t index);
    [[nodiscard]] static std::string fieldPath(std::string_view path, const char* key);

    static constexpr float kMaxCoordinate = 1.0e6f;
    static constexpr std::size_t kMaxStringBytes = 64 * 1024;

  private:
    // Looks `key` up in `obj` (which must be an object). Null when absent.
    [[nodiscard]] static const Json* find(const Json& obj, const char* key);
    bool missing(const char* key, std::string_view path, bool required) const;

    std::string fileName_;
    const char* logTag_;
    mutable int faults_ = 0;
};

}  // namespace engine
