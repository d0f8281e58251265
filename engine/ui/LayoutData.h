#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/armature/Tween.h"
#include "engine/base/Geometry.h"

namespace engine {

// Validated content of a layout file (docs/formats/layout.md). Plain values: the file reader fills them,
// the layout builder turns them into nodes.

enum class WidgetKind {
    Node,
    Sprite,
    Panel,
    Image,
    Button,
    Text,
    BitmapText,
    CheckBox,
    LoadingBar,
    ScrollView,
    Progress,
    Layout,
};

enum class TextAlign { Left, Center, Right };
enum class BarDirection { LeftToRight, RightToLeft };
enum class ScrollDirection { Vertical, Horizontal, Both };
enum class ProgressType { Radial, Horizontal, Vertical };

struct LayoutNodeData {
    WidgetKind kind = WidgetKind::Node;
    std::string name;
    int tag = -1;
    Point position;
    Point anchor;              // the kind's default when absent in the file
    std::optional<Size> size;  // absent: the kind's natural size (picture, text)
    Point scale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees, clockwise
    bool visible = true;
    Color color = Color::white();  // alpha unused; see opacity
    int opacity = 255;
    int z = 0;
    bool touchEnabled = false;  // the kind's default when absent in the file

    // Pictures: sprite-frame names or picture file paths; "" for none.
    std::string picture;             // sprite, image, loading bar, progress; the normal picture of a button
    std::string picturePressed;      // button
    std::string pictureDisabled;     // button
    std::string background;          // check box
    std::string backgroundSelected;  // check box
    std::string cross;               // check box
    std::string backgroundPicture;   // panel, scroll view
    std::optional<Color> backgroundColor;  // panel, scroll view (with alpha)
    bool clipping = false;                 // panel, scroll view

    std::string text;  // text, bitmap text; the title of a button
    std::string font;  // TTF path (text, button title) or bitmap-font path (bitmap text); "" = default font
    float fontSize = 20.0f;  // points: text size, or a button's title size
    Color titleColor = Color::white();
    TextAlign align = TextAlign::Left;

    bool enabled = true;     // button, check box
    bool bright = true;      // button
    bool selected = false;   // check box
    float percent = 100.0f;  // loading bar (default 100), progress (default 0)
    BarDirection barDirection = BarDirection::LeftToRight;
    ProgressType progressType = ProgressType::Radial;
    bool reverse = false;

    std::optional<Size> innerSize;  // scroll view
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    bool bounce = false;

    std::string file;                            // nested layout file
    std::unique_ptr<LayoutNodeData> nestedRoot;  // the nested file's root, when it could be read

    std::vector<LayoutNodeData> children;
};

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Color, Visible, Picture };

struct TimelineKeyframe {
    int frame = 0;
    float value[3] = {0.0f, 0.0f,
                      0.0f};  // position/scale: x, y; rotation, opacity: [0]; colour: r, g, b 0..255
    bool flag = false;        // visible
    std::string picture;      // picture
    TweenType tween = TweenType::Linear;
};

struct TimelineTrack {
    std::string node;  // resolved by name in the built tree
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKeyframe> keyframes;  // not empty, strictly increasing frames
};

struct TimelineEventData {
    int frame = 0;
    std::string name;
};

struct TimelineData {
    float fps = 60.0f;
    int duration = 0;  // frames
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineEventData> events;  // sorted by frame (stable)
};

struct LayoutFileData {
    std::string fileName;
    std::vector<std::string> sheets;  // of this file and of every nested file, in reading order
    LayoutNodeData root;
    TimelineData timeline;
    int nodeCount = 0;  // nodes in the whole tree, nested files included
};

}  // namespace engine
