#pragma once

#include <map>
#include <string>
#include <vector>

// Plain readers for generated resources, used where the engine has no loader of the kind yet. Each returns
// an empty string when the file is good and otherwise a short reason.
namespace assetcheck {

std::string readAll(const std::string& path, std::string* bytes);
// Decodes a PNG with SDL_image; writes its size when good.
std::string checkPicture(const std::string& path, int* width = nullptr, int* height = nullptr);
// Property-list structure: balanced elements, a plist root holding one value, dict keys followed by values.
std::string checkPlist(const std::string& path);
// A sprite sheet: the plist is good, its texture decodes and every frame rectangle lies inside it.
std::string checkSpriteSheet(const std::string& path);
// A particle file: the plist is good and its texture decodes.
std::string checkParticles(const std::string& path);
// Text BMFont: info, common and page lines, the page decodes, every char lies inside the page.
std::string checkBitmapFont(const std::string& path);
// Opens the font with SDL_ttf.
std::string checkFont(const std::string& path);
// A fragment shader: text with a main function that writes gl_FragColor, and no #version line.
std::string checkShader(const std::string& path);
// An armature description: JSON with the format tag, version 1 and at least one armature; its sheets good.
std::string checkArmature(const std::string& path, const std::string& resRoot);

// A design table of res/design/ as rows of column name -> cell (comments skipped, cells trimmed; escapes are
// not needed for the names the asset checks read).
std::vector<std::map<std::string, std::string>> readDesignTable(const std::string& path);

}  // namespace assetcheck
