/*
 * Gives a test its own folder tree, points the engine's file system at it and collects the log
 * lines written meanwhile. Tests lay down a database as raw bytes, change records in place through
 * recordIn() and read the file back to compare it. The file system and the log sink are shared by
 * the process, so TearDown has to hand both back. A derived fixture calls this SetUp before its
 * own steps and this TearDown after them.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/GameBLL/DatabaseSection.h"
#include "Classes/GameBLL/RecordCheck.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "support/TempFolder.h"

// A writable folder of its own for each test, with helpers to lay down a game database in "0.2/data.apm"
// and an optional factory copy "data/data.db" reachable through a search path.
class TempDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.made());
        root_ = folder_.path();
        // Both paths end in "/" because databasePath() and factoryPath() append to them directly.
        writable_ = root_ + "/writable/";
        resources_ = root_ + "/res/";
        std::filesystem::create_directories(writable_);
        std::filesystem::create_directories(resources_ + "data");
        files().setWritablePath(writable_);
        files().addSearchPath(resources_);
        // Unlike LogCapture, this keeps lines of any level. The sink holds the fixture's address,
        // so TearDown must remove it before the fixture is destroyed.
        engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& message) {
            logLines_.push_back(tag + ": " + message);
        });
    }

    void TearDown() override {
        // Drained first, while the paths and the sink still serve objects that write or log as
        // they are freed.
        engine::ReleasePool::instance().drain();
        engine::setLogSink({});
        // A test that stops at a failed assertion may not have reached its own removal of the
        // hook.
        files().setWriteFaultHook({});
        files().resetSearchPaths();
        files().setWritablePath("");
    }

    static engine::FileSystem& files() { return engine::FileSystem::instance(); }

    [[nodiscard]] std::string databasePath() const { return writable_ + "0.2/data.apm"; }
    [[nodiscard]] std::string factoryPath() const { return resources_ + "data/data.db"; }

    // A whole database whose every byte is a position pattern, so misplaced copies show up. The player and
    // hero records get plausible values.
    static std::vector<unsigned char> patternDatabase(std::size_t size = kDatabaseSize) {
        std::vector<unsigned char> bytes(size);
        // The bytes begin 7, 138, 13. Because 131 is odd, 256 neighbouring bytes all differ and
        // then the pattern repeats, so a copy shifted by anything but a multiple of 256 does not
        // match.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>((i * 131u + 7u) & 0xFF);
        return bytes;
    }

    // patternDatabase() with every record put in the safe form the stores give damaged records, so that
    // it passes the factory copy's check.
    static std::vector<unsigned char> wholePatternDatabase() {
        std::vector<unsigned char> bytes = patternDatabase();
        makeWhole<PlayerModel>(bytes, kPlayerSection);
        makeWhole<HeroModel>(bytes, kHeroSection);
        makeWhole<EnemyModel>(bytes, kEnemySection);
        makeWhole<LevelModel>(bytes, kLevelSection);
        makeWhole<DayRewardModel>(bytes, kDayRewardSection);
        makeWhole<SkillModel>(bytes, kSkillSection);
        makeWhole<ActionFileModel>(bytes, kActionFileSection);
        makeWhole<Weapon>(bytes, kWeaponSection);
        return bytes;
    }

    // RecordCheck repairs the record in place, and that is what is wanted here, so its result is
    // dropped.
    template <typename Record>
    static void makeWhole(std::vector<unsigned char>& bytes, const DatabaseSection& section) {
        for (std::size_t i = 0; i < section.count; ++i)
            (void)RecordCheck::check(recordIn<Record>(bytes, section, static_cast<int>(i)),
                                     static_cast<int>(i));
    }

    // The reference points into the vector and is lost if that is resized. Record must fit the
    // section's record size, and the index is not checked; index 2 starts two record sizes after
    // the section's offset.
    template <typename Record>
    static Record& recordIn(std::vector<unsigned char>& bytes, const DatabaseSection& section, int index) {
        return *reinterpret_cast<Record*>(bytes.data() + section.offset + section.recordSize * index);
    }

    // Makes missing parent folders first, so the first writeDatabase() also creates "0.2". An
    // existing file is replaced whole.
    static void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A file that cannot be opened gives an empty vector, the same as an empty file.
    static std::vector<unsigned char> readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void writeDatabase(const std::vector<unsigned char>& bytes) const { writeFile(databasePath(), bytes); }
    [[nodiscard]] std::vector<unsigned char> readDatabase() const { return readFile(databasePath()); }

    // Files in the database folder other than the database itself (left-over temporary files).
    [[nodiscard]] std::vector<std::string> strayFiles() const {
        std::vector<std::string> stray;
        std::error_code ignored;
        // With the error code passed in, a missing folder gives an iterator already at its end,
        // and so an empty list instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(writable_ + "0.2", ignored)) {
            if (entry.path().filename() != "data.apm")
                stray.push_back(entry.path().filename().string());
        }
        return stray;
    }

    // Counts lines, not occurrences: a line holding the text twice adds one.
    [[nodiscard]] int logLinesContaining(const std::string& text) const {
        int count = 0;
        for (const std::string& line : logLines_)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // Removed from disk with the fixture object, which is after TearDown has cleared the writable
    // path.
    testsupport::TempFolder folder_{"game"};
    std::string root_;
    std::string writable_;
    std::string resources_;
    std::vector<std::string> logLines_;
};
