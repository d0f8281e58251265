#pragma once

namespace engine {

// Where lines of text sit inside a label's width, and the block of lines inside its height.
enum class TextAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Center, Bottom };

}  // namespace engine
