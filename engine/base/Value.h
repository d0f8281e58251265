#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueMap = std::map<std::string, Value>;
using ValueList = std::vector<Value>;

// A variant for dictionary (property-list) files: null, bool, integer, real, string, list or map.
// Reading a value as another type converts where that is meaningful (numbers and numeric strings),
// otherwise gives the type's zero value; it never throws.
class Value {
  public:
    enum class Type { Null, Bool, Integer, Real, String, List, Map };

    Value() = default;
    Value(bool v) : type_(Type::Bool), int_(v ? 1 : 0) {}                 // NOLINT
    Value(int v) : type_(Type::Integer), int_(v) {}                       // NOLINT
    Value(std::int64_t v) : type_(Type::Integer), int_(v) {}              // NOLINT
    Value(float v) : type_(Type::Real), real_(v) {}                       // NOLINT
    Value(double v) : type_(Type::Real), real_(v) {}                      // NOLINT
    Value(const char* v) : type_(Type::String), string_(v ? v : "") {}    // NOLINT
    Value(std::string v) : type_(Type::String), string_(std::move(v)) {}  // NOLINT
    Value(ValueList v);                                                   // NOLINT
    Value(ValueMap v);                                                    // NOLINT

    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value() = default;

    [[nodiscard]] Type type() const { return type_; }
    [[nodiscard]] bool isNull() const { return type_ == Type::Null; }
    [[nodiscard]] bool isMap() const { return type_ == Type::Map; }
    [[nodiscard]] bool isList() const { return type_ == Type::List; }
    [[nodiscard]] bool isString() const { return type_ == Type::String; }
    [[nodiscard]] bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    [[nodiscard]] bool asBool() const;
    [[nodiscard]] std::int64_t asInt() const;
    [[nodiscard]] double asDouble() const;
    [[nodiscard]] float asFloat() const { return static_cast<float>(asDouble()); }
    [[nodiscard]] std::string asString() const;

    // Containers: an empty one is returned for other types.
    [[nodiscard]] const ValueList& asList() const;
    [[nodiscard]] const ValueMap& asMap() const;
    // Mutable access converts a non-container value into an empty container of the asked type.
    ValueList& list();
    ValueMap& map();

    // Map lookup; a missing key (or a non-map) gives a shared null value.
    [[nodiscard]] const Value& operator[](const std::string& key) const;
    [[nodiscard]] bool has(const std::string& key) const;

    bool operator==(const Value& other) const;

  private:
    Type type_ = Type::Null;
    std::int64_t int_ = 0;
    double real_ = 0.0;
    std::string string_;
    std::unique_ptr<ValueList> list_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
