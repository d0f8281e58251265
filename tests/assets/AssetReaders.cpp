/*
 * Checks generated resource files kind by kind and reports the first fault found as text. The
 * checks build on each other: sprite sheets and particle files first pass checkPlist, then
 * checkPicture for the texture in the plist's own folder, and an armature ends with
 * checkSpriteSheet for each of its sheets. Where the engine has a parser for the kind, a file must
 * satisfy both the structural test here and that parser. Particle, bitmap font and armature
 * parsing runs inside engineWarnings, which borrows the engine's log sink, so that a mere warning
 * also fails the file.
 */
#include "AssetReaders.h"

#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/Log.h"
#include "engine/platform/DictionaryFile.h"
#include "engine/render/Image.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/ParticleDescription.h"

#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/Log.h"
#include "engine/platform/DictionaryFile.h"
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace assetcheck {

namespace {
// Runs `read` with the engine's log captured: the warnings and errors it wrote, one per line.
template <typename F>
std::string engineWarnings(F read) {
    std::string warnings;
    engine::setLogSink([&](engine::LogLevel level, const std::string& tag, const std::string& message) {
        if (level >= engine::LogLevel::Warning)
            warnings += tag + ": " + message + "\n";
    });
    read();
    // The sink writes to the local string by reference, so it has to go before this function
    // returns. It is replaced by an empty function, not by a sink that was set earlier.
    engine::setLogSink({});
    return warnings;
}
}  // namespace

// Binary mode keeps line ends untranslated, so callers can compare contents byte for byte. An
// empty file counts as a failure although *bytes is then written; if the file cannot be opened,
// *bytes keeps its old value.
std::string readAll(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot open " + path;
    std::ostringstream ss;
    ss << in.rdbuf();
    *bytes = ss.str();
    return bytes->empty() ? "empty file " + path : "";
}

// A failed decode leaves both sizes untouched, while a zero-sized picture still writes them before
// it is refused. Either pointer may be null.
std::string checkPicture(const std::string& path, int* width, int* height) {
    const std::optional<engine::Image> img = engine::Image::decodeFile(path);
    if (!img)
        return "cannot decode " + path;
    if (width)
        *width = img->width;
    if (height)
        *height = img->height;
    return img->empty() ? "zero-sized picture " + path : "";
}

namespace {

// A minimal XML element walk: enough to tell a well-formed plist from a broken one.
struct Element {
    std::string name;
    std::string text;
    std::vector<Element> children;
};

// Recursive descent: i enters at the '<' of an opening tag and leaves just past the matching
// closing tag, where the caller goes on. For "<a><b/>x</a>" the call for a stores b as a child,
// adds "x" to its text and returns with i at 12. On false, err holds the reason and out is only
// partly filled.
bool parseElement(const std::string& s, size_t& i, Element& out, std::string& err) {
    // At '<'.
    size_t end = s.find('>', i);
    // In these returns the assignment to err happens first, then the comma operator yields false.
    if (end == std::string::npos)
        return err = "unterminated tag", false;
    std::string tag = s.substr(i + 1, end - i - 1);
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    if (selfClosing)
        tag.pop_back();
    // Attributes are cut at the first space, because a closing tag carries only the name: <plist
    // version="1.0"> is stored as plist. Without a space, find gives npos and the whole tag is
    // kept.
    out.name = tag.substr(0, tag.find(' '));
    i = end + 1;
    if (selfClosing)
        return true;
    while (i < s.size()) {
        if (s[i] != '<') {
            const size_t lt = s.find('<', i);
            if (lt == std::string::npos)
                return err = "unclosed <" + out.name + ">", false;
            // Text is gathered piece by piece around the children, so the indentation inside a
            // dict or array ends up here too; checkValue does not look at the text of those two.
            out.text += s.substr(i, lt - i);
            i = lt;
            continue;
        }
        if (s.compare(i, 2, "</") == 0) {
            const size_t close = s.find('>', i);
            if (close == std::string::npos)
                return err = "unterminated closing tag", false;
            const std::string name = s.substr(i + 2, close - i - 2);
            if (name != out.name)
                return err = "<" + out.name + "> closed by </" + name + ">", false;
            i = close + 1;
            return true;
        }
        Element child;
        if (!parseElement(s, i, child, err))
            return false;
        out.children.push_back(std::move(child));
    }
    return err = "unclosed <" + out.name + ">", false;
}

// "key" is left out, so a key standing where a value belongs, for instance inside an array, is
// refused as an unknown element.
bool isValue(const std::string& n) {
    return n == "dict" || n == "array" || n == "string" || n == "integer" || n == "real" || n == "true" ||
           n == "false";
}

std::string checkValue(const Element& e) {
    if (!isValue(e.name))
        return "unknown element <" + e.name + ">";
    if (e.name == "dict") {
        // This has to come before the loop, which reads children in pairs and would run past the
        // end on an odd count.
        if (e.children.size() % 2 != 0)
            return "dict with a key and no value";
        for (size_t k = 0; k < e.children.size(); k += 2) {
            if (e.children[k].name != "key")
                return "dict entry without <key>";
            if (std::string r = checkValue(e.children[k + 1]); !r.empty())
                return r;
        }
    } else if (e.name == "array") {
        for (const Element& c : e.children)
            if (std::string r = checkValue(c); !r.empty())
                return r;
    } else if (e.name == "integer") {
        // Surrounding white space is allowed: " -12 " passes, while "1.5" and an empty text fail.
        if (!std::regex_match(e.text, std::regex(R"(\s*-?\d+\s*)")))
            return "bad integer \"" + e.text + "\"";
    } else if (e.name == "real") {
        // A point needs digits on both sides and the exponent takes no plus sign: "1.5e-3" and "2"
        // pass, ".5", "1." and "1e+5" do not.
        if (!std::regex_match(e.text, std::regex(R"(\s*-?\d+(\.\d+)?([eE]-?\d+)?\s*)")))
            return "bad real \"" + e.text + "\"";
    }
    return "";
}

// Writes *root only on success, so a caller that has seen an empty result can rely on a checked
// value tree.
std::string parsePlist(const std::string& path, Element* root) {
    std::string s;
    if (std::string r = readAll(path, &s); !r.empty())
        return r;
    // Starting here skips an XML declaration or doctype in front, which parseElement would take
    // for an element without a closing tag.
    size_t i = s.find("<plist");
    if (i == std::string::npos)
        return path + ": no <plist> element";
    Element plist;
    std::string err;
    if (!parseElement(s, i, plist, err))
        return path + ": " + err;
    if (plist.children.size() != 1)
        return path + ": <plist> must hold one value";
    if (std::string r = checkValue(plist.children[0]); !r.empty())
        return path + ": " + r;
    *root = plist.children[0];
    return "";
}

// Gives a pointer into the dict's own children, valid only while that tree lives unchanged. The
// first of several equal keys wins. A node that is no dict yields null, so callers can look into a
// frame without testing its type first.
const Element* dictGet(const Element& dict, const std::string& key) {
    if (dict.name != "dict")
        return nullptr;
    for (size_t k = 0; k + 1 < dict.children.size(); k += 2)
        if (dict.children[k].text == key)
            return &dict.children[k + 1];
    return nullptr;
}

std::string folderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace

std::string checkPlist(const std::string& path) {
    Element root;
    if (std::string r = parsePlist(path, &root); !r.empty())
        return r;
    std::string text;
    // The result is ignored because parsePlist has just read the same file.
    readAll(path, &text);
    if (engine::DictionaryFile::parse(text, path).isNull())
        return path + ": the engine's reader refuses it";
    return "";
}

std::string checkSpriteSheet(const std::string& path) {
    Element root;
    if (std::string r = checkPlist(path); !r.empty())
        return r;
    // checkPlist has accepted this file, so the parse is repeated only to obtain the tree.
    parsePlist(path, &root);
    const Element* tex = dictGet(root, "texture");
    const Element* frames = dictGet(root, "frames");
    if (!tex || !frames || frames->name != "dict" || frames->children.empty())
        return path + ": needs texture and frames";
    int w = 0, h = 0;
    if (std::string r = checkPicture(folderOf(path) + "/" + tex->text, &w, &h); !r.empty())
        return r;
    // Fits the form {{x,y},{width,height}} without spaces. Positions may carry a minus sign so
    // that the bounds test below reports them; sizes may not.
    const std::regex rect(R"(\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\})");
    for (size_t k = 0; k + 1 < frames->children.size(); k += 2) {
        const Element* r = dictGet(frames->children[k + 1], "rect");
        std::smatch m;
        if (!r || !std::regex_match(r->text, m, rect))
            return path + ": frame " + frames->children[k].text + " rect";
        const int x = std::stoi(m[1]), y = std::stoi(m[2]), fw = std::stoi(m[3]), fh = std::stoi(m[4]);
        // Touching the edge is allowed: in a picture 64 wide, x = 60 with width 4 ends at 64 and
        // passes, width 5 ends at 65 and fails.
        if (x < 0 || y < 0 || x + fw > w || y + fh > h)
            return path + ": frame " + frames->children[k].text + " lies outside the picture";
    }
    return "";
}

std::string checkParticles(const std::string& path) {
    Element root;
    if (std::string r = checkPlist(path); !r.empty())
        return r;
    parsePlist(path, &root);
    const Element* tex = dictGet(root, "texture");
    if (!tex)
        return path + ": no texture";
    // Only the presence of these keys is tested here; judging their values is left to the engine's
    // reader below.
    for (const char* key : {"maxParticles", "emissionRate", "life", "speed", "startSize", "startColor"})
        if (!dictGet(root, key))
            return path + ": no " + key;
    if (std::string r = checkPicture(folderOf(path) + "/" + tex->text); !r.empty())
        return r;
    bool read = false;
    const std::string w = engineWarnings([&] {
        read = engine::ParticleDescription::fromMap(engine::DictionaryFile::readMap(path), path).has_value();
    });
    if (!read || !w.empty())
        return path + ": the engine's particle reader: " + w;
    return "";
}

// Goes through the lines once, choosing by the first word. The order of lines matters: each char
// is measured against the latest page read before it.
std::string checkBitmapFont(const std::string& path) {
    std::string s;
    if (std::string r = readAll(path, &s); !r.empty())
        return r;
    std::istringstream in(s);
    std::string line;
    bool info = false, common = false;
    int pageW = 0, pageH = 0, chars = 0;
    // A value is a quoted string, kept with its quotes, or a whole number. Of a list such as
    // padding=1,2 only the 1 is taken.
    const std::regex kv(R"((\w+)=(\"[^\"]*\"|-?\d+))");
    while (std::getline(in, line)) {
        const std::string head = line.substr(0, line.find(' '));
        std::map<std::string, std::string> f;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), kv); it != std::sregex_iterator(); ++it)
            f[(*it)[1]] = (*it)[2];
        if (head == "info")
            info = true;
        if (head == "common")
            common = true;
        if (head == "page") {
            std::string file = f["file"];
            // A missing file entry comes back as an empty string from the map. Two characters are
            // the least that removing both quotes needs.
            if (file.size() < 2)
                return path + ": page without file";
            file = file.substr(1, file.size() - 2);
            if (std::string r = checkPicture(folderOf(path) + "/" + file, &pageW, &pageH); !r.empty())
                return r;
        }
        if (head == "char") {
            ++chars;
            const int x = std::stoi(f["x"]), y = std::stoi(f["y"]);
            const int w = std::stoi(f["width"]), h = std::stoi(f["height"]);
            // The page width stays 0 until a page line has been read, so a char line ahead of it
            // fails here.
            if (pageW == 0 || x < 0 || y < 0 || x + w > pageW || y + h > pageH)
                return path + ": char " + f["id"] + " outside its page";
        }
    }
    // No flag for the page is needed: at least one char is required, and a char only gets this far
    // after a page.
    if (!info || !common || chars == 0)
        return path + ": needs info, common, page and char lines";
    std::shared_ptr<const engine::BitmapFont> font;
    const std::string w =
        engineWarnings([&] { font = engine::BitmapFont::parse(s, path, folderOf(path) + "/"); });
    if (!font || !w.empty())
        return path + ": the engine's font reader: " + w;
    return "";
}

std::string checkFont(const std::string& path) {
    // SDL_ttf is started on first use and left running, so later calls skip this step.
    if (!TTF_WasInit() && TTF_Init() != 0)
        return std::string("TTF_Init: ") + TTF_GetError();
    TTF_Font* f = TTF_OpenFont(path.c_str(), 20);
    if (!f)
        return "cannot open font " + path + ": " + TTF_GetError();
    TTF_CloseFont(f);
    return "";
}

// Searches the text only; compiling the shader is not part of this check.
std::string checkShader(const std::string& path) {
    std::string s;
    if (std::string r = readAll(path, &s); !r.empty())
        return r;
    if (s.find("void main") == std::string::npos || s.find("gl_FragColor") == std::string::npos)
        return path + ": no main writing gl_FragColor";
    if (s.find("#version") != std::string::npos)
        return path + ": must not carry a #version line";
    return "";
}

std::string checkArmature(const std::string& path, const std::string& resRoot) {
    std::string s;
    if (std::string r = readAll(path, &s); !r.empty())
        return r;
    // The engine's reader drops what is faulty with a warning: any warning is a fault of the file.
    std::optional<engine::ArmatureFileData> data;
    const std::string warnings = engineWarnings([&] { data = engine::ArmatureFileReader::parse(path, s); });
    if (!data || data->armatures.empty())
        return path + ": the engine's reader refuses it\n" + warnings;
    if (!warnings.empty())
        return path + ": " + warnings;
    // Sheet names are resolved against the resource root, unlike textures, which are looked up
    // beside their plist.
    for (const std::string& sheet : data->sheets)
        if (std::string r = checkSpriteSheet(resRoot + "/" + sheet); !r.empty())
            return r;
    return "";
}

// The first line that is neither blank nor a comment gives the column names. A file that cannot be
// read yields no rows, the same as a table holding only its header.
std::vector<std::map<std::string, std::string>> readDesignTable(const std::string& path) {
    std::vector<std::map<std::string, std::string>> rows;
    std::string text;
    if (!readAll(path, &text).empty())
        return rows;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> header;
    auto trim = [](std::string s) {
        // The carriage return is in the set so that files with CRLF line ends give the same cells.
        const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        // Split at every bar, keeping an empty last cell.
        std::vector<std::string> cells(1);
        // "1 | a |" becomes three cells, "1", "a" and an empty one, after trimming.
        for (char ch : t) {
            if (ch == '|') {
                cells.emplace_back();
            } else {
                cells.back() += ch;
            }
        }
        for (std::string& cell : cells)
            cell = trim(cell);
        if (header.empty()) {
            header = cells;
            continue;
        }
        std::map<std::string, std::string> row;
        // The shorter side sets the limit: a short row lacks its last columns altogether, and
        // cells beyond the header are dropped.
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i)
            row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

}  // namespace assetcheck
