#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A property-list value for writing (docs/formats/plist.md). Dictionaries keep their insertion order, so the
// written text is the same on every run.
class Plist {
  public:
    enum class Kind { String, Integer, Real, Bool, Array, Dict };

    static Plist string(std::string s);
    static Plist integer(long long v);
    static Plist real(double v);
    static Plist boolean(bool v);
    static Plist array();
    static Plist dict();

    // Dictionary: appends key -> value and returns the stored value.
    Plist& set(const std::string& key, Plist value);
    // Array: appends a value and returns it.
    Plist& push(Plist value);

    // The whole document with the XML header and the plist element.
    [[nodiscard]] std::string document() const;

  private:
    void writeTo(std::string& out, int depth) const;

    Kind kind_ = Kind::Dict;
    std::string text_;
    long long integer_ = 0;
    double real_ = 0;
    bool bool_ = false;
    std::vector<std::pair<std::string, Plist>> items_;  // keys empty for arrays
};

// "{x,y}" and "{{x,y},{w,h}}" as written in sheet and particle files.
std::string pointText(double x, double y);
std::string rectText(int x, int y, int w, int h);
// A number with at most `digits` decimals and no trailing zeros ("0.5", "12").
std::string numberText(double v, int digits = 4);
