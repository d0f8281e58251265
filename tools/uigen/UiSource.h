// The readable layout sources in res/ui/: one ".ui" file per layout, plus shared styles. The form is
// described in docs/ui.md; uigen turns it into the engine's JSON layout files (docs/formats/layout.md).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace uigen {

// key=value pairs of one line, in the order written (values unquoted, "\n" turned into a line break).
using Props = std::vector<std::pair<std::string, std::string>>;

const std::string* findProp(const Props& props, const std::string& key);

struct Widget {
    std::string kind;  // source kind: node sprite panel image button text bmtext checkbox loadingbar ...
    std::string name;  // "" for unnamed nodes
    Props props;       // styles already merged in (the widget's own values win)
    std::vector<Widget> children;
    int line = 0;
};

struct Keyframe {
    int frame = 0;
    std::string value;  // "x,y", "s", "sx,sy", "255", "true"...
    std::string tween;  // "" = linear
};

struct Track {
    std::string node;
    std::string property;
    std::vector<Keyframe> keys;
    int line = 0;
};

struct Timeline {
    double fps = 60;
    int duration = 0;
    std::vector<Track> tracks;
    std::vector<std::pair<int, std::string>> events;
};

struct LayoutSource {
    std::string file;    // the name the game loads, e.g. "MainMapScene.csb"
    std::string source;  // the .ui path, for messages
    Widget root;
    std::optional<Timeline> timeline;
};

class StyleBook {
  public:
    // Reads "style NAME key=value..." lines; other lines are errors.
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    void add(const std::string& name, Props props) { styles_[name] = std::move(props); }
    [[nodiscard]] const Props* find(const std::string& name) const;

  private:
    std::map<std::string, Props> styles_;
};

// Parses one .ui source. Styles named by widgets must be in `styles` or defined earlier in the file.
std::optional<LayoutSource> parseLayoutSource(const std::string& text, const std::string& fileName,
                                              StyleBook& styles, std::string& error);

// Splits a line into words; a word may hold a quoted part (title="开始 游戏") with \" and \n escapes.
bool splitLine(const std::string& line, std::vector<std::string>& words, std::string& error);

}  // namespace uigen
