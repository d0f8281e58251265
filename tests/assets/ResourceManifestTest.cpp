/*
 * Holds the resource manifest against the built files. Each entry goes through check, which
 * requires a regular file and then hands it to the reader for its kind. A second test feeds the
 * readers small broken files and expects a reason from each, and a third looks at single glyphs of
 * the battle font through the engine's own loader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "AssetReaders.h"
#include "Classes/ResourceManifest.h"
#include "engine/scene/BitmapFont.h"

namespace {

using Kind = ResourceManifest::Kind;

const std::string kRes = QUARRION_RES_DIR;

// The reader for each kind; kinds whose owners have not added a reader yet only need to exist.
std::string check(const ResourceManifest::Entry& e) {
    const std::string path = kRes + "/" + e.path;
    if (!std::filesystem::is_regular_file(path))
        return std::string("missing ") + e.path;
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new kind; the return after it covers values outside the enumeration.
    switch (e.kind) {
        case Kind::Picture:
            return assetcheck::checkPicture(path);
        case Kind::SpriteSheet:
            return assetcheck::checkSpriteSheet(path);
        case Kind::Armature:
            return assetcheck::checkArmature(path, kRes);
        case Kind::BitmapFont:
            return assetcheck::checkBitmapFont(path);
        case Kind::Font:
            return assetcheck::checkFont(path);
        case Kind::Shader:
            return assetcheck::checkShader(path);
        case Kind::Particles:
            return assetcheck::checkParticles(path);
        // These kinds have no format check, but readAll still refuses an empty file.
        case Kind::Layout:
        case Kind::Sound:
        case Kind::Database: {
            std::string bytes;
            return assetcheck::readAll(path, &bytes);
        }
    }
    return "unknown kind";
}

TEST(ResourceManifest, EveryEntryWasBuiltAndReads) {
    ASSERT_FALSE(ResourceManifest::entries().empty());
    std::set<std::string> seen;
    for (const auto& e : ResourceManifest::entries()) {
        // insert reports false when the path is already in the set.
        EXPECT_TRUE(seen.insert(e.path).second) << e.path << " is listed twice";
        EXPECT_EQ(check(e), "") << e.path;
    }
}

// The readers must refuse broken files, or the test above proves nothing.
TEST(ResourceManifest, ReadersRefuseBrokenFiles) {
    const std::filesystem::path dir = std::filesystem::path(QUARRION_BINARY_DIR) / "asset-reader-cases";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* text;
        // checkPicture does not fit this pointer type, because default arguments are not part of a
        // function's type; hence the lambda around it in the table.
        std::string (*reader)(const std::string&);
    };
    const Case cases[] = {
        {"truncated.png", "\x89PNG\r\n", [](const std::string& p) { return assetcheck::checkPicture(p); }},
        {"unclosed.plist", "<plist><dict><key>a</key><string>b</string></plist>", assetcheck::checkPlist},
        {"dangling-key.plist", "<plist><dict><key>a</key></dict></plist>", assetcheck::checkPlist},
        {"bad-int.plist", "<plist><integer>1.5</integer></plist>", assetcheck::checkPlist},
        {"no-frames.plist", "<plist><dict><key>texture</key><string>x.png</string></dict></plist>",
         assetcheck::checkSpriteSheet},
        {"no-page.fnt", "info face=\"x\"\ncommon lineHeight=10\nchar id=48 x=0 y=0 width=4 height=4\n",
         assetcheck::checkBitmapFont},
        {"no-main.fsh", "vec4 c;\n", assetcheck::checkShader},
        {"versioned.fsh", "#version 100\nvoid main() { gl_FragColor = vec4(1.0); }\n",
         assetcheck::checkShader},
        {"bad.ttf", "not a font", assetcheck::checkFont},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / c.name).string();
        // The temporary stream is closed when this statement ends, so the reader on the next line
        // sees the complete file.
        std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_NE(c.reader(path), "") << c.name << " was accepted";
    }
    // No file of this name is written by the table above, so this covers input that cannot be
    // opened.
    EXPECT_NE(assetcheck::checkArmature((dir / "missing.csb").string(), kRes), "");
}

}  // namespace

namespace {

// The battle font has every character the floating numbers use: digits, signs and the coin word.
TEST(ResourceManifest, BattleFontCoversTheBattleTexts) {
    const auto font = engine::BitmapFont::load(kRes + "/font/hit.fnt");
    ASSERT_NE(font, nullptr);
    // A missing glyph comes back as null; the cast only makes the character printable in the
    // message.
    for (char32_t c : std::u32string(U"0123456789+-coin"))
        EXPECT_NE(font->glyph(c), nullptr) << static_cast<char>(c);
    // "coin" reads as one coin picture: only 'c' draws and advances.
    for (char32_t c : std::u32string(U"oin")) {
        // Must stop the test here, since the next lines use the pointer.
        ASSERT_NE(font->glyph(c), nullptr);
        EXPECT_EQ(font->glyph(c)->width, 0);
        EXPECT_EQ(font->glyph(c)->xAdvance, 0);
    }
    // Without a visible 'c' the zero widths above would leave the whole word blank.
    EXPECT_GT(font->glyph(U'c')->width, 0);
}

}  // namespace
