#pragma once

#include <string>
#include <string_view>
#include <vector>

// The enemy script of a level record: map segments separated by '#', groups of a segment by '@', entries
// of a group by '-'. Every entry is "{{enemy,level},{count,mode}}" with decimal integers; `enemy` is a
// record index of the enemy section (0..15), `level` and `count` are at least 1, and `mode` says where
// the enemies come in (1 in screen with an effect, 2 from the left edge, 3 from the right edge, anything
// else in screen without an effect).
struct LevelScriptEntry {
    int enemy = 0;
    int level = 0;
    int count = 0;
    int mode = 0;
};

struct LevelScriptSegment {
    std::vector<std::vector<LevelScriptEntry>> groups;
};

class LevelScript {
  public:
    // Parses `script`. False, with what is wrong and which entry in `why`, when the text does not follow the
    // grammar or an entry's enemy, level or count is out of range.
    [[nodiscard]] static bool parse(std::string_view script, std::vector<LevelScriptSegment>& segments,
                                    std::string& why);
};
