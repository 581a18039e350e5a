/*
 * Converts colours between linear and sRGB encoding, hex text, HSV and bytes. Float channels may
 * lie outside 0..1; the byte and hex outputs go through ToByte, which clamps them. Hex parsing
 * reports failure through a flag, not an exception.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>

namespace engine {
namespace {

// The sRGB decoding curve: 0.5 becomes about 0.214. Negative input takes the straight segment, so
// pow never gets a negative base.
float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToGamma(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping before the cast keeps HDR values from wrapping round: 0.2 gives 51, 3.0 gives 255.
std::uint8_t ToByte(float c) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c) * 255.0f));
}

}  // namespace

Color Color::linear() const {
    return {ToLinear(r), ToLinear(g), ToLinear(b), a};
}

Color Color::gamma() const {
    return {ToGamma(r), ToGamma(g), ToGamma(b), a};
}

Color Color::FromHex(std::string_view hex, bool& ok) {
    ok = false;
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return black;
    // Alpha starts at 1 so that six-digit input comes out opaque.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]);
        int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return black;
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128, or about 0.502.
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    ok = true;
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex(bool withAlpha) const {
    Color32 c = ToColor32();
    if (!withAlpha) return fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b);
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float maxC = rgb.maxColorComponent();
    float minC = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
    float delta = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys have no hue; returning 0 here also avoids dividing by a zero delta.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    // Hue is counted in sixths of the circle: red sits at 0, green at 2, blue at 4, and the other
    // two channels shift it by up to 1 either way.
    if (maxC == rgb.r) {
        hue = (rgb.g - rgb.b) / delta;
    } else if (maxC == rgb.g) {
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    }
    // Reds leaning to blue come out negative and wrap: (1, 0, 0.5) gives -0.5 / 6, stored as about
    // 0.917.
    h = Mathf::Repeat(hue / 6.0f, 1.0f);
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    float hh = Mathf::Repeat(h, 1.0f) * 6.0f;
    // The clamp keeps the sector valid should rounding bring hh up to 6.
    int sector = Mathf::Clamp(Mathf::FloorToInt(hh), 0, 5);
    // f is the position within the sector; q falls and t rises with it, while p is the lowest
    // channel. For h = 0.5, sector is 3 and f is 0, so q equals v and full saturation gives cyan.
    float f = hh - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

Color32 Color::ToColor32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    // Blends in float and rounds once at the end; Color::Lerp clamps t to 0..1.
    return Color::Lerp(x.ToColor(), y.ToColor(), t).ToColor32();
}

std::ostream& operator<<(std::ostream& os, Color c) {
    return os << fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

std::ostream& operator<<(std::ostream& os, Color32 c) {
    return os << fmt::format("RGBA({}, {}, {}, {})", c.r, c.g, c.b, c.a);
}

}  // namespace engine
