#pragma once
// Places the glyphs of a UTF-8 string: lines, word wrap (Latin at spaces, CJK between any two
// ideographs), alignment inside a box or around a point, kerning. Output is in the caller's
// units (font size = one em), y up, so UI text and world text share it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/text/GlyphCache.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    float fontSize = 1.0f;
    float lineSpacing = 1.0f;       // multiplies the font's line height
    float characterSpacing = 0.0f;  // extra advance, in em
    TextAnchor anchor = TextAnchor::UpperLeft;
    // How lines sit in the block: -1 follows the anchor, 0 left, 1 centre, 2 right.
    int lineAlignment = -1;
    // With a box the block is aligned inside it (UI text); without one the anchor is the point
    // of the block that sits at the origin (world text).
    bool hasBox = false;
    float boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;  // bottom-left corner and size
    bool wrap = false;                                      // wraps at boxWidth (box) or wrapWidth (no box)
    float wrapWidth = 0;
    bool kerning = true;
};

struct LaidOutGlyph {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    uint16_t page;
    uint16_t line;
    uint32_t byteOffset;  // where the character starts in the string
};

struct TextLayoutResult {
    std::vector<LaidOutGlyph> glyphs;
    float width = 0;   // widest line
    float height = 0;  // ascent of the first line to descent of the last
    int lineCount = 0;
    // Bottom-left of the block in output units.
    float blockX = 0, blockY = 0;

    // Working storage, kept between calls so that laying out every frame allocates nothing.
    struct Item {
        const Glyph* glyph;
        char32_t codepoint;
        uint32_t byteOffset;
        float x;  // pen position within its line, em
    };
    std::vector<Item> items;
    struct Line {
        uint32_t first, last;  // item range [first, last)
        float width;           // em
    };
    std::vector<Line> lines;
};

// Replaces invalid sequences with U+FFFD; advances `pos`.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

void LayoutText(GlyphCache& font, std::string_view utf8, const TextSettings& settings, TextLayoutResult& out);

}  // namespace engine
