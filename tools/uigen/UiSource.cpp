/*
 * Turns the text of style and layout sources into property lists, a widget tree and an optional
 * timeline. Lines are first cut into words by splitLine(), which resolves quotes and comments, and
 * key=value words are then cut by readProps(). Styles are copied into a widget as its line is
 * read, so a style must be in the StyleBook before the first line that names it. Parsing stops at
 * the first bad line, with a message that holds the file name and line number.
 */
#include "UiSource.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace uigen {

namespace {

// The whole of `text` as a number; false for anything else (empty, trailing bytes, out of range).
bool readNumber(const std::string& text, int& out) {
    // Comparing ptr with the end rejects "12px", though out then already holds 12, so callers must
    // not use it after false. from_chars takes no leading blanks and no "+".
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

bool readNumber(const std::string& text, double& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also reads "inf" and "nan", which isfinite() turns away.
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty() && std::isfinite(out);
}

}  // namespace

// The first of several equal keys wins. The pointer leads into props and is good only while that
// list is unchanged.
const std::string* findProp(const Props& props, const std::string& key) {
    for (const auto& [k, v] : props) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

// Quotes may open in the middle of a word and vanish from it: text T title="a b" gives the three
// words text, T and title=a b. A bare "" gives an empty word, because the opening quote sets
// inWord.
bool splitLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::string cur;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size()) {
                char n = line[++i];
                cur += n == 'n' ? '\n' : n;
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) {
                words.push_back(cur);
                cur.clear();
                inWord = false;
            }
        } else if (c == '#' && !inWord) {
            // Only a "#" at the start of a word opens a comment, so color=#fff stays whole.
            break;  // comment
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quoted) {
        error = "unterminated quote";
        return false;
    }
    if (inWord) {
        words.push_back(cur);
    }
    return true;
}

namespace {

bool readProps(const std::vector<std::string>& words, size_t from, Props& props, std::string& error) {
    for (size_t i = from; i < words.size(); ++i) {
        // The first "=" splits the word, so a=b=c gives key a with value b=c. An empty value is
        // allowed, an empty key is not.
        auto eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "expected key=value, got '" + words[i] + "'";
            return false;
        }
        props.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
    }
    return true;
}

// Own values first in writing order, then style values the widget does not set itself.
Props mergeStyle(const Props& own, const Props& style) {
    Props out;
    for (const auto& kv : own) {
        if (kv.first != "style") {
            out.push_back(kv);
        }
    }
    // Own {style=s, size=1} with style {size=2, color=3} gives {size=1, color=3}. The lookup is in
    // out, so of a key doubled within the style only the first is kept.
    for (const auto& kv : style) {
        if (!findProp(out, kv.first)) {
            out.push_back(kv);
        }
    }
    return out;
}

const char* const kKinds[] = {"node",   "sprite",   "panel",      "image",      "button",   "text",
                              "bmtext", "checkbox", "loadingbar", "scrollview", "progress", "layout"};

bool isKind(const std::string& k) {
    for (const char* kind : kKinds) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

}  // namespace

const Props* StyleBook::find(const std::string& name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

bool StyleBook::parse(const std::string& text, const std::string& fileName, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int no = 0;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        ++no;
        if (!splitLine(line, words, error)) {
            error = fileName + ":" + std::to_string(no) + ": " + error;
            return false;
        }
        if (words.empty()) {
            continue;
        }
        Props props;
        if (words[0] != "style" || words.size() < 2 || !readProps(words, 2, props, error)) {
            error = fileName + ":" + std::to_string(no) + ": " +
                    (error.empty() ? "expected 'style NAME key=value...'" : error);
            return false;
        }
        // The base must stand on an earlier line. Its values are copied in, so redefining the base
        // later leaves this style as it was.
        if (const std::string* base = findProp(props, "style")) {
            const Props* b = find(*base);
            if (!b) {
                error = fileName + ":" + std::to_string(no) + ": unknown style '" + *base + "'";
                return false;
            }
            props = mergeStyle(props, *b);
        }
        styles_[words[1]] = props;
    }
    return true;
}

// The order of the branches matters: layout, style and timeline lines are recognised before the
// test for widget kinds, and track and event lines only while a timeline is open. Styles defined
// in the source are added to the caller's StyleBook and stay there after the return.
std::optional<LayoutSource> parseLayoutSource(const std::string& text, const std::string& fileName,
                                              StyleBook& styles, std::string& error) {
    LayoutSource out;
    out.source = fileName;
    std::istringstream in(text);
    std::string line;
    int no = 0;
    std::vector<std::string> words;
    // Stack of (indent, widget) for the open parents; the root has indent -1.
    std::vector<std::pair<int, Widget*>> stack;
    bool haveLayout = false, inTimeline = false;
    auto fail = [&](const std::string& why) {
        // why may be error itself; the new string is built in full before it is assigned, so the
        // old text is still there to be appended.
        error = fileName + ":" + std::to_string(no) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++no;
        if (!splitLine(line, words, error)) {
            return fail(error);
        }
        if (words.empty()) {
            continue;
        }
        int indent = 0;
        while (indent < static_cast<int>(line.size()) && line[indent] == ' ') {
            ++indent;
        }
        // A line with words has a character other than a space, so line[indent] lies within the
        // line.
        if (line[indent] == '\t') {
            return fail("indent with spaces, not tabs");
        }
        const std::string& head = words[0];
        if (head == "layout") {
            if (haveLayout || words.size() < 2) {
                return fail("one 'layout NAME.csb' line at the top");
            }
            haveLayout = true;
            out.file = words[1];
            out.root.kind = "node";
            out.root.line = no;
            if (!readProps(words, 2, out.root.props, error)) {
                return fail(error);
            }
            if (const std::string* k = findProp(out.root.props, "root")) {
                out.root.kind = *k;
            }
            const std::string* n = findProp(out.root.props, "name");
            // Without name= the root takes the file name up to its first dot: "MainMapScene.csb"
            // gives "MainMapScene".
            out.root.name = n ? *n : out.file.substr(0, out.file.find('.'));
            // Indent -1 is below any real indent, so the root stays at the bottom of the stack as
            // parent of the top-level widgets.
            stack = {{-1, &out.root}};
            continue;
        }
        if (!haveLayout) {
            return fail("the file starts with 'layout NAME.csb'");
        }
        if (head == "style") {
            Props props;
            if (words.size() < 2 || !readProps(words, 2, props, error)) {
                return fail(error.empty() ? "expected 'style NAME key=value...'" : error);
            }
            styles.add(words[1], props);
            continue;
        }
        if (head == "timeline") {
            if (out.timeline) {
                return fail("one timeline per layout");
            }
            Props props;
            if (!readProps(words, 1, props, error)) {
                return fail(error);
            }
            Timeline t;
            const std::string* d = findProp(props, "duration");
            const std::string* f = findProp(props, "fps");
            if (!d) {
                return fail("timeline needs duration=FRAMES");
            }
            if (!readNumber(*d, t.duration)) {
                return fail("timeline duration '" + *d + "' is not a whole number");
            }
            if (f && !readNumber(*f, t.fps)) {
                return fail("timeline fps '" + *f + "' is not a number");
            }
            out.timeline = t;
            // From here indented track and event lines belong to this timeline, until a widget
            // line ends it.
            inTimeline = true;
            continue;
        }
        if (inTimeline && indent > 0 && (head == "track" || head == "event")) {
            if (head == "event") {
                if (words.size() != 3) {
                    return fail("event FRAME NAME");
                }
                int frame = 0;
                if (!readNumber(words[1], frame)) {
                    return fail("event frame '" + words[1] + "' is not a whole number");
                }
                out.timeline->events.emplace_back(frame, words[2]);
                continue;
            }
            if (words.size() < 4) {
                return fail("track NODE PROPERTY FRAME:VALUE[:TWEEN]...");
            }
            Track tr;
            tr.node = words[1];
            tr.property = words[2];
            tr.line = no;
            for (size_t i = 3; i < words.size(); ++i) {
                auto c1 = words[i].find(':');
                if (c1 == std::string::npos) {
                    return fail("keyframe '" + words[i] + "' is not FRAME:VALUE[:TWEEN]");
                }
                Keyframe k;
                if (!readNumber(words[i].substr(0, c1), k.frame)) {
                    return fail("keyframe '" + words[i] + "' does not start with a whole frame number");
                }
                // "30:255:x" gives frame 30, value "255" and tween "x"; "30:255" leaves the tween
                // empty, which means linear.
                auto c2 = words[i].find(':', c1 + 1);
                k.value = words[i].substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
                if (c2 != std::string::npos) {
                    k.tween = words[i].substr(c2 + 1);
                }
                // Equal frames are refused too, so a track holds at most one keyframe per frame.
                if (!tr.keys.empty() && k.frame <= tr.keys.back().frame) {
                    return fail("keyframes must be in increasing frame order");
                }
                if (k.frame < 0 || k.frame > out.timeline->duration) {
                    return fail("keyframe outside 0..duration");
                }
                tr.keys.push_back(k);
            }
            out.timeline->tracks.push_back(std::move(tr));
            continue;
        }
        inTimeline = false;
        if (!isKind(head)) {
            return fail("unknown widget kind '" + head + "'");
        }
        if (words.size() < 2) {
            return fail("a widget line is KIND NAME key=value... (NAME '-' for none)");
        }
        Widget w;
        w.kind = head;
        w.name = words[1] == "-" ? "" : words[1];
        w.line = no;
        Props own;
        if (!readProps(words, 2, own, error)) {
            return fail(error);
        }
        if (const std::string* s = findProp(own, "style")) {
            const Props* st = styles.find(*s);
            if (!st) {
                return fail("unknown style '" + *s + "'");
            }
            w.props = mergeStyle(own, *st);
        } else {
            w.props = own;
        }
        // Closes siblings and deeper widgets: with open indents -1, 0 and 2, a line at 2 drops the
        // last one, and the widget at 0 becomes the parent.
        while (stack.size() > 1 && stack.back().first >= indent) {
            stack.pop_back();
        }
        if (indent % 2 != 0) {
            return fail("indent by two spaces per level");
        }
        // A jump from 2 to 6 fails here, since 6 > 2 + 2. Directly under the root the test is
        // skipped, so top-level widgets may themselves be indented.
        if (indent > stack.back().first + 2 && stack.size() > 1) {
            return fail("indented more than one level below its parent");
        }
        Widget* parent = stack.back().second;
        // Growing children can move its elements and leave pointers to them dangling. The pops
        // above have already taken the earlier children of this parent off the stack, so only the
        // new one is pointed to.
        parent->children.push_back(std::move(w));
        stack.emplace_back(indent, &parent->children.back());
    }
    if (!haveLayout) {
        return fail("no 'layout' line");
    }
    return out;
}

}  // namespace uigen
