/*
 * Stores and converts dictionary values. The type tag says which field counts: bools and integers
 * share int_, while lists and maps live behind owning pointers, so copying a value copies its
 * whole tree. Const reads fall back to shared empty objects and leave the value unchanged; list()
 * and map() may replace its contents.
 */
#include "engine/base/Value.h"

#include <cstdlib>

namespace engine {

namespace {
const ValueList kEmptyList;
const ValueMap kEmptyMap;
const Value kNull;
}  // namespace

Value::Value(ValueList v) : type_(Type::List), list_(std::make_unique<ValueList>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other)
    : type_(other.type_), int_(other.int_), real_(other.real_), string_(other.string_) {
    if (other.list_)
        list_ = std::make_unique<ValueList>(*other.list_);
    if (other.map_)
        map_ = std::make_unique<ValueMap>(*other.map_);
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is finished before the old content goes, so a value can be assigned from one of
        // its own children.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return int_ != 0;
        case Type::Real:
            return real_ != 0.0;
        case Type::String:
            // The match is exact: "True" and "2" both read as false.
            return string_ == "true" || string_ == "1" || string_ == "yes";
        default:
            return false;
    }
}

std::int64_t Value::asInt() const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return int_;
        case Type::Real:
            // The fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
            return static_cast<std::int64_t>(real_);
        case Type::String:
            // Reads the leading number and ignores the rest: "12abc" gives 12 and "abc" gives 0.
            return std::strtoll(string_.c_str(), nullptr, 10);
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return static_cast<double>(int_);
        case Type::Real:
            return real_;
        case Type::String:
            return std::strtod(string_.c_str(), nullptr);
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool:
            return int_ ? "true" : "false";
        case Type::Integer:
            return std::to_string(int_);
        case Type::Real: {
            char buffer[64];
            // Nine significant digits bring any float back unchanged but can shorten a double:
            // 1234567.891 becomes "1234567.89".
            std::snprintf(buffer, sizeof buffer, "%.9g", real_);
            return buffer;
        }
        case Type::String:
            return string_;
        default:
            return {};
    }
}

const ValueList& Value::asList() const {
    return list_ ? *list_ : kEmptyList;
}
const ValueMap& Value::asMap() const {
    return map_ ? *map_ : kEmptyMap;
}

ValueList& Value::list() {
    // Converting discards what the value held before, even a container of the other kind.
    if (type_ != Type::List)
        *this = Value(ValueList{});
    return *list_;
}

ValueMap& Value::map() {
    if (type_ != Type::Map)
        *this = Value(ValueMap{});
    return *map_;
}

const Value& Value::operator[](const std::string& key) const {
    if (!map_)
        return kNull;
    // find() leaves the map alone on a miss, where std::map's own operator[] would insert the key.
    auto it = map_->find(key);
    return it == map_->end() ? kNull : it->second;
}

bool Value::has(const std::string& key) const {
    return map_ && map_->count(key) != 0;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place here: integer 1 and real 1.0 are unequal, though both read as 1
    // through asInt().
    if (type_ != other.type_)
        return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
        case Type::Integer:
            return int_ == other.int_;
        case Type::Real:
            return real_ == other.real_;
        case Type::String:
            return string_ == other.string_;
        case Type::List:
            // Compares element by element through this same operator, so nested containers are
            // compared in depth.
            return asList() == other.asList();
        case Type::Map:
            return asMap() == other.asMap();
    }
    return false;
}

}  // namespace engine
