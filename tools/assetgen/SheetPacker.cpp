/*
 * Collects images under unique names, lays them out in rows on one power-of-two canvas, and writes
 * that canvas as a PNG beside a plist giving each frame's rectangle. Adding a frame only stores it
 * and clears packed_. Positions and the sheet picture come from pack(), which write() runs itself
 * while the flag is down. The positions are kept in the frames, so the picture and the plist use
 * the same numbers.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <cstdio>

#include "Output.h"
#include "Plist.h"

namespace {
constexpr int kPad = 2;  // empty pixels around every frame, so linear filtering never bleeds

// Smallest power of two that is not below v: 64 stays 64, 65 gives 128, and anything up to 1 gives
// 1.
int nextPow2(int v) {
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}
}  // namespace

bool SheetPacker::add(const std::string& name, Image image) {
    if (!image.valid() || has(name)) {
        std::fprintf(stderr, "assetgen: frame %s is empty or twice in one sheet\n", name.c_str());
        return false;
    }
    frames_.push_back(Frame{name, std::move(image)});
    packed_ = false;
    return true;
}

bool SheetPacker::has(const std::string& name) const {
    return std::any_of(frames_.begin(), frames_.end(), [&](const Frame& f) { return f.name == name; });
}

bool SheetPacker::pack() {
    std::vector<size_t> order(frames_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Tallest first, then widest, then by name. Names are unique, so no two frames compare equal
    // and the unstable std::sort still has only one possible result.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Frame& fa = frames_[a];
        const Frame& fb = frames_[b];
        if (fa.image.height() != fb.image.height())
            return fa.image.height() > fb.image.height();
        if (fa.image.width() != fb.image.width())
            return fa.image.width() > fb.image.width();
        return fa.name < fb.name;
    });
    int widest = 1;
    long long area = 0;
    for (const Frame& f : frames_) {
        widest = std::max(widest, f.image.width() + 2 * kPad);
        area += static_cast<long long>(f.image.width() + 2 * kPad) * (f.image.height() + 2 * kPad);
    }
    // The first width already holds the widest padded frame, so a frame at x = 0 always fits: a
    // 100-pixel frame needs 104 and starts at 128.
    for (int width = nextPow2(std::max(widest, 64)); width <= 4096; width *= 2) {
        // Shelf packing: rows left to right, each as tall as its first (tallest) frame.
        int x = 0, y = 0, shelf = 0;
        for (size_t i : order) {
            Frame& f = frames_[i];
            const int w = f.image.width() + 2 * kPad, h = f.image.height() + 2 * kPad;
            if (x + w > width) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            f.x = x + kPad;
            f.y = y + kPad;
            x += w;
            shelf = std::max(shelf, h);
        }
        // With no frames this gives a 64 x 16 sheet.
        const int height = nextPow2(std::max(y + shelf, 16));
        if (height > 4096)
            continue;
        // Prefer a squarish sheet: take a wider one while this one is more than twice as tall as wide.
        if (height > 2 * width && width < 4096 && area < 4096LL * 4096)
            continue;
        // Each width tried overwrites the frames' positions, so drawing waits until a size is
        // accepted.
        sheet_ = Image(width, height);
        for (const Frame& f : frames_)
            sheet_.blit(f.image, f.x, f.y);
        packed_ = true;
        return true;
    }
    std::fprintf(stderr, "assetgen: frames do not fit in a 4096 x 4096 sheet\n");
    return false;
}

bool SheetPacker::write(const Output& out, const std::string& base) {
    if (!packed_ && !pack())
        return false;
    // Without a slash find_last_of returns npos, and adding 1 wraps to 0, so the whole base is the
    // leaf.
    const std::string leaf = base.substr(base.find_last_of('/') + 1);
    Plist doc = Plist::dict();
    doc.set("texture", Plist::string(leaf + ".png"));
    doc.set("size", Plist::string(pointText(sheet_.width(), sheet_.height())));
    Plist& frames = doc.set("frames", Plist::dict());
    std::vector<const Frame*> byName;
    for (const Frame& f : frames_)
        byName.push_back(&f);
    std::sort(byName.begin(), byName.end(), [](const Frame* a, const Frame* b) { return a->name < b->name; });
    for (const Frame* f : byName) {
        Plist& fr = frames.set(f->name, Plist::dict());
        // x and y already lie past the padding, so the rectangle covers only the frame's own
        // pixels.
        fr.set("rect", Plist::string(rectText(f->x, f->y, f->image.width(), f->image.height())));
        fr.set("offset", Plist::string("{0,0}"));
        fr.set("sourceSize", Plist::string(pointText(f->image.width(), f->image.height())));
    }
    return out.writePng(base + ".png", sheet_) && out.write(base + ".plist", doc.document());
}
