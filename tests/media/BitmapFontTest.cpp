/*
 * Checks the bitmap font parser from three sides: exact metrics from a good file, the position and
 * reason given for malformed text, and survival of cut or random bytes. load() takes a path and
 * shares the font it has loaded, while parse() works on text in memory and uses the given name in
 * its messages. Both return null on failure and log an error, which ErrorCapture copies into
 * lastError for the test to inspect.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/BitmapFont.h"

namespace {

using engine::BitmapFont;

const std::string kFixture = std::string(QUARRION_TEST_DATA_DIR) + "/media/digits.fnt";

// Lives at file level because the sink below captures nothing. It holds just the latest error.
std::string lastError;
class ErrorCapture {
  public:
    ErrorCapture() {
        // Without clearing, a message from an earlier case could satisfy the next one.
        lastError.clear();
        engine::setLogSink([](engine::LogLevel level, const std::string&, const std::string& message) {
            if (level == engine::LogLevel::Error)
                lastError = message;
        });
    }
    ~ErrorCapture() { engine::setLogSink({}); }
};

TEST(BitmapFont, ParsesTheFixture) {
    // Forgets fonts loaded by earlier tests, so that load() really reads the fixture here.
    BitmapFont::clearLoaded();
    auto font = BitmapFont::load(kFixture);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight(), 32);
    EXPECT_EQ(font->base(), 26);
    EXPECT_EQ(font->pageWidth(), 64);
    ASSERT_EQ(font->pages().size(), 1u);
    // Page files are relative to the font's folder; quoted names keep their spaces.
    EXPECT_EQ(font->pages()[0], std::string(QUARRION_TEST_DATA_DIR) + "/media/digits page.png");
    EXPECT_EQ(font->glyphCount(), 4u);
    const BitmapFont::Glyph* one = font->glyph(U'1');
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->x, 15);
    EXPECT_EQ(one->width, 10);
    EXPECT_EQ(one->xOffset, 2);
    EXPECT_EQ(one->yOffset, 2);
    EXPECT_EQ(one->xAdvance, 12);
    ASSERT_NE(font->glyph(U'-'), nullptr);
    EXPECT_EQ(font->glyph(U'-')->yOffset, 12);
    EXPECT_EQ(font->glyph(U'+'), nullptr);
    // Kerning depends on order: '1' then '0' moves by -2, while the reverse pair has no adjustment
    // and gives 0.
    EXPECT_EQ(font->kerning(U'1', U'0'), -2);
    EXPECT_EQ(font->kerning(U'0', U'1'), 0);
    // Loaded once, shared afterwards.
    EXPECT_EQ(BitmapFont::load(kFixture).get(), font.get());
}

TEST(BitmapFont, MalformedFilesNameFileAndLine) {
    const std::string head =
        "common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=1\npage id=0 file=\"a.png\"\n";
    const std::string glyph = "char id=48 x=0 y=0 width=8 height=8 xadvance=9\n";
    struct Case {
        const char* what;
        std::string text;
        const char* where;  // "origin:LINE" expected at the start of the message
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", "", "bad.fnt:1", "no 'common'"},
        {"char before common", glyph + head, "bad.fnt:1", "before 'common'"},
        {"bad number", head + "char id=48 x=1a y=0 width=8 height=8 xadvance=9\n", "bad.fnt:3", "'x' is not"},
        {"missing advance", head + "char id=48 x=0 y=0 width=8 height=8\n", "bad.fnt:3",
         "missing 'xadvance'"},
        {"outside page", head + "char id=48 x=30 y=0 width=8 height=8 xadvance=9\n", "bad.fnt:3", "outside"},
        {"negative size", head + "char id=48 x=0 y=0 width=-8 height=8 xadvance=9\n", "bad.fnt:3", "range"},
        {"page out of range", head + "page id=1 file=\"b.png\"\n" + glyph, "bad.fnt:3", "'id' out of range"},
        {"page missing", "common lineHeight=20 scaleW=32 scaleH=32 pages=1\n" + glyph, "bad.fnt:3", "page 0"},
        {"unterminated quote", "common lineHeight=20 scaleW=32 scaleH=32\npage id=0 file=\"a.png\n",
         "bad.fnt:2", "unterminated"},
        {"pair without =", head + "char id=48 x 0\n", "bad.fnt:3", "key=value"},
        {"unknown line", head + glyph + "glyph id=1\n", "bad.fnt:4", "unknown line"},
        {"duplicate char", head + glyph + glyph, "bad.fnt:4", "twice"},
        {"no characters", head, "bad.fnt:3", "no characters"},
        {"truncated", head + "chars count=3\n" + glyph, "bad.fnt:5", "expected 3"},
        {"zero line height", "common lineHeight=0 scaleW=32 scaleH=32\n", "bad.fnt:1", "lineHeight"},
    };
    for (const Case& c : cases) {
        ErrorCapture capture;
        EXPECT_EQ(BitmapFont::parse(c.text, "bad.fnt"), nullptr) << c.what;
        EXPECT_EQ(lastError.rfind(std::string(c.where) + ":", 0), 0u) << c.what << ": " << lastError;
        EXPECT_NE(lastError.find(c.reason), std::string::npos) << c.what << ": " << lastError;
    }
    // The art tool's spelling "kerning count=0" of the kernings header is accepted.
    EXPECT_NE(BitmapFont::parse(head + glyph + "kerning count=0\n", "ok.fnt"), nullptr);
    ErrorCapture capture;
    EXPECT_EQ(BitmapFont::load("font/no_such_font.fnt"), nullptr);
    EXPECT_NE(lastError.find("font/no_such_font.fnt"), std::string::npos);
}

// Truncated and random input must give an error, never a crash (run under the sanitizer build).
TEST(BitmapFont, TruncatedAndRandomBytesNeverCrash) {
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    const std::string text = engine::FileSystem::instance().readText(kFixture);
    ASSERT_FALSE(text.empty());
    // Start of the last character line, the point up to which a cut must lose that whole line.
    const std::size_t lastChar = text.rfind("char id=");
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        // The view isn't null-terminated at the cut and the rest of the file follows it, so the
        // parser has to respect the length it is given.
        auto font = BitmapFont::parse(std::string_view(text).substr(0, cut), "cut.fnt");
        // Later cuts may still leave a complete font, so their result isn't judged.
        if (cut <= lastChar) {
            EXPECT_EQ(font, nullptr) << "cut at " << cut;
        }
    }
    // A fixed seed gives the same inputs in each run, which makes a failure repeatable.
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        // The length is 0 to 399, so empty input can turn up here too.
        std::string noise(rng() % 400, '\0');
        for (char& ch : noise)
            ch = static_cast<char>(rng());
        EXPECT_EQ(BitmapFont::parse(noise, "noise.fnt"), nullptr);
        // Nearly valid text gets further into the parser than noise does. It may still be a valid
        // font after the changes, so the result is ignored.
        std::string mutated = text;
        for (int k = 0; k < 4; ++k)
            mutated[rng() % mutated.size()] = static_cast<char>(rng());
        (void)BitmapFont::parse(mutated, "mutated.fnt");
    }
    engine::setLogSink({});
}

}  // namespace
