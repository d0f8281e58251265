// The interface pictures listed in res/ui/pictures.txt ("STYLE PATH key=value..."), each drawn by its
// style with cairo and written as PNG under the resource folder.
#pragma once

#include <string>
#include <vector>

#include "UiSource.h"

namespace uigen {

struct PictureSpec {
    std::string style;
    std::string path;  // relative to the resource folder, e.g. "ui/btn_orange.png"
    Props props;
    int line = 0;
};

class PictureBook {
  public:
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    [[nodiscard]] const std::vector<PictureSpec>& pictures() const { return pictures_; }
    [[nodiscard]] bool has(const std::string& path) const;

    // Draws one picture and writes it under resDir. False with a message on a bad key or a failed write.
    static bool draw(const PictureSpec& picture, const std::string& resDir, std::string& error);

  private:
    std::vector<PictureSpec> pictures_;
};

}  // namespace uigen
