/*
 * Finds values in a JSON dump and compares them with values written as text in a script. find()
 * follows a path to the actual value, parseValue() gives the script's text a JSON type, and
 * compare() judges the two and words the reason for a failure. The UTF-8 functions replace
 * malformed bytes; parseValue() does this to its strings just as makeValidUtf8() does to a dump,
 * so both sides still match when the same bad bytes were in each. Nothing is kept between calls.
 */
#include "engine/testing/DumpQuery.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Nine digits at most always fit a 32-bit size. `-1` fails because an unsigned from_chars takes no
// sign, and `1a` because not all of it is read.
bool isIndex(const std::string& s, std::size_t& out) {
    if (s.empty() || s.size() > 9)
        return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when the first byte does not start
// one.
std::size_t sequenceLength(std::string_view s) {
    // `s` must not be empty. The cast matters where char is signed: bytes from 0x80 up would be
    // negative and fail the range tests.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The range allowed for the second byte, narrowed below for four lead bytes. E0 80 80, for
    // example, is refused since 80 is under A0.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong below U+0800
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // overlong below U+10000
        if (lead == 0xF4)
            high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    // Only the second byte has special limits; later ones take the plain continuation range.
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

}  // namespace

std::string DumpQuery::validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = sequenceLength(text);
        if (n == 0) {
            // One replacement per bad byte, moving on by a single byte so that good text after a
            // cut sequence survives: E2 82 41 becomes two U+FFFD and then "A". The result can be
            // longer than the input, as one byte turns into three.
            out += "\xEF\xBF\xBD";
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

void DumpQuery::makeValidUtf8(nlohmann::json& value) {
    if (value.is_string()) {
        auto& s = value.get_ref<nlohmann::json::string_t&>();
        std::string valid = validUtf8(s);
        if (valid != s)
            s = std::move(valid);
    } else if (value.is_array()) {
        for (auto& item : value)
            makeValidUtf8(item);
    } else if (value.is_object()) {
        bool keysValid = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            makeValidUtf8(it.value());
            if (validUtf8(it.key()) != it.key())
                keysValid = false;
        }
        // Keys of a JSON object cannot be changed in place, so the object is rebuilt, with values
        // already cleaned by the loop above. Keys that become equal through the replacement share
        // one entry, and the last one visited stays.
        if (!keysValid) {
            nlohmann::json fixed = nlohmann::json::object();
            for (auto it = value.begin(); it != value.end(); ++it)
                fixed[validUtf8(it.key())] = std::move(it.value());
            value = std::move(fixed);
        }
    }
}

std::string DumpQuery::text(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

const nlohmann::json* DumpQuery::find(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* at = &root;
    std::size_t start = 0;
    // `<=` lets an empty last segment count: `a.` looks for the key "" inside a and does not
    // return a itself.
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string segment = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        std::size_t index = 0;
        // Objects come first, so a segment of digits is an ordinary key there and an index only in
        // an array.
        if (at->is_object()) {
            auto it = at->find(segment);
            if (it == at->end())
                return nullptr;
            at = &*it;
        } else if (at->is_array() && isIndex(segment, index)) {
            if (index >= at->size())
                return nullptr;
            at = &(*at)[index];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return at;
}

nlohmann::json DumpQuery::parseValue(const std::string& text) {
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    if (text == "null")
        return nullptr;
    // Tested before numbers, so `"12"` stays a string. A lone quote is too short to count as
    // quoted. Escapes are not processed: a backslash stays in the string.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return validUtf8(std::string_view(text).substr(1, text.size() - 2));
    double number = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, number);
    if (ec == std::errc() && ptr == end && begin != end && std::isfinite(number))
        return number;
    return validUtf8(text);
}

bool DumpQuery::compare(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected,
                        std::string& reason) {
    bool holds = false;
    // A string that reads as a number (a label showing "-123") compares with a number as that number.
    auto asNumber = [](const nlohmann::json& v) {
        if (v.is_string()) {
            nlohmann::json parsed = parseValue(v.get<std::string>());
            if (parsed.is_number())
                return parsed;
        }
        return v;
    };
    // Converted only when the other side is a number. Two strings stay strings, so "10" and "10.0"
    // are not equal.
    const nlohmann::json a0 = actual.is_string() && expected.is_number() ? asNumber(actual) : actual;
    const nlohmann::json b0 = expected.is_string() && actual.is_number() ? asNumber(expected) : expected;
    if (a0.is_number() && b0.is_number()) {
        // Integers and floats meet as double, so a stored 3 equals a scripted 3.0.
        double a = a0.get<double>();
        double b = b0.get<double>();
        if (op == "==")
            holds = a == b;
        else if (op == "!=")
            holds = a != b;
        else if (op == "<")
            holds = a < b;
        else if (op == "<=")
            holds = a <= b;
        else if (op == ">")
            holds = a > b;
        else if (op == ">=")
            holds = a >= b;
        else {
            reason = "unknown comparison '" + op + "'";
            return false;
        }
    } else if (op == "==" || op == "!=") {
        // Holds when equality is what was asked for: unequal values with != give false == false,
        // which is true.
        holds = (a0 == b0) == (op == "==");
    } else {
        reason = "cannot order " + text(actual) + " against " + text(expected);
        return false;
    }
    if (!holds)
        reason = "value is " + text(actual) + ", expected " + op + " " + text(expected);
    return holds;
}

}  // namespace engine
