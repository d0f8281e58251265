/*
 * Builds a tree of property-list values and prints it as XML. The static makers set the kind and
 * the one field that belongs to it; set and push both append to the same item list, and writeTo
 * walks it recursively by kind. The number and point helpers serve this writer and callers that
 * need coordinates as text.
 */
#include "Plist.h"

#include <cmath>
#include <cstdio>

Plist Plist::string(std::string s) {
    Plist p;
    p.kind_ = Kind::String;
    p.text_ = std::move(s);
    return p;
}
Plist Plist::integer(long long v) {
    Plist p;
    p.kind_ = Kind::Integer;
    p.integer_ = v;
    return p;
}
Plist Plist::real(double v) {
    Plist p;
    p.kind_ = Kind::Real;
    p.real_ = v;
    return p;
}
Plist Plist::boolean(bool v) {
    Plist p;
    p.kind_ = Kind::Bool;
    p.bool_ = v;
    return p;
}
Plist Plist::array() {
    Plist p;
    p.kind_ = Kind::Array;
    return p;
}
Plist Plist::dict() {
    // A default-built value is already an empty dictionary.
    return Plist();
}

Plist& Plist::set(const std::string& key, Plist value) {
    // Appends without looking for the key, so each key must be set once. The returned reference
    // holds only until the next append to the same container, which may move its items.
    items_.emplace_back(key, std::move(value));
    return items_.back().second;
}

Plist& Plist::push(Plist value) {
    // Array items carry an empty key, which writeTo skips.
    items_.emplace_back(std::string(), std::move(value));
    return items_.back().second;
}

namespace {
void escape(std::string& out, const std::string& s) {
    // Only the XML special characters change; other bytes, including UTF-8 sequences, pass through
    // as they are.
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}
void indent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
}
}  // namespace

std::string numberText(double v, int digits) {
    const double scale = std::pow(10.0, digits);
    double r = std::round(v * scale) / scale;
    // A tiny negative such as -0.00001 rounds to -0, which equals 0 and is replaced by plain 0.
    if (r == 0)
        r = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, r);
    std::string s = buf;
    // Zeros are cut only after a decimal point, so 10 with no decimals stays "10". With four
    // digits, 0.5 goes from "0.5000" to "0.5", and 12 from "12.0000" through "12." to "12".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    return s;
}

std::string pointText(double x, double y) {
    return std::string("{").append(numberText(x)).append(",").append(numberText(y)).append("}");
}

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

void Plist::writeTo(std::string& out, int depth) const {
    // A value starts at the current position, since its parent has already written the indent and
    // key; only the lines inside a container and its closing tag are indented here.
    switch (kind_) {
        case Kind::String:
            out += "<string>";
            escape(out, text_);
            out += "</string>";
            break;
        case Kind::Integer:
            out += "<integer>" + std::to_string(integer_) + "</integer>";
            break;
        case Kind::Real:
            out += "<real>" + numberText(real_, 6) + "</real>";
            break;
        case Kind::Bool:
            out += bool_ ? "<true/>" : "<false/>";
            break;
        case Kind::Array:
        case Kind::Dict: {
            const bool isDict = kind_ == Kind::Dict;
            out += isDict ? "<dict>" : "<array>";
            // An empty container stays on one line.
            if (items_.empty()) {
                out += isDict ? "</dict>" : "</array>";
                break;
            }
            out += "\n";
            for (const auto& [key, value] : items_) {
                indent(out, depth + 1);
                if (isDict) {
                    out += "<key>";
                    escape(out, key);
                    out += "</key>";
                }
                value.writeTo(out, depth + 1);
                out += "\n";
            }
            indent(out, depth);
            out += isDict ? "</dict>" : "</array>";
            break;
        }
    }
}

std::string Plist::document() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeTo(out, 0);
    out += "\n</plist>\n";
    return out;
}
