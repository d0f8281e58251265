/*
 * Cross-checks the built armature files in the resource folder against the design tables, the art
 * descriptions and the sprite sheets they depend on. A loader reads an armature's JSON and gathers
 * the frame names of its sheets, and the first two tests compare these with what the tables and
 * the code ask for. The third parses files with the engine's own reader and samples poses frame by
 * frame, and the last walks all sheets looking for shared frame names. The checking helpers return
 * a text reason that is empty on success, so failures print what is wrong.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "AssetReaders.h"
#include "engine/armature/ArmatureFileReader.h"

namespace {

const std::string kRes = QUARRION_RES_DIR;
// The source tree's root is two folders above the test data folder (which need not exist).
const std::string kDesign =
    std::filesystem::path(QUARRION_TEST_DATA_DIR).parent_path().parent_path().string() + "/res/design";

// These are column names of the action table, used as lookup keys as they stand. Those beginning
// with "attack" or "skill" also get the check for a hit event.
const char* const kRoles[] = {"idleMove",    "attackMove1", "attackMove2",   "attackMove3",
                              "attackMove4", "attackMove5", "runMove",       "hurtMove1",
                              "hurtMove2",   "hurtMove3",   "knockDownMove", "dieMove",
                              "skillMove1",  "skillMove2",  "skillMove3",    "skillMove4"};

struct Loaded {
    nlohmann::json armature;            // the armature object
    std::set<std::string> sheetFrames;  // every frame of its sheets
};

// Reads an armature file and the frames of its sheets; an empty reason when good.
std::string load(const std::string& file, const std::string& name, Loaded* out) {
    std::string text;
    if (std::string r = assetcheck::readAll(kRes + "/" + file, &text); !r.empty())
        return r;
    // With exceptions turned off, bad JSON gives a discarded value that is tested on the next
    // line, so a broken file becomes a reason and not a thrown error.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.contains("armatures"))
        return file + ": not an armature file";
    for (const auto& a : j["armatures"])
        if (a.value("name", "") == name)
            out->armature = a;
    // The armature object stays null when no name matched.
    if (out->armature.is_null())
        return file + ": no armature " + name;
    // A file without a sheet list is not an error here: it leaves the frame set empty, and any
    // skin it uses then fails in the caller's check.
    for (const auto& sheet : j.value("sheets", nlohmann::json::array())) {
        const std::string plist = kRes + "/" + sheet.get<std::string>();
        if (std::string r = assetcheck::checkSpriteSheet(plist); !r.empty())
            return r;
        std::string st;
        assetcheck::readAll(plist, &st);
        // Matches a key ending in .png that is directly followed by its dict, with no space
        // between, and captures the name alone: <key>a.png</key><dict> gives a.png.
        const std::regex frameKey(R"(<key>([^<]+\.png)</key><dict>)");
        for (auto it = std::sregex_iterator(st.begin(), st.end(), frameKey); it != std::sregex_iterator();
             ++it)
            out->sheetFrames.insert((*it)[1]);
    }
    return "";
}

// Gathers the names over all tracks of the movement, since a hit may sit on any bone. Missing
// tracks or events count as empty.
std::set<std::string> eventsOf(const nlohmann::json& movement) {
    std::set<std::string> names;
    for (const auto& t : movement.value("tracks", nlohmann::json::array()))
        for (const auto& e : t.value("events", nlohmann::json::array()))
            names.insert(e.value("name", ""));
    return names;
}

// Every action-file record: its armature exists, has every movement the record names, each attack and skill
// raises the record's hit or knock-down event, and every skin is a frame of the armature's sheets.
TEST(ArmatureAssets, ActionFilesMatchTheirArmatures) {
    const auto records = assetcheck::readDesignTable(kDesign + "/actionfile.txt");
    // An exact count, so adding or removing a row in the table means changing this number too.
    ASSERT_EQ(records.size(), 21u);
    for (const auto& r : records) {
        const std::string name = r.at("armatureName");
        SCOPED_TRACE(name);
        Loaded l;
        EXPECT_EQ(assetcheck::checkArmature(kRes + "/" + r.at("armatureFile"), kRes), "");
        ASSERT_EQ(load(r.at("armatureFile"), name, &l), "");
        std::map<std::string, nlohmann::json> moves;
        for (const auto& m : l.armature["movements"])
            moves[m.value("name", "")] = m;
        for (const char* role : kRoles) {
            const std::string move = r.at(role);
            // The table writes the word null for a role the character does not have.
            if (move == "null")
                continue;
            // Fatal, because the lookup by [] further down would otherwise quietly insert an empty
            // movement.
            ASSERT_TRUE(moves.contains(move)) << role << " \"" << move << "\" is not in the armature";
            const std::string roleName = role;
            // rfind with position 0 tests only the beginning of the string, so this means "starts
            // with".
            if (roleName.rfind("attack", 0) == 0 || roleName.rfind("skill", 0) == 0) {
                const auto ev = eventsOf(moves[move]);
                // Either event is enough: a movement that only knocks down still counts as
                // hitting.
                EXPECT_TRUE(ev.contains(r.at("hitEvent")) || ev.contains(r.at("hitDownEvent")))
                    << move << " never hits";
            }
        }
        for (const auto& b : l.armature["bones"])
            for (const auto& d : b.value("displays", nlohmann::json::array()))
                EXPECT_TRUE(l.sheetFrames.contains(d.value("frame", "")))
                    << d.value("frame", "") << " not in a sheet";
        // The picture's file name is the armature's name followed by 0.png.
        EXPECT_EQ(assetcheck::checkPicture(kRes + "/guge/" + name + "0.png"), "");
    }
}

}  // namespace

namespace {

// The effect armatures have every movement the code plays and the records name, and the effect sheet
// carries every sprite frame the code and the records ask for.
TEST(ArmatureAssets, EffectArmaturesHaveEveryMovementAndFrame) {
    struct Case {
        const char* file;
        const char* armature;
        std::set<std::string> movements;
    };
    // The fixed names are joined by those from the hero and enemy tables, so a new effect in a
    // table is checked without touching this test.
    std::set<std::string> effectMoves = {"effect_1",  "effect_3",  "effect_4",  "effect_9", "effect_10",
                                         "effect_11", "effect_12", "effect_14", "effect_22"};
    for (const auto& h : assetcheck::readDesignTable(kDesign + "/hero.txt"))
        effectMoves.insert(h.at("hitEffectMovement"));
    std::set<std::string> frames = {"n_shadow_1.png", "effect_9_1.png", "v_arrow_1.png", "v_arrow_2.png",
                                    "v_arrow_3.png"};
    for (const auto& e : assetcheck::readDesignTable(kDesign + "/enemy.txt")) {
        // An empty cell means the enemy has no such effect or bullet, so it must not turn into a
        // demand for an unnamed movement or frame.
        if (!e.at("explosionEffect").empty())
            effectMoves.insert(e.at("explosionEffect"));
        if (!e.at("bulletPicture").empty())
            frames.insert(e.at("bulletPicture"));
    }
    // Built only after the tables are read, because the first case copies the set of movements as
    // it is at this point.
    const Case cases[] = {
        {"guge/kelm_effect_1.csb", "kelm_effect_1", effectMoves},
        {"guge/kelm_ui.csb", "kelm_ui", {"ui_1", "ui_2", "ui_3", "ui_4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(assetcheck::checkArmature(kRes + "/" + c.file, kRes), "");
        Loaded l;
        ASSERT_EQ(load(c.file, c.armature, &l), "");
        std::set<std::string> have;
        for (const auto& m : l.armature["movements"])
            have.insert(m.value("name", ""));
        for (const std::string& m : c.movements)
            EXPECT_TRUE(have.contains(m)) << "no movement " << m;
        // The wanted frames all belong to the effect sheet; the interface armature is checked for
        // movements alone.
        if (std::string(c.armature) == "kelm_effect_1") {
            for (const std::string& f : frames)
                EXPECT_TRUE(l.sheetFrames.contains(f)) << "no frame " << f;
        }
    }
}

// What the engine shows of each effect is what its description draws: every layer shows its picture from its
// first key to its last, and (in a movement that does not loop) hides after it.
TEST(ArmatureAssets, EffectLayersShowFromTheirFirstKeyToTheirLast) {
    const std::string source =
        std::filesystem::path(QUARRION_TEST_DATA_DIR).parent_path().parent_path().string() + "/res/art/";
    struct Case {
        const char* description;
        const char* file;
    };
    const Case cases[] = {{"effects.json", "guge/kelm_effect_1.csb"},
                          {"ui_effects.json", "guge/kelm_ui.csb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string descText, fileText;
        ASSERT_EQ(assetcheck::readAll(source + c.description, &descText), "");
        ASSERT_EQ(assetcheck::readAll(kRes + "/" + c.file, &fileText), "");
        // The last argument lets the hand-written description contain comments, which plain JSON
        // forbids.
        const nlohmann::json desc = nlohmann::json::parse(descText, nullptr, false, true);
        ASSERT_FALSE(desc.is_discarded());
        const auto file = engine::ArmatureFileReader::parse(c.file, fileText);
        ASSERT_TRUE(file);
        // Points into the parsed file, which stays alive for the rest of this pass.
        const engine::ArmatureData* armature = nullptr;
        for (const auto& a : file->armatures)
            if (a.name == desc.at("armature").get<std::string>())
                armature = &a;
        ASSERT_NE(armature, nullptr);
        int checked = 0;
        for (const auto& [name, movement] : desc.at("movements").items()) {
            const int index = armature->movementIndex(name);
            ASSERT_GE(index, 0) << name;
            const engine::MovementData& built = armature->movements[static_cast<std::size_t>(index)];
            const auto& layers = movement.at("layers");
            for (std::size_t li = 0; li < layers.size(); ++li) {
                // The link between description and file is by position: the layer at index 2 must
                // have become the bone "layer2".
                const int bone = armature->boneIndex("layer" + std::to_string(li));
                ASSERT_GE(bone, 0);
                const auto& keys = layers[li].at("keys");
                // The first element of a key is its frame. Taking front and back as the limits
                // requires the keys to be listed in frame order.
                const int first = keys.front().at(0).get<int>();
                const int last = keys.back().at(0).get<int>();
                const engine::BonePose& rest = armature->bones[static_cast<std::size_t>(bone)].rest;
                for (int f = 0; f <= built.duration; ++f) {
                    // With keys from 3 to 8 in a 10-frame movement, frames 0 to 2 are hidden, 3 to
                    // 8 shown and 9 to 10 hidden again. If the movement loops, 9 and 10 are shown
                    // as well.
                    const bool shown = f >= first && (f <= last || built.loop);
                    // A negative display index means the bone shows nothing at that frame.
                    const int display = built.samplePose(bone, rest, static_cast<float>(f)).display;
                    EXPECT_EQ(display >= 0, shown) << name << " layer " << li << " at frame " << f;
                    ++checked;
                }
            }
        }
        // Guards against a description with no movements or layers, which would pass without
        // comparing anything.
        EXPECT_GT(checked, 0);
    }
}

}  // namespace

namespace {

// Frame names are global in the sprite-frame cache: a frame in two sheets would silently replace the other.
TEST(ArmatureAssets, NoFrameNameIsInTwoSheets) {
    // Maps each frame name to the sheet where it was first met.
    std::map<std::string, std::string> owner;
    int sheets = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kRes)) {
        if (e.path().extension() != ".plist")
            continue;
        std::string text;
        assetcheck::readAll(e.path().string(), &text);
        // Property lists serve other purposes too; only those with a frames section count as
        // sheets.
        if (text.find("<key>frames</key>") == std::string::npos)
            continue;
        ++sheets;
        const std::string sheet = std::filesystem::relative(e.path(), kRes).string();
        // Requires rect as the first key inside the dict, so the outer frames key, whose dict
        // starts with a frame name, is not taken for a frame.
        const std::regex frameKey(R"(<key>([^<]+)</key><dict>\s*<key>rect</key>)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), frameKey); it != std::sregex_iterator();
             ++it) {
            // emplace leaves an existing entry alone, so on a clash pos still names the earlier
            // sheet for the message. A name repeated within one sheet fails as well.
            const auto [pos, fresh] = owner.emplace((*it)[1], sheet);
            EXPECT_TRUE(fresh) << (*it)[1] << " is in " << pos->second << " and " << sheet;
        }
    }
    // Makes sure the walk really found the sheets, since an empty or wrong folder would show no
    // clashes.
    EXPECT_GT(sheets, 20);
}

}  // namespace
