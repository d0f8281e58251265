// The generated sounds: every file the game plays exists and is a whole MP3 stream that SDL_mixer
// decodes to exactly the synthesised length (so music loops have no gap), and generation is repeatable.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/ResourceManifest.h"
#include "uiassets/Mp3Check.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRes = QUARRION_RES_DIR;
// tests/data may not exist, so the folders are found by name rather than through "..".
const fs::path kTestsDir = fs::path(QUARRION_TEST_DATA_DIR).parent_path();
const fs::path kSourceDir = kTestsDir.parent_path() / "res" / "sound-design";
const fs::path kSoundgen = fs::path(QUARRION_BINARY_DIR) / "tools" / "soundgen" / "soundgen";

std::string readText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Every sound the game plays: the manifest's fixed names, the two sounds of every enemy id in the enemy
// table, and whatever else the sound sources write (the extra cues and the battle music).
std::set<std::string> gameSounds() {
    std::set<std::string> names;
    for (const auto& e : ResourceManifest::entriesOfKind(ResourceManifest::Kind::Sound)) {
        names.insert(e.path);
    }
    std::istringstream enemies(readText(kSourceDir.parent_path() / "design" / "enemy.txt"));
    std::string line;
    int ids = 0;
    while (std::getline(enemies, line)) {
        std::istringstream words(line);
        std::string first;
        if (words >> first && std::isdigit(static_cast<unsigned char>(first[0]))) {
            names.insert("sound/enemy_" + first + "_attack.mp3");
            names.insert("sound/enemy_" + first + "_beattack.mp3");
            ++ids;
        }
    }
    EXPECT_EQ(ids, 16) << "enemy table not found or changed shape";
    for (const auto& src : fs::directory_iterator(kSourceDir)) {
        std::istringstream in(readText(src.path()));
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string head, path;
            if (words >> head >> path && (head == "sound" || head == "music")) {
                names.insert(path);
            }
        }
    }
    return names;
}

TEST(SoundAssets, EveryGameSoundIsAWholeMonoMp3WithGaplessInfo) {
    auto names = gameSounds();
    EXPECT_GE(names.size(), 40u + 32u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto bytes = readBytes(kRes / name);
        ASSERT_FALSE(bytes.empty()) << "missing or empty";
        uiassets::Mp3Info info = uiassets::checkMp3(bytes);
        EXPECT_TRUE(info.valid) << info.error;
        EXPECT_EQ(info.sampleRate, 44100);
        EXPECT_EQ(info.channels, 1);
        EXPECT_TRUE(info.hasInfoTag);
    }
}

TEST(SoundAssets, Mp3CheckRejectsDamagedStreams) {
    auto good = readBytes(kRes / "sound/ui/touch.mp3");
    ASSERT_GT(good.size(), 200u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut(good.begin(), good.end() - 7);
    std::vector<uint8_t> junk = good;
    junk[good.size() / 2] ^= 0xff;  // may land inside audio data, so also break a header:
    std::vector<uint8_t> badSync = good;
    badSync[0] = 0x00;
    std::vector<uint8_t> layer2 = good;
    layer2[1] = static_cast<uint8_t>((layer2[1] & ~0x06) | 0x04);
    for (const Case& c : {Case{"cut short", cut}, Case{"no sync", badSync}, Case{"layer II header", layer2},
                          Case{"empty", {}}}) {
        EXPECT_FALSE(uiassets::checkMp3(c.bytes).valid) << c.what;
    }
}

class SoundDecode : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

// Regenerates two sources into a scratch folder with WAV copies: the MP3 bytes must equal the build's,
// and SDL_mixer must decode each MP3 to exactly the WAV's sample count (no encoder delay or padding left).
TEST_F(SoundDecode, RegeneratedBytesMatchAndDecodeToTheSynthesisedLength) {
    fs::path scratch = fs::temp_directory_path() / ("quarrion_soundgen_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    std::string cmd = kSoundgen.string() + " --out " + (scratch / "mp3").string() + " --wav " +
                      (scratch / "wav").string() + " " + (kSourceDir / "ui.snd").string() + " " +
                      (kSourceDir / "music.snd").string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int checked = 0, loops = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch / "mp3")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        fs::path rel = fs::relative(entry.path(), scratch / "mp3");
        SCOPED_TRACE(rel.string());
        EXPECT_TRUE(readBytes(entry.path()) == readBytes(kRes / rel)) << "not the same bytes as the build's";
        Mix_Chunk* chunk = Mix_LoadWAV(entry.path().string().c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        fs::path wav = scratch / "wav" / rel;
        wav.replace_extension(".wav");
        size_t wavSamples = (fs::file_size(wav) - 44) / 2;
        EXPECT_EQ(chunk->alen / 2, wavSamples);
        // A music loop must not click where it wraps: the step from its last sample to its first is no
        // bigger than the steps inside the music usually are.
        if (rel.filename().string().rfind("bg", 0) == 0 && chunk->alen > 4) {
            const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
            size_t n = chunk->alen / 2;
            double meanStep = 0;
            for (size_t i = 1; i < n; ++i) {
                meanStep += std::abs(pcm[i] - pcm[i - 1]);
            }
            meanStep /= static_cast<double>(n - 1);
            EXPECT_LE(std::abs(pcm[0] - pcm[n - 1]), 4 * meanStep + 8) << "seam jump; mean step " << meanStep;
            ++loops;
        }
        Mix_FreeChunk(chunk);
        ++checked;
    }
    EXPECT_GE(checked, 5);
    EXPECT_EQ(loops, 2);
    fs::remove_all(scratch);
}

TEST(SoundAssets, GeneratorStopsOnABadSourceNamingTheLine) {
    fs::path out = fs::temp_directory_path() / ("quarrion_soundgen_bad_" + std::to_string(::getpid()));
    fs::path log = out.string() + ".log";
    std::string cmd = kSoundgen.string() + " --out " + out.string() + " " +
                      (kTestsDir / "uiassets" / "data" / "bad_sound.snd").string() + " 2> " + log.string();
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream f(log);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("line 4"), std::string::npos) << text;
    EXPECT_NE(text.find("druation"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(out / "sound/test/ok.mp3"));
    fs::remove_all(out);
    fs::remove(log);
}

}  // namespace
