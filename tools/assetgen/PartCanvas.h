#pragma once

#include <cmath>

#include "Image.h"

// A picture for one armature part, drawn in the part's own space: y down, the joint the bone turns about at
// (0, 0), bounds given in points. The anchor of the finished picture is the joint.
class PartCanvas {
  public:
    PartCanvas(double x0, double y0, double x1, double y1, double margin = 4)
        : ox_(std::ceil(margin - x0)),
          oy_(std::ceil(margin - y0)),
          image_(static_cast<int>(std::ceil(x1 - x0 + 2 * margin)) + 1,
                 static_cast<int>(std::ceil(y1 - y0 + 2 * margin)) + 1),
          painter_(image_) {
        cairo_translate(painter_, ox_, oy_);
    }

    [[nodiscard]] cairo_t* cr() const { return painter_.cr(); }
    operator cairo_t*() const { return painter_.cr(); }
    [[nodiscard]] double anchorX() const { return ox_ / image_.width(); }
    // Anchors are measured from the picture's bottom edge.
    [[nodiscard]] double anchorY() const { return 1.0 - oy_ / image_.height(); }
    // The picture; the canvas must not be drawn on afterwards.
    Image take() {
        cairo_surface_flush(image_.surface());
        return std::move(image_);
    }

  private:
    double ox_, oy_;
    Image image_;
    Painter painter_;
};
