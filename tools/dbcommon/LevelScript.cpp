/*
 * Turns a level's script into nested segments, groups and entries by cutting it at '#', then '@',
 * then '-', and checks each entry's ranges. Parsing stops at the first bad entry. What was built
 * up to then stays in `segments`, so the result is meaningful only when true comes back.
 */
#include "tools/dbcommon/LevelScript.h"

#include <charconv>

#include "Classes/GameBLL/DatabaseSection.h"

namespace {

// Empty parts are kept: "a##b" gives three and an empty text gives one. A doubled separator or an
// empty script therefore reaches parseEntry as an empty entry and is refused.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// from_chars stops at the first character it cannot use, so the end pointer is compared too: "1.5"
// and "3 " are refused.
bool parseInt(std::string_view text, int& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// "{A,B}" into two integers.
bool parsePair(std::string_view text, int& a, int& b) {
    if (text.size() < 5 || text.front() != '{' || text.back() != '}')
        return false;
    const std::vector<std::string_view> parts = splitAt(text.substr(1, text.size() - 2), ',');
    return parts.size() == 2 && parseInt(parts[0], a) && parseInt(parts[1], b);
}

bool parseEntry(std::string_view text, LevelScriptEntry& entry, std::string& why) {
    // In "{{3,2},{5,1}}", the shortest entry at 13 characters, `middle` is 5: the first pair is 5
    // characters from 1, the second 13 - 5 - 3 = 5 characters from 7.
    const size_t middle = text.find("},{");
    if (text.size() < 13 || text.substr(0, 2) != "{{" || text.substr(text.size() - 2) != "}}" ||
        middle == std::string_view::npos || !parsePair(text.substr(1, middle), entry.enemy, entry.level) ||
        !parsePair(text.substr(middle + 2, text.size() - middle - 3), entry.count, entry.mode)) {
        why = "is not {{enemy,level},{count,mode}} with whole numbers";
        return false;
    }
    const int enemies = static_cast<int>(kEnemySection.count);
    if (entry.enemy < 0 || entry.enemy >= enemies) {
        why = "names enemy " + std::to_string(entry.enemy) + ", not one of 0.." + std::to_string(enemies - 1);
        return false;
    }
    if (entry.level < 1 || entry.count < 1) {
        why = "needs a level and a count of at least 1";
        return false;
    }
    return true;
}

}  // namespace

bool LevelScript::parse(std::string_view script, std::vector<LevelScriptSegment>& segments,
                        std::string& why) {
    segments.clear();
    for (std::string_view segmentText : splitAt(script, '#')) {
        LevelScriptSegment& segment = segments.emplace_back();
        for (std::string_view groupText : splitAt(segmentText, '@')) {
            std::vector<LevelScriptEntry>& group = segment.groups.emplace_back();
            for (std::string_view entryText : splitAt(groupText, '-')) {
                std::string what;
                // The entry joins its group before it is parsed, so a refused one remains there as
                // the last element.
                if (!parseEntry(entryText, group.emplace_back(), what)) {
                    why = "entry \"" + std::string(entryText) + "\" " + what;
                    return false;
                }
            }
        }
    }
    return true;
}
