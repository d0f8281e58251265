/*
 * Checks the built resources against the names stored in the factory database. DatabaseAssetNames
 * collects the names from the database bytes, and the test then looks each one up: pictures are
 * decoded, while frame, movement and event names are searched for in sets that two helpers extract
 * from the built files. Both helpers give an empty set for an unreadable file, so the fault shows
 * up as missing names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "AssetReaders.h"
#include "tests/db/DatabaseAssetNames.h"
#include "tests/db/FactoryDatabase.h"

namespace {

const std::string kRes = QUARRION_RES_DIR;

// Takes a key as a frame only if it ends in .png and a <dict> follows with nothing in between,
// which leaves out keys such as "texture".
std::set<std::string> sheetFrames(const std::string& plist) {
    std::set<std::string> frames;
    std::string text;
    assetcheck::readAll(kRes + "/" + plist, &text);
    const std::regex key(R"(<key>([^<]+\.png)</key><dict>)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
        frames.insert((*it)[1]);
    return frames;
}

// Collects the movement names of the one armature with the given name. Events from all its
// movements go into the same set; pass null when they are not wanted.
std::set<std::string> movementsOf(const std::string& file, const std::string& armature,
                                  std::set<std::string>* events) {
    std::set<std::string> names;
    std::string text;
    assetcheck::readAll(kRes + "/" + file, &text);
    // With exceptions turned off, nlohmann::json returns a discarded value for malformed text,
    // which is tested next.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded())
        return names;
    for (const auto& a : j.value("armatures", nlohmann::json::array())) {
        if (a.value("name", "") != armature)
            continue;
        for (const auto& m : a.value("movements", nlohmann::json::array())) {
            names.insert(m.value("name", ""));
            for (const auto& t : m.value("tracks", nlohmann::json::array()))
                for (const auto& e : t.value("events", nlohmann::json::array()))
                    if (events)
                        events->insert(e.value("name", ""));
        }
    }
    return names;
}

// Everything the factory database's records name was built: pictures decode, projectile frames are in the
// effect sheet, effect movements in the effect armature, and each action file's armature has its movements
// and raises a hit event.
TEST(RecordAssets, EveryNameInTheFactoryRecordsWasBuilt) {
    const FactoryDatabase db(FactoryDatabase::readFile(FactoryDatabase::factoryPath()));
    ASSERT_TRUE(db.complete()) << FactoryDatabase::factoryPath();
    const DatabaseAssetNames names = DatabaseAssetNames::collect(db.bytes());
    // Without this an empty list would let the loop below pass without checking a picture.
    ASSERT_FALSE(names.pictures.empty());
    for (const std::string& p : names.pictures)
        EXPECT_EQ(assetcheck::checkPicture(kRes + "/" + p), "") << p;

    const std::set<std::string> effectFrames = sheetFrames("guge/kelm_effect_10.plist");
    for (const std::string& f : names.spriteFrames)
        EXPECT_TRUE(effectFrames.contains(f)) << f;
    const std::set<std::string> effects = movementsOf("guge/kelm_effect_1.csb", "kelm_effect_1", nullptr);
    for (const std::string& m : names.effectMovements)
        EXPECT_TRUE(effects.contains(m)) << m;

    ASSERT_EQ(names.armatures.size(), 21u);
    for (const auto& a : names.armatures) {
        SCOPED_TRACE(a.file);
        std::set<std::string> events;
        const std::set<std::string> moves = movementsOf(a.file, a.name, &events);
        for (const std::string& m : a.movements)
            EXPECT_TRUE(moves.contains(m)) << "no movement " << m;
        // Plain enemies only ever strike normally; which movement raises which event is checked per role in
        // ArmatureAssetsTest.
        bool hits = false;
        // One of the listed events is enough, in whichever movement it occurs.
        for (const std::string& e : a.frameEvents)
            hits = hits || events.contains(e);
        EXPECT_TRUE(hits) << "raises none of its hit events";
        // The picture is found by naming rule, not through the sheet: the armature's name followed
        // by "0.png".
        EXPECT_EQ(assetcheck::checkPicture(kRes + "/guge/" + a.name + "0.png"), "");
    }
}

}  // namespace
