/*
 * Reads a list of what screens expect of their layouts, then compares one parsed layout against
 * it. parse() fills a map from layout name to needs, and check() looks the layout up there by its
 * file name, so parsing must come first. A malformed line stops the parse with a file and line
 * message, while unmet needs are gathered so that one run shows them together.
 */
#include "Requirements.h"

#include <functional>
#include <sstream>

namespace uigen {

bool Requirements::parse(const std::string& text, const std::string& fileName, std::string& error) {
    std::istringstream in(text);
    std::string line, current;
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
        bool indented = line[0] == ' ';
        if (!indented) {
            current = words[0];
            // Creates the entry even when no widget lines follow, so check() can tell a layout
            // without needs from an unlisted one. A name that comes back later adds to its earlier
            // list.
            screens_[current];
            continue;
        }
        if (current.empty()) {
            error = fileName + ":" + std::to_string(no) + ": a widget line before any layout name";
            return false;
        }
        ScreenNeeds& needs = screens_[current];
        if (words[0] == "timeline" && words.size() == 1) {
            needs.timeline = true;
            continue;
        }
        Requirement r;
        r.line = no;
        size_t at = 0;
        if (words[0] == "child") {
            r.rootChild = true;
            at = 1;
        } else {
            r.name = words[0];
            at = 1;
        }
        std::vector<std::string> rest(words.begin() + static_cast<long>(at), words.end());
        for (const std::string& w : rest) {
            // Tag and kind may come in either order: "child tag=5 button" and "child button tag=5"
            // both give tag 5 and kind "button". A second plain word is an error.
            if (w.rfind("tag=", 0) == 0) {
                r.tag = std::stoi(w.substr(4));
            } else if (r.kind.empty()) {
                r.kind = w;
            } else {
                error = fileName + ":" + std::to_string(no) + ": unexpected '" + w + "'";
                return false;
            }
        }
        // A root child has no name to be found by, so it needs a tag; a named widget without one
        // keeps -1, which check() takes as any tag.
        if (r.kind.empty() || (r.rootChild && r.tag < 0)) {
            error =
                fileName + ":" + std::to_string(no) + ": expected 'NAME KIND [tag=N]' or 'child tag=N KIND'";
            return false;
        }
        needs.widgets.push_back(r);
    }
    return true;
}

namespace {

int tagOf(const Widget& w) {
    const std::string* t = findProp(w.props, "tag");
    return t ? std::stoi(*t) : -1;
}

// Depth first, parent before children, so the first match in writing order wins. A widget with
// preview=true hides its whole subtree from the search, even when its own name matches.
const Widget* findByName(const Widget& w, const std::string& name) {
    if (const std::string* pv = findProp(w.props, "preview"); pv && *pv == "true") {
        return nullptr;
    }
    if (w.name == name) {
        return &w;
    }
    for (const Widget& c : w.children) {
        if (const Widget* f = findByName(c, name)) {
            return f;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> Requirements::check(const LayoutSource& layout) const {
    std::vector<std::string> problems;
    auto it = screens_.find(layout.file);
    if (it == screens_.end()) {
        problems.push_back(layout.file + " is not listed in screens.txt");
        return problems;
    }
    const ScreenNeeds& needs = it->second;
    if (needs.timeline && (!layout.timeline || layout.timeline->duration <= 0)) {
        problems.push_back(layout.file + ": the screen plays its timeline, but the layout has none");
    }
    for (const Requirement& r : needs.widgets) {
        const Widget* w = nullptr;
        if (r.rootChild) {
            for (const Widget& c : layout.root.children) {
                if (tagOf(c) == r.tag) {
                    w = &c;
                    break;
                }
            }
            if (!w) {
                problems.push_back(layout.file + ": no child of the root with tag " + std::to_string(r.tag));
                continue;
            }
        } else {
            w = findByName(layout.root, r.name);
            if (!w) {
                problems.push_back(layout.file + ": no widget named " + r.name);
                continue;
            }
        }
        std::string label = r.rootChild ? "root child tag " + std::to_string(r.tag) : r.name;
        if (w->kind != r.kind) {
            problems.push_back(layout.file + ": " + label + " is a " + w->kind + ", the screen needs a " +
                               r.kind);
        }
        // A wrong kind does not end the check, so one widget can yield both a kind and a tag
        // message. Root children were picked by this very tag, so only named widgets can fail
        // here.
        if (r.tag >= 0 && tagOf(*w) != r.tag) {
            problems.push_back(layout.file + ": " + label + " has tag " + std::to_string(tagOf(*w)) +
                               ", needs " + std::to_string(r.tag));
        }
    }
    return problems;
}

}  // namespace uigen
