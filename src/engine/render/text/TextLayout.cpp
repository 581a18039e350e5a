/*
 * Lays out UTF-8 text in two passes over the buffers of the result. The first decodes characters,
 * sets pen positions in em and cuts lines at newlines or at the width limit; the second scales by
 * the font size, places the block by its anchor and emits a quad for each visible glyph. Items
 * hold pointers into the GlyphCache, so they depend on that cache staying alive.
 */
#include "engine/render/text/TextLayout.h"

#include <algorithm>

namespace engine {

// Needs pos < s.size(), as the first byte is read unchecked, and moves pos forward by at least one
// byte, so a loop over the text ends. E2 82 AC starts with cp = 2, becomes 0x82 and then 0x20AC.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
    constexpr char32_t kBad = 0xFFFD;
    const auto byte = [&](size_t i) { return uint8_t(s[i]); };
    const uint8_t b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return kBad;
    }
    size_t i = pos + 1;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) {
            pos = i;  // resynchronise on the byte that broke the sequence
            return kBad;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos = i;
    // Refuses overlong forms, values past the Unicode range and surrogates. C0 80 decodes to 0,
    // below the minimum of 0x80 for two bytes, and so yields U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
    return cp;
}

namespace {

// U+3000 is the full-width space of CJK text; it is trimmed and breaks lines like an ordinary one.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Ideographs, kana, hangul and full-width forms: a line may break before or after each.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Closing punctuation never starts a line.
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x300B:
        case 0x2026:
        case ',':
        case '.':
        case '!':
        case '?':
        case ':':
        case ';':
        case ')':
            return true;
        default:
            return false;
    }
}

float HorizontalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float VerticalFactor(TextAnchor a) {  // 0 top, 1 bottom
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

}  // namespace

void LayoutText(GlyphCache& font, std::string_view text, const TextSettings& st, TextLayoutResult& out) {
    out.glyphs.clear();
    out.items.clear();
    out.lines.clear();
    out.width = out.height = 0;
    out.lineCount = 0;
    const float size = st.fontSize;
    if (size <= 0) return;

    // Zero stands for no wrapping, which also covers a box or wrap width that is zero or negative.
    // A width of 300 at font size 20 becomes a limit of 15 em.
    const float limitUnits = st.wrap ? (st.hasBox ? st.boxWidth : st.wrapWidth) : 0.0f;
    const float limit = limitUnits > 0 ? limitUnits / size : 0.0f;  // em

    // Pass 1: pen positions and line breaks.
    uint32_t lineStart = 0;
    uint32_t breakAt = UINT32_MAX;  // item index where the current line may end
    float x = 0;
    const Glyph* prev = nullptr;
    // Closes the line before item `end` and opens the next at item `next`. Items already placed
    // past the break are kept and moved, not laid out again: with pens at 0, 1, 2 and 3 and a
    // break at item 2, the last two move to 0 and 1 and the pen continues after them.
    auto endLine = [&](uint32_t end, uint32_t next) {
        // Trailing spaces do not count towards the width or the alignment.
        uint32_t visibleEnd = end;
        while (visibleEnd > lineStart && IsSpace(out.items[visibleEnd - 1].codepoint)) --visibleEnd;
        float width = 0;
        if (visibleEnd > lineStart) {
            const auto& last = out.items[visibleEnd - 1];
            width = last.x + last.glyph->advance;
        }
        out.lines.push_back({lineStart, visibleEnd, width});
        // Re-base the items of the next line at x = 0.
        if (next < out.items.size()) {
            const float shift = out.items[next].x;
            for (size_t k = next; k < out.items.size(); ++k) out.items[k].x -= shift;
            const auto& back = out.items.back();
            x = back.x + back.glyph->advance + st.characterSpacing;
        } else {
            x = 0;
        }
        lineStart = next;
        breakAt = UINT32_MAX;
    };

    size_t pos = 0;
    while (pos < text.size()) {
        // Taken before decoding moves pos, so it names the first byte of the character.
        const uint32_t offset = uint32_t(pos);
        const char32_t c = DecodeUtf8(text, pos);
        if (c == '\r') continue;
        if (c == '\n') {
            // The newline itself is no item, so end and next coincide, and two newlines in a row
            // give an empty line of width 0.
            endLine(uint32_t(out.items.size()), uint32_t(out.items.size()));
            prev = nullptr;
            continue;
        }
        // A tab borrows the glyph of a space, while the item keeps the tab's own code point.
        const Glyph& g = font.Get(c == '\t' ? char32_t(' ') : c);
        const uint32_t index = uint32_t(out.items.size());
        if (prev && st.kerning) x += font.Kerning(*prev, g);
        // A break opportunity before this character.
        if (index > lineStart) {
            const char32_t before = out.items[index - 1].codepoint;
            // The break falls after a run of spaces, so those stay on the old line, where endLine
            // trims them from its width.
            if (IsSpace(before) && !IsSpace(c))
                breakAt = index;
            else if ((IsCjk(c) || IsCjk(before)) && !IsSpace(c) && !NoBreakBefore(c))
                breakAt = index;
        }
        out.items.push_back({&g, c, offset, x});
        x += g.advance + st.characterSpacing;
        prev = &g;
        // Closing punctuation may hang past the limit rather than start the next line.
        if (limit > 0 && !IsSpace(c) && !NoBreakBefore(c) && x - st.characterSpacing > limit &&
            index > lineStart) {
            // Over the limit: break at the last opportunity, or inside the word if it has none.
            const uint32_t at = breakAt != UINT32_MAX ? breakAt : index;
            endLine(at, at);
            prev = nullptr;
        }
    }
    // Runs even for empty text, so there is at least one line and the height below is never short
    // of one ascent and descent.
    endLine(uint32_t(out.items.size()), uint32_t(out.items.size()));

    // Pass 2: align the block and emit quads.
    const float lineStep = font.lineHeight() * st.lineSpacing * size;
    const float ascent = font.ascent() * size;
    const float descent = font.descent() * size;
    out.lineCount = int(out.lines.size());
    float widest = 0;
    for (const auto& l : out.lines) widest = std::max(widest, l.width * size);
    out.width = widest;
    out.height = (ascent - descent) + lineStep * float(out.lineCount - 1);

    const float hf = HorizontalFactor(st.anchor);
    const float vf = VerticalFactor(st.anchor);
    float refX = 0, refW = 0, top = 0;
    if (st.hasBox) {
        refX = st.boxX;
        refW = st.boxWidth;
        // The factor shares out the spare height. A block 34 high, centred in a box of 100 at y =
        // 0, gets top = 100 - 66 * 0.5 = 67 and so spans 33 to 67.
        top = st.boxY + st.boxHeight - (st.boxHeight - out.height) * vf;
    } else {
        // The origin is the anchor here: an upper anchor hangs the block below it, a lower one
        // stands the block on it.
        top = out.height * vf;
    }
    out.blockX = refX + (refW - widest) * hf;
    out.blockY = top - out.height;

    out.glyphs.reserve(out.items.size());
    for (size_t li = 0; li < out.lines.size(); ++li) {
        const auto& line = out.lines[li];
        const float baseline = top - ascent - lineStep * float(li);
        float lineX = refX + (refW - line.width * size) * hf;
        if (st.lineAlignment >= 0) {
            const float lf = st.lineAlignment == 1 ? 0.5f : (st.lineAlignment == 2 ? 1.0f : 0.0f);
            lineX = out.blockX + (widest - line.width * size) * lf;
        }
        for (uint32_t k = line.first; k < line.last; ++k) {
            const auto& it = out.items[k];
            const GlyphPlacement& p = it.glyph->placement;
            // Spaces emit no quad; their advance is already part of the pen positions of later
            // items.
            if (p.empty) continue;
            const float gx = lineX + it.x * size;
            out.glyphs.push_back({gx + p.x0 * size, baseline + p.y0 * size, gx + p.x1 * size,
                                  baseline + p.y1 * size, p.u0, p.v0, p.u1, p.v1, p.page, uint16_t(li),
                                  it.byteOffset});
        }
    }
}

}  // namespace engine
