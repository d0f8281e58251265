/*
 * Feeds armature text to the parser and checks both the data that comes back and the warnings
 * logged on the way. Most tests load a fixture from disk through one helper; the sheet-name test
 * passes its JSON inline, since the parser takes a name and a text and needs no file. One valid
 * fixture serves for structure and for pose sampling at chosen frames. A folder of broken fixtures
 * is run through a table that pairs a file with its expected outcome and log text, and the table
 * must match the folder in size.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/armature/ArmatureFileReader.h"
#include "support/LogCapture.h"
#include "support/ReadFile.h"

namespace {

using engine::ArmatureFileReader;
using testsupport::LogCapture;

// Ends in a slash because fixture names are appended to it directly.
const std::string kData = std::string(QUARRION_TEST_DATA_DIR) + "/armature/";

// The parser gets the short "armature/..." name, not the disk path. Warnings and default sheet
// names are built on that short name, so the expectations below don't depend on where the test
// data lives.
std::optional<engine::ArmatureFileData> parseFixture(const std::string& name) {
    return ArmatureFileReader::parse("armature/" + name, testsupport::readTextFile(kData + name));
}

TEST(ArmatureFileReader, ReadsSkeletonMovementsAndDefaults) {
    LogCapture log;
    auto file = parseFixture("blob.csb");
    // ASSERT rather than EXPECT: the optional is dereferenced right after, so the test must stop
    // here if parsing failed, with the captured log as the explanation.
    ASSERT_TRUE(file) << log.joined();
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    ASSERT_EQ(file->armatures.size(), 1u);
    const auto& a = file->armatures[0];
    EXPECT_EQ(file->sheets, std::vector<std::string>{"armature/blob0.plist"});
    ASSERT_EQ(a.bones.size(), 3u);
    // Parents are indices into the same bones vector, with -1 for the root. Here the chain is 0,
    // then 1, then 2.
    EXPECT_EQ(a.bones[0].parent, -1);
    EXPECT_EQ(a.bones[0].rest.display, -1);  // no displays
    EXPECT_EQ(a.bones[1].parent, 0);
    EXPECT_EQ(a.bones[2].parent, 1);
    EXPECT_FLOAT_EQ(a.bones[2].rest.x, 12.0f);
    EXPECT_EQ(a.bones[2].rest.z, 1);
    EXPECT_EQ(a.bones[2].rest.display, 0);
    // Colour channels are held as fractions of 255, so 128 reads back as about 0.502.
    EXPECT_FLOAT_EQ(a.bones[2].rest.color.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(a.bones[2].displays[0].anchor.x, 0.0f);
    EXPECT_FLOAT_EQ(a.bones[2].displays[0].anchor.y, 0.5f);

    ASSERT_EQ(a.movements.size(), 2u);
    const auto& idle = a.movements[0];
    EXPECT_EQ(idle.name, "idle");
    EXPECT_FLOAT_EQ(idle.frameRate, 60.0f);
    EXPECT_EQ(idle.duration, 40);
    EXPECT_TRUE(idle.loop);
    EXPECT_EQ(idle.blendFrames, 6);
    const auto& attack = a.movements[a.movementIndex("attack")];
    EXPECT_FLOAT_EQ(attack.frameRate, 30.0f);
    EXPECT_FALSE(attack.loop);
    EXPECT_EQ(attack.blendFrames, 0);
    // Raising order: by frame, then bone order (body before arm), then listing order.
    std::vector<std::string> order;
    for (const auto& e : attack.events)
        order.push_back(e.name);
    // Comparing whole vectors checks order and count together: a missing, extra or swapped event
    // fails.
    EXPECT_EQ(order, (std::vector<std::string>{"lean", "shake1", "hitEvent", "recover"}));
}

// With no sheet given, the name is the file's folder, the armature's name, then "0.plist": "guge/"
// + "kelm_effect_1" + "0.plist". The trailing 1 belongs to the armature's name, hence the "10".
TEST(ArmatureFileReader, DefaultSheetFollowsFileFolderAndArmatureName) {
    auto file = ArmatureFileReader::parse(
        "guge/kelm_effect_1.csb",
        R"({"format":"quarrion-armature","version":1,"armatures":[{"name":"kelm_effect_1","bones":[{"name":"r"}]}]})");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sheets, std::vector<std::string>{"guge/kelm_effect_10.plist"});
}

TEST(ArmatureFileReader, SamplesKeyframesWithEasingAndHolds) {
    auto file = parseFixture("blob.csb");
    ASSERT_TRUE(file);
    const auto& a = file->armatures[0];
    const auto& idle = a.movements[0];
    const auto& attack = a.movements[1];
    const engine::BonePose& bodyRest = a.bones[1].rest;
    const engine::BonePose& armRest = a.bones[2].rest;
    struct Case {
        const engine::MovementData* movement;
        int bone;
        const engine::BonePose* rest;
        float frame;
        float y, rotation, scaleY;
        int display;
    };
    const float quadIn = 0.25f;  // quadIn at p = 0.5
    // The arm turns from -30 to 60 degrees over frames 0 to 6 with quadIn. Frame 3 is p = 0.5,
    // giving -30 + 90 * 0.25 = -7.5. Frame 5.99 is p = 0.99833, whose square is 0.9966694, giving
    // about 59.7 with display 0 still held. From 6 to 12 it goes linearly back to 0, so frame 9
    // gives 30.
    const Case cases[] = {
        {&idle, 1, &bodyRest, 0.0f, 20.0f, 0.0f, 1.0f, 0},
        {&idle, 1, &bodyRest, 10.0f, 21.5f, 0.0f, 1.025f, 0},  // sineInOut(0.5) = 0.5
        {&idle, 1, &bodyRest, 20.0f, 23.0f, 0.0f, 1.05f, 0},
        {&idle, 1, &bodyRest, 40.0f, 20.0f, 0.0f, 1.0f, 0},
        {&idle, 1, &bodyRest, 99.0f, 20.0f, 0.0f, 1.0f, 0},  // after the last keyframe it holds
        {&attack, 2, &armRest, 0.0f, 4.0f, -30.0f, 1.0f, 0},
        {&attack, 2, &armRest, 3.0f, 4.0f, -30.0f + 90.0f * quadIn, 1.0f, 0},
        {&attack, 2, &armRest, 5.99f, 4.0f, -30.0f + 90.0f * 0.9966694f, 1.0f, 0},  // display switches at 6
        {&attack, 2, &armRest, 6.0f, 4.0f, 60.0f, 1.0f, 1},
        {&attack, 2, &armRest, 9.0f, 4.0f, 30.0f, 1.0f, 1},
        {&attack, 2, &armRest, 12.0f, 4.0f, 0.0f, 1.0f, 0},          // keyframe without display: rest display
        {&attack, 0, &a.bones[0].rest, 5.0f, 0.0f, 0.0f, 1.0f, -1},  // no track: rest pose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement->name + " bone " + std::to_string(c.bone) + " frame " +
                     std::to_string(c.frame));
        engine::BonePose p = c.movement->samplePose(c.bone, *c.rest, c.frame);
        // Tolerances follow the size of the values: degrees get the loosest, scale the tightest.
        // The 0.3 degree gap between frames 5.99 and 6 is still well above the rotation tolerance.
        EXPECT_NEAR(p.y, c.y, 1e-3f);
        EXPECT_NEAR(p.rotation, c.rotation, 1e-2f);
        EXPECT_NEAR(p.scaleY, c.scaleY, 1e-4f);
        EXPECT_EQ(p.display, c.display);
    }
    // Colour multiplies the rest colour; rest colour of the arm is (1, 128/255, 0).
    engine::BonePose arm = attack.samplePose(2, armRest, 3.0f);
    EXPECT_NEAR(arm.color.g, 128.0f / 255.0f, 1e-6f);
}

// Every malformed file gives a warning naming the file and never more than a partial result; files that
// hold nothing valid give no data at all.
TEST(ArmatureFileReader, MalformedCorpusIsRefusedWithALogLine) {
    struct Expect {
        const char* file;
        // The true rows are all faults inside a movement. Faults in the header, the bones or their
        // displays leave nothing usable, so those rows are false.
        bool anyData;  // a partial result survives (a bad movement is dropped, the armature kept)
        const char* logText;
    };
    // Log texts are matched as substrings, so rewording a parser message can break a row. A bone
    // that is its own parent and a parent cycle are both expected to be reported as an unknown
    // bone.
    const Expect cases[] = {
        {"empty.csb", false, "empty or unreadable"},
        {"truncated.csb", false, "not valid JSON"},
        {"text.csb", false, "not valid JSON"},
        {"top_array.csb", false, "expected an object"},
        {"wrong_format.csb", false, "quarrion-armature"},
        {"wrong_version.csb", false, "version"},
        {"no_armatures.csb", false, "armatures: required"},
        {"no_bones.csb", false, "at least one bone"},
        {"self_parent.csb", false, "armatures[0].bones[0].parent: unknown bone \"b\""},
        {"parent_cycle.csb", false, "unknown bone \"c\""},
        {"wrong_type.csb", false, "bones[0].x: expected a number"},
        {"display_out_of_range.csb", false, "bones[0].display: value 3"},
        {"negative_duration.csb", true, "movements[0].duration: value -5"},
        {"keyframes_out_of_order.csb", true, "strictly increasing"},
        {"unknown_track_bone.csb", true, "unknown bone \"ghost\""},
        {"huge_number.csb", false, ""},
        {"zero_frame_rate.csb", true, "frameRate"},
        {"deep_nesting.csb", false, "nested deeper than 32"},
        {"too_many_bones.csb", false, "600 elements, more than the limit of 512"},
        {"duplicate_bone.csb", false, "duplicate bone"},
        {"display_frame_number.csb", false, "displays[0].frame: expected a string"},
        {"event_past_end.csb", true, "events[0].frame: value 11"},
        {"color_out_of_range.csb", false, "color"},
        {"absurd_duration.csb", true, "duration"},
        {"integer_beyond_range.csb", true, "duration: value 8.9e+21 outside 1..100000"},
        {"bad_bytes.csb", false, "not valid JSON"},
    };
    std::size_t seen = 0;
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.file);
        // Created anew for each file, so a warning from an earlier row can't satisfy this row's
        // checks.
        LogCapture log;
        auto file = parseFixture(std::string("malformed/") + c.file);
        EXPECT_EQ(file.has_value(), c.anyData) << log.joined();
        if (file) {
            // A failed ASSERT leaves the whole test, not just this row: later rows and the folder
            // count are then not run.
            ASSERT_EQ(file->armatures.size(), 1u);
            EXPECT_TRUE(file->armatures[0].movements.empty());
        }
        ASSERT_FALSE(log.lines().empty());
        EXPECT_TRUE(log.contains(std::string("armature/malformed/") + c.file)) << log.joined();
        EXPECT_TRUE(log.contains(c.logText)) << log.joined();
        ++seen;
    }
    // Every file of the corpus folder is listed above, so a new seed file gets an expectation.
    std::size_t files = 0;
    // The iterator doesn't descend into subfolders, and non-regular entries are skipped, so only
    // files directly in the folder count.
    for (const auto& entry : std::filesystem::directory_iterator(kData + "malformed")) {
        if (entry.is_regular_file())
            ++files;
    }
    EXPECT_EQ(files, seen);
}

}  // namespace
