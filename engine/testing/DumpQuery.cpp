#include "engine/testing/DumpQuery.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

bool isIndex(const std::string& s, std::size_t& out) {
    if (s.empty() || s.size() > 9)
        return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

const nlohmann::json* DumpQuery::find(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* at = &root;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string segment = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        std::size_t index = 0;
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
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    double number = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, number);
    if (ec == std::errc() && ptr == end && begin != end && std::isfinite(number))
        return number;
    return text;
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
    const nlohmann::json a0 = actual.is_string() && expected.is_number() ? asNumber(actual) : actual;
    const nlohmann::json b0 = expected.is_string() && actual.is_number() ? asNumber(expected) : expected;
    if (a0.is_number() && b0.is_number()) {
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
        holds = (a0 == b0) == (op == "==");
    } else {
        reason = "cannot order " + actual.dump() + " against " + expected.dump();
        return false;
    }
    if (!holds)
        reason = "value is " + actual.dump() + ", expected " + op + " " + expected.dump();
    return holds;
}

}  // namespace engine
