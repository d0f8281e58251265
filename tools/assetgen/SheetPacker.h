#pragma once

#include <string>
#include <vector>

#include "Image.h"

class Output;

// Packs named frames into one sheet picture and writes it with its frame list (docs/formats/spritesheet.md).
// Frames are never rotated or trimmed; the order of placement depends only on the frames' sizes and names,
// so the same frames give the same sheet.
class SheetPacker {
  public:
    struct Frame {
        std::string name;
        Image image;
        int x = 0, y = 0;  // top-left corner in the sheet, pixels, after pack()
    };

    // False when a frame of that name is already present or the image is empty.
    bool add(const std::string& name, Image image);
    [[nodiscard]] bool has(const std::string& name) const;
    [[nodiscard]] const std::vector<Frame>& frames() const { return frames_; }

    // Places the frames and draws the sheet. Both sides are powers of two. False when nothing fits in
    // 4096 x 4096.
    bool pack();
    [[nodiscard]] const Image& sheet() const { return sheet_; }

    // Writes "<base>.png" and "<base>.plist" (base relative to the output root, e.g. "guge/hero0").
    bool write(const Output& out, const std::string& base);

  private:
    std::vector<Frame> frames_;
    Image sheet_;
    bool packed_ = false;
};
