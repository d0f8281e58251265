#pragma once

namespace engine {

// One factor of the blend equation  result = source * srcFactor + destination * dstFactor.
enum class BlendFactor {
    Zero,
    One,
    SourceColor,
    OneMinusSourceColor,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationColor,
    OneMinusDestinationColor,
    DestinationAlpha,
    OneMinusDestinationAlpha,
};

// How a node's pixels combine with what is already drawn. Textures and vertex colours are premultiplied
// by alpha, so the normal blend is (One, OneMinusSourceAlpha).
struct BlendFunc {
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::OneMinusSourceAlpha;

    constexpr bool operator==(const BlendFunc&) const = default;

    // Premultiplied alpha over what is below: the default for every node.
    static constexpr BlendFunc normal() { return {BlendFactor::One, BlendFactor::OneMinusSourceAlpha}; }
    // Adds light (glows, sparks): premultiplied source added on top.
    static constexpr BlendFunc additive() { return {BlendFactor::One, BlendFactor::One}; }
    // For pictures whose colours are not premultiplied.
    static constexpr BlendFunc straightAlpha() {
        return {BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha};
    }
    // Replaces the destination.
    static constexpr BlendFunc opaque() { return {BlendFactor::One, BlendFactor::Zero}; }
    // Darkens: destination multiplied by the source colour.
    static constexpr BlendFunc multiply() {
        return {BlendFactor::DestinationColor, BlendFactor::OneMinusSourceAlpha};
    }
};

}  // namespace engine
