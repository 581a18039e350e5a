/*
 * Stores a colour as four bytes, opaque black by default; ToColor rescales to floats, FromColor
 * leaves the reverse step to Color, and fmt output goes through the stream operator.
 */
#pragma once
// 8-bit-per-channel colour, the vertex-colour and texture format.
#include <cstdint>
#include <iosfwd>

#include <fmt/ostream.h>

#include "engine/math/Color.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // Dividing by 255 maps the full byte exactly to 1.0; 51 gives 0.2.
    constexpr Color ToColor() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
    static Color32 FromColor(Color c) { return c.ToColor32(); }
    static Color32 Lerp(Color32 x, Color32 y, float t);

    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

// "RGBA(255, 0, 0, 255)"
std::ostream& operator<<(std::ostream& os, Color32 c);

}  // namespace engine

template <>
struct fmt::formatter<engine::Color32> : fmt::ostream_formatter {};
